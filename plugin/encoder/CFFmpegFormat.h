#pragma once

#include <memory>

#include "core/object/CObject.h"
#include "plugin/api/IFormat.h"
#include "plugin/api/IPluginHost.h"
#include "plugin/encoder/CEncoder.h"
#include "plugin/encoder/OutputChoice.h"

namespace zel2::ffmpeg {

// The plug-in's encoder, as the host sees it. While it is open, a CVideoEncoder or a CAudioEncoder does the work and
// holds the file.
class CFFmpegFormat : public CObject, public virtual common::IVideoFormat, public virtual common::IAudioFormat {
public:
    CFFmpegFormat(P<common::IPluginHost> host, const String& pluginName, const IURI* uri,
                  const common::FormatOptions& options);
    ~CFFmpegFormat() override { closeQuietly(); }

    // Lets the operations of that kind answer before open(), where the extension decides.
    void setStreamKind(StreamKind kind) { kind_ = kind; }

    bool isOpen() const override { return encoder_ != nullptr; }
    void open() override;
    void close() override;
    P<IURI> getUri() const override { return uri_; }
    bool queryFlag() const override { return false; }
    String getPluginName() const override { return pluginName_; }
    int64_t queryValue(int64_t) const override { return -1; }

    const common::FormatOptions* getOptions() const override { return &optionsFor(StreamKind::Video); }
    void writePicture(common::IZELPicture* picture) override;
    int getPictureType() const override { return common::IZELPicture::kYV12; }

    int getSampleRate() const override { return optionsFor(StreamKind::Audio).nSampleRate; }
    int getChannels() const override { return optionsFor(StreamKind::Audio).nChannels; }
    int getBytesPerSample() const override { return optionsFor(StreamKind::Audio).nBytesPerSample; }
    void setReservedParameter(int32_t, int32_t) override { requireKind(StreamKind::Audio); }
    void setBitRate(int bitRate) override;
    void writeAudio(const audio::IAudioChunk* chunk) override;

private:
    void closeQuietly() noexcept;
    void requireKind(StreamKind kind) const;
    const common::FormatOptions& optionsFor(StreamKind kind) const;
    CEncoder& encoderFor(StreamKind kind) const;

    const P<common::IPluginHost> host_;
    const String pluginName_;
    const P<IURI> uri_;
    common::FormatOptions options_;
    StreamKind kind_ = StreamKind::None;
    std::unique_ptr<CEncoder> encoder_; // of kind_; null while closed
};

} // namespace zel2::ffmpeg
