#pragma once

#include <string_view>

#include "data/uri/IURI.h"

namespace tavo {

// Writes a store's whole text to its file. A plain file on the disk is replaced in one step, so that a failure on the
// way leaves its old text whole (data/stream/FileReplacement.h); any other file is written in place, through a stream.
void writeStoreFile(const IURI* uri, std::string_view bytes);

} // namespace tavo
