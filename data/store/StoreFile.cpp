#include "data/store/StoreFile.h"

#include <climits>

#include "core/error/Errors.h"
#include "data/stream/FileReplacement.h"
#include "data/stream/IStreamManager.h"

namespace tavo {

void writeStoreFile(const IURI* uri, std::string_view bytes) {
    if (bytes.size() > INT_MAX)
        throw CInvalidArgError("bytes", "writeStoreFile");
    if (replaceFileContent(uri, bytes) || rewriteFileInPlace(uri, bytes))
        return;
    const P<IOutStream> out = openOutputStream(uri, ShareMode::None, OpenMode::CreateAlways, false);
    out->write(bytes.data(), static_cast<int>(bytes.size()));
    out->flush();
    out->close();
}

} // namespace tavo
