#include "plugin/audio/ChannelConverters.h"

#include <algorithm>
#include <numbers>

namespace zel2::samplerateconverter {
namespace {

// A sum in which two loud samples of one sign approach full scale and never pass it. It has no branches, because the
// signs of audio cannot be predicted.
inline int mix(int a, int b) {
    const int bothNegative = std::min(a, 0) * std::min(b, 0);
    const int bothPositive = std::max(a, 0) * std::max(b, 0);
    return a + b + bothNegative / -INT16_MIN - bothPositive / INT16_MAX;
}

// The terms of a matrix are types, so that each matrix compiles to a loop of its own.
template <int channel>
struct In {
    static int of(const int16_t* frame) { return frame[channel]; }
};

// At -3 dB.
template <int channel>
struct Soft {
    static int of(const int16_t* frame) { return static_cast<int>(frame[channel] * (std::numbers::sqrt2 / 2)); }
};

// From left to right; the order shows in the rounding, and wherever signs differ.
template <class First, class... Others>
struct Mix {
    static int of(const int16_t* frame) {
        int sum = First::of(frame);
        ((sum = mix(sum, Others::of(frame))), ...);
        return sum;
    }
};

struct Mute {
    static int of(const int16_t*) { return 0; }
};

template <int sourceChannels, class... Outputs>
void applyMatrix(const int16_t* __restrict source, int frames, int16_t* __restrict destination) {
    for (int i = 0; i < frames; ++i, source += sourceChannels)
        ((*destination++ = static_cast<int16_t>(Outputs::of(source))), ...);
}

template <int sourceChannels, class... Outputs>
constexpr CChannelConverter matrix(int acmod = kAnyAcmod) {
    return {sourceChannels, sizeof...(Outputs), acmod, applyMatrix<sourceChannels, Outputs...>};
}

constexpr CChannelConverter unchanged(int channels) {
    return {channels, channels, kAnyAcmod, nullptr};
}

constexpr int kLeftRightSurround = 4;
constexpr int kThreeFrontsAndSurround = 5;

// The number of source channels, then what each destination channel holds. Six channels are left, right, centre, low
// frequency, left surround and right surround.
constexpr CChannelConverter kConverters[] = {
    unchanged(1),
    matrix<1, In<0>, In<0>>(),
    matrix<1, Mute, Mute, In<0>>(),
    matrix<1, Mute, Mute, In<0>, Mute, Mute, Mute>(),

    matrix<2, Mix<In<0>, In<1>>>(),
    unchanged(2),
    matrix<2, In<0>, In<1>, Mute>(),
    matrix<2, In<0>, In<1>, Mute, Mute, Mute, Mute>(),

    matrix<3, Mix<In<2>, In<0>, In<1>>>(),
    matrix<3, Mix<Soft<2>, In<0>>, Mix<Soft<2>, In<1>>>(),
    unchanged(3),
    matrix<3, In<0>, In<1>, Mute, Mute, In<2>, In<2>>(kLeftRightSurround),
    matrix<3, In<0>, In<1>, In<2>, Mute, Mute, Mute>(),

    matrix<4, Mix<In<0>, Soft<2>, Soft<3>>, Mix<In<1>, Soft<2>, Soft<3>>>(kThreeFrontsAndSurround),
    matrix<4, Mix<In<0>, Soft<2>>, Mix<In<1>, Soft<3>>>(),
    unchanged(4),
    matrix<4, In<0>, In<1>, Mute, Mute, In<2>, In<3>>(),
    matrix<4, In<0>, In<1>, In<2>, Mute, In<3>, In<3>>(kThreeFrontsAndSurround),

    matrix<5, Mix<In<0>, Soft<2>, Soft<3>>, Mix<In<1>, Soft<2>, Soft<4>>>(),
    matrix<5, In<0>, In<1>, In<2>, Mute, In<3>, In<4>>(),

    // To one and to three channels, 3 and 4 count as the surround pair. That is deliberate.
    matrix<6, Mix<In<2>, In<0>, In<1>, In<3>, In<4>>>(),
    matrix<6, Mix<In<0>, Soft<2>, Soft<4>>, Mix<In<1>, Soft<2>, Soft<5>>>(),
    matrix<6, Mix<In<0>, Soft<3>>, Mix<In<1>, Soft<4>>, In<2>>(),
    unchanged(6),

    matrix<8, Mix<In<0>, Soft<2>, Soft<4>>, Mix<In<1>, Soft<2>, Soft<5>>>(),
    matrix<8, In<0>, In<1>, In<2>, In<3>, Mix<In<4>, Soft<6>>, Mix<In<5>, Soft<7>>>(),
};

} // namespace

const CChannelConverter* findChannelConverter(int sourceChannels, int destinationChannels, int acmod) {
    for (const int wanted : {acmod, kAnyAcmod}) {
        for (const CChannelConverter& converter : kConverters) {
            if (converter.sourceChannels == sourceChannels && converter.destinationChannels == destinationChannels &&
                converter.acmod == wanted)
                return &converter;
        }
    }
    return nullptr;
}

} // namespace zel2::samplerateconverter
