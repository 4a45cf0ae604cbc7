#pragma once

#include <array>
#include <list>
#include <variant>

#include "plugin/api/IZELPicture.h"

// What the parts of a source hand to each other. Their times ignore the host's start time.
namespace zel2::ffmpeg {

enum TrackKind { kVideo, kAudio };
inline constexpr std::array kTrackKinds = {kVideo, kAudio};

template <class T>
using PerTrack = std::array<T, kTrackKinds.size()>;

inline TrackKind otherThan(TrackKind kind) {
    return kind == kVideo ? kAudio : kVideo;
}

// Two times that are closer than this are the same time.
inline constexpr double kTimeTolerance = 1e-6;

struct DecodedAudioFormat {
    static constexpr int kNoAcmod = -1;

    int sampleRate = 0;
    int channels = 0;
    int acmod = kNoAcmod;

    bool operator==(const DecodedAudioFormat&) const = default;
};

// Interleaved 16-bit samples.
struct AudioBlock {
    DecodedAudioFormat format;
    int frameCount = 0;
    P<IMemoryBlock> samples; // null for silence
};

struct Item {
    double time = 0;
    std::variant<P<common::IZELPicture>, AudioBlock> content;
};

// A list, because moving items from one to another cannot fail.
using ItemList = std::list<Item>;

} // namespace zel2::ffmpeg
