#pragma once

#include <windows.h>

#include "core/object/CObject.h"
#include "data/filesystem/IFileObjectCursor.h"
#include "data/uri/CURI.h"
#include "win32/system/FindHandle.h"

namespace tavo::win32 {

// Lists a folder named by a "file" URI with Windows' file search, passing over "." and ".." and every entry whose name
// is not one segment (isOneSegment()), whose URI would name another item. Make it with makeFileSystemFolderCursor().
class CFileSystemFolderCursor : public CObject, public virtual IFileObjectCursor {
public:
    // A null or empty pattern lists every entry; a pattern such as *.txt those that match, folders included. A folder
    // URI without its final "/" lists that folder too. Throws CError for a path that holds U+0000.
    CFileSystemFolderCursor(const IURI* folder, const String& pattern);

    bool moveNext() override;
    P<IFileObjectCursor> createChildCursor() override;

    FileKind getKind() const override;
    bool isFile() const override;
    bool isFolder() const override;
    bool hasSubFolders() const override;
    bool isFileSystemAncestor() const override;
    String getName() const override;
    int64_t getSize() const override;
    Time getLastAccessTime() const override;
    Time getLastWriteTime() const override;
    Time getCreationTime() const override;
    void setCreationTime(Time time) override;
    int32_t getAttributes() const override;
    void setAttributes(int32_t flags) override;
    P<IURI> getURI() const override;
    P<IURI> getIconURI(bool open) const override;
    // The null string: a cursor does not look types up.
    String getTypeName() const override;

private:
    void skipDotEntries();
    void readNext();

    CURI folderURI_;
    WIN32_FIND_DATAW findData_{};
    FindHandle findHandle_;
    // The entry that the constructor found has not yet been handed out.
    bool firstPending_ = true;
};

P<IFileObjectCursor> makeFileSystemFolderCursor(const IURI* folder, const String& pattern);

} // namespace tavo::win32
