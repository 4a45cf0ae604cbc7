#include "core/error/IStringLocalizer.h"

namespace tavo {

String localize(const String& key, const String& defaultText) {
    return getStringLocalizer()->getLocalizedString(key, defaultText);
}

} // namespace tavo
