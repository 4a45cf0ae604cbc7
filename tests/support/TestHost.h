#pragma once

#include <atomic>
#include <climits>
#include <mutex>
#include <string>
#include <vector>

#include "core/object/Cast.h"
#include "plugin/api/IZELPlugin.h"
#include "tests/support/Matchers.h"
#include "tests/support/ScratchFolder.h"

// The host's side of the plug-in. A program that loads the DLL NEEDS zel2_ffmpeg in its CMakeLists.txt.
namespace zel2::common {

// Ends every block at a guard page, and fills it with 0xCD. Safe on any thread.
class CGuardedMemoryManager : public CObject, public virtual IMemoryManager {
public:
    P<IMemoryBlock> getMemoryBlock(int size) override;
    void purge() override {}
    uint32_t getCachedBytes() const override { return 0; }

    // The k-th request from now (1 is the next) throws COutOfmemoryException: once, or with `lasting` every request
    // from then on. 0 calls that off.
    void failAt(int k, bool lasting = false) {
        lasting_ = lasting;
        failingRequest_ = k > 0 ? requests_ + k : 0;
    }
    int getRequestCount() const { return requests_; }
    int getLiveBlockCount() const { return liveBlocks_; }

private:
    class CBlock;

    std::atomic<int> requests_ = 0;
    std::atomic<int> failingRequest_ = 0;
    std::atomic<bool> lasting_ = false;
    std::atomic<int> liveBlocks_ = 0;
};

class CRecordingLog : public CObject, public virtual IHostLog {
public:
    int getLevel() const override { return kDebug; }
    void write(int level, const String& message) override;
    void writeException(int level, const CException& exception) override { write(level, exception.getDescription()); }

    // Of that level alone, in UTF-8.
    std::vector<std::string> getMessages(int level) const;

    // A test that opens thousands of sources turns this off, or the messages would look like memory that it leaks.
    std::atomic<bool> recording = true;

private:
    mutable std::mutex mutex_;
    std::vector<std::pair<int, std::string>> messages_;
};

class CTestHost : public CObject, public virtual IPluginHost {
public:
    P<IMemoryManager> getMemoryManager() override { return memoryManager; }
    bool isThreadingEnabled() override { return threading; }
    P<IHostLog> getLog() override { return log; }
    String getExtension(const IURI* uri) override { return uri->getExtension(); }
    uint64_t getCodecMask() override { return codecMask; }

    std::atomic<bool> threading = false;
    std::atomic<uint64_t> codecMask = kAllCodecs;
    const P<CRecordingLog> log = createObject<CRecordingLog>();
    const P<CGuardedMemoryManager> guardedMemory = createObject<CGuardedMemoryManager>();
    // Replace it only while no source is open.
    P<IMemoryManager> memoryManager = guardedMemory;
};

// From the real zel2_ffmpeg.dll, which then stays loaded so that errors and strings may outlive everything else.
P<IZELPlugin> loadPlugin(IPluginHost* host);

// Both faces of one source.
struct TestSource {
    ISource* operator->() const { return video.get(); }

    P<IVideoSource> video;
    P<IAudioSource> audio;
    unsigned flags = 0;
};

inline constexpr unsigned kReadBoth = kReadVideo | kReadAudio;
inline constexpr SourceOptions kStereo48k = {.nSampleRate = 48000, .nChannels = 2, .nBytesPerSample = 2};

// What `plugin` makes of the file, not yet opened.
TestSource createTestSource(IZELPlugin& plugin, const IURI* file, unsigned flags,
                            const SourceOptions& options = kStereo48k);

// Copies of what a source delivers. They hold none of the host's blocks.
struct RecordedPicture {
    explicit RecordedPicture(IZELPicture* picture);
    bool operator==(const RecordedPicture&) const = default;

    double time;
    int width, height, type;
    std::string bytes;
};

struct RecordedChunk {
    explicit RecordedChunk(const audio::IAudioChunk* chunk);
    bool operator==(const RecordedChunk&) const = default;

    double time;
    std::string bytes;
};

void PrintTo(const RecordedPicture& picture, std::ostream* out);
void PrintTo(const RecordedChunk& chunk, std::ostream* out);

struct Recording {
    // All the chunks' bytes.
    std::string pcm() const;

    std::vector<RecordedPicture> pictures;
    std::vector<RecordedChunk> chunks;
};

// Takes whichever wanted stream is behind, until both have ended or `maxItems` are taken. The endless silence of a
// file without audio stops with the video, or at the duration.
Recording readAll(const TestSource& source, int maxItems = INT_MAX);

// A scratch folder, a host and the plug-in.
class PluginTest : public testing::Test {
protected:
    // `name` is a file in `folder`.
    TestSource createSource(std::string_view name, unsigned flags, const SourceOptions& options = kStereo48k) const;
    TestSource openSource(std::string_view name, unsigned flags, const SourceOptions& options = kStereo48k) const;

    ScratchFolder folder;
    P<CTestHost> host = createObject<CTestHost>();
    P<IZELPlugin> plugin = loadPlugin(host.get());
};

// Runs each TEST_P with threading and without:
//     using Seeking = ThreadingTest;
//     INSTANTIATE_THREADING_TESTS(Seeking);
class ThreadingTest : public PluginTest, public testing::WithParamInterface<bool> {
protected:
    ThreadingTest() { host->threading = GetParam(); }
};

#define INSTANTIATE_THREADING_TESTS(suite)             \
    INSTANTIATE_TEST_SUITE_P(, suite, testing::Bool(), \
                             [](const auto& run) { return run.param ? "Threaded" : "Unthreaded"; })

} // namespace zel2::common
