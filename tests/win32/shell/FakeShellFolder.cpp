/*
 * Answers the shell's folder, enumeration and icon interfaces from plain fields that a test fills
 * in, and redirects two shell functions while a FakeDesktop lives. Code that asks for the desktop
 * folder gets the test's object, and the enumerator and icon handlers it then receives are that
 * same object, so all of them share one enumeration position and one set of recorded calls. Items
 * travel as five-byte lists that hold an id, and later questions are answered by looking that id
 * up again.
 */
#include "tests/win32/shell/FakeShellFolder.h"

#include <windows.h>

#include <shellapi.h>

#include <cstring>
#include <optional>

#include "tests/support/ImportHook.h"

namespace tavo::win32 {
namespace {

FakeShellFolder* fakeDesktop = nullptr;

HRESULT WINAPI giveFakeDesktop(IShellFolder** folder) {
    *folder = fakeDesktop;
    return S_OK;
}

DWORD_PTR WINAPI describeNothing(LPCWSTR, DWORD, SHFILEINFOW*, UINT, UINT) {
    return 0;
}

struct Hooks {
    ImportHook desktop{kTestProgram, "SHGetDesktopFolder", giveFakeDesktop};
    ImportHook fileInfo{kTestProgram, "SHGetFileInfoW", describeNothing};
};
std::optional<Hooks> hooks;

// The receiver of a STRRET_WSTR name releases it with CoTaskMemFree, so the copy must come from
// the COM allocator. The terminator is copied too: "ab" takes 6 bytes.
wchar_t* copyToTaskMemory(const std::wstring& text) {
    auto* copy = static_cast<wchar_t*>(CoTaskMemAlloc((text.size() + 1) * sizeof(wchar_t)));
    std::memcpy(copy, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    return copy;
}

} // namespace

ITEMIDLIST* FakeShellFolder::makeItem(uint8_t id) {
    auto* bytes = static_cast<uint8_t*>(CoTaskMemAlloc(5));
    // The size field of 3 counts its own two bytes and the id; the last two zeros end the list. Id
    // 5 gives 03 00 05 00 00.
    const uint8_t item[] = {3, 0, id, 0, 0};
    std::memcpy(bytes, item, sizeof(item));
    return reinterpret_cast<ITEMIDLIST*>(bytes);
}

const FakeItem* FakeShellFolder::find(const ITEMIDLIST* item) const {
    for (const FakeItem& candidate : items) {
        if (candidate.id == idOf(item))
            return &candidate;
    }
    return nullptr;
}

// The enumerator and the icon extractor are not found here: EnumObjects and GetUIObjectOf hand
// them out.
HRESULT FakeShellFolder::QueryInterface(REFIID iid, void** object) {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IShellFolder))
        *object = static_cast<IShellFolder*>(this);
    else if (IsEqualIID(iid, IID_IShellIcon) && hasShellIcon)
        *object = static_cast<IShellIcon*>(this);
    else
        return *object = nullptr, E_NOINTERFACE;
    return S_OK;
}

HRESULT FakeShellFolder::ParseDisplayName(HWND, IBindCtx*, LPWSTR name, ULONG*, PIDLIST_RELATIVE* list, ULONG*) {
    // Refused names are recorded as well, so a test can see every attempt.
    parsed.emplace_back(name);
    *list = nullptr;
    if (name != parsable)
        return E_INVALIDARG;
    *list = makeItem(1);
    return S_OK;
}

HRESULT FakeShellFolder::EnumObjects(HWND, SHCONTF, IEnumIDList** enumerator) {
    *enumerator = nullptr;
    if (failsEnumeration)
        return E_FAIL;
    // The folder is its own enumerator, so a new enumeration rewinds any earlier one.
    next_ = 0;
    *enumerator = this;
    return S_OK;
}

HRESULT FakeShellFolder::BindToObject(PCUIDLIST_RELATIVE, IBindCtx*, REFIID iid, void** object) {
    // Whatever the child, binding gives this folder again, with the same items.
    return QueryInterface(iid, object);
}

// The caller's mask is narrowed to the bits the item has: folder and hidden asked of a plain
// folder leaves folder.
HRESULT FakeShellFolder::GetAttributesOf(UINT count, PCUITEMID_CHILD_ARRAY children, SFGAOF* attributes) {
    const FakeItem* item = count == 1 ? find(children[0]) : nullptr;
    if (!item || item->failsAttributes)
        return E_FAIL;
    *attributes &= item->attributes;
    return S_OK;
}

HRESULT FakeShellFolder::GetUIObjectOf(HWND, UINT count, PCUITEMID_CHILD_ARRAY, REFIID iid, UINT*, void** object) {
    *object = nullptr;
    if (count != 1 || !IsEqualIID(iid, IID_IExtractIconW))
        return E_NOINTERFACE;
    *object = static_cast<IExtractIconW*>(this);
    return S_OK;
}

HRESULT FakeShellFolder::GetDisplayNameOf(PCUITEMID_CHILD child, SHGDNF flags, STRRET* name) {
    const FakeItem* item = find(child);
    if (!item)
        return E_FAIL;
    name->uType = STRRET_WSTR;
    name->pOleStr = copyToTaskMemory(flags & SHGDN_FORPARSING ? item->path : item->name);
    return S_OK;
}

HRESULT FakeShellFolder::GetIconOf(PCUITEMID_CHILD, UINT flags, int* index) {
    lastIconFlags = flags;
    *index = shellIconIndex;
    return shellIconIndex == -1 ? S_FALSE : S_OK;
}

HRESULT FakeShellFolder::GetIconLocation(UINT flags, LPWSTR file, UINT length, int* index, UINT* out) noexcept {
    lastIconFlags = flags;
    *out = 0;
    // A file name of 3 characters needs a length of at least 4, for the terminator.
    if (iconFile.empty() || iconFile.size() >= length)
        return E_FAIL;
    std::memcpy(file, iconFile.c_str(), (iconFile.size() + 1) * sizeof(wchar_t));
    *index = iconIndex;
    return S_OK;
}

HRESULT FakeShellFolder::Next(ULONG count, PITEMID_CHILD* children, ULONG* fetched) {
    if (count != 1 || next_ >= items.size())
        return *fetched = 0, S_FALSE;
    children[0] = makeItem(items[next_++].id);
    *fetched = 1;
    return S_OK;
}

FakeDesktop::FakeDesktop(FakeShellFolder& desktop) {
    // The pointer is set before the hooks go in and cleared after they are gone, so the hooked
    // function does not hand out null.
    fakeDesktop = &desktop;
    hooks.emplace();
}

FakeDesktop::~FakeDesktop() {
    hooks.reset();
    fakeDesktop = nullptr;
}

} // namespace tavo::win32
