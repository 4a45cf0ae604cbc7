#include "win32/files/IconURIs.h"

#include <windows.h>

#include <array>
#include <iterator>

#include "core/error/Errors.h"
#include "core/text/CStringFormat.h"
#include "data/stream/Base64Streams.h"
#include "data/stream/StreamErrors.h"
#include "data/stream/StringStreams.h"
#include "data/uri/CURI.h"
#include "data/uri/IPathes.h"
#include "data/values/Scalars.h"
#include "win32/files/CWin32IconHandleURI.h"

namespace tavo::win32 {
namespace {

constexpr const char* kFileScheme = "file";
constexpr const char* kIconFileScheme = "iconfile";
constexpr wchar_t kIndexSeparator = L',';

constexpr int kHeaderBytes = 8;
constexpr int kBytesPerPixel = 4;
constexpr int kDecodeStep = 4096;

struct StockIcon {
    const char* vistaOrLater;
    const char* older;
};

// By id. Vista moved most of the shell's icons to imageres.dll.
constexpr std::array<StockIcon, 13> kStockIcons{{
    {"winresicon:shell32.dll,-1", "winresicon:shell32.dll,-1"},
    {"winresicon:imageres.dll,-2", "winresicon:shell32.dll,-2"},
    {"winresicon:imageres.dll,-15", "winresicon:shell32.dll,-3"},
    {"winresicon:imageres.dll,-5", "winresicon:shell32.dll,-4"},
    {"winresicon:imageres.dll,-4", "winresicon:shell32.dll,-5"},
    {"winresicon:imageres.dll,-25", "winresicon:shell32.dll,-18"},
    {"winresicon:imageres.dll,-113", "winresicon:shell32.dll,-236"},
    {"winresicon:imageres.dll,-1024", "winresicon:shell32.dll,-44"},
    {"winresicon:shell32.dll,-242", "winresicon:shell32.dll,-242"},
    {"winresicon:shell32.dll,-299", "winresicon:shell32.dll,-299"},
    {"winresicon:imageres.dll,-61", "winresicon:shell32.dll,-302"},
    {"winresicon:shell32.dll,-319", "winresicon:shell32.dll,-319"},
    {"winresicon:explorer.exe,-101", "winresicon:explorer.exe,-101"},
}};
constexpr const char* kUnknownStockIcon = "winresicon:shell32,-1";

int32_t readInt32(const uint8_t* bytes) {
    return static_cast<int32_t>(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24);
}

std::vector<uint8_t> decodeBase64Text(const String& text) {
    const String codePage = String::toCP(text);
    CBase64InStream decoder(createObject<CStringInStream>(static_cast<const char*>(codePage->getData())));
    std::vector<uint8_t> bytes;
    for (int read = 1; read > 0;) {
        const size_t done = bytes.size();
        bytes.resize(done + kDecodeStep);
        read = decoder.read(bytes.data() + done, kDecodeStep);
        bytes.resize(done + read);
    }
    return bytes;
}

} // namespace

P<IURI> makeSysIconURI(int32_t index) {
    CStringFormat format("winsysicon:%d");
    format.doInt(index, true);
    return makeURIFromString(format.getResult());
}

P<IURI> makeIconFileURI(const String& path, int32_t index) {
    const P<IURI> file = uriFromPath(path);
    return createObject<CURI>(kIconFileScheme, file->getPath(), file->getHost(), nullString, nullString, nullString,
                              CInt::toString(index));
}

P<IURI> makeIconHandleURI(HICON icon) {
    return createObject<CWin32IconHandleURI>(icon);
}

String getStockIconText(int32_t id, bool vistaOrLater) {
    if (id < 0 || id >= std::ssize(kStockIcons))
        return kUnknownStockIcon;
    return vistaOrLater ? kStockIcons[id].vistaOrLater : kStockIcons[id].older;
}

ResourceIconPath splitResourceIconPath(const String& path) {
    const std::wstring text = path.toWide();
    const size_t comma = text.rfind(kIndexSeparator);
    if (comma == text.npos)
        return {path, 0};
    ResourceIconPath split{String::fromWide(std::wstring_view(text).substr(0, comma)), 0};
    try {
        split.index = CInt::parse(String::fromWide(std::wstring_view(text).substr(comma + 1)));
    } catch (const CParseError&) {
        // The module's first icon, as for a path without an index.
    }
    return split;
}

P<IURI> getIconFileFileURI(const IURI* iconFile) {
    return createObject<CURI>(kFileScheme, iconFile->getPath(), iconFile->getHost());
}

bool decodeEmbeddedIcon(const String& text, EmbeddedIconImage& image) {
    std::vector<uint8_t> bytes = decodeBase64Text(text);
    if (bytes.size() < kHeaderBytes)
        throw CEndOfStreamError();
    const int32_t width = readInt32(bytes.data());
    const int32_t rows = readInt32(bytes.data() + 4);
    if (width <= 0 || rows <= 0)
        return false;
    // In 64 bits, so that no size wraps round to a small one.
    const int64_t pixelBytes = int64_t{width} * rows * kBytesPerPixel;
    if (pixelBytes > std::ssize(bytes) - kHeaderBytes)
        throw CEndOfStreamError();
    bytes.erase(bytes.begin(), bytes.begin() + kHeaderBytes);
    bytes.resize(static_cast<size_t>(pixelBytes));
    image = {width, rows, std::move(bytes)};
    return true;
}

} // namespace tavo::win32
