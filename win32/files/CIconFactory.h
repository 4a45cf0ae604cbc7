#pragma once

#include <windows.h>

#include <commctrl.h>

#include "core/object/CObject.h"
#include "data/filesystem/IIconFactory.h"

namespace tavo::win32 {

// The icon factory of Windows; IIconFactory describes the URIs. getIconFactory() gives the one of the module. Every
// icon that it loads owns its handle: none is loaded as one of the system's shared icons, which nobody may destroy.
class CIconFactory : public CObject, public virtual IIconFactory {
public:
    // Asks Windows which version it is.
    CIconFactory();
    // Hands out the stock icons of that family of versions.
    explicit CIconFactory(bool vistaOrLater);

    P<IIcon> loadIcon(const IURI* uri, int32_t width, int32_t height) override;
    P<IURI> getStockIconURI(int32_t id) const override;
    P<IURI> createEmbeddedIconURI(const void* pixels, int32_t strideBytes, int32_t rows) const override;

private:
    HICON loadSystemIcon(const IURI* uri) const;
    HICON loadIconFile(const IURI* uri) const;
    HICON loadResourceIcon(const IURI* uri, int32_t width, int32_t height) const;
    HICON loadEmbeddedIcon(const IURI* uri) const;
    // The schemes that name an image for LoadImageW.
    HICON loadImageForURI(const IURI* uri, int width, int height, UINT flags) const;

    const HIMAGELIST imageList_;
    const bool vistaOrLater_;
};

} // namespace tavo::win32
