/*
 * Builds a list of file extensions and moves it through a stream. What is added singly or from
 * another list passes through one function that lower-cases it and refuses duplicates, while
 * reading from a stream goes past that function.
 */
#include "plugin/CPluginExtensions.h"

#include <algorithm>

#include "core/error/Errors.h"

namespace zel2::common {

bool CPluginExtensions::add(const String& extension) {
    const String key = String::fromWide(extension.toLowerCase().toWide());
    // Compares lower-cased keys, so adding "MP4" after "mp4" returns false and leaves the list as
    // it was.
    if (std::ranges::find(extensions_, key) != extensions_.end())
        return false;
    extensions_.push_back(key);
    return true;
}

void CPluginExtensions::addAll(const IPluginExtensions* other) {
    for (int i = 0; i < other->getExtensionCount(); ++i)
        add(other->getExtension(i));
}

String CPluginExtensions::getExtension(int index) const {
    if (index < 0 || index >= getExtensionCount())
        throw CInvalidArgError("index", "IPluginExtensions::getExtension", nullptr, &typeid(*this));
    return extensions_[index];
}

void CPluginExtensions::serialize(IDataOutStream* out) const {
    out->writeInt(getExtensionCount());
    for (const String& extension : extensions_)
        out->writeString(extension);
}

bool CPluginExtensions::deserialize(IDataInStream* in) {
    // The count comes first and drives the loop; zero or a negative one adds nothing.
    for (int left = in->readInt(); left > 0; --left) {
        String extension;
        in->readString(extension);
        extensions_.push_back(extension);
    }
    return true;
}

} // namespace zel2::common
