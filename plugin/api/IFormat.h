#pragma once

#include <cstdint>

#include "plugin/api/IAudioChunk.h"
#include "plugin/api/IZELPicture.h"

namespace zel2::common {

// Rates are bit/s, except that an audio rate below 1000 is kbit/s. A limit that is not positive is not used.
struct FormatOptions {
    enum Pass : int32_t { kOnlyPass, kFirstPass, kSecondPass };

    uint32_t nSize = sizeof(FormatOptions);

    int32_t nWidth = 0;
    int32_t nHeight = 0;
    int32_t nGopSize = 0;
    int32_t nMaxBFrames = 0;
    int32_t nVideoBitRate = 0;
    int32_t nRcBufferSize = 0; // bits
    // The seconds that one picture lasts.
    int32_t nTimeBaseNum = 0;
    int32_t nTimeBaseDen = 0;
    // The shape of one pixel.
    int32_t nAspectNum = 0;
    int32_t nAspectDen = 0;
    int32_t nMpeg2Profile = 0;
    int32_t nMpeg2Level = 0;
    int32_t nQMin = 0;
    int32_t nQMax = 0;
    uint8_t bVideoVbr = false; // the next four apply only with it
    int32_t nVbrQMin = 0;
    int32_t nVbrQMax = 0;
    int32_t nVideoMinRate = 0;
    int32_t nVideoMaxRate = 0;
    // The first pass writes "<file>.twopasslog" instead of pictures, and the second reads it.
    int32_t nTwoPass = kOnlyPass;

    uint8_t bAudioVbr = false; // the next two apply only with it
    int32_t nAudioMinRate = 0;
    int32_t nAudioMaxRate = 0;
    int32_t nSampleRate = 0;
    int32_t nChannels = 0;       // 1, 2, 3, 5 or 6
    int32_t nBytesPerSample = 0; // of the PCM that the host writes
    int32_t nAudioBitRate = 0;
    int32_t nPcmFrameSize = 0; // samples per channel in one packet of a PCM file
    uint32_t reserved = 0;
};
static_assert(sizeof(FormatOptions) == 120);

// Encodes one stream into a file whose extension decides the container, the codec, and whether it is video or audio.
// For one thread at a time. The operations of the other kind throw CZELError.
class IFormat : public virtual IBase {
public:
    virtual bool isOpen() const = 0;
    // Replaces the file, even when it then fails.
    virtual void open() = 0;
    // Completes the file, or throws. Releasing the format closes it too, but can report nothing.
    virtual void close() = 0;
    virtual P<IURI> getUri() const = 0;
    // Always false.
    virtual bool queryFlag() const = 0;
    virtual String getPluginName() const = 0;
    // Always -1.
    virtual int64_t queryValue(int64_t key) const = 0;
};

class IVideoFormat : public virtual IFormat {
public:
    virtual const FormatOptions* getOptions() const = 0;
    // Takes YV12 of the options' size. Pictures are timed by their count, not by their timestamps.
    virtual void writePicture(IZELPicture* picture) = 0;
    // What writePicture takes: IZELPicture::kYV12.
    virtual int getPictureType() const = 0;
};

class IAudioFormat : public virtual IFormat {
public:
    virtual int getSampleRate() const = 0;
    virtual int getChannels() const = 0;
    virtual int getBytesPerSample() const = 0;
    // Does nothing.
    virtual void setReservedParameter(int32_t first, int32_t second) = 0;
    // For the next open.
    virtual void setBitRate(int bitRate) = 0;
    // Chunks may have any size, and follow each other without a gap whatever their timestamps.
    virtual void writeAudio(const audio::IAudioChunk* chunk) = 0;
};

} // namespace zel2::common
