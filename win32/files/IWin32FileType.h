#pragma once

#include <cstdint>

#include "data/filesystem/IFileType.h"

namespace tavo {

// What a file type of the Windows file types manager can be cast to.
class IWin32FileType : public virtual IBase {
public:
    // The type stands for all the types of one perceived type, such as every kind of image.
    virtual bool isPerceivedGroup() const = 0;
    // A PERCEIVED_TYPE_ value of Windows; PERCEIVED_TYPE_UNKNOWN (0) when Windows did not say.
    virtual int32_t getPerceivedType() const = 0;
};

} // namespace tavo
