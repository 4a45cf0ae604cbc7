#pragma once

#include "Host.h"

namespace zel2::host {

// Reads a file's pictures and sound in the order of their times, which keeps the source from dropping any.
class CSourceReader {
public:
    // At most one is set; neither at the end.
    struct Item {
        explicit operator bool() const { return picture || chunk; }

        P<IZELPicture> picture;
        P<audio::IAudioChunk> chunk;
    };

    // Opens the file for kReadVideo, kReadAudio or both. Here one side of the maximum size may be 0, for no limit.
    CSourceReader(IZELPlugin& plugin, const IURI* uri, unsigned wanted, const SourceOptions& options);

    // For their getters.
    IVideoSource& getVideo() const { return *video_; }
    IAudioSource& getAudio() const { return *audio_; }

    void seek(double seconds);
    // The silence of a file without sound ends with the chunk in which the pictures end.
    Item read();

private:
    void open(IZELPlugin& plugin, const IURI* uri, unsigned wanted, const SourceOptions& options);
    void restartAt(double seconds);
    bool isPictureNext();
    bool isChunkLeft() const;
    P<IZELPicture> readPicture();
    P<audio::IAudioChunk> readChunk();

    const unsigned wanted_;
    P<IVideoSource> video_;
    P<IAudioSource> audio_;
    bool silent_ = false;

    bool moreVideo_ = false;
    bool moreAudio_ = false;
    // Where the last item of each stream ended, in seconds.
    double videoTime_ = 0;
    double audioTime_ = 0;
};

} // namespace zel2::host
