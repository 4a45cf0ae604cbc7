#pragma once

#include <cstddef>
#include <cstring>

namespace tavo {

// The place of a virtual function in the table of its class, from a pointer to it; -1 for a function that is not
// virtual. GCC's C++ ABI keeps the byte offset into the table, plus one, in the first word of such a pointer. Lets a
// test hold the order of a header's declarations to a table of slots that a host built elsewhere declares.
template <class Member>
std::ptrdiff_t slotOf(Member member) {
    static_assert(sizeof(Member) == 2 * sizeof(std::ptrdiff_t));
    std::ptrdiff_t words[2];
    std::memcpy(words, &member, sizeof(words));
    if ((words[0] & 1) == 0)
        return -1;
    return (words[0] - 1) / static_cast<std::ptrdiff_t>(sizeof(void*));
}

} // namespace tavo
