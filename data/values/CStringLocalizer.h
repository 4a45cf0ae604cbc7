#pragma once

#include "core/error/IStringLocalizer.h"
#include "core/thread/IMutex.h"
#include "data/values/CValueList.h"

namespace tavo {

// A table of translations whose keys are compared with their case. An empty text is a translation; a null one is none.
class CStringLocalizer : public CObject, public virtual IStringLocalizer {
public:
    void clear() override;
    void setFallbackLocalizer(IStringLocalizer* fallback) override;
    void setLocalizedString(const String& key, const String& text) override;
    String getLocalizedString(const String& key, const String& defaultText) const override;

private:
    CValueList table_{/*caseSensitive=*/true};
    P<IStringLocalizer> fallback_;
    const P<IMutex> mutex_ = createMutex();
};

} // namespace tavo
