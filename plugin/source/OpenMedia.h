#pragma once

#include "core/thread/IDynamicLibrary.h"
#include "plugin/api/IAudioStreamInfos.h"
#include "plugin/source/CAudioOutput.h"
#include "plugin/source/CDecodingEngine.h"
#include "plugin/source/PictureSizes.h"

// The way from a URI to an engine that is ready to decode it.
namespace zel2::ffmpeg {

struct MediaRequest {
    P<common::IPluginHost> host;
    P<IURI> uri;
    PerTrack<bool> wanted = {};
    Size maxSize;
    AudioOutputFormat audioFormat;
    std::optional<int> audioStream; // the first, unless another is selected
    P<IDynamicLibrary> ac3Library;
};

// All that the host may ask about a file, gathered once so that no question has to wait for the decoder.
struct MediaInfo {
    double duration = kUnknownDuration;
    double videoDuration = kUnknownDuration;
    Size outputSize;
    Size displaySize = {1, 1};
    AVRational frameRate = {0, 0};
    int audioStream = CDemuxer::kNoStream;
    P<common::IAudioStreamInfos> audioStreams;
};

struct Media {
    MediaInfo info;
    std::unique_ptr<CDecodingEngine> engine;
};

// Throws CZELError, or what the stream throws. Tells the host's log what it finds.
Media openMedia(const MediaRequest& request);

[[noreturn]] void throwNoAudioStream(int streamIndex);

} // namespace zel2::ffmpeg
