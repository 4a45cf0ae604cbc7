/*
 * Checks outputs, holds inputs, fills in encoder options and opens formats for the commands that
 * write media. The checks rest on Windows' share modes: while an input is held, opening the same
 * file for writing fails. So a command must hold its inputs before it calls checkOutput, or an
 * output that is also an input goes unnoticed. Scratch files use the same trial opening, but to
 * create a file that did not exist.
 */
#include "Output.h"

#include <windows.h>

#include <algorithm>

#include "Arguments.h"
#include "core/error/Win32Error.h"
#include "core/object/Cast.h"
#include "data/stream/IStreamManager.h"
#include "data/uri/IPathes.h"

namespace zel2::host {
namespace {

constexpr int kGopSize = 12;
constexpr int kMaxBFrames = 2;
constexpr double kBitsPerPixel = 0.3;
// Small pictures need more bits for each pixel.
constexpr double kBaseBitRate = 500e3;
// Keeps the picked rate, and twice that rate, within the range of int.
constexpr double kHighestBitRate = 400e6;

// Opens the file for nobody else, and closes it again. Returns Windows' error code.
DWORD tryAlone(const std::wstring& path, DWORD disposition) {
    // Share mode 0 makes this fail with ERROR_SHARING_VIOLATION while another handle has the file
    // open for reading or writing.
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, disposition, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return GetLastError();
    CloseHandle(file);
    return ERROR_SUCCESS;
}

template <class Format>
P<Format> openFormat(IZELPlugin& plugin, const IURI* uri, unsigned flags, const FormatOptions& options) {
    const P<IFormat> format = plugin.createFormat(uri, flags, 0, &options);
    format->open();
    return castOrThrow<Format>(format.get());
}

} // namespace

bool offersExtension(IZELPlugin& plugin, unsigned flags, const IURI* uri) {
    const std::string wanted = uri->getExtension().toLowerCase().toStdString();
    const P<IPluginExtensions> extensions = plugin.getExtensions(flags);
    for (int i = 0; i < extensions->getExtensionCount(); ++i) {
        // The URI's extension has a dot and the list's entries do not. Only the URI's side is put
        // in lower case, so ".MP4" matches an entry "mp4".
        if ("." + extensions->getExtension(i).toStdString() == wanted)
            return true;
    }
    return false;
}

P<IURI> checkOutput(IZELPlugin& plugin, const std::string& path) {
    P<IURI> uri = uriFromArgument(path);
    if (!offersExtension(plugin, kWriteAnything, uri.get()))
        throw CUsageError("cannot write " + path + ": its extension names no format that the plug-in writes");
    // OPEN_EXISTING neither creates nor empties the file. A missing file, the usual case for an
    // output, gives another error code and passes.
    if (tryAlone(pathFromURI(uri.get(), false).toWide(), OPEN_EXISTING) == ERROR_SHARING_VIOLATION)
        throw CUsageError("cannot write " + path + ": it is an input, or open in another program");
    return uri;
}

P<IInStream> holdInput(const IURI* uri) {
    return openInputStream(uri, ShareMode::Read);
}

FormatOptions makeVideoOptions(int width, int height, int rateNumerator, int rateDenominator, int bitRate) {
    if (bitRate == 0) {
        // The leading 1.0 makes the whole product a double, which an int could not hold. For
        // 1280x720 at 25/1 it is 23,040,000 pixels a second, and the bit rate becomes 500,000 +
        // 6,912,000 = 7,412,000.
        const double pixelRate = 1.0 * width * height * rateNumerator / std::max(rateDenominator, 1);
        bitRate = std::min(kBaseBitRate + kBitsPerPixel * pixelRate, kHighestBitRate);
    }
    // A variable rate spends nothing on stuffing, and leaves room for the hard scenes.
    const int peakRate = std::min<int64_t>(int64_t{2} * bitRate, INT32_MAX);
    // The time base is the frame rate turned over, so one tick is one frame: 30000/1001 frames a
    // second give ticks of 1001/30000 seconds.
    return {.nWidth = width,
            .nHeight = height,
            .nGopSize = kGopSize,
            .nMaxBFrames = kMaxBFrames,
            .nVideoBitRate = bitRate,
            .nRcBufferSize = peakRate,
            .nTimeBaseNum = rateDenominator,
            .nTimeBaseDen = rateNumerator,
            .nAspectNum = 1,
            .nAspectDen = 1,
            .bVideoVbr = true,
            .nVideoMaxRate = peakRate};
}

FormatOptions makeAudioOptions(const SourceOptions& pcm, int bitRate) {
    // MP2 takes only certain rates, and lower ones below 32 kHz.
    const int perChannel = pcm.nSampleRate < 32000 ? 48000 : 96000;
    // Without a given rate, stereo at 48000 Hz gets 2 * 96000 = 192000 bits a second, and mono at
    // 22050 Hz gets 48000.
    return {.nSampleRate = pcm.nSampleRate,
            .nChannels = pcm.nChannels,
            .nBytesPerSample = pcm.nBytesPerSample,
            .nAudioBitRate = bitRate > 0 ? bitRate : perChannel * pcm.nChannels};
}

P<IVideoFormat> openVideoFormat(IZELPlugin& plugin, const IURI* uri, const FormatOptions& options) {
    return openFormat<IVideoFormat>(plugin, uri, kWriteVideo, options);
}

P<IAudioFormat> openAudioFormat(IZELPlugin& plugin, const IURI* uri, const FormatOptions& options) {
    return openFormat<IAudioFormat>(plugin, uri, kWriteAudio, options);
}

CScratchFile::CScratchFile(const std::string& path)
    : uri_(uriFromArgument(path)), path_(pathFromURI(uri_.get(), false).toWide()) {
    // CREATE_NEW fails if the file exists. The exception then leaves the constructor, so the
    // destructor does not run and the existing file is not deleted.
    if (const DWORD code = tryAlone(path_, CREATE_NEW); code != ERROR_SUCCESS)
        throw CError("cannot create " + String::fromUTF8(path) + ": " + win32::getSystemErrorText(code));
}

CScratchFile::~CScratchFile() {
    // Writers must have closed the file by now, as an open handle without delete sharing makes
    // this call fail, and its result is not read.
    DeleteFileW(path_.c_str());
}

} // namespace zel2::host
