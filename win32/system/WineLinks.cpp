#include "win32/system/WineLinks.h"

#include <windows.h>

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
constexpr LONG kFolderMissing = 3;
constexpr LONG kOtherFolder = 4;
constexpr LONG kNoLink = 5;
constexpr LONG kNoEntry = 6;

// Enters the folder by its real path, checks that it is the one held, and removes the entry relative to it. The
// paths and the name are arguments, never part of the script, so that no name can change what it does.
constexpr const char* kScript = R"sh(PATH=/usr/bin:/bin
cd -P -- "$1" || exit 3
[ "$(stat -c %i .)" = "$2" ] || exit 4
[ -L "./$3" ] || { [ -e "./$3" ] && exit 5; exit 6; }
exec unlink -- "./$3")sh";

} // namespace

bool canRemoveUnixLinks() {
    return wine().getUnixFileName && wine().spawn;
}

UnixLinkRemoval removeUnixLink(const std::wstring& folderPath, uint64_t folderIndex, std::wstring_view name) {
    if (!canRemoveUnixLinks())
        return UnixLinkRemoval::kUnavailable;
    char* unixName = wine().getUnixFileName(folderPath.c_str());
    if (!unixName)
        return UnixLinkRemoval::kUnavailable;
    const std::string folder = unixName;
    HeapFree(GetProcessHeap(), 0, unixName);
    const std::string index = std::to_string(folderIndex);
    const std::string entry = String::fromWide(name).toStdString();
    const char* const arguments[] = {"/bin/sh",      "-c",          kScript,       "sh",
                                     folder.c_str(), index.c_str(), entry.c_str(), nullptr};
    switch (wine().spawn(arguments, TRUE)) {
    case 0:
        return UnixLinkRemoval::kRemoved;
    case kNoEntry:
        return UnixLinkRemoval::kGone;
    case kNoLink:
        return UnixLinkRemoval::kNotALink;
    case kFolderMissing:
    case kOtherFolder:
    default:
        return UnixLinkRemoval::kUnavailable;
    }
}

} // namespace tavo::win32
