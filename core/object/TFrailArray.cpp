#include "core/object/TFrailArray.h"

#include <algorithm>

// A listener's destructor may come back to the list, so references are dropped only once the list is in order again.
namespace tavo {

void CFrailArrayTemplateBase::clear() {
    std::vector<PFrail<IBase>> removed;
    removed.swap(entries_);
}

bool CFrailArrayTemplateBase::removeEntry(const IBase* object) {
    const auto entry = std::ranges::find(entries_, object, &PFrail<IBase>::get);
    if (entry == entries_.end())
        return false;
    const PFrail<IBase> removed = std::move(*entry);
    entries_.erase(entry);
    return true;
}

bool CFrailArrayTemplateBase::hasEntry(const IBase* object) const {
    return std::ranges::find(entries_, object, &PFrail<IBase>::get) != entries_.end();
}

std::vector<IBase*> CFrailArrayTemplateBase::getEntriesNewestFirst() const {
    std::vector<IBase*> objects(entries_.size());
    std::ranges::transform(entries_, objects.rbegin(), &PFrail<IBase>::get);
    return objects;
}

} // namespace tavo
