#include "data/stream/CTextFileReader.h"

#include "core/error/Errors.h"
#include "data/memory/IMemoryBlock.h"
#include "data/stream/CMemoryIOStream.h"
#include "data/stream/IStreamManager.h"

namespace tavo {
namespace {

constexpr int kCopyBufferSize = 1024;

String loadText(IInStream* in, TextEncoding encoding) {
    if (!in)
        throw CInvalidArgError("inStream", "CTextFileReader::CTextFileReader");
    const auto copy = createObject<CMemoryIOStream>();
    copy->copyFrom(in, nullptr, kCopyBufferSize, nullptr);
    const auto* bytes = static_cast<const char*>(copy->getMemoryBlock()->getConstData());
    return decodeTextFile({bytes, static_cast<size_t>(copy->getSize())}, encoding);
}

} // namespace

CTextFileReader::CTextFileReader(const IURI* uri, TextEncoding encoding)
    : CTextFileReader(openInputStream(uri, ShareMode::ReadWrite).get(), encoding) {}

CTextFileReader::CTextFileReader(IInStream* inStream, TextEncoding encoding)
    : text_(loadText(inStream, encoding)), inStream_(inStream), lines_(createObject<CStringLineTokenizerEnum>(text_)) {}

void CTextFileReader::reset() {
    lines_ = createObject<CStringLineTokenizerEnum>(text_);
}

String CTextFileReader::readLine() {
    if (!hasMoreLines())
        throw CException("Error readline. No more lines to read");
    return lines_->nextElement();
}

String CTextFileReader::readAll() {
    // Appending to a String would copy all that came before, line after line.
    std::wstring joined;
    while (hasMoreLines()) {
        if (!joined.empty())
            joined += L'\n';
        joined += lines_->nextElement().toWide();
    }
    return String::fromWide(joined);
}

int CTextFileReader::getLineCount() const {
    int count = 0;
    for (CStringLineTokenizerEnum lines(text_); lines.hasMoreElements(); lines.nextElement())
        ++count;
    return count;
}

} // namespace tavo
