#include "win32/files/CFileInformation.h"

#include <windows.h>

#include <cwchar>
#include <memory>
#include <new>

#include "data/system/ISystem.h"
#include "data/uri/IPathes.h"
#include "win32/files/CFileVersion.h"

namespace tavo::win32 {
namespace {

// The value names of the string table, in the order of CFileInformation's texts.
constexpr const wchar_t* kValueNames[] = {L"CompanyName", L"LegalCopyright", L"LegalTrademarks", L"OriginalFilename",
                                          L"ProductName", L"ProductVersion", L"FileDescription", L"InternalName"};
// Room for the longest query, \StringFileInfo\040904b0\OriginalFilename.
constexpr size_t kQueryLength = 64;

// The first entry of a resource's table of translations.
struct Translation {
    WORD language;
    WORD codePage;
};

// Empty for a value that the resource lacks. The length that Windows gives counts characters, and the text need not
// end with a zero within it.
String queryVersionString(const void* block, const wchar_t* name, const Translation& translation) {
    wchar_t query[kQueryLength];
    wsprintfW(query, L"\\StringFileInfo\\%04x%04x\\%s", translation.language, translation.codePage, name);
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(block, query, &value, &length) || !value)
        return "";
    const auto* text = static_cast<const wchar_t*>(value);
    return String::fromWChar(text, static_cast<int>(wcsnlen(text, length)));
}

} // namespace

CFileInformation::CFileInformation(const IURI* uri) {
    texts_.fill("");
    readVersionInfo(uri);
    size_ = getSystem()->getFileSize(uri);
    fileTimes_ = getSystem()->getFileTimes(uri);
}

void CFileInformation::readVersionInfo(const IURI* uri) {
    const std::wstring path = pathFromURI(uri, false).toWide();
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &handle);
    if (size == 0)
        return;
    const std::unique_ptr<std::byte[]> block(new (std::nothrow) std::byte[size]);
    if (!block || !GetFileVersionInfoW(path.c_str(), handle, size, block.get()))
        return;

    void* fixed = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(block.get(), L"\\", &fixed, &length) || !fixed || length < sizeof(VS_FIXEDFILEINFO))
        return;
    version_ = makeFileVersion(*static_cast<const VS_FIXEDFILEINFO*>(fixed));

    // Without a translation no language is known, and the texts stay empty.
    void* translation = nullptr;
    if (!VerQueryValueW(block.get(), L"\\VarFileInfo\\Translation", &translation, &length) || !translation ||
        length < sizeof(Translation))
        return;
    static_assert(std::size(kValueNames) == kTextCount);
    for (int text = 0; text < kTextCount; ++text)
        texts_[text] =
            queryVersionString(block.get(), kValueNames[text], *static_cast<const Translation*>(translation));
}

String CFileInformation::getCompanyName() const {
    return texts_[kCompanyName];
}

String CFileInformation::getLegalCopyright() const {
    return texts_[kLegalCopyright];
}

String CFileInformation::getLegalTrademarks() const {
    return texts_[kLegalTrademarks];
}

String CFileInformation::getOriginalFilename() const {
    return texts_[kOriginalFilename];
}

String CFileInformation::getProductName() const {
    return texts_[kProductName];
}

String CFileInformation::getProductVersion() const {
    return texts_[kProductVersion];
}

String CFileInformation::getFileDescription() const {
    return texts_[kFileDescription];
}

String CFileInformation::getInternalName() const {
    return texts_[kInternalName];
}

bool CFileInformation::hasVersion() const {
    return version_ != nullptr;
}

P<IVersion> CFileInformation::getVersion() const {
    return version_;
}

int64_t CFileInformation::getSize() const {
    return size_;
}

P<IFileTimes> CFileInformation::getFileTimes() const {
    return fileTimes_;
}

P<IFileInformation> makeFileInformation(const IURI* uri) {
    return createObject<CFileInformation>(uri);
}

} // namespace tavo::win32
