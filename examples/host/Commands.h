#pragma once

#include <span>
#include <string>

// Each takes the words after its name, in UTF-8, and throws when it fails.
namespace zel2::host {

void info(std::span<const std::string> words);
void decode(std::span<const std::string> words);
void encode(std::span<const std::string> words);
void mux(std::span<const std::string> words);

// What runs without a command.
void demo();

} // namespace zel2::host
