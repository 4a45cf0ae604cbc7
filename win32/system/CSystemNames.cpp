#include <windows.h>

#include <mutex>
#include <string>
#include <string_view>

#include "core/error/Errors.h"
#include "core/error/IStringLocalizer.h"
#include "core/error/Win32Error.h"
#include "core/object/CGlobalObjFactory.h"
#include "core/thread/KernelHandle.h"
#include "data/filesystem/ItemGate.h"
#include "data/random/CMersenneTwisterRandomNumberGenerator.h"
#include "data/uri/CURI.h"
#include "win32/system/CSystem.h"

// Temporary and unique files and folders, valid names, and URIs moved from one folder to another.
namespace tavo::win32 {
namespace {

// Exclusive creation tells a collision from success, so a name is never given twice; the limit only ends a search
// that cannot succeed, as in a folder that is not there.
constexpr int kMaxUniqueNameAttempts = 10000;

// Besides the controls below U+0020 and DEL.
constexpr std::wstring_view kInvalidInFileName = L"<>:\"/\\|?*\t\n\r";
constexpr std::wstring_view kInvalidInRelativePath = L"<>:\"\\|?*\t\n\r";
constexpr wchar_t kDelete = 0x7F;
constexpr wchar_t kHexDigits[] = L"0123456789ABCDEF";

constexpr const char* kFileScheme = "file";

// The generator is shared by every thread of the module, and keeps no lock of its own. A constant, so that it is
// there before any static initialiser runs.
SRWLOCK generatorLock = SRWLOCK_INIT;

uint32_t drawNumber() {
    CMersenneTwisterRandomNumberGenerator& generator = *getSingleton<createRandomNumberGenerator>();
    AcquireSRWLockExclusive(&generatorLock);
    const uint32_t number = generator.next();
    ReleaseSRWLockExclusive(&generatorLock);
    return number;
}

// Eight upper-case hexadecimal digits.
std::wstring toHex(uint32_t number) {
    std::wstring digits(8, L'0');
    for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit, number >>= 4)
        *digit = kHexDigits[number & 0xF];
    return digits;
}

// The folder as a folder, also when it is named without its final "/": the folder is what the caller asked to make.
P<IURI> asFolder(const IURI* folder) {
    return folder->isDirectory() ? makeURICopy(folder) : makeURIFromString(folder->toString() + "/");
}

P<IURI> childOf(const IURI* folder, const String& name) {
    // A decoded path, so that no character of the name reads as a scheme, a query or an escape.
    const P<IURI> reference = makeURIFromComponents(nullString, nullString, "./" + name);
    return createObject<CURI>(asFolder(folder).get(), reference.get());
}

// A prefix or suffix made of dots alone, or one that holds a separator ("..\", "../"), would lead out of the folder
// or name another item than the one made; so would a name that Windows cannot hold as one segment, such as one that
// ends in a dot. Refused before anything is made, the folder included.
void requireNameInside(const IURI* folder, const String& prefix, const String& suffix, const char* method,
                       const IBase* system) {
    const auto isDotsAlone = [](const String& part) {
        const std::wstring text = part.toWide();
        return !text.empty() && text.find_first_not_of(L'.') == text.npos;
    };
    // The digits end the prefix, so that only the suffix can end the name badly.
    const String digits = String::fromWide(toHex(0));
    if (isDotsAlone(prefix) || !isOneSegment((prefix + digits).toWide()))
        throw CInvalidArgError("prefix", method, system);
    const String sample = prefix + digits + suffix;
    if (isDotsAlone(suffix) || !isOneSegment(sample.toWide()))
        throw CInvalidArgError("suffix", method, system);
    // Whatever else the folder's URI holds, the name lies in the folder.
    if (folder && childOf(folder, sample)->getFolder() != asFolder(folder)->getPath())
        throw CInvalidArgError("folder", method, system);
}

// `create` makes the item at a Windows path and answers whether it did; the name ends with `tail`.
template <class Create>
P<IURI> createUniqueItem(const CSystem& system, const IURI* folder, const String& prefix, const String& suffix,
                         const wchar_t* tail, const char* key, const char* text, Create create) {
    DWORD lastError = ERROR_SUCCESS;
    for (int attempt = 0; attempt < kMaxUniqueNameAttempts; ++attempt) {
        const String name = prefix + String::fromWide(toHex(drawNumber())) + suffix + tail;
        P<IURI> uri = childOf(folder, name);
        if (create(system.uriToPath(uri.get(), false).toWide()))
            return uri;
        lastError = GetLastError();
    }
    raiseWin32Error(lastError, localize(key, text));
}

bool isInvalid(wchar_t character, std::wstring_view invalid) {
    return character < 0x20 || character == kDelete || invalid.find(character) != invalid.npos;
}

// Walks the text by code point; `keptColonAt` is the index of the one colon that stays, or -1.
String replaceInvalid(const String& text, const String& replacement, std::wstring_view invalid, int keptColonAt) {
    const std::wstring source = text.toWide();
    const std::wstring replacing = replacement.isNull() ? std::wstring() : replacement.toWide();
    std::wstring result;
    result.reserve(source.size());
    int index = 0;
    for (const wchar_t unit : source) {
        const bool isTrail = IS_LOW_SURROGATE(unit);
        if (!isInvalid(unit, invalid) || (unit == L':' && index == keptColonAt)) {
            result += unit;
        } else if (replacement.isNull()) {
            // Every invalid character is ASCII, and so its own one byte of UTF-8.
            result += {L'%', kHexDigits[unit >> 4], kHexDigits[unit & 0xF]};
        } else {
            result += replacing;
        }
        if (!isTrail)
            ++index;
    }
    return String::fromWide(result);
}

bool isAbsoluteFolder(const IURI* uri) {
    return uri && !uri->isEmpty() && uri->isDirectory() && !uri->isRelative();
}

String withoutLeadingSlash(const String& path) {
    return path.toWide().starts_with(L'/') ? path.substring(1) : path;
}

} // namespace

P<IURI> CSystem::createTemporaryFile(const String& prefix, const String& suffix) {
    P<IURI> uri = createUniqueFile(getTempFolder().get(), prefix, suffix);
    const std::lock_guard locked(temporaryFilesLock_);
    temporaryFiles_.push_back(uri);
    return uri;
}

void CSystem::deleteTemporaryFiles() {
    const std::lock_guard locked(temporaryFilesLock_);
    for (const P<IURI>& uri : temporaryFiles_) {
        if (fileExists(uri.get()))
            deleteFile(uri.get());
    }
    temporaryFiles_.clear();
}

P<IURI> CSystem::createUniqueFile(const IURI* folder, const String& prefix, const String& suffix) {
    requireNameInside(folder, prefix, suffix, "createUniqueFile", this);
    if (!folderExists(folder))
        createFolder(folder, false);
    return createUniqueItem(
        *this, folder, prefix, suffix, L"", "tavo.CSystem.CreateUniqueFileFailed",
        "Error creating unique file name. %ERRORDESC%", [](const std::wstring& path) {
            const KernelHandle file(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                                FILE_ATTRIBUTE_NORMAL, nullptr));
            return static_cast<bool>(file);
        });
}

P<IURI> CSystem::createTemporaryFolder(const String& prefix, const String& suffix) {
    return createUniqueFolder(getTempFolder().get(), prefix, suffix);
}

P<IURI> CSystem::createUniqueFolder(const IURI* folder, const String& prefix, const String& suffix) {
    requireNameInside(folder, prefix, suffix, "createUniqueFolder", this);
    return createUniqueItem(*this, folder, prefix, suffix, L"/", "tavo.CSystem.CreateUniqueFolderFailed",
                            "Error creating unique folder name. %ERRORDESC%",
                            [](const std::wstring& path) { return CreateDirectoryW(path.c_str(), nullptr) != FALSE; });
}

String CSystem::makeValidFileName(const String& name, const String& replacement) const {
    return replaceInvalid(name, replacement, kInvalidInFileName, -1);
}

String CSystem::makeValidRelativePath(const String& path, const String& replacement, bool keepDriveColon) const {
    // The drive of "/C:/x" or of "C:/x".
    const int driveColon = !keepDriveColon ? -1 : path.toWide().starts_with(L'/') ? 2 : 1;
    return replaceInvalid(path, replacement, kInvalidInRelativePath, driveColon);
}

P<IURI> CSystem::rebaseURI(const IURI* uri, const IURI* oldBase, const IURI* newBase) const {
    if (!uri || uri->isEmpty())
        return nullptr;
    if ((!uri->isRelative() && !isAbsoluteFolder(oldBase)) || !isAbsoluteFolder(newBase))
        return nullptr;
    try {
        P<IURI> rebased = uri->clone();
        if (!rebased->isRelative()) {
            rebased->relativize(oldBase);
            if (!rebased->isRelative())
                return nullptr;
        }
        const String newScheme = newBase->getScheme();
        const String oldScheme = oldBase ? oldBase->getScheme() : nullString;
        if (newScheme == kFileScheme && !(oldScheme == newScheme)) {
            // Names from elsewhere may hold what Windows refuses; a "%" would read as an escape.
            const String path =
                makeValidRelativePath(withoutLeadingSlash(rebased->getPath()), nullString, false).replace("%", "_");
            rebased = makeURIFromComponents(nullString, nullString, path);
        } else if ((newBase->isScheme("wpd") || newBase->isScheme("wmd")) && newBase->hasFragment()) {
            // A device's folder names its storage in the fragment.
            rebased = makeURIFromComponents(nullString, nullString, withoutLeadingSlash(rebased->getPath()), nullString,
                                            newBase->getFragment());
        }
        rebased->resolve(newBase);
        return rebased;
    } catch (const CException&) {
        return nullptr;
    }
}

} // namespace tavo::win32
