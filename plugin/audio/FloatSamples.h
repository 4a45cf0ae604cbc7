#pragma once

#include "plugin/api/Base.h"

namespace zel2::samplerateconverter {

// `size` bytes of integer PCM as floats from -1 to 1, in a block from `memoryManager`. A trailing partial sample is
// ignored. A negative size or a width outside 1 to 4 throws CInvalidArgError.
P<IMemoryBlock> convertSamplesToFloat(IMemoryManager* memoryManager, int bytesPerSample, const void* data, int size);

} // namespace zel2::samplerateconverter
