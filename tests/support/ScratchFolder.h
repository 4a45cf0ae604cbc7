#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "data/uri/IURI.h"

namespace tavo {

// A fresh folder under the current directory, removed with its contents at the end: declare it before the streams that
// it is to outlive. Names are UTF-8 and relative to it, the empty name is the folder, and a folder's name ends in "/".
class ScratchFolder {
public:
    ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder();

    std::filesystem::path path(std::string_view name = {}) const;
    P<IURI> uri(std::string_view name = {}) const;

    bool exists(std::string_view name) const;
    // These two throw when they fail. `write` makes the folders that the file needs, and returns the file's URI.
    std::string read(std::string_view name) const;
    P<IURI> write(std::string_view name, std::string_view bytes) const;

private:
    std::filesystem::path root_;
};

} // namespace tavo
