#pragma once

#include "data/filesystem/CFileTimes.h"
#include "data/uri/IURI.h"

namespace tavo::win32 {

// The three times of a file as Windows keeps them, read once when the object is made. Make it with makeFileTimes().
class CFileTimes : public tavo::CFileTimes {
public:
    // A file that cannot be opened for reading, while another process writes it too, has all three times 0; this
    // never throws for it.
    explicit CFileTimes(const IURI* uri);

private:
    struct Times {
        int64_t creation = 0;
        int64_t lastAccess = 0;
        int64_t lastWrite = 0;
    };

    explicit CFileTimes(const Times& times);
    static Times read(const IURI* uri);
};

P<IFileTimes> makeFileTimes(const IURI* uri);

} // namespace tavo::win32
