#pragma once

#include <cstdint>

#include "core/object/IBase.h"

namespace tavo {

// What IVersion::getVersionType() answers for the version of a file.
inline constexpr int32_t kFileVersionType = 5;

// A version of four numbers, such as a file's 6.1.7601.17514. toString() writes major, minor, build and revision,
// in that order.
class IVersion : public virtual IBase {
public:
    virtual int32_t getMajor() const = 0;
    virtual int32_t getMinor() const = 0;
    // The fourth number of the text.
    virtual int32_t getRevision() const = 0;
    // The third number of the text.
    virtual int32_t getBuild() const = 0;
    // 0 for a file's version.
    virtual int32_t getExtraNumber() const = 0;
    virtual int32_t getVersionType() const = 0;
};

} // namespace tavo
