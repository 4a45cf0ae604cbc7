#pragma once

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/store/IValueStore.h"

// What test_store_writer.exe writes: its change number t sets the value of index t % values to a text that names t.
// A file holds one moment of the writer when, for the last change T that it shows, every value holds the last change
// that reached it by then. The values stand in the store itself, or in sub stores of `perGroup` values each: the XML
// store searches an element's attributes one by one.
namespace tavo::cutoff {

inline std::string valueText(int64_t change) {
    return "change " + std::to_string(change) + " of the writer";
}

inline std::optional<int64_t> changeOf(std::string_view text) {
    constexpr std::string_view kStart = "change ", kEnd = " of the writer";
    if (!text.starts_with(kStart) || !text.ends_with(kEnd))
        return std::nullopt;
    const std::string_view digits = text.substr(kStart.size(), text.size() - kStart.size() - kEnd.size());
    int64_t change = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), change);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return change;
}

// The change that value `index` holds after change `last`; a file begins as if changes 0 to values - 1 had been made.
inline int64_t expectedChange(int64_t index, int64_t last, int64_t values) {
    return last - (last - index) % values;
}

inline std::string valueName(int64_t index) {
    return "v" + std::to_string(index);
}

inline std::string groupName(int64_t group) {
    return "g" + std::to_string(group);
}

class WriterValues {
public:
    // With StoreMode::kReadWrite the groups are made where they are missing; a missing group holds no values.
    WriterValues(const P<IValueStore>& store, int64_t values, int64_t perGroup, int mode = StoreMode::kReadWrite)
        : values_(values), perGroup_(perGroup) {
        if (!perGroup) {
            groups_.push_back(store);
            return;
        }
        for (int64_t group = 0; group * perGroup < values; ++group)
            groups_.push_back(store->getSubStore(String::fromUTF8(groupName(group)), mode));
    }

    int64_t size() const { return values_; }

    String get(int64_t index) const {
        const P<IValueStore>& group = groupOf(index);
        return group ? group->getString(String::fromUTF8(valueName(index)), "") : String("");
    }
    void set(int64_t index, int64_t change) const {
        groupOf(index)->setString(String::fromUTF8(valueName(index)), String::fromUTF8(valueText(change)));
    }

private:
    const P<IValueStore>& groupOf(int64_t index) const {
        return groups_[static_cast<size_t>(perGroup_ ? index / perGroup_ : 0)];
    }

    const int64_t values_, perGroup_;
    std::vector<P<IValueStore>> groups_;
};

} // namespace tavo::cutoff
