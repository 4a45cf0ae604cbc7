#include <gtest/gtest.h>

#include "win32/system/PathRules.h"

namespace tavo::win32 {
namespace {

TEST(PathRules, FinalSeparatorsComeAndGoButARootKeepsItsOwn) {
    const std::tuple<const wchar_t*, const wchar_t*, const wchar_t*> cases[] = {
        // path, without, with
        {LR"(C:\a\b\)", LR"(C:\a\b)", LR"(C:\a\b\)"},
        {LR"(C:\a\b//)", LR"(C:\a\b)", LR"(C:\a\b//)"},
        {LR"(C:\a)", LR"(C:\a)", LR"(C:\a\)"},
        {LR"(C:\)", LR"(C:\)", LR"(C:\)"},
        {LR"(C:\\)", LR"(C:\)", LR"(C:\\)"},
        {LR"(\\?\C:\)", LR"(\\?\C:\)", LR"(\\?\C:\)"},
        {LR"(\\?\C:\x\)", LR"(\\?\C:\x)", LR"(\\?\C:\x\)"},
        {LR"(\\srv\share\)", LR"(\\srv\share)", LR"(\\srv\share\)"},
        {LR"(\)", LR"(\)", LR"(\)"},
        {L"", L"", LR"(\)"},
    };
    for (const auto& [path, without, with] : cases) {
        EXPECT_EQ(withoutFinalSeparator(path), without) << path;
        EXPECT_EQ(withFinalSeparator(path), with) << path;
    }
}

TEST(PathRules, WhatNamesNoItemAndWhatIsAPattern) {
    for (const wchar_t* path : {L"", L"C:", L"z:"})
        EXPECT_TRUE(namesNoItemOfItsOwn(path)) << path;
    for (const wchar_t* path : {LR"(C:\)", L"C:x", L"a", LR"(\)"})
        EXPECT_FALSE(namesNoItemOfItsOwn(path)) << path;
    for (const wchar_t* path : {LR"(C:\a*)", LR"(C:\?)", LR"(\\?\C:\a?b)", LR"(\\?\UNC\s\*)"})
        EXPECT_TRUE(hasWildcards(path)) << path;
    for (const wchar_t* path : {LR"(\\?\C:\a)", LR"(C:\a b#%.txt)", L""})
        EXPECT_FALSE(hasWildcards(path)) << path;
}

TEST(PathRules, APathIsInsideAFolderOnlyBelowASeparator) {
    const std::tuple<const wchar_t*, const wchar_t*, bool> cases[] = {
        {LR"(C:\t\x)", LR"(C:\t\x)", true},
        {LR"(C:\t\x\)", LR"(c:\T\X)", true},
        {LR"(C:\t\x\y)", LR"(C:\t\x)", true},
        {LR"(\\?\C:\t\x\y)", LR"(C:\t\x\)", true},
        {LR"(\\?\UNC\srv\sh\x)", LR"(\\srv\sh)", true},
        {LR"(C:\t\xy)", LR"(C:\t\x)", false},
        {LR"(C:\t)", LR"(C:\t\x)", false},
        {LR"(D:\t\x)", LR"(C:\t\x)", false},
    };
    for (const auto& [item, folder, inside] : cases)
        EXPECT_EQ(isSameOrInsidePath(item, folder), inside) << item << " in " << folder;
}

} // namespace
} // namespace tavo::win32
