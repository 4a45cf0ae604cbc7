#pragma once

#include <cstdint>

#include "plugin/api/IAudioChunk.h"
#include "plugin/api/IAudioStreamInfos.h"
#include "plugin/api/IZELPicture.h"

namespace zel2::common {

struct SourceOptions {
    uint32_t nSize = sizeof(SourceOptions);
    uint32_t reserved1 = 0;
    // The audio to deliver. All three must be positive when audio is wanted.
    int32_t nSampleRate = 0;
    int32_t nChannels = 0;
    int32_t nBytesPerSample = 0;
    uint32_t reserved2 = 0;
    // Larger pictures are scaled down to fit, when both are positive.
    int32_t nMaxWidth = 0;
    int32_t nMaxHeight = 0;
};
static_assert(sizeof(SourceOptions) == 32);

// Reads a media file. Times are seconds on one time line, which begins with the file's video if it has any.
//
// A host that reads the streams it asked for roughly in step gets each picture and sample once and in order. Of a
// stream that it neglects, the source keeps 100 items and drops the rest.
//
// One thread may read pictures while another reads audio; open, close, seek and selectAudioStream need the source to
// themselves. Packets that do not decode are skipped. Any other failure is thrown by every call for an item, once
// those decoded before it have been taken, until a seek succeeds. Only a failure to convert a chunk loses nothing, so
// that the next call tries again.
class ISource : public virtual IBase {
public:
    virtual bool isOpen() const = 0;
    // A failure leaves the source closed.
    virtual void open() = 0;
    virtual void close() = 0;
    // The next picture is the first at or after that time, and the next chunk begins there.
    virtual void seek(double seconds) = 0;
    // Of the shorter wanted stream, with which the source ends; -1 when unknown. It may be an estimate.
    virtual double getDuration() = 0;
    // From 0 to 100: how much of what the source decodes ahead is ready.
    virtual int getBufferFillPercentage() const = 0;
    // Whether any wanted stream has been read to its end. The other may still have items.
    virtual bool isEndOfStream() const = 0;
    // The time in the file that counts as 0, and at which open begins.
    virtual void setStartTime(double seconds) = 0;
    virtual double getStartTime() const = 0;
    virtual P<IURI> getUri() const = 0;
    // Always false.
    virtual bool queryFlag() const = 0;
    virtual String getPluginName() const = 0;
};

class IVideoSource : public virtual ISource {
public:
    // For the next open. A side that is not positive has no limit.
    virtual void setMaxSize(int width, int height) = 0;
    // Of the delivered pictures.
    virtual int getWidth() = 0;
    virtual int getHeight() = 0;
    // At the end, the video's duration. This and the next throw CZELError when video is not wanted.
    virtual double peekNextPictureTimestamp() = 0;
    // Deinterlaced; YV12 when the file has that layout at the delivered size, and else RGB. Null at the end, and
    // while the source is closed.
    virtual P<IZELPicture> getNextPicture() = 0;
    // The file's size, stretched to square pixels.
    virtual int getDisplayWidth() const = 0;
    virtual int getDisplayHeight() const = 0;
    // 0 without a video stream.
    virtual double getFrameDuration() const = 0;
    virtual int getFrameRateDenominator() const = 0;
    virtual int getFrameRateNumerator() const = 0;
};

class IAudioSource : public virtual ISource {
public:
    virtual P<IAudioStreamInfos> getAudioStreamInfos() = 0;
    // Continues with that stream until the source is closed. An index that is no audio stream throws CZELError, from
    // open if it was selected before.
    virtual void selectAudioStream(int streamIndex) = 0;
    // Null at the end, and while the source is closed. A file without audio gives seconds of silence for ever.
    // Throws CZELError when audio is not wanted.
    virtual P<audio::IAudioChunk> getNextAudioChunk() = 0;
    // Of the delivered audio.
    virtual int getSampleRate() const = 0;
    virtual int getChannels() const = 0;
    virtual int getBytesPerSample() const = 0;
    // Speaker bits as in WAVEFORMATEXTENSIBLE; 0 when the count has no usual layout.
    virtual int getChannelMask() const = 0;
};

} // namespace zel2::common
