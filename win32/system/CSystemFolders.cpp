#include <windows.h>

#include <shellapi.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "win32/system/CSystem.h"
#include "win32/system/FolderQueries.h"
#include "win32/system/ShellIDURI.h"

// Where things are: the program, the user's and the system's folders; and opening with the shell.
namespace tavo::win32 {
namespace {

// The folders of ISystem::getSpecialFolder(), by kind.
constexpr int kSpecialFolders[] = {
    CSIDL_PERSONAL,        // kDocuments
    CSIDL_MYMUSIC,         // kMusic
    CSIDL_MYVIDEO,         // kVideos
    CSIDL_MYPICTURES,      // kPictures
    CSIDL_PERSONAL,        // kPersonal
    CSIDL_STARTUP,         // kStartup
    CSIDL_COMMON_PICTURES, // kCommonPictures
    CSIDL_COMMON_VIDEO,    // kCommonVideos
    CSIDL_COMMON_MUSIC,    // kCommonMusic
    CSIDL_PROFILE,         // kProfile
    CSIDL_NETWORK,         // kNetwork, virtual
    CSIDL_DRIVES,          // kComputer, virtual
};
static_assert(std::size(kSpecialFolders) == ISystem::kComputer + 1);
// The kinds of ISystem::getShellSpecialFolder() end before the virtual folders.
constexpr int kShellSpecialFolderCount = ISystem::kNetwork;
// Both ask for the documents at once, so they need no second try.
constexpr int kDocumentKinds[] = {ISystem::kDocuments, ISystem::kPersonal};

// Where Explorer once kept the folders' paths, for a shell that does not tell them.
constexpr const wchar_t* kShellFoldersKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

constexpr DWORD kPathLength = 520;
constexpr DWORD kTempPathLength = 200;
constexpr DWORD kProgramPathLength = MAX_PATH;

bool isDocumentKind(int kind) {
    return std::ranges::find(kDocumentKinds, kind) != std::end(kDocumentKinds);
}

// The folder of a "Shell Folders" value, or null.
String readShellFolder(const wchar_t* valueName) {
    return readRegistryString(HKEY_CURRENT_USER, kShellFoldersKey, valueName, nullString);
}

P<IURI> firstFixedDriveOf(const CSystem& system) {
    const String root = findFirstFixedDrive(GetLogicalDrives(), GetDriveTypeA);
    return root.isNull() ? nullptr : system.pathToURI(root);
}

} // namespace

void CSystem::openURI(const IURI* uri) {
    // Any other scheme goes as its own text, for the shell to open as it can.
    ShellExecuteW(nullptr, L"open", uriToPath(uri, true).toWide().c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

P<IURI> CSystem::getApplicationURI() const {
    return applicationURI_;
}

P<IURI> CSystem::getAssociatedApplication(const IURI* file) const {
    const std::wstring path = uriToPath(file, false).toWide();
    // Told not to cut the text, Windows says how much room it needs.
    constexpr ASSOCF kFlags = ASSOCF_INIT_DEFAULTTOSTAR | ASSOCF_NOTRUNCATE;
    DWORD size = kProgramPathLength;
    for (;;) {
        // One more than Windows is told of, so that the text always ends.
        std::vector<wchar_t> buffer(size + 1, L'\0');
        DWORD given = size;
        const HRESULT result =
            AssocQueryStringW(kFlags, ASSOCSTR_EXECUTABLE, path.c_str(), L"open", buffer.data(), &given);
        if (result == E_POINTER && given > size) {
            size = given;
            continue;
        }
        return FAILED(result) ? nullptr : uriFromPath(String::fromWChar(buffer.data()));
    }
}

P<IURI> CSystem::getLocalAppDataFolder() const {
    if (P<IURI> folder = getSpecialFolderURI(CSIDL_LOCAL_APPDATA))
        return folder;
    String path = readShellFolder(L"Local AppData");
    if (path.isNull())
        path = readShellFolder(L"AppData");
    if (path.isEmpty())
        return isWindowsNT() ? nullptr : firstFixedDriveOf(*this);
    return pathToURI(withFinalSeparator(path, "\\"));
}

P<IURI> CSystem::getDesktopFolder() const {
    if (P<IURI> folder = getSpecialFolderURI(CSIDL_DESKTOPDIRECTORY))
        return folder;
    const String path = readShellFolder(L"Desktop");
    return path.isNull() ? nullptr : pathToURI(withFinalSeparator(path, "\\"));
}

P<IURI> CSystem::getCurrentFolder() const {
    const std::wstring current =
        askForText(kPathLength, [](wchar_t* buffer, DWORD size) { return GetCurrentDirectoryW(size, buffer); });
    const std::wstring full = askForText(kPathLength, [&current](wchar_t* buffer, DWORD size) {
        return GetFullPathNameW(current.c_str(), size, buffer, nullptr);
    });
    return pathToURI(withFinalSeparator(String::fromWide(full), "\\"));
}

String CSystem::getUserName() const {
    return getUserNameEx_ ? askUserNameEx(getUserNameEx_) : askUserNameA(GetUserNameA);
}

P<IURI> CSystem::getSpecialFolder(int kind) const {
    const bool known = kind >= 0 && kind < std::ssize(kSpecialFolders);
    P<IURI> folder = known ? getSpecialFolderURI(kSpecialFolders[kind]) : nullptr;
    if (!folder && !isDocumentKind(kind))
        folder = getSpecialFolderURI(CSIDL_PERSONAL);
    if (folder)
        return folder;
    if (const String documents = readShellFolder(L"Personal"); !documents.isNull()) {
        if (P<IURI> uri = pathToURI(withFinalSeparator(documents, "\\")))
            return uri;
    }
    return isWindowsNT() ? nullptr : firstFixedDriveOf(*this);
}

P<IURI> CSystem::getShellSpecialFolder(int kind) const {
    const bool known = kind >= 0 && kind < kShellSpecialFolderCount;
    P<IURI> folder = known ? getSpecialFolderShellIDURI(kSpecialFolders[kind]) : nullptr;
    if (!folder && !isDocumentKind(kind))
        folder = getSpecialFolderShellIDURI(CSIDL_PERSONAL);
    return folder;
}

P<IURI> CSystem::getWindowsFolder() const {
    const std::wstring path =
        askForText(kPathLength, [](wchar_t* buffer, DWORD size) { return GetWindowsDirectoryW(buffer, size); });
    return pathToURI(withFinalSeparator(String::fromWide(path), "\\"));
}

P<IURI> CSystem::getTempFolder() const {
    // The folder is where files are made: a failure must not read as the current folder.
    const std::wstring path =
        askForText(kTempPathLength, [](wchar_t* buffer, DWORD size) { return GetTempPathW(size, buffer); });
    return pathToURI(withFinalSeparator(String::fromWide(path), "/"));
}

} // namespace tavo::win32
