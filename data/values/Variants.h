#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "core/object/CObject.h"
#include "core/text/String.h"
#include "data/collections/IArray.h"

// Variants: JSON data in memory, a tree of objects with one class for each kind of value (object, array, string,
// number, boolean, null). They take no lock; a tree belongs to one thread at a time.
namespace tavo {

class IVariant : public virtual IBase {
public:
    // A text for people, not JSON: IBase's, and the same text in a slot of the variant's own, where hosts reach it.
    // (Being non-const is what makes it a function of its own rather than IBase's.)
    using IBase::toString;
    virtual String toString() = 0;
    // A new tree, which shares nothing that can change with this one.
    virtual P<IVariant> clone() const = 0;
};

// The base of the scalar variants, which never change after construction.
template <class T>
class CVariant : public CObject, public virtual IVariant {
public:
    using Value = T;

    explicit CVariant(T value) : value_(std::move(value)) {}

    virtual T getValue() const { return value_; }

    String toString() const override = 0;
    String toString() override { return std::as_const(*this).toString(); }

private:
    T value_;
};

class CVariantBoolean : public CVariant<bool> {
public:
    using CVariant::CVariant;
    using CVariant::toString;
    String toString() const override;
    P<IVariant> clone() const override;
};

class CVariantInt64 : public CVariant<int64_t> {
public:
    using CVariant::CVariant;
    using CVariant::toString;
    String toString() const override;
    P<IVariant> clone() const override;
};

class CVariantDouble : public CVariant<double> {
public:
    using CVariant::CVariant;
    using CVariant::toString;
    // Six significant digits: 1.5e+006.
    String toString() const override;
    P<IVariant> clone() const override;
};

class CVariantString : public CVariant<String> {
public:
    using CVariant::CVariant;
    using CVariant::toString;
    String toString() const override { return getValue(); }
    P<IVariant> clone() const override;
};

// Nothing in this library makes these two; the printer and the JSON store still read them when others do.
class CVariantInt32 : public CVariant<int32_t> {
public:
    using CVariant::CVariant;
    using CVariant::toString;
    String toString() const override;
    P<IVariant> clone() const override;
};

class CVariantUInt64 : public CVariant<uint64_t> {
public:
    using CVariant::CVariant;
    using CVariant::toString;
    String toString() const override;
    P<IVariant> clone() const override;
};

class CVariantNull : public CObject, public virtual IVariant {
public:
    String toString() const override { return "null"; }
    String toString() override { return std::as_const(*this).toString(); }
    P<IVariant> clone() const override;
};

// Its elements may be null.
class CVariantArray : public CObject, public virtual IVariant {
public:
    // Keeps a reference.
    void add(IVariant* element);
    int getCount() const;
    // An index out of range throws CInvalidArgError.
    P<IVariant> getAt(int index) const;

    // The elements' texts, separated by ", ".
    String toString() const override;
    String toString() override { return std::as_const(*this).toString(); }
    P<IVariant> clone() const override;

private:
    std::vector<P<IVariant>> elements_;
};

// An object: unique keys, in the order of their code points (so "B" comes before "a"), each with a value that may be
// null. Keys are compared exactly.
class CVariantMap : public CObject, public virtual IVariant {
public:
    CVariantMap() = default;
    // A deep copy.
    CVariantMap(const CVariantMap& other);
    CVariantMap& operator=(const CVariantMap&) = delete;

    // A new array of the keys' IStrings, in key order.
    P<IArray> getKeys() const;
    // Null when the key is absent, or holds null.
    P<IVariant> get(const String& key) const;
    bool has(const String& key) const;
    // Keeps a reference. A key that is present keeps its place and drops its old value.
    void set(const String& key, IVariant* value);
    void setDouble(const String& key, double value);
    void setInt64(const String& key, int64_t value);
    // An absent key is no error.
    void remove(const String& key);

    // The member's value when it is of the kind asked for, else the default. Nothing converts.
    bool getBool(const String& key, bool defaultValue) const;
    int64_t getInt64(const String& key, int64_t defaultValue) const;
    double getDouble(const String& key, double defaultValue) const;
    String getString(const String& key, const String& defaultValue) const;
    P<CVariantMap> getMap(const String& key, CVariantMap* defaultValue) const;

    // "Key: k\nValue: v\n" for each member.
    String toString() const override;
    String toString() override { return std::as_const(*this).toString(); }
    P<IVariant> clone() const override;

private:
    struct CodePointOrder {
        bool operator()(const String& left, const String& right) const { return left < right; }
    };

    std::map<String, P<IVariant>, CodePointOrder> members_;
};

// The next element as a variant, or null when it is none. Throws CEndOfEnumError past the end.
P<IVariant> nextVariant(const P<IEnum>& elements);

} // namespace tavo
