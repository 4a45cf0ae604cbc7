#include <array>
#include <cstdint>
#include <vector>

#include "data/stream/Base64Streams.h"
#include "data/stream/StreamErrors.h"
#include "data/stream/StringStreams.h"
#include "data/uri/CURI.h"
#include "data/uri/IPathes.h"
#include "tests/support/Matchers.h"
#include "win32/files/CIconFactory.h"
#include "win32/files/IconURIs.h"

namespace tavo::win32 {
namespace {

using testing::ElementsAreArray;

// The text of any bytes, as an embedded icon URI carries its data.
P<IURI> embeddedURI(const std::vector<uint8_t>& bytes) {
    const P<CStringOutStream> text = createObject<CStringOutStream>();
    const P<CBase64OutStream> encoder = createObject<CBase64OutStream>(text);
    encoder->write(bytes.data(), static_cast<int>(bytes.size()));
    encoder->close();
    return makeURIFromPath("embeddedresourceicon", text->getString());
}

std::vector<uint8_t> header(int32_t width, int32_t rows) {
    std::vector<uint8_t> bytes;
    for (const int32_t value : {width, rows})
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(value) >> shift));
    return bytes;
}

TEST(IconURIs, StockIconsFollowTheWindowsFamily) {
    const std::array<std::tuple<int32_t, const char*, const char*>, 6> cases{{
        {0, "winresicon:shell32.dll,-1", "winresicon:shell32.dll,-1"},
        {1, "winresicon:imageres.dll,-2", "winresicon:shell32.dll,-2"},
        {2, "winresicon:imageres.dll,-15", "winresicon:shell32.dll,-3"},
        {12, "winresicon:explorer.exe,-101", "winresicon:explorer.exe,-101"},
        {13, "winresicon:shell32,-1", "winresicon:shell32,-1"},
        {-1, "winresicon:shell32,-1", "winresicon:shell32,-1"},
    }};
    for (const auto& [id, vista, older] : cases) {
        EXPECT_EQ(CIconFactory(true).getStockIconURI(id)->toString(), vista) << id;
        EXPECT_EQ(CIconFactory(false).getStockIconURI(id)->toString(), older) << id;
    }
    EXPECT_EQ(CIconFactory(false).getStockIconURI(2)->getPath(), "shell32.dll,-3");
}

TEST(IconURIs, AResourceIconPathSplitsAtItsLastComma) {
    const std::array<std::tuple<const char*, const char*, int32_t>, 7> cases{{
        {"shell32.dll,-3", "shell32.dll", -3},
        {"/C:/a,b/x.dll,2", "/C:/a,b/x.dll", 2},
        {"shell32.dll", "shell32.dll", 0},
        {"x.dll,abc", "x.dll", 0},
        {"x.dll,", "x.dll", 0},
        {",5", "", 5},
        {"", "", 0},
    }};
    for (const auto& [path, module, index] : cases) {
        const ResourceIconPath split = splitResourceIconPath(path);
        EXPECT_EQ(split.module, module) << path;
        EXPECT_EQ(split.index, index) << path;
    }
}

TEST(IconURIs, IconFileURIsKeepTheirServer) {
    const P<IURI> shared = makeIconFileURI(R"(\\srv\share\a b.ico)", 2);
    EXPECT_EQ(shared->toString(), "iconfile://srv/share/a%20b.ico#2");
    EXPECT_EQ(pathFromURI(getIconFileFileURI(shared.get()).get(), false), R"(\\srv\share\a b.ico)");

    const P<IURI> local = makeIconFileURI(R"(C:\icons\é.ico)", -1);
    EXPECT_EQ(local->getFragment(), "-1");
    EXPECT_EQ(pathFromURI(getIconFileFileURI(local.get()).get(), false), R"(C:\icons\é.ico)");
    EXPECT_EQ(pathFromURI(getIconFileFileURI(makeURIFromString("iconfile:///C:/x.ico?q#3").get()).get(), false),
              R"(C:\x.ico)");
}

TEST(IconURIs, SystemIconURIsNameTheIndex) {
    EXPECT_EQ(makeSysIconURI(12)->toString(), "winsysicon:12");
    EXPECT_EQ(makeSysIconURI(-1)->getSchemeSpecificPart(), "-1");
}

TEST(IconURIs, AnEmbeddedImageKeepsItsRowsAndPixels) {
    std::array<uint8_t, 3 * 2 * 4> pixels{};
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<uint8_t>(i * 11 + 1);
    const std::vector<uint8_t> topFirst(pixels.begin(), pixels.end());
    std::vector<uint8_t> bottomFirst(pixels.begin() + 12, pixels.end());
    bottomFirst.insert(bottomFirst.end(), pixels.begin(), pixels.begin() + 12);

    const CIconFactory factory(true);
    EmbeddedIconImage image;
    ASSERT_TRUE(decodeEmbeddedIcon(factory.createEmbeddedIconURI(pixels.data(), 12, 2)->getPath(), image));
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(image.rows, 2);
    EXPECT_THAT(image.pixels, ElementsAreArray(topFirst));

    // A bottom-up image, from its last row in memory: that row comes first.
    const P<IURI> reversed = factory.createEmbeddedIconURI(pixels.data() + 12, -12, 2);
    ASSERT_TRUE(decodeEmbeddedIcon(makeURIFromString(reversed->toString())->getPath(), image));
    EXPECT_EQ(image.width, 3);
    EXPECT_THAT(image.pixels, ElementsAreArray(bottomFirst));

    EXPECT_THROW(factory.createEmbeddedIconURI(nullptr, 64, 16), CInvalidArgError);
}

TEST(IconURIs, EmbeddedSizesAreCheckedAgainstTheData) {
    const auto withPixels = [](std::vector<uint8_t> bytes, size_t count) {
        bytes.resize(bytes.size() + count, 0x7F);
        return bytes;
    };
    enum class Outcome { Image, BadSize, EndOfData };
    const std::array<std::tuple<const char*, std::vector<uint8_t>, Outcome>, 10> cases{{
        {"no data", {}, Outcome::EndOfData},
        {"half a header", {16, 0, 0, 0, 16, 0, 0}, Outcome::EndOfData},
        {"no width", header(0, 4), Outcome::BadSize},
        {"negative rows", withPixels(header(4, -1), 16), Outcome::BadSize},
        {"negative width", withPixels(header(-1, -1), 16), Outcome::BadSize},
        {"a byte short", withPixels(header(2, 2), 15), Outcome::EndOfData},
        // 32 bits of size would wrap round to 0 here, and take the empty data for the whole image.
        {"2^32 bytes", header(0x40000000, 1), Outcome::EndOfData},
        {"2^34 bytes", header(0x10000, 0x10000), Outcome::EndOfData},
        {"exact", withPixels(header(2, 2), 16), Outcome::Image},
        {"more than enough", withPixels(header(1, 1), 9), Outcome::Image},
    }};
    for (const auto& [name, bytes, outcome] : cases) {
        const String text = embeddedURI(bytes)->getPath();
        EmbeddedIconImage image;
        switch (outcome) {
        case Outcome::EndOfData:
            EXPECT_THROW(decodeEmbeddedIcon(text, image), CEndOfStreamError) << name;
            break;
        case Outcome::BadSize:
            EXPECT_FALSE(decodeEmbeddedIcon(text, image)) << name;
            break;
        case Outcome::Image:
            ASSERT_TRUE(decodeEmbeddedIcon(text, image)) << name;
            EXPECT_EQ(image.pixels.size(), size_t(image.width) * size_t(image.rows) * 4) << name;
            EXPECT_THAT(image.pixels, testing::Each(0x7F)) << name;
            break;
        }
    }
}

} // namespace
} // namespace tavo::win32
