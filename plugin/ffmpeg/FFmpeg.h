#pragma once

#include <memory>
#include <new>
#include <type_traits>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavcodec/bsf.h>
#include <libavfilter/avfilter.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include "plugin/api/Base.h"

// FFmpeg's headers, and owners for its objects.
namespace zel2::ffmpeg {

// Some of FFmpeg's functions that free take the pointer, and some its address.
template <auto free>
struct FreeWith {
    template <class T>
    void operator()(T* object) const noexcept {
        if constexpr (std::is_invocable_v<decltype(free), T**>)
            free(&object);
        else
            free(object);
    }
};

using FramePtr = std::unique_ptr<AVFrame, FreeWith<av_frame_free>>;
using PacketPtr = std::unique_ptr<AVPacket, FreeWith<av_packet_free>>;
using ResamplerPtr = std::unique_ptr<SwrContext, FreeWith<swr_free>>;

// For the functions whose only failure is a lack of memory.
template <class T>
T* allocated(T* object) {
    if (!object)
        throw std::bad_alloc();
    return object;
}

inline FramePtr makeFrame() {
    return FramePtr(allocated(av_frame_alloc()));
}

inline PacketPtr makePacket() {
    return PacketPtr(allocated(av_packet_alloc()));
}

inline double toSeconds(int64_t timestamp, AVRational timeBase) {
    return static_cast<double>(timestamp) * timeBase.num / timeBase.den;
}

// The decoding time, else the presentation time, else AV_NOPTS_VALUE.
inline int64_t getPacketTimestamp(const AVPacket& packet) {
    return packet.dts != AV_NOPTS_VALUE ? packet.dts : packet.pts;
}

} // namespace zel2::ffmpeg
