#pragma once

#include <windows.h>

#include <atomic>

#include "core/object/CObject.h"
#include "win32/files/IWin32Icon.h"

namespace tavo::win32 {

// A loaded icon of Windows. Any thread may use it.
class CIcon : public CObject, public virtual IIcon, public virtual IWin32Icon {
public:
    // Owned, the handle is destroyed with the icon.
    CIcon(HICON handle, bool owned);
    CIcon(const CIcon&) = delete;
    CIcon& operator=(const CIcon&) = delete;
    ~CIcon() override;

    IconSize getSize() const override;

    void setOwnsHandle(bool owns) override { owned_ = owns; }
    bool ownsHandle() const override { return owned_; }
    HICON getHandle() const override { return handle_; }

private:
    const HICON handle_;
    std::atomic<bool> owned_;
};

// The size of an icon's pictures. A monochrome icon keeps both of its masks in one bitmap of twice the height.
IconSize getIconSize(HICON handle);

} // namespace tavo::win32
