#include "win32/system/CFileTimes.h"

#include "core/error/Errors.h"
#include "core/thread/KernelHandle.h"
#include "data/uri/IPathes.h"
#include "win32/system/FileTime.h"

namespace tavo::win32 {

CFileTimes::CFileTimes(const IURI* uri) : CFileTimes(read(uri)) {}

CFileTimes::CFileTimes(const Times& times) : tavo::CFileTimes(times.creation, times.lastAccess, times.lastWrite) {}

CFileTimes::Times CFileTimes::read(const IURI* uri) {
    String path;
    try {
        path = pathFromURI(uri, false);
    } catch (const CError&) {
        return {}; // no path can name it
    }
    const KernelHandle file(
        CreateFileW(path.toWide().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    FILETIME creation, lastAccess, lastWrite;
    if (!file || !GetFileTime(file.get(), &creation, &lastAccess, &lastWrite))
        return {};
    return {fileTimeToMilliseconds(&creation), fileTimeToMilliseconds(&lastAccess), fileTimeToMilliseconds(&lastWrite)};
}

P<IFileTimes> makeFileTimes(const IURI* uri) {
    return createObject<CFileTimes>(uri);
}

} // namespace tavo::win32
