#include "SourceReader.h"

#include "core/object/Cast.h"

namespace zel2::host {
namespace {

// Times that are closer than this, in seconds, differ only by rounding.
constexpr double kSameTime = 1e-6;

} // namespace

CSourceReader::CSourceReader(IZELPlugin& plugin, const IURI* uri, unsigned wanted, const SourceOptions& options)
    : wanted_(wanted) {
    open(plugin, uri, wanted, options);
    silent_ = (wanted & kReadAudio) && audio_->getAudioStreamInfos()->getCount() == 0;
    // Only the pictures can tell where the silence ends: the duration may be unknown, or a guess.
    if (silent_ && !(wanted & kReadVideo))
        open(plugin, uri, wanted | kReadVideo, options);
    restartAt(0);
}

void CSourceReader::open(IZELPlugin& plugin, const IURI* uri, unsigned wanted, const SourceOptions& options) {
    const P<ISource> source = plugin.createSource(uri, wanted, 0, &options);
    video_ = castOrThrow<IVideoSource>(source.get());
    audio_ = castOrThrow<IAudioSource>(source.get());
    video_->setMaxSize(options.nMaxWidth, options.nMaxHeight);
    source->open();
}

void CSourceReader::seek(double seconds) {
    video_->seek(seconds);
    restartAt(seconds);
}

void CSourceReader::restartAt(double seconds) {
    moreVideo_ = (wanted_ & kReadVideo) || silent_;
    moreAudio_ = wanted_ & kReadAudio;
    videoTime_ = audioTime_ = seconds;
}

// Each stream is read until it gives null: isEndOfStream is true as soon as either has ended.
CSourceReader::Item CSourceReader::read() {
    for (;;) {
        if (isPictureNext()) {
            if (P<IZELPicture> picture = readPicture(); picture && (wanted_ & kReadVideo))
                return {picture, nullptr};
        } else if (isChunkLeft()) {
            if (P<audio::IAudioChunk> chunk = readChunk())
                return {nullptr, chunk};
        } else {
            return {};
        }
    }
}

bool CSourceReader::isPictureNext() {
    if (!moreVideo_ || !moreAudio_)
        return moreVideo_;
    const double time = video_->peekNextPictureTimestamp();
    // After the last picture that time is the duration, which a truncated file overstates.
    return time <= audioTime_ + kSameTime || (silent_ && video_->isEndOfStream());
}

bool CSourceReader::isChunkLeft() const {
    return moreAudio_ && (!silent_ || moreVideo_ || audioTime_ + kSameTime < videoTime_);
}

P<IZELPicture> CSourceReader::readPicture() {
    P<IZELPicture> picture = video_->getNextPicture();
    if (picture)
        videoTime_ = picture->getTimestamp() + video_->getFrameDuration();
    else
        moreVideo_ = false;
    return picture;
}

P<audio::IAudioChunk> CSourceReader::readChunk() {
    P<audio::IAudioChunk> chunk = audio_->getNextAudioChunk();
    const double bytesPerSecond = 1.0 * audio_->getSampleRate() * audio_->getChannels() * audio_->getBytesPerSample();
    if (chunk)
        audioTime_ = chunk->getTimestamp() + chunk->getSize() / bytesPerSecond;
    else
        moreAudio_ = false;
    return chunk;
}

} // namespace zel2::host
