#include <windows.h>

#include <shlobj.h>
#include <shlwapi.h>

#include <cstring>

#include "core/error/Errors.h"
#include "core/object/TUniqueHandle.h"
#include "win32/system/CSystem.h"
#include "win32/system/ComPointer.h"
#include "win32/system/ExportedFunction.h"
#include "win32/system/ItemIDBytes.h"
#include "win32/system/PathRules.h"
#include "win32/system/ShellHelpers.h"
#include "win32/system/ShellIDURI.h"

// Which Windows and shell libraries run, and the chores of the shell namespace. Nothing here throws: a failure gives
// 0, false, null or the null string.
namespace tavo::win32 {
namespace {

using Library = TUniqueHandle<HMODULE, FreeLibrary>;

constexpr int kFirstShellVersion = 0x40000;
constexpr int kUnknownVersion = -1;

// GetSystemMetrics(SM_DIGITIZER) flags, as Windows 7 names them.
constexpr int kDigitizerIntegratedTouch = 0x01;
constexpr int kDigitizerMultiInput = 0x40;
constexpr int kDigitizerReady = 0x80;

// Room for SHGetPathFromIDListW's path, which needs MAX_PATH, and more.
constexpr int kIDListPathLength = 2 * MAX_PATH + 1;
constexpr int kSpecialFolderPathLength = 4 * MAX_PATH;

// {645FF040-5081-101B-9F08-00AA002F954E}
constexpr GUID kRecycleBinClassID = {0x645FF040, 0x5081, 0x101B, {0x9F, 0x08, 0x00, 0xAA, 0x00, 0x2F, 0x95, 0x4E}};

// The version tests of the Windows releases: the NT version, then that of the other platform.
struct Release {
    int ntMajor, ntMinor, otherMajor, otherMinor;
};
constexpr int kNever = WindowsVersion::kNever;
constexpr Release kWindows98 = {5, 0, 4, 10};
constexpr Release kWindowsME = {5, 0, 4, 90};
constexpr Release kWindows2000 = {5, 0, kNever, kNever};
constexpr Release kWindowsXP = {5, 1, kNever, kNever};
constexpr Release kWindowsVista = {6, 0, kNever, kNever};
constexpr Release kWindows7 = {6, 1, kNever, kNever};
constexpr Release kWindows8 = {6, 2, kNever, kNever};

bool isAtLeast(const Release& release) {
    return isWindowsVersionAtLeast(release.ntMajor, release.ntMinor, release.otherMajor, release.otherMinor);
}

using itemid::bytesOf;
using itemid::itemsSize;

// Frees a list with CoTaskMemFree.
using TaskList = TUniqueHandle<ITEMIDLIST*, CoTaskMemFree>;

} // namespace

int packDllVersion(uint32_t major, uint32_t minor) {
    return static_cast<int>((major << 16) | (minor & 0xFFFF));
}

int orFirstShellVersion(int version) {
    return version == 0 ? kFirstShellVersion : version;
}

bool isTouchInputReady(const WindowsVersion& version, int digitizer) {
    if (version.isXPFamily())
        return false;
    return (digitizer & kDigitizerReady) && (digitizer & (kDigitizerMultiInput | kDigitizerIntegratedTouch));
}

bool CSystem::hasTouchInput() const {
    return isTouchInputReady(getWindowsVersion(), GetSystemMetrics(SM_DIGITIZER));
}

int CSystem::getDllVersion(const String& dllName) const {
    const Library library(LoadLibraryW(dllName.toWide().c_str()));
    if (!library)
        return 0;
    const auto getVersion = findFunction<DLLGETVERSIONPROC>(library.get(), "DllGetVersion");
    DLLVERSIONINFO info{};
    info.cbSize = sizeof(info);
    if (!getVersion || getVersion(&info) != S_OK)
        return 0;
    return packDllVersion(info.dwMajorVersion, info.dwMinorVersion);
}

int CSystem::cachedDllVersion(std::atomic<int>& cache, const char* dllName) const {
    int version = cache.load();
    if (version == kUnknownVersion) {
        // Two threads may both ask the library; they get the same answer.
        version = orFirstShellVersion(getDllVersion(dllName));
        cache.store(version);
    }
    return version;
}

int CSystem::getShell32Version() {
    return cachedDllVersion(shell32Version_, "shell32.dll");
}

int CSystem::getShlwapiVersion() {
    return cachedDllVersion(shlwapiVersion_, "shlwapi.dll");
}

int CSystem::getComctl32Version() {
    return cachedDllVersion(comctl32Version_, "comctl32.dll");
}

bool CSystem::isShell32VersionAtLeast(int major, int minor) {
    return getShell32Version() >= packDllVersion(major, minor);
}

bool CSystem::isShlwapiVersionAtLeast(int major, int minor) {
    return getShlwapiVersion() >= packDllVersion(major, minor);
}

bool CSystem::isComctl32VersionAtLeast(int major, int minor) {
    return getComctl32Version() >= packDllVersion(major, minor);
}

void* CSystem::allocShellMemory(size_t size) const {
    TComPointer<IMalloc> allocator;
    if (FAILED(SHGetMalloc(allocator.put())) || !allocator)
        return nullptr;
    return allocator->Alloc(size);
}

void CSystem::freeShellMemory(void* memory) const {
    TComPointer<IMalloc> allocator;
    if (SUCCEEDED(SHGetMalloc(allocator.put())) && allocator)
        allocator->Free(memory);
}

// Lists that this object makes have a byte to spare behind their terminator.
_ITEMIDLIST* CSystem::copyIDList(const _ITEMIDLIST* list) const {
    const size_t size = itemsSize(list);
    auto* copy = static_cast<uint8_t*>(allocShellMemory(size + 3));
    if (!copy)
        return nullptr;
    if (size)
        std::memcpy(copy, list, size);
    std::memset(copy + size, 0, 3);
    return reinterpret_cast<ITEMIDLIST*>(copy);
}

_ITEMIDLIST* CSystem::splitIDList(const _ITEMIDLIST* list, _ITEMIDLIST** lastItem) const {
    size_t lastOffset = 0;
    const size_t size = itemsSize(list, &lastOffset);
    if (lastItem) {
        const size_t lastSize = size - lastOffset;
        auto* last = static_cast<uint8_t*>(allocShellMemory(lastSize + 3));
        if (last) {
            if (lastSize)
                std::memcpy(last, bytesOf(list) + lastOffset, lastSize);
            std::memset(last + lastSize, 0, 3);
        }
        *lastItem = reinterpret_cast<ITEMIDLIST*>(last);
    }
    auto* parent = static_cast<uint8_t*>(allocShellMemory(lastOffset + 3));
    if (!parent)
        return nullptr;
    if (lastOffset)
        std::memcpy(parent, list, lastOffset);
    std::memset(parent + lastOffset, 0, 3);
    return reinterpret_cast<ITEMIDLIST*>(parent);
}

IShellFolder* CSystem::getDesktopShellFolder() const {
    IShellFolder* desktop = nullptr;
    if (FAILED(SHGetDesktopFolder(&desktop)))
        return nullptr;
    return desktop;
}

void* CSystem::bindToFolder(const _ITEMIDLIST* list, const _GUID& interfaceId) const {
    const TComPointer<IShellFolder> desktop(getDesktopShellFolder());
    if (!desktop)
        return nullptr;
    void* folder = nullptr;
    const HRESULT result = itemsSize(list) == 0 ? desktop->QueryInterface(interfaceId, &folder)
                                                : desktop->BindToObject(list, nullptr, interfaceId, &folder);
    return SUCCEEDED(result) ? folder : nullptr;
}

void* CSystem::bindToParent(const _ITEMIDLIST* list, const _GUID& interfaceId, _ITEMIDLIST** lastItem) const {
    if (lastItem)
        *lastItem = nullptr;
    ITEMIDLIST* const parentList = splitIDList(list, lastItem);
    void* const parent = parentList ? bindToFolder(parentList, interfaceId) : nullptr;
    freeShellMemory(parentList);
    if (!parent && lastItem) {
        freeShellMemory(*lastItem);
        *lastItem = nullptr;
    }
    return parent;
}

void* CSystem::getUIObjectOf(const _ITEMIDLIST* list, const _GUID& interfaceId, HWND__* owner) const {
    ITEMIDLIST* last = nullptr;
    const TComPointer<IShellFolder> parent(static_cast<IShellFolder*>(bindToParent(list, IID_IShellFolder, &last)));
    void* object = nullptr;
    if (parent && last) {
        const ITEMIDLIST* items[] = {last};
        if (FAILED(parent->GetUIObjectOf(owner, 1, items, interfaceId, nullptr, &object)))
            object = nullptr;
    }
    freeShellMemory(last);
    return object;
}

_ITEMIDLIST* CSystem::resolveShellLink(const _ITEMIDLIST* list, bool fallbackToItem) const {
    const TComPointer<IShellLinkW> link(static_cast<IShellLinkW*>(getUIObjectOf(list, IID_IShellLinkW, nullptr)));
    ITEMIDLIST* target = nullptr;
    if (link && SUCCEEDED(link->GetIDList(&target)) && target)
        return target;
    return fallbackToItem ? copyIDList(list) : nullptr;
}

String CSystem::getPathFromIDList(const _ITEMIDLIST* list, bool resolveLink) const {
    ITEMIDLIST* const resolved = resolveLink && list ? resolveShellLink(list, true) : nullptr;
    const ITEMIDLIST* const item = resolveLink ? resolved : list;
    String path = nullString;
    if (item) {
        const TComPointer<IShellFolder> folder(static_cast<IShellFolder*>(bindToFolder(item, IID_IShellFolder)));
        wchar_t buffer[kIDListPathLength] = {};
        if (SHGetPathFromIDListW(item, buffer) && buffer[0]) {
            path = String::fromWChar(buffer);
            if (folder && !endsWithSeparator(path))
                path += "\\";
        }
    }
    freeShellMemory(resolved);
    return path;
}

P<IURI> CSystem::getURIFromIDList(const _ITEMIDLIST* list, bool resolveLink) const {
    const String path = getPathFromIDList(list, resolveLink);
    return path.isNull() ? nullptr : pathes_->pathToURI(path);
}

bool CSystem::isWindowsNT() const {
    return win32::isWindowsNT();
}

bool CSystem::isWindows98OrLater() const {
    return isAtLeast(kWindows98);
}

bool CSystem::isWindowsMEOrLater() const {
    return isAtLeast(kWindowsME);
}

bool CSystem::isWindows2000OrLater() const {
    return isAtLeast(kWindows2000);
}

bool CSystem::isWindowsXPFamily() const {
    return win32::isWindowsXPFamily();
}

bool CSystem::isWindowsXPOrLater() const {
    return isAtLeast(kWindowsXP);
}

bool CSystem::isWindowsVistaOrLater() const {
    return isAtLeast(kWindowsVista);
}

bool CSystem::isWindows7OrLater() const {
    return isAtLeast(kWindows7);
}

bool CSystem::isWindows8OrLater() const {
    return isAtLeast(kWindows8);
}

P<IURI> CSystem::getSpecialFolderURI(int csidl) const {
    TaskList list;
    if (FAILED(SHGetSpecialFolderLocation(nullptr, csidl, list.put())) || !list)
        return nullptr;
    try {
        wchar_t buffer[kSpecialFolderPathLength] = {};
        if (!SHGetPathFromIDListW(list.get(), buffer))
            return itemIDListToShellIDURI(CItemIDList(list.get(), true), true);
        if (!buffer[0])
            return nullptr;
        String path = String::fromWChar(buffer);
        if (!endsWithSeparator(path))
            path += "/";
        return pathes_->pathToURI(path);
    } catch (const CException&) {
        return nullptr;
    }
}

bool CSystem::isRecycleBin(const IURI* uri) const {
    try {
        const String path = pathes_->uriToPath(uri, false);
        if (path.isEmpty())
            return false;
        TaskList list;
        if (FAILED(SHParseDisplayName(path.toWide().c_str(), nullptr, list.put(), 0, nullptr)) || !list)
            return false;
        TComPointer<IShellFolder> parent;
        const ITEMIDLIST* child = nullptr;
        if (FAILED(SHBindToParent(list.get(), IID_IShellFolder, parent.putVoid(), &child)) || !parent)
            return false;
        SHDESCRIPTIONID description{};
        if (FAILED(SHGetDataFromIDListW(parent.get(), child, SHGDFIL_DESCRIPTIONID, &description, sizeof(description))))
            return false;
        return IsEqualGUID(description.clsid, kRecycleBinClassID);
    } catch (const CException&) {
        return false;
    }
}

} // namespace tavo::win32
