#pragma once

#include <string_view>

namespace tavo {

inline constexpr const wchar_t* kPluginDll = L"zel2_ffmpeg.dll";
// The test program itself, and the copy of the base library that it links.
inline constexpr const wchar_t* kTestProgram = nullptr;

// While it lives, a loaded DLL calls the replacement instead of a function that it imports; the test's own calls still
// reach the original. The plug-in has its own copy of the base library, so this is the only way to make Windows fail
// it.
class ImportHook {
public:
    // `dll` names a loaded module, or is kTestProgram. Throws when the DLL is not loaded or does not import the
    // function.
    template <class Function>
    ImportHook(const wchar_t* dll, std::string_view function, Function* replacement)
        : ImportHook(dll, function, reinterpret_cast<void*>(replacement)) {}
    ImportHook(const ImportHook&) = delete;
    ImportHook& operator=(const ImportHook&) = delete;
    ~ImportHook();

private:
    ImportHook(const wchar_t* dll, std::string_view function, void* replacement);

    void** const import_;
    void* const original_;
};

} // namespace tavo
