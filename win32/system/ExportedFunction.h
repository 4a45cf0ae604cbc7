#pragma once

#include <windows.h>

#include <type_traits>

namespace tavo::win32 {

// A function that a DLL exports, for the calls that not every Windows has; null when the module does not export the
// name. Windows knows only the name: the type is the caller's word, so take it from the function's own declaration
// wherever the SDK has one.
template <class Function>
Function findFunction(HMODULE module, const char* name) {
    static_assert(std::is_function_v<std::remove_pointer_t<Function>>, "a pointer to a function");
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// findFunction() into a pointer of the function's own type.
template <class Function>
void lookUpFunction(Function& function, HMODULE module, const char* name) {
    function = findFunction<Function>(module, name);
}

} // namespace tavo::win32
