/*
 * Names the running case when the test program crashes, aborts or hangs, and supplies the counts,
 * seeds and failure tally for loops of cases. AbuseCase stores a text and a deadline in globals,
 * which the crash handlers and a watching thread read without a lock. A deadline of 0 means that
 * no case runs and keeps them silent.
 */
#include "tests/support/AbuseCase.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string_view>
#include <thread>

#include <gtest/gtest.h>

namespace tavo {
namespace {

// Read without the lock by the handlers of a crash, which may not wait for anything.
char description[512];
std::atomic<uint64_t> deadline = 0; // GetTickCount64's, and 0 between cases
std::mutex caseMutex;

// Goes straight to the handle, past the buffers and locks of stdio, which a crash may have left in
// a bad state.
void writeError(std::string_view text) {
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), text.data(), text.size(), &written, nullptr);
}

void tellCase(std::string_view what) {
    if (deadline != 0) {
        writeError(what);
        writeError(description);
        writeError("\n");
    }
}

LONG WINAPI reportCrash(EXCEPTION_POINTERS* exception) {
    char code[32];
    std::snprintf(code, sizeof code,
                  "crash 0x%08lX in: ", static_cast<unsigned long>(exception->ExceptionRecord->ExceptionCode));
    tellCase(code);
    // The crash is only reported here and then takes its usual course.
    return EXCEPTION_CONTINUE_SEARCH;
}

void reportAbort(int) {
    tellCase("abort in: ");
}

[[noreturn]] void watch() {
    for (;;) {
        Sleep(250);
        // Read once, so that the test for 0 and the comparison see the same value even if a case
        // ends in between.
        const uint64_t due = deadline;
        if (due != 0 && GetTickCount64() > due) {
            tellCase("error: a case runs too long, and the program ends: ");
            // Ends the process without running destructors, which could wait for the very thread
            // that hangs.
            TerminateProcess(GetCurrentProcess(), 3);
        }
    }
}

// From the start, so that the watching thread is not taken for one that a test leaves behind.
const bool watching = [] {
    SetUnhandledExceptionFilter(reportCrash);
    std::signal(SIGABRT, reportAbort);
    std::thread(watch).detach();
    return true;
}();

} // namespace

bool isLongAbuse() {
    const char* form = std::getenv("ZEL2_ABUSE");
    return form && std::string_view(form) == "long";
}

int abuseCount(int shortForm, int longForm) {
    return isLongAbuse() ? longForm : shortForm;
}

// With ZEL2_ABUSE_SEED at 100, case 3 gets seed 103. Text that is no number counts as 0.
uint32_t abuseSeed(int index) {
    const char* shift = std::getenv("ZEL2_ABUSE_SEED");
    return static_cast<uint32_t>(index) + (shift ? static_cast<uint32_t>(std::strtoul(shift, nullptr, 10)) : 0);
}

namespace {

// Counts fatal and other failures of the running test, so it may only be called inside one.
int countFailures() {
    const testing::TestResult* result = testing::UnitTest::GetInstance()->current_test_info()->result();
    int failures = 0;
    for (int part = 0; part < result->total_part_count(); ++part)
        failures += result->GetTestPartResult(part).failed();
    return failures;
}

} // namespace

FailureCount::FailureCount() : parts_(countFailures()) {}

bool FailureCount::grown() const {
    return countFailures() > parts_;
}

AbuseCase::AbuseCase(const std::string& text, int seconds) {
    const std::lock_guard lock(caseMutex);
    // Silences the handlers while the text changes. The deadline is set again only once the text
    // is complete and ends in a zero, cut to 511 characters if need be.
    deadline = 0;
    text.copy(description, sizeof description - 1);
    description[std::min(text.size(), sizeof description - 1)] = '\0';
    deadline = GetTickCount64() + seconds * uint64_t{1000};
}

AbuseCase::~AbuseCase() {
    const std::lock_guard lock(caseMutex);
    deadline = 0;
}

} // namespace tavo
