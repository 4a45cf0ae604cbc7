/*
 * Finds the container for an extension, then lets the MIME type choose between its video and audio
 * codecs, since one container may have both; a subtitle codec counts only when neither type fits.
 */
#include "plugin/encoder/OutputChoice.h"

#include "data/filesystem/CMimeTypeTable.h"
#include "plugin/ffmpeg/OutputFormats.h"

namespace zel2::ffmpeg {

OutputChoice chooseOutput(const String& extension, uint64_t mask) {
    std::string key = extension.toLowerCase().toStdString();
    if (key == ".h263" || key == ".263")
        key = ".avi";
    const AVOutputFormat* const format = findOutputFormatForExtension(String::fromUTF8(key), mask);
    if (!format)
        return {};

    const std::string type = CMimeTypeTable().getMimeTypeForExtension(key == ".wmaffmpeg" ? ".wma" : key);
    if (type.starts_with("video")) {
        // H.263 has only a few picture sizes.
        const bool isH263 = format->video_codec == AV_CODEC_ID_H263;
        return {format, StreamKind::Video, isH263 ? AV_CODEC_ID_MPEG4 : format->video_codec};
    }
    if (type.starts_with("audio"))
        return {format, StreamKind::Audio, format->audio_codec};
    if (format->subtitle_codec != AV_CODEC_ID_NONE)
        return {format, StreamKind::Subtitle, format->subtitle_codec};
    // The container is known, but kind and codec stay None, so the caller has to supply them.
    return {format};
}

} // namespace zel2::ffmpeg
