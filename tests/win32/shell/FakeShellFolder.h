#pragma once

#include <windows.h>

#include <shlobj.h>

#include <cstdint>
#include <string>
#include <vector>

// A shell folder whose items and answers a test supplies, for what Wine's shell never says. Items are lists of one
// item of one byte, their id. It counts no references: it lives on the test's stack, and outlives every user.
namespace tavo::win32 {

struct FakeItem {
    uint8_t id = 0;
    // SFGAO_ flags; an attribute query fails for an item with `failsAttributes`.
    uint32_t attributes = 0;
    bool failsAttributes = false;
    std::wstring name;
    std::wstring path;
};

class FakeShellFolder : public IShellFolder, public IShellIcon, public IExtractIconW, public IEnumIDList {
public:
    std::vector<FakeItem> items;
    // What ParseDisplayName was given, and which name it accepts, as the item of id 1.
    std::vector<std::wstring> parsed;
    std::wstring parsable;
    bool failsEnumeration = false;
    bool hasShellIcon = true;
    // GetIconOf gives this, S_FALSE for -1.
    int shellIconIndex = -1;
    // GetIconLocation gives these, E_FAIL for an empty file.
    std::wstring iconFile;
    int iconIndex = 0;
    UINT lastIconFlags = 0;

    static ITEMIDLIST* makeItem(uint8_t id);
    static uint8_t idOf(const ITEMIDLIST* item) { return item->mkid.abID[0]; }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    // IShellFolder
    HRESULT STDMETHODCALLTYPE ParseDisplayName(HWND, IBindCtx*, LPWSTR name, ULONG*, PIDLIST_RELATIVE* list,
                                               ULONG*) override;
    HRESULT STDMETHODCALLTYPE EnumObjects(HWND, SHCONTF, IEnumIDList** enumerator) override;
    HRESULT STDMETHODCALLTYPE BindToObject(PCUIDLIST_RELATIVE, IBindCtx*, REFIID iid, void** object) override;
    HRESULT STDMETHODCALLTYPE BindToStorage(PCUIDLIST_RELATIVE, IBindCtx*, REFIID, void**) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE CompareIDs(LPARAM, PCUIDLIST_RELATIVE, PCUIDLIST_RELATIVE) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CreateViewObject(HWND, REFIID, void**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetAttributesOf(UINT count, PCUITEMID_CHILD_ARRAY items, SFGAOF* attributes) override;
    HRESULT STDMETHODCALLTYPE GetUIObjectOf(HWND, UINT count, PCUITEMID_CHILD_ARRAY items, REFIID iid, UINT*,
                                            void** object) override;
    HRESULT STDMETHODCALLTYPE GetDisplayNameOf(PCUITEMID_CHILD item, SHGDNF flags, STRRET* name) override;
    HRESULT STDMETHODCALLTYPE SetNameOf(HWND, PCUITEMID_CHILD, LPCWSTR, SHGDNF, PITEMID_CHILD*) override {
        return E_NOTIMPL;
    }

    // IShellIcon
    HRESULT STDMETHODCALLTYPE GetIconOf(PCUITEMID_CHILD item, UINT flags, int* index) override;

    // IExtractIconW, whose methods the system header declares nothrow: clang holds an override to that, GCC does not.
    HRESULT STDMETHODCALLTYPE GetIconLocation(UINT flags, LPWSTR file, UINT length, int* index,
                                              UINT* out) noexcept override;
    HRESULT STDMETHODCALLTYPE Extract(LPCWSTR, UINT, HICON*, HICON*, UINT) noexcept override { return E_NOTIMPL; }

    // IEnumIDList, over `items`
    HRESULT STDMETHODCALLTYPE Next(ULONG count, PITEMID_CHILD* items, ULONG* fetched) override;
    HRESULT STDMETHODCALLTYPE Skip(ULONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reset() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Clone(IEnumIDList**) override { return E_NOTIMPL; }

private:
    const FakeItem* find(const ITEMIDLIST* item) const;

    size_t next_ = 0;
};

// Points SHGetDesktopFolder() at the fake, and makes SHGetFileInfoW() fail, while it lives: the shell must not read
// the fake's lists.
class FakeDesktop {
public:
    explicit FakeDesktop(FakeShellFolder& desktop);
    FakeDesktop(const FakeDesktop&) = delete;
    FakeDesktop& operator=(const FakeDesktop&) = delete;
    ~FakeDesktop();
};

} // namespace tavo::win32
