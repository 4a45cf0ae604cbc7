#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "core/object/CObject.h"
#include "core/thread/IMutex.h"
#include "core/thread/ISimpleThreadLocalStorage.h"
#include "core/thread/IThreadManager.h"

namespace tavo {

// Serves every CThreadLocalStorage from one Windows index: each thread that stores something gets a node, with one
// entry for each slot. Safe on any thread. Stored objects are released outside the lock, and their destructors may
// use the storage again.
class CThreadLocalStorageManager : public CObject {
public:
    static constexpr uint64_t kCallingThread = ~uint64_t{0};

    int allocateSlot();
    // Empties the slot for every thread. Its number is used again once all higher ones are free too.
    void freeSlot(int slot);

    // The calling thread's entry of an allocated slot.
    void setValue(int slot, int value);
    int getValue(int slot) const;
    void setObject(int slot, IBase* object);
    IBase* getObject(int slot) const;

    // Frees what the calling thread, or one that has ended, has stored.
    void removeNode(uint64_t threadId);

private:
    struct Entry {
        int value = 0;
        P<IBase> object;
    };
    using Node = std::vector<Entry>;
    using Nodes = std::map<uint64_t, Node>;

    Node* findOwnNode() const { return static_cast<Node*>(storage_->getValue()); }
    const Entry* findEntry(int slot) const;
    Entry& provideEntry(int slot);
    Nodes::node_type takeNode(uint64_t threadId);

    P<IMutex> mutex_ = createMutex();
    P<ISimpleThreadLocalStorage> storage_ = getSimpleThreadLocalStorageFactory()->createStorage();
    P<IThreadManager> threadManager_ = getThreadManager();
    std::vector<bool> slotInUse_;
    Nodes nodes_;
};

P<CThreadLocalStorageManager> createThreadLocalStorageManager();
P<CThreadLocalStorageManager>& getThreadLocalStorageManager();

} // namespace tavo
