#include "core/thread/CThreadLocalStorageManager.h"

#include "core/object/CGlobalObjFactory.h"

namespace tavo {
namespace {

// A released object's destructor may store another. The limit ends the thread should that go on for ever.
constexpr int kRemovalRounds = 4;

} // namespace

int CThreadLocalStorageManager::allocateSlot() {
    const CMutexLock lock(mutex_);
    slotInUse_.push_back(true);
    return static_cast<int>(slotInUse_.size()) - 1;
}

void CThreadLocalStorageManager::freeSlot(int slot) {
    std::vector<Entry> removed; // outlives the lock
    const CMutexLock lock(mutex_);
    for (auto& [threadId, node] : nodes_) {
        if (slot < std::ssize(node))
            removed.push_back(std::exchange(node[slot], {}));
    }
    slotInUse_[slot] = false;
    while (!slotInUse_.empty() && !slotInUse_.back())
        slotInUse_.pop_back();
}

void CThreadLocalStorageManager::setValue(int slot, int value) {
    provideEntry(slot).value = value;
}

int CThreadLocalStorageManager::getValue(int slot) const {
    const Entry* entry = findEntry(slot);
    return entry ? entry->value : 0;
}

void CThreadLocalStorageManager::setObject(int slot, IBase* object) {
    provideEntry(slot).object = object;
}

IBase* CThreadLocalStorageManager::getObject(int slot) const {
    const Entry* entry = findEntry(slot);
    return entry ? entry->object.get() : nullptr;
}

void CThreadLocalStorageManager::removeNode(uint64_t threadId) {
    if (threadId == kCallingThread)
        threadId = threadManager_->getCurrentThreadId();
    for (int round = 0; round < kRemovalRounds; ++round) {
        if (!takeNode(threadId))
            return;
    }
}

auto CThreadLocalStorageManager::findEntry(int slot) const -> const Entry* {
    const Node* node = findOwnNode();
    return node && slot < std::ssize(*node) ? &(*node)[slot] : nullptr;
}

auto CThreadLocalStorageManager::provideEntry(int slot) -> Entry& {
    if (!findEntry(slot)) {
        const uint64_t threadId = threadManager_->getCurrentThreadId();
        if (!findOwnNode())
            removeNode(threadId); // left by an ended thread that had the same id
        const CMutexLock lock(mutex_);
        Node& node = nodes_[threadId];
        storage_->setValue(&node);
        node.resize(slotInUse_.size());
    }
    return (*findOwnNode())[slot];
}

auto CThreadLocalStorageManager::takeNode(uint64_t threadId) -> Nodes::node_type {
    if (threadId == threadManager_->getCurrentThreadId())
        storage_->setValue(nullptr);
    const CMutexLock lock(mutex_);
    return nodes_.extract(threadId);
}

P<CThreadLocalStorageManager> createThreadLocalStorageManager() {
    return createObject<CThreadLocalStorageManager>();
}

P<CThreadLocalStorageManager>& getThreadLocalStorageManager() {
    return getSingleton<createThreadLocalStorageManager>();
}

} // namespace tavo
