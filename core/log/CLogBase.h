#pragma once

#include "core/log/ILog.h"

namespace tavo {

// A base for logs: the short forms, in terms of log().
class CLogBase : public CObject, public virtual ILog {
public:
    void logDebug(const String& category, const String& message) override { logAt(kDebug, category, message); }
    void logInfo(const String& category, const String& message) override { logAt(kInfo, category, message); }
    void logWarning(const String& category, const String& message) override { logAt(kWarning, category, message); }
    void logError(const String& category, const String& message) override { logAt(kError, category, message); }
    void logException(const String& category, const CException& exception) override {
        logAt(kError, category, exception.getDescription());
    }

private:
    void logAt(LogLevel level, const String& category, const String& message) {
        log(level, category, message, kNoExtra, kNoExtra);
    }
};

} // namespace tavo
