#include "win32/system/UnixSide.h"

#include <optional>
#include <vector>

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

// The scripts' answers, as their exit codes.
constexpr LONG kOtherFolder = 4; // or missing (3), or the script could not be run
constexpr LONG kNoLink = 5;
constexpr LONG kNoEntry = 6;
constexpr LONG kNotUnlinked = 7;
constexpr LONG kTakenOver = 8;
constexpr LONG kNotRemoved = 9;
// Of the entries that one script is given, which the system's limit for arguments takes easily.
constexpr size_t kEntriesAtOnce = 200;

// Each script enters the folder by its real path, checks that it is the one held, and works relative to it, so that a
// folder above that is swapped for a link meanwhile leads nowhere else. The paths and the names are arguments, never
// part of a script, so that no name can change what it does.
constexpr const char* kEnterFolder = R"sh(PATH=/usr/bin:/bin
exec </dev/null >/dev/null 2>&1
cd -P -- "$1" || exit 3
[ "$(stat -c %i .)" = "$2" ] || exit 4
shift 2
)sh";
constexpr const char* kRemoveLink = R"sh([ -L "./$1" ] || { [ -e "./$1" ] && exit 5; exit 6; }
exec unlink -- "./$1")sh";
// Links that lead nowhere, or round in a circle, which Wine does not list.
constexpr const char* kRemoveDeadLinks = R"sh(for entry in ./* ./.[!.]* ./..?*; do
    if [ -L "$entry" ] && [ ! -e "$entry" ]; then unlink -- "$entry" || exit 7; fi
done
)sh";
// Triples of kind, file index and name.
constexpr const char* kRemoveEntries = R"sh(status=0
while [ $# -ge 3 ]; do
    kind=$1 index=$2 name=./$3
    shift 3
    if [ "$kind" = link ]; then
        if [ -L "$name" ]; then unlink -- "$name" || status=7; elif [ -e "$name" ]; then status=8; fi
    elif [ -L "$name" ] || [ "$(stat -c %i -- "$name")" != "$index" ]; then
        if [ -e "$name" ] || [ -L "$name" ]; then status=8; fi
    elif [ "$kind" = folder ]; then
        rmdir -- "$name" || status=9
    else
        unlink -- "$name" || status=7
    fi
done
exit $status)sh";
constexpr const char* kFindLinks = R"sh(find . -type l -print | grep -q .)sh";

// Runs the script in the folder; none when it cannot be run.
std::optional<LONG> runInFolder(const std::string& script, const std::wstring& folderPath, uint64_t folderIndex,
                                const std::vector<std::string>& more) {
    if (!hasUnixSide())
        return std::nullopt;
    char* unixName = wine().getUnixFileName(folderPath.c_str());
    if (!unixName)
        return std::nullopt;
    const std::string folder = unixName;
    HeapFree(GetProcessHeap(), 0, unixName);
    const std::string whole = kEnterFolder + script;
    const std::string index = std::to_string(folderIndex);
    std::vector<const char*> arguments = {"/bin/sh", "-c", whole.c_str(), "sh", folder.c_str(), index.c_str()};
    for (const std::string& argument : more)
        arguments.push_back(argument.c_str());
    arguments.push_back(nullptr);
    return wine().spawn(arguments.data(), TRUE);
}

std::string toUnix(std::wstring_view name) {
    return String::fromWide(name).toStdString();
}

} // namespace

bool hasUnixSide() {
    return wine().getUnixFileName && wine().spawn;
}

UnixLinkRemoval removeUnixLink(const std::wstring& folderPath, uint64_t folderIndex, std::wstring_view name) {
    switch (runInFolder(kRemoveLink, folderPath, folderIndex, {toUnix(name)}).value_or(kOtherFolder)) {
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

DWORD removeUnixEntries(const std::wstring& folderPath, uint64_t folderIndex, std::span<const UnixRemoval> entries) {
    static const std::string script = std::string(kRemoveDeadLinks) + kRemoveEntries;
    constexpr const char* kKinds[] = {"file", "folder", "link"};
    do {
        const std::span<const UnixRemoval> some = entries.first(std::min(entries.size(), kEntriesAtOnce));
        entries = entries.subspan(some.size());
        std::vector<std::string> more;
        for (const UnixRemoval& entry : some) {
            more.push_back(kKinds[entry.kind]);
            more.push_back(std::to_string(entry.index));
            more.push_back(toUnix(entry.name));
        }
        switch (runInFolder(script, folderPath, folderIndex, more).value_or(kOtherFolder)) {
        case 0:
            break;
        case kTakenOver:
        case kOtherFolder:
            return ERROR_FILE_INVALID;
        case kNotRemoved:
            return ERROR_DIR_NOT_EMPTY;
        case kNotUnlinked:
        default:
            return ERROR_ACCESS_DENIED;
        }
    } while (!entries.empty());
    return ERROR_SUCCESS;
}

bool removeDeadUnixLinks(const std::wstring& folderPath, uint64_t folderIndex) {
    return runInFolder(kRemoveDeadLinks, folderPath, folderIndex, {}).value_or(kOtherFolder) == 0;
}

bool holdsUnixLinks(const std::wstring& folderPath, uint64_t folderIndex) {
    return runInFolder(kFindLinks, folderPath, folderIndex, {}).value_or(0) != 1;
}

} // namespace tavo::win32
