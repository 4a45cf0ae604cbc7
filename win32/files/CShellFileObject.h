#pragma once

#include <cstdint>

#include "core/object/CObject.h"
#include "data/filesystem/IFileObject.h"
#include "win32/files/CShellFolder.h"

namespace tavo::win32 {

// One item of a shell folder. Its URI is the "file" URI of the item's path, or, for an item outside the file system
// such as the computer, its "shellid" URI. Sizes and times are read from the file when first asked, and are -1 where
// there is none. Make it with makeShellFileObject().
//
// It takes no lock and never initialises COM: use it on one thread, whose COM the caller has prepared. Changes throw
// CReadOnlyError for an item without a path.
class CShellFileObject : public CObject, public virtual IFileObject {
public:
    // With no item yet: of no kind, with an empty name, no URI, and -1 sizes and times.
    CShellFileObject() = default;
    // The item is a list of one item inside the folder. Throws CError when the shell cannot describe it, and for an
    // item of the file system whose name, joined to the folder's path, would lead to another item (isOneSegment()).
    CShellFileObject(CShellFolder* folder, const CItemIDList& item);

    // Makes the item the one described. False when the shell gives it none of the attributes that are asked for;
    // throws CError when it cannot describe it or its name leads elsewhere, and then leaves the object as it was.
    bool setItem(CShellFolder* folder, const CItemIDList& item);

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
    // Null with no item.
    P<IURI> getIconURI(bool open) const override;
    // The null string with no item.
    String getTypeName() const override;

    // The "shellid" URI of the item, which every item has; null with no item.
    P<IURI> getShellURI() const { return item_.shellURI; }
    // Null for an item outside the file system.
    P<IURI> getFileURI() const { return item_.fileURI; }

private:
    struct Item {
        P<CShellFolder> folder;
        FileKind kind = FileKind::None;
        P<CItemIDList> fullItem;
        P<CItemIDList> item;
        P<IURI> shellURI;
        P<IURI> fileURI;
        P<IURI> uri;
        String name;
        int32_t attributes = 0;
        bool folderFlag = false;
        bool fileSystemAncestor = false;
    };
    struct FileData {
        int64_t size = -1;
        Time lastAccessTime = -1;
        Time lastWriteTime = -1;
        Time creationTime = -1;
    };

    // Sizes and times, read once for each item.
    const FileData& loadFileData() const;
    // The URI of the item that is to change; throws CReadOnlyError for an item without a path.
    const IURI* changeableURI() const;

    Item item_;
    mutable FileData fileData_;
    mutable bool fileDataLoaded_ = false;
};

P<CShellFileObject> makeShellFileObject(CShellFolder* folder, const CItemIDList& item);

} // namespace tavo::win32
