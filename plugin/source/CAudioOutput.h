#pragma once

#include <atomic>
#include <functional>
#include <optional>

#include "plugin/api/IPluginHost.h"
#include "plugin/audio/CSampleRateConverter.h"
#include "plugin/source/Items.h"

namespace zel2::ffmpeg {

struct AudioOutputFormat {
    int sampleRate = 0;
    int channels = 0;
    int bytesPerSample = 0;
};

// Makes the host's audio chunks of decoded blocks, on the thread that asks for them. A call that throws loses nothing.
class CAudioOutput {
public:
    // Nothing at the end.
    using TakeBlock = std::function<std::optional<Item>()>;

    CAudioOutput(P<common::IPluginHost> host, const AudioOutputFormat& format)
        : host_(std::move(host)), format_(format) {}

    const AudioOutputFormat& getFormat() const { return format_; }

    // Null at the end. The chunk's time counts from `startTime`.
    P<audio::IAudioChunk> next(const TakeBlock& takeBlock, double startTime);
    // For files without audio.
    P<audio::IAudioChunk> nextSecondOfSilence();

    // Drops what it holds. `position` is where the next block will begin, and `second` the time of the next silence.
    void restart(double position, double second);

    // Where the delivered audio ends, without the start time.
    double getPosition() const { return position_; }
    // Safe on any thread.
    bool holdsSamples() const { return holdsSamples_; }

private:
    double getPendingTime() const;
    bool continuesConversion(double startTime) const;
    void beginConversion(double startTime);
    P<audio::IAudioChunk> convertPiece();
    P<audio::IAudioChunk> deliver(P<audio::IAudioChunk> chunk);

    const P<common::IPluginHost> host_;
    const AudioOutputFormat format_;

    std::optional<Item> pending_;
    int pendingDone_ = 0; // frames

    P<samplerateconverter::CSampleRateConverter> converter_;
    DecodedAudioFormat convertedFormat_;
    double convertedEnd_ = 0;
    double startTime_ = 0;

    double position_ = 0;
    double silentSecond_ = 0;
    std::atomic<bool> holdsSamples_ = false;
};

} // namespace zel2::ffmpeg
