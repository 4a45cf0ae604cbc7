#include "data/stream/StreamErrors.h"
#include "plugin/api/IZELPlugin.h"
#include "plugin/ffmpeg/CodecCapabilities.h"
#include "plugin/ffmpeg/OutputFormats.h"
#include "tests/plugin/entry/Extensions.h"
#include "tests/support/CByteVectorStream.h"
#include "tests/support/Matchers.h"

namespace zel2::ffmpeg {
namespace {

using namespace common;

std::string formatFor(const String& extension, uint64_t mask = kAllCodecs) {
    const AVOutputFormat* format = findOutputFormatForExtension(extension, mask);
    return format ? format->name : "none";
}

TEST(ExtensionList, KeepsEachOnceInLowerCase) {
    const auto list = createObject<CPluginExtensions>();
    EXPECT_TRUE(list->add("MKV"));
    EXPECT_FALSE(list->add(L"mKv"));
    CPluginExtensions other;
    other.add("avi");
    other.add("mkv");
    list->addAll(&other);
    EXPECT_EQ(joined(list), "mkv avi");
    EXPECT_THROW(list->getExtension(-1), CInvalidArgError);
    EXPECT_THROW(list->getExtension(2), CInvalidArgError);
}

TEST(ExtensionList, AppendsWhatAStreamHoldsUnchanged) {
    CByteVectorStream stream;
    stream.writeInt(2);
    stream.writeString("AVI");
    stream.writeString("avi");
    const auto list = createObject<CPluginExtensions>();
    EXPECT_TRUE(list->deserialize(&stream));

    CByteVectorStream copy;
    list->serialize(&copy);
    EXPECT_EQ(copy.bytes, stream.bytes);
    EXPECT_TRUE(list->deserialize(&copy));
    EXPECT_EQ(joined(list), "AVI avi AVI avi");

    stream.writeInt(-1);
    EXPECT_TRUE(list->deserialize(&stream));
    stream.writeInt(INT_MAX);
    EXPECT_THROW(list->deserialize(&stream), CEndOfStreamError);
    EXPECT_EQ(list->getExtensionCount(), 4);
}

TEST(CodecMask, EachCodecNeedsExactlyItsOwnBit) {
    const std::pair<uint64_t, std::vector<const char*>> families[] = {
        {0x1, {"h264"}},
        {0x2, {"mpeg2video", "dvvideo"}},
        {0x4, {"mp2"}},
        {0x8, {"mp3"}},
        {0x10, {"ac3"}},
        {0x20, {"wmv1", "wmv2", "wmv3", "wmv3image"}},
        {0x40, {"pcm_s16le", "pcm_u8", "pcm_f32le", "pcm_bluray", "s302m", "pcm_s8_planar"}},
        {0x80, {"flac"}},
        {0x100, {"vorbis"}},
        {0x200, {"wmav1", "wmav2", "wmavoice", "wmapro", "wmalossless"}},
        {0x400, {"mpeg4", "h263p"}},
        {0x800, {"mpeg1video"}},
        {0x1000, {"aac", "aac_latm"}},
        {0x2000, {"vp8"}},
        {0x4000, {"rawvideo"}},
        {0x8000, {"mjpeg"}},
    };
    for (const auto& [bit, names] : families) {
        for (const char* name : names) {
            const AVCodecID codec = avcodec_descriptor_get_by_name(name)->id;
            EXPECT_TRUE(isCodecAllowed(bit, codec)) << name;
            EXPECT_FALSE(isCodecAllowed(~bit, codec)) << name;
        }
    }
    for (const AVCodecID codec : {AV_CODEC_ID_NONE, AV_CODEC_ID_H263, AV_CODEC_ID_HEVC, AV_CODEC_ID_PCM_S24LE_PLANAR})
        EXPECT_FALSE(isCodecAllowed(kAllCodecs, codec)) << codec;
}

TEST(Encoders, AreFoundByCodec) {
    EXPECT_STREQ(findEncoder(AV_CODEC_ID_AC3)->name, "ac3");
    EXPECT_STREQ(findEncoder(AV_CODEC_ID_MPEG4)->name, "mpeg4");
    EXPECT_EQ(findEncoder(AV_CODEC_ID_WMV3), nullptr);
}

TEST(OutputFormats, EachExtensionHasItsContainerUnderItsBitsOnly) {
    const std::tuple<const char*, const char*, uint64_t> rows[] = {
        {"ac3", "ac3", 0x10}, {"aac", "adts", 0x1000},    {"m4a", "ipod", 0x1000},     {"m4v", "ipod", 0x1},
        {"mp2", "mp2", 0x4},  {"m2v", "mpeg2video", 0x2}, {"dvd", "dvd", 0x2},         {"ts", "mpegts", 0x2},
        {"mpg", "mpeg", 0x2}, {"h263", "h263", 0x400},    {"mkv", "matroska", 0x1},    {"m1v", "mpeg1video", 0x800},
        {"mp4", "mp4", 0x1},  {"mov", "mov", 0x1},        {"avi", "avi", 0x420},       {"wav", "wav", 0x40},
        {"wmv", "asf", 0x20}, {"wma", "asf", 0x200},      {"wmaffmpeg", "asf", 0x200}, {"3gp", "3gp", 0x400},
    };
    for (const auto& [extension, format, bits] : rows) {
        EXPECT_EQ(formatFor(extension, bits), format) << extension;
        EXPECT_EQ(formatFor(extension, ~bits), "none") << extension;
    }
    EXPECT_EQ(formatFor("avi", kCodecMpeg4), "avi");
    EXPECT_EQ(formatFor("avi", kCodecWmv), "avi");
}

TEST(OutputFormats, OneDotAndTheCaseDoNotMatter) {
    EXPECT_EQ(formatFor(".MP4"), "mp4");
    for (const String& extension : {String("..mp4"), String("flv"), String("mpeg"), String("."), String(nullString)})
        EXPECT_EQ(formatFor(extension), "none") << extension.toStdString();
}

} // namespace
} // namespace zel2::ffmpeg
