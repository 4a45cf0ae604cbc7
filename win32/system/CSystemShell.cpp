#include "win32/system/CSystem.h"

// Which Windows and shell libraries run, and the chores of the shell namespace. Not built yet: each operation
// throws CMethodNotImplementedError naming it.
namespace tavo::win32 {

bool CSystem::hasTouchInput() const {
    throwNotImplemented("CSystem::hasTouchInput");
}

int CSystem::getDllVersion(const String&) const {
    throwNotImplemented("CSystem::getDllVersion");
}

int CSystem::getShell32Version() {
    throwNotImplemented("CSystem::getShell32Version");
}

int CSystem::getShlwapiVersion() {
    throwNotImplemented("CSystem::getShlwapiVersion");
}

int CSystem::getComctl32Version() {
    throwNotImplemented("CSystem::getComctl32Version");
}

bool CSystem::isShell32VersionAtLeast(int, int) {
    throwNotImplemented("CSystem::isShell32VersionAtLeast");
}

bool CSystem::isShlwapiVersionAtLeast(int, int) {
    throwNotImplemented("CSystem::isShlwapiVersionAtLeast");
}

bool CSystem::isComctl32VersionAtLeast(int, int) {
    throwNotImplemented("CSystem::isComctl32VersionAtLeast");
}

_ITEMIDLIST* CSystem::splitIDList(const _ITEMIDLIST*, _ITEMIDLIST**) const {
    throwNotImplemented("CSystem::splitIDList");
}

void* CSystem::bindToParent(const _ITEMIDLIST*, const _GUID&, _ITEMIDLIST**) const {
    throwNotImplemented("CSystem::bindToParent");
}

void* CSystem::bindToFolder(const _ITEMIDLIST*, const _GUID&) const {
    throwNotImplemented("CSystem::bindToFolder");
}

void* CSystem::getUIObjectOf(const _ITEMIDLIST*, const _GUID&, HWND__*) const {
    throwNotImplemented("CSystem::getUIObjectOf");
}

_ITEMIDLIST* CSystem::resolveShellLink(const _ITEMIDLIST*, bool) const {
    throwNotImplemented("CSystem::resolveShellLink");
}

IShellFolder* CSystem::getDesktopShellFolder() const {
    throwNotImplemented("CSystem::getDesktopShellFolder");
}

String CSystem::getPathFromIDList(const _ITEMIDLIST*, bool) const {
    throwNotImplemented("CSystem::getPathFromIDList");
}

P<IURI> CSystem::getURIFromIDList(const _ITEMIDLIST*, bool) const {
    throwNotImplemented("CSystem::getURIFromIDList");
}

_ITEMIDLIST* CSystem::copyIDList(const _ITEMIDLIST*) const {
    throwNotImplemented("CSystem::copyIDList");
}

void CSystem::freeShellMemory(void*) const {
    throwNotImplemented("CSystem::freeShellMemory");
}

void* CSystem::allocShellMemory(size_t) const {
    throwNotImplemented("CSystem::allocShellMemory");
}

bool CSystem::isWindowsNT() const {
    throwNotImplemented("CSystem::isWindowsNT");
}

bool CSystem::isWindows98OrLater() const {
    throwNotImplemented("CSystem::isWindows98OrLater");
}

bool CSystem::isWindowsMEOrLater() const {
    throwNotImplemented("CSystem::isWindowsMEOrLater");
}

bool CSystem::isWindows2000OrLater() const {
    throwNotImplemented("CSystem::isWindows2000OrLater");
}

bool CSystem::isWindowsXPFamily() const {
    throwNotImplemented("CSystem::isWindowsXPFamily");
}

bool CSystem::isWindowsXPOrLater() const {
    throwNotImplemented("CSystem::isWindowsXPOrLater");
}

bool CSystem::isWindowsVistaOrLater() const {
    throwNotImplemented("CSystem::isWindowsVistaOrLater");
}

bool CSystem::isWindows7OrLater() const {
    throwNotImplemented("CSystem::isWindows7OrLater");
}

bool CSystem::isWindows8OrLater() const {
    throwNotImplemented("CSystem::isWindows8OrLater");
}

P<IURI> CSystem::getSpecialFolderURI(int) const {
    throwNotImplemented("CSystem::getSpecialFolderURI");
}

bool CSystem::isRecycleBin(const IURI*) const {
    throwNotImplemented("CSystem::isRecycleBin");
}

} // namespace tavo::win32
