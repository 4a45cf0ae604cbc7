#pragma once

#include <cstddef>

#include "data/system/ISystem.h"

// Windows' own types, as its headers declare them: the names are theirs, not ours.
struct _GUID;
struct _ITEMIDLIST; // NOLINT(bugprone-reserved-identifier)
struct HWND__;
struct IShellFolder;
struct tagMSG;

namespace tavo::win32 {

// Offered the messages that the system object's loop retrieves, before Windows dispatches them.
class IWin32SystemMessageHandler : public virtual IBase {
public:
    // True when the handler consumed the message, which then goes nowhere else.
    virtual bool handleMessage(tagMSG* message) = 0;
};

// The Windows face of the system object: which Windows and which shell libraries run, and the chores of the shell
// namespace. No operation throws: a failure gives 0, false, null or the null string.
//
// Item id lists that an operation returns belong to the caller, who frees them with freeShellMemory(); interface
// pointers carry one reference for the caller to release.
class IWin32System : public virtual ISystem {
public:
    // (major << 16) | minor, as 0x40000 for 4.0; 0 when the library tells none.
    virtual int getDllVersion(const String& dllName) const = 0;
    // Asked once; 0x40000 when the library tells none.
    virtual int getShell32Version() = 0;
    virtual int getShlwapiVersion() = 0;
    virtual int getComctl32Version() = 0;
    virtual bool isShell32VersionAtLeast(int major, int minor) = 0;
    virtual bool isShlwapiVersionAtLeast(int major, int minor) = 0;
    virtual bool isComctl32VersionAtLeast(int major, int minor) = 0;

    // The parent's list; `lastItem`, when given, receives the last item as a list of its own.
    virtual _ITEMIDLIST* splitIDList(const _ITEMIDLIST* list, _ITEMIDLIST** lastItem) const = 0;
    virtual void* bindToParent(const _ITEMIDLIST* list, const _GUID& interfaceId, _ITEMIDLIST** lastItem) const = 0;
    virtual void* bindToFolder(const _ITEMIDLIST* list, const _GUID& interfaceId) const = 0;
    virtual void* getUIObjectOf(const _ITEMIDLIST* list, const _GUID& interfaceId, HWND__* owner) const = 0;
    // The link's target; the item itself with `fallbackToItem` when it is no link.
    virtual _ITEMIDLIST* resolveShellLink(const _ITEMIDLIST* list, bool fallbackToItem) const = 0;
    virtual IShellFolder* getDesktopShellFolder() const = 0;
    // A folder's path ends with "\".
    virtual String getPathFromIDList(const _ITEMIDLIST* list, bool resolveLink) const = 0;
    virtual P<IURI> getURIFromIDList(const _ITEMIDLIST* list, bool resolveLink) const = 0;
    virtual _ITEMIDLIST* copyIDList(const _ITEMIDLIST* list) const = 0;
    virtual void freeShellMemory(void* memory) const = 0;
    virtual void* allocShellMemory(size_t size) const = 0;

    // Windows is asked at every call.
    virtual bool isWindowsNT() const = 0;
    virtual bool isWindows98OrLater() const = 0;
    virtual bool isWindowsMEOrLater() const = 0;
    virtual bool isWindows2000OrLater() const = 0;
    virtual bool isWindowsXPFamily() const = 0;
    virtual bool isWindowsXPOrLater() const = 0;
    virtual bool isWindowsVistaOrLater() const = 0;
    virtual bool isWindows7OrLater() const = 0;
    virtual bool isWindows8OrLater() const = 0;

    // A "file" URI of the folder, or a "shellid" one for a folder without a path.
    virtual P<IURI> getSpecialFolderURI(int csidl) const = 0;
    virtual bool isRecycleBin(const IURI* uri) const = 0;
};

} // namespace tavo::win32
