#pragma once

#include <map>
#include <memory>
#include <vector>

#include "core/log/CLogBase.h"
#include "core/thread/IMutex.h"

namespace tavo {

// The logs of all categories are called newest first. Those of one category are too, except that the head of the list
// keeps its place: A, B, C are called A, C, B.
class CLogManager : public CLogBase, public virtual ILogManager {
public:
    void notifyCategory(const String& category, int value) override;
    void setLogLevel(LogLevel level) override;
    LogLevel getLogLevel() const override;
    void log(LogLevel level, const String& category, const String& message, int firstExtra, int secondExtra) override;

    void addLog(const String& category, ILog* log) override;
    void removeLog(const String& category, ILog* log) override;

private:
    // The entries are shared with the walks in progress, which thereby see that one has been emptied.
    using LogList = std::vector<std::shared_ptr<P<ILog>>>;

    LogList getLogs(const String& category) const;
    template <class Call>
    void forEachLog(const String& category, Call call) const;

    const P<IMutex> mutex_ = createMutex();
    // No list is empty. The logs of all categories are under the empty name.
    std::map<String, LogList> lists_;
    LogLevel level_ = kInfo;
};

} // namespace tavo
