#pragma once

#include <cstdint>

#include "data/filesystem/IIcon.h"
#include "data/uri/IURI.h"

namespace tavo {

// Loads the icons that URIs name, so that an icon can travel as text and be loaded only where it is shown. The schemes:
//
//     winsysicon:12                      entry 12 of the system's list of small icons
//     winresicon:shell32.dll,-3          an icon in a module's resources: an index, or a resource id when negative
//     iconfile:///C:/a/b.ico#-1          an icon file; the fragment is the index of an icon in a module
//     embeddedresourceicon:BASE64        the pixels themselves, from createEmbeddedIconURI()
//     winModRes://4194304/*101           an icon resource of a loaded module ("*" stands for "#"); no authority is
//                                        the program's own module
//     winHandle:/1234                    a live icon handle
//
// Any other URI is an icon file, named as the path service names files. winModRes and winHandle URIs are trusted
// input: they name a module and a handle of this process, and must come from it, never from a file or a user.
//
// Any thread may call it.
class IIconFactory : public virtual IBase {
public:
    // The size chooses between the small icon (16 in either direction) and the large one of a winresicon URI; every
    // other scheme loads the system's small size or the size of its data. Throws CError when the icon does not load,
    // CParseError for a winsysicon index that is not a number, and CEndOfStreamError for embedded data that ends early.
    virtual P<IIcon> loadIcon(const IURI* uri, int32_t width, int32_t height) = 0;
    // The URI of one of the system's stock icons, 0 to 12: 1 is a file of no known type, 2 a program. Any other id
    // gives a generic document.
    virtual P<IURI> getStockIconURI(int32_t id) const = 0;
    // An embeddedresourceicon URI of a 32-bit image: rows of |strideBytes| bytes, 4 a pixel in the order blue, green,
    // red, alpha, the top row at `pixels`. A negative stride reads a bottom-up image, `pixels` pointing at its last row
    // in memory. The width is |strideBytes| / 4. The pixels are copied.
    virtual P<IURI> createEmbeddedIconURI(const void* pixels, int32_t strideBytes, int32_t rows) const = 0;
};

// Defined in win32/files.
P<IIconFactory> createIconFactory();
P<IIconFactory>& getIconFactory();

} // namespace tavo
