#include "win32/system/WineLinks.h"

#include <windows.h>

#include <optional>

#include "core/text/String.h"
#include "win32/system/ExportedFunction.h"

namespace tavo::win32 {
namespace {

// Wine's own exports, which Windows has not.
using GetUnixFileName = char*(CDECL*)(const wchar_t* path);
using SpawnUnixProgram = LONG(WINAPI*)(const char* const* arguments, int wait);

struct WineExports {
    GetUnixFileName getUnixFileName =
        findFunction<GetUnixFileName>(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name");
    SpawnUnixProgram spawn = findFunction<SpawnUnixProgram>(GetModuleHandleW(L"ntdll.dll"), "__wine_unix_spawnvp");
};

const WineExports& wine() {
    static const WineExports exports;
    return exports;
}

// The script's answers, as its exit codes.
constexpr LONG kOtherFolder = 4; // or missing (3), or the names could not be had
constexpr LONG kNoLink = 5;
constexpr LONG kNoEntry = 6;

// Each script enters the folder by its real path, checks that it is the one held, and works relative to it. The paths
// and the name are arguments, never part of a script, so that no name can change what it does.
constexpr const char* kEnterFolder = R"sh(PATH=/usr/bin:/bin
cd -P -- "$1" || exit 3
[ "$(stat -c %i .)" = "$2" ] || exit 4
)sh";
constexpr const char* kRemoveLink = R"sh([ -L "./$3" ] || { [ -e "./$3" ] && exit 5; exit 6; }
exec unlink -- "./$3")sh";
// Links that lead nowhere, or round in a circle, which Wine does not list.
constexpr const char* kRemoveDeadLinks = R"sh(for entry in ./* ./.[!.]* ./..?*; do
    if [ -L "$entry" ] && [ ! -e "$entry" ]; then unlink -- "$entry" || exit 7; fi
done)sh";

// Whether the tree holds a link anywhere, also one that Wine does not list.
constexpr const char* kFindLinks = R"sh(find . -type l -print | grep -q .)sh";

// Runs the script in the folder; none when it cannot be run.
std::optional<LONG> runInFolder(const char* script, const std::wstring& folderPath, uint64_t folderIndex,
                                std::wstring_view name) {
    if (!canRemoveUnixLinks())
        return std::nullopt;
    char* unixName = wine().getUnixFileName(folderPath.c_str());
    if (!unixName)
        return std::nullopt;
    const std::string folder = unixName;
    HeapFree(GetProcessHeap(), 0, unixName);
    const std::string whole = std::string(kEnterFolder) + script;
    const std::string index = std::to_string(folderIndex);
    const std::string entry = String::fromWide(name).toStdString();
    const char* const arguments[] = {"/bin/sh",      "-c",          whole.c_str(), "sh",
                                     folder.c_str(), index.c_str(), entry.c_str(), nullptr};
    return wine().spawn(arguments, TRUE);
}

} // namespace

bool canRemoveUnixLinks() {
    return wine().getUnixFileName && wine().spawn;
}

UnixLinkRemoval removeUnixLink(const std::wstring& folderPath, uint64_t folderIndex, std::wstring_view name) {
    switch (runInFolder(kRemoveLink, folderPath, folderIndex, name).value_or(kOtherFolder)) {
    case 0:
        return UnixLinkRemoval::kRemoved;
    case kNoEntry:
        return UnixLinkRemoval::kGone;
    case kNoLink:
        return UnixLinkRemoval::kNotALink;
    default:
        return UnixLinkRemoval::kUnavailable;
    }
}

bool holdsUnixLinks(const std::wstring& folderPath, uint64_t folderIndex) {
    return runInFolder(kFindLinks, folderPath, folderIndex, L"").value_or(0) != 1;
}

bool removeDeadUnixLinks(const std::wstring& folderPath, uint64_t folderIndex) {
    return runInFolder(kRemoveDeadLinks, folderPath, folderIndex, L"").value_or(kOtherFolder) == 0;
}

} // namespace tavo::win32
