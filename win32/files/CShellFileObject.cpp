#include "win32/files/CShellFileObject.h"

#include <algorithm>
#include <cwctype>
#include <utility>

#include "core/error/Errors.h"
#include "data/filesystem/ItemGate.h"
#include "data/uri/IPathes.h"
#include "win32/files/CFileSystemFileObject.h"
#include "win32/system/PathRules.h"
#include "win32/system/ShellIDURI.h"

namespace tavo::win32 {
namespace {

// The attributes that an item is asked for; an item with none of them is no item to show.
constexpr uint32_t kAskedAttributes =
    SFGAO_FILESYSTEM | SFGAO_FOLDER | SFGAO_FILESYSANCESTOR | SFGAO_BROWSABLE | SFGAO_HIDDEN | SFGAO_READONLY;

constexpr const char* kNotAnEntry = "The shell item's name leads to another item than itself.";

// Whether the path that the shell gives an item of the folder leads to that item. Below the folder's own path it
// must add one segment: Wine lists Unix names that Windows cannot hold, such as "..\x" or "x.", and joined to the
// folder they lead elsewhere. An item that the shell shows in the folder from another place, as the desktop shows the
// documents, or one of a folder without a path, keeps its own path.
bool leadsToItself(const CShellFolder& folder, const std::wstring& path) {
    std::wstring folderPath;
    try {
        folderPath = itemIDListToPath(folder.getItemIDList(), true).toWide();
    } catch (const CError&) {
        return true;
    }
    const auto sameCharacter = [](wchar_t left, wchar_t right) { return std::towupper(left) == std::towupper(right); };
    if (path.size() <= folderPath.size() ||
        !std::equal(folderPath.begin(), folderPath.end(), path.begin(), sameCharacter))
        return true;
    std::wstring_view name = std::wstring_view(path).substr(folderPath.size());
    if (endsWithSeparator(name))
        name.remove_suffix(1);
    return isOneSegment(name);
}

} // namespace

CShellFileObject::CShellFileObject(CShellFolder* folder, const CItemIDList& item) {
    setItem(folder, item);
}

// Everything is found before anything is kept, so that an item that the shell cannot describe changes nothing.
bool CShellFileObject::setItem(CShellFolder* folder, const CItemIDList& item) {
    Item next;
    next.folder = folder;
    const uint32_t flags = folder->getAttributesOf(item, kAskedAttributes);
    // A browsable folder, such as a zip file, opens in place: it counts as a file.
    if ((flags & SFGAO_FOLDER) && !(flags & SFGAO_BROWSABLE)) {
        next.kind = FileKind::Folder;
        next.folderFlag = true;
        next.fileSystemAncestor = flags & SFGAO_FILESYSANCESTOR;
    } else {
        next.kind = FileKind::File;
    }
    next.attributes = (flags & SFGAO_HIDDEN ? kFileHidden : 0) | (flags & SFGAO_READONLY ? kFileReadOnly : 0);
    next.name = folder->getDisplayNameOf(item, SHGDN_INFOLDER);

    String path = nullString;
    if (flags & SFGAO_FILESYSTEM) {
        path = folder->getDisplayNameOf(item, SHGDN_FORPARSING);
        if (!leadsToItself(*folder, path.toWide()))
            throw CError(kNotAnEntry);
        if (next.kind == FileKind::Folder && !endsWithSeparator(path))
            path += "\\";
    }

    next.item = makeItemIDListCopy(item);
    next.fullItem = makeItemIDListCopy(folder->getItemIDList());
    next.fullItem->append(*next.item);
    next.shellURI = itemIDListToShellIDURI(*next.fullItem, next.kind == FileKind::Folder);
    if (!path.isNull())
        next.fileURI = uriFromPath(path);
    next.uri = next.fileURI ? next.fileURI : next.shellURI;

    item_ = std::move(next);
    fileDataLoaded_ = false;
    return flags != 0;
}

const CShellFileObject::FileData& CShellFileObject::loadFileData() const {
    if (!fileDataLoaded_) {
        fileData_ = {};
        if (item_.fileURI) {
            // A file that has gone, or that cannot be read, has no size or times; that is no error of the item.
            try {
                const P<IFileObject> file = makeFileSystemFileObject(item_.fileURI.get());
                fileData_ = {file->getSize(), file->getLastAccessTime(), file->getLastWriteTime(),
                             file->getCreationTime()};
            } catch (...) {
                fileData_ = {};
            }
        }
        fileDataLoaded_ = true;
    }
    return fileData_;
}

const IURI* CShellFileObject::changeableURI() const {
    if (!item_.fileURI)
        throw CReadOnlyError(item_.uri ? item_.uri->toString() : String("no item"));
    return item_.fileURI.get();
}

FileKind CShellFileObject::getKind() const {
    return item_.kind;
}

bool CShellFileObject::isFile() const {
    return item_.kind == FileKind::File;
}

bool CShellFileObject::isFolder() const {
    return item_.kind == FileKind::Folder;
}

bool CShellFileObject::hasSubFolders() const {
    return item_.folderFlag;
}

bool CShellFileObject::isFileSystemAncestor() const {
    return item_.fileSystemAncestor;
}

String CShellFileObject::getName() const {
    return item_.name;
}

int64_t CShellFileObject::getSize() const {
    return loadFileData().size;
}

Time CShellFileObject::getLastAccessTime() const {
    return loadFileData().lastAccessTime;
}

Time CShellFileObject::getLastWriteTime() const {
    return loadFileData().lastWriteTime;
}

Time CShellFileObject::getCreationTime() const {
    return loadFileData().creationTime;
}

void CShellFileObject::setCreationTime(Time time) {
    CFileSystemFileObject::setFileCreationTime(changeableURI(), time);
    if (fileDataLoaded_)
        fileData_.creationTime = time;
}

int32_t CShellFileObject::getAttributes() const {
    return item_.attributes;
}

void CShellFileObject::setAttributes(int32_t flags) {
    CFileSystemFileObject::setFileAttributes(changeableURI(), flags);
    item_.attributes = flags;
}

P<IURI> CShellFileObject::getURI() const {
    return item_.uri;
}

P<IURI> CShellFileObject::getIconURI(bool open) const {
    return item_.folder ? item_.folder->getIconURI(*item_.item, open) : nullptr;
}

String CShellFileObject::getTypeName() const {
    return item_.folder ? item_.folder->getTypeName(*item_.item) : String(nullString);
}

P<CShellFileObject> makeShellFileObject(CShellFolder* folder, const CItemIDList& item) {
    return createObject<CShellFileObject>(folder, item);
}

} // namespace tavo::win32
