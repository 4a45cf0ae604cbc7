#pragma once

// The base library's text work at growing sizes. A time per byte that stays level shows work in proportion to the
// input; one that grows with the size shows more.
#include <functional>
#include <string>

namespace zel2::bench {

// Prints a table of nanoseconds per byte, with the works whose names `isWanted` accepts; nothing when it accepts
// none. Runs in this process, without the plug-in.
void printTextTimes(const std::function<bool(const std::string&)>& isWanted);

} // namespace zel2::bench
