#pragma once

#include "plugin/api/CZELError.h"
#include "plugin/api/IFormat.h"
#include "plugin/api/IMuxer.h"
#include "plugin/api/IPluginExtensions.h"
#include "plugin/api/IPluginHost.h"
#include "plugin/api/ISource.h"

// The one header that a host needs. Release everything that came from the DLL, strings and errors included, before
// unloading it.
namespace zel2::common {

enum PluginFlags : unsigned {
    kReadVideo = 0x1,
    kReadAudio = 0x2,
    kWriteVideo = 0x8,
    kWriteAudio = 0x10,
    kWriteAnything = 0x40, // for getExtensions only
};

// What it creates may outlive it, and opens nothing until it is told to.
//
// An option record begins with its own size. A shorter one reads as zero from there on; a longer one, or a null
// pointer, is all zero.
class IZELPlugin : public virtual IBase {
public:
    virtual String getName() const = 0;
    virtual int getVersion() const = 0;
    // The extensions that the host's codec mask allows for these PluginFlags.
    virtual P<IPluginExtensions> getExtensions(unsigned flags) = 0;
    // kReadVideo and kReadAudio say which streams are wanted. Cast the result to IVideoSource and IAudioSource.
    virtual P<ISource> createSource(const IURI* uri, unsigned flags, unsigned reserved,
                                    const SourceOptions* options) = 0;
    // Null without kWriteVideo or kWriteAudio. Cast the result to IVideoFormat or IAudioFormat.
    virtual P<IFormat> createFormat(const IURI* uri, unsigned flags, unsigned reserved,
                                    const FormatOptions* options) = 0;
    virtual P<IMuxer> createMuxer(const IURI* uri, const MuxerOptions* options) = 0;
};

// The DLL's only export. Make and release plug-in objects on one thread at a time.
inline constexpr const char* kPluginEntryPoint = "zel2_pluginCreate";
using PluginEntryPoint = P<IZELPlugin> (*)(IPluginHost* host);

} // namespace zel2::common
