#include "data/stream/Streams.h"

#include <cstddef>
#include <memory>

#include "core/error/Errors.h"
#include "core/thread/ISignal.h"
#include "core/thread/IThreadManager.h"

namespace tavo {
namespace {

constexpr int kIdleSourceSleepMillis = 100;

// Hands the result of every read to `deliver`, also that of an empty one.
template <class Deliver>
void readToEnd(IInStream& in, void* buffer, int bufferSize, const ISignal* cancel, const char* method,
               Deliver deliver) {
    if (bufferSize < 1)
        throw CInvalidArgError("bufferSize", method);
    std::unique_ptr<std::byte[]> ownBuffer;
    if (!buffer) {
        ownBuffer = std::make_unique_for_overwrite<std::byte[]>(bufferSize);
        buffer = ownBuffer.get();
    }
    while (!in.isEOF() && !(cancel && cancel->isSet()))
        deliver(buffer, in.read(buffer, bufferSize));
}

} // namespace

void IInStream::copyTo(IOutStream* out, void* buffer, int bufferSize, const ISignal* cancel) {
    readToEnd(*this, buffer, bufferSize, cancel, "IInStream::copyTo",
              [out](const void* data, int count) { out->write(data, count); });
}

void IOutStream::copyFrom(IInStream* in, void* buffer, int bufferSize, const ISignal* cancel) {
    readToEnd(*in, buffer, bufferSize, cancel, "IOutStream::copyFrom", [this](const void* data, int count) {
        if (count > 0)
            write(data, count);
        else
            getThreadManager()->sleep(kIdleSourceSleepMillis);
    });
}

} // namespace tavo
