#pragma once

#include "core/thread/CThreadLocalStorageManager.h"

namespace tavo {

// One integer and one object for each thread, 0 and null until that thread sets them. The object is released when a
// thread of the thread manager ends; those of other threads stay until the storage itself goes.
class IThreadLocalStorage : public virtual IBase {
public:
    virtual void setValue(int value) = 0;
    virtual int getValue() const = 0;
    virtual void setObject(IBase* object) = 0;
    virtual IBase* getObject() const = 0;
};

class CThreadLocalStorage : public CObject, public virtual IThreadLocalStorage {
public:
    CThreadLocalStorage() = default;
    CThreadLocalStorage(const CThreadLocalStorage&) = delete;
    ~CThreadLocalStorage() override { manager_->freeSlot(slot_); }

    void setValue(int value) override { manager_->setValue(slot_, value); }
    int getValue() const override { return manager_->getValue(slot_); }
    void setObject(IBase* object) override { manager_->setObject(slot_, object); }
    IBase* getObject() const override { return manager_->getObject(slot_); }

private:
    const P<CThreadLocalStorageManager> manager_ = getThreadLocalStorageManager();
    const int slot_ = manager_->allocateSlot();
};

P<CThreadLocalStorage> createThreadLocalStorage();
// The storage in which CException::what() keeps its text. Any other use wants a storage of its own.
CThreadLocalStorage* getThreadLocalStorage();

} // namespace tavo
