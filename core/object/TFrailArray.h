#pragma once

#include <vector>

#include "core/object/CObject.h"
#include "core/object/PFrail.h"

namespace tavo {

// What the listener lists of all types share.
class CFrailArrayTemplateBase : public CObject {
public:
    ~CFrailArrayTemplateBase() override { clear(); }

    int getCount() const { return static_cast<int>(entries_.size()); }
    bool isEmpty() const { return entries_.empty(); }
    void clear();

protected:
    void addEntry(IBase* object, bool strong) { entries_.emplace_back(object, strong); }
    bool removeEntry(const IBase* object);
    IBase* getEntry(int index) const { return entries_[index].get(); }
    bool hasEntry(const IBase* object) const;
    std::vector<IBase*> getEntriesNewestFirst() const;

private:
    std::vector<PFrail<IBase>> entries_;
};

// A list of listeners, usually a member of what they listen to. It takes no lock.
template <class T>
class TFrailArray : public CFrailArrayTemplateBase {
public:
    // Holds no reference: the listener must be removed before it dies.
    void add(T* listener) { addEntry(listener, false); }
    void addStrong(T* listener) { addEntry(listener, true); }

    // Removes the first entry of the listener; false when there is none.
    bool remove(const T* listener) { return removeEntry(listener); }

    // The result is strong, so that it keeps the listener alive during a call.
    PFrail<T> getAt(int index) const { return PFrail<T>(dynamic_cast<T*>(getEntry(index)), true); }

    // Calls `tell(T&)` once for each listener, the last added first. The list may change meanwhile: a listener that is
    // removed before its turn is not called, nor is one that is added.
    template <class Tell>
    void notify(Tell&& tell) const {
        for (IBase* entry : getEntriesNewestFirst()) {
            if (const P<T> listener = hasEntry(entry) ? dynamic_cast<T*>(entry) : nullptr)
                tell(*listener);
        }
    }
};

} // namespace tavo
