#include "data/uri/IPathes.h"

namespace tavo {

String pathFromURI(const IURI* uri, bool keepNonFile) {
    return getPathes()->uriToPath(uri, keepNonFile);
}

P<IURI> uriFromPath(const String& path) {
    return getPathes()->pathToURI(path);
}

} // namespace tavo
