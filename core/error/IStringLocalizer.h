#pragma once

#include "core/text/String.h"

namespace tavo {

// Maps keys to translated texts. The library never fills the table; a host may. Safe on any thread.
class IStringLocalizer : public virtual IBase {
public:
    // The fallback stays.
    virtual void clear() = 0;
    // Asked for the keys that this table lacks. May be null; must not lead back here.
    virtual void setFallbackLocalizer(IStringLocalizer* fallback) = 0;
    virtual void setLocalizedString(const String& key, const String& text) = 0;
    virtual String getLocalizedString(const String& key, const String& defaultText) const = 0;
};

// Defined in data/values, where the localizer's table lives.
P<IStringLocalizer> createStringLocalizer();
P<IStringLocalizer>& getStringLocalizer();

// Placeholders such as "%FILE%" stay in the result, for the caller to replace.
String localize(const String& key, const String& defaultText);

} // namespace tavo
