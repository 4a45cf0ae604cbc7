#pragma once

#include <string>

#include "Arguments.h"
#include "plugin/api/IZELPlugin.h"

// All that it takes to host the plug-in.
namespace zel2::host {

using namespace common;

inline constexpr SourceOptions kDefaultSourceOptions{.nSampleRate = 48000, .nChannels = 2, .nBytesPerSample = 2};

enum class Threading { Off, On };

// Loads the DLL from beside the program, for a host that allows every codec.
P<IZELPlugin> loadPlugin(Threading threading = Threading::Off);

// From a path in UTF-8, as the user's shell understands it.
P<IURI> uriFromArgument(const std::string& path);

// The defaults, changed by --rate, --channels, --bytes and --max.
SourceOptions getSourceOptions(const CArguments& arguments);

} // namespace zel2::host
