#pragma once

#include <cstdint>

namespace zel2::samplerateconverter {

// An acmod is AC-3's audio coding mode, which tells apart layouts with the same number of channels.
constexpr int kAnyAcmod = -1;

// Spreads or mixes interleaved 16-bit frames into another number of channels.
struct CChannelConverter {
    int sourceChannels;
    int destinationChannels;
    int acmod;
    // The buffers must not overlap. Null when the counts are equal: the frames then stay as they are.
    void (*convert)(const int16_t* source, int frames, int16_t* destination);
};

// The converter for that very acmod, else the one for any, else null.
const CChannelConverter* findChannelConverter(int sourceChannels, int destinationChannels, int acmod);

} // namespace zel2::samplerateconverter
