#pragma once

#include "core/thread/IDynamicLibrary.h"
#include "plugin/source/Decoders.h"

namespace zel2::ffmpeg {

// Decodes AC-3 with the framework's own library, which FFmpeg's decoder does not replace.
class CAc3Decoder : public CDecoder {
public:
    // Null when it is not installed.
    static P<IDynamicLibrary> loadLibrary();

    // Throws CZELError when the library is null, lacks an entry point or makes no decoder.
    CAc3Decoder(P<IDynamicLibrary> library, const AVCodecParameters& parameters);
    CAc3Decoder(const CAc3Decoder&) = delete;
    ~CAc3Decoder() override;

    void decode(const AVPacket* packet, const OnFrame& onFrame) override;
    void reset() override { reinit_(handle_); }
    int getAcmod() const override { return getAcmod_(handle_); }

private:
    template <class Function>
    Function* find(const char* name) const;

    using Command = void(void* handle);
    using Decode = void(void* handle, const uint8_t* packet, int size, void* output, int capacity, int* length);
    using Query = int(void* handle);

    const P<IDynamicLibrary> library_;
    Decode* const decode_;
    Query* const getAcmod_;
    Command* const reinit_;
    Command* const close_;
    Command* const free_;

    const int sampleRate_;
    const int channels_;
    const std::unique_ptr<uint8_t[]> buffer_;
    const FramePtr frame_ = makeFrame();
    void* handle_ = nullptr;
};

} // namespace zel2::ffmpeg
