#pragma once

#include <string_view>

#include "data/uri/IURI.h"

// How a settings file on the disk gets its new content without losing the old one on the way. Both functions remove,
// once they have written, the new files that earlier writers of the same file left beside it when they were cut off,
// where those writers have ended; they never trip on them. Their errors are those of a stream opened on the URI.
//
// Defined in win32/system.
namespace tavo {

// Gives the file that `uri` names `bytes` as its whole new content in one step that no failure and no process cut off
// on the way can leave half done: the bytes go into a new file beside it, which takes its place by one rename only
// once all of them are on the disk. The file keeps its attributes and its creation time where Windows keeps them; its
// security is what its folder gives a new file. When it throws, the file is as it was and the new one is gone.
//
// False, with nothing touched, for a URI that names no plain file that a rename can replace: one of another scheme,
// one that the disk's gate refuses (data/filesystem/ItemGate.h), one in a folder that cannot be reached, a folder, a
// link, a read-only file and a file of several names, which a rename would cut off from them.
bool replaceFileContent(const IURI* uri, std::string_view bytes);

// Writes `bytes` into the file that `uri` names on the disk, in place, through a link to the file that it leads to,
// so that the link stays a link and every name of the file sees the new content. The bytes go into a new file beside
// it first, so that a disk without room fails before the file is touched; when writing in place fails all the same,
// the file gets its old content back. A process cut off while it writes in place can leave the file half written.
//
// False, with nothing touched, for a URI of another kind, for a file that does not exist (a link that leads nowhere
// too) and for what is no file on a disk.
bool rewriteFileInPlace(const IURI* uri, std::string_view bytes);

} // namespace tavo
