/*
 * Checks the lookup of a MIME type by file extension, which ignores case, needs the dot and the
 * whole extension, and gives an empty string for what it does not know.
 */
#include <gtest/gtest.h>

#include "data/filesystem/CMimeTypeTable.h"

namespace tavo {
namespace {

TEST(CMimeTypeTable, FindsAnExtensionInAnyCase) {
    const std::pair<const char*, const char*> cases[] = {
        {".mkv", "video/matroska"},     {".MKV", "video/matroska"},
        {".Dvr-MS", "video/mpeg"},      {".3gp", "video/3gp"},
        {".m2t", "video/m2t-dvstream"}, {".m2ts", "video/bluray-video"},
        {".AAC", "audio/aac"},          {".rm", "application/vnd.rn-realmedia"},
        {".ZIP", "application/zip"},
    };
    for (const auto& [extension, type] : cases)
        EXPECT_EQ(CMimeTypeTable().getMimeTypeForExtension(extension), type) << extension;
}

TEST(CMimeTypeTable, KnowsOnlyWholeExtensionsWithTheirDot) {
    // 0xCD is the letter M with its top bit set, so a comparison that masked that bit off would
    // wrongly find ".mkv".
    for (const char* extension : {"", ".", "mkv", ".mk", ".mkvx", "a.mkv", ".webm", ".\xCDkv"})
        EXPECT_EQ(CMimeTypeTable().getMimeTypeForExtension(extension), "") << extension;
}

} // namespace
} // namespace tavo
