#include "data/values/Variants.h"

#include <string>

#include "core/error/Errors.h"
#include "core/object/Cast.h"
#include "data/collections/IEnum.h"
#include "data/values/Scalars.h"

namespace tavo {
namespace {

P<IVariant> cloneOrNull(const IVariant* value) {
    return value ? value->clone() : nullptr;
}

String textOf(const IVariant* value) {
    return value ? value->toString() : String("null");
}

template <class Variant>
auto valueOf(const P<IVariant>& member, typename Variant::Value defaultValue) {
    const Variant* variant = cast<Variant>(member.get());
    return variant ? variant->getValue() : defaultValue;
}

} // namespace

String CVariantBoolean::toString() const {
    return getValue() ? "true" : "false";
}

P<IVariant> CVariantBoolean::clone() const {
    return createObject<CVariantBoolean>(getValue());
}

String CVariantInt64::toString() const {
    return CInt64::toString(getValue());
}

P<IVariant> CVariantInt64::clone() const {
    return createObject<CVariantInt64>(getValue());
}

String CVariantDouble::toString() const {
    return CDouble::toString(getValue());
}

P<IVariant> CVariantDouble::clone() const {
    return createObject<CVariantDouble>(getValue());
}

P<IVariant> CVariantString::clone() const {
    return createObject<CVariantString>(getValue());
}

String CVariantInt32::toString() const {
    return CInt::toString(getValue());
}

P<IVariant> CVariantInt32::clone() const {
    return createObject<CVariantInt32>(getValue());
}

String CVariantUInt64::toString() const {
    return String::fromWide(std::to_wstring(getValue()));
}

P<IVariant> CVariantUInt64::clone() const {
    return createObject<CVariantUInt64>(getValue());
}

P<IVariant> CVariantNull::clone() const {
    return createObject<CVariantNull>();
}

void CVariantArray::add(IVariant* element) {
    elements_.emplace_back(element);
}

int CVariantArray::getCount() const {
    return static_cast<int>(elements_.size());
}

P<IVariant> CVariantArray::getAt(int index) const {
    if (index < 0 || index >= getCount())
        throw CInvalidArgError("index", "CVariantArray::getAt", this);
    return elements_[index];
}

String CVariantArray::toString() const {
    std::wstring text;
    for (size_t index = 0; index < elements_.size(); ++index) {
        if (index > 0)
            text += L", ";
        text += textOf(elements_[index].get()).toWide();
    }
    return String::fromWide(text);
}

P<IVariant> CVariantArray::clone() const {
    const auto copy = createObject<CVariantArray>();
    for (const P<IVariant>& element : elements_)
        copy->add(cloneOrNull(element.get()).get());
    return copy;
}

CVariantMap::CVariantMap(const CVariantMap& other) : CObject(other) {
    for (const auto& [key, value] : other.members_)
        members_.emplace(key, cloneOrNull(value.get()));
}

P<IArray> CVariantMap::getKeys() const {
    P<IArray> keys = createEmptyArray();
    for (const auto& member : members_)
        keys->add(member.first.get());
    return keys;
}

P<IVariant> CVariantMap::get(const String& key) const {
    const auto member = members_.find(key);
    return member != members_.end() ? member->second : nullptr;
}

bool CVariantMap::has(const String& key) const {
    return members_.contains(key);
}

void CVariantMap::set(const String& key, IVariant* value) {
    // Assigning takes the new reference before it drops the old one, so a value may be set to where it already is.
    members_[key] = value;
}

void CVariantMap::setDouble(const String& key, double value) {
    set(key, createObject<CVariantDouble>(value).get());
}

void CVariantMap::setInt64(const String& key, int64_t value) {
    set(key, createObject<CVariantInt64>(value).get());
}

void CVariantMap::remove(const String& key) {
    members_.erase(key);
}

bool CVariantMap::getBool(const String& key, bool defaultValue) const {
    return valueOf<CVariantBoolean>(get(key), defaultValue);
}

int64_t CVariantMap::getInt64(const String& key, int64_t defaultValue) const {
    return valueOf<CVariantInt64>(get(key), defaultValue);
}

double CVariantMap::getDouble(const String& key, double defaultValue) const {
    return valueOf<CVariantDouble>(get(key), defaultValue);
}

String CVariantMap::getString(const String& key, const String& defaultValue) const {
    return valueOf<CVariantString>(get(key), defaultValue);
}

P<CVariantMap> CVariantMap::getMap(const String& key, CVariantMap* defaultValue) const {
    CVariantMap* map = cast<CVariantMap>(get(key).get());
    return map ? map : defaultValue;
}

String CVariantMap::toString() const {
    std::wstring text;
    for (const auto& [key, value] : members_)
        text += L"Key: " + key.toWide() + L"\nValue: " + textOf(value.get()).toWide() + L"\n";
    return String::fromWide(text);
}

P<IVariant> CVariantMap::clone() const {
    return createObject<CVariantMap>(*this);
}

P<IVariant> nextVariant(const P<IEnum>& elements) {
    return dynamic_cast<IVariant*>(elements->nextElement().get());
}

} // namespace tavo
