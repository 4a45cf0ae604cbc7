#include "data/stream/StringStreams.h"

#include <string_view>

#include "core/error/ByteCount.h"
#include "data/memory/CMemoryBlock.h"

namespace tavo {
namespace {

constexpr int kDefaultBlockSize = 0xFFFF;

template <class Char>
P<CMemoryIOStream> streamOverCopy(const Char* text) {
    if (!text)
        throw CInvalidArgError("text", "CStringInStream::CStringInStream");
    const int size = toByteCount(std::basic_string_view(text).size() * sizeof(Char));
    return newMemoryIOStream(createObject<CMemoryBlock>(size, text));
}

} // namespace

CStringInStream::CStringInStream(const char* text) : TStreamWrapper(streamOverCopy(text)) {}

CStringInStream::CStringInStream(const wchar_t* text) : TStreamWrapper(streamOverCopy(text)) {}

CStringOutStream::CStringOutStream(int blockSize) : TStreamWrapper(newMemoryIOStream()) {
    inner_->getMemoryBlock()->reserve(blockSize == 0 ? kDefaultBlockSize : blockSize);
}

String CStringOutStream::getString() const {
    const P<IMemoryBlock> block = inner_->getMemoryBlock();
    return String::fromCP(static_cast<const char*>(block->getConstData()), block->getSize());
}

} // namespace tavo
