#pragma once

#include <memory>

#include "core/object/CObject.h"
#include "data/collections/TSimpleHashTable.h"
#include "data/values/IValueList.h"

namespace tavo {

// The value list. It may be a local or a member.
class CValueList : public CObject, public virtual IValueList {
public:
    explicit CValueList(bool caseSensitive);
    CValueList(const CValueList& other);
    CValueList& operator=(const CValueList&) = delete;

    // The null string when the name is absent or its value is no string.
    String getStringOrNull(const String& name) const;

    bool isCaseSensitive() const override;
    bool has(const String& name) const override;
    P<IBase> get(const String& name) const override;
    bool getBool(const String& name, bool defaultValue) const override;
    int32_t getInt(const String& name, int32_t defaultValue) const override;
    int64_t getInt64(const String& name, int64_t defaultValue) const override;
    float getFloat(const String& name, float defaultValue) const override;
    double getDouble(const String& name, double defaultValue) const override;
    String getString(const String& name, const String& defaultValue) const override;
    P<IURI> getURI(const String& name, IURI* defaultValue) const override;
    P<IValueList> getValueList(const String& name, IValueList* defaultValue) const override;
    P<IArray> collectValueLists(const String& name) const override;
    bool set(const String& name, IBase* value) override;
    bool setInt(const String& name, int32_t value) override;
    bool setInt64(const String& name, int64_t value) override;
    bool setBool(const String& name, bool value) override;
    bool setDouble(const String& name, double value) override;
    bool setFloat(const String& name, float value) override;
    bool setString(const String& name, const String& value) override;
    bool setObjectPtr(const String& name, IString* value) override;
    bool setValueListArray(const String& name, const P<IArray>& array) override;
    bool remove(const String& name) override;
    void clear() override;
    P<IConstEnum> getNames() const override;
    P<IValueList> clone() const override;
    IValueList& assign(const IValueList* other) override;

private:
    class CNameEnum;

    struct Entry {
        String name;
        P<IBase> value;
    };
    using Table = TSimpleHashTable<Entry>;

    String getKey(const String& name) const;

    // Name enumerations watch the table, since they cannot hold a reference to a list that is a member.
    std::shared_ptr<Table> entries_ = std::make_shared<Table>();
    bool caseSensitive_;
};

} // namespace tavo
