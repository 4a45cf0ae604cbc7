#include "tests/support/Levels.h"

#include <windows.h>

#include <tlhelp32.h>

#include <cstdio>
#include <vector>

#include <gmock/gmock.h>

namespace zel2::common {
namespace {

int countThreads() {
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    int threads = 0;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
        threads += entry.th32OwnerProcessID == GetCurrentProcessId();
    CloseHandle(snapshot);
    return threads;
}

// GetProcessHandleCount answers 0 under Wine, so each value that a handle can have is asked about.
unsigned long countHandles() {
    constexpr uintptr_t kMostHandles = 1 << 16, kHandleStep = 4;
    unsigned long handles = 0;
    DWORD flags = 0;
    for (uintptr_t value = kHandleStep; value < kMostHandles * kHandleStep; value += kHandleStep)
        handles += GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags) != 0;
    return handles;
}

int64_t countHeapBytes() {
    std::vector<HANDLE> heaps(GetProcessHeaps(0, nullptr) + 16);
    heaps.resize(GetProcessHeaps(heaps.size(), heaps.data()));
    int64_t bytes = 0;
    for (const HANDLE heap : heaps) {
        HeapLock(heap);
        PROCESS_HEAP_ENTRY entry = {};
        while (HeapWalk(heap, &entry))
            if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY)
                bytes += entry.cbData;
        HeapUnlock(heap);
    }
    return bytes;
}

} // namespace

Levels Levels::now(std::initializer_list<const CGuardedMemoryManager*> hosts) {
    Levels levels = {countHandles(), countThreads(), countHeapBytes(), 0};
    for (const CGuardedMemoryManager* host : hosts)
        levels.blocks += host->getLiveBlockCount();
    return levels;
}

void PrintTo(const Levels& levels, std::ostream* out) {
    *out << levels.handles << " handles, " << levels.threads << " threads, " << levels.heapBytes
         << " bytes on the heaps, " << levels.blocks << " blocks of the hosts";
}

void expectBackAt(const Levels& after, const Levels& before) {
    constexpr unsigned long kHandleSlack = 2;
    constexpr int64_t kHeapSlack = 8 * 1024;
    std::printf("Before: %s.\nAfter: %s.\n", testing::PrintToString(before).c_str(),
                testing::PrintToString(after).c_str());
    EXPECT_EQ(after.threads, before.threads);
    EXPECT_EQ(after.blocks, before.blocks);
    EXPECT_LE(after.handles, before.handles + kHandleSlack);
    EXPECT_LE(after.heapBytes, before.heapBytes + kHeapSlack);
}

} // namespace zel2::common
