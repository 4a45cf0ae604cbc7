#include "data/values/CStringLocalizer.h"

#include "core/object/CGlobalObjFactory.h"

namespace tavo {

void CStringLocalizer::clear() {
    const CMutexLock lock(mutex_);
    table_.clear();
}

void CStringLocalizer::setFallbackLocalizer(IStringLocalizer* fallback) {
    const CMutexLock lock(mutex_);
    fallback_ = fallback;
}

void CStringLocalizer::setLocalizedString(const String& key, const String& text) {
    const CMutexLock lock(mutex_);
    table_.setString(key, text);
}

String CStringLocalizer::getLocalizedString(const String& key, const String& defaultText) const {
    const CMutexLock lock(mutex_);
    if (const String text = table_.getStringOrNull(key); !text.isNull())
        return text;
    // Our own reference, in case the fallback has itself replaced while it answers.
    const P<IStringLocalizer> fallback = fallback_;
    return fallback ? fallback->getLocalizedString(key, defaultText) : defaultText;
}

P<IStringLocalizer> createStringLocalizer() {
    return createObject<CStringLocalizer>();
}

P<IStringLocalizer>& getStringLocalizer() {
    return getSingleton<createStringLocalizer>();
}

} // namespace tavo
