#pragma once

#include "core/object/CObject.h"
#include "plugin/api/IAudioChunk.h"

namespace zel2::audio {

// A time and a block of PCM, which the chunk shares and does not copy. Deserializing fills that same block.
class CAudioChunk : public CObject, public virtual IAudioChunk {
public:
    // A null block throws CInvalidArgError.
    CAudioChunk(double timestamp, P<IMemoryBlock> block);

    double getTimestamp() const override { return timestamp_; }
    const void* getData() const override { return block_->getConstData(); }
    int getSize() const override { return block_->getSize(); }
    P<IMemoryBlock> getMemoryBlock() const override { return block_; }

    void serialize(IDataOutStream* out) const override;
    bool deserialize(IDataInStream* in) override;

private:
    double timestamp_;
    P<IMemoryBlock> block_;
};

} // namespace zel2::audio
