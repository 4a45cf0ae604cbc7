#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "core/object/CObject.h"
#include "core/object/TUniqueHandle.h"
#include "data/store/IValueStore.h"

namespace tavo::win32 {

using RegistryKey = TUniqueHandle<HKEY, RegCloseKey>;

// A value store over one registry key: the key's values are its values, its sub keys its sub stores. Every call goes
// to the registry at once, so flush and reload have nothing to do; several threads may share a store.
//
// Strings are REG_SZ with their terminator, an int or a bool REG_DWORD, a 64-bit int REG_QWORD, a double the 8 bytes of
// REG_BINARY, binary data REG_BINARY. A value of another type or size is missing to a getter. A store made without its
// key reads only defaults, and its writes fail with access denied; any failing call throws the system's error
// (CFileNotFoundError for a missing value or key). A name may not hold U+0000 (CInvalidArgError).
class CRegistryValueStore : public CObject, public virtual IValueStore {
public:
    // Opens `path` below `parent`, which the store does not own. With StoreMode::kWrite it creates the key, and the
    // keys above it; without, a key that does not exist leaves the store without one.
    CRegistryValueStore(HKEY parent, const String& path, int mode);

    void load(IInStream* in) override;
    void store(IOutStream* out) override;

    void setString(const String& name, const String& value) override;
    void setInt(const String& name, int value) override;
    void setInt64(const String& name, int64_t value) override;
    void setBool(const String& name, bool value) override;
    void setDouble(const String& name, double value) override;
    void setBinaryBlock(const String& name, const IMemoryBlock* value) override;
    void setBinary(const String& name, const void* data, int byteCount) override;

    String getString(const String& name, const String& defaultValue, bool* found) override;
    int getInt(const String& name, int defaultValue, bool* found) override;
    int64_t getInt64(const String& name, int64_t defaultValue, bool* found) override;
    bool getBool(const String& name, bool defaultValue, bool* found) override;
    double getDouble(const String& name, double defaultValue, bool* found) override;
    P<IMemoryBlock> getBinary(const String& name, IMemoryBlock* defaultValue, bool* found) override;

    // Null without a key, or when the sub key is missing and the mode does not create it.
    P<IValueStore> getSubStore(const String& name, int mode) override;
    bool hasValue(const String& name) override;
    bool hasSubStore(const String& name) override;
    // In the registry's order.
    P<IConstEnum> getValueNames() override;
    P<IConstEnum> getSubStoreNames() override;
    void removeValue(const String& name) override;
    // An empty name throws CInvalidArgError.
    void removeSubStore(const String& name) override;

    void flush() override;
    void reload() override;
    // Copies REG_SZ and REG_EXPAND_SZ values (unexpanded) as strings, REG_DWORD and REG_DWORD_BIG_ENDIAN ones as ints,
    // REG_QWORD and REG_BINARY ones as such, and skips other types; then every sub key, depth first. A value that
    // cannot be read, or a sub store that the target cannot make, stops the copy with an error. What was copied
    // before stays.
    void assignTo(IValueStore* target) override;

    // Writes one value. Throws access denied without a key.
    virtual void setRawValue(const String& name, uint32_t type, const void* data, uint32_t byteCount);
    // Creates or opens the key `path` below `base`, and the missing keys above it. The caller owns the result.
    virtual HKEY createKey(HKEY base, const String& path, uint32_t access);

private:
    // Null when the value is missing or of none of the types.
    P<IMemoryBlock> readBlock(const String& name, uint32_t type, uint32_t otherType) const;
    // False when the value is missing, or not of this type and size; `found`, when given, is told the same.
    bool readFixed(const String& name, uint32_t type, void* buffer, uint32_t size, bool* found = nullptr) const;
    P<IConstEnum> listNames(bool subKeys) const;
    // For assignTo: the value must be there.
    P<IMemoryBlock> readForCopy(const String& name, uint32_t type, uint32_t otherType) const;
    void copyValues(IValueStore* target) const;

    RegistryKey key_;
};

// Serves "registry:" URIs: a base key (HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_CLASSES_ROOT, HKEY_USERS, in that
// case), then optionally "/" and the key's path with "/" between its parts. Another base key throws CError.
class CRegistryValueStoreFactory : public CObject, public virtual IValueStoreFactory {
public:
    P<IValueStore> createValueStore(const IURI* uri, int mode) override;
};

// The base key's name and the key's path, with backslashes, of a "registry:" URI's decoded path.
struct RegistryPath {
    String baseKey;
    String keyPath;
};
RegistryPath splitRegistryPath(const String& path);
// Throws CError for a name that is not in the table.
HKEY findBaseKey(const String& name);
// A REG_SZ value's bytes without their terminator; a value stored without one keeps its last character.
String registryText(const void* data, size_t byteCount);
// A name or a path for Windows. Throws CInvalidArgError for one that holds U+0000, which would end it early.
std::wstring registryName(const String& name);

} // namespace tavo::win32
