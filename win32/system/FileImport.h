#pragma once

#include <cstdint>

#include "core/text/String.h"
#include "data/filesystem/IFileProgressListener.h"
#include "data/stream/Streams.h"

// The steps of ISystem::copyFileIntoFolder() that tests can give any name or stream.
namespace tavo::win32 {

// The bytes that one read and one write move.
inline constexpr int kImportBlockSize = 0xFFFF;

// "name-7.ext" of "name.ext". The stem ends at the first ".", the extension starts at the last: "a.tar.gz" gives
// "a-7.gz".
String makeNumberedName(const String& name, uint32_t number);

// Copies `in` to its end in blocks of kImportBlockSize bytes. Before it writes a block it asks the listener, if there
// is one, with the name, the input's position and its size; false stops the copy, which then answers false and leaves
// what it wrote. A read that gives nothing before the end waits a quarter of a second for more.
bool copyInBlocks(IInStream& in, IOutStream& out, const String& name, IFileProgressListener* listener);

} // namespace tavo::win32
