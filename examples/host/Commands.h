#pragma once

#include <span>
#include <string>

// Each takes the words after its name, in UTF-8, and throws when it fails.
namespace zel2::host {

void info(std::span<const std::string> words);
void decode(std::span<const std::string> words);

} // namespace zel2::host
