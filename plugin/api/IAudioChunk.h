#pragma once

#include "plugin/api/Base.h"

namespace zel2::audio {

// Interleaved little-endian PCM. Samples of 1 byte are unsigned (silence is 128); those of 2, 3 or 4 are signed.
class IAudioChunk : public virtual ISerializable {
public:
    // Of the first sample, in seconds.
    virtual double getTimestamp() const = 0;
    virtual const void* getData() const = 0;
    // In bytes.
    virtual int getSize() const = 0;
    // The chunk's own block, not a copy.
    virtual P<IMemoryBlock> getMemoryBlock() const = 0;
};

} // namespace zel2::audio
