// Each work as a bare FFmpeg loop: the same libraries, decoder threads, conversions and encoder settings as the
// plug-in's, and nothing else.

#include <algorithm>
#include <optional>
#include <stdexcept>

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
}

#include "BareFFmpeg.h"
#include "Measure.h"
#include "RawMedia.h"
#include "Works.h"
#include "examples/host/Output.h"

namespace zel2::bench {
namespace {

// For BGRA. A buffer of this size also holds YV12, which takes one and a half bytes a pixel.
constexpr int kBytesPerPixel = 4;
constexpr int kFrameRate = 25;
constexpr int kOutputChannels = 2;
constexpr int kOutputBytesPerSample = 2;

// Copies YV12 of the delivered size as it is, and scales anything else to BGRA, as the plug-in's pictures are made.
class CPictureCopier {
public:
    // Here a limit is the size of the scaled pictures; the benchmark gives one of the file's proportions.
    CPictureCopier(const AVCodecParameters& stream, std::pair<int, int> limit)
        : width_(stream.width), height_(stream.height) {
        // A limit of zero means none, and a stream within the limit on both sides keeps its size.
        // With a limit of 1280x720, 1920x1080 becomes 1280x720, and 640x360 stays as it is.
        if (limit.first > 0 && (stream.width > limit.first || stream.height > limit.second))
            std::tie(width_, height_) = limit;
        buffer_.resize(size_t{1} * width_ * height_ * kBytesPerPixel);
    }

    void take(const AVFrame& frame) {
        // The frame's own size is compared with the delivered one, so a limited stream fails this
        // test and goes to the scaler even when its format is YUV420P.
        if (frame.format == AV_PIX_FMT_YUV420P && frame.width == width_ && frame.height == height_) {
            uint8_t* destination = buffer_.data();
            // YV12 stores Y, V, U, while FFmpeg's planes are Y, U, V, hence 2 before 1.
            for (const int plane : {0, 2, 1}) {
                const int width = plane == 0 ? width_ : width_ / 2;
                const int height = plane == 0 ? height_ : height_ / 2;
                av_image_copy_plane(destination, width, frame.data[plane], frame.linesize[plane], width, height);
                // The planes lie next to each other without padding, although the frame's lines
                // may be padded. For 1920x1080, V starts at 2,073,600 and U at 2,592,000.
                destination += width * height;
            }
            return;
        }
        // Made from the first frame that needs it, because the pixel format is known for certain
        // only then, and kept for the rest. The frames that one copier scales must therefore share
        // a size and a format.
        if (!scaler_) {
            scaler_.reset(sws_getContext(frame.width, frame.height, static_cast<AVPixelFormat>(frame.format), width_,
                                         height_, AV_PIX_FMT_BGRA, SWS_FAST_BILINEAR, nullptr, nullptr, nullptr));
            if (!scaler_)
                throw std::runtime_error("bare FFmpeg: no scaler");
        }
        // BGRA is packed in a single plane, so the other three pointers and strides stay zero.
        uint8_t* const planes[4] = {buffer_.data()};
        const int strides[4] = {width_ * kBytesPerPixel};
        sws_scale(scaler_.get(), frame.data, frame.linesize, 0, frame.height, planes, strides);
    }

private:
    int width_;
    int height_;
    std::vector<uint8_t> buffer_;
    ScalerPtr scaler_;
};

// To 16-bit stereo at 48 kHz with the plug-in's filter, in one step where the plug-in takes two.
class CSoundConverter {
public:
    explicit CSoundConverter(const AVCodecContext& decoder) {
        AVChannelLayout layout = {};
        av_channel_layout_default(&layout, kOutputChannels);
        AVChannelLayout input = decoder.ch_layout;
        SwrContext* made = nullptr;
        check(swr_alloc_set_opts2(&made, &layout, AV_SAMPLE_FMT_S16, kDefaultSourceOptions.nSampleRate, &input,
                                  decoder.sample_fmt, decoder.sample_rate, 0, nullptr),
              "swr_alloc_set_opts2");
        // The owner takes the context before the options are set, so a failing swr_init still
        // frees it.
        context_.reset(made);
        // swr_init builds the filter from these values, so they must be set before it. A phase
        // shift of 10 gives 1 << 10 = 1024 filter phases.
        av_opt_set_int(made, "filter_size", 16, 0);
        av_opt_set_int(made, "phase_shift", 10, 0);
        av_opt_set_int(made, "linear_interp", 0, 0);
        av_opt_set_double(made, "cutoff", 1.0, 0);
        check(swr_init(made), "swr_init");
    }

    // Returns the bytes delivered. Null input drains.
    int64_t take(const AVFrame* frame) {
        const int input = frame ? frame->nb_samples : 0;
        // An upper bound that counts the samples the resampler still holds from earlier calls, so
        // the conversion below has room for all its output.
        const int room = check(swr_get_out_samples(context_.get(), input), "swr_get_out_samples");
        // The buffer only grows, so after the largest frame no call allocates again. Its elements
        // are 16-bit values, one for each channel of each sample.
        buffer_.resize(std::max<size_t>(buffer_.size(), size_t{1} * room * kOutputChannels));
        auto* output = reinterpret_cast<uint8_t*>(buffer_.data());
        // With null input and a count of zero, swr_convert gives out what its filter has held
        // back.
        const int done = check(swr_convert(context_.get(), &output, room,
                                           frame ? const_cast<const uint8_t**>(frame->extended_data) : nullptr, input),
                               "swr_convert");
        // The count from swr_convert is per channel: 1024 samples make 1024 * 2 * 2 = 4096 bytes.
        return int64_t{done} * kOutputChannels * kOutputBytesPerSample;
    }

private:
    ffmpeg::ResamplerPtr context_;
    std::vector<int16_t> buffer_;
};

// Measures from the stream's start, because timestamps need not begin at zero. With a time base of
// 1/12800 and a start of 1024, the timestamp 26624 is 25600 ticks in, or 2 s.
double toSeconds(int64_t timestamp, const AVStream& stream) {
    const int64_t start = stream.start_time != AV_NOPTS_VALUE ? stream.start_time : 0;
    return ffmpeg::toSeconds(timestamp - start, stream.time_base);
}

Result decode(const Job& job) {
    Result result;
    // Started before the file is opened, so probing and the opening of the decoders count as part
    // of the work.
    const CStopwatch clock;
    CBareInput input(job.files[0]);
    // The index is -1 for a kind that the job doesn't want or the file doesn't have. No packet has
    // that index, so the loop below needs no further test.
    const int videoIndex = job.video ? input.findStream(AVMEDIA_TYPE_VIDEO) : -1;
    const int audioIndex = job.audio ? input.findStream(AVMEDIA_TYPE_AUDIO) : -1;
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        // Lets the demuxer drop the packets of streams that nobody decodes, so their cost stays
        // out of the time.
        if (static_cast<int>(i) != videoIndex && static_cast<int>(i) != audioIndex)
            input->streams[i]->discard = AVDISCARD_ALL;
    }

    CodecPtr video;
    // Optional, since a converter can be built only once its stream is known to exist. Each is
    // filled together with its decoder, so the callbacks can use it unchecked.
    std::optional<CPictureCopier> pictures;
    if (videoIndex >= 0) {
        video = openDecoder(*input->streams[videoIndex], kVideoDecoderThreads);
        pictures.emplace(*input->streams[videoIndex]->codecpar, job.maxSize);
    }
    CodecPtr audio;
    std::optional<CSoundConverter> sound;
    if (audioIndex >= 0) {
        audio = openDecoder(*input->streams[audioIndex], 1);
        sound.emplace(*audio);
    }

    const FramePtr frame = ffmpeg::makeFrame();
    const auto onPicture = [&](const AVFrame& picture) {
        pictures->take(picture);
        ++result.pictures;
    };
    const auto onSound = [&](const AVFrame& samples) { result.audioBytes += sound->take(&samples); };
    // The packet is released after every turn, whichever stream it came from, because
    // av_read_frame fills it with a new reference. The calls in the loop name bench:: since this
    // function hides the template of the same name.
    for (const PacketPtr packet = ffmpeg::makePacket(); input.read(*packet); av_packet_unref(packet.get())) {
        if (packet->stream_index == videoIndex)
            bench::decode(*video, packet.get(), *frame, onPicture);
        else if (packet->stream_index == audioIndex)
            bench::decode(*audio, packet.get(), *frame, onSound);
    }
    // Decoders hold frames back for reordering and threading, and a null packet makes them deliver
    // the rest. Without this the last pictures would be missing from the count.
    if (video)
        bench::decode(*video, nullptr, *frame, onPicture);
    if (audio) {
        bench::decode(*audio, nullptr, *frame, onSound);
        // The resampler is drained after the decoder, whose last frames still pass through it.
        result.audioBytes += sound->take(nullptr);
    }
    result.seconds = {clock.getSeconds()};
    return result;
}

// To the key frame before each target, and decoding from there up to its picture.
Result seek(const Job& job) {
    // Opening the file and the decoder is outside the clock, which covers one target at a time.
    CBareInput input(job.files[0]);
    const int index = input.findStream(AVMEDIA_TYPE_VIDEO);
    const AVStream& stream = *input->streams[index];
    const CodecPtr decoder = openDecoder(stream, kVideoDecoderThreads);
    CPictureCopier copier(*stream.codecpar, {});
    const FramePtr frame = ffmpeg::makeFrame();
    const PacketPtr packet = ffmpeg::makePacket();

    Result result;
    for (const double target : job.seeks) {
        // The time runs from the seek until the picture has been copied out.
        const CStopwatch clock;
        const int64_t start = stream.start_time != AV_NOPTS_VALUE ? stream.start_time : 0;
        // The target goes from seconds to microseconds and then to stream ticks, after the
        // stream's own start. At 1/12800, 6 s is 76,800 ticks. The backward flag picks a key frame
        // at or before that point. With key frames 4 s apart it lands on 4 s, and 2 s of pictures
        // are decoded on the way.
        check(av_seek_frame(&*input, index,
                            start + av_rescale_q(std::llround(target * AV_TIME_BASE), AV_TIME_BASE_Q, stream.time_base),
                            AVSEEK_FLAG_BACKWARD),
              "av_seek_frame");
        // Clears the frames and references of the previous position. Otherwise pictures from
        // before the seek could come out and be taken for the target's.
        avcodec_flush_buffers(decoder.get());
        bool found = false;
        const auto onPicture = [&](const AVFrame& picture) {
            // One packet may release several frames, so the flag is tested for each and only the
            // first match is copied. The 0.02 s allows for rounded timestamps: for a target of 6
            // s, a picture at 5.99 s counts and one at 5.96 s doesn't.
            if (!found && toSeconds(picture.best_effort_timestamp, stream) >= target - 0.02) {
                copier.take(picture);
                found = true;
            }
        };
        // The flag comes first, so no packet is read after the picture is found. If the file ends
        // before that, the loop stops too and the throw below reports the miss.
        while (!found && input.read(*packet)) {
            if (packet->stream_index == index)
                bench::decode(*decoder, packet.get(), *frame, onPicture);
            av_packet_unref(packet.get());
        }
        // One entry for each target, in the order of job.seeks. The driver matches times to labels
        // by position, so that order must hold.
        result.seconds.push_back(clock.getSeconds());
        if (!found)
            throw std::runtime_error("bare FFmpeg's seek to " + std::to_string(target) + " s missed");
        ++result.pictures;
    }
    return result;
}

// libswscale's unscaled conversion; only that is timed.
Result convert(const Job& job) {
    CBareInput input(job.files[0]);
    const int index = input.findStream(AVMEDIA_TYPE_VIDEO);
    const AVCodecParameters& stream = *input->streams[index]->codecpar;
    const CodecPtr decoder = openDecoder(*input->streams[index], kVideoDecoderThreads);
    // Equal sizes on both sides leave just the change of pixel format. The source format is fixed
    // here instead of being taken from the frames, so the file has to decode to YUV420P.
    const ScalerPtr scaler(sws_getContext(stream.width, stream.height, AV_PIX_FMT_YUV420P, stream.width, stream.height,
                                          AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr));
    // One buffer takes every picture, each over the last, so no allocation falls within the timed
    // part.
    std::vector<uint8_t> buffer(size_t{1} * stream.width * stream.height * kBytesPerPixel);
    uint8_t* const planes[4] = {buffer.data()};
    const int strides[4] = {stream.width * kBytesPerPixel};

    Result result;
    double seconds = 0;
    const auto onPicture = [&](const AVFrame& picture) {
        // A packet can yield more frames than are still wanted. They are decoded but not
        // converted, which keeps the count exact.
        if (result.pictures == job.count)
            return;
        // A clock for each picture, summed up, leaves out the reading and decoding between
        // conversions.
        const CStopwatch clock;
        sws_scale(scaler.get(), picture.data, picture.linesize, 0, picture.height, planes, strides);
        seconds += clock.getSeconds();
        ++result.pictures;
    };
    const FramePtr frame = ffmpeg::makeFrame();
    // The count is tested before the read, so the loop doesn't fetch a packet that it won't need.
    // A shorter file ends it with fewer pictures.
    for (const PacketPtr packet = ffmpeg::makePacket(); result.pictures < job.count && input.read(*packet);
         av_packet_unref(packet.get())) {
        if (packet->stream_index == index)
            bench::decode(*decoder, packet.get(), *frame, onPicture);
    }
    result.seconds = {seconds};
    return result;
}

// An encoder in its own stream of `output`, opened with the plug-in's general settings.
CodecPtr allocateEncoder(AVCodecID id, const CBareOutput& output) {
    const AVCodec* const codec = avcodec_find_encoder(id);
    // Naming the codec here also creates its private options, which writeMpeg4 sets before the
    // encoder is opened.
    CodecPtr encoder(codec ? avcodec_alloc_context3(codec) : nullptr);
    if (!encoder)
        throw std::runtime_error("bare FFmpeg: no encoder");
    encoder->thread_count = kEncoderThreads;
    // Such containers keep the codec's setup data once, in their header, and not in the stream
    // itself. The encoder has to know before it is opened.
    if (output->oformat->flags & AVFMT_GLOBALHEADER)
        encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    return encoder;
}

// Call it once all settings are made. The encoder is opened first because opening produces the
// setup data that the stream's parameters carry, and the header needs those parameters in turn.
AVStream& openEncoder(AVCodecContext& encoder, CBareOutput& output) {
    check(avcodec_open2(&encoder, nullptr, nullptr), "avcodec_open2");
    AVStream* const stream = avformat_new_stream(&*output, nullptr);
    if (!stream)
        throw std::bad_alloc();
    check(avcodec_parameters_from_context(stream->codecpar, &encoder), "avcodec_parameters_from_context");
    // A proposal only: writing the header may replace it with a time base that suits the
    // container. That is why encode reads the stream's value again for each packet.
    stream->time_base = encoder.time_base;
    output.writeHeader();
    return *stream;
}

// Sends one frame and writes all packets that are ready, which may be none while the encoder looks
// ahead. A null frame starts the drain, and after it the encoder takes no more frames.
void encode(AVCodecContext& encoder, const AVFrame* frame, AVStream& stream, CBareOutput& output, AVPacket& packet) {
    check(avcodec_send_frame(&encoder, frame), "avcodec_send_frame");
    while (avcodec_receive_packet(&encoder, &packet) >= 0) {
        // One tick of the encoder's time base is one picture. This must come before the rescaling,
        // which converts the duration along with the times: 1 tick of 1/25 is 512 ticks of
        // 1/12800.
        if (encoder.codec_type == AVMEDIA_TYPE_VIDEO)
            packet.duration = 1;
        av_packet_rescale_ts(&packet, encoder.time_base, stream.time_base);
        // av_write_frame leaves the packet with the caller, and the next avcodec_receive_packet
        // releases its data. Nothing is interleaved, which suits an output with a single stream.
        check(av_write_frame(&*output, &packet), "av_write_frame");
    }
}

// MPEG-4 in AVI, as the plug-in writes an .avi, with the same rate control.
void writeMpeg4(const std::string& path, std::span<const P<IZELPicture>> pictures, const FormatOptions& options) {
    CBareOutput output(path, "avi");
    const CodecPtr encoder = allocateEncoder(AV_CODEC_ID_MPEG4, output);
    encoder->pix_fmt = AV_PIX_FMT_YUV420P;
    encoder->width = options.nWidth;
    encoder->height = options.nHeight;
    encoder->gop_size = options.nGopSize;
    encoder->max_b_frames = options.nMaxBFrames;
    encoder->time_base = {options.nTimeBaseNum, options.nTimeBaseDen};
    encoder->sample_aspect_ratio = {options.nAspectNum, options.nAspectDen};
    // The target is lowered by its tolerance, so that target and tolerance together give the
    // requested rate. For 4,000,000 bits a second, the tolerance is 400,000 and the target
    // 3,600,000.
    encoder->bit_rate_tolerance = options.nVideoBitRate / 10;
    encoder->bit_rate = options.nVideoBitRate - encoder->bit_rate_tolerance;
    encoder->rc_buffer_size = options.nRcBufferSize;
    // The peak may not lie below the requested rate, so a smaller maximum in the options, zero
    // included, is raised to it.
    encoder->rc_max_rate = std::max(options.nVideoMaxRate, options.nVideoBitRate);
    encoder->qcompress = 0.5f;
    encoder->qblur = 0.5f;
    // These belong to the codec's private data, which av_opt_set_double reaches only when told to
    // search the children.
    av_opt_set_double(encoder.get(), "qsquish", 1, AV_OPT_SEARCH_CHILDREN);
    av_opt_set_double(encoder.get(), "rc_buf_aggressivity", 1, AV_OPT_SEARCH_CHILDREN);
    AVStream& stream = openEncoder(*encoder, output);
    stream.sample_aspect_ratio = encoder->sample_aspect_ratio;
    stream.avg_frame_rate = av_inv_q(encoder->time_base);

    const FramePtr frame = ffmpeg::makeFrame();
    frame->format = encoder->pix_fmt;
    frame->width = encoder->width;
    frame->height = encoder->height;
    // Allocates by the format and size set just above, so they have to come first.
    check(av_frame_get_buffer(frame.get(), 0), "av_frame_get_buffer");
    constexpr std::pair<IZELPicture::Plane, int> kPlanes[] = {
        {IZELPicture::kPlaneY, 0}, {IZELPicture::kPlaneU, 1}, {IZELPicture::kPlaneV, 2}};
    const PacketPtr packet = ffmpeg::makePacket();
    int64_t count = 0;
    for (const P<IZELPicture>& picture : pictures) {
        // The encoder may still hold a reference to the last picture, for instance while it waits
        // to code B-frames. This gives the frame a buffer of its own in that case, so the copy
        // below can't change a picture in the queue.
        check(av_frame_make_writable(frame.get()), "av_frame_make_writable");
        for (const auto& [plane, framePlane] : kPlanes) {
            // Chroma has half the width and half the height: 320x180 for a picture of 640x360.
            const int step = plane == IZELPicture::kPlaneY ? 1 : 2;
            const P<IMemoryBlock> block = picture->getImagePlane(plane, 0, 0, frame->width, frame->height);
            av_image_copy_plane(frame->data[framePlane], frame->linesize[framePlane],
                                static_cast<const uint8_t*>(block->getConstData()), frame->width / step,
                                frame->width / step, frame->height / step);
        }
        // Counts pictures, which are ticks of the encoder's time base. At 1/25, picture 50 is
        // shown at 2 s.
        frame->pts = count++;
        encode(*encoder, frame.get(), stream, output, *packet);
    }
    // The encoder's held-back packets must be in the file before the trailer closes it.
    encode(*encoder, nullptr, stream, output, *packet);
    output.writeTrailer();
}

// AAC in the container that the plug-in chooses for .m4a.
void writeAac(const std::string& path, std::span<const P<audio::IAudioChunk>> chunks, const FormatOptions& options) {
    const int channels = options.nChannels;
    CBareOutput output(path, "ipod");
    const CodecPtr encoder = allocateEncoder(AV_CODEC_ID_AAC, output);
    av_channel_layout_default(&encoder->ch_layout, channels);
    // Planar floats, so the interleaved 16-bit input is taken apart by channel in encodeWaiting.
    encoder->sample_fmt = AV_SAMPLE_FMT_FLTP;
    encoder->sample_rate = options.nSampleRate;
    // One tick is one sample, so the count of encoded samples serves as the timestamp.
    encoder->time_base = {1, options.nSampleRate};
    encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    encoder->strict_std_compliance = FF_COMPLIANCE_EXPERIMENTAL;
    // Equal minimum, maximum and target ask for a constant rate.
    encoder->bit_rate = encoder->rc_min_rate = encoder->rc_max_rate = options.nAudioBitRate;
    AVStream& stream = openEncoder(*encoder, output);

    const FramePtr frame = ffmpeg::makeFrame();
    frame->format = encoder->sample_fmt;
    frame->sample_rate = encoder->sample_rate;
    // The encoder sets its frame size when it is opened, so this can't move above openEncoder.
    frame->nb_samples = encoder->frame_size;
    check(av_channel_layout_copy(&frame->ch_layout, &encoder->ch_layout), "av_channel_layout_copy");
    check(av_frame_get_buffer(frame.get(), 0), "av_frame_get_buffer");
    const PacketPtr packet = ffmpeg::makePacket();

    // Interleaved samples that no frame has taken yet, since the chunks need not match the
    // encoder's frames. `taken` counts the values at the front that are already encoded.
    std::vector<int16_t> waiting;
    size_t taken = 0;
    int64_t encoded = 0;
    const auto encodeWaiting = [&](int samples) {
        check(av_frame_make_writable(frame.get()), "av_frame_make_writable");
        frame->nb_samples = samples;
        for (int channel = 0; channel < channels; ++channel) {
            auto* const plane = reinterpret_cast<float*>(frame->data[channel]);
            // Stereo with `taken` at 2048 reads sample 3 of the second channel from 2048 + 3 * 2 +
            // 1 = 2055. Dividing by 32768 maps -32768 to -1 and 16384 to 0.5.
            for (int i = 0; i < samples; ++i)
                plane[i] = waiting[taken + i * channels + channel] / 32768.0f;
        }
        taken += size_t{1} * samples * channels;
        // The timestamp is that of the frame's first sample, so it is set before the count moves
        // on.
        frame->pts = encoded;
        encoded += samples;
        encode(*encoder, frame.get(), stream, output, *packet);
    };
    const size_t frameSamples = size_t{1} * encoder->frame_size * channels;
    for (const P<audio::IAudioChunk>& chunk : chunks) {
        // Drops the encoded values once for each chunk and not once for each frame, which would
        // move the remainder every time. The exchange also sets `taken` back to zero, to match the
        // new front.
        waiting.erase(waiting.begin(), waiting.begin() + std::exchange(taken, 0));
        const auto* const samples = static_cast<const int16_t*>(chunk->getData());
        waiting.insert(waiting.end(), samples, samples + chunk->getSize() / sizeof(int16_t));
        // With 1024 samples a frame, a stereo frame is 2048 values. A chunk of 6000 values then
        // gives two frames and leaves 1904 for the next chunk.
        while (waiting.size() - taken >= frameSamples)
            encodeWaiting(encoder->frame_size);
    }
    // The last frame may be short: 1904 values left in stereo are 952 samples. No full frame may
    // follow a short one, so this waits until all chunks are in.
    if (const size_t rest = waiting.size() - taken; rest > 0)
        encodeWaiting(static_cast<int>(rest / channels));
    encode(*encoder, nullptr, stream, output, *packet);
    output.writeTrailer();
}

// The first stream of each input, copied into the container that the plug-in chooses for .mp4.
void writeJoined(const std::string& path, std::span<const std::string> files) {
    // Held by pointer because FFmpeg keeps the address of each input's file for its callbacks, and
    // a growing vector would otherwise have to move the inputs.
    std::vector<std::unique_ptr<CBareInput>> inputs;
    for (const std::string& file : files) {
        CBareInput& input = *inputs.emplace_back(std::make_unique<CBareInput>(file));
        input->flags |= AVFMT_FLAG_GENPTS; // MPEG-4 in AVI has no presentation times
        for (unsigned i = 1; i < input->nb_streams; ++i)
            input->streams[i]->discard = AVDISCARD_ALL;
    }
    CBareOutput output(path, "ipod");
    // One output stream for each input, in the same order, so an index means the same in `inputs`,
    // `next` and the output's streams.
    for (const std::unique_ptr<CBareInput>& input : inputs) {
        const AVStream& source = *(*input)->streams[0];
        AVStream* const stream = avformat_new_stream(&*output, nullptr);
        if (!stream)
            throw std::bad_alloc();
        check(avcodec_parameters_copy(stream->codecpar, source.codecpar), "avcodec_parameters_copy");
        // The source's tag belongs to its own container. With zero the muxer chooses the one for
        // this container.
        stream->codecpar->codec_tag = 0;
        stream->time_base = source.time_base;
        stream->sample_aspect_ratio = source.codecpar->sample_aspect_ratio;
        stream->avg_frame_rate = source.avg_frame_rate;
    }
    output.writeHeader();

    // The next packet of each input; the earliest of them goes out first.
    std::vector<PacketPtr> next;
    for (const std::unique_ptr<CBareInput>& input : inputs) {
        PacketPtr& packet = next.emplace_back(ffmpeg::makePacket());
        // A null entry in `next` marks an input that has ended.
        if (!input->read(*packet))
            packet.reset();
    }
    // In seconds, because the inputs have different time bases and their ticks can't be compared.
    // Call it only for an entry that isn't null.
    const auto timeOf = [&](size_t i) {
        return ffmpeg::toSeconds(ffmpeg::getPacketTimestamp(*next[i]), (*inputs[i])->streams[0]->time_base);
    };
    for (;;) {
        std::optional<size_t> earliest;
        for (size_t i = 0; i < next.size(); ++i) {
            // An equal time doesn't replace the choice, so the input that was named first wins a
            // tie.
            if (next[i] && (!earliest || timeOf(i) < timeOf(*earliest)))
                earliest = i;
        }
        if (!earliest)
            break;
        AVPacket& packet = *next[*earliest];
        // Each input delivers its packets as stream 0, so the packet gets the index of its output
        // stream before it is written.
        packet.stream_index = static_cast<int>(*earliest);
        // writeHeader may have changed the output's time base, so the current value is read from
        // the stream.
        av_packet_rescale_ts(&packet, (*inputs[*earliest])->streams[0]->time_base,
                             output->streams[*earliest]->time_base);
        // Takes over the packet's data and leaves the packet blank, so the same one can be filled
        // again below.
        check(av_interleaved_write_frame(&*output, &packet), "av_interleaved_write_frame");
        if (!inputs[*earliest]->read(packet))
            next[*earliest].reset();
    }
    output.writeTrailer();
}

// Each of the three writes, closes and times its file whole, as the plug-in's close and mux do.
Result encodeVideo(const Job& job) {
    const auto [width, height] = job.size;
    // The pictures are all read before the clock starts, so the time covers encoding and writing
    // but not the loading of the source.
    const std::vector<P<IZELPicture>> pictures = readPictures(job.files[0], width, height);
    const CStopwatch clock;
    writeMpeg4(job.output, pictures, makeVideoOptions(width, height, kFrameRate, 1));
    return {{clock.getSeconds()}, std::ssize(pictures)};
}

Result encodeAudio(const Job& job) {
    const std::vector<P<audio::IAudioChunk>> chunks = readChunks(job.files[0], kDefaultSourceOptions);
    Result result;
    // Counts the bytes given to the encoder, not those in the output file, and does so before the
    // clock starts.
    for (const P<audio::IAudioChunk>& chunk : chunks)
        result.audioBytes += chunk->getSize();
    const CStopwatch clock;
    writeAac(job.output, chunks, makeAudioOptions(kDefaultSourceOptions));
    result.seconds = {clock.getSeconds()};
    return result;
}

Result mux(const Job& job) {
    const CStopwatch clock;
    // The inputs are opened and probed within this call, so that is part of the time.
    writeJoined(job.output, job.files);
    return {{clock.getSeconds()}};
}

} // namespace

Result runBare(const Job& job) {
    // As quiet as the plug-in, whose log takes only FFmpeg's errors.
    av_log_set_level(AV_LOG_ERROR);
    switch (job.kind) {
    case WorkKind::Decode:
        return decode(job);
    case WorkKind::Seek:
        return seek(job);
    case WorkKind::Convert:
        return convert(job);
    case WorkKind::EncodeVideo:
        return encodeVideo(job);
    case WorkKind::EncodeAudio:
        return encodeAudio(job);
    case WorkKind::Mux:
        return mux(job);
    }
    // Reached only by a value that none of the cases above names.
    throw std::logic_error("unknown work");
}

} // namespace zel2::bench
