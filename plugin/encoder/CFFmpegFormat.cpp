/*
 * Chooses a container and codec from the URI's extension and the host's codec mask, and feeds
 * pictures or audio to the matching encoder. open() sets kind_ and creates the encoder by it, the
 * write calls check both before they use it, and close() completes the file. The object can be
 * opened again, which creates the file anew.
 */
#include "plugin/encoder/CFFmpegFormat.h"

#include "data/stream/IStreamManager.h"
#include "data/uri/CURI.h"
#include "plugin/api/CZELError.h"
#include "plugin/encoder/CAudioEncoder.h"
#include "plugin/encoder/CVideoEncoder.h"
#include "plugin/ffmpeg/CodecCapabilities.h"

namespace zel2::ffmpeg {

using namespace common;

CFFmpegFormat::CFFmpegFormat(P<IPluginHost> host, const String& pluginName, const IURI* uri,
                             const FormatOptions& options)
    : host_(std::move(host)), pluginName_(pluginName), uri_(uri ? makeURICopy(uri) : nullptr), options_(options) {
    // Initialisers run before this check, which is why the copy above already has to allow for
    // null.
    if (!uri)
        throw CZELError("CFFmpegFormat: no URI was given");
}

void CFFmpegFormat::open() {
    // The previous encoder may still hold this same URI's stream, and the new one is opened with
    // ShareMode::None.
    closeQuietly();
    const P<ISeekableOutStream> stream =
        getStreamManager()->openSeekableOutStream(uri_.get(), ShareMode::None, OpenMode::CreateAlways, false);

    const uint64_t mask = host_->getCodecMask();
    const OutputChoice choice = chooseOutput(host_->getExtension(uri_.get()), mask);
    if (!choice.format)
        throw CZELError("CFFmpegFormat: could not find output format for ", uri_.get());
    // A choice without a kind leaves the earlier kind_ in place.
    if (choice.kind != StreamKind::None)
        kind_ = choice.kind;
    // No mask allows a subtitle codec, which leaves video and audio.
    if (!isCodecAllowed(mask, choice.codec))
        throw CZELError("codec not supported by format");
    const AVCodec* const codec = findEncoder(choice.codec);
    if (!codec)
        throw CZELError("CFFmpegFormat could not find encoder");

    const CEncoder::Target target = {stream, *choice.format, *codec};
    // If a constructor throws, encoder_ stays null, as closing left it, and later writes report
    // that the encoder is not open.
    if (kind_ == StreamKind::Video)
        encoder_ = std::make_unique<CVideoEncoder>(target, options_, uri_.get());
    else
        encoder_ = std::make_unique<CAudioEncoder>(target, options_, host_->getMemoryManager());
}

// Does nothing when no encoder is open, so a second call is harmless and finish() runs once per
// encoder.
void CFFmpegFormat::close() {
    // Taken out first, so that the file is released even when completing it fails.
    if (const std::unique_ptr<CEncoder> encoder = std::move(encoder_))
        encoder->finish();
}

void CFFmpegFormat::closeQuietly() noexcept {
    try {
        close();
    } catch (...) {
        // The file is about to be replaced, or nobody is left to tell.
    }
}

void CFFmpegFormat::writePicture(IZELPicture* picture) {
    // The cast relies on encoderFor: it checks kind_, by which open() picked the encoder's class.
    auto& encoder = static_cast<CVideoEncoder&>(encoderFor(StreamKind::Video));
    if (!picture)
        throw CZELError("CFFmpegFormat: no image to encode");
    encoder.write(*picture);
}

void CFFmpegFormat::setBitRate(int bitRate) {
    requireKind(StreamKind::Audio);
    // An open encoder applied its options when it was constructed, so a new rate counts from the
    // next open().
    options_.nAudioBitRate = bitRate;
}

void CFFmpegFormat::writeAudio(const audio::IAudioChunk* chunk) {
    auto& encoder = static_cast<CAudioEncoder&>(encoderFor(StreamKind::Audio));
    // A negative size would turn into a huge one in the cast to size_t. A size of 0 passes and
    // adds nothing.
    if (!chunk || chunk->getSize() < 0)
        throw CZELError("CFFmpegFormat: no audio to encode");
    encoder.write({static_cast<const uint8_t*>(chunk->getData()), static_cast<size_t>(chunk->getSize())});
}

void CFFmpegFormat::requireKind(StreamKind kind) const {
    if (kind_ != kind)
        throw CZELError("call to CFFmpegFormat failed - wrong format");
}

const FormatOptions& CFFmpegFormat::optionsFor(StreamKind kind) const {
    requireKind(kind);
    return options_;
}

// The kind is tested first, so a call of the wrong kind gets that error even while nothing is
// open.
CEncoder& CFFmpegFormat::encoderFor(StreamKind kind) const {
    requireKind(kind);
    if (!encoder_)
        throw CZELError("CFFmpegFormat: the encoder is not open");
    return *encoder_;
}

} // namespace zel2::ffmpeg
