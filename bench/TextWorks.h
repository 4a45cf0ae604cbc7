#pragma once

// The base library's text work at growing sizes. A time per byte that stays level shows work in proportion to the
// input; one that grows with the size shows more.
namespace zel2::bench {

// Prints a table of nanoseconds per byte. Runs in this process, without the plug-in.
void printTextTimes();

} // namespace zel2::bench
