#pragma once

#include <filesystem>
#include <string>

#include "data/uri/IURI.h"
#include "tests/support/ScratchFolder.h"

// What the tests of the operations that change the disk share.
namespace tavo {

// Makes a folder the current one while it lives.
class CurrentFolder {
public:
    explicit CurrentFolder(const std::filesystem::path& folder);
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;
    ~CurrentFolder();

private:
    std::filesystem::path previous_;
};

// The URI of the text, as a caller would write it.
P<IURI> uriOf(const std::string& text);

// The Windows attribute word, or INVALID_FILE_ATTRIBUTES.
unsigned long attributesOf(const ScratchFolder& folder, std::string_view name);
void makeReadOnly(const ScratchFolder& folder, std::string_view name);

// The names in the recycle bin, which Wine keeps in the XDG_DATA_HOME of its Unix side, that hold `part`. The bin
// outlives the tests and gives a name that it holds already another one.
int countInRecycleBin(const ScratchFolder& folder, const std::string& part);
// The scratch folder's own name, to make names that earlier tests are unlikely to have recycled.
std::string nameOf(const ScratchFolder& folder);

} // namespace tavo
