#pragma once

#include "data/filesystem/IProgressListener.h"
#include "data/stream/Streams.h"

namespace tavo {

constexpr int kStreamCopyBufferSize = 65536;

// Copies the rest of `in` to `out`, telling the listener, when there is one, the position of `in` after each read, of
// its size. True when `in` reached its end, false when the listener said stop: the bytes of that read are not written.
// A size below 1 means the default. Closes neither stream; the errors of either pass through.
bool copyStream(IInStream* in, IOutStream* out, IProgressListener* progress, int bufferSize = kStreamCopyBufferSize);

} // namespace tavo
