#pragma once

#include <algorithm>
#include <utility>
#include <vector>

#include "core/error/Errors.h"
#include "core/thread/IMutex.h"

namespace tavo {

// The factories of a manager, asked in the order in which they were added; one added twice is asked twice. The list's
// lock is held while a factory is asked, and the asking thread may take it again, so a factory may add or remove
// factories, itself included, while it is asked.
template <class Factory>
class TFactoryList {
public:
    // Throws CInvalidArgError for a null factory, naming the `owner`'s addFactory.
    void add(Factory* factory, const IBase* owner) {
        if (!factory)
            throw CInvalidArgError("factory", "addFactory", owner);
        const CMutexLock lock(mutex_);
        factories_.emplace_back(factory);
    }

    // Removes the first entry of `factory`; one that is not listed is no error.
    void remove(const Factory* factory) {
        const CMutexLock lock(mutex_);
        if (const auto entry = find(factory); entry != factories_.end()) {
            // Released only once the list is whole again: the factory's destructor may call the manager.
            const P<Factory> removed = std::move(*entry);
            factories_.erase(entry);
        }
    }

    // The first answer of `ask(factory)` that is not null, or null. A factory that an earlier one removed is not
    // asked, and one that it added only from the next search on. An exception from a factory ends the search.
    template <class Ask>
    auto firstAnswer(Ask ask) -> decltype(ask(std::declval<Factory&>())) {
        const CMutexLock lock(mutex_);
        // A copy, because a factory may add or remove factories, itself included.
        for (const P<Factory>& factory : Factories(factories_)) {
            if (find(factory.get()) == factories_.end())
                continue;
            if (auto answer = ask(*factory))
                return answer;
        }
        return nullptr;
    }

private:
    using Factories = std::vector<P<Factory>>;

    typename Factories::iterator find(const Factory* factory) {
        return std::ranges::find(factories_, factory, &P<Factory>::get);
    }

    const P<IMutex> mutex_ = createMutex();
    Factories factories_;
};

} // namespace tavo
