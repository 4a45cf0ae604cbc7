#pragma once

#include <cstdint>

#include "data/collections/IEnum.h"
#include "data/uri/IURI.h"

namespace tavo {

// A kind of file as the system knows it: its name, its icon, its extensions and the program that opens it. The file
// types manager hands the same object to every caller that asks for the type, so treat it as read-only.
class IFileType : public virtual IBase {
public:
    // An icon URI for IIconFactory::loadIcon(); null when the type has no icon.
    virtual P<IURI> getIconURI() const = 0;
    virtual String getName() const = 0;
    // Strings, each with its leading ".", such as ".txt".
    virtual P<IEnum> getExtensions() const = 0;
    // The friendly name of the program that opens the type; empty without one.
    virtual String getDescription() const = 0;
    // The "file" URI of that program; null without one.
    virtual P<IURI> getAssociation() const = 0;
};

// Offered the known types one by one, on the thread that enumerates them.
class IFileTypeListener : public virtual IBase {
public:
    // `value` is the one given to IFileTypesManager::enumerateFileTypes(). False stops the enumeration. The type may be
    // kept.
    virtual bool onFileType(IFileType* type, int32_t value) = 0;
};

} // namespace tavo
