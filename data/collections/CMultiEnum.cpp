#include "data/collections/CMultiEnum.h"

namespace tavo {

CMultiEnum::CMultiEnum()
    : TMultiEnum("tavo.CMultiEnum.addLocked",
                 "No more sub enums can be added to a multi enum after one of its IEnum "
                 "methods has been called.") {}

PC<IBase> CMultiEnum::nextConstElement() {
    return nextElement();
}

P<IBase> CMultiEnum::nextElement() {
    return nextPart().nextElement();
}

CConstMultiEnum::CConstMultiEnum()
    : TMultiEnum("tavo.CConstMultiEnum.addLocked",
                 "No more sub enums can be added to a multi enum after one of its "
                 "IConstEnum methods has been called.") {}

PC<IBase> CConstMultiEnum::nextConstElement() {
    return nextPart().nextConstElement();
}

} // namespace tavo
