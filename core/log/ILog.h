#pragma once

#include "core/error/CException.h"

namespace tavo {

using LogLevel = int;

// Receives messages, each with a level and a category.
class ILog : public virtual IBase {
public:
    static constexpr LogLevel kDebug = 0;
    static constexpr LogLevel kInfo = 1;
    static constexpr LogLevel kWarning = 2;
    static constexpr LogLevel kError = 3;
    static constexpr int kNoExtra = -1;

    // The value, like the extras of log(), means whatever sender and log agree on.
    virtual void notifyCategory(const String& category, int value) = 0;
    // The lowest level that passes.
    virtual void setLogLevel(LogLevel level) = 0;
    virtual LogLevel getLogLevel() const = 0;

    virtual void log(LogLevel level, const String& category, const String& message, int firstExtra,
                     int secondExtra) = 0;
    virtual void logDebug(const String& category, const String& message) = 0;
    virtual void logInfo(const String& category, const String& message) = 0;
    virtual void logWarning(const String& category, const String& message) = 0;
    virtual void logError(const String& category, const String& message) = 0;
    virtual void logException(const String& category, const CException& exception) = 0;
};

// Forwards each message that passes its own level (kInfo at first) to the logs of the message's category, and then to
// those of all categories. Safe on any thread.
//
// The logs are called under the manager's lock. A log may call back on its own thread, even to remove itself or
// another: a removed log is called no more, and an added one begins with the next message.
class ILogManager : public virtual ILog {
public:
    // The empty category stands for all; case matters. The manager keeps a reference, and calls a log once for each
    // time it was added. Throws CInvalidArgError for a null log.
    virtual void addLog(const String& category, ILog* log) = 0;
    // Undoes one addLog with the same arguments, if there was any.
    virtual void removeLog(const String& category, ILog* log) = 0;
};

P<ILogManager> createLogManager();
P<ILogManager>& getLogManager();

} // namespace tavo
