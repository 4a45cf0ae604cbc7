#include "tests/support/Mutation.h"

#include <algorithm>
#include <random>

namespace tavo {
namespace {

// Parsers spend most of their decisions on the first bytes, so half the damage goes there.
constexpr size_t kHead = 2048;

class CMutator {
public:
    CMutator(std::string_view bytes, uint32_t seed, std::span<const std::string_view> words)
        : bytes_(bytes), random_(seed), words_(words) {}

    Mutation run() {
        for (uint32_t steps = 1 + below(4); steps > 0; --steps)
            step();
        return {std::move(bytes_), std::move(recipe_)};
    }

private:
    // std's distributions differ between libraries; this does not.
    uint32_t below(uint64_t bound) { return bound == 0 ? 0 : static_cast<uint32_t>(random_() % bound); }
    bool chance(int inEvery) { return below(inEvery) == 0; }

    size_t place(size_t size) { return chance(2) ? below(std::min(size, kHead)) : below(size); }
    size_t length(size_t most) {
        return std::min<size_t>(most, chance(8) ? 1 + below(bytes_.size() / 4 + 1) : 1 + below(64));
    }

    void note(const std::string& what, size_t where, size_t count) {
        recipe_ += (recipe_.empty() ? "" : "; ") + what + " " + std::to_string(count) + " at " + std::to_string(where);
    }

    void step() {
        if (bytes_.empty()) {
            insert(0, words_.empty() ? std::string(1, static_cast<char>(random_())) : std::string(word()));
            return;
        }
        switch (below(words_.empty() ? 8 : 10)) {
        case 0:
            flipBits();
            break;
        case 1:
            truncate();
            break;
        case 2:
            fillRun();
            break;
        case 3:
            putExtremeNumber();
            break;
        case 4:
            swapChunks();
            break;
        case 5:
            repeatChunk();
            break;
        case 6:
            dropChunk();
            break;
        case 7:
            putRandomBytes();
            break;
        default:
            putWord();
            break;
        }
    }

    void flipBits() {
        const uint32_t count = 1 + below(16);
        const size_t first = place(bytes_.size());
        for (uint32_t bit = 0; bit < count; ++bit)
            bytes_[bit == 0 ? first : place(bytes_.size())] ^= static_cast<char>(1 << below(8));
        note("flip bits", first, count);
    }

    void truncate() {
        const size_t size = below(bytes_.size());
        note("cut to", size, size);
        bytes_.resize(size);
    }

    void fillRun() {
        static constexpr char kFills[] = {'\0', '\xFF', '\x80', '\x7F'};
        const size_t where = place(bytes_.size()), count = length(bytes_.size() - where);
        const char fill = chance(2) ? kFills[below(sizeof kFills)] : static_cast<char>(random_());
        std::fill_n(bytes_.begin() + where, count, fill);
        note("fill with " + std::to_string(static_cast<unsigned char>(fill)), where, count);
    }

    void putRandomBytes() {
        const size_t where = place(bytes_.size()), count = length(bytes_.size() - where);
        for (size_t index = where; index < where + count; ++index)
            bytes_[index] = static_cast<char>(random_());
        note("randomise", where, count);
    }

    // The sizes and counts of a header, at their limits.
    void putExtremeNumber() {
        static constexpr uint64_t kNumbers[] = {0,          1,          0x7F,       0x80,
                                                0xFF,       0x7FFF,     0x8000,     0xFFFF,
                                                0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0x7FFFFFFFFFFFFFFF,
                                                UINT64_MAX};
        const size_t width = size_t{1} << below(4);
        const size_t where = place(bytes_.size());
        uint64_t number = kNumbers[below(std::size(kNumbers))];
        const bool bigEndian = chance(2);
        for (size_t index = 0; index < width && where + index < bytes_.size(); ++index) {
            const size_t shift = 8 * (bigEndian ? width - 1 - index : index);
            bytes_[where + index] = static_cast<char>(shift < 64 ? number >> shift : 0);
        }
        note("extreme number " + std::to_string(number) + " of " + std::to_string(width) + " bytes", where, width);
    }

    void swapChunks() {
        const size_t count = std::max<size_t>(1, length(bytes_.size() / 2));
        if (count * 2 > bytes_.size())
            return truncate();
        const size_t first = below(bytes_.size() - 2 * count + 1);
        const size_t second = first + count + below(bytes_.size() - first - 2 * count + 1);
        std::swap_ranges(bytes_.begin() + first, bytes_.begin() + first + count, bytes_.begin() + second);
        note("swap with " + std::to_string(second), first, count);
    }

    // Many times, at times: that is how nesting goes deep.
    void repeatChunk() {
        const size_t where = place(bytes_.size()), count = std::min<size_t>(length(bytes_.size() - where), 64);
        constexpr size_t kMostBytes = 16 * 1024;
        const size_t times = chance(4) ? 1 + below(kMostBytes / count) : 1 + below(8);
        const std::string chunk = bytes_.substr(where, count);
        std::string copies;
        for (size_t copy = 0; copy < times; ++copy)
            copies += chunk;
        bytes_.insert(where, copies);
        note("repeat " + std::to_string(times) + " times", where, count);
    }

    void dropChunk() {
        const size_t where = place(bytes_.size()), count = length(bytes_.size() - where);
        bytes_.erase(where, count);
        note("drop", where, count);
    }

    std::string_view word() { return words_[below(words_.size())]; }

    void putWord() {
        const std::string_view chosen = word();
        const size_t where = below(bytes_.size() + 1);
        if (chance(2) && where + chosen.size() <= bytes_.size()) {
            bytes_.replace(where, chosen.size(), chosen);
            note("replace with a word", where, chosen.size());
        } else {
            insert(where, std::string(chosen));
        }
    }

    void insert(size_t where, const std::string& text) {
        bytes_.insert(where, text);
        note("insert", where, text.size());
    }

    std::string bytes_;
    std::string recipe_;
    std::mt19937 random_;
    std::span<const std::string_view> words_;
};

} // namespace

Mutation mutate(std::string_view bytes, uint32_t seed, std::span<const std::string_view> words) {
    return CMutator(bytes, seed, words).run();
}

} // namespace tavo
