#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <ostream>

#include "tests/support/TestHost.h"

namespace zel2::common {

// What a process holds that the code under test may fail to give back: handles, threads, bytes of its heaps, and the
// blocks of test hosts. Take them after a round that made what is made only once.
struct Levels {
    static Levels now(std::initializer_list<const CGuardedMemoryManager*> hosts = {});

    unsigned long handles;
    int threads;
    int64_t heapBytes;
    int blocks;
};

void PrintTo(const Levels& levels, std::ostream* out);

// Prints both, for the record of a long run, and expects the second to be back at the first: the same threads and
// blocks, and no more than a little of the rest. A mutex of the threads library makes its event at its first
// contention, which a run may meet or not; the heaps keep some books of their own. A leak of each round soon comes to
// more.
void expectBackAt(const Levels& after, const Levels& before);

} // namespace zel2::common
