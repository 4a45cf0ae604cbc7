#include <windows.h>

#include <gmock/gmock.h>

#include "core/object/Cast.h"
#include "core/thread/IWin32DynamicLibrary.h"

namespace tavo {

TEST(DynamicLibrary, StaysLoadedUntilItsLastObjectGoes) {
    const wchar_t* const name = L"msimg32.dll";
    P<IDynamicLibrary> first = getDynamicLibraryLoader()->load(name), second = getDynamicLibraryLoader()->load(name);
    first = nullptr;
    const HMODULE module = GetModuleHandleW(name);
    ASSERT_TRUE(module);
    EXPECT_EQ(castOrThrow<win32::IWin32DynamicLibrary>(second.get())->getModuleHandle(), module);

    const String unterminated = String("AlphaBlender").substring(0, 10);
    ASSERT_TRUE(second->getProcAddress(unterminated));
    EXPECT_EQ(second->getProcAddress(unterminated), reinterpret_cast<void*>(GetProcAddress(module, "AlphaBlend")));
    EXPECT_FALSE(second->getProcAddress("AlphaBlender"));
    second = nullptr;
    EXPECT_FALSE(GetModuleHandleW(name));
}

TEST(DynamicLibrary, AMissingOneIsNull) {
    EXPECT_FALSE(getDynamicLibraryLoader()->load("no such library.dll"));
    EXPECT_FALSE(getDynamicLibraryLoader()->load(nullString));
}

} // namespace tavo
