#include <functional>
#include <thread>

#include "core/log/CLogBase.h"
#include "tests/support/Matchers.h"

namespace tavo {
namespace {

// Writes its name to a trace that all logs of a test share.
class CTracingLog : public CLogBase {
public:
    CTracingLog(char name, std::string& trace) : name_(name), trace_(trace) {}
    ~CTracingLog() override { onDestroy(); }

    void notifyCategory(const String&, int value) override { trace_ += name_ + std::to_string(value); }
    void setLogLevel(LogLevel) override { ADD_FAILURE() << "The manager's level is its own."; }
    LogLevel getLogLevel() const override { return kError; }
    void log(LogLevel level, const String& category, const String& message, int first, int second) override {
        onLog();
        trace_ += name_;
        last = {level, category, message, first, second};
    }

    std::function<void()> onLog = [] {};
    std::function<void()> onDestroy = [] {};
    std::tuple<LogLevel, String, String, int, int> last;

private:
    char name_;
    std::string& trace_;
};

class LogManager : public testing::Test {
protected:
    // Only the manager holds the log.
    CTracingLog* add(const String& category, char name) {
        const auto log = createObject<CTracingLog>(name, trace_);
        manager_->addLog(category, log.get());
        return log.get();
    }

    std::string callsFor(const String& category) {
        trace_.clear();
        manager_->logInfo(category, "message");
        return trace_;
    }

    std::string trace_;
    const P<ILogManager> manager_ = createLogManager();
};

TEST_F(LogManager, CallsTheCategorysLogsAndThenTheGlobalOnes) {
    add("", 'x');
    add(nullString, 'y');
    for (const char name : {'A', 'B', 'C'})
        add("net", name);
    EXPECT_EQ(callsFor(L"net"), "ACByx");
    EXPECT_EQ(callsFor("Net"), "yx");
    EXPECT_EQ(callsFor(""), "yx");
}

TEST_F(LogManager, FiltersMessagesByLevelButNotNotifications) {
    const CTracingLog* log = add("", 'x');
    const auto logAll = [&] {
        trace_.clear();
        manager_->logDebug("c", "m");
        manager_->logInfo("c", "m");
        manager_->logWarning("c", "m");
        manager_->logError("c", "m");
        manager_->logException("c", CError("why"));
        manager_->notifyCategory("c", 7);
        return trace_;
    };
    EXPECT_EQ(logAll(), "xxxxx7");
    EXPECT_THAT(log->last, testing::FieldsAre(3, "c", "why", -1, -1));
    manager_->setLogLevel(ILog::kError);
    EXPECT_EQ(logAll(), "xxx7");
    manager_->setLogLevel(ILog::kDebug);
    EXPECT_EQ(logAll(), "xxxxxx7");
    manager_->log(9, "c", "m", 4, 5);
    EXPECT_THAT(log->last, testing::FieldsAre(9, "c", "m", 4, 5));
}

TEST_F(LogManager, RemovesOneRegistrationAtATime) {
    CTracingLog* log = add("net", 'A');
    add("net", 'B');
    manager_->addLog("net", log);
    log->onDestroy = [&] { manager_->logInfo("net", "gone"); };

    manager_->removeLog("", log);
    manager_->removeLog("net", nullptr);
    EXPECT_EQ(callsFor("net"), "AAB");
    manager_->removeLog("net", log);
    EXPECT_EQ(callsFor("net"), "AB");
    manager_->removeLog("net", log);
    EXPECT_EQ(trace_, "ABB");
    EXPECT_THROW(manager_->addLog("net", nullptr), CInvalidArgError);
}

TEST_F(LogManager, ALogMayRemoveItselfAndOthersWhileItIsCalled) {
    CTracingLog* first = add("net", 'A');
    add("net", 'C');
    CTracingLog* second = add("net", 'B');
    add("", 'y');
    CTracingLog* global = add("", 'x');
    first->onLog = [&] {
        manager_->removeLog("net", first);
        manager_->removeLog("net", second);
        manager_->removeLog("", global);
        add("", 'z');
    };
    EXPECT_EQ(callsFor("net"), "ACy");
    EXPECT_EQ(callsFor("net"), "Czy");
}

TEST_F(LogManager, MessagesOfSeveralThreadsDoNotInterleave) {
    constexpr int kMessages = 200;
    add("net", 'A');
    add("", 'x')->onLog = [] { std::this_thread::yield(); };
    const auto write = [&] {
        for (int i = 0; i < kMessages; ++i)
            manager_->logInfo("net", "message");
    };
    std::thread other(write);
    write();
    other.join();
    EXPECT_EQ(String::fromUTF8(trace_)->countLatin1("Ax"), 2 * kMessages);
}

} // namespace
} // namespace tavo
