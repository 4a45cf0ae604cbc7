#include "win32/files/ShellNamespace.h"

#include "core/error/Errors.h"
#include "data/uri/IPathes.h"
#include "win32/files/CDesktopFileObject.h"
#include "win32/files/CShellFolder.h"

namespace tavo::win32 {

P<IURI> getIconURIForURI(const IURI* uri, bool open) {
    try {
        const P<CItemIDList> list = pathToItemIDList(pathFromURI(uri, false));
        if (!list->removeLastItem())
            return makeDesktopFileObject()->getIconURI(open);
        const P<CShellFolder> parent = makeShellFolder(*list);
        // A drive's root is named C: by its URI, and C:\ by the shell.
        String name = uri->getName();
        if (name.getLength() == 2 && name->findLatin1(":").isFound())
            name += "\\";
        return parent->getIconURI(*parent->parseDisplayName(nullptr, name), open);
    } catch (const CException&) {
        return nullptr;
    }
}

P<CItemIDList> pathToItemIDList(const String& path) {
    return makeShellFolder(CItemIDList())->parseDisplayName(nullptr, path);
}

} // namespace tavo::win32
