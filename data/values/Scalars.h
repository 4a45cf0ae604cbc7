#pragma once

#include <cstdint>

#include "core/object/CObject.h"
#include "core/text/String.h"

// Boxed scalars, which let a bool or a number travel wherever an object is expected. They take no lock.
namespace tavo {

template <class T>
class IScalar : public virtual IBase {
public:
    using Value = T;

    virtual void setValue(T value) = 0;
    virtual T getValue() const = 0;
};

class IBool : public IScalar<bool> {};
class IInt : public IScalar<int32_t> {};
class IInt64 : public IScalar<int64_t> {};
class IFloat : public IScalar<float> {};
class IDouble : public IScalar<double> {};

template <class Interface>
class TScalar : public CObject, public virtual Interface {
public:
    using Value = typename Interface::Value;

    explicit TScalar(Value value) : value_(value) {}

    void setValue(Value value) override { value_ = value; }
    Value getValue() const override { return value_; }

private:
    Value value_;
};

class CBool : public TScalar<IBool> {
public:
    using TScalar::TScalar;
};

class CInt : public TScalar<IInt> {
public:
    using TScalar::toString;
    using TScalar::TScalar;

    // The whole text must be an optional sign and digits (0-9, then letters of either case) below the radix, or
    // CParseError is thrown. A number that is too large wraps.
    static int32_t parse(const String& text, int radix = 10);
    // Accepts no sign.
    static int32_t parseUnsigned(const String& text, int radix = 10);
    static String toString(int32_t value);
};

class CInt64 : public TScalar<IInt64> {
public:
    using TScalar::toString;
    using TScalar::TScalar;

    // As CInt's.
    static int64_t parse(const String& text, int radix = 10);
    static int64_t parseUnsigned(const String& text, int radix = 10);
    static String toString(int64_t value);
};

class CFloat : public TScalar<IFloat> {
public:
    using TScalar::TScalar;
};

// Its texts have "." as the decimal point, whatever the C locale.
class CDouble : public TScalar<IDouble> {
public:
    using TScalar::toString;
    using TScalar::TScalar;

    // The whole text must be a decimal number, or CParseError is thrown. An exponent begins with e, E, d or D.
    static double parse(const String& text);
    // Six significant digits, and three in an exponent: 1.5e+006.
    static String toString(double value);
};

// The value of a boxed scalar, or the default for null and any other object. Numbers convert to each other, but not
// to or from bool. A 64-bit integer wraps into 32 bits; a floating value is truncated and saturates, and NaN gives 0.
bool toBool(const IBase* object, bool defaultValue);
int32_t toInt(const IBase* object, int32_t defaultValue);
int64_t toInt64(const IBase* object, int64_t defaultValue);
float toFloat(const IBase* object, float defaultValue);
double toDouble(const IBase* object, double defaultValue);

} // namespace tavo
