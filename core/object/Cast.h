#pragma once

#include <typeinfo>

#include "core/object/IBase.h"

namespace tavo {

// "class tavo::CArray"
String getTypeName(const std::type_info& type);

[[noreturn]] void throwCastError(const IBase* object, const std::type_info& target);

// The object's T, looked for in its outer object, itself and its parts, or null. Adds no reference.
template <class T>
T* cast(IBase* object, bool followOuter = true) {
    IBase* outer = nullptr;
    const AggregatePart* parts = nullptr;
    if (!object || !object->getAggregation(typeid(T), outer, parts))
        return nullptr;
    if (outer && followOuter)
        return cast<T>(outer);
    T* found = dynamic_cast<T*>(object);
    for (; !found && parts; parts = parts->next)
        found = cast<T>(parts->part, false);
    return found;
}

template <class T>
const T* cast(const IBase* object, bool followOuter = true) {
    return cast<T>(const_cast<IBase*>(object), followOuter);
}

// Like cast(), but an object that has no T throws CCastError. Null still gives null.
template <class T>
T* castOrThrow(IBase* object) {
    T* found = cast<T>(object);
    if (object && !found)
        throwCastError(object, typeid(T));
    return found;
}

template <class T>
const T* castOrThrow(const IBase* object) {
    return castOrThrow<T>(const_cast<IBase*>(object));
}

} // namespace tavo
