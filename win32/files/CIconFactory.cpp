/*
 * Turns an icon URI into an icon with a handle of its own. loadIcon() picks one private loader by
 * the URI's scheme; the loader hands back a bare HICON that must be destroyed, or null, which
 * loadIcon() turns into an error. The factory also makes such URIs: createEmbeddedIconURI() packs
 * pixels into text that loadEmbeddedIcon() later decodes and makeIcon() turns into an icon. The
 * members are set in the constructor and only read afterwards, and getIconFactory() shares one
 * factory.
 */
#include "win32/files/CIconFactory.h"

#include <shellapi.h>

#include <climits>
#include <cstdlib>
#include <cstring>

#include "core/error/Errors.h"
#include "core/error/IStringLocalizer.h"
#include "core/object/CGlobalObjFactory.h"
#include "core/object/Cast.h"
#include "core/object/TUniqueHandle.h"
#include "core/text/CStringFormat.h"
#include "data/stream/Base64Streams.h"
#include "data/stream/StringStreams.h"
#include "data/uri/CURI.h"
#include "data/uri/IPathes.h"
#include "data/values/Scalars.h"
#include "win32/files/CIcon.h"
#include "win32/files/CWin32IconHandleURI.h"
#include "win32/files/IconURIs.h"
#include "win32/system/WindowsVersion.h"

namespace tavo::win32 {
namespace {

using IconHandle = TUniqueHandle<HICON, DestroyIcon>;
using Bitmap = TUniqueHandle<HBITMAP, DeleteObject>;
using DeviceContext = TUniqueHandle<HDC, DeleteDC>;

constexpr const char* kSystemIconScheme = "winsysicon";
constexpr const char* kIconFileScheme = "iconfile";
constexpr const char* kResourceIconScheme = "winresicon";
constexpr const char* kEmbeddedIconScheme = "embeddedresourceicon";
constexpr const char* kModuleResourceScheme = "winModRes";
constexpr const char* kHandleScheme = "winHandle";
constexpr const char* kFileScheme = "file";

constexpr DWORD kModuleNameLength = 2000;
constexpr int kSmallIconSize = 16;
constexpr int kBitsPerPixel = 32;
constexpr int kBytesPerPixel = 4;
constexpr const wchar_t kWholeIconFile[] = L"-1";

// The program's own path serves only as a file that exists: SHGFI_SYSICONINDEX makes the call
// return the system's list of small icons. That list belongs to the system and must not be
// destroyed.
HIMAGELIST getSystemImageList() {
    wchar_t program[kModuleNameLength] = {};
    GetModuleFileNameW(nullptr, program, kModuleNameLength);
    SHFILEINFOW info{};
    return reinterpret_cast<HIMAGELIST>(
        SHGetFileInfoW(program, 0, &info, sizeof(info), SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
}

CError loadError(const IURI* uri) {
    return CError(localize("tavo.gui.win32.CIconFactory.loadIcon", "Error loading icon '%URI%'.")
                      .replace("%URI%", uri->toString()));
}

CError resourceLoadError(const IURI* uri) {
    CStringFormat format("CIconFactory::loadIcon: ResourceIcon with URI: %s could not be loaded");
    format << uri->toString();
    return CError(format.getResult());
}

String pathWithoutSlash(const IURI* uri) {
    const String path = uri->getPath();
    return path->startsWithUTF16(L"/") ? path.substring(1) : path;
}

void writeInt32(IOutStream& stream, int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    const uint8_t bytes[] = {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8),
                             static_cast<uint8_t>(bits >> 16), static_cast<uint8_t>(bits >> 24)};
    stream.write(bytes, sizeof(bytes));
}

// Returns null when a GDI object cannot be made. CreateIconIndirect copies both bitmaps, so the
// ones made here are freed on every way out.
HICON makeIcon(const EmbeddedIconImage& image) {
    const DeviceContext context(CreateCompatibleDC(nullptr));
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    format.bmiHeader.biWidth = image.width;
    format.bmiHeader.biHeight = -image.rows; // top row first
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = kBitsPerPixel;
    format.bmiHeader.biCompression = BI_RGB;
    format.bmiHeader.biSizeImage = static_cast<DWORD>(image.pixels.size());
    void* pixels = nullptr;
    const Bitmap color(CreateDIBSection(context.get(), &format, DIB_RGB_COLORS, &pixels, nullptr, 0));
    const Bitmap mask(CreateBitmap(image.width, image.rows, 1, 1, nullptr));
    if (!context || !color || !pixels || !mask)
        return nullptr;
    // Rows of 32-bit pixels need no padding, so one copy fills the section; it fits only while the
    // image holds at most width * rows * 4 bytes.
    std::memcpy(pixels, image.pixels.data(), image.pixels.size());
    GdiFlush();
    ICONINFO parts{TRUE, 0, 0, mask.get(), color.get()};
    return CreateIconIndirect(&parts);
}

} // namespace

CIconFactory::CIconFactory()
    : CIconFactory(isWindowsVersionAtLeast(6, 0, WindowsVersion::kNever, WindowsVersion::kNever)) {}

CIconFactory::CIconFactory(bool vistaOrLater) : imageList_(getSystemImageList()), vistaOrLater_(vistaOrLater) {}

// The width and height count only for the winresicon scheme; the other loaders take the system's
// small icon size or the size of the embedded image.
P<IIcon> CIconFactory::loadIcon(const IURI* uri, int32_t width, int32_t height) {
    if (!uri)
        throw CInvalidArgError("uri", "loadIcon", this);
    IconHandle icon;
    if (uri->isScheme(kSystemIconScheme))
        icon.reset(loadSystemIcon(uri));
    else if (uri->isScheme(kIconFileScheme))
        icon.reset(loadIconFile(uri));
    else if (uri->isScheme(kResourceIconScheme))
        icon.reset(loadResourceIcon(uri, width, height));
    else if (uri->isScheme(kEmbeddedIconScheme))
        icon.reset(loadEmbeddedIcon(uri));
    else
        icon.reset(loadImageForURI(uri, GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    if (!icon)
        throw loadError(uri);
    // The guard lets go only after the new icon holds the handle: if createObject throws, the
    // guard still destroys it, and after detach() it is not destroyed twice.
    P<IIcon> loaded = createObject<CIcon>(icon.get(), true);
    static_cast<void>(icon.detach());
    return loaded;
}

HICON CIconFactory::loadSystemIcon(const IURI* uri) const {
    // The part after the scheme is a zero-based place in the image list. Text that is no number
    // throws CParseError out of loadIcon(), unlike a bad index in loadIconFile(), which ends in
    // the loading error.
    const int32_t index = CInt::parse(uri->getSchemeSpecificPart());
    return ImageList_GetIcon(imageList_, index, ILD_TRANSPARENT);
}

HICON CIconFactory::loadIconFile(const IURI* uri) const {
    const std::wstring file = pathFromURI(getIconFileFileURI(uri).get(), false).toWide();
    const String fragment = uri->getFragment();
    if (fragment.isEmpty() || fragment == kWholeIconFile)
        return static_cast<HICON>(LoadImageW(nullptr, file.c_str(), IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                             GetSystemMetrics(SM_CYSMICON), LR_LOADFROMFILE));
    // LoadImageW loads whole files only; an icon inside a module or an icon library is found by its index.
    int32_t index = 0;
    try {
        index = CInt::parse(fragment);
    } catch (const CParseError&) {
        return nullptr;
    }
    HICON small = nullptr;
    const UINT count = ExtractIconExW(file.c_str(), index, nullptr, &small, 1);
    // ExtractIconExW reports some failures as UINT_MAX, which a test for zero alone would take for
    // success.
    return count != 0 && count != UINT_MAX ? small : nullptr;
}

HICON CIconFactory::loadResourceIcon(const IURI* uri, int32_t width, int32_t height) const {
    const ResourceIconPath location = splitResourceIconPath(uri->getPath());
    const std::wstring file = pathFromURI(makeURIFromPath(kFileScheme, location.module).get(), false).toWide();
    HICON icon = nullptr;
    // Either measure at 16 asks for the small icon: 16 by 0 gives the small one, 32 by 32 the
    // large one. Only one out pointer is passed, so there is a single handle to look after.
    const bool small = width == kSmallIconSize || height == kSmallIconSize;
    const UINT count =
        ExtractIconExW(file.c_str(), location.index, small ? nullptr : &icon, small ? &icon : nullptr, 1);
    if (!icon || count == 0 || count == UINT_MAX) {
        // The exception leaves no one to return the handle to, so one that came with a bad count
        // is destroyed here.
        const IconHandle stray(icon);
        throw resourceLoadError(uri);
    }
    return icon;
}

HICON CIconFactory::loadEmbeddedIcon(const IURI* uri) const {
    EmbeddedIconImage image;
    if (!decodeEmbeddedIcon(uri->getPath(), image))
        return nullptr;
    return makeIcon(image);
}

HICON CIconFactory::loadImageForURI(const IURI* uri, int width, int height, UINT flags) const {
    if (uri->isScheme(kModuleResourceScheme)) {
        const String authority = uri->getAuthority();
        // No authority means the program itself; otherwise the authority is the module's handle
        // written as a number, and that module must still be loaded.
        const HMODULE module = authority.isEmpty()
                                   ? GetModuleHandleW(nullptr)
                                   : reinterpret_cast<HMODULE>(static_cast<uintptr_t>(CInt64::parse(authority)));
        if (!uri->hasPath())
            return nullptr;
        // LoadImageW reads a name such as #101 as the number of a resource; the URI spells it
        // *101, since # would begin its fragment.
        const std::wstring name = pathWithoutSlash(uri).replace(L"*", L"#").toWide();
        return static_cast<HICON>(LoadImageW(module, name.c_str(), IMAGE_ICON, width, height, flags));
    }
    if (uri->isScheme(kHandleScheme)) {
        // A carrier gives up its handle, which passes to the new icon without a copy. When it has
        // none to give, the path is read instead.
        if (const auto* carrier = cast<CWin32IconHandleURI>(uri))
            if (const HICON handle = carrier->releaseHandle())
                return handle;
        if (!uri->hasPath())
            return nullptr;
        // Someone else owns this handle, and may destroy it while the icon lives: the icon gets a copy of its own.
        try {
            return CopyIcon(
                reinterpret_cast<HICON>(static_cast<uintptr_t>(CInt64::parseUnsigned(pathWithoutSlash(uri)))));
        } catch (const CParseError&) {
            return nullptr;
        }
    }
    const String path = pathFromURI(uri, false);
    if (path.isEmpty())
        return nullptr;
    return static_cast<HICON>(
        LoadImageW(nullptr, path.toWide().c_str(), IMAGE_ICON, width, height, flags | LR_LOADFROMFILE));
}

P<IURI> CIconFactory::getStockIconURI(int32_t id) const {
    return makeURIFromString(getStockIconText(id, vistaOrLater_));
}

P<IURI> CIconFactory::createEmbeddedIconURI(const void* pixels, int32_t strideBytes, int32_t rows) const {
    constexpr const char* method = "CIconFactory::createEmbeddedIconURI";
    // The absolute value of INT32_MIN does not fit in an int32_t, so this test must come before
    // std::abs.
    if (strideBytes == INT32_MIN)
        throw CInvalidArgError("strideBytes", method, this);
    if (!pixels && rows > 0 && strideBytes != 0)
        throw CInvalidArgError("pixels", method, this);
    // The stride may be negative, for a picture stored bottom row first: pixels then points at the
    // top row, and -64 steps back 64 bytes for each next row. The width comes from the stride, so
    // padding would count as pixels.
    const int32_t rowBytes = std::abs(strideBytes);
    const P<CStringOutStream> text = createObject<CStringOutStream>();
    const P<CBase64OutStream> encoder = createObject<CBase64OutStream>(text);
    // A stride of 64 with 16 rows writes 16 and 16, then 16 times 64 bytes: 1032 bytes before
    // Base64.
    writeInt32(*encoder, rowBytes / kBytesPerPixel);
    writeInt32(*encoder, rows);
    for (int32_t row = 0; row < rows; ++row)
        encoder->write(static_cast<const uint8_t*>(pixels) + ptrdiff_t{row} * strideBytes, rowBytes);
    // Closing writes the last group, and keeps the encoder from writing all of it again when it goes.
    encoder->close();
    return makeURIFromPath(kEmbeddedIconScheme, text->getString());
}

} // namespace tavo::win32

namespace tavo {

P<IIconFactory> createIconFactory() {
    return createObject<win32::CIconFactory>();
}

P<IIconFactory>& getIconFactory() {
    return getSingleton<createIconFactory>();
}

} // namespace tavo
