#pragma once

#include <algorithm>
#include <cmath>
#include <span>

#include "tests/support/TestHost.h"
#include "tests/support/UnixTools.h"

// Inputs for ffmpeg, and ways to recognise them in what a source delivers.
namespace zel2::common {

inline constexpr int kBytesPerSecond = 48000 * 4; // of kStereo48k

// No two stretches of it are alike, nor are its two channels.
inline std::string noiseInput(double seconds, int rate = 48000) {
    return " -f lavfi -i 'aevalsrc=random(0)-0.5|(random(0)-0.5)/2:s=" + std::to_string(rate) +
           ":d=" + std::to_string(seconds) + "' ";
}

inline std::string toneInput(int pitch, double seconds, int rate = 48000) {
    return " -f lavfi -i sine=" + std::to_string(pitch) + ":r=" + std::to_string(rate) +
           ":d=" + std::to_string(seconds) + " ";
}

// 25 pictures a second.
inline std::string videoInput(double seconds) {
    return " -f lavfi -i testsrc=s=32x32:d=" + std::to_string(seconds) + " -pix_fmt yuv420p ";
}

// The first channel.
inline std::vector<int16_t> samplesOf(std::string_view pcm, int channels = 2) {
    std::vector<int16_t> samples;
    for (size_t at = 0; at < pcm.size(); at += 2 * channels)
        samples.push_back(static_cast<int16_t>(static_cast<uint8_t>(pcm[at]) | pcm[at + 1] << 8));
    return samples;
}

// Of the middle half, where no codec fades.
inline double pitchOf(std::span<const int16_t> samples, int rate = 48000) {
    const auto middle = samples.subspan(samples.size() / 4, samples.size() / 2);
    int rises = 0;
    for (size_t i = 1; i < middle.size(); ++i)
        rises += middle[i - 1] < 0 && middle[i] >= 0;
    return 1.0 * rises * rate / static_cast<double>(middle.size());
}

inline double secondsOf(const Recording& recording, int bytesPerSecond = kBytesPerSecond) {
    return static_cast<double>(recording.pcm().size()) / bytesPerSecond;
}

// A host that just plays the bytes must hear each chunk at its time.
inline testing::AssertionResult isGapless(const Recording& recording, double from = 0,
                                          int bytesPerSecond = kBytesPerSecond) {
    for (const RecordedChunk& chunk : recording.chunks) {
        if (chunk.bytes.empty() || std::abs(chunk.time - from) > 1e-4)
            return testing::AssertionFailure() << chunk.bytes.size() << " bytes at " << chunk.time << ", not " << from;
        from += static_cast<double>(chunk.bytes.size()) / bytesPerSecond;
    }
    return recording.chunks.empty() ? testing::AssertionFailure() << "no audio" : testing::AssertionSuccess();
}

// Keeps megabytes out of the failure's text.
inline testing::AssertionResult isSame(std::string_view actual, std::string_view expected) {
    if (actual == expected)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << actual.size() << " bytes for " << expected.size() << ", the same up to "
                                       << std::ranges::mismatch(actual, expected).in1 - actual.begin();
}

} // namespace zel2::common
