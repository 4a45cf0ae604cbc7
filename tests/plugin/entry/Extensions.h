#pragma once

#include <string>

#include "plugin/api/IPluginExtensions.h"

namespace zel2::common {

// "avi mkv"
inline std::string joined(const P<IPluginExtensions>& list) {
    std::string text;
    for (int i = 0; i < list->getExtensionCount(); ++i)
        text += (i > 0 ? " " : "") + list->getExtension(i).toStdString();
    return text;
}

} // namespace zel2::common
