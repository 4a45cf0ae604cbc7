#pragma once

#include "core/object/CObject.h"
#include "data/filesystem/IFileObject.h"
#include "win32/system/CItemIDList.h"

namespace tavo::win32 {

// The desktop, the root of the shell's namespace, as a folder named "shellid:/". It has no size or times (-1) and
// cannot be changed: its setters throw CReadOnlyError. Make it with makeDesktopFileObject().
class CDesktopFileObject : public CObject, public virtual IFileObject {
public:
    // Throws CError when the shell does not describe its root.
    CDesktopFileObject();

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
    // The null string.
    String getTypeName() const override;

private:
    P<CItemIDList> list_;
    String name_;
    P<IURI> uri_;
    bool hasSubFolders_ = false;
    bool fileSystemAncestor_ = false;
};

P<IFileObject> makeDesktopFileObject();

} // namespace tavo::win32
