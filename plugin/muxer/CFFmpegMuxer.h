#pragma once

#include <vector>

#include "plugin/api/IMuxer.h"
#include "plugin/api/IPluginHost.h"
#include "plugin/ffmpeg/COutputContainer.h"
#include "plugin/muxer/COutputTrack.h"

namespace zel2::ffmpeg {

// Copies the first stream of each input into one file, where all start together. Files are open only during mux(),
// however that ends. For one thread at a time.
class CFFmpegMuxer : public CObject, public virtual common::IMuxer {
public:
    CFFmpegMuxer(P<common::IPluginHost> host, const IURI* uri);

    bool queryFlag() const override { return false; }
    void addInput(const IURI* uri) override;
    void mux(common::IMuxProgress* progress) override;

private:
    void writeFile(common::IMuxProgress* progress);
    const AVOutputFormat& findFormat() const;
    std::vector<COutputTrack> writeHeader(COutputContainer& output) const;
    void copyPackets(COutputContainer& output, std::vector<COutputTrack>& tracks, common::IMuxProgress* progress);
    void closeInputs();

    P<common::IPluginHost> host_;
    P<IURI> uri_;
    std::vector<P<CFFmpegMuxerInput>> inputs_;
};

} // namespace zel2::ffmpeg
