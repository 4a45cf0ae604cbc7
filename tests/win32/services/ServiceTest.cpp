#include <windows.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>

#include "tests/support/DebugOutput.h"
#include "tests/support/ImportHook.h"
#include "tests/win32/services/InstalledService.h"

// Each test installs test_service.exe under names of its own in the test prefix, and removes it again. Windows' answers
// are changed only where Wine cannot give them: a clock that runs for minutes, and the list of dependent services,
// which Wine keeps empty.
namespace tavo::win32 {
namespace {

using testing::Each;
using testing::ElementsAre;
using testing::EndsWith;
using testing::IsEmpty;
using testing::Not;
using testing::Pair;

template <class Function>
Function* original(const wchar_t* module, const char* name) {
    return reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(module), name)));
}

// The library's time passes only while it sleeps, and starts 2 s before the tick count wraps around. A sleep takes a
// twentieth of its time, and half a second at most, so that a service still gets on meanwhile; a sleep of no time
// still lets a millisecond pass, so that a loop that forgets to wait ends too.
DWORD now;
std::vector<DWORD> sleeps;

DWORD WINAPI tellFakeTime() {
    return now;
}

void WINAPI sleepFakeTime(DWORD milliseconds) {
    sleeps.push_back(milliseconds);
    now += std::max<DWORD>(milliseconds, 1);
    SleepEx(std::min<DWORD>(milliseconds / 20, 500), FALSE);
}

class FakeTime {
public:
    FakeTime() {
        now = 0xFFFFFFFF - 2000;
        sleeps.clear();
    }

    static DWORD slept() { return std::accumulate(sleeps.begin(), sleeps.end(), DWORD{0}); }

private:
    const ImportHook tickCount_{kTestProgram, "GetTickCount", tellFakeTime};
    const ImportHook sleep_{kTestProgram, "Sleep", sleepFakeTime};
};

// The running services that depend on the one asked about, as Windows lists them: records, and the names after them.
std::vector<std::wstring> dependents;

BOOL WINAPI listDependents(SC_HANDLE, DWORD, ENUM_SERVICE_STATUSW* records, DWORD size, DWORD* needed, DWORD* count) {
    DWORD bytes = sizeof(ENUM_SERVICE_STATUSW) * dependents.size();
    for (const std::wstring& name : dependents)
        bytes += (name.size() + 1) * sizeof(wchar_t);
    *needed = bytes;
    *count = 0;
    if (size < bytes) {
        SetLastError(ERROR_MORE_DATA);
        return FALSE;
    }
    auto* names = reinterpret_cast<wchar_t*>(records + dependents.size());
    for (const std::wstring& name : dependents) {
        ENUM_SERVICE_STATUSW& record = records[(*count)++];
        record.lpServiceName = record.lpDisplayName = names;
        record.ServiceStatus = {SERVICE_WIN32_OWN_PROCESS, SERVICE_RUNNING, SERVICE_ACCEPT_STOP, 0, 0, 0, 0};
        names = std::copy(name.begin(), name.end(), names);
        *names++ = L'\0';
    }
    return TRUE;
}

std::vector<std::pair<std::wstring, DWORD>> opened;

SC_HANDLE WINAPI recordOpening(SC_HANDLE manager, LPCWSTR name, DWORD access) {
    opened.emplace_back(name, access);
    static const auto openService = original<decltype(OpenServiceW)>(L"advapi32.dll", "OpenServiceW");
    return openService(manager, name, access);
}

SC_HANDLE WINAPI refuseManager(LPCWSTR, LPCWSTR, DWORD) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
}

// What QueryServiceStatusEx answers in turn, where a state of 0 is a refusal with ERROR_ACCESS_DENIED.
struct Status {
    DWORD state;
    DWORD waitHint = 0;
};
std::vector<Status> statuses;

BOOL WINAPI answerInTurn(SC_HANDLE, SC_STATUS_TYPE, BYTE* buffer, DWORD size, DWORD* needed) {
    const Status next = statuses.empty() ? Status{0} : statuses.front();
    if (!statuses.empty())
        statuses.erase(statuses.begin());
    *needed = sizeof(SERVICE_STATUS_PROCESS);
    if (next.state == 0 || size < *needed) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    auto& status = *reinterpret_cast<SERVICE_STATUS_PROCESS*>(buffer);
    status = {SERVICE_WIN32_OWN_PROCESS, next.state, 0, 0, 0, 0, next.waitHint, 0, 0};
    return TRUE;
}

class Services : public testing::Test {
protected:
    Services() {
        dependents.clear();
        opened.clear();
    }

    DebugOutput written;
};

TEST_F(Services, AMissingServiceAnswersAtOnceWithWindowsError) {
    const FakeTime time;
    const P<IWin32Service> service = makeService("tavo-test-missing");
    EXPECT_EQ(service->getLastError(), 0);
    EXPECT_EQ(service->getState(false, 0), IWin32Service::kNoState);
    EXPECT_EQ(service->getLastError(), ERROR_SERVICE_DOES_NOT_EXIST);
    EXPECT_EQ(service->getState(true, 0), IWin32Service::kNoState);
    EXPECT_EQ(service->isRunning(), IWin32Service::kUnknown);
    EXPECT_EQ(service->isStopped(), IWin32Service::kUnknown);
    EXPECT_THAT(sleeps, IsEmpty());

    written.clear();
    EXPECT_FALSE(service->Start());
    EXPECT_FALSE(service->Stop());
    EXPECT_EQ(service->getLastError(), ERROR_SERVICE_DOES_NOT_EXIST);
    EXPECT_EQ(written.getText(),
              L"CService::getState -> OpenService failed (1060)\n"
              L"CService::Start -> OpenService failed (1060)\n"
              L"CService::getState -> OpenService failed (1060)\n"
              L"CService::Start -> OpenService failed (1060)\n");
}

TEST_F(Services, StartsAndStopsAServiceAndTellsItsState) {
    const InstalledService installed(L"tavo-test-service");
    const P<IWin32Service> service = makeService("tavo-test-service");
    EXPECT_EQ(service->getState(false, 0), SERVICE_STOPPED);
    EXPECT_EQ(service->isRunning(), IWin32Service::kNo);
    EXPECT_EQ(service->isStopped(), IWin32Service::kYes);
    written.clear();
    EXPECT_TRUE(service->Stop());
    EXPECT_EQ(written.getText(), L"CService::getState (tavo-test-service) -> Returned: 1\n");

    // The service is pending for a while, which the start waits out.
    written.clear();
    EXPECT_TRUE(service->Start());
    EXPECT_EQ(written.getText(),
              L"CService::getState (tavo-test-service) -> Returned: 1\n"
              L"CService::Start (tavo-test-service) -> success\n");
    EXPECT_EQ(installed.state(), DWORD{SERVICE_RUNNING});
    EXPECT_EQ(service->getState(false, 0), SERVICE_RUNNING);
    EXPECT_EQ(service->isRunning(), IWin32Service::kYes);
    EXPECT_EQ(service->isStopped(), IWin32Service::kNo);
    // A running service is not opened for control, and so not told anything.
    written.clear();
    EXPECT_TRUE(service->Start());
    EXPECT_EQ(written.getText(), L"CService::getState (tavo-test-service) -> Returned: 4\n");

    written.clear();
    EXPECT_TRUE(service->Stop());
    EXPECT_EQ(written.getText(),
              L"CService::getState (tavo-test-service) -> Returned: 4\n"
              L"CService::Stop (tavo-test-service) -> success\n");
    EXPECT_EQ(installed.state(), DWORD{SERVICE_STOPPED});
    EXPECT_EQ(service->getLastError(), 0);
}

TEST_F(Services, APendingStateIsAskedAgainAtLeastASecondApartUntilTheTimeout) {
    const InstalledService installed(L"tavo-test-pending");
    const P<IWin32Service> service = makeService("tavo-test-pending");
    // A tenth of the hint, within bounds.
    const std::pair<const wchar_t*, DWORD> polls[] = {
        {L"hint=0", 1000}, {L"hint=25000", 2500}, {L"hint=900000", 10000}};
    for (const auto& [hint, poll] : polls) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(hint)));
        installed.start({L"hang-start", hint});
        {
            const FakeTime time;
            EXPECT_EQ(service->getState(false, 0), SERVICE_START_PENDING);
            EXPECT_THAT(sleeps, IsEmpty());
            written.clear();
            EXPECT_EQ(service->getState(true, 5000), SERVICE_START_PENDING);
            EXPECT_EQ(service->getLastError(), ERROR_SERVICE_REQUEST_TIMEOUT);
            EXPECT_THAT(sleeps, Each(poll));
            EXPECT_GT(FakeTime::slept(), 5000u);
            EXPECT_LE(FakeTime::slept() - poll, 5000u);
            EXPECT_EQ(written.getText(),
                      L"CService::GetRealServiceState -> QueryServiceStatusEx timed out (1053)\n"
                      L"CService::getState (tavo-test-pending) -> Returned: 2\n");
        }
        installed.bringDown();
    }

    // A timeout under a second is a second.
    installed.start({L"hang-start"});
    const FakeTime time;
    EXPECT_EQ(service->getState(true, -1), SERVICE_START_PENDING);
    EXPECT_THAT(sleeps, ElementsAre(1000u, 1000u));
}

TEST_F(Services, AServiceThatStaysStartingCountsAsRunningAndCannotBeStarted) {
    const InstalledService installed(L"tavo-test-starting");
    installed.start({L"hang-start"});
    const P<IWin32Service> service = makeService("tavo-test-starting");
    const FakeTime time;
    EXPECT_EQ(service->isRunning(), IWin32Service::kYes);
    EXPECT_EQ(service->isStopped(), IWin32Service::kNo);
    EXPECT_THAT(sleeps, IsEmpty());

    written.clear();
    EXPECT_FALSE(service->Start());
    EXPECT_EQ(service->getLastError(), ERROR_SERVICE_ALREADY_RUNNING);
    EXPECT_GT(FakeTime::slept(), 30000u);
    EXPECT_THAT(written.getText(), EndsWith(L"CService::getState (tavo-test-starting) -> Returned: 2\n"
                                            L"CService::Start (tavo-test-starting) -> service already running\n"));
}

TEST_F(Services, AStartThatEndsInAnotherStateThanRunningFails) {
    for (const wchar_t* options : {L"hang-start", L"pause"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(options)));
        const InstalledService installed(L"tavo-test-odd", {.options = options});
        const P<IWin32Service> service = makeService("tavo-test-odd");
        const FakeTime time;
        written.clear();
        EXPECT_FALSE(service->Start());
        EXPECT_EQ(service->getLastError(), ERROR_SERVICE_REQUEST_TIMEOUT);
        EXPECT_THAT(written.getText(), EndsWith(L"CService::Start (tavo-test-odd) -> start wait timeout\n"));
    }
}

TEST_F(Services, APausedServiceIsStoppedAndStartedAgain) {
    const InstalledService installed(L"tavo-test-paused");
    installed.start({L"pause"});
    ASSERT_EQ(installed.state(), DWORD{SERVICE_PAUSED});
    const P<IWin32Service> service = makeService("tavo-test-paused");
    written.clear();
    EXPECT_TRUE(service->Start());
    EXPECT_EQ(installed.state(), DWORD{SERVICE_RUNNING});
    EXPECT_EQ(written.getText(),
              L"CService::getState (tavo-test-paused) -> Returned: 7\n"
              L"CService::getState (tavo-test-paused) -> Returned: 7\n"
              L"CService::Stop (tavo-test-paused) -> success\n"
              L"CService::Start (tavo-test-paused) -> success\n");
}

TEST_F(Services, TellsWhyAServiceWouldNotStartOrStop) {
    {
        const InstalledService broken(L"tavo-test-broken", {.program = L"no-such-program.exe"});
        const P<IWin32Service> service = makeService("tavo-test-broken");
        EXPECT_FALSE(service->Start());
        EXPECT_EQ(service->getLastError(), ERROR_FILE_NOT_FOUND);
        EXPECT_THAT(written.getText(), EndsWith(L"CService::Start (tavo-test-broken) -> can not start (2)\n"));
    }
    const InstalledService installed(L"tavo-test-stubborn");
    const P<IWin32Service> service = makeService("tavo-test-stubborn");
    installed.start({L"no-stop"});
    EXPECT_FALSE(service->Stop());
    EXPECT_EQ(service->getLastError(), ERROR_INVALID_SERVICE_CONTROL);
    EXPECT_THAT(written.getText(), EndsWith(L"CService::Stop (tavo-test-stubborn) -> can not stop (1052)\n"));
    installed.bringDown();

    installed.start({L"hang-stop"});
    {
        const FakeTime time;
        EXPECT_FALSE(service->Stop());
        EXPECT_EQ(service->getLastError(), ERROR_SERVICE_REQUEST_TIMEOUT);
        EXPECT_GT(FakeTime::slept(), 30000u);
        EXPECT_THAT(written.getText(), EndsWith(L"CService::Stop (tavo-test-stubborn) -> stop wait timeout\n"));
    }
    EXPECT_EQ(installed.state(), DWORD{SERVICE_STOP_PENDING});
}

TEST_F(Services, KeepsTheErrorOfWhatWindowsRefused) {
    const InstalledService installed(L"tavo-test-refused");
    const P<IWin32Service> service = makeService("tavo-test-refused");
    const ImportHook hook(kTestProgram, "OpenSCManagerW", refuseManager);
    EXPECT_EQ(service->getState(false, 0), IWin32Service::kNoState);
    EXPECT_EQ(service->getLastError(), ERROR_ACCESS_DENIED);
    EXPECT_FALSE(service->Start());
    EXPECT_EQ(written.getText(),
              L"CService::getState -> OpenSCManager failed (5)\n"
              L"CService::getState -> OpenSCManager failed (5)\n"
              L"CService::Start -> OpenSCManager failed (5)\n");
}

TEST_F(Services, AWaitEndsWithTheFirstStableStateOrFailedQuery) {
    const InstalledService installed(L"tavo-test-queried");
    const struct {
        std::vector<Status> statuses;
        int32_t state;
        DWORD lastError;
        std::vector<DWORD> sleeps;
    } cases[] = {
        {{{0}}, IWin32Service::kNoState, ERROR_ACCESS_DENIED, {}},
        {{{SERVICE_START_PENDING}, {0}}, IWin32Service::kNoState, ERROR_ACCESS_DENIED, {1000}},
        {{{SERVICE_STOP_PENDING}, {SERVICE_STOP_PENDING}, {SERVICE_STOPPED}}, SERVICE_STOPPED, 0, {1000, 1000}},
        {{{SERVICE_CONTINUE_PENDING}, {SERVICE_PAUSED}}, SERVICE_PAUSED, 0, {1000}},
        // Reached in the query that comes after the timeout, so in time.
        {{{SERVICE_START_PENDING, 100000}, {SERVICE_RUNNING}}, SERVICE_RUNNING, 0, {10000}},
        {{{SERVICE_START_PENDING, 100000}, {SERVICE_STOP_PENDING}},
         SERVICE_STOP_PENDING,
         ERROR_SERVICE_REQUEST_TIMEOUT,
         {10000}}};
    for (size_t row = 0; row < std::size(cases); ++row) {
        SCOPED_TRACE(row);
        const auto& [answers, state, lastError, slept] = cases[row];
        statuses = answers;
        const P<IWin32Service> service = makeService("tavo-test-queried");
        const FakeTime time;
        const ImportHook hook(kTestProgram, "QueryServiceStatusEx", answerInTurn);
        EXPECT_EQ(service->getState(true, 5000), state);
        EXPECT_EQ(service->getLastError(), int32_t(lastError));
        EXPECT_EQ(sleeps, slept);
        EXPECT_THAT(statuses, IsEmpty());
    }
    written.clear();
    statuses = {{0}};
    const ImportHook hook(kTestProgram, "QueryServiceStatusEx", answerInTurn);
    EXPECT_EQ(makeService("tavo-test-queried")->getState(true, 5000), IWin32Service::kNoState);
    EXPECT_EQ(written.getText(),
              L"CService::GetRealServiceState -> QueryServiceStatusEx failed (5)\n"
              L"CService::getState (tavo-test-queried) -> Returned: 0\n");
}

TEST_F(Services, StopsTheRunningDependentsFirstInTheOrderListed) {
    const InstalledService base(L"tavo-test-base");
    const InstalledService first(L"tavo-test-first", {.dependsOn = L"tavo-test-base"});
    const InstalledService second(L"tavo-test-second", {.dependsOn = L"tavo-test-base"});
    base.start();
    first.start({L"hint=100"});
    second.start();
    dependents = {L"tavo-test-second", L"tavo-test-first"};
    {
        const ImportHook list(kTestProgram, "EnumDependentServicesW", listDependents);
        const ImportHook open(kTestProgram, "OpenServiceW", recordOpening);
        EXPECT_TRUE(makeService("tavo-test-base")->Stop());
    }
    const DWORD stopAndQuery = SERVICE_STOP | SERVICE_QUERY_STATUS;
    EXPECT_THAT(opened, ElementsAre(Pair(L"tavo-test-base", DWORD{SERVICE_QUERY_STATUS}),
                                    Pair(L"tavo-test-base", DWORD{SERVICE_ALL_ACCESS}),
                                    Pair(L"tavo-test-second", stopAndQuery), Pair(L"tavo-test-first", stopAndQuery)));
    for (const InstalledService* service : {&base, &first, &second})
        EXPECT_EQ(service->state(), DWORD{SERVICE_STOPPED}) << service->name();
}

TEST_F(Services, ADependentThatHangsHoldsTheStopForThirtySecondsAtMost) {
    const InstalledService base(L"tavo-test-held");
    const InstalledService dependent(L"tavo-test-holder", {.dependsOn = L"tavo-test-held"});
    base.start();
    dependent.start({L"hang-stop", L"hint=3600000"});
    dependents = {L"tavo-test-holder"};
    {
        const ImportHook list(kTestProgram, "EnumDependentServicesW", listDependents);
        const FakeTime time;
        // Wine stops a service whose dependents still run.
        EXPECT_TRUE(makeService("tavo-test-held")->Stop());
        ASSERT_THAT(sleeps, Not(IsEmpty()));
        EXPECT_EQ(sleeps.front(), 30000u);
    }
    EXPECT_EQ(dependent.state(), DWORD{SERVICE_STOP_PENDING});
    EXPECT_EQ(base.state(), DWORD{SERVICE_STOPPED});
}

} // namespace
} // namespace tavo::win32
