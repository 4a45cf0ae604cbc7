/*
 * Reads fixed-size records in sequence from the file beside a video. The constructor only builds
 * the URI, so reopen() must come before read().
 */
#include "plugin/muxer/CX264MetadataReader.h"

#include "core/error/Errors.h"
#include "data/stream/IStreamManager.h"
#include "data/uri/CURI.h"

namespace zel2::x264::metadata {

CX264MetadataReader::CX264MetadataReader(const IURI* videoUri)
    : uri_(makeURIFromString(videoUri->toString() + ".metadata")) {}

void CX264MetadataReader::reopen() {
    stream_ = openInputStream(uri_.get(), ShareMode::Read);
}

void CX264MetadataReader::close() {
    stream_ = nullptr;
}

Record CX264MetadataReader::read() {
    if (stream_->isEOF())
        throw CError("CX264MetadataReader: file is eof");
    Record record = {};
    // Fills the packed struct byte for byte, so its layout is the file format.
    stream_->readFully(&record, sizeof(record));
    return record;
}

} // namespace zel2::x264::metadata
