#include <windows.h>

#include "tests/support/AbuseCase.h"
#include "tests/support/Matchers.h"

namespace tavo {
namespace {

bool failed(int exitCode) {
    return exitCode != 0;
}

// Else a crash or a hang in a loop of thousands of cases would not say which of them it was.
TEST(AbuseCaseDeathTest, NamesTheCaseOfACrashAndEndsTheOneThatHangs) {
    EXPECT_EXIT(
        {
            const AbuseCase current("the crashing case");
            RaiseException(0xE0000001, EXCEPTION_NONCONTINUABLE, 0, nullptr);
        },
        failed, "crash 0xE0000001 in: the crashing case");
    EXPECT_EXIT(
        {
            const AbuseCase current("the hanging case", 1);
            Sleep(INFINITE);
        },
        testing::ExitedWithCode(3), "runs too long, and the program ends: the hanging case");
}

} // namespace
} // namespace tavo
