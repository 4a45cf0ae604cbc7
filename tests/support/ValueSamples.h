#pragma once

#include <cstdint>
#include <span>
#include <variant>

#include "data/store/IValueStore.h"

// One table of values that every kind of value store must give back as it was written: 64-bit extremes, empty and
// CJK texts, emoji, quotes, line breaks and outer blanks. Each store adds the names and kinds that only it can hold.
namespace tavo {

struct ValueSample {
    const char* name; // UTF-8
    std::variant<int64_t, bool, double, const wchar_t*> value;
};

enum class WithBinary { no, yes };

// Writes the common table, then the extra samples, and a binary value where the store has them.
void writeValueSamples(IValueStore& store, std::span<const ValueSample> extra, WithBinary binary);
// Expects each of them back, found.
void expectValueSamples(IValueStore& store, std::span<const ValueSample> extra, WithBinary binary);

} // namespace tavo
