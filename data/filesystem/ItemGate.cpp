#include "data/filesystem/ItemGate.h"

#include <algorithm>

namespace tavo {

bool isOneSegment(std::wstring_view name) {
    return name.find_first_not_of(L". ") != name.npos &&
           name.find_first_of(std::wstring_view(L"\\/\0", 3)) == name.npos;
}

bool isWindowsSegment(std::wstring_view name) {
    constexpr std::wstring_view kNotInNames = LR"(:*?<>"|)";
    return isOneSegment(name) && name.find_first_of(kNotInNames) == name.npos && !name.ends_with(L'.') &&
           !name.ends_with(L' ') && std::ranges::none_of(name, [](wchar_t character) { return character < L' '; });
}

} // namespace tavo
