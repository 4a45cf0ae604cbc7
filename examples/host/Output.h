#pragma once

#include <string>

#include "Host.h"

// What the commands that write media share. Paths are UTF-8.
namespace zel2::host {

// Whether the plug-in offers the file's extension for these PluginFlags.
bool offersExtension(IZELPlugin& plugin, unsigned flags, const IURI* uri);

// The plug-in empties a file before it looks at the extension, so a slip of the user's is caught here, with
// CUsageError. So is an output that cannot be replaced because it is open, as an input held by holdInput is.
P<IURI> checkOutput(IZELPlugin& plugin, const std::string& path);

// While the result lives, nothing can write to the file, under whatever name.
P<IInStream> holdInput(const IURI* uri);

// For a fair picture; `bitRate` 0 picks one that suits the size and the rate.
FormatOptions makeVideoOptions(int width, int height, int rateNumerator, int rateDenominator, int bitRate = 0);
// For this PCM; `bitRate` 0 picks one that every codec takes.
FormatOptions makeAudioOptions(const SourceOptions& pcm, int bitRate = 0);

P<IVideoFormat> openVideoFormat(IZELPlugin& plugin, const IURI* uri, const FormatOptions& options);
P<IAudioFormat> openAudioFormat(IZELPlugin& plugin, const IURI* uri, const FormatOptions& options);

// A file that is removed at the end. It must be new, so that it cannot be one of the user's.
class CScratchFile {
public:
    explicit CScratchFile(const std::string& path);
    CScratchFile(const CScratchFile&) = delete;
    ~CScratchFile();

    const IURI* getUri() const { return uri_.get(); }

private:
    const P<IURI> uri_;
    const std::wstring path_;
};

} // namespace zel2::host
