#include "data/filesystem/ItemGate.h"

namespace tavo {
namespace {

// The separators, U+0000, a stream's ":" and the patterns.
constexpr std::wstring_view kNotInNames(L"\\/\0:*?<>\"|", 10);

} // namespace

bool isOneSegment(std::wstring_view name) {
    // Windows reads a final dot or blank away; a name of dots and blanks alone ends in one of them too.
    return !name.empty() && !name.ends_with(L'.') && !name.ends_with(L' ') &&
           name.find_first_of(kNotInNames) == name.npos;
}

} // namespace tavo
