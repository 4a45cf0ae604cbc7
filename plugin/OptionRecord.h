#pragma once

#include <cstring>

namespace zel2::common {

// Our own copy of a host's record, which may come from an older or a newer framework. See IZELPlugin for the rule.
template <class Options>
Options copyOptionRecord(const Options* options) {
    Options copy;
    std::memset(static_cast<void*>(&copy), 0, sizeof(copy));
    if (options && options->nSize <= sizeof(copy))
        std::memcpy(static_cast<void*>(&copy), options, options->nSize);
    copy.nSize = sizeof(copy);
    return copy;
}

} // namespace zel2::common
