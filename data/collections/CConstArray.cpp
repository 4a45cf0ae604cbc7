#include "data/collections/CConstArray.h"

namespace tavo {

template class TArray<IConstArray, const IBase, IConstEnum>;

void CConstArray::insertConstArray(int index, const IConstArray* other) {
    insertItems(index, readArray(other));
}

void CConstArray::insertConstArrayBefore(const IBase* reference, const IConstArray* other) {
    insertConstArray(indexOf(reference), other);
}

P<IConstArray> createEmptyConstArray() {
    return createObject<CConstArray>();
}

} // namespace tavo
