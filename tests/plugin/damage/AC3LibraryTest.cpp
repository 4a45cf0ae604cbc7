/*
 * Checks that a missing or incomplete AC3 library costs the plug-in AC3 sound and nothing else.
 * Each test replaces a Windows import of the plug-in by a function that fails as needed, then runs
 * the same expectations: sound and picture together are refused, while the pictures of that file
 * and a WAV file still read.
 */
#include <windows.h>

#include "tests/support/ImportHook.h"
#include "tests/support/TestHost.h"
#include "tests/support/UnixTools.h"

namespace zel2::common {
namespace {

class AC3Library : public PluginTest {
protected:
    AC3Library() { ffmpeg(folder, "-f lavfi -i sine -f lavfi -i color=s=32x32 -t 0.2 -c:a ac3 a.avi -t 0.2 a.wav"); }

    void expectOnlyAC3ToBeRefused() const {
        const TestSource source = createSource("a.avi", kReadBoth);
        EXPECT_THAT([&] { source->open(); },
                    throwsError<CZELError>("CFFmpegVideo: Could not find audio codec for dd decoding"));
        EXPECT_FALSE(source->isOpen());
        // 0.2 seconds at 25 pictures per second.
        EXPECT_EQ(readAll(openSource("a.avi", kReadVideo)).pictures.size(), 5u);
        EXPECT_FALSE(readAll(openSource("a.wav", kReadAudio)).chunks.empty());
    }
};

HMODULE WINAPI loadNothing(const wchar_t*) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

// Global because the hook is a plain function and cannot capture anything.
std::string missingEntryPoint;

FARPROC WINAPI findAllButOne(HMODULE library, const char* name) {
    // Compares the text, as one side is a std::string. Other names get their real address.
    return name == missingEntryPoint ? nullptr : GetProcAddress(library, name);
}

TEST_F(AC3Library, MayBeMissing) {
    const ImportHook hook(kPluginDll, "LoadLibraryW", loadNothing);
    expectOnlyAC3ToBeRefused();
}

TEST_F(AC3Library, CountsAsMissingWhenItLacksAnEntryPoint) {
    const ImportHook hook(kPluginDll, "GetProcAddress", findAllButOne);
    for (const char* name : {"decoder_create", "decoder_open", "decoder_decode", "getAcmod", "decoder_reinit",
                             "decoder_close", "decoder_free"}) {
        SCOPED_TRACE(name);
        // Has to be set before the source is opened, while the hook is in place.
        missingEntryPoint = std::string("zel2_dolby_") + name;
        expectOnlyAC3ToBeRefused();
    }
}

} // namespace
} // namespace zel2::common
