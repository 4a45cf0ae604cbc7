#include "win32/system/CSystem.h"

// Where things are: the program, the user's and the system's folders; and opening with the shell. Not built yet: each
// operation throws CMethodNotImplementedError naming it.
namespace tavo::win32 {

void CSystem::openURI(const IURI*) {
    throwNotImplemented("CSystem::openURI");
}

P<IURI> CSystem::getApplicationURI() const {
    throwNotImplemented("CSystem::getApplicationURI");
}

P<IURI> CSystem::getAssociatedApplication(const IURI*) const {
    throwNotImplemented("CSystem::getAssociatedApplication");
}

P<IURI> CSystem::getLocalAppDataFolder() const {
    throwNotImplemented("CSystem::getLocalAppDataFolder");
}

P<IURI> CSystem::getDesktopFolder() const {
    throwNotImplemented("CSystem::getDesktopFolder");
}

P<IURI> CSystem::getCurrentFolder() const {
    throwNotImplemented("CSystem::getCurrentFolder");
}

String CSystem::getUserName() const {
    throwNotImplemented("CSystem::getUserName");
}

P<IURI> CSystem::getSpecialFolder(int) const {
    throwNotImplemented("CSystem::getSpecialFolder");
}

P<IURI> CSystem::getShellSpecialFolder(int) const {
    throwNotImplemented("CSystem::getShellSpecialFolder");
}

P<IURI> CSystem::getWindowsFolder() const {
    throwNotImplemented("CSystem::getWindowsFolder");
}

P<IURI> CSystem::getTempFolder() const {
    throwNotImplemented("CSystem::getTempFolder");
}

} // namespace tavo::win32
