#pragma once

#include "data/collections/TArray.h"

namespace tavo {

extern template class TArray<IConstArray, const IBase, IConstEnum>;

// The growable array in which a producer hands out objects that the receiver must not change, such as the answers of
// a file system.
class CConstArray : public TArray<IConstArray, const IBase, IConstEnum> {
public:
    void insertConstArray(int index, const IConstArray* other) override;
    void insertConstArrayBefore(const IBase* reference, const IConstArray* other) override;
};

} // namespace tavo
