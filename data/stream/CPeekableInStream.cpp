#include "data/stream/CPeekableInStream.h"

#include <algorithm>
#include <string_view>

#include "core/error/ByteCount.h"
#include "core/thread/ISignal.h"
#include "data/memory/IMemoryBlock.h"

namespace tavo {
namespace {

// The signal is asked between candidates, so the first one is always compared.
int64_t indexOf(std::string_view text, std::string_view pattern, const ISignal* cancel) {
    for (size_t index = 0;; ++index) {
        index = text.find(pattern.substr(0, 1), index);
        if (index == std::string_view::npos)
            return -1;
        if (text.substr(index).starts_with(pattern))
            return static_cast<int64_t>(index);
        if (cancel && cancel->isSet())
            return -1;
    }
}

} // namespace

int64_t CPeekableInStream::getPosition() const {
    peeked_ = 0;
    return getPeekPosition();
}

bool CPeekableInStream::isEOF() const {
    peeked_ = 0;
    return getBuffered() == 0 && inner_->isEOF();
}

int CPeekableInStream::peek(void* buffer, int count) {
    requireNotNegative(count, "count", "CPeekableInStream::peek");
    const int delivered = lookAhead(peeked_, count);
    std::copy_n(getUnread() + peeked_, delivered, static_cast<char*>(buffer));
    peeked_ += delivered;
    return delivered;
}

int64_t CPeekableInStream::getPeekPosition() const {
    return inner_->getPosition() - getBuffered() + peeked_;
}

int64_t CPeekableInStream::peekIndexOf(const IMemoryBlock* pattern, int lookahead, const ISignal* cancel) {
    requireNotNegative(lookahead, "lookahead", "CPeekableInStream::peekIndexOf");
    const int offset = std::exchange(peeked_, 0);
    const int count = lookAhead(offset, lookahead);
    return indexOf(std::string_view(getUnread() + offset, count),
                   std::string_view(static_cast<const char*>(pattern->getConstData()), pattern->getSize()), cancel);
}

int CPeekableInStream::readWith(int (IInStream::*readSource)(void*, int), void* buffer, int count) {
    const char* unread = getUnread();
    const int taken = takeBuffered(count);
    char* rest = std::copy_n(unread, taken, static_cast<char*>(buffer));
    return taken < count ? taken + (*inner_.*readSource)(rest, count - taken) : count;
}

int CPeekableInStream::skipWith(int (IInStream::*skipSource)(int), int count) {
    const int taken = takeBuffered(count);
    return taken < count ? taken + (*inner_.*skipSource)(count - taken) : count;
}

int CPeekableInStream::takeBuffered(int count) {
    requireNotNegative(count, "count", "CPeekableInStream::read");
    peeked_ = 0;
    const int taken = std::min(count, getBuffered());
    begin_ += taken;
    return taken;
}

int CPeekableInStream::lookAhead(int offset, int count) {
    const int missing = count - (getBuffered() - offset);
    if (missing > 0) {
        makeRoom(missing);
        end_ += inner_->read(buffer_.data() + end_, missing);
    }
    return std::min(count, getBuffered() - offset);
}

// Reuses the room of what was read, or a reader that always peeks ahead would end up holding the whole source.
void CPeekableInStream::makeRoom(int count) {
    if (count <= std::ssize(buffer_) - end_)
        return;
    buffer_.erase(buffer_.begin(), buffer_.begin() + begin_);
    end_ -= std::exchange(begin_, 0);
    buffer_.resize(toByteCount(int64_t{end_} + count));
}

} // namespace tavo
