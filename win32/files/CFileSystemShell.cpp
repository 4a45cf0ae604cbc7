#include <windows.h>

#include <shlobj.h>

#include "core/error/Errors.h"
#include "data/collections/IArray.h"
#include "data/uri/IPathes.h"
#include "data/uri/URIErrors.h"
#include "win32/files/CDesktopFileObject.h"
#include "win32/files/CFileSystem.h"
#include "win32/files/CFileSystemFileObject.h"
#include "win32/files/CShellFileObject.h"
#include "win32/files/CShellFolderCursor.h"
#include "win32/files/ShellNamespace.h"
#include "win32/system/ShellIDURI.h"

// Shell items: the root folders, an item's ancestors, shell folders and file objects.
namespace tavo::win32 {

P<IConstEnum> CFileSystem::getRootFolders() {
    const P<IArray> roots = createEmptyArray();
    if (const P<IURI> desktop = getSpecialFolderShellIDURI(CSIDL_DESKTOP))
        roots->add(desktop.get());
    return roots->getConstEnum();
}

P<IConstEnum> CFileSystem::getPathHierarchy(const IURI* uri) {
    P<CItemIDList> list;
    if (uri->isScheme("file"))
        list = pathToItemIDList(pathes_->uriToPath(uri, false));
    else if (uri->isScheme("shellid"))
        list = shellIDURIToItemIDList(uri);
    else
        throw CURITypeNotSupportedError();

    const P<IArray> folders = createEmptyArray();
    if (const P<IURI> desktop = getSpecialFolderShellIDURI(CSIDL_DESKTOP))
        folders->add(desktop.get());
    CItemIDList ancestor;
    for (const SHITEMID* item = list->getFirstItem(); item; item = getNextItem(item)) {
        ancestor.appendItem(item);
        // Every ancestor is a folder; the item itself is one when its URI says so.
        const bool folderForm = getNextItem(item) || uri->isDirectory();
        P<IURI> folder = itemIDListToShellIDURI(ancestor, folderForm);
        // A virtual folder, such as the computer, has no path and keeps its shellid URI.
        try {
            folder = shellIDURIToFileURI(folder.get());
        } catch (const CException&) {
        }
        folders->add(folder.get());
    }
    return folders->getConstEnum();
}

P<IFileObjectCursor> CFileSystem::getShellFolderCursor(const IURI* uri) {
    return makeShellFolderCursor(uri);
}

P<IFileObject> CFileSystem::getFileObject(const IURI* uri) {
    if (uri->isScheme("file"))
        return makeFileSystemFileObject(uri);
    P<CItemIDList> parent, last;
    shellIDURIToItemIDList(uri)->split(parent, last);
    if (!parent)
        return makeDesktopFileObject();
    return makeShellFileObject(makeShellFolder(*parent).get(), *last);
}

} // namespace tavo::win32
