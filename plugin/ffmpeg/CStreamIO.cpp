#include "plugin/ffmpeg/CStreamIO.h"

namespace zel2::ffmpeg {
namespace {

constexpr int kBufferSize = 0x3000;

// A playlist or a reference inside a file must not reach other files.
int refuseToOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) {
    return AVERROR(EPERM);
}

} // namespace

template <auto operation, class... Arguments>
auto CStreamIO::callback(void* self, Arguments... arguments) noexcept {
    CStreamIO& io = *static_cast<CStreamIO*>(self);
    decltype((io.*operation)(arguments...)) result = AVERROR(EIO);
    try {
        if (!io.pending_)
            result = (io.*operation)(arguments...);
    } catch (...) {
        io.pending_ = std::current_exception();
    }
    return result;
}

CStreamIO::CStreamIO(P<ISeekableInStream> input) : input_(std::move(input)) {
    input_->setPosition(0);
    allocateContext();
}

CStreamIO::CStreamIO(P<ISeekableOutStream> output) : output_(std::move(output)) {
    allocateContext();
}

void CStreamIO::allocateContext() {
    auto* const buffer = static_cast<uint8_t*>(allocated(av_malloc(kBufferSize)));
    context_.reset(avio_alloc_context(
        buffer, kBufferSize, output_ ? 1 : 0, this, input_ ? callback<&CStreamIO::read, uint8_t*, int> : nullptr,
        output_ ? callback<&CStreamIO::write, uint8_t*, int> : nullptr, callback<&CStreamIO::seek, int64_t, int>));
    if (!context_) {
        av_free(buffer);
        throw std::bad_alloc();
    }
}

void CStreamIO::freeContext(AVIOContext* context) {
    av_free(context->buffer); // FFmpeg may have replaced the one that it was given
    avio_context_free(&context);
}

void CStreamIO::attachTo(AVFormatContext& container) const {
    container.pb = context_.get();
    container.flags |= AVFMT_FLAG_CUSTOM_IO;
    container.io_open = refuseToOpen;
}

void CStreamIO::rethrowPending() const {
    if (pending_)
        std::rethrow_exception(pending_);
}

int CStreamIO::read(uint8_t* buffer, int size) {
    const int count = beyondEnd_ ? 0 : input_->read(buffer, size);
    return count > 0 ? count : AVERROR_EOF;
}

int CStreamIO::write(uint8_t* data, int size) {
    output_->write(data, size);
    return size;
}

// FFmpeg asks only for the size and for absolute positions.
int64_t CStreamIO::seek(int64_t offset, int whence) {
    if (whence & AVSEEK_SIZE)
        return input_ ? input_->getSize() : output_->getSize();
    if (offset < 0)
        return AVERROR(EINVAL);
    if (output_) {
        output_->setPosition(offset);
        return offset;
    }
    // A damaged index may point anywhere. That is the end of the data, not a failure of the stream.
    beyondEnd_ = offset > input_->getSize();
    if (!beyondEnd_)
        input_->setPosition(offset);
    return offset;
}

} // namespace zel2::ffmpeg
