#pragma once

#include "data/filesystem/IFileObject.h"

namespace tavo {

// Walks the entries of one folder, without "." and "..", in the order the system lists them. It stands before the
// first entry when it is made, and as an IFileObject it answers for the entry that it stands on. A cursor over a
// folder that does not exist is empty. One thread at a time may use it.
class IFileObjectCursor : public virtual IFileObject {
public:
    // False at the end, where the cursor keeps answering for the last entry.
    virtual bool moveNext() = 0;
    // A new cursor over the entry that this one stands on. Throws CError when that is no folder.
    virtual P<IFileObjectCursor> createChildCursor() = 0;
};

} // namespace tavo
