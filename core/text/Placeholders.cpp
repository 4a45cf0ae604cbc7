/*
 * Walks a wide copy of the text from left to right and, at each place, puts in the value of a name
 * found there or copies one unit.
 */
#include "core/text/Placeholders.h"

#include <algorithm>

namespace tavo {

String fillPlaceholders(const String& text, std::initializer_list<std::pair<std::wstring_view, String>> values) {
    const std::wstring source = text.toWide();
    std::wstring result;
    for (size_t at = 0; at < source.size();) {
        // The first listed name that fits wins. Empty names are passed over, as they would match
        // without moving `at`.
        const auto* match = std::find_if(values.begin(), values.end(), [&](const auto& value) {
            return !value.first.empty() && std::wstring_view(source).substr(at).starts_with(value.first);
        });
        if (match == values.end()) {
            result += source[at++];
            continue;
        }
        result += match->second.toWide();
        at += match->first.size();
    }
    return String::fromWide(result);
}

} // namespace tavo
