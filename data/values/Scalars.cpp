#include "data/values/Scalars.h"

#include <cmath>
#include <concepts>
#include <limits>

#include "core/object/Cast.h"

namespace tavo {
namespace {

template <std::integral To>
To truncateSaturating(double value) {
    using Limits = std::numeric_limits<To>;
    if (std::isnan(value))
        return 0;
    if (value <= static_cast<double>(Limits::min()))
        return Limits::min();
    if (value >= static_cast<double>(Limits::max()))
        return Limits::max();
    return static_cast<To>(value);
}

template <class To, class From>
To convert(From value) {
    if constexpr (std::floating_point<To>)
        return static_cast<To>(static_cast<double>(value));
    else if constexpr (std::floating_point<From>)
        return truncateSaturating<To>(value);
    else
        return static_cast<To>(value);
}

// Reads the first of the interfaces that the object offers.
template <class Interface, class... Others, class Result>
Result readFirst(const IBase* object, Result defaultValue) {
    if (const Interface* scalar = cast<Interface>(object))
        return convert<Result>(scalar->getValue());
    if constexpr (sizeof...(Others) > 0)
        return readFirst<Others...>(object, defaultValue);
    else
        return defaultValue;
}

} // namespace

bool toBool(const IBase* object, bool defaultValue) {
    return readFirst<IBool>(object, defaultValue);
}

int32_t toInt(const IBase* object, int32_t defaultValue) {
    return readFirst<IInt, IInt64, IDouble, IFloat>(object, defaultValue);
}

int64_t toInt64(const IBase* object, int64_t defaultValue) {
    return readFirst<IInt64, IDouble, IInt, IFloat>(object, defaultValue);
}

float toFloat(const IBase* object, float defaultValue) {
    return readFirst<IFloat, IDouble, IInt64, IInt>(object, defaultValue);
}

double toDouble(const IBase* object, double defaultValue) {
    return readFirst<IDouble, IFloat, IInt64, IInt>(object, defaultValue);
}

} // namespace tavo
