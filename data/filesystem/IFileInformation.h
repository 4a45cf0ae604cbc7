#pragma once

#include <cstdint>

#include "core/text/String.h"
#include "data/filesystem/IFileTimes.h"
#include "data/filesystem/IVersion.h"

namespace tavo {

// What Windows knows about one file, as IFileSystem::getFileInformation() answers it: the texts of its version
// resource, its file version, its size and its times, all read once when the object was made. A text that the
// resource does not hold, in its first language, is empty; a file without a version resource has empty texts and no
// version.
class IFileInformation : public virtual IBase {
public:
    virtual String getCompanyName() const = 0;
    virtual String getLegalCopyright() const = 0;
    virtual String getLegalTrademarks() const = 0;
    virtual String getOriginalFilename() const = 0;
    virtual String getProductName() const = 0;
    // The text, which need not be a number.
    virtual String getProductVersion() const = 0;
    virtual String getFileDescription() const = 0;
    virtual String getInternalName() const = 0;
    virtual bool hasVersion() const = 0;
    // The file version; null without one.
    virtual P<IVersion> getVersion() const = 0;
    // In bytes.
    virtual int64_t getSize() const = 0;
    virtual P<IFileTimes> getFileTimes() const = 0;
};

} // namespace tavo
