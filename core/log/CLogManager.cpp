#include "core/log/CLogManager.h"

#include <algorithm>
#include <iterator>

#include "core/error/Errors.h"
#include "core/object/CGlobalObjFactory.h"

namespace tavo {

CLogManager::LogList CLogManager::getLogs(const String& category) const {
    const auto found = lists_.find(category);
    return found == lists_.end() ? LogList() : found->second;
}

template <class Call>
void CLogManager::forEachLog(const String& category, Call call) const {
    LogList entries = getLogs(category);
    if (!category.isEmpty())
        std::ranges::copy(getLogs({}), std::back_inserter(entries));
    for (const auto& entry : entries) {
        if (const P<ILog> log = *entry)
            call(*log);
    }
}

void CLogManager::notifyCategory(const String& category, int value) {
    const CMutexLock lock(mutex_);
    forEachLog(category, [&](ILog& log) { log.notifyCategory(category, value); });
}

void CLogManager::setLogLevel(LogLevel level) {
    const CMutexLock lock(mutex_);
    level_ = level;
}

LogLevel CLogManager::getLogLevel() const {
    const CMutexLock lock(mutex_);
    return level_;
}

void CLogManager::log(LogLevel level, const String& category, const String& message, int firstExtra, int secondExtra) {
    const CMutexLock lock(mutex_);
    if (level >= level_)
        forEachLog(category, [&](ILog& log) { log.log(level, category, message, firstExtra, secondExtra); });
}

void CLogManager::addLog(const String& category, ILog* log) {
    if (!log)
        throw CInvalidArgError("log", "ILogManager::addLog", nullptr, &typeid(*this));
    const CMutexLock lock(mutex_);
    LogList& list = lists_[category];
    const bool inFront = category.isEmpty() || list.empty();
    list.insert(inFront ? list.begin() : std::next(list.begin()), std::make_shared<P<ILog>>(log));
}

void CLogManager::removeLog(const String& category, ILog* log) {
    const CMutexLock lock(mutex_);
    const auto found = lists_.find(category);
    if (found == lists_.end())
        return;
    LogList& list = found->second;
    const auto entry = std::ranges::find(list, log, [](const auto& candidate) { return candidate->get(); });
    if (entry == list.end())
        return;

    // Released last, because the log's destructor may call back.
    const P<ILog> removed = std::move(**entry);
    list.erase(entry);
    if (list.empty())
        lists_.erase(found);
}

P<ILogManager> createLogManager() {
    return createObject<CLogManager>();
}

P<ILogManager>& getLogManager() {
    return getSingleton<createLogManager>();
}

} // namespace tavo
