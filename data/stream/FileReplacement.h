#pragma once

#include <string_view>

#include "data/uri/IURI.h"

namespace tavo {

// Gives the file that `uri` names `bytes` as its whole new content in one step that no failure and no process cut off
// on the way can leave half done: the bytes go into a new file beside it, which takes its place only once all of them
// are on the disk. The file keeps its attributes, its security and its creation time where Windows can keep them.
// When it throws, the file is as it was and the new one is gone; its errors are those of a stream opened on the URI.
//
// False, with nothing touched, for a URI that names no plain file that a rename can replace: one of another scheme,
// one that the disk's gate refuses (data/filesystem/ItemGate.h), one in a folder that cannot be reached, a folder, a
// link, a read-only file and a file of several names, which a rename would cut off from them. Its writer writes the
// file in place then, as a stream would.
//
// Defined in win32/system.
bool replaceFileContent(const IURI* uri, std::string_view bytes);

} // namespace tavo
