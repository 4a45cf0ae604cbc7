#pragma once

#include <initializer_list>

#include "core/error/Errors.h"
#include "core/text/CStringFormat.h"
#include "plugin/api/Base.h"

namespace zel2::samplerateconverter {

// Throws a CError. `text` is a literal with one "%d" for each number.
[[noreturn]] inline void raiseConverterError(const char* text, std::initializer_list<int> numbers) {
    CStringFormat format(text);
    for (const int number : numbers)
        format.doInt(number, true);
    throw CError(format.getResult());
}

} // namespace zel2::samplerateconverter
