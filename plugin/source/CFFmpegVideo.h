#pragma once

#include "core/object/CObject.h"
#include "plugin/api/ISource.h"
#include "plugin/source/CItemQueues.h"
#include "plugin/source/OpenMedia.h"

namespace zel2::ffmpeg {

// The plug-in's source, as the host sees it. openMedia() builds the parts that do the work, and CItemQueues runs them.
// They count time from the file's beginning; the host's start time is applied here.
//
// Several threads may take the items of one stream: each get operation has its stream to itself.
class CFFmpegVideo : public CObject, public virtual common::IVideoSource, public virtual common::IAudioSource {
public:
    CFFmpegVideo(P<common::IPluginHost> host, const String& pluginName, const IURI* uri, int sampleRate, int channels,
                 int bytesPerSample, bool videoWanted, bool audioWanted);

    bool isOpen() const override { return queues_ != nullptr; }
    void open() override;
    void close() override;
    void seek(double seconds) override;
    double getDuration() override { return info_.duration; }
    int getBufferFillPercentage() const override;
    bool isEndOfStream() const override;
    void setStartTime(double seconds) override;
    double getStartTime() const override { return startTime_; }
    P<IURI> getUri() const override { return request_.uri; }
    bool queryFlag() const override { return false; }
    String getPluginName() const override { return pluginName_; }

    void setMaxSize(int width, int height) override { maxSize_ = {width, height}; }
    int getWidth() override { return info_.outputSize.width; }
    int getHeight() override { return info_.outputSize.height; }
    double peekNextPictureTimestamp() override;
    P<common::IZELPicture> getNextPicture() override;
    int getDisplayWidth() const override { return info_.displaySize.width; }
    int getDisplayHeight() const override { return info_.displaySize.height; }
    double getFrameDuration() const override;
    int getFrameRateDenominator() const override { return info_.frameRate.den; }
    int getFrameRateNumerator() const override { return info_.frameRate.num; }

    P<common::IAudioStreamInfos> getAudioStreamInfos() override;
    void selectAudioStream(int streamIndex) override;
    P<audio::IAudioChunk> getNextAudioChunk() override;
    int getSampleRate() const override { return request_.audioFormat.sampleRate; }
    int getChannels() const override { return request_.audioFormat.channels; }
    int getBytesPerSample() const override { return request_.audioFormat.bytesPerSample; }
    int getChannelMask() const override;

private:
    void start(const MediaRequest& request, const PerTrack<double>& targets);
    double toFileTime(double seconds) const;
    void requireWanted(TrackKind kind, const char* method) const;
    // A stream's time as the host counts it, from the start time.
    double toHostTime(double streamTime) const;

    const String pluginName_;
    MediaRequest request_;
    Size maxSize_;
    double startTime_ = 0;

    MediaInfo info_;
    std::unique_ptr<CItemQueues> queues_; // null while closed
    CAudioOutput audioOutput_;
    double videoPosition_ = 0; // no picture before this is still due
    // One for each stream, taken before the queues' locks.
    const PerTrack<P<IMutex>> takeLocks_ = {createMutex(), createMutex()};
};

} // namespace zel2::ffmpeg
