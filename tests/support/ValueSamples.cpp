/*
 * Puts a fixed table of named values into a store and later checks that the store gives them back.
 * Writing and expecting walk the same samples, the common ones and then the caller's, and choose
 * the store's setter or getter by the type that the sample's variant holds. The caller must pass
 * the same extra samples and the same binary choice to both.
 */
#include "tests/support/ValueSamples.h"

#include <climits>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/MemoryBlocks.h"

namespace tavo {
namespace {

const ValueSample kCommonSamples[] = {
    {"int64 max", INT64_MAX},
    {"int64 min", INT64_MIN},
    {"int max", int64_t{INT_MAX}},
    {"int min", int64_t{INT_MIN}},
    {"zero", int64_t{0}},
    {"true", true},
    {"false", false},
    {"half", 0.5},
    {"small", -2.5e-10},
    {"empty", L""},
    {"cjk", L"\u4e2d\u6587\u30c6\u30ad\u30b9\u30c8"},
    {"emoji", L"\U0001F600 \U0001F44D"},
    {"quotes", L"\"quoted\" 'single'"},
    {"line breaks", L"one\r\ntwo\nthree\r"},
    {"outer blanks", L"  padded \t "},
    {"backslashes", L"C:\\folder\\file / \\u0041"},
};

// The explicit length keeps the leading zero byte, at which a plain C string would end.
const std::string kBinary("\0\1\xfe\xff", 4);

// The variant's alternative decides the setter, so an integer sample has to be an int64_t in the
// table, hence the casts of the int limits.
void write(IValueStore& store, const ValueSample& sample) {
    const auto& [name, value] = sample;
    if (const auto* integer = std::get_if<int64_t>(&value))
        store.setInt64(name, *integer);
    else if (const auto* boolean = std::get_if<bool>(&value))
        store.setBool(name, *boolean);
    else if (const auto* floating = std::get_if<double>(&value))
        store.setDouble(name, *floating);
    else
        store.setString(String::fromUTF8(name), std::get<const wchar_t*>(value));
}

// A fallback that differs from the sample shows a value that was not stored: a bool gets its own
// opposite, and no common number is 1. `found` is checked as well, for a sample that happens to
// equal its fallback. Doubles are compared exactly, so a store that writes them as text must keep
// enough digits.
void expect(IValueStore& store, const ValueSample& sample) {
    const auto& [name, value] = sample;
    bool found = false;
    if (const auto* integer = std::get_if<int64_t>(&value))
        EXPECT_EQ(store.getInt64(name, 1, &found), *integer) << name;
    else if (const auto* boolean = std::get_if<bool>(&value))
        EXPECT_EQ(store.getBool(name, !*boolean, &found), *boolean) << name;
    else if (const auto* floating = std::get_if<double>(&value))
        EXPECT_EQ(store.getDouble(name, 1, &found), *floating) << name;
    else
        EXPECT_EQ(store.getString(String::fromUTF8(name), "default", &found), std::get<const wchar_t*>(value)) << name;
    EXPECT_TRUE(found) << name;
}

} // namespace

void writeValueSamples(IValueStore& store, std::span<const ValueSample> extra, WithBinary binary) {
    for (const ValueSample& sample : kCommonSamples)
        write(store, sample);
    for (const ValueSample& sample : extra)
        write(store, sample);
    if (binary == WithBinary::yes)
        store.setBinary("binary", kBinary.data(), static_cast<int>(kBinary.size()));
}

void expectValueSamples(IValueStore& store, std::span<const ValueSample> extra, WithBinary binary) {
    for (const ValueSample& sample : kCommonSamples)
        expect(store, sample);
    for (const ValueSample& sample : extra)
        expect(store, sample);
    if (binary == WithBinary::yes) {
        EXPECT_EQ(contentOf(store.getBinary("binary", nullptr)), kBinary);
    }
}

} // namespace tavo
