#pragma once

#include <cstdint>

#include "core/text/String.h"
#include "data/collections/IArray.h"

namespace tavo {

class IURI;

// A property bag: names mapped to objects, which it shares rather than copies. It takes no lock.
//
// Unless the list is case-sensitive, names are compared in lower case; an entry keeps the spelling that created it.
// A getter answers its default for an absent name or a value of another kind; numbers convert as in Scalars.h.
// A setter answers whether the entry is new.
class IValueList : public virtual IBase {
public:
    virtual bool isCaseSensitive() const = 0;
    // True also for an entry whose value is null.
    virtual bool has(const String& name) const = 0;

    virtual P<IBase> get(const String& name) const = 0;
    virtual bool getBool(const String& name, bool defaultValue) const = 0;
    virtual int32_t getInt(const String& name, int32_t defaultValue) const = 0;
    virtual int64_t getInt64(const String& name, int64_t defaultValue) const = 0;
    virtual float getFloat(const String& name, float defaultValue) const = 0;
    virtual double getDouble(const String& name, double defaultValue) const = 0;
    // A stored null string gives the default too; an empty one does not.
    virtual String getString(const String& name, const String& defaultValue) const = 0;
    virtual P<IURI> getURI(const String& name, IURI* defaultValue) const = 0;
    virtual P<IValueList> getValueList(const String& name, IValueList* defaultValue) const = 0;
    // A copy of the named array, empty when there is none. An element that is neither null nor a value list throws
    // CCastError.
    virtual P<IArray> collectValueLists(const String& name) const = 0;

    virtual bool set(const String& name, IBase* value) = 0;
    virtual bool setInt(const String& name, int32_t value) = 0;
    virtual bool setInt64(const String& name, int64_t value) = 0;
    virtual bool setBool(const String& name, bool value) = 0;
    virtual bool setDouble(const String& name, double value) = 0;
    virtual bool setFloat(const String& name, float value) = 0;
    virtual bool setString(const String& name, const String& value) = 0;
    virtual bool setObjectPtr(const String& name, IString* value) = 0;
    // Stores a copy of the array, in which whatever is no value list becomes null.
    virtual bool setValueListArray(const String& name, const P<IArray>& array) = 0;

    // False when there was no such entry.
    virtual bool remove(const String& name) = 0;
    virtual void clear() = 0;

    // The names as they are at this call or the last reset, in hash order. The enumeration's count is unknown.
    virtual P<IConstEnum> getNames() const = 0;

    virtual P<IValueList> clone() const = 0;
    // Takes over the other list's entries and its case rule. Returns this list.
    virtual IValueList& assign(const IValueList* other) = 0;
};

} // namespace tavo
