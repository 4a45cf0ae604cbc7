#pragma once

#include "core/object/CObject.h"
#include "plugin/api/IZELPlugin.h"

namespace zel2::ffmpeg {

// What the DLL's export hands to the host. Making one connects the base library's log to the host's; destroying one
// disconnects the logs of all.
class CPlugin : public CObject, public virtual common::IZELPlugin {
public:
    // Throws CInvalidArgError for a null host.
    explicit CPlugin(common::IPluginHost* host);
    ~CPlugin() override;

    String getName() const override;
    int getVersion() const override;
    P<common::IPluginExtensions> getExtensions(unsigned flags) override;
    P<common::ISource> createSource(const IURI* uri, unsigned flags, unsigned reserved,
                                    const common::SourceOptions* options) override;
    P<common::IFormat> createFormat(const IURI* uri, unsigned flags, unsigned reserved,
                                    const common::FormatOptions* options) override;
    P<common::IMuxer> createMuxer(const IURI* uri, const common::MuxerOptions* options) override;

private:
    P<common::IPluginHost> host_;
};

} // namespace zel2::ffmpeg
