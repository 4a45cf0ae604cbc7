#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/text/String.h"

namespace hostcheck {

// What a host learned from the plug-in, call by call, so that two hosts that made the same calls can be compared.
class Answers {
public:
    void add(const std::string& call, bool value);
    void add(const std::string& call, int value);
    void add(const std::string& call, int64_t value);
    void add(const std::string& call, double value);
    // "null" for the null string.
    void add(const std::string& call, const tavo::String& text);
    void addBytes(const std::string& call, std::string bytes);

    struct Entry {
        std::string call, answer;
        bool isBytes;
        bool operator==(const Entry&) const = default;
    };
    std::vector<Entry> entries;
};

// Fails at the first call whose answers differ, or where one host stopped.
void expectSame(const Answers& foreign, const Answers& native);

} // namespace hostcheck
