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

VersionResource readVersionResource(const void* block) {
    VersionResource resource;
    resource.texts.fill("");
    void* fixed = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(block, L"\\", &fixed, &length) || !fixed || length < sizeof(VS_FIXEDFILEINFO))
        return resource;
    resource.version = makeFileVersion(*static_cast<const VS_FIXEDFILEINFO*>(fixed));

    void* translation = nullptr;
    if (!VerQueryValueW(block, L"\\VarFileInfo\\Translation", &translation, &length) || !translation ||
        length < sizeof(Translation))
        return resource;
    static_assert(std::size(kValueNames) == VersionResource::kTextCount);
    for (int text = 0; text < VersionResource::kTextCount; ++text)
        resource.texts[text] =
            queryVersionString(block, kValueNames[text], *static_cast<const Translation*>(translation));
    return resource;
}

CFileInformation::CFileInformation(const IURI* uri) {
    resource_.texts.fill("");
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
    if (block && GetFileVersionInfoW(path.c_str(), handle, size, block.get()))
        resource_ = readVersionResource(block.get());
}

String CFileInformation::getCompanyName() const {
    return resource_.texts[VersionResource::kCompanyName];
}

String CFileInformation::getLegalCopyright() const {
    return resource_.texts[VersionResource::kLegalCopyright];
}

String CFileInformation::getLegalTrademarks() const {
    return resource_.texts[VersionResource::kLegalTrademarks];
}

String CFileInformation::getOriginalFilename() const {
    return resource_.texts[VersionResource::kOriginalFilename];
}

String CFileInformation::getProductName() const {
    return resource_.texts[VersionResource::kProductName];
}

String CFileInformation::getProductVersion() const {
    return resource_.texts[VersionResource::kProductVersion];
}

String CFileInformation::getFileDescription() const {
    return resource_.texts[VersionResource::kFileDescription];
}

String CFileInformation::getInternalName() const {
    return resource_.texts[VersionResource::kInternalName];
}

bool CFileInformation::hasVersion() const {
    return resource_.version != nullptr;
}

P<IVersion> CFileInformation::getVersion() const {
    return resource_.version;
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
