#pragma once

#include <cstdint>

#include "core/text/String.h"
#include "data/collections/IEnum.h"

// Settings kept as named, typed values in nested stores, wherever a URI puts them.
namespace tavo {

class IInStream;
class IMemoryBlock;
class IOutStream;
class IURI;

// The bits of the mode with which a store is made and a sub store is asked for. Each store says what it does with them.
struct StoreMode {
    static constexpr int kRead = 1;
    // Includes creating a sub store that is missing.
    static constexpr int kWrite = 2;
    static constexpr int kReadWrite = kRead | kWrite;
};

// A store of named values and named sub stores, in a file or the registry. A getter gives its default when the value is
// missing; `found`, where it is not null, receives whether it exists. Each store maps names to its medium and says
// which operations it lacks: those throw CMethodNotImplementedError, which a caller may catch. A store takes no lock:
// use one store, with its sub stores, from one thread at a time.
class IValueStore : public virtual IBase {
public:
    // The whole store as a stream, where the store is one.
    virtual void load(IInStream* in) = 0;
    virtual void store(IOutStream* out) = 0;

    // Each sets or replaces the value.
    virtual void setString(const String& name, const String& value) = 0;
    virtual void setInt(const String& name, int value) = 0;
    virtual void setInt64(const String& name, int64_t value) = 0;
    virtual void setBool(const String& name, bool value) = 0;
    virtual void setDouble(const String& name, double value) = 0;
    virtual void setBinaryBlock(const String& name, const IMemoryBlock* value) = 0;
    virtual void setBinary(const String& name, const void* data, int byteCount) = 0;

    virtual String getString(const String& name, const String& defaultValue, bool* found = nullptr) = 0;
    virtual int getInt(const String& name, int defaultValue, bool* found = nullptr) = 0;
    virtual int64_t getInt64(const String& name, int64_t defaultValue, bool* found = nullptr) = 0;
    virtual bool getBool(const String& name, bool defaultValue, bool* found = nullptr) = 0;
    virtual double getDouble(const String& name, double defaultValue, bool* found = nullptr) = 0;
    // A new block with the value's bytes, or the default itself, which may be null.
    virtual P<IMemoryBlock> getBinary(const String& name, IMemoryBlock* defaultValue, bool* found = nullptr) = 0;

    // A new object on every call, which keeps whatever it needs alive. Null when the child is missing and the mode
    // may not, or the store cannot, create it.
    virtual P<IValueStore> getSubStore(const String& name, int mode) = 0;
    virtual bool hasValue(const String& name) = 0;
    virtual bool hasSubStore(const String& name) = 0;
    // Enumerations of Strings.
    virtual P<IConstEnum> getValueNames() = 0;
    virtual P<IConstEnum> getSubStoreNames() = 0;
    virtual void removeValue(const String& name) = 0;
    // Removes the child with all it holds.
    virtual void removeSubStore(const String& name) = 0;

    // Makes the changes durable, where the store does not write at once.
    virtual void flush() = 0;
    // Reads the store again from its URI. A sub store made before must not be used afterwards.
    virtual void reload() = 0;
    // Copies every value and child store into `target`.
    virtual void assignTo(IValueStore* target) = 0;
};

// Makes stores for some kind of URI.
class IValueStoreFactory : public virtual IBase {
public:
    // Null when the factory does not serve the URI, which is never null; throws when it serves it and fails.
    virtual P<IValueStore> createValueStore(const IURI* uri, int mode) = 0;
};

// Asks its factories, oldest first, until one returns a store or throws. Any thread may call it. A factory runs under
// the manager's lock, and a store may read its file there: it must not wait for another thread that calls the manager.
class IValueStoreManager : public virtual IValueStoreFactory {
public:
    // Keeps a reference. A factory that is added twice is asked twice.
    virtual void addFactory(IValueStoreFactory* factory) = 0;
    // Removes the factory's first entry, if it has one. Stores that it made stay as they are.
    virtual void removeFactory(IValueStoreFactory* factory) = 0;
};

// The manager starts with the factories of registry keys, XML files and JSON files, in that order.
P<IValueStoreManager> createValueStoreManager();
P<IValueStoreManager>& getValueStoreManager();

// Defined in win32/system: the factory of "registry" URIs.
P<IValueStoreFactory> createRegistryValueStoreFactory();

} // namespace tavo
