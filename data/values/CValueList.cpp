#include "data/values/CValueList.h"

#include <vector>

#include "core/error/Errors.h"
#include "core/object/Cast.h"
#include "data/collections/Enumerations.h"
#include "data/uri/IURI.h"
#include "data/values/Scalars.h"

namespace tavo {
namespace {

template <class T>
P<T> castOr(const P<IBase>& value, T* defaultValue) {
    T* found = cast<T>(value.get());
    return found ? found : defaultValue;
}

// A new array of `convert(element)`; empty for a null array.
P<IArray> mapArray(const IArray* array, IValueList* (*convert)(IBase*)) {
    P<IArray> result = createEmptyArray();
    for (int index = 0; array && index < array->getCount(); ++index)
        result->add(convert(array->getAt(index)));
    return result;
}

} // namespace

// Works on a copy of the names, so the list may change or die while they are read.
class CValueList::CNameEnum : public CObject, public virtual IConstEnum {
public:
    explicit CNameEnum(std::weak_ptr<const Table> table) : table_(std::move(table)) { CNameEnum::reset(); }

    bool hasMoreElements() const override { return next_ < names_.size(); }
    int getCount() const override { return kUnknownCount; }

    PC<IBase> nextConstElement() override {
        if (!hasMoreElements())
            throw CEndOfEnumError(this);
        return names_[next_++].get();
    }

    void reset() override {
        next_ = 0;
        if (const auto table = table_.lock()) {
            names_.clear();
            table->forEach([&](const Entry& entry) { names_.push_back(entry.name); });
        }
    }

private:
    std::weak_ptr<const Table> table_;
    std::vector<String> names_;
    size_t next_ = 0;
};

CValueList::CValueList(bool caseSensitive) : caseSensitive_(caseSensitive) {}

CValueList::CValueList(const CValueList& other) : CValueList(other.caseSensitive_) {
    CValueList::assign(&other);
}

String CValueList::getKey(const String& name) const {
    return caseSensitive_ ? name : name.toLowerCase();
}

bool CValueList::isCaseSensitive() const {
    return caseSensitive_;
}

bool CValueList::has(const String& name) const {
    return entries_->find(getKey(name)) != nullptr;
}

P<IBase> CValueList::get(const String& name) const {
    const Entry* entry = entries_->find(getKey(name));
    return entry ? entry->value : nullptr;
}

bool CValueList::getBool(const String& name, bool defaultValue) const {
    return toBool(get(name).get(), defaultValue);
}

int32_t CValueList::getInt(const String& name, int32_t defaultValue) const {
    return toInt(get(name).get(), defaultValue);
}

int64_t CValueList::getInt64(const String& name, int64_t defaultValue) const {
    return toInt64(get(name).get(), defaultValue);
}

float CValueList::getFloat(const String& name, float defaultValue) const {
    return toFloat(get(name).get(), defaultValue);
}

double CValueList::getDouble(const String& name, double defaultValue) const {
    return toDouble(get(name).get(), defaultValue);
}

String CValueList::getStringOrNull(const String& name) const {
    return cast<IString>(get(name).get());
}

String CValueList::getString(const String& name, const String& defaultValue) const {
    const String value = getStringOrNull(name);
    return value.isNull() ? defaultValue : value;
}

P<IURI> CValueList::getURI(const String& name, IURI* defaultValue) const {
    return castOr(get(name), defaultValue);
}

P<IValueList> CValueList::getValueList(const String& name, IValueList* defaultValue) const {
    return castOr(get(name), defaultValue);
}

P<IArray> CValueList::collectValueLists(const String& name) const {
    return mapArray(cast<IArray>(get(name).get()), castOrThrow<IValueList>);
}

bool CValueList::set(const String& name, IBase* value) {
    const String key = getKey(name);
    const Entry* existing = entries_->find(key);
    return entries_->set(key, {existing ? existing->name : name, value});
}

bool CValueList::setInt(const String& name, int32_t value) {
    return set(name, createObject<CInt>(value).get());
}

bool CValueList::setInt64(const String& name, int64_t value) {
    return set(name, createObject<CInt64>(value).get());
}

bool CValueList::setBool(const String& name, bool value) {
    return set(name, createObject<CBool>(value).get());
}

bool CValueList::setDouble(const String& name, double value) {
    return set(name, createObject<CDouble>(value).get());
}

bool CValueList::setFloat(const String& name, float value) {
    return set(name, createObject<CFloat>(value).get());
}

bool CValueList::setString(const String& name, const String& value) {
    return set(name, value.get());
}

bool CValueList::setObjectPtr(const String& name, IString* value) {
    return set(name, value);
}

bool CValueList::setValueListArray(const String& name, const P<IArray>& array) {
    return set(name, mapArray(array.get(), [](IBase* element) { return dynamic_cast<IValueList*>(element); }).get());
}

bool CValueList::remove(const String& name) {
    return entries_->remove(getKey(name));
}

void CValueList::clear() {
    entries_->clear();
}

P<IConstEnum> CValueList::getNames() const {
    return createObject<CNameEnum>(entries_);
}

P<IValueList> CValueList::clone() const {
    return createObject<CValueList>(*this);
}

IValueList& CValueList::assign(const IValueList* other) {
    if (!other)
        throw CInvalidArgError("other", "assign", nullptr, &typeid(CValueList));
    // Built aside: the other list may be this one, or a value that only this one keeps alive.
    CValueList copy(other->isCaseSensitive());
    for (const P<IConstEnum> names = other->getNames(); names->hasMoreElements();) {
        const String name = nextString(names);
        copy.set(name, other->get(name).get());
    }
    caseSensitive_ = copy.caseSensitive_;
    std::swap(*entries_, *copy.entries_);
    return *this;
}

} // namespace tavo
