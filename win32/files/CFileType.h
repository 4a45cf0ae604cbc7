#pragma once

#include <windows.h>

#include <shellapi.h>
#include <shtypes.h>

#include "core/object/CObject.h"
#include "data/collections/IArray.h"
#include "win32/files/IWin32FileType.h"

namespace tavo::win32 {

// A file type of the Windows file types manager. The manager fills it before it hands it out; after that it is only
// read, and then any thread may read it.
class CFileType : public CObject, public virtual IFileType, public virtual IWin32FileType {
public:
    // Without a system icon.
    CFileType();
    // The shell's type name and its system icon index.
    explicit CFileType(const SHFILEINFOW& info);

    // The system icon when the type has an index, else the one set here.
    P<IURI> getIconURI() const override;
    String getName() const override { return name_; }
    P<IEnum> getExtensions() const override;
    String getDescription() const override { return description_; }
    P<IURI> getAssociation() const override { return association_; }

    bool isPerceivedGroup() const override { return perceivedGroup_; }
    int32_t getPerceivedType() const override { return perceivedType_; }

    // Keep copies.
    virtual void setIconURI(const IURI* uri);
    virtual void setName(const String& name);
    virtual void setPerceivedType(int32_t perceivedType);
    virtual void addExtension(const String& extension);

    // An index of the system's list of small icons, or -1 for none.
    void setIconIndex(int32_t index) { iconIndex_ = index; }
    int32_t getIconIndex() const { return iconIndex_; }
    void setPerceivedGroup(bool group) { perceivedGroup_ = group; }
    void setDescription(const String& description) { description_ = description; }
    void setAssociation(const IURI* association);

private:
    static constexpr int32_t kNoIcon = -1;

    String name_;
    String description_;
    P<IURI> association_;
    int32_t perceivedType_ = PERCEIVED_TYPE_UNKNOWN;
    P<IArray> extensions_;
    bool perceivedGroup_ = false;
    P<IURI> iconURI_;
    int32_t iconIndex_ = kNoIcon;
};

P<CFileType> makeFileType();
P<CFileType> makeFileTypeFromInfo(const SHFILEINFOW& info);

} // namespace tavo::win32
