#include "tests/win32/diskops/DiskTesting.h"

#include <windows.h>

#include <algorithm>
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

int countInRecycleBin(const ScratchFolder& folder, const std::string& part) {
    const std::string names = runUnix(folder, R"(ls -1 "$XDG_DATA_HOME/Trash/files" 2>/dev/null || true)");
    int count = 0;
    for (size_t start = 0, end; start < names.size(); start = end + 1) {
        end = std::min(names.find('\n', start), names.size());
        count += names.substr(start, end - start).find(part) != std::string::npos;
    }
    return count;
}

} // namespace tavo

namespace tavo {

std::string nameOf(const ScratchFolder& folder) {
    return folder.path("x").parent_path().filename().string();
}

} // namespace tavo
