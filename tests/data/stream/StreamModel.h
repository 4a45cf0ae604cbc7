/*
 * Serves as the reference for random stream tests: it holds the expected bytes and the read
 * position, rolls the dice, and checks a read or skip against both. Tests fill the bytes first,
 * and move the position themselves for operations that the model does not perform.
 */
#pragma once

#include <algorithm>
#include <array>
#include <random>
#include <string>

#include "data/stream/StreamErrors.h"
#include "data/stream/Streams.h"
#include "tests/support/Matchers.h"

namespace tavo {

inline std::string readUpTo(IInStream& in, int count) {
    std::string bytes(count, '?');
    bytes.resize(in.read(bytes.data(), count));
    return bytes;
}

// What a stream should hold, and the dice for a repeatable sequence of operations on it.
class StreamModel {
public:
    explicit StreamModel(int seed) : random_(seed) {}

    // The C++ standard fixes the engine's sequence, so a seed repeats the same run everywhere. The
    // limit must be above 0.
    int roll(int limit) { return static_cast<int>(random_() % limit); }

    // Of few values, so that searches meet near misses.
    std::string randomBytes(int count) {
        std::string result(count, '\0');
        std::ranges::generate(result, [this] { return "\0ab\xFF"[roll(4)]; });
        return result;
    }

    int getSize() const { return static_cast<int>(bytes.size()); }

    // Checks one of the six reads and skips.
    void consumeFrom(IInStream& in) {
        const int count = roll(12);
        const std::string expected = bytes.substr(position, count);
        const int available = static_cast<int>(expected.size());
        // Moves on even if the call below throws: a full read that falls short still uses up what
        // was left.
        position += available;

        const bool skips = roll(2);
        const int form = roll(3);
        // One byte more than asked for, to show a write past the end. With 5 bytes left and a
        // count of 11, the buffer must hold those 5 and then 7 question marks.
        std::string buffer(count + 1, '?');
        const auto consume = [&] {
            constexpr std::array kReads{&IInStream::readFully, &IInStream::read, &IInStream::readBytes};
            constexpr std::array kSkips{&IInStream::skipFully, &IInStream::skip, &IInStream::skipBytes};
            return skips ? (in.*kSkips[form])(count) : (in.*kReads[form])(buffer.data(), count);
        };
        if (form == 0 && available < count)
            EXPECT_THROW(consume(), CEndOfStreamError);
        else
            EXPECT_EQ(consume(), available);
        if (!skips) {
            EXPECT_EQ(buffer, expected + std::string(count + 1 - available, '?'));
        }
    }

    std::string bytes;
    int position = 0;

private:
    std::mt19937 random_;
};

} // namespace tavo
