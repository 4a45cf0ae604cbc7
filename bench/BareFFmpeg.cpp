/*
 * Wraps FFmpeg's demuxing, decoding and muxing in owners that release what they hold, with file
 * access through Windows handles. CBareFile gives FFmpeg an AVIOContext whose callbacks come back
 * to the object, so the object must stay at one address while the context lives. CBareInput and
 * CBareOutput each hold such a file and put its context in a format context, which they release
 * first. Output has a fixed order: add streams, writeHeader, packets, writeTrailer. FFmpeg results
 * pass through check, which turns negative ones into exceptions.
 */
#include "BareFFmpeg.h"

#include <stdexcept>

#include "core/text/String.h"

namespace zel2::bench {
namespace {

constexpr int kBufferSize = 0x3000;

std::runtime_error failure(const std::string& what) {
    return std::runtime_error("bare FFmpeg: " + what);
}

// The plug-in's probe, which reads as far as a file needs to show its streams.
class CProbeOptions {
public:
    // The names differ between readers of the options. Entries that avformat_open_input doesn't
    // take stay in the dictionary, and the destructor frees them.
    CProbeOptions() {
        for (const char* name : {"max_analyze_duration", "analyzeduration", "probesize"})
            av_dict_set(&dictionary_, name, "200000000", 0);
    }
    CProbeOptions(const CProbeOptions&) = delete;
    ~CProbeOptions() { av_dict_free(&dictionary_); }

    AVDictionary** get() { return &dictionary_; }

private:
    AVDictionary* dictionary_ = nullptr;
};

} // namespace

// Zero and above pass through, so a call that returns a count can be wrapped directly, as the
// sound converter does.
int check(int result, const char* what) {
    if (result < 0) {
        char text[AV_ERROR_MAX_STRING_SIZE] = {};
        av_strerror(result, text, sizeof text);
        throw failure(std::string(what) + " failed: " + text);
    }
    return result;
}

CBareFile::CBareFile(const std::string& path, bool writing) {
    const std::wstring name = tavo::String::fromUTF8(path).toWide();
    handle_.reset(writing
                      ? CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr)
                      : CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!handle_)
        throw failure("cannot open " + path);
    auto* const buffer = static_cast<uint8_t*>(av_malloc(kBufferSize));
    // Just one callback is set, by direction. The buffer belongs to the context from here on, and
    // until then it must be freed by hand.
    context_ = buffer ? avio_alloc_context(buffer, kBufferSize, writing, this, writing ? nullptr : read,
                                           writing ? write : nullptr, seek)
                      : nullptr;
    if (!context_) {
        av_free(buffer);
        throw std::bad_alloc();
    }
}

CBareFile::~CBareFile() {
    // FFmpeg may have replaced the buffer since the constructor, so the one freed is the context's
    // current one.
    av_free(context_->buffer);
    avio_context_free(&context_);
}

int CBareFile::read(void* self, uint8_t* buffer, int size) {
    DWORD done = 0;
    if (!ReadFile(static_cast<CBareFile*>(self)->handle_.get(), buffer, size, &done, nullptr))
        return AVERROR(EIO);
    // ReadFile succeeds with zero bytes at the end of a file, which FFmpeg must see as AVERROR_EOF
    // and not as an empty read.
    return done > 0 ? static_cast<int>(done) : AVERROR_EOF;
}

int CBareFile::write(void* self, uint8_t* buffer, int size) {
    DWORD done = 0;
    return WriteFile(static_cast<CBareFile*>(self)->handle_.get(), buffer, size, &done, nullptr)
               ? static_cast<int>(done)
               : AVERROR(EIO);
}

int64_t CBareFile::seek(void* self, int64_t offset, int whence) {
    const HANDLE handle = static_cast<CBareFile*>(self)->handle_.get();
    LARGE_INTEGER position = {};
    // AVSEEK_SIZE asks for the file's length and must not move the position.
    if (whence & AVSEEK_SIZE)
        return GetFileSizeEx(handle, &position) ? position.QuadPart : AVERROR(EIO);
    // Indexed by SEEK_SET, SEEK_CUR and SEEK_END, which are 0, 1 and 2. AVSEEK_FORCE is only a
    // hint and is masked off before the lookup.
    constexpr DWORD kMethods[] = {FILE_BEGIN, FILE_CURRENT, FILE_END};
    const int method = whence & ~AVSEEK_FORCE;
    if (method < 0 || method > SEEK_END)
        return AVERROR(EINVAL);
    LARGE_INTEGER distance = {};
    distance.QuadPart = offset;
    return SetFilePointerEx(handle, distance, &position, kMethods[method]) ? position.QuadPart : AVERROR(EIO);
}

CBareInput::CBareInput(const std::string& path) : file_(path, false) {
    context_ = avformat_alloc_context();
    if (!context_)
        throw std::bad_alloc();
    context_->pb = file_.getContext();
    context_->flags |= AVFMT_FLAG_CUSTOM_IO;
    // The temporary options live until the whole statement ends, so the dictionary is still there
    // during the call. On failure avformat_open_input frees the context and nulls the pointer.
    check(avformat_open_input(&context_, nullptr, nullptr, CProbeOptions().get()), "avformat_open_input");
    check(avformat_find_stream_info(context_, nullptr), "avformat_find_stream_info");
}

CBareInput::~CBareInput() {
    avformat_close_input(&context_);
}

int CBareInput::findStream(AVMediaType type) const {
    for (unsigned i = 0; i < context_->nb_streams; ++i) {
        if (context_->streams[i]->codecpar->codec_type == type)
            return static_cast<int>(i);
    }
    return -1;
}

bool CBareInput::read(AVPacket& packet) {
    const int result = av_read_frame(context_, &packet);
    if (result == AVERROR_EOF)
        return false;
    check(result, "av_read_frame");
    return true;
}

CodecPtr openDecoder(const AVStream& stream, int threads) {
    const AVCodec* const codec = avcodec_find_decoder(stream.codecpar->codec_id);
    if (!codec)
        throw failure("no decoder");
    CodecPtr context(avcodec_alloc_context3(codec));
    if (!context)
        throw std::bad_alloc();
    check(avcodec_parameters_to_context(context.get(), stream.codecpar), "avcodec_parameters_to_context");
    context->pkt_timebase = stream.time_base;
    // The thread count takes effect in avcodec_open2, so it has to be set before that.
    context->thread_count = threads;
    check(avcodec_open2(context.get(), codec, nullptr), "avcodec_open2");
    return context;
}

CBareOutput::CBareOutput(const std::string& path, const char* formatName) : file_(path, true) {
    check(avformat_alloc_output_context2(&context_, nullptr, formatName, nullptr), "avformat_alloc_output_context2");
    context_->pb = file_.getContext();
    context_->flags |= AVFMT_FLAG_CUSTOM_IO;
}

CBareOutput::~CBareOutput() {
    avformat_free_context(context_);
}

void CBareOutput::writeHeader() {
    check(avformat_write_header(context_, nullptr), "avformat_write_header");
}

void CBareOutput::writeTrailer() {
    check(av_write_trailer(context_), "av_write_trailer");
    // The file's destructor frees the buffer without writing it, so the last bytes have to go out
    // here.
    avio_flush(context_->pb);
}

} // namespace zel2::bench
