#include "data/stream/IStreamManager.h"

#include "core/object/CGlobalObjFactory.h"

namespace tavo {

P<IStreamManager>& getStreamManager() {
    return getSingleton<createStreamManager>();
}

P<IInStream> openInputStream(const IURI* uri, ShareMode shareMode) {
    return getStreamManager()->openInStream(uri, shareMode);
}

P<IOutStream> openOutputStream(const IURI* uri, ShareMode shareMode, OpenMode openMode, bool deleteOnClose) {
    return getStreamManager()->openOutStream(uri, shareMode, openMode, deleteOnClose);
}

} // namespace tavo
