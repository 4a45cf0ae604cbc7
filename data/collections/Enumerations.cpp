/*
 * Supplies an empty enumeration and reads strings out of enumerations of mixed objects, where the
 * cast in nextString decides what counts as a string.
 */
#include "data/collections/Enumerations.h"

#include "data/collections/CEmptyEnum.h"

namespace tavo {

P<IEnum> makeEmptyEnum() {
    return createObject<CEmptyEnum>();
}

P<IString> nextString(const P<IConstEnum>& elements) {
    // A string is immutable, so dropping the const gives nothing away.
    return const_cast<IString*>(dynamic_cast<const IString*>(elements->nextConstElement().get()));
}

// An element that is no string is consumed all the same, so a loop still moves on.
P<IString> nextString(const P<IEnum>& elements) {
    return dynamic_cast<IString*>(elements->nextElement().get());
}

std::vector<String> readStrings(const P<IConstEnum>& strings) {
    std::vector<String> result;
    while (strings->hasMoreElements())
        result.push_back(nextString(strings));
    return result;
}

} // namespace tavo
