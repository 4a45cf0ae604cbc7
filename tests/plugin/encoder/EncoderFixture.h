/*
 * Makes the input for the encoder tests and carries it to the plugin and back. Pictures and tones
 * are pure functions of position and options, so a test can compute the expected data again
 * instead of keeping it. The same options should go to the generator, to the opening of the format
 * and to the writing, as they fix the sizes on both sides. Data reaches the plugin in guarded
 * blocks, and ffmpeg turns the finished files into raw data for comparison.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "plugin/audio/CAudioChunk.h"
#include "plugin/picture/CYV12Picture.h"
#include "tests/support/TestHost.h"
#include "tests/support/UnixTools.h"

namespace zel2::common {

// For either kind of file.
inline constexpr FormatOptions kOptions = {.nWidth = 100,
                                           .nHeight = 76,
                                           .nGopSize = 12,
                                           .nMaxBFrames = 2,
                                           .nVideoBitRate = 1'000'000,
                                           .nTimeBaseNum = 1,
                                           .nTimeBaseDen = 25,
                                           .nSampleRate = 48000,
                                           .nChannels = 2,
                                           .nBytesPerSample = 2,
                                           .nAudioBitRate = 192};

// Works on its own copy, so calls can be nested: the innermost starts from kOptions and each outer
// one changes one more field. The int is cast to the field's type, which lets flags and enums
// through as well.
template <class Value>
FormatOptions with(Value FormatOptions::*field, int value, FormatOptions options = kOptions) {
    options.*field = static_cast<Value>(value);
    return options;
}

// YV12 waves, which differ from plane to plane and from picture to picture.
inline std::string wavesOf(int number, const FormatOptions& options = kOptions) {
    // The planes follow each other as Y, V, U, the last two at half size rounded down: 100x76
    // gives 7600 + 1900 + 1900 bytes. Values stay within 40 to 200; the first byte of picture 0 is
    // 40 + |0 - 160| = 200.
    std::string bytes;
    for (const int plane : {0, 1, 2}) {
        const int step = plane ? 2 : 1;
        for (int y = 0; y < options.nHeight / step; ++y)
            for (int x = 0; x < options.nWidth / step; ++x)
                bytes +=
                    static_cast<char>(40 + std::abs((3 * x + (2 + plane) * y + 7 * number + 90 * plane) % 320 - 160));
    }
    return bytes;
}

// Another tone in each channel, low enough for a subwoofer's.
inline double toneAt(int sample, int channel) {
    // The phase of 1 makes the tone start at 0.42 rather than at zero, so a lost beginning shows.
    // At 48 kHz channel 0 has about 84 Hz and channel 5 about 111 Hz.
    return 0.5 * std::sin(sample * (0.011 + 0.0007 * channel) + 1);
}

inline std::string tonesOf(int sampleCount, const FormatOptions& options = kOptions) {
    const int width = options.nBytesPerSample;
    std::string bytes;
    for (int i = 0; i < sampleCount * options.nChannels; ++i) {
        // The tone stays within half of full scale, so the product fits into 32 bits. Narrower
        // widths keep the top bytes: the first sample is 0x35DA in 16 bits, and 0x35 with its top
        // bit flipped, 0xB5, in 8 bits.
        auto bits = static_cast<int32_t>(toneAt(i / options.nChannels, i % options.nChannels) * 0x1p31);
        if (width == 1)
            bits ^= INT32_MIN;
        bytes.append(reinterpret_cast<const char*>(&bits) + sizeof(bits) - width, width);
    }
    return bytes;
}

class EncoderTest : public PluginTest {
protected:
    // The format is not open yet, and it is null for flags that ask for reading.
    P<IFormat> create(std::string_view name, const FormatOptions& options = kOptions,
                      unsigned flags = kWriteVideo | kWriteAudio) const {
        return plugin->createFormat(folder.uri(name).get(), flags, 0, &options);
    }
    P<IFormat> open(std::string_view name, const FormatOptions& options = kOptions) const {
        P<IFormat> format = create(name, options);
        format->open();
        return format;
    }
    static P<IVideoFormat> video(const P<IFormat>& format) { return castOrThrow<IVideoFormat>(format.get()); }
    static P<IAudioFormat> audio(const P<IFormat>& format) { return castOrThrow<IAudioFormat>(format.get()); }

    // It ends at a guard page, and its pages go when it is released.
    P<IMemoryBlock> guarded(std::string_view bytes) const {
        P<IMemoryBlock> block = host->guardedMemory->getMemoryBlock(static_cast<int>(bytes.size()));
        std::ranges::copy(bytes, static_cast<char*>(block->getData()));
        return block;
    }
    void writePicture(const P<IFormat>& format, std::string_view bytes, const FormatOptions& options = kOptions) const {
        video(format)->writePicture(
            createObject<CYV12Picture>(host->memoryManager, 0, guarded(bytes), options.nWidth, options.nHeight, false)
                .get());
    }
    void writeWaves(const P<IFormat>& format, int count, const FormatOptions& options = kOptions) const {
        for (int number = 0; number < count; ++number)
            writePicture(format, wavesOf(number, options), options);
    }
    // In chunks that are empty, cut samples, or hold several frames.
    void writePcm(const P<IFormat>& format, std::string_view pcm) const {
        constexpr size_t kSizes[] = {1, 0, 4096, 7, 30011, 2};
        // An empty chunk removes nothing, but the turn still advances, so the loop ends. "1234"
        // goes out as chunks of 1, 0 and 3 bytes.
        for (size_t turn = 0; !pcm.empty(); ++turn) {
            const std::string_view bytes = pcm.substr(0, kSizes[turn % std::size(kSizes)]);
            audio(format)->writeAudio(createObject<zel2::audio::CAudioChunk>(0, guarded(bytes)).get());
            pcm.remove_prefix(bytes.size());
        }
    }

    // One run of ffmpeg decodes each file to "<name>.raw".
    void decodeAll(const std::vector<std::string>& names, const std::string& outputOptions) const {
        std::string inputs, outputs;
        // Options of ffmpeg apply to the next output, so they are repeated for each one, after the
        // -map that picks the input of the same number. Names go into the command unquoted and
        // must not contain spaces.
        for (size_t i = 0; i < names.size(); ++i) {
            inputs += " -i " + names[i];
            outputs += " -map " + std::to_string(i) + ' ' + outputOptions + ' ' + names[i] + ".raw";
        }
        tavo::ffmpeg(folder, "-xerror" + inputs + outputs);
    }
};

} // namespace zel2::common
