/*
 * Checks that an exception thrown inside a loaded DLL can be caught here by type, and that the
 * process sees the expected drives and code page.
 */
#include <windows.h>

#include <stdexcept>

#include <gmock/gmock.h>

TEST(Toolchain, AnExceptionLeavesALibraryThatCallsFFmpegAndTinyXml) {
    HMODULE probe = LoadLibraryW(L"toolchain_probe.dll");
    ASSERT_TRUE(probe);
    auto call =
        reinterpret_cast<void (*)(const char*)>(reinterpret_cast<void*>(GetProcAddress(probe, "throwDecoderName")));
    EXPECT_THAT([&] { call("<h264/>"); }, testing::ThrowsMessage<std::runtime_error>(testing::HasSubstr("H.264")));
    EXPECT_TRUE(FreeLibrary(probe));
}

TEST(Toolchain, ThePrefixDoesNotReachTheMachine) {
    // Bits 2 and 22, for C: and W:, make 0x400004; one more drive letter would fail this.
    EXPECT_EQ(GetLogicalDrives(), 1u << ('C' - 'A') | 1u << ('W' - 'A'));
    EXPECT_EQ(GetACP(), 1252u);
}
