#pragma once

#include <cstdint>
#include <span>

#include "Host.h"

// The host's own pictures and chunks. They do what an encoder asks of them, and throw for the rest.
namespace zel2::host {

// In the byte order of a kRGB picture.
struct Pixel {
    uint8_t blue, green, red, alpha;
};

// YV12 needs even sides, so an odd last row or column is cut off.
constexpr int cropToEven(int side) {
    return side & ~1;
}

// From rows of `width` pixels, the top one first.
P<IZELPicture> makeYV12Picture(double time, std::span<const Pixel> pixels, int width);
// The picture itself, if it is YV12 already.
P<IZELPicture> toYV12(const P<IZELPicture>& picture);

P<audio::IAudioChunk> makeAudioChunk(double time, std::span<const int16_t> samples);

} // namespace zel2::host
