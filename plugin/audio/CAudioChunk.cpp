/*
 * Pairs a time with a PCM block and streams both, the time first.
 */
#include "plugin/audio/CAudioChunk.h"

#include "core/error/Errors.h"

namespace zel2::audio {

CAudioChunk::CAudioChunk(double timestamp, P<IMemoryBlock> block) : timestamp_(timestamp), block_(std::move(block)) {
    // The other methods use the block without a check, so null is refused here.
    if (!block_)
        throw CInvalidArgError("block", "CAudioChunk::CAudioChunk");
}

void CAudioChunk::serialize(IDataOutStream* out) const {
    out->writeDouble(timestamp_);
    block_->serialize(out);
}

bool CAudioChunk::deserialize(IDataInStream* in) {
    timestamp_ = in->readDouble();
    return block_->deserialize(in);
}

} // namespace zel2::audio
