#pragma once

#include "plugin/api/Base.h"

namespace zel2::common {

// File extensions, in lower case and without their dot.
class IPluginExtensions : public virtual ISerializable {
public:
    virtual int getExtensionCount() const = 0;
    // An index outside the list throws.
    virtual String getExtension(int index) const = 0;
};

} // namespace zel2::common
