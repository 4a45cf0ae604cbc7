#pragma once

#include <string_view>

#include "data/uri/IURI.h"

namespace tavo {

// Writes a store's whole text to its file (data/stream/FileReplacement.h). A plain file on the disk is replaced in one
// step, so that a failure or a process cut off on the way leaves its old text whole; a file that a rename would cut
// off (the file that a link leads to, a file of several names) is written in place, and gets its old text back when
// that fails. Anything else, such as a link that leads nowhere or a URI of another kind, is written through a stream.
void writeStoreFile(const IURI* uri, std::string_view bytes);

} // namespace tavo
