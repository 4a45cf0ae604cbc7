#pragma once

#include "data/filesystem/IIcon.h"

struct HICON__;

namespace tavo::win32 {

// What an icon of the Windows icon factory can be cast to.
class IWin32Icon : public virtual IBase {
public:
    // An icon that owns its handle destroys it when the last reference goes. Give up ownership before handing the
    // handle to something that destroys it.
    virtual void setOwnsHandle(bool owns) = 0;
    virtual bool ownsHandle() const = 0;
    // The HICON, which stays the icon's while it owns it.
    virtual HICON__* getHandle() const = 0;
};

} // namespace tavo::win32
