#include "win32/files/CFileTypesManager.h"

#include <objbase.h>

#include <array>

#include "core/error/CException.h"
#include "core/error/Errors.h"
#include "core/error/IStringLocalizer.h"
#include "core/object/CGlobalObjFactory.h"
#include "data/collections/Enumerations.h"
#include "data/uri/CURI.h"
#include "data/uri/IPathes.h"
#include "win32/system/ExportedFunction.h"

namespace tavo::win32 {
namespace {

using AssocGetPerceivedTypeFunction = decltype(&AssocGetPerceivedType);

constexpr DWORD kClassNameLength = 512;
constexpr DWORD kAssociationLength = 1024;
constexpr UINT kFileInfoFlags = SHGFI_SYSICONINDEX | SHGFI_TYPENAME | SHGFI_USEFILEATTRIBUTES | SHGFI_SMALLICON;
constexpr int kShortestExtension = 2;

constexpr int32_t kProgramStockIcon = 2;
constexpr int32_t kUnknownFileStockIcon = 1;
constexpr const char* kResourceIconScheme = "winresicon";

struct PerceivedGroup {
    PERCEIVED type;
    const char* key;
    const char* name;
};

// In the order of the enumeration.
constexpr std::array<PerceivedGroup, 6> kPerceivedGroups{{
    {PERCEIVED_TYPE_IMAGE, "tavo.CFileTypesManager.ImageFiles", "Image Files"},
    {PERCEIVED_TYPE_AUDIO, "tavo.CFileTypesManager.AudioFiles", "Audio Files"},
    {PERCEIVED_TYPE_VIDEO, "tavo.CFileTypesManager.VideoFiles", "Video Files"},
    {PERCEIVED_TYPE_TEXT, "tavo.CFileTypesManager.TextFiles", "Text Files"},
    {PERCEIVED_TYPE_COMPRESSED, "tavo.CFileTypesManager.CompressedFiles", "Compressed Files"},
    {PERCEIVED_TYPE_SYSTEM, "tavo.CFileTypesManager.SystemFiles", "System Files"},
}};

std::wstring lowerCase(const String& text) {
    return text.toLowerCase().toWide();
}

// Icon locations of the registry put quotes round a module path with blanks, which a path must not hold.
String withoutQuotes(const String& location) {
    std::wstring text = location.toWide();
    std::erase_if(text, [](wchar_t character) { return character == L'"' || character == L'\''; });
    return String::fromWide(text);
}

} // namespace

String FileTypeQueries::getClassName(DWORD index) const {
    wchar_t name[kClassNameLength] = {};
    DWORD length = kClassNameLength;
    if (RegEnumKeyExW(HKEY_CLASSES_ROOT, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
        return nullString;
    return String::fromWChar(name, static_cast<int>(length));
}

bool FileTypeQueries::getFileInfo(const String& path, DWORD attributes, SHFILEINFOW& info) const {
    return SHGetFileInfoW(path.toWide().c_str(), attributes, &info, sizeof(info), kFileInfoFlags) != 0;
}

String FileTypeQueries::queryAssociation(ASSOCF flags, ASSOCSTR what, const String& extension) const {
    wchar_t text[kAssociationLength] = {};
    DWORD length = kAssociationLength;
    if (FAILED(AssocQueryStringW(flags, what, extension.toWide().c_str(), nullptr, text, &length)))
        return nullString;
    text[kAssociationLength - 1] = L'\0';
    return String::fromWChar(text);
}

FileTypeQueries::PerceivedTypeLookup FileTypeQueries::findPerceivedTypeLookup() const {
    const HMODULE shlwapi = GetModuleHandleW(L"shlwapi.dll");
    const auto function =
        shlwapi ? findFunction<AssocGetPerceivedTypeFunction>(shlwapi, "AssocGetPerceivedType") : nullptr;
    if (!function)
        return {};
    return [function](const String& extension, int32_t& perceivedType) {
        PERCEIVED perceived = PERCEIVED_TYPE_UNKNOWN;
        PERCEIVEDFLAG flags = PERCEIVEDFLAG_UNDEFINED;
        wchar_t* typeName = nullptr;
        const HRESULT result = function(extension.toWide().c_str(), &perceived, &flags, &typeName);
        CoTaskMemFree(typeName);
        if (result != S_OK)
            return false;
        perceivedType = perceived;
        return true;
    };
}

CFileTypesManager::CFileTypesManager() : CFileTypesManager(std::make_unique<const FileTypeQueries>()) {}

CFileTypesManager::CFileTypesManager(std::unique_ptr<const FileTypeQueries> queries)
    : queries_(std::move(queries)), icons_(getIconFactory()), mutex_(createMutex()) {}

bool CFileTypesManager::enumerateFileTypes(IFileTypeListener* listener, int32_t value) {
    const CMutexLock lock(mutex_);
    if (!filled_)
        return fillFromRegistry(listener, value);
    if (listener)
        for (const P<CFileType>& type : fileTypes_)
            if (!listener->onFileType(type.get(), value))
                return false;
    return true;
}

bool CFileTypesManager::fillFromRegistry(IFileTypeListener* listener, int32_t value) {
    fileTypes_.clear();
    perceivedIndex_.clear();
    const FileTypeQueries::PerceivedTypeLookup perceivedTypeOf = queries_->findPerceivedTypeLookup();
    for (DWORD index = 0;; ++index) {
        const String name = queries_->getClassName(index);
        if (name.isNull())
            break;
        if (name.getLength() < kShortestExtension)
            continue;
        // The extensions sort first; what follows them is no file type.
        if (!name->startsWithUTF16(L"."))
            break;

        SHFILEINFOW info{};
        queries_->getFileInfo(name, FILE_ATTRIBUTE_NORMAL, info);
        const P<CFileType> type = makeFileType();
        type->addExtension(name);
        type->setName(String::fromWChar(info.szTypeName));
        type->setIconIndex(info.iIcon);
        if (int32_t perceived = 0; perceivedTypeOf && perceivedTypeOf(name, perceived)) {
            type->setPerceivedType(perceived);
            perceivedIndex_[perceived].push_back(fileTypes_.size());
        }
        fileTypes_.push_back(type);
        if (listener && !listener->onFileType(type.get(), value))
            return false;
    }
    for (const PerceivedGroup& group : kPerceivedGroups)
        addPerceivedGroup(listener, value, group.type);
    filled_ = true;
    return true;
}

void CFileTypesManager::addPerceivedGroup(IFileTypeListener* listener, int32_t value, int32_t perceivedType) {
    const P<CFileType> group = makeFileType();
    group->setName(getPerceivedGroupName(perceivedType));
    group->setPerceivedType(perceivedType);
    group->setPerceivedGroup(true);
    bool hasExtensions = false;
    if (const auto members = perceivedIndex_.find(perceivedType); members != perceivedIndex_.end()) {
        for (const size_t position : members->second) {
            const CFileType& member = *fileTypes_[position];
            // The first member with an icon of its own lends the group its icon; index 0 is the shell's default.
            if (group->getIconIndex() < 1)
                group->setIconIndex(member.getIconIndex());
            const P<IEnum> extensions = member.getExtensions();
            while (extensions->hasMoreElements()) {
                group->addExtension(nextString(extensions));
                hasExtensions = true;
            }
        }
    }
    if (!hasExtensions)
        return;
    fileTypes_.push_back(group);
    if (listener)
        listener->onFileType(group.get(), value);
}

P<IFileType> CFileTypesManager::getFileTypeForExtension(const String& extension) {
    const CMutexLock lock(mutex_);
    const std::wstring key = lowerCase(extension);
    if (const auto cached = typeCache_.find(key); cached != typeCache_.end())
        return cached->second;

    const String name = queries_->queryAssociation(ASSOCF_INIT_DEFAULTTOSTAR, ASSOCSTR_FRIENDLYDOCNAME, extension);
    if (name.isNull())
        return nullptr;
    P<IURI> association;
    if (const String program = queries_->queryAssociation(ASSOCF_NONE, ASSOCSTR_EXECUTABLE, extension);
        !program.isNull()) {
        try {
            association = uriFromPath(program);
        } catch (const CException&) {
            // The type stays without its program.
        }
    }
    String description = queries_->queryAssociation(ASSOCF_NONE, ASSOCSTR_FRIENDLYAPPNAME, extension);
    if (description.isNull())
        description = String();

    String location;
    if (key == L".exe") {
        location = getStockIconPath(kProgramStockIcon);
    } else if (const String icon = queries_->queryAssociation(ASSOCF_INIT_IGNOREUNKNOWN | ASSOCF_INIT_DEFAULTTOSTAR,
                                                              ASSOCSTR_DEFAULTICON, extension);
               !icon.isNull()) {
        location = withoutQuotes(icon);
    } else {
        const std::wstring pattern = key.starts_with(L'*') ? key : L'*' + key;
        SHFILEINFOW info{};
        if (queries_->getFileInfo(String::fromWide(pattern), FILE_ATTRIBUTE_NORMAL, info) && info.iIcon > 0) {
            const P<CFileType> type = makeFileTypeFromInfo(info);
            type->addExtension(extension);
            type->setDescription(description);
            type->setAssociation(association.get());
            return remember(key, type);
        }
        location = getStockIconPath(kUnknownFileStockIcon);
    }
    if (name.isEmpty() || location.isEmpty())
        return nullptr;

    const P<CFileType> type = makeFileType();
    type->addExtension(extension);
    type->setName(name);
    type->setDescription(description);
    type->setAssociation(association.get());
    type->setIconURI(makeURIFromPath(kResourceIconScheme, uriFromPath(location)->getPath()).get());
    return remember(key, type);
}

P<IFileType> CFileTypesManager::getFileTypeForFile(const IURI* uri) {
    if (!uri)
        throw CInvalidArgError("uri", "getFileTypeForFile", this);
    const String extension = uri->getExtension().toLowerCase();
    const bool isDirectory = uri->isDirectory();
    if (!isDirectory && extension != ".exe" && extension != ".lnk")
        return getFileTypeForExtension(extension);

    // Each folder, program and shortcut can have an icon of its own.
    const CMutexLock lock(mutex_);
    const String path = pathFromURI(uri, false);
    const std::wstring key = lowerCase(path);
    if (const auto cached = typeCache_.find(key); cached != typeCache_.end())
        return cached->second;
    SHFILEINFOW info{};
    if (!queries_->getFileInfo(path, isDirectory ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL, info))
        return nullptr;
    const P<CFileType> type = makeFileType();
    type->addExtension(extension);
    type->setName(String::fromWChar(info.szTypeName));
    type->setIconIndex(info.iIcon);
    return key.empty() ? P<IFileType>(type) : remember(key, type);
}

P<IFileType> CFileTypesManager::remember(const std::wstring& key, const P<CFileType>& type) {
    typeCache_[key] = type;
    return type;
}

String CFileTypesManager::getStockIconPath(int32_t id) const {
    return icons_->getStockIconURI(id)->getPath();
}

String getPerceivedGroupName(int32_t perceivedType) {
    for (const PerceivedGroup& group : kPerceivedGroups)
        if (group.type == perceivedType)
            return localize(group.key, group.name);
    return nullString;
}

} // namespace tavo::win32

namespace tavo {

P<IFileTypesManager> createFileTypesManager() {
    return createObject<win32::CFileTypesManager>();
}

P<IFileTypesManager>& getFileTypesManager() {
    return getSingleton<createFileTypesManager>();
}

} // namespace tavo
