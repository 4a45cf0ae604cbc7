#include "win32/files/CDesktopFileObject.h"

#include <windows.h>

#include <shellapi.h>
#include <shlobj.h>

#include <iterator>

#include "core/error/Errors.h"
#include "win32/files/CShellFolder.h"
#include "win32/system/ShellIDURI.h"

namespace tavo::win32 {
namespace {

constexpr const char* kNoRoot = "Error obtaining information about the shell's root item.";
constexpr const char* kDesktop = "desktop";
constexpr int64_t kNoSize = -1;
constexpr Time kNoTime = -1;

} // namespace

CDesktopFileObject::CDesktopFileObject() : list_(getSpecialFolderItemIDList(CSIDL_DESKTOP)) {
    if (!list_)
        throw CError(kNoRoot);
    SHFILEINFOW info{};
    // Only the attributes preset here are asked for.
    info.dwAttributes = SFGAO_HASSUBFOLDER | SFGAO_FILESYSANCESTOR;
    if (!SHGetFileInfoW(reinterpret_cast<const wchar_t*>(list_->getIDList()), 0, &info, sizeof(info),
                        SHGFI_ATTR_SPECIFIED | SHGFI_ATTRIBUTES | SHGFI_DISPLAYNAME | SHGFI_PIDL))
        throw CError(kNoRoot);
    name_ = String::fromWChar(info.szDisplayName,
                              static_cast<int>(wcsnlen(info.szDisplayName, std::size(info.szDisplayName))));
    hasSubFolders_ = info.dwAttributes & SFGAO_HASSUBFOLDER;
    fileSystemAncestor_ = info.dwAttributes & SFGAO_FILESYSANCESTOR;
    uri_ = itemIDListToShellIDURI(*list_, true);
}

FileKind CDesktopFileObject::getKind() const {
    return FileKind::Folder;
}

bool CDesktopFileObject::isFile() const {
    return false;
}

bool CDesktopFileObject::isFolder() const {
    return true;
}

bool CDesktopFileObject::hasSubFolders() const {
    return hasSubFolders_;
}

bool CDesktopFileObject::isFileSystemAncestor() const {
    return fileSystemAncestor_;
}

String CDesktopFileObject::getName() const {
    return name_;
}

int64_t CDesktopFileObject::getSize() const {
    return kNoSize;
}

Time CDesktopFileObject::getLastAccessTime() const {
    return kNoTime;
}

Time CDesktopFileObject::getLastWriteTime() const {
    return kNoTime;
}

Time CDesktopFileObject::getCreationTime() const {
    return kNoTime;
}

void CDesktopFileObject::setCreationTime(Time) {
    throw CReadOnlyError(kDesktop);
}

int32_t CDesktopFileObject::getAttributes() const {
    return 0;
}

void CDesktopFileObject::setAttributes(int32_t) {
    throw CReadOnlyError(kDesktop);
}

P<IURI> CDesktopFileObject::getURI() const {
    return uri_;
}

P<IURI> CDesktopFileObject::getIconURI(bool open) const {
    return iconURIForItemIDList(*list_, open);
}

String CDesktopFileObject::getTypeName() const {
    return nullString;
}

P<IFileObject> makeDesktopFileObject() {
    return createObject<CDesktopFileObject>();
}

} // namespace tavo::win32
