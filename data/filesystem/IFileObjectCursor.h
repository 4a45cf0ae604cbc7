#pragma once

#include "data/filesystem/IFileObject.h"

namespace tavo {

// Walks the entries of one folder, without "." and "..". It stands before the first entry when it is made, and as an
// IFileObject it answers for the entry that it stands on.
class IFileObjectCursor : public virtual IFileObject {
public:
    // False at the end, where the cursor keeps answering for the last entry.
    virtual bool moveNext() = 0;
};

} // namespace tavo
