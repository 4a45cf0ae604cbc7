#pragma once

#include <array>

#include "core/object/CObject.h"
#include "data/filesystem/IFileInformation.h"
#include "data/uri/IURI.h"

namespace tavo::win32 {

// What a version resource says, in its first language.
struct VersionResource {
    // The values of its string table, in the order of IFileInformation's getters; empty where it has none.
    enum Text {
        kCompanyName,
        kLegalCopyright,
        kLegalTrademarks,
        kOriginalFilename,
        kProductName,
        kProductVersion,
        kFileDescription,
        kInternalName,
        kTextCount
    };

    std::array<String, kTextCount> texts;
    // Null without a fixed version record.
    P<IVersion> version;
};

// Of a block that GetFileVersionInfoW() filled. Without a fixed version record it holds nothing, and without a table
// of translations no texts.
VersionResource readVersionResource(const void* block);

// The version resource, size and times of one file, read when the object is made. Make it with
// makeFileInformation().
class CFileInformation : public CObject, public virtual IFileInformation {
public:
    // Throws CFileNotFoundError for a missing file.
    explicit CFileInformation(const IURI* uri);

    String getCompanyName() const override;
    String getLegalCopyright() const override;
    String getLegalTrademarks() const override;
    String getOriginalFilename() const override;
    String getProductName() const override;
    String getProductVersion() const override;
    String getFileDescription() const override;
    String getInternalName() const override;
    bool hasVersion() const override;
    P<IVersion> getVersion() const override;
    int64_t getSize() const override;
    P<IFileTimes> getFileTimes() const override;

private:
    void readVersionInfo(const IURI* uri);

    VersionResource resource_;
    int64_t size_ = 0;
    P<IFileTimes> fileTimes_;
};

P<IFileInformation> makeFileInformation(const IURI* uri);

} // namespace tavo::win32
