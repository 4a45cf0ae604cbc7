#pragma once

#include <cstdint>

#include "plugin/ffmpeg/FFmpeg.h"

// Which codecs the host's codec mask allows. A mask is made of common::CodecFamily bits.
namespace zel2::ffmpeg {

constexpr bool coversFamilies(uint64_t mask, uint64_t families) {
    return (mask & families) == families;
}

// A codec that belongs to no family is never allowed.
bool isCodecAllowed(uint64_t mask, AVCodecID codec);

// Null when FFmpeg has none. For AC-3, one that takes 16-bit PCM as it is goes before FFmpeg's default.
const AVCodec* findEncoder(AVCodecID codec);

} // namespace zel2::ffmpeg
