#include <windows.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/object/Cast.h"
#include "core/object/TUniqueHandle.h"
#include "data/stream/StreamErrors.h"
#include "data/uri/CURI.h"
#include "data/values/Scalars.h"
#include "tests/support/Matchers.h"
#include "tests/support/ScratchFolder.h"
#include "win32/files/CFileSystem.h"
#include "win32/files/CIcon.h"
#include "win32/files/CIconFactory.h"
#include "win32/files/IconURIs.h"

namespace tavo::win32 {
namespace {

using testing::AllOf;
using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

using Bitmap = TUniqueHandle<HBITMAP, DeleteObject>;
using DeviceContext = TUniqueHandle<HDC, DeleteDC>;
using IconHandle = TUniqueHandle<HICON, DestroyIcon>;

constexpr int kSide = 16;
constexpr int kStride = kSide * 4;

// The colour picture of an icon, rows top first, blue-green-red-alpha.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};

Picture readPicture(HICON icon) {
    ICONINFO info{};
    if (!GetIconInfo(icon, &info))
        return {};
    const Bitmap color(info.hbmColor);
    const Bitmap mask(info.hbmMask);
    BITMAP record{};
    GetObjectW(color.get(), sizeof(record), &record);
    Picture picture{record.bmWidth, record.bmHeight, {}};
    picture.pixels.resize(size_t(picture.width) * size_t(picture.height) * 4);
    BITMAPINFO format{};
    format.bmiHeader = {sizeof(BITMAPINFOHEADER), picture.width, -picture.height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    const DeviceContext context(CreateCompatibleDC(nullptr));
    GetDIBits(context.get(), color.get(), 0, picture.height, picture.pixels.data(), &format, DIB_RGB_COLORS);
    return picture;
}

HICON handleOf(const P<IIcon>& icon) {
    return cast<IWin32Icon>(icon.get())->getHandle();
}

bool isLive(HICON icon) {
    ICONINFO info{};
    if (!GetIconInfo(icon, &info))
        return false;
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return true;
}

// Every pixel differs, and so does every channel of one; no alpha is 0, where Windows would fall back to the mask.
std::array<uint8_t, kStride * kSide> testPixels() {
    std::array<uint8_t, kStride * kSide> pixels{};
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<uint8_t>(i % 4 == 3 ? 1 + i / 4 % 255 : i * 7 + i / 64);
    return pixels;
}

// A file of one 16x16 icon of 32 bits, whose pixels are those of testPixels().
std::string iconFileBytes() {
    std::string bytes;
    const auto put = [&bytes](uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes.push_back(static_cast<char>(value >> (8 * i)));
    };
    const uint32_t imageSize = 40 + kStride * kSide + 4 * kSide;
    put(0, 2), put(1, 2), put(1, 2);                          // an icon file of one image:
    put(kSide, 1), put(kSide, 1), put(0, 1), put(0, 1);       // 16x16 without a palette,
    put(1, 2), put(32, 2), put(imageSize, 4), put(6 + 16, 4); // one plane of 32 bits, and where it lies
    put(40, 4), put(kSide, 4), put(2 * kSide, 4), put(1, 2);  // a BITMAPINFOHEADER, whose height counts the mask
    put(32, 2), put(BI_RGB, 4), put(kStride * kSide, 4);
    put(0, 4), put(0, 4), put(0, 4), put(0, 4);
    // The colour rows bottom up, then the mask, which shows every pixel.
    const auto pixels = testPixels();
    for (int row = kSide - 1; row >= 0; --row)
        bytes.append(reinterpret_cast<const char*>(pixels.data()) + row * kStride, kStride);
    bytes.append(4 * kSide, '\0');
    return bytes;
}

class IconFactoryTest : public testing::Test {
protected:
    P<IIcon> load(const String& uri, int32_t size = kSide) {
        return factory->loadIcon(makeURIFromString(uri).get(), size, size);
    }

    static String moduleURI(const wchar_t* module, const char* resource) {
        const auto handle = reinterpret_cast<uintptr_t>(GetModuleHandleW(module));
        return "winModRes://" + CInt64::toString(static_cast<int64_t>(handle)) + "/" + resource;
    }

    const P<IIconFactory> factory = createObject<CIconFactory>();
};

TEST_F(IconFactoryTest, AnEmbeddedIconKeepsItsPixels) {
    const auto pixels = testPixels();
    const P<IIcon> icon = factory->loadIcon(factory->createEmbeddedIconURI(pixels.data(), kStride, kSide).get(), 0, 0);
    EXPECT_EQ(icon->getSize().width, kSide);
    EXPECT_EQ(icon->getSize().height, kSide);
    const Picture picture = readPicture(handleOf(icon));
    EXPECT_EQ(picture.width, kSide);
    EXPECT_THAT(picture.pixels, ElementsAreArray(pixels));

    // Given from its last row in memory, a bottom-up image shows that row at the top.
    const P<IURI> bottomUp = factory->createEmbeddedIconURI(pixels.data() + kStride * (kSide - 1), -kStride, kSide);
    const Picture flipped = readPicture(handleOf(factory->loadIcon(bottomUp.get(), 0, 0)));
    EXPECT_EQ(flipped.width, kSide);
    for (int row = 0; row < kSide; ++row)
        EXPECT_EQ(
            0, std::memcmp(flipped.pixels.data() + row * kStride, pixels.data() + (kSide - 1 - row) * kStride, kStride))
            << row;
}

TEST_F(IconFactoryTest, BadEmbeddedDataIsAnError) {
    EXPECT_THROW(load("embeddedresourceicon:EAAAA"), CEndOfStreamError);
    // Width 16 and 0 rows.
    EXPECT_THAT([&] { load("embeddedresourceicon:EAAAAAAAAAA"); },
                throwsError<CError>(HasSubstr("Error loading icon")));
    EXPECT_THROW(factory->loadIcon(nullptr, kSide, kSide), CInvalidArgError);
}

TEST_F(IconFactoryTest, ANegativeResourceIndexIsAResourceID) {
    const P<IIcon> small = load("winresicon:shell32.dll,-3", 16);
    EXPECT_EQ(small->getSize().width, 16);
    const IconHandle third(
        static_cast<HICON>(LoadImageW(GetModuleHandleW(L"shell32.dll"), MAKEINTRESOURCEW(3), IMAGE_ICON, 16, 16, 0)));
    ASSERT_TRUE(third);
    const std::vector<uint8_t> expected = readPicture(third.get()).pixels;
    ASSERT_THAT(expected, Not(IsEmpty()));
    EXPECT_THAT(readPicture(handleOf(small)).pixels, ElementsAreArray(expected));

    EXPECT_EQ(load("winresicon:shell32.dll,-3", 32)->getSize().width, 32);
    EXPECT_EQ(factory->loadIcon(makeURIFromString("winresicon:shell32.dll,-3").get(), 32, 16)->getSize().width, 16);
}

TEST_F(IconFactoryTest, AResourceIconWithoutAGoodIndexIsTheFirst) {
    const std::vector<uint8_t> first = readPicture(handleOf(load("winresicon:shell32.dll,0", 32))).pixels;
    ASSERT_THAT(first, Not(IsEmpty()));
    for (const char* uri :
         {"winresicon:shell32.dll", "winresicon:shell32.dll,one", "winresicon:/C:/windows/system32/shell32.dll"})
        EXPECT_THAT(readPicture(handleOf(load(uri, 32))).pixels, ElementsAreArray(first)) << uri;
    EXPECT_THAT(
        [&] { load("winresicon:no-such-module.dll,-3"); },
        throwsError<CError>(
            "CIconFactory::loadIcon: ResourceIcon with URI: winresicon:no-such-module.dll,-3 could not be loaded"));
}

TEST_F(IconFactoryTest, IconFilesLoadByPathOrIndex) {
    const ScratchFolder folder;
    const P<IURI> file = folder.write("a b#é.ico", iconFileBytes());
    const String iconFile = "iconfile:" + file->getRawSchemeSpecificPart();
    for (const String& uri : {iconFile, iconFile + "#-1", iconFile + "#0", file->toString()}) {
        const P<IIcon> icon = load(uri);
        EXPECT_EQ(icon->getSize().width, kSide) << uri.toStdString();
        EXPECT_THAT(readPicture(handleOf(icon)).pixels, ElementsAreArray(testPixels())) << uri.toStdString();
    }
    for (const String& uri :
         {iconFile + "#1", iconFile + "#x", "iconfile:" + folder.uri("none.ico")->getRawSchemeSpecificPart(),
          String("http://host/a.ico")})
        EXPECT_THAT([&] { load(uri); },
                    throwsError<CError>(AllOf(HasSubstr("Error loading icon '"), HasSubstr(uri.toStdString()))));
}

TEST_F(IconFactoryTest, SystemIconsComeFromTheSmallImageList) {
    const P<IIcon> icon = load("winsysicon:0");
    EXPECT_EQ(icon->getSize().width, GetSystemMetrics(SM_CXSMICON));
    EXPECT_THROW(load("winsysicon:zero"), CParseError);
}

TEST_F(IconFactoryTest, ModuleResourcesAreNamedWithAStarForTheHash) {
    const P<IIcon> icon = load(moduleURI(L"shell32.dll", "*3"));
    const IconHandle third(
        static_cast<HICON>(LoadImageW(GetModuleHandleW(L"shell32.dll"), MAKEINTRESOURCEW(3), IMAGE_ICON, 16, 16, 0)));
    EXPECT_THAT(readPicture(handleOf(icon)).pixels, ElementsAreArray(readPicture(third.get()).pixels));
    // The test program has no icon of its own.
    EXPECT_THROW(load("winModRes:///*1"), CError);
}

TEST_F(IconFactoryTest, AHandleURIHandsItsIconOnOnce) {
    const HICON handle = CopyIcon(handleOf(load("winresicon:shell32.dll,-3")));
    P<IURI> uri = makeIconHandleURI(handle);
    const String text = uri->toString();
    EXPECT_EQ(text, "winHandle:/" + CInt64::toString(static_cast<int64_t>(reinterpret_cast<uintptr_t>(handle))));
    P<IIcon> first = factory->loadIcon(uri.get(), 0, 0);
    EXPECT_EQ(handleOf(first), handle);

    // Another load of the handle, by the URI that gave it away or by its text, gets a copy of its own.
    const P<IIcon> again = factory->loadIcon(uri.get(), 0, 0);
    const P<IIcon> parsed = load(text);
    EXPECT_NE(handleOf(again), handle);
    EXPECT_NE(handleOf(parsed), handle);
    uri = nullptr;
    EXPECT_TRUE(isLive(handle));
    first = nullptr;
    EXPECT_FALSE(isLive(handle));
    EXPECT_TRUE(isLive(handleOf(again)));
    EXPECT_TRUE(isLive(handleOf(parsed)));

    EXPECT_THROW(load("winHandle:/none"), CError);
    EXPECT_THROW(factory->loadIcon(makeIconHandleURI(nullptr).get(), 0, 0), CError);
}

TEST_F(IconFactoryTest, AHandleURIThatIsNeverLoadedDestroysItsIcon) {
    const HICON handle = CopyIcon(handleOf(load("winresicon:shell32.dll,-3")));
    ASSERT_TRUE(isLive(handle));
    static_cast<void>(makeIconHandleURI(handle));
    EXPECT_FALSE(isLive(handle));
}

TEST_F(IconFactoryTest, SizesComeFromTheColourOrHalfTheMask) {
    // A monochrome icon keeps its AND and XOR masks one above the other.
    std::vector<uint8_t> bits(4 * 64, 0xF0);
    const Bitmap mask(CreateBitmap(32, 64, 1, 1, bits.data()));
    ICONINFO parts{TRUE, 0, 0, mask.get(), nullptr};
    const CIcon monochrome(CreateIconIndirect(&parts), true);
    EXPECT_EQ(monochrome.getSize().width, 32);
    EXPECT_EQ(monochrome.getSize().height, 32);

    const HICON gone = CopyIcon(handleOf(load("winresicon:shell32.dll,-3")));
    DestroyIcon(gone);
    const CIcon stale(gone, false);
    EXPECT_EQ(stale.getSize().width, 0);
    EXPECT_EQ(stale.getSize().height, 0);
}

TEST_F(IconFactoryTest, TheDefaultIconIsADriveWithSoftEdges) {
    const P<IURI> uri = createObject<CFileSystem>()->getDefaultIcon();
    EXPECT_TRUE(uri->isScheme("embeddedresourceicon"));
    const Picture picture = readPicture(handleOf(factory->loadIcon(uri.get(), 0, 0)));
    ASSERT_EQ(picture.width, kSide);
    const auto pixel = [&picture](int x, int y) {
        const uint8_t* at = picture.pixels.data() + y * kStride + x * 4;
        return std::array<int, 4>{at[0], at[1], at[2], at[3]};
    };
    EXPECT_EQ(pixel(0, 0), (std::array<int, 4>{0, 0, 0, 0}));
    EXPECT_EQ(pixel(12, 7), (std::array<int, 4>{64, 200, 32, 255})); // the green light, blue first
    EXPECT_EQ(pixel(1, 4)[3], 96);
}

} // namespace
} // namespace tavo::win32
