#pragma once

#include "data/collections/TArray.h"

namespace tavo {

extern template class TArray<IArray, IBase, IEnum>;

// The growable array in which lists of objects cross interfaces.
class CArray : public TArray<IArray, IBase, IEnum> {
public:
    void addArray(const IArray* other) override;
    void removeArray(const IArray* other) override;
    P<IEnum> getEnum() const override;
    P<IEnum> getReverseEnum() const override;
    P<IConstEnum> getReverseConstEnum() const override;

private:
    class CEnum;
};

} // namespace tavo
