#include "data/filesystem/IFileProgressListener.h"

#include "core/object/CObject.h"

namespace tavo {
namespace {

class CProgressRelay : public CObject, public virtual IProgressListener {
public:
    explicit CProgressRelay(IFileProgressListener* listener) : listener_(listener) {}

    bool onProgress(int64_t done, int64_t total) override { return listener_->onProgress(done, total); }

private:
    const P<IFileProgressListener> listener_;
};

} // namespace

P<IProgressListener> relayProgress(IFileProgressListener* listener) {
    if (!listener)
        return nullptr;
    return createObject<CProgressRelay>(listener);
}

} // namespace tavo
