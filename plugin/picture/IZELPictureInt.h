#pragma once

#include "plugin/api/Base.h"

namespace zel2::common {

// What the plug-in may do to a picture and the host may not.
class IZELPictureInt : public virtual IBase {
public:
    virtual void setTimestamp(double seconds) = 0;
};

} // namespace zel2::common
