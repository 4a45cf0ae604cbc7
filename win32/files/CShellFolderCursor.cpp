#include "win32/files/CShellFolderCursor.h"

#include "core/error/Errors.h"
#include "data/uri/IPathes.h"
#include "data/uri/URIErrors.h"
#include "win32/files/ShellNamespace.h"
#include "win32/system/ShellIDURI.h"

namespace tavo::win32 {
namespace {

constexpr uint32_t kListedItems = SHCONTF_FOLDERS | SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN;

P<CItemIDList> folderList(const IURI* folder) {
    if (folder->isScheme("file"))
        return pathToItemIDList(pathFromURI(folder, false));
    if (folder->isScheme("shellid"))
        return shellIDURIToItemIDList(folder);
    throw CURITypeNotSupportedError(folder);
}

} // namespace

CShellFolderCursor::CShellFolderCursor(const IURI* folder) : folder_(makeShellFolder(*folderList(folder))) {
    try {
        enumerator_ = folder_->enumObjects(nullptr, kListedItems);
    } catch (const CException&) {
        enumerator_ = nullptr;
    }
}

CShellFolderCursor::~CShellFolderCursor() {
    if (enumerator_)
        enumerator_->Release();
}

bool CShellFolderCursor::moveNext() {
    if (!enumerator_)
        return false;
    for (;;) {
        ITEMIDLIST* found = nullptr;
        ULONG count = 0;
        if (enumerator_->Next(1, &found, &count) != S_OK || !found)
            return false;
        const P<CItemIDList> item = makeItemIDList(found, false);
        try {
            if (setItem(folder_.get(), *item))
                return true;
        } catch (const CError&) {
            // The shell could not describe it: on to the next.
        }
    }
}

P<IFileObjectCursor> CShellFolderCursor::createChildCursor() {
    const P<IURI> uri = getURI();
    if (!uri)
        throw CInvalidObjectStateError("The cursor stands before its first item.", this);
    return makeShellFolderCursor(uri.get());
}

P<IFileObjectCursor> makeShellFolderCursor(const IURI* folder) {
    return createObject<CShellFolderCursor>(folder);
}

} // namespace tavo::win32
