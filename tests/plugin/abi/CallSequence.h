/*
 * Drives a plug-in through fixed series of calls and writes the answers down under labels, so that
 * two runs give two lists that can be compared. The functions for the larger objects (plug-in,
 * source, format, muxer) each start from the plug-in, create and configure what they need, open
 * it, use it and return the list; pictures, chunks and memory blocks go to the smaller helpers.
 * Order is part of the result: many of these calls move a source on or change a picture, so a line
 * that is moved changes the answers after it.
 */
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "core/object/P.h"
#include "tests/plugin/abi/Answers.h"

// What a host does with the plug-in, written once and compiled against either set of declarations of its interfaces.
//
// `Api` names the option records of one set, and does what goes by the interfaces' names (the casts between faces
// of one object) or needs the host's own objects: uri(name), videoOf(source), audioOf(source),
// videoFormatOf(format), audioFormatOf(format), serialized(object), dataIn(bytes), progress(times) and read(name).
namespace hostcheck {

// These are bits: recordPlugin joins kWriteVideo and kWriteAudio into 24, which shows in the label
// as "getExtensions 24". recordFormat compares the whole value with kWriteVideo instead, so a
// combination would take its audio branch.
inline constexpr unsigned kReadVideo = 0x1, kReadAudio = 0x2, kWriteVideo = 0x8, kWriteAudio = 0x10,
                          kWriteAnything = 0x40;

// A null block goes down as the null string and a block of size 0 as an empty run of bytes, so the
// two stay apart. The bytes are copied here; the answers keep nothing that points into the block.
template <class Block>
void addBlock(Answers& answers, const std::string& call, const tavo::P<Block>& block) {
    if (block)
        answers.addBytes(call, std::string(static_cast<const char*>(block->getData()), block->getSize()));
    else
        answers.add(call, tavo::String(tavo::nullString));
}

// Every operation of a picture, its RGB picture's too, ending with the one that changes it.
template <class Picture>
void recordPicture(Answers& answers, const std::string& name, Picture* picture) {
    // Absence is an answer too. It is recorded before anything is called on the picture, and for a
    // null picture the record ends there.
    answers.add(name + " present", picture != nullptr);
    if (!picture)
        return;
    answers.add(name + " getTimestamp", picture->getTimestamp());
    const int width = picture->getWidth(), height = picture->getHeight();
    answers.add(name + " getWidth", width);
    answers.add(name + " getHeight", height);
    answers.add(name + " isBottomUp", picture->isBottomUp());
    answers.add(name + " getPictureType", picture->getPictureType());
    answers.add(name + " getShaderEntryName", picture->getShaderEntryName());

    addBlock(answers, name + " getRGBData whole", picture->getRGBData(0, 0, width, height));
    // The rectangle starts at 2, 4 and measures 8 by 6. The four numbers differ, so arguments
    // taken in the wrong order can show in the bytes. They are also even, so for a plane of half
    // the resolution they stay whole: 1, 2, 4 and 3.
    addBlock(answers, name + " getRGBData part", picture->getRGBData(2, 4, 8, 6));
    // A surface of the host's, 16 rows of luma and, below them, the chroma rows.
    constexpr int kStride = 64, kRows = 16;
    // 64 * 16 * 2 makes 2048 bytes, each set to 0xEE beforehand. The whole surface is recorded and
    // not just the rectangle, so a byte written beside it, or left out within it, counts as a
    // difference as well.
    std::string surface(kStride * kRows * 2, '\xEE');
    picture->copyTo(surface.data(), kStride, 2, 4, 8, 6);
    answers.addBytes(name + " copyTo", surface);
    // The four plane numbers are asked for whatever the picture's type is; addBlock copes with a
    // null where a plane yields no block.
    for (int plane = 0; plane < 4; ++plane)
        addBlock(answers, name + " getImagePlane " + std::to_string(plane),
                 picture->getImagePlane(plane, 0, 0, width, height));
    addBlock(answers, name + " getImagePlane part", picture->getImagePlane(2, 2, 4, 8, 6));
    // Without this refill, bytes from copyTo would remain wherever fillBlack writes nothing.
    surface.assign(surface.size(), '\xEE');
    picture->fillBlack(surface.data(), kStride, 8, 6);
    answers.addBytes(name + " fillBlack", surface);
    surface.assign(surface.size(), '\xEE');
    // The third argument is half of an offset: the luma takes 64 * 16 = 1024 bytes, passed as 512.
    // Then come the 16 rows of luma, the position 4, 2 on the surface and the picture's rectangle
    // 2, 4, 8, 6.
    picture->copyPlanesTo(surface.data(), kStride, kStride * kRows / 2, kRows, 4, 2, 2, 4, 8, 6);
    answers.addBytes(name + " copyPlanesTo", surface);

    const auto rgb = picture->getRGBPicture();
    answers.add(name + " getRGBPicture is itself", rgb.get() == picture);
    // A picture that is its own RGB picture must not be recorded again, or the recursion would not
    // end. A different one is recorded in full, its own shrinking included, and a null one adds
    // just its "present" entry.
    if (rgb.get() != picture)
        recordPicture(answers, name + " getRGBPicture", rgb.get());

    // Has to stay last, because it changes the picture that the calls above describe. The size is
    // then asked for again, as the old width and height need not fit the planes any more.
    picture->shrinkToQuarter();
    const int shrunkWidth = picture->getWidth(), shrunkHeight = picture->getHeight();
    answers.add(name + " shrinkToQuarter width", shrunkWidth);
    answers.add(name + " shrinkToQuarter height", shrunkHeight);
    addBlock(answers, name + " shrinkToQuarter bytes", picture->getImagePlane(0, 0, 0, shrunkWidth, shrunkHeight));
}

// `chunk` is borrowed. recordSource passes the pointer out of a temporary P, which lives until the
// whole statement ends and so outlasts this call.
template <class Api, class Chunk>
void recordChunk(Answers& answers, const Api& api, const std::string& name, Chunk* chunk) {
    answers.add(name + " present", chunk != nullptr);
    if (!chunk)
        return;
    answers.add(name + " getTimestamp", chunk->getTimestamp());
    answers.addBytes(name + " getData", std::string(static_cast<const char*>(chunk->getData()), chunk->getSize()));
    const auto block = chunk->getMemoryBlock();
    addBlock(answers, name + " getMemoryBlock", block);
    // Addresses differ from run to run and cannot be compared themselves. What can be compared is
    // whether block and chunk give the same address, that is, whether the block shares the chunk's
    // data or has a copy.
    answers.add(name + " getMemoryBlock is its data", block->getData() == chunk->getData());
    answers.addBytes(name + " serialize", api.serialized(chunk));
}

template <class Api, class Plugin>
Answers recordPlugin(const Api& api, Plugin& plugin) {
    Answers answers;
    answers.add("getName", plugin.getName());
    answers.add("getVersion", plugin.getVersion());
    for (const unsigned flags :
         {kReadVideo, kReadAudio, kWriteVideo, kWriteAudio, kWriteVideo | kWriteAudio, kWriteAnything}) {
        const std::string name = "getExtensions " + std::to_string(flags);
        const auto extensions = plugin.getExtensions(flags);
        const int count = extensions->getExtensionCount();
        answers.add(name + " getExtensionCount", count);
        // The entries of one list share a label; their order in the answers tells them apart.
        for (int i = 0; i < count; ++i)
            answers.add(name + " getExtension", extensions->getExtension(i));
        const std::string serialized = api.serialized(extensions.get());
        answers.addBytes(name + " serialize", serialized);
        // The bytes are read back into the list that wrote them and not into a fresh one, so the
        // count afterwards shows whether reading adds to the entries or replaces them.
        answers.add(name + " deserialize", extensions->deserialize(api.dataIn(serialized)));
        answers.add(name + " count after deserialize", extensions->getExtensionCount());
        // `count` is still the number from before. If reading has doubled the list, 2 * count - 1
        // is its last index: 5 for a list that had 3 entries. An empty list would give -1, hence
        // the condition.
        if (count > 0)
            answers.add(name + " last after deserialize", extensions->getExtension(2 * count - 1));
    }
    return answers;
}

template <class Api>
typename Api::SourceOptions sourceOptions(int maxWidth = 0, int maxHeight = 0) {
    typename Api::SourceOptions options;
    std::memset(static_cast<void*>(&options), 0, sizeof options); // and the gaps between fields
    // The size of the record in the set being used. Fields that are not named here stay zero from
    // the line above.
    options.nSize = sizeof options;
    options.nSampleRate = 48000;
    options.nChannels = 2;
    options.nBytesPerSample = 2;
    options.nMaxWidth = maxWidth;
    options.nMaxHeight = maxHeight;
    return options;
}

// Every operation of a source of `file` that has video and two audio streams, but those of its pictures.
template <class Api, class Plugin>
Answers recordSource(const Api& api, Plugin& plugin, const std::string& file) {
    Answers answers;
    const auto options = sourceOptions<Api>();
    // One source is asked for both kinds of stream, and `video` and `audio` are two faces of it.
    // They are plain pointers, so `source` has to hold the object for as long as they are used.
    const auto source = plugin.createSource(api.uri(file), kReadVideo | kReadAudio, 0, &options);
    auto* const video = api.videoOf(source.get());
    auto* const audio = api.audioOf(source.get());
    answers.add("isOpen", source->isOpen());
    // Start time and size limit are set while the source is still closed; the questions after
    // open() are put to an open one. At 25 pictures a second, 0.2 seconds is five pictures in.
    source->setStartTime(0.2);
    answers.add("getStartTime", source->getStartTime());
    video->setMaxSize(-1, -1);
    source->open();
    answers.add("isOpen", source->isOpen());
    answers.add("getDuration", source->getDuration());
    answers.add("getUri", source->getUri()->toString());
    answers.add("queryFlag", source->queryFlag());
    answers.add("getPluginName", source->getPluginName());

    answers.add("getWidth", video->getWidth());
    answers.add("getHeight", video->getHeight());
    answers.add("getDisplayWidth", video->getDisplayWidth());
    answers.add("getDisplayHeight", video->getDisplayHeight());
    answers.add("getFrameDuration", video->getFrameDuration());
    answers.add("getFrameRateDenominator", video->getFrameRateDenominator());
    answers.add("getFrameRateNumerator", video->getFrameRateNumerator());
    answers.add("peekNextPictureTimestamp", video->peekNextPictureTimestamp());

    answers.add("getSampleRate", audio->getSampleRate());
    answers.add("getChannels", audio->getChannels());
    answers.add("getBytesPerSample", audio->getBytesPerSample());
    answers.add("getChannelMask", audio->getChannelMask());
    const auto infos = audio->getAudioStreamInfos();
    answers.addBytes("getAudioStreamInfos serialize", api.serialized(infos.get()));
    const int count = infos->getCount();
    answers.add("getAudioStreamInfos getCount", count);
    // Takes the index that a stream reports, which need not be its position in the list. After the
    // loop it belongs to the last stream listed, or is still -1 if there was none.
    int last = -1;
    for (int i = 0; i < count; ++i) {
        const auto info = infos->getAt(i);
        const std::string name = "getAudioStreamInfos getAt " + std::to_string(i);
        answers.add(name + " getStreamIndex", last = info->getStreamIndex());
        answers.add(name + " getLanguage", info->getLanguage());
        answers.add(name + " getExtraText", info->getExtraText());
        answers.addBytes(name + " serialize", api.serialized(info.get()));
    }
    audio->selectAudioStream(last);

    // Pictures and chunks are taken in turn, and the state of the source is asked for after each
    // pair. Of a picture only its presence is noted here; recordPictures goes into the content.
    for (int i = 0; i < 3; ++i) {
        const std::string name = "item " + std::to_string(i);
        answers.add(name + " getNextPicture present", static_cast<bool>(video->getNextPicture()));
        recordChunk(answers, api, name + " getNextAudioChunk", audio->getNextAudioChunk().get());
        answers.add(name + " getBufferFillPercentage", source->getBufferFillPercentage());
        answers.add(name + " isEndOfStream", source->isEndOfStream());
    }
    source->seek(1.0);
    // Asked before a picture is taken, so the answer shows where the seek itself has led.
    answers.add("seek peekNextPictureTimestamp", video->peekNextPictureTimestamp());
    recordChunk(answers, api, "seek getNextAudioChunk", audio->getNextAudioChunk().get());
    // Both loops stop at the first null. The pictures are read to the end before another chunk is
    // asked for, so the second count tells how much audio can still be had once the video has run
    // out. The chunk taken right after the seek is not in it.
    int pictures = 0, chunks = 0;
    while (video->getNextPicture())
        ++pictures;
    while (audio->getNextAudioChunk())
        ++chunks;
    answers.add("pictures to the end", pictures);
    answers.add("chunks to the end", chunks);
    answers.add("at the end isEndOfStream", source->isEndOfStream());
    answers.add("at the end peekNextPictureTimestamp", video->peekNextPictureTimestamp());
    // `source` still holds the object, so what a closed source answers can be compared too.
    source->close();
    answers.add("closed isOpen", source->isOpen());
    answers.add("closed getNextPicture present", static_cast<bool>(video->getNextPicture()));
    return answers;
}

// The first pictures of `file`, at most `maxWidth` wide.
template <class Api, class Plugin>
Answers recordPictures(const Api& api, Plugin& plugin, const std::string& file, int maxWidth) {
    Answers answers;
    // The one limit serves for width and height alike. With 0 the options equal those of
    // recordSource.
    const auto options = sourceOptions<Api>(maxWidth, maxWidth);
    const auto source = plugin.createSource(api.uri(file), kReadVideo, 0, &options);
    auto* const video = api.videoOf(source.get());
    source->open();
    // Each pass fetches a new picture, since recordPicture leaves the one it was given shrunk.
    for (int i = 0; i < 2; ++i)
        recordPicture(answers, "picture " + std::to_string(i), video->getNextPicture().get());
    return answers;
}

template <class Api>
typename Api::FormatOptions formatOptions() {
    typename Api::FormatOptions options;
    std::memset(static_cast<void*>(&options), 0, sizeof options); // and the gaps between fields
    options.nSize = sizeof options;
    // The same record serves the video and the audio branch of recordFormat. A time base of 1/25
    // makes a tick 0.04 seconds, and the ten pictures written there fit into one group of 12.
    options.nWidth = 176;
    options.nHeight = 144;
    options.nGopSize = 12;
    options.nVideoBitRate = 400'000;
    options.nTimeBaseNum = 1;
    options.nTimeBaseDen = 25;
    options.nSampleRate = 48000;
    options.nChannels = 2;
    options.nBytesPerSample = 2;
    options.nAudioBitRate = 192;
    return options;
}

// Writes `output` of the kind that `flags` asks for, from what a source of `input` delivers.
template <class Api, class Plugin>
Answers recordFormat(const Api& api, Plugin& plugin, unsigned flags, const std::string& output,
                     const std::string& input) {
    Answers answers;
    const auto options = formatOptions<Api>();
    const auto format = plugin.createFormat(api.uri(output), flags, 0, &options);
    answers.add("isOpen", format->isOpen());
    answers.add("getUri", format->getUri()->toString());
    answers.add("queryFlag", format->queryFlag());
    answers.add("getPluginName", format->getPluginName());
    answers.add("queryValue", format->queryValue(7));

    const auto inputOptions = sourceOptions<Api>();
    // Reads only the kind of stream that is to be written: video for kWriteVideo, audio for other
    // flags.
    const auto source =
        plugin.createSource(api.uri(input), flags == kWriteVideo ? kReadVideo : kReadAudio, 0, &inputOptions);
    source->open();
    if (flags == kWriteVideo) {
        auto* const writer = api.videoFormatOf(format.get());
        auto* const reader = api.videoOf(source.get());
        answers.add("getPictureType", writer->getPictureType());
        format->open();
        const auto* const copy = writer->getOptions();
        // Taken byte for byte, gaps included, which is why formatOptions clears the record as a
        // whole: stray bytes in a gap could differ between two runs that set the same fields.
        answers.addBytes("getOptions", std::string(reinterpret_cast<const char*>(copy), sizeof *copy));
        for (int i = 0; i < 10; ++i)
            writer->writePicture(reader->getNextPicture().get());
    } else {
        auto* const writer = api.audioFormatOf(format.get());
        auto* const reader = api.audioOf(source.get());
        answers.add("getSampleRate", writer->getSampleRate());
        answers.add("getChannels", writer->getChannels());
        answers.add("getBytesPerSample", writer->getBytesPerSample());
        // These two calls return nothing, so their effect can show only in later answers and in
        // the file. Both are made before open().
        writer->setReservedParameter(1, 2);
        writer->setBitRate(128'000);
        format->open();
        for (int i = 0; i < 10; ++i)
            writer->writeAudio(reader->getNextAudioChunk().get());
    }
    answers.add("isOpen", format->isOpen());
    // The file is read only after this, so that whatever close() still writes is among the bytes.
    format->close();
    answers.add("closed isOpen", format->isOpen());
    answers.addBytes("the file", api.read(output));
    return answers;
}

template <class Api, class Plugin>
Answers recordMuxer(const Api& api, Plugin& plugin, const std::string& output, const std::vector<std::string>& inputs) {
    Answers answers;
    typename Api::MuxerOptions options;
    options.nSize = sizeof options;
    const auto muxer = plugin.createMuxer(api.uri(output), &options);
    answers.add("queryFlag", muxer->queryFlag());
    for (const std::string& input : inputs)
        muxer->addInput(api.uri(input));
    // The progress object gets this vector by reference, so it has to outlive the call to mux().
    std::vector<double> times;
    muxer->mux(api.progress(times).get());
    answers.add("reportTime calls", static_cast<int>(times.size()));
    // -1.0 stands for no report at all, as back() must not be called on an empty vector. Of the
    // times reported, just the number and the last one are compared.
    answers.add("reportTime last", times.empty() ? -1.0 : times.back());
    answers.addBytes("the file", api.read(output));
    return answers;
}

} // namespace hostcheck
