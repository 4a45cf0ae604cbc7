#pragma once

#include "core/log/CLogBase.h"
#include "plugin/api/IPluginHost.h"

namespace zel2::common {

// Forwards what the base library logs to the host's log, which has no categories and decides its own level.
class CTavoToZelLog : public CLogBase {
public:
    explicit CTavoToZelLog(IHostLog* hostLog) : hostLog_(hostLog) {}

    void notifyCategory(const String&, int) override {}
    void setLogLevel(LogLevel) override {}
    LogLevel getLogLevel() const override;
    void log(LogLevel level, const String& category, const String& message, int firstExtra, int secondExtra) override;
    void logException(const String& category, const CException& exception) override;

private:
    P<IHostLog> hostLog_;
};

// Adds a new bridge to the log manager, for all categories, unless the log is null. This and the next are for one
// thread at a time.
void registerHostLog(IHostLog* hostLog);
// Removes and releases every bridge, whoever registered it.
void unregisterHostLogs();

} // namespace zel2::common
