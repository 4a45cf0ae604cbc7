/*
 * Reads every sample at 32-bit scale and multiplies it by 2^-31, so that one factor serves all
 * widths.
 */
#include "plugin/audio/FloatSamples.h"

#include "core/error/ByteCount.h"
#include "plugin/audio/SampleWidths.h"

namespace zel2::samplerateconverter {

P<IMemoryBlock> convertSamplesToFloat(IMemoryManager* memoryManager, int bytesPerSample, const void* data, int size) {
    requireNotNegative(size, "size", "convertSamplesToFloat");
    // Must come before the division below, which a width of 0 would break.
    if (!isSampleWidth(bytesPerSample))
        throw CInvalidArgError("bytesPerSample", "convertSamplesToFloat");

    const int count = size / bytesPerSample;
    P<IMemoryBlock> block = memoryManager->getMemoryBlock(toByteCount(count * int64_t{sizeof(float)}));
    const auto* source = static_cast<const uint8_t*>(data);
    auto* floats = static_cast<float*>(block->getData());
    // At 16 bits, 16384 is read as 2^30 and becomes 0.5, and -32768 becomes exactly -1.
    withSampleWidth(bytesPerSample, [=](auto width) {
        for (int i = 0; i < count; ++i)
            floats[i] = static_cast<float>(readSample<width>(source + i * width)) * 0x1p-31f;
    });
    return block;
}

} // namespace zel2::samplerateconverter
