#include "tests/win32/diskops/DiskTesting.h"

#include <windows.h>

#include <stdexcept>

#include "data/uri/CURI.h"
#include "tests/support/UnixTools.h"

namespace tavo {

CurrentFolder::CurrentFolder(const std::filesystem::path& folder) : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
}

CurrentFolder::~CurrentFolder() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
}

P<IURI> uriOf(const std::string& text) {
    return makeURIFromString(String::fromUTF8(text));
}

unsigned long attributesOf(const ScratchFolder& folder, std::string_view name) {
    return GetFileAttributesW(folder.path(name).c_str());
}

void makeReadOnly(const ScratchFolder& folder, std::string_view name) {
    if (!SetFileAttributesW(folder.path(name).c_str(), attributesOf(folder, name) | FILE_ATTRIBUTE_READONLY))
        throw std::runtime_error("cannot make a file read-only");
}

std::string listRecycleBin(const ScratchFolder& folder) {
    return runUnix(folder, R"(ls "$XDG_DATA_HOME/Trash/files" 2>/dev/null || true)");
}

} // namespace tavo
