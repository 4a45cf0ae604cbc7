/*
 * Connects the base library's log manager to host logs. Registering creates a bridge, keeps it in
 * one shared list and gives it to the manager; unregistering walks that list to hand the manager
 * the same pointers again.
 */
#include "plugin/CTavoToZelLog.h"

#include <utility>
#include <vector>

#include "core/object/CGlobalObjFactory.h"

namespace zel2::common {
namespace {

// The two scales run in opposite directions, and on both a level that is not known counts as an error.
int toHostLevel(LogLevel level) {
    // Host levels count up from kError, which is 0, so the distance below ILog::kError is the host
    // level: one step below gives 1, kWarning.
    return level >= ILog::kDebug && level <= ILog::kError ? ILog::kError - level : IHostLog::kError;
}

LogLevel fromHostLevel(int level) {
    return level >= IHostLog::kError && level <= IHostLog::kDebug ? ILog::kError - level : ILog::kError;
}

struct CBridgeList : CObject {
    std::vector<P<CTavoToZelLog>> bridges;
};

P<CBridgeList> createBridgeList() {
    return createObject<CBridgeList>();
}

std::vector<P<CTavoToZelLog>>& getBridges() {
    return getSingleton<createBridgeList>()->bridges;
}

} // namespace

LogLevel CTavoToZelLog::getLogLevel() const {
    return fromHostLevel(hostLog_->getLevel());
}

void CTavoToZelLog::log(LogLevel level, const String&, const String& message, int, int) {
    hostLog_->write(toHostLevel(level), message);
}

void CTavoToZelLog::logException(const String&, const CException& exception) {
    hostLog_->writeException(IHostLog::kError, exception);
}

void registerHostLog(IHostLog* hostLog) {
    if (!hostLog)
        return;
    const auto bridge = createObject<CTavoToZelLog>(hostLog);
    getBridges().push_back(bridge);
    getLogManager()->addLog(nullString, bridge.get());
}

void unregisterHostLogs() {
    // The shared list is emptied first, and the list taken from it keeps the bridges referenced
    // until the loop ends. A second call finds nothing to remove.
    for (const P<CTavoToZelLog>& bridge : std::exchange(getBridges(), {}))
        getLogManager()->removeLog(nullString, bridge.get());
}

} // namespace zel2::common
