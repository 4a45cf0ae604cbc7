#include "data/stream/CBufferedIOStream.h"

#include <algorithm>
#include <cstring>

#include "core/error/ByteCount.h"

namespace tavo {

void CBufferedIOStream::appendBlock(const IMemoryBlock* block) {
    const int size = block->getSize();
    if (size == 0)
        return;
    queue_.push_back({block, 0, size});
    size_ += size;
}

void CBufferedIOStream::clear() {
    queue_.clear();
    size_ = 0;
}

void CBufferedIOStream::write(const void* data, int count) {
    requireNotNegative(count, "count", "CBufferedIOStream::write");
    if (count == 0)
        return;
    const P<IMemoryBlock> block = manager_ ? manager_->getMemoryBlock(count) : makeMemoryBlock(count);
    std::memcpy(block->getData(), data, count);
    appendBlock(block.get());
}

int CBufferedIOStream::consume(char* buffer, int count) {
    requireNotNegative(count, "count", "CBufferedIOStream::read");
    int done = 0;
    while (done < count && !queue_.empty()) {
        Piece& piece = queue_.front();
        // Another holder may have shrunk the block.
        const int end = std::clamp(piece.block->getSize(), piece.begin, piece.end);
        const int step = std::min(count - done, end - piece.begin);
        if (buffer && step > 0)
            std::memcpy(buffer + done, static_cast<const char*>(piece.block->getConstData()) + piece.begin, step);
        done += step;
        piece.begin += step;
        size_ -= step;
        if (piece.begin == end) {
            size_ -= piece.end - end;
            queue_.pop_front();
        }
    }
    return done;
}

} // namespace tavo
