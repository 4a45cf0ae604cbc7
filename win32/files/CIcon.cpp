/*
 * Wraps an icon handle, destroys it at the end if it is still owned then, and measures it through
 * the bitmaps that Windows copies out of it.
 */
#include "win32/files/CIcon.h"

#include <cstdlib>

#include "core/object/TUniqueHandle.h"

namespace tavo::win32 {
namespace {

using Bitmap = TUniqueHandle<HBITMAP, DeleteObject>;

bool getBitmapSize(HBITMAP bitmap, IconSize& size) {
    BITMAP record{};
    if (GetObjectW(bitmap, sizeof(record), &record) != sizeof(record))
        return false;
    size = {std::abs(record.bmWidth), std::abs(record.bmHeight)};
    return true;
}

} // namespace

CIcon::CIcon(HICON handle, bool owned) : handle_(handle), owned_(owned) {}

CIcon::~CIcon() {
    if (owned_)
        DestroyIcon(handle_);
}

IconSize CIcon::getSize() const {
    return getIconSize(handle_);
}

IconSize getIconSize(HICON handle) {
    ICONINFO info{};
    if (!GetIconInfo(handle, &info))
        return {};
    // GetIconInfo made both bitmaps for the caller.
    const Bitmap color(info.hbmColor);
    const Bitmap mask(info.hbmMask);
    IconSize size;
    // A colour bitmap has the icon's own height, so only the path without one halves it.
    if (color)
        return getBitmapSize(color.get(), size) ? size : IconSize();
    if (!mask || !getBitmapSize(mask.get(), size))
        return {};
    // A 32 by 64 mask bitmap belongs to a 32 by 32 icon.
    size.height /= 2;
    return size;
}

} // namespace tavo::win32
