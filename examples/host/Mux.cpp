#include <algorithm>

#include "Arguments.h"
#include "Commands.h"
#include "Console.h"
#include "Output.h"

namespace zel2::host {
namespace {

// A terminal sees the time advance; a script gets the last one.
class CMuxProgress : public CObject, public virtual IMuxProgress {
public:
    void reportTime(double seconds) override {
        line_.show(seconds);
        reached_ = std::max(reached_, seconds);
    }

    double getReached() const { return reached_; }

private:
    CProgress line_{-1};
    double reached_ = 0;
};

} // namespace

void mux(std::span<const std::string> words) {
    const CArguments arguments(words);
    const std::vector<std::string>& files = arguments.getFiles(2, SIZE_MAX, "OUT and at least one IN");
    const P<IZELPlugin> plugin = loadPlugin();

    const MuxerOptions options;
    const P<IMuxer> muxer = plugin->createMuxer(uriFromArgument(files[0]).get(), &options);
    // Holding the inputs also reports a missing one at once, for which the muxer would wait ten seconds.
    std::vector<P<IInStream>> holds;
    for (const std::string& path : std::span(files).subspan(1)) {
        const P<IURI> uri = uriFromArgument(path);
        holds.push_back(holdInput(uri.get()));
        muxer->addInput(uri.get());
    }
    checkOutput(*plugin, files[0]);

    const auto progress = createObject<CMuxProgress>();
    muxer->mux(progress.get());
    printLine("muxed up to " + std::to_string(progress->getReached()));
}

} // namespace zel2::host
