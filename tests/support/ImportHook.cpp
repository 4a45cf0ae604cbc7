#include "tests/support/ImportHook.h"

#include <windows.h>

#include <stdexcept>

namespace tavo {
namespace {

template <class T>
T* at(HMODULE module, uintptr_t offset) {
    return reinterpret_cast<T*>(reinterpret_cast<char*>(module) + offset);
}

void** findImport(const wchar_t* dll, std::string_view function) {
    const HMODULE module = GetModuleHandleW(dll);
    if (!module)
        throw std::logic_error("the DLL is not loaded");
    const auto* headers = at<IMAGE_NT_HEADERS>(module, at<IMAGE_DOS_HEADER>(module, 0)->e_lfanew);
    const DWORD imports = headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT].VirtualAddress;
    for (const auto* library = at<IMAGE_IMPORT_DESCRIPTOR>(module, imports); library->Name; ++library) {
        const auto* names = at<uintptr_t>(module, library->OriginalFirstThunk);
        for (int i = 0; names[i]; ++i) {
            if (!IMAGE_SNAP_BY_ORDINAL(names[i]) &&
                function == at<char>(module, names[i] + offsetof(IMAGE_IMPORT_BY_NAME, Name)))
                return at<void*>(module, library->FirstThunk) + i;
        }
    }
    throw std::logic_error("the DLL does not import the function");
}

void* redirect(void** import, void* function) {
    DWORD protection = 0;
    VirtualProtect(import, sizeof *import, PAGE_READWRITE, &protection);
    void* const previous = InterlockedExchangePointer(import, function);
    VirtualProtect(import, sizeof *import, protection, &protection);
    return previous;
}

} // namespace

ImportHook::ImportHook(const wchar_t* dll, std::string_view function, void* replacement)
    : import_(findImport(dll, function)), original_(redirect(import_, replacement)) {}

ImportHook::~ImportHook() {
    redirect(import_, original_);
}

} // namespace tavo
