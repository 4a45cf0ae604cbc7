/*
 * Records the answers of a plugin's calls as text, in the order of the calls, and compares two
 * such records. The first difference fails the running test and is shown from both sides.
 */
#include "tests/plugin/abi/Answers.h"

#include <algorithm>
#include <cstdio>

#include <gtest/gtest.h>

namespace hostcheck {

void Answers::add(const std::string& call, bool value) {
    entries.push_back({call, value ? "true" : "false", false});
}

void Answers::add(const std::string& call, int value) {
    entries.push_back({call, std::to_string(value), false});
}

void Answers::add(const std::string& call, int64_t value) {
    entries.push_back({call, std::to_string(value), false});
}

void Answers::add(const std::string& call, double value) {
    char text[32];
    // 17 significant digits tell any two doubles apart, so equal texts mean equal values.
    std::snprintf(text, sizeof text, "%.17g", value);
    entries.push_back({call, text, false});
}

void Answers::add(const std::string& call, const tavo::String& text) {
    // Quotes keep a null string apart from the text null and from an empty one.
    entries.push_back({call, text->isNull() ? "null" : '"' + text.toStdString() + '"', false});
}

void Answers::addBytes(const std::string& call, std::string bytes) {
    entries.push_back({call, std::move(bytes), true});
}

namespace {

std::string show(const Answers::Entry& entry) {
    if (!entry.isBytes)
        return entry.call + " -> " + entry.answer;
    uint32_t hash = 2166136261u;
    // Without the cast, a negative char would be sign-extended and change the upper bits too.
    for (const char byte : entry.answer)
        hash = (hash ^ static_cast<uint8_t>(byte)) * 16777619u;
    char digest[16];
    std::snprintf(digest, sizeof digest, "%08x", hash);
    return entry.call + " -> " + std::to_string(entry.answer.size()) + " bytes #" + digest;
}

} // namespace

void expectSame(const Answers& foreign, const Answers& native) {
    // Stops at the end of the shorter record, so a missing or extra answer counts as a difference.
    const auto& [mine, theirs] =
        std::mismatch(foreign.entries.begin(), foreign.entries.end(), native.entries.begin(), native.entries.end());
    if (mine == foreign.entries.end() && theirs == native.entries.end())
        return;
    ADD_FAILURE() << "after " << (mine - foreign.entries.begin()) << " alike answers\n  the foreign host: "
                  << (mine == foreign.entries.end() ? "(no more)" : show(*mine))
                  << "\n  the project's own host: " << (theirs == native.entries.end() ? "(no more)" : show(*theirs));
}

} // namespace hostcheck
