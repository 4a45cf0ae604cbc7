#pragma once

#include <cstdint>

#include "plugin/CPluginExtensions.h"
#include "plugin/ffmpeg/FFmpeg.h"

// The file extensions that the plug-in offers under a codec mask, and the containers that write them. Flags are
// common::PluginFlags. Nothing is cached, since the host may change its mask at any time.
namespace zel2::ffmpeg {

// From a fixed table: kReadVideo gives those of video files, and kReadAudio all, since any of them may hold audio.
P<common::CPluginExtensions> getBuiltinExtensions(unsigned flags, uint64_t mask);

// In the order of FFmpeg's containers, for kWriteVideo and kWriteAudio. One without a MIME type counts as both.
P<common::CPluginExtensions> getOutputFormatExtensions(unsigned flags, uint64_t mask);

// The extension may have a dot, and any case. Null unless getOutputFormatExtensions() lists it.
const AVOutputFormat* findOutputFormatForExtension(const String& extension, uint64_t mask);

} // namespace zel2::ffmpeg
