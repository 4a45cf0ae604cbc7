#pragma once

#include <cstdint>
#include <exception>
#include <string>

#include <gtest/gtest.h>

#include "core/error/CException.h"

// What the abuse tests share. They run a short, seeded form unless ZEL2_ABUSE is "long"; ZEL2_ABUSE_SEED, a number,
// moves every seed by that much so that other cases can be tried by hand.
namespace tavo {

bool isLongAbuse();
// `shortForm` or `longForm`, as ZEL2_ABUSE says.
int abuseCount(int shortForm, int longForm);
// The seed of the case with that index.
uint32_t abuseSeed(int index);

// While it lives, a crash, a failed library assertion or a case that runs longer than `seconds` names the case on
// the standard error; the last then ends the program, since a hang has no other way out. One case at a time, made
// on any thread.
class AbuseCase {
public:
    static constexpr int kSeconds = 120; // under the emulator, and with a whole machine of tests beside it

    explicit AbuseCase(const std::string& description, int seconds = kSeconds);
    AbuseCase(const AbuseCase&) = delete;
    AbuseCase& operator=(const AbuseCase&) = delete;
    ~AbuseCase();
};

// A loop of cases stops after this many have failed: the first seeds are what one mends, and the rest only fill the
// log.
inline constexpr int kMostFailingCases = 5;

// Whether the current test has failed since this was made.
class FailureCount {
public:
    FailureCount();
    bool grown() const;

private:
    int parts_;
};

// Calls `runCase(index, seed)` for `count` cases, or until kMostFailingCases of them have failed.
template <class Case>
void runAbuseCases(int count, Case runCase) {
    for (int index = 0, failing = 0; index < count && failing < kMostFailingCases; ++index) {
        const FailureCount failures;
        runCase(index, abuseSeed(index));
        failing += failures.grown();
    }
}

// Runs `work`, in which the library's own errors are the only way to fail, and returns whether it got through. Any
// other exception fails the test, naming `what`.
template <class Work>
bool expectOnlyErrors(const std::string& what, Work work) {
    try {
        work();
        return true;
    } catch (const CException&) {
    } catch (const std::exception& error) {
        ADD_FAILURE() << what << " threw " << error.what();
    }
    return false;
}

} // namespace tavo
