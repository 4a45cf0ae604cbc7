#pragma once

#include <cstdint>

#include "plugin/api/Base.h"

namespace zel2::common {

struct MuxerOptions {
    uint32_t nSize = sizeof(MuxerOptions);
};

// Implemented by the host, and called on the thread that muxes.
class IMuxProgress : public virtual IBase {
public:
    // How far the first input has been read.
    virtual void reportTime(double seconds) = 0;
};

// Joins encoded streams, without encoding them again, into a file whose extension decides the container.
class IMuxer : public virtual IBase {
public:
    // Always false.
    virtual bool queryFlag() const = 0;
    // The file's first stream is used. A ".264" or ".264_cuda" file takes its times from "<file>.metadata".
    virtual void addInput(const IURI* uri) = 0;
    // Writes the whole file, which ends with the shortest input, or throws. `progress` may be null.
    virtual void mux(IMuxProgress* progress) = 0;
};

} // namespace zel2::common
