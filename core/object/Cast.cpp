/*
 * Gives readable class names for messages and raises the error for a refused cast.
 */
#include "core/object/Cast.h"

#include <cxxabi.h>

#include <cstdlib>

#include "core/error/Errors.h"
#include "core/object/TUniqueHandle.h"

namespace tavo {

String getTypeName(const std::type_info& type) {
    // __cxa_demangle() allocates with malloc, so std::free ends the result; it gives null on
    // failure.
    const TUniqueHandle<char*, std::free> readable(abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr));
    return "class " + String::fromUTF8(readable ? readable.get() : type.name());
}

void throwCastError(const IBase* object, const std::type_info& target) {
    throw CCastError(object, &target);
}

} // namespace tavo
