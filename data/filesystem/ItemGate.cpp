#include "data/filesystem/ItemGate.h"

namespace tavo {

bool isOneSegment(std::wstring_view name) {
    return name.find_first_not_of(L". ") != name.npos &&
           name.find_first_of(std::wstring_view(L"\\/\0", 3)) == name.npos;
}

} // namespace tavo
