#pragma once

#include <cstdint>

#include "data/filesystem/IFileType.h"

namespace tavo {

// The file types that the system knows, found by extension or by file. Answers are kept for the life of the manager,
// so a second question about the same extension or program asks the system no more. Any thread may call it. Nothing
// here throws for a type that the system does not know: the answer is then null.
class IFileTypesManager : public virtual IBase {
public:
    // Offers each type, those of the extensions first and then one group for each perceived type (text, images, ...),
    // to the listener, which may be null. False when the listener stopped; the next call then asks the system again.
    // The listener is called with the manager's lock held: it may ask the manager, but must not wait for a thread that
    // does.
    virtual bool enumerateFileTypes(IFileTypeListener* listener, int32_t value) = 0;
    // The extension has its ".", and its case does not matter. Null when the system has no name or icon for it.
    virtual P<IFileType> getFileTypeForExtension(const String& extension) = 0;
    // Folders, programs and shortcuts have types of their own; any other file has the type of its extension.
    virtual P<IFileType> getFileTypeForFile(const IURI* uri) = 0;
};

// Defined in win32/files.
P<IFileTypesManager> createFileTypesManager();
P<IFileTypesManager>& getFileTypesManager();

} // namespace tavo
