#pragma once

#include <cstdint>

#include "core/object/CObject.h"
#include "data/stream/Streams.h"
#include "plugin/api/Base.h"

namespace zel2::x264::metadata {

// As it stands in the file, little-endian. Times count frames.
#pragma pack(push, 1)
struct Record {
    uint8_t isKeyFrame;
    int64_t pts;
    int64_t dts;
};
#pragma pack(pop)
static_assert(sizeof(Record) == 17);

// Reads "<video>.metadata", which holds one record for each packet of a raw H.264 file, and nothing else.
class CX264MetadataReader : public CObject {
public:
    explicit CX264MetadataReader(const IURI* videoUri);

    // Starts at the first record. Throws CFileNotFoundError.
    void reopen();
    void close();
    // Only while open. Throws CError after the last record, and CEndOfStreamError for one that is cut short.
    Record read();

private:
    P<IURI> uri_;
    P<IInStream> stream_;
};

} // namespace zel2::x264::metadata
