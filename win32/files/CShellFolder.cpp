/*
 * Asks the shell about one folder and the items in it. The constructor binds an IShellFolder,
 * starting from the desktop, and most questions go to that interface; where a shell function wants
 * an item's full list instead, absoluteList() joins the folder's list to the item's. Failed shell
 * calls throw CError, except in the icon and type name queries, which answer null, false or -1 so
 * that getIconURI() can try its next way.
 */
#include "win32/files/CShellFolder.h"

#include <windows.h>

#include <shellapi.h>
#include <shlwapi.h>

#include <memory>

#include "core/error/Errors.h"
#include "core/object/TUniqueHandle.h"
#include "data/values/Scalars.h"
#include "win32/files/IconURIs.h"

namespace tavo::win32 {
namespace {

constexpr const char* kBindFailed = "Error binding to shell folder.";
constexpr const char* kEnumerateFailed = "Error enumerating shell folder contents.";
constexpr const char* kItemFailed = "Error obtaining shell folder item information.";

constexpr wchar_t kLongPathPrefix[] = LR"(\\?\)";
constexpr wchar_t kLongUNCPrefix[] = LR"(\\?\UNC\)";
constexpr wchar_t kUNCPrefix[] = LR"(\\)";

// Room for the icon handler's file name.
constexpr UINT kIconLocationLength = 2000;

// SHGetFileInfoW's ways to an item's icon, tried in turn; OPENICON is added for an open folder.
constexpr UINT kIconQueries[] = {
    SHGFI_SYSICONINDEX | SHGFI_LINKOVERLAY | SHGFI_ADDOVERLAYS | SHGFI_PIDL | SHGFI_SMALLICON,
    SHGFI_SYSICONINDEX | SHGFI_PIDL | SHGFI_SMALLICON,
    SHGFI_ICON | SHGFI_LINKOVERLAY | SHGFI_ADDOVERLAYS | SHGFI_PIDL | SHGFI_SMALLICON,
};

// The one item of a relative list, as the shell's folder calls take it. The shell reads no list that is not there.
const ITEMIDLIST* childOf(const CItemIDList& item) {
    if (item.isNull())
        throw CError(kItemFailed);
    return item.getIDList();
}

UINT iconFlags(bool open) {
    return open ? GIL_OPENICON : 0;
}

// The shell refuses some long paths with their prefix, and a server's path is spelled without "UNC" once it goes.
String withoutLongPathPrefix(const String& name) {
    // \\?\UNC\srv\docs loses eight characters and becomes \\srv\docs. This prefix is tested first
    // because it also begins with the shorter one, whose removal alone would leave UNC\srv\docs.
    if (name->startsWithNoCaseUTF16(kLongUNCPrefix))
        return kUNCPrefix + name.substring(static_cast<int>(std::size(kLongUNCPrefix)) - 1);
    return name.replace(kLongPathPrefix, L"");
}

} // namespace

CShellFolder::CShellFolder(const CItemIDList& list) : list_(list) {
    TComPointer<IShellFolder> desktop;
    if (FAILED(SHGetDesktopFolder(desktop.put())) || !desktop)
        throw CError(kBindFailed);
    // An empty list stands for the desktop itself, which has no child to bind to.
    if (!list_.getFirstItem()) {
        folder_ = std::move(desktop);
        return;
    }
    if (FAILED(desktop->BindToObject(list_.getIDList(), nullptr, IID_IShellFolder, folder_.putVoid())) || !folder_)
        throw CError(kBindFailed);
}

// The caller must release the enumerator. It may be null: the shell can answer S_FALSE without
// one, and that is no failure here.
IEnumIDList* CShellFolder::enumObjects(HWND owner, uint32_t flags) const {
    IEnumIDList* enumerator = nullptr;
    if (FAILED(folder_->EnumObjects(owner, flags, &enumerator)))
        throw CError(kEnumerateFailed);
    return enumerator;
}

uint32_t CShellFolder::getAttributesOf(const CItemIDList& item, uint32_t mask) const {
    const ITEMIDLIST* children[] = {childOf(item)};
    // One variable carries both question and answer: the bits asked for go in, and the shell
    // overwrites them with the item's.
    SFGAOF attributes = mask;
    if (FAILED(folder_->GetAttributesOf(1, children, &attributes)))
        throw CError(kItemFailed);
    return attributes;
}

String CShellFolder::getDisplayNameOf(const CItemIDList& item, uint32_t flags) const {
    const ITEMIDLIST* child = childOf(item);
    STRRET name{};
    if (FAILED(folder_->GetDisplayNameOf(child, flags, &name)))
        throw CError(kItemFailed);
    wchar_t* text = nullptr;
    if (FAILED(StrRetToStrW(&name, child, &text)) || !text)
        throw CError(kItemFailed);
    // StrRetToStrW allocates this text for the caller, so it has to be freed even if making the
    // String throws.
    const TUniqueHandle<wchar_t*, CoTaskMemFree> owned(text);
    return String::fromWChar(text);
}

bool CShellFolder::getIconLocation(const CItemIDList& item, bool open, String& file, int32_t& index) const {
    file = nullString;
    index = -1;
    const ITEMIDLIST* children[] = {childOf(item)};
    TComPointer<IExtractIconW> extractor;
    if (FAILED(folder_->GetUIObjectOf(nullptr, 1, children, IID_IExtractIconW, nullptr, extractor.putVoid())) ||
        !extractor)
        return false;
    auto buffer = std::make_unique<wchar_t[]>(kIconLocationLength);
    int found = -1;
    UINT flags = 0;
    // S_FALSE asks for a default icon instead of naming one, so only S_OK counts; a test with
    // FAILED() would let it through.
    if (extractor->GetIconLocation(iconFlags(open), buffer.get(), kIconLocationLength, &found, &flags) != S_OK)
        return false;
    buffer[kIconLocationLength - 1] = L'\0';
    file = String::fromWChar(buffer.get());
    index = found;
    return true;
}

// Tries SHGetFileInfoW first, then the folder's IShellIcon, then the file and index of the item's
// icon handler. Each is asked only if those before it gave nothing.
P<IURI> CShellFolder::getIconURI(const CItemIDList& item, bool open) const {
    if (P<IURI> uri = iconURIForItemIDList(absoluteList(item), open))
        return uri;
    if (const int32_t index = getShellIconIndex(item, open); index != -1)
        return makeSysIconURI(index);
    String file;
    int32_t index = -1;
    if (getIconLocation(item, open, file, index))
        return makeIconFileURI(file, index);
    return nullptr;
}

int32_t CShellFolder::getShellIconIndex(const CItemIDList& item, bool open) const {
    TComPointer<IShellIcon> icons;
    if (FAILED(folder_->QueryInterface(IID_IShellIcon, icons.putVoid())) || !icons)
        return -1;
    int index = -1;
    return icons->GetIconOf(childOf(item), iconFlags(open), &index) == S_OK ? index : -1;
}

String CShellFolder::getTypeName(const CItemIDList& item) const {
    const CItemIDList absolute = absoluteList(item);
    SHFILEINFOW info{};
    // With SHGFI_PIDL the first argument is read as an item list, in spite of its type.
    if (!SHGetFileInfoW(reinterpret_cast<const wchar_t*>(absolute.getIDList()), 0, &info, sizeof(info),
                        SHGFI_TYPENAME | SHGFI_PIDL))
        return nullString;
    return String::fromWChar(info.szTypeName, static_cast<int>(wcsnlen(info.szTypeName, std::size(info.szTypeName))));
}

P<CItemIDList> CShellFolder::parseDisplayName(HWND owner, const String& name) const {
    ITEMIDLIST* list = nullptr;
    // ParseDisplayName takes a writable string, so it gets a copy of the name.
    std::wstring wide = name.toWide();
    HRESULT result = folder_->ParseDisplayName(owner, nullptr, wide.data(), nullptr, &list, nullptr);
    // The name goes in as given first; it is cut and tried again only after a failure, and only
    // when it has the prefix.
    if (FAILED(result) && name->startsWithUTF16(kLongPathPrefix)) {
        wide = withoutLongPathPrefix(name).toWide();
        result = folder_->ParseDisplayName(owner, nullptr, wide.data(), nullptr, &list, nullptr);
    }
    if (FAILED(result) || !list)
        throw CError("Error obtaining ITEMIDLIST from path or name:" + name +
                     " result:" + CInt::toString(static_cast<int32_t>(result)));
    return makeItemIDList(list, false);
}

CItemIDList CShellFolder::absoluteList(const CItemIDList& item) const {
    // The item is appended to a copy, so list_ keeps naming the folder.
    CItemIDList absolute(list_);
    absolute.append(item);
    return absolute;
}

P<CShellFolder> makeShellFolder(const CItemIDList& list) {
    return createObject<CShellFolder>(list);
}

P<IURI> iconURIForItemIDList(const CItemIDList& list, bool open) {
    if (list.isNull())
        return nullptr;
    SHFILEINFOW info{};
    for (const UINT query : kIconQueries) {
        if (SHGetFileInfoW(reinterpret_cast<const wchar_t*>(list.getIDList()), 0, &info, sizeof(info),
                           query | (open ? SHGFI_OPENICON : 0))) {
            // Only the last query asks for SHGFI_ICON, so a handle appears only there. The shell
            // made it for the caller to destroy, so it goes into the URI and is not dropped for
            // the index that comes with it.
            if (info.hIcon)
                return makeIconHandleURI(info.hIcon);
            if (info.iIcon != -1)
                return makeSysIconURI(info.iIcon);
            // The first query that succeeds settles the answer, even when it brings no icon.
            return nullptr;
        }
    }
    return nullptr;
}

} // namespace tavo::win32
