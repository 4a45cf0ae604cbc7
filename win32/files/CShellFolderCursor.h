#pragma once

#include "data/filesystem/IFileObjectCursor.h"
#include "win32/files/CShellFileObject.h"

namespace tavo::win32 {

// Walks the items of one shell folder, hidden ones included, and answers for the item it stands on as a
// CShellFileObject does. Items that the shell cannot describe are passed over, as are those whose names lead to
// other items (Unix names such as "..\x" or "x."). It cannot be rewound. Make it with
// makeShellFolderCursor().
//
// Before its first item it is of no kind and has no URI; its icon URI is null, its type name the null string, and
// changes throw CReadOnlyError. It takes no lock and never initialises COM.
class CShellFolderCursor : public CShellFileObject, public virtual IFileObjectCursor {
public:
    // A "file" or "shellid" URI of the folder. Throws CURITypeNotSupportedError for another scheme, and CError when
    // the shell cannot bind it as a folder, as for a file. A folder that cannot be listed gives an empty cursor.
    explicit CShellFolderCursor(const IURI* folder);
    ~CShellFolderCursor() override;
    CShellFolderCursor(const CShellFolderCursor&) = delete;
    CShellFolderCursor& operator=(const CShellFolderCursor&) = delete;

    bool moveNext() override;
    // Throws CInvalidObjectStateError before the first item, and CError for an item that is no folder.
    P<IFileObjectCursor> createChildCursor() override;

private:
    P<CShellFolder> folder_;
    IEnumIDList* enumerator_ = nullptr;
};

P<IFileObjectCursor> makeShellFolderCursor(const IURI* folder);

} // namespace tavo::win32
