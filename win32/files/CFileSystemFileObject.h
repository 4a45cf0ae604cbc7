#pragma once

#include <windows.h>

#include "core/object/CObject.h"
#include "data/filesystem/IFileObject.h"

namespace tavo::win32 {

// The file object of a file, folder or drive root that a "file" URI names, read from the disk when it is made.
// Make it with makeFileSystemFileObject().
class CFileSystemFileObject : public CObject, public virtual IFileObject {
public:
    // Throws CFileNotFoundError with the URI for a missing item, and CError for other failures. A path with
    // wildcards describes its first match.
    explicit CFileSystemFileObject(const IURI* uri);

    // Sets the item's hidden and read-only attributes (kFileHidden, kFileReadOnly) as `flags` has them, keeps its
    // other attributes, and answers the Windows attribute word that it wrote. Throws through raiseWin32Error().
    static uint32_t setFileAttributes(const IURI* uri, int32_t flags);
    // Writes only the creation time. Throws through raiseWin32Error().
    static void setFileCreationTime(const IURI* uri, Time time);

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
    String getTypeName() const override;

private:
    P<IURI> uri_;
    WIN32_FIND_DATAW findData_{};
    // Windows' name of the item, or a drive root's label and letter.
    String name_;
};

P<IFileObject> makeFileSystemFileObject(const IURI* uri);

// "System (C:)" for the drive C: labelled System, and C: for one without a label.
String nameDriveRoot(const String& drive, const String& label);

} // namespace tavo::win32
