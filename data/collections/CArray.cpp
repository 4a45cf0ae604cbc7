#include "data/collections/CArray.h"

namespace tavo {

template class TArray<IArray, IBase, IEnum>;

class CArray::CEnum : public TArrayEnum<IBase>, public virtual IEnum {
public:
    using TArrayEnum::TArrayEnum;

    P<IBase> nextElement() override { return next(); }
};

void CArray::addArray(const IArray* other) {
    insertArray(kEnd, other);
}

void CArray::removeArray(const IArray* other) {
    removeItems(readArray(other));
}

P<IEnum> CArray::getEnum() const {
    return enumerate<CEnum>(Direction::Forward);
}

P<IEnum> CArray::getReverseEnum() const {
    return enumerate<CEnum>(Direction::Reverse);
}

P<IConstEnum> CArray::getReverseConstEnum() const {
    return enumerate<TArrayEnum<IBase>>(Direction::Reverse);
}

P<IArray> createEmptyArray() {
    return createObject<CArray>();
}

} // namespace tavo
