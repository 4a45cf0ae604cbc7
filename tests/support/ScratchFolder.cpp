#include "tests/support/ScratchFolder.h"

#include <windows.h>

#include <atomic>
#include <fstream>
#include <iterator>

#include "data/uri/IPathes.h"

namespace tavo {

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder() {
    static std::atomic<int> count = 0;
    do
        root_ =
            fs::current_path() / ("scratch-" + std::to_string(GetCurrentProcessId()) + '-' + std::to_string(count++));
    while (!fs::create_directory(root_));
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

fs::path ScratchFolder::path(std::string_view name) const {
    return (root_ / String::fromUTF8(name).toWide()).make_preferred();
}

P<IURI> ScratchFolder::uri(std::string_view name) const {
    return uriFromPath(String::fromWide(path(name).native()));
}

bool ScratchFolder::exists(std::string_view name) const {
    return GetFileAttributesW(path(name).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string ScratchFolder::read(std::string_view name) const {
    std::ifstream file(path(name), std::ios::binary);
    file.exceptions(std::ios::failbit | std::ios::badbit);
    std::string bytes(static_cast<size_t>(file.seekg(0, std::ios::end).tellg()), '\0');
    file.seekg(0).read(bytes.data(), std::ssize(bytes));
    return bytes;
}

P<IURI> ScratchFolder::write(std::string_view name, std::string_view bytes) const {
    fs::create_directories(path(name).parent_path());
    std::ofstream file(path(name), std::ios::binary);
    file.exceptions(std::ios::failbit | std::ios::badbit);
    file.write(bytes.data(), std::ssize(bytes));
    file.close();
    return uri(name);
}

} // namespace tavo
