/*
 * Makes the sources, formats and muxers that a host asks for, and lists the file extensions on
 * offer. The host given to the constructor is kept and passed on to each object made here, and its
 * codec mask goes into every list of extensions. The constructor registers the host's log and then
 * installs the one for FFmpeg.
 */
#include "plugin/CPlugin.h"

#include "plugin/CTavoToZelLog.h"
#include "plugin/OptionRecord.h"
#include "plugin/encoder/CFFmpegFormat.h"
#include "plugin/ffmpeg/FFmpegLog.h"
#include "plugin/ffmpeg/OutputFormats.h"
#include "plugin/muxer/CFFmpegMuxer.h"
#include "plugin/source/CFFmpegVideo.h"

namespace zel2::ffmpeg {

using namespace common;

constexpr const wchar_t* kName = L"zel2_ffmpeg";
constexpr int kVersion = 91;

CPlugin::CPlugin(IPluginHost* host) : host_(host) {
    if (!host)
        throw CInvalidArgError("host", kPluginEntryPoint, nullptr, &typeid(CPlugin));
    registerHostLog(host_->getLog().get());
    installFFmpegLog();
}

CPlugin::~CPlugin() {
    unregisterHostLogs();
}

String CPlugin::getName() const {
    return kName;
}

int CPlugin::getVersion() const {
    return kVersion;
}

P<IPluginExtensions> CPlugin::getExtensions(unsigned flags) {
    const P<CPluginExtensions> list = getBuiltinExtensions(flags, host_->getCodecMask());
    list->addAll(getOutputFormatExtensions(flags, host_->getCodecMask()).get());
    // A caller that asks for kWriteAnything also gets the formats found for video and audio
    // output.
    if (flags & kWriteAnything)
        list->addAll(getOutputFormatExtensions(kWriteVideo | kWriteAudio, host_->getCodecMask()).get());
    return list;
}

P<ISource> CPlugin::createSource(const IURI* uri, unsigned flags, unsigned, const SourceOptions* options) {
    const SourceOptions own = copyOptionRecord(options);
    const auto source =
        createObject<CFFmpegVideo>(host_, getName(), uri, own.nSampleRate, own.nChannels, own.nBytesPerSample,
                                   (flags & kReadVideo) != 0, (flags & kReadAudio) != 0);
    // A limit with one side 0, such as 1280x0, is not set here. A caller that wants one calls
    // setMaxSize on the source, as CSourceReader does.
    if (own.nMaxWidth > 0 && own.nMaxHeight > 0)
        source->setMaxSize(own.nMaxWidth, own.nMaxHeight);
    return source;
}

P<IFormat> CPlugin::createFormat(const IURI* uri, unsigned flags, unsigned, const FormatOptions* options) {
    // Flags that ask for neither kind of output give null, not an exception.
    if (!(flags & (kWriteVideo | kWriteAudio)))
        return nullptr;
    const auto format = createObject<CFFmpegFormat>(host_, getName(), uri, copyOptionRecord(options));
    // Only kWriteAudio by itself selects sound; together with any other flag the format keeps its
    // initial kind.
    if (flags == kWriteAudio)
        format->setStreamKind(StreamKind::Audio);
    return format;
}

// The options hold nothing but their size.
P<IMuxer> CPlugin::createMuxer(const IURI* uri, const MuxerOptions*) {
    return createObject<CFFmpegMuxer>(host_, uri);
}

} // namespace zel2::ffmpeg
