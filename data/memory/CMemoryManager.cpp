/*
 * Hands out byte blocks from free lists, one linked list per power of two, each guarded by its own
 * mutex. A request works out its class, pops that list's head or makes a new block, and then sets
 * the size. returnBlock pushes a block back on the front, so the last one returned is the first
 * reused. The links run through the blocks themselves, so returning one allocates nothing.
 */
#include "data/memory/CMemoryManager.h"

#include <algorithm>
#include <bit>

#include "core/error/ByteCount.h"
#include "data/memory/CCachedMemoryBlock.h"

namespace tavo {
namespace {

// -1 for the size 0.
int sizeClassOf(int size) {
    // Size 100 takes 7 bits and so gets class 6, which serves 64 to 127.
    return static_cast<int>(std::bit_width(static_cast<unsigned>(size))) - 1;
}

uint32_t countedBytes(int sizeClass) {
    return 1u << sizeClass;
}

} // namespace

CMemoryManager::CMemoryManager(int classCount) {
    requireNotNegative(classCount, "classCount", "CMemoryManager::CMemoryManager");
    freeLists_.resize(std::min(classCount, kMaxClassCount));
}

CMemoryManager::~CMemoryManager() {
    CMemoryManager::purge();
}

P<IMemoryBlock> CMemoryManager::getMemoryBlock(int size) {
    requireNotNegative(size, "size", "IMemoryManager::getMemoryBlock");
    const int sizeClass = sizeClassOf(size);
    if (sizeClass < 0 || sizeClass >= std::ssize(freeLists_))
        return makeMemoryBlock(size);

    // A pooled block comes with reference count 0, so this conversion counts the new reference; a
    // block fresh from new is adopted instead.
    P<CCachedMemoryBlock> block = takeBlock(sizeClass);
    if (!block)
        block = P<CCachedMemoryBlock>::adopt(new CCachedMemoryBlock(sizeClass));
    block->manager_ = this;
    block->setSize(size);
    return block;
}

void CMemoryManager::purge() {
    // takeBlock locks the same mutex again, so the mutex must let its holder relock it.
    for (int sizeClass = 0; sizeClass < std::ssize(freeLists_); ++sizeClass) {
        // Held throughout, or threads that keep returning blocks could keep this loop running.
        const CMutexLock lock(freeLists_[sizeClass].mutex);
        while (const CCachedMemoryBlock* block = takeBlock(sizeClass))
            delete block;
    }
}

CCachedMemoryBlock* CMemoryManager::takeBlock(int sizeClass) {
    FreeList& list = freeLists_[sizeClass];
    const CMutexLock lock(list.mutex);
    CCachedMemoryBlock* block = list.head;
    if (block) {
        list.head = std::exchange(block->nextFree_, nullptr);
        // Atomic, because lists under different mutexes change the one total.
        cachedBytes_ -= countedBytes(sizeClass);
    }
    return block;
}

void CMemoryManager::returnBlock(CCachedMemoryBlock* block) noexcept {
    FreeList& list = freeLists_[block->sizeClass_];
    const CMutexLock lock(list.mutex);
    block->nextFree_ = std::exchange(list.head, block);
    cachedBytes_ += countedBytes(block->sizeClass_);
}

P<IMemoryManager> newDefaultMemoryManager() {
    return createObject<CMemoryManager>(CMemoryManager::kMaxClassCount);
}

} // namespace tavo
