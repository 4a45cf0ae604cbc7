#include <windows.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "data/uri/URIErrors.h"
#include "plugin/OptionRecord.h"
#include "tests/plugin/entry/Extensions.h"
#include "tests/support/GuardedBuffer.h"
#include "tests/support/TestHost.h"

namespace zel2::common {
namespace {

using Plugin = PluginTest;
using testing::HasSubstr;

template <class T>
const T* inDll(DWORD offset) {
    return reinterpret_cast<const T*>(reinterpret_cast<const char*>(GetModuleHandleW(L"zel2_ffmpeg.dll")) + offset);
}

TEST_F(Plugin, DllHasOneUndecoratedExport) {
    const auto* headers = inDll<IMAGE_NT_HEADERS>(inDll<IMAGE_DOS_HEADER>(0)->e_lfanew);
#ifdef __i386__
    EXPECT_EQ(headers->FileHeader.Machine, IMAGE_FILE_MACHINE_I386);
    EXPECT_EQ(headers->OptionalHeader.Magic, IMAGE_NT_OPTIONAL_HDR32_MAGIC);
#endif
    const auto* exports = inDll<IMAGE_EXPORT_DIRECTORY>(
        headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT].VirtualAddress);
    EXPECT_EQ(exports->NumberOfFunctions, 1u);
    ASSERT_EQ(exports->NumberOfNames, 1u);
    EXPECT_STREQ(inDll<char>(*inDll<DWORD>(exports->AddressOfNames)), "zel2_pluginCreate");
}

TEST_F(Plugin, HoldsItsHostAndLeavesNoReferenceBehind) {
    struct CHost : CTestHost {
        std::shared_ptr<int> life = std::make_shared<int>();
    };
    auto ownHost = createObject<CHost>();
    const std::weak_ptr<int> life = ownHost->life;
    plugin = loadPlugin(ownHost.get());
    ownHost = nullptr;
    EXPECT_EQ(plugin->getName(), "zel2_ffmpeg");
    EXPECT_EQ(plugin->getVersion(), 91);
    EXPECT_FALSE(life.expired());
    plugin = nullptr;
    EXPECT_TRUE(life.expired());

    EXPECT_THROW(loadPlugin(nullptr), CInvalidArgError);
}

TEST_F(Plugin, ListsExtensionsByFlagsAndTheCurrentMask) {
    const std::tuple<unsigned, uint64_t, const char*> rows[] = {
        {0xFF, 0, ""},
        {0x24, kAllCodecs, ""},
        {kReadVideo, kCodecH264, "h264 264 m4v mkv matroska webm mov mp4 3gp 3g2 ts mts trp mpegts vc1"},
        {kReadVideo, kCodecAac | kCodecMpeg4, "263 h263"},
        {kReadAudio, kCodecAac, "aac m4a mp4"},
        {kReadAudio, kCodecMpeg4 | kCodecMp3, "avi 263 h263"},
        {kWriteVideo, kAllCodecs, "wmv wmaffmpeg avi h263 m4v mkv mov mp4 mpg ts m1v dvd m2v 3gp"},
        {kWriteAudio, kAllCodecs, "ac3 aac wma wmaffmpeg m4a mp2 dvd wav"},
        {kWriteAnything, kCodecPcm | kCodecMpeg4, "avi h263 3gp wav"},
        {kReadAudio | kWriteAudio | kWriteAnything, kCodecPcm | kCodecMpeg4, "263 h263 wav avi 3gp"},
    };
    for (const auto& [flags, mask, expected] : rows) {
        host->codecMask = mask;
        EXPECT_EQ(joined(plugin->getExtensions(flags)), expected) << flags << ' ' << mask;
    }
}

TEST_F(Plugin, SourceTakesItsOptionsAndOutlivesThePlugin) {
    for (const auto& [channels, mask] : {std::pair(1, 0x4), {2, 0x3}, {4, 0}, {5, 0x1F}, {6, 0x3F}})
        EXPECT_EQ(createSource("absent.wav", kReadAudio, {.nChannels = channels}).audio->getChannelMask(), mask);
    const TestSource source =
        createSource("absent.wav", kReadAudio, {.nSampleRate = 8000, .nChannels = 6, .nBytesPerSample = 3});
    plugin = nullptr;
    EXPECT_FALSE(source->isOpen());
    EXPECT_EQ(source->getPluginName(), "zel2_ffmpeg");
    EXPECT_EQ(source.audio->getSampleRate(), 8000);
    EXPECT_EQ(source.audio->getChannels(), 6);
    EXPECT_EQ(source.audio->getBytesPerSample(), 3);
}

TEST_F(Plugin, RefusesWhatCannotWorkWithItsOwnError) {
    const auto ownError = throwsError<CZELError>();
    EXPECT_THAT([&] { plugin->createSource(nullptr, kReadBoth, 0, nullptr); }, ownError);
    EXPECT_THAT([&] { plugin->createFormat(nullptr, kWriteVideo, 0, nullptr); }, ownError);
    EXPECT_THAT([&] { plugin->createMuxer(nullptr, nullptr); }, ownError);

    // Before the file is looked for.
    for (const int width : {INT_MIN, 0, 5, INT_MAX}) {
        const TestSource source =
            createSource("absent.wav", kReadAudio, {.nSampleRate = 8000, .nChannels = 2, .nBytesPerSample = width});
        EXPECT_THAT([&] { source->open(); }, throwsError<CZELError>(HasSubstr("sample size 1 to 4 bytes"))) << width;
    }
    const TestSource source =
        createSource("absent.wav", kReadAudio, {.nSampleRate = 8000, .nChannels = 2, .nBytesPerSample = 4});
    EXPECT_THROW(source->open(), CFileNotFoundError);
}

TEST(OptionRecord, IsReadOnlyAsFarAsItsSizeSays) {
    using Words = std::array<uint32_t, 8>;
    const auto copyOf = [](const Words& words) {
        const size_t size = std::clamp<size_t>(words[0], sizeof words[0], sizeof words);
        GuardedBuffer record(size);
        std::memcpy(record.data(), words.data(), size);
        return std::bit_cast<Words>(copyOptionRecord(reinterpret_cast<const SourceOptions*>(record.data())));
    };
    EXPECT_EQ(copyOf({32, 1, 2, 3, 4, 5, 6, 7}), (Words{32, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(copyOf({16, 1, 2, 3, 4, 5, 6, 7}), (Words{32, 1, 2, 3}));
    for (const uint32_t size : {0u, 33u, UINT32_MAX})
        EXPECT_EQ(copyOf({size, 1, 2, 3, 4, 5, 6, 7}), Words{32}) << size;
    EXPECT_EQ(std::bit_cast<Words>(copyOptionRecord<SourceOptions>(nullptr)), Words{32});
}

} // namespace
} // namespace zel2::common
