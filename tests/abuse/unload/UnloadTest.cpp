/*
 * Loads the plug-in DLL, decodes a short generated clip through it and unloads it again, round
 * after round. Two rounds before the measuring, one for each threading setting, give the
 * recordings that later rounds must match, and the resource levels are taken only after them. A
 * round owns the library handle, so whatever it created has to be released before the round ends.
 * The last step compares the levels with those from before the loop.
 */
#include <windows.h>

#include "tests/support/AbuseCase.h"
#include "tests/support/Levels.h"
#include "tests/support/TestHost.h"
#include "tests/support/UnixTools.h"

namespace zel2::common {
namespace {

// The plug-in's DLLs, which none of this program's own code holds.
constexpr const wchar_t* kLibraries[] = {L"zel2_ffmpeg.dll", L"zel2_dolby.dll", L"avcodec-59.dll",   L"avformat-59.dll",
                                         L"avfilter-8.dll",  L"swscale-6.dll",  L"swresample-4.dll", L"avutil-57.dll"};

// Loads the DLL for one round, as a host does that uses it now and then, and unloads it again.
class PluginRound {
public:
    // When loading fails the constructor throws, so the destructor does not run and FreeLibrary
    // never gets a null handle.
    PluginRound() : library_(LoadLibraryW(kLibraries[0])) {
        if (!library_)
            throw std::runtime_error("zel2_ffmpeg.dll does not load");
    }
    PluginRound(const PluginRound&) = delete;
    PluginRound& operator=(const PluginRound&) = delete;
    ~PluginRound() { FreeLibrary(library_); }

    // The plug-in's code lies in the DLL, so the returned pointer must be released before this
    // round is destroyed.
    P<IZELPlugin> create(IPluginHost* host) const {
        return reinterpret_cast<PluginEntryPoint>(reinterpret_cast<void*>(GetProcAddress(library_, kPluginEntryPoint)))(
            host);
    }

private:
    const HMODULE library_;
};

class Unloading : public testing::Test {
protected:
    Unloading() {
        host->log->recording = false;
        ffmpeg(folder,
               "-f lavfi -i testsrc=s=64x48:r=25:d=1,format=yuv420p -f lavfi -i sine=r=48000:d=1 -ac 6 "
               "-c:v mpeg4 -c:a ac3 -threads 1 -bitexact a.mkv");
    }

    // What one round decodes, with the threading of that round: AC-3 is the dolby library's to decode.
    Recording decode(bool threading) const {
        // Declared first and so destroyed last: the source is released while the DLL is still
        // loaded.
        const PluginRound round;
        host->threading = threading;
        const TestSource source = createTestSource(*round.create(host.get()), folder.uri("a.mkv").get(), kReadBoth);
        source->open();
        source->seek(0.5);
        Recording recording = readAll(source, 20);
        source->close();
        return recording;
    }

    ScratchFolder folder;
    const P<CTestHost> host = createObject<CTestHost>();
};

TEST_F(Unloading, RoundsOfLoadingDecodingAndUnloadingLeaveNothingBehind) {
    const Recording expected[] = {decode(false), decode(true)};
    ASSERT_EQ(expected[0].pictures, expected[1].pictures);
    // Without this check, empty recordings would match each other in every round.
    ASSERT_FALSE(expected[0].pictures.empty() || expected[0].chunks.empty());
    const Levels before = Levels::now({host->guardedMemory.get()});

    const int rounds = abuseCount(40, 200);
    for (int round = 0; round < rounds; ++round) {
        const AbuseCase current("round " + std::to_string(round) + " of loading and unloading");
        // Odd rounds use threading and compare with expected[1], even ones with expected[0].
        const Recording recording = decode(round % 2 != 0);
        ASSERT_EQ(recording.pictures, expected[round % 2].pictures) << round;
        ASSERT_EQ(recording.chunks, expected[round % 2].chunks) << round;
        for (const wchar_t* library : kLibraries)
            ASSERT_FALSE(GetModuleHandleW(library)) << String(library).toStdString() << " in round " << round;
    }
    expectBackAt(Levels::now({host->guardedMemory.get()}), before);
}

} // namespace
} // namespace zel2::common
