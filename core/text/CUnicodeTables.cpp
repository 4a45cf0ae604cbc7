#include "core/text/CUnicodeTables.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <span>

namespace tavo {
namespace {

// Every step-th character from first to last has its other case at the distance delta. Runs are in ascending order.
struct CaseRun {
    CodePoint first;
    CodePoint last;
    CodePoint step;
    int16_t delta;
};

#include "core/text/CaseRuns.inc"

constexpr CodePoint kBlockSize = 256;

// One page for each block that has mappings, and one of zeros for all the others.
constexpr size_t countPages(std::span<const CaseRun> runs) {
    size_t count = 1;
    CodePoint nextBlock = 0;
    for (const CaseRun& run : runs) {
        const CodePoint end = run.last / kBlockSize + 1;
        count += end - std::max(nextBlock, run.first / kBlockSize);
        nextBlock = end;
    }
    return count;
}

// The compiler unpacks the runs, so that a lookup is two reads and an addition.
template <const auto& runs>
class TCaseTable {
public:
    consteval TCaseTable() {
        uint8_t lastPage = 0;
        for (const CaseRun& run : runs) {
            for (CodePoint codePoint = run.first; codePoint <= run.last; codePoint += run.step) {
                uint8_t& page = pageOfBlock_[codePoint / kBlockSize];
                if (page == 0)
                    page = ++lastPage;
                deltas_[page][codePoint % kBlockSize] = run.delta;
            }
        }
    }

    CodePoint map(CodePoint codePoint) const {
        const CodePoint block = codePoint / kBlockSize;
        return block < kBlockCount ? codePoint + deltas_[pageOfBlock_[block]][codePoint % kBlockSize] : codePoint;
    }

private:
    static constexpr CodePoint kBlockCount = std::rbegin(runs)->last / kBlockSize + 1;

    uint8_t pageOfBlock_[kBlockCount] = {};
    int16_t deltas_[countPages(runs)][kBlockSize] = {};
};

constexpr TCaseTable<kLowerRuns> kLower;
constexpr TCaseTable<kUpperRuns> kUpper;

} // namespace

CodePoint CUnicodeTables::toLower(CodePoint codePoint) noexcept {
    return kLower.map(codePoint);
}

CodePoint CUnicodeTables::toUpper(CodePoint codePoint) noexcept {
    return kUpper.map(codePoint);
}

} // namespace tavo
