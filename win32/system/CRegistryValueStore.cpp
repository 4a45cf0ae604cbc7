#include "win32/system/CRegistryValueStore.h"

#include <shlwapi.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

#include "core/error/Errors.h"
#include "core/error/IStringLocalizer.h"
#include "core/error/Win32Error.h"
#include "core/text/CStringFormat.h"
#include "data/collections/CArray.h"
#include "data/collections/Enumerations.h"
#include "data/memory/IMemoryBlock.h"
#include "data/uri/IURI.h"
#include "win32/system/WindowsVersion.h"

namespace tavo::win32 {
namespace {

constexpr DWORD kReadWrite = KEY_READ | KEY_WRITE;
// How deep Windows lets keys nest.
constexpr int kMaxKeyDepth = 512;
// Enough for any name that Windows allows, whatever RegQueryInfoKeyW answers.
constexpr DWORD kMinNameLength = 2048;

void check(LSTATUS result) {
    if (result != ERROR_SUCCESS)
        raiseWin32Error(static_cast<uint32_t>(result));
}

[[noreturn]] void throwCopyError(LSTATUS code) {
    CStringFormat format("CRegistryValueStore::assignTo failed with '%d'");
    format.doInt(code, true);
    throw CException(format.getResult());
}

} // namespace

RegistryPath splitRegistryPath(const String& path) {
    const std::wstring text = path.toWide();
    const size_t slash = text.find(L'/');
    if (slash == std::wstring::npos)
        return {String::fromWide(text), String()};
    std::wstring keyPath = text.substr(slash + 1);
    std::ranges::replace(keyPath, L'/', L'\\');
    return {String::fromWide(std::wstring_view(text).substr(0, slash)), String::fromWide(keyPath)};
}

HKEY findBaseKey(const String& name) {
    static const std::pair<const wchar_t*, HKEY> kBaseKeys[] = {
        {L"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
        {L"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
        {L"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},
        {L"HKEY_USERS", HKEY_USERS},
    };
    const std::wstring wide = name.toWide();
    for (const auto& [baseName, key] : kBaseKeys) {
        if (wide == baseName)
            return key;
    }
    throw CError(localize("tavo.win32.CRegistryValueStore.unknownBaseKey", "Unknown registry base key: %KEY%")
                     .replace("%KEY%", name),
                 "Error");
}

String registryText(const void* data, size_t byteCount) {
    std::wstring_view text(static_cast<const wchar_t*>(data), byteCount / sizeof(wchar_t));
    if (!text.empty() && text.back() == L'\0')
        text.remove_suffix(1);
    return String::fromWide(text);
}

std::wstring registryName(const String& name) {
    std::wstring wide = name.toWide();
    if (wide.find(L'\0') != std::wstring::npos)
        throw CInvalidArgError("name", "registryName");
    return wide;
}

CRegistryValueStore::CRegistryValueStore(HKEY parent, const String& path, int mode) {
    if (mode & StoreMode::kWrite) {
        // No class derived from this one is whole yet.
        key_.reset(CRegistryValueStore::createKey(parent, path, mode & StoreMode::kRead ? kReadWrite : KEY_WRITE));
        return;
    }
    const LSTATUS result =
        RegOpenKeyExW(parent, registryName(path).c_str(), 0, mode & StoreMode::kRead ? KEY_READ : 0, key_.put());
    if (result != ERROR_FILE_NOT_FOUND)
        check(result);
}

HKEY CRegistryValueStore::createKey(HKEY base, const String& path, uint32_t access) {
    const std::wstring wide = registryName(path);
    HKEY key = nullptr;
    const auto create = [&] {
        return RegCreateKeyExW(base, wide.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr, &key, nullptr);
    };
    LSTATUS result = create();
    // Where Windows makes no missing parents itself.
    if (const size_t last = wide.rfind(L'\\'); result == ERROR_FILE_NOT_FOUND && last != std::wstring::npos) {
        // Dispatched on purpose; during construction that is this class's own form, which is what it wants.
        // NOLINTNEXTLINE(clang-analyzer-optin.cplusplus.VirtualCall)
        RegistryKey(createKey(base, String::fromWide(std::wstring_view(wide).substr(0, last)), access)).reset();
        result = create();
    }
    check(result);
    return key;
}

void CRegistryValueStore::setRawValue(const String& name, uint32_t type, const void* data, uint32_t byteCount) {
    const std::wstring wide = registryName(name);
    if (!key_)
        raiseWin32Error(ERROR_ACCESS_DENIED);
    check(RegSetValueExW(key_.get(), wide.c_str(), 0, type, static_cast<const BYTE*>(data), byteCount));
}

P<IMemoryBlock> CRegistryValueStore::readBlock(const String& name, uint32_t type, uint32_t otherType) const {
    const std::wstring wide = registryName(name);
    if (!key_)
        return nullptr;
    DWORD storedType = 0;
    DWORD size = 0;
    LSTATUS result = RegQueryValueExW(key_.get(), wide.c_str(), nullptr, &storedType, nullptr, &size);
    if (result == ERROR_FILE_NOT_FOUND)
        return nullptr;
    check(result);
    if (storedType != type && storedType != otherType)
        return nullptr;
    if (size > INT_MAX)
        raiseWin32Error(ERROR_NOT_ENOUGH_MEMORY);
    P<IMemoryBlock> block = makeMemoryBlock(static_cast<int>(size));
    // The value may have changed since: only its new size and type count.
    result =
        RegQueryValueExW(key_.get(), wide.c_str(), nullptr, &storedType, static_cast<BYTE*>(block->getData()), &size);
    if (result == ERROR_FILE_NOT_FOUND)
        return nullptr;
    check(result);
    if (storedType != type && storedType != otherType)
        return nullptr;
    block->setSize(static_cast<int>(size));
    return block;
}

bool CRegistryValueStore::readFixed(const String& name, uint32_t type, void* buffer, uint32_t size, bool* found) const {
    const std::wstring wide = registryName(name);
    DWORD storedType = 0;
    DWORD storedSize = size;
    const LSTATUS result =
        key_ ? RegQueryValueExW(key_.get(), wide.c_str(), nullptr, &storedType, static_cast<BYTE*>(buffer), &storedSize)
             : ERROR_FILE_NOT_FOUND;
    if (result != ERROR_FILE_NOT_FOUND)
        check(result);
    const bool has = result == ERROR_SUCCESS && storedType == type && storedSize == size;
    if (found)
        *found = has;
    return has;
}

void CRegistryValueStore::load(IInStream*) {
    throw CMethodNotImplementedError("CRegistryValueStore::load", this);
}

void CRegistryValueStore::store(IOutStream*) {
    throw CMethodNotImplementedError("CRegistryValueStore::store", this);
}

void CRegistryValueStore::setString(const String& name, const String& value) {
    const std::wstring text = value.toWide();
    setRawValue(name, REG_SZ, text.c_str(), static_cast<uint32_t>((text.size() + 1) * sizeof(wchar_t)));
}

void CRegistryValueStore::setInt(const String& name, int value) {
    setRawValue(name, REG_DWORD, &value, sizeof(value));
}

void CRegistryValueStore::setInt64(const String& name, int64_t value) {
    setRawValue(name, REG_QWORD, &value, sizeof(value));
}

void CRegistryValueStore::setBool(const String& name, bool value) {
    const DWORD number = value ? 1 : 0;
    setRawValue(name, REG_DWORD, &number, sizeof(number));
}

void CRegistryValueStore::setDouble(const String& name, double value) {
    setRawValue(name, REG_BINARY, &value, sizeof(value));
}

void CRegistryValueStore::setBinaryBlock(const String& name, const IMemoryBlock* value) {
    if (!value)
        throw CInvalidArgError("value", "setBinaryBlock", this);
    setRawValue(name, REG_BINARY, value->getConstData(), static_cast<uint32_t>(value->getSize()));
}

void CRegistryValueStore::setBinary(const String& name, const void* data, int byteCount) {
    if (byteCount < 0 || (!data && byteCount > 0))
        throw CInvalidArgError("data", "setBinary", this);
    setRawValue(name, REG_BINARY, data, static_cast<uint32_t>(byteCount));
}

String CRegistryValueStore::getString(const String& name, const String& defaultValue, bool* found) {
    const P<IMemoryBlock> block = readBlock(name, REG_SZ, REG_SZ);
    const bool has = block && block->getSize() > 1;
    if (found)
        *found = has;
    return has ? registryText(block->getConstData(), static_cast<size_t>(block->getSize())) : defaultValue;
}

int CRegistryValueStore::getInt(const String& name, int defaultValue, bool* found) {
    int value = 0;
    return readFixed(name, REG_DWORD, &value, sizeof(value), found) ? value : defaultValue;
}

int64_t CRegistryValueStore::getInt64(const String& name, int64_t defaultValue, bool* found) {
    int64_t value = 0;
    return readFixed(name, REG_QWORD, &value, sizeof(value), found) ? value : defaultValue;
}

bool CRegistryValueStore::getBool(const String& name, bool defaultValue, bool* found) {
    DWORD value = 0;
    return readFixed(name, REG_DWORD, &value, sizeof(value), found) ? value != 0 : defaultValue;
}

double CRegistryValueStore::getDouble(const String& name, double defaultValue, bool* found) {
    double value = 0;
    return readFixed(name, REG_BINARY, &value, sizeof(value), found) ? value : defaultValue;
}

P<IMemoryBlock> CRegistryValueStore::getBinary(const String& name, IMemoryBlock* defaultValue, bool* found) {
    P<IMemoryBlock> block = readBlock(name, REG_BINARY, REG_BINARY);
    if (found)
        *found = block != nullptr;
    return block ? block : P<IMemoryBlock>(defaultValue);
}

P<IValueStore> CRegistryValueStore::getSubStore(const String& name, int mode) {
    if (!key_)
        return nullptr;
    const auto child = createObject<CRegistryValueStore>(key_.get(), name, mode);
    return child->key_ ? child : nullptr;
}

bool CRegistryValueStore::hasValue(const String& name) {
    const std::wstring wide = registryName(name);
    return key_ && RegQueryValueExW(key_.get(), wide.c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

bool CRegistryValueStore::hasSubStore(const String& name) {
    const std::wstring wide = registryName(name);
    RegistryKey child;
    return key_ && RegOpenKeyExW(key_.get(), wide.c_str(), 0, KEY_QUERY_VALUE, child.put()) == ERROR_SUCCESS;
}

P<IConstEnum> CRegistryValueStore::listNames(bool subKeys) const {
    if (!key_)
        return makeEmptyEnum();
    DWORD longestKey = 0;
    DWORD longestValue = 0;
    check(RegQueryInfoKeyW(key_.get(), nullptr, nullptr, nullptr, nullptr, &longestKey, nullptr, nullptr, &longestValue,
                           nullptr, nullptr, nullptr));
    const DWORD length = std::max(2 * (subKeys ? longestKey : longestValue), kMinNameLength);
    std::wstring buffer(length + 2, L'\0');
    const auto names = createObject<CArray>();
    for (DWORD index = 0;; ++index) {
        DWORD size = length;
        const LSTATUS result =
            subKeys ? RegEnumKeyExW(key_.get(), index, buffer.data(), &size, nullptr, nullptr, nullptr, nullptr)
                    : RegEnumValueW(key_.get(), index, buffer.data(), &size, nullptr, nullptr, nullptr, nullptr);
        // The end of the list, or a name that went while the list was read.
        if (result != ERROR_SUCCESS)
            break;
        names->add(String::fromWide(std::wstring_view(buffer).substr(0, size)).get());
    }
    return names->getEnum();
}

P<IConstEnum> CRegistryValueStore::getValueNames() {
    return listNames(false);
}

P<IConstEnum> CRegistryValueStore::getSubStoreNames() {
    return listNames(true);
}

void CRegistryValueStore::removeValue(const String& name) {
    const std::wstring wide = registryName(name);
    if (!key_)
        raiseWin32Error(ERROR_FILE_NOT_FOUND);
    check(RegDeleteValueW(key_.get(), wide.c_str()));
}

void CRegistryValueStore::removeSubStore(const String& name) {
    // An empty name is the key itself, or the whole hive.
    if (name.isEmpty())
        throw CInvalidArgError("name", "removeSubStore", this);
    const std::wstring wide = registryName(name);
    if (!key_)
        raiseWin32Error(ERROR_FILE_NOT_FOUND);
    check(isWindowsNT() ? SHDeleteKeyW(key_.get(), wide.c_str()) : RegDeleteKeyW(key_.get(), wide.c_str()));
}

void CRegistryValueStore::flush() {}

void CRegistryValueStore::reload() {}

P<IMemoryBlock> CRegistryValueStore::readForCopy(const String& name, uint32_t type, uint32_t otherType) const {
    P<IMemoryBlock> block = readBlock(name, type, otherType);
    if (!block)
        throwCopyError(ERROR_FILE_NOT_FOUND);
    return block;
}

void CRegistryValueStore::copyValues(IValueStore* target) const {
    for (const P<IConstEnum> names = listNames(false); names->hasMoreElements();) {
        const String name = nextString(names);
        DWORD type = 0;
        const LSTATUS result =
            RegQueryValueExW(key_.get(), registryName(name).c_str(), nullptr, &type, nullptr, nullptr);
        if (result != ERROR_SUCCESS)
            throwCopyError(result);
        switch (type) {
        case REG_SZ:
        case REG_EXPAND_SZ: {
            const P<IMemoryBlock> text = readForCopy(name, REG_SZ, REG_EXPAND_SZ);
            target->setString(name, registryText(text->getConstData(), static_cast<size_t>(text->getSize())));
            break;
        }
        case REG_BINARY:
            target->setBinaryBlock(name, readForCopy(name, REG_BINARY, REG_BINARY).get());
            break;
        case REG_DWORD:
        case REG_DWORD_BIG_ENDIAN: {
            const P<IMemoryBlock> bytes = readForCopy(name, type, type);
            if (bytes->getSize() != 4)
                throwCopyError(ERROR_INVALID_DATA);
            uint8_t number[4];
            std::memcpy(number, bytes->getConstData(), sizeof(number));
            if (type == REG_DWORD_BIG_ENDIAN)
                std::reverse(std::begin(number), std::end(number));
            int value = 0;
            std::memcpy(&value, number, sizeof(value));
            target->setInt(name, value);
            break;
        }
        case REG_QWORD: {
            int64_t value = 0;
            if (!readFixed(name, REG_QWORD, &value, sizeof(value)))
                throwCopyError(ERROR_INVALID_DATA);
            target->setInt64(name, value);
            break;
        }
        default:
            break;
        }
    }
}

void CRegistryValueStore::assignTo(IValueStore* target) {
    if (!target)
        throw CInvalidArgError("target", "assignTo", this);
    // A sub key still to copy. The copy goes without recursion, and no deeper than Windows' keys nest: a target
    // inside the source would grow as fast as the copy.
    struct Pending {
        PC<CRegistryValueStore> parent;
        P<IValueStore> parentTarget;
        String name;
        int depth;
    };
    std::vector<Pending> pending;
    const auto copyLevel = [&](const CRegistryValueStore& source, IValueStore* copy, int depth) {
        source.copyValues(copy);
        std::vector<Pending> children;
        for (const P<IConstEnum> names = source.listNames(true); names->hasMoreElements();)
            children.push_back({&source, copy, nextString(names), depth + 1});
        // The first child is copied next, with all below it, as a recursion would.
        std::move(children.rbegin(), children.rend(), std::back_inserter(pending));
    };
    copyLevel(*this, target, 0);
    while (!pending.empty()) {
        const Pending next = std::move(pending.back());
        pending.pop_back();
        const auto source = createObject<CRegistryValueStore>(next.parent->key_.get(), next.name, StoreMode::kRead);
        // Removed since it was listed: there is nothing left to copy.
        if (!source->key_)
            continue;
        if (next.depth > kMaxKeyDepth)
            throw CError(String("CRegistryValueStore::assignTo went deeper than the registry allows at '") + next.name +
                         "'");
        const P<IValueStore> copy = next.parentTarget->getSubStore(next.name, StoreMode::kWrite);
        if (!copy)
            throw CError(String("CRegistryValueStore::assignTo could not make the sub store '") + next.name + "'");
        copyLevel(*source, copy.get(), next.depth);
    }
}

P<IValueStore> CRegistryValueStoreFactory::createValueStore(const IURI* uri, int mode) {
    if (!uri->isScheme("registry"))
        return nullptr;
    const RegistryPath path = splitRegistryPath(uri->getPath());
    return createObject<CRegistryValueStore>(findBaseKey(path.baseKey), path.keyPath, mode);
}

} // namespace tavo::win32

namespace tavo {

P<IValueStoreFactory> createRegistryValueStoreFactory() {
    return createObject<win32::CRegistryValueStoreFactory>();
}

} // namespace tavo
