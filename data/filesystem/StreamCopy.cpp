#include "data/filesystem/StreamCopy.h"

#include <vector>

namespace tavo {

bool copyStream(IInStream* in, IOutStream* out, IProgressListener* progress, int bufferSize) {
    const P<IInStream> input(in);
    const P<IOutStream> output(out);
    const P<IProgressListener> listener(progress);
    if (bufferSize < 1)
        bufferSize = kStreamCopyBufferSize;
    std::vector<char> buffer(bufferSize);
    const int64_t total = input->getSize();
    while (!input->isEOF()) {
        const int count = input->read(buffer.data(), bufferSize);
        if (listener && !listener->onProgress(input->getPosition(), total))
            return false;
        if (count > 0)
            output->write(buffer.data(), count);
    }
    return true;
}

} // namespace tavo
