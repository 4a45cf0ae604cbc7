#include <windows.h>

#include <gmock/gmock.h>

TEST(Prefix, DoesNotReachTheMachine) {
    EXPECT_EQ(GetLogicalDrives(), 1u << ('C' - 'A') | 1u << ('W' - 'A'));
    EXPECT_EQ(GetACP(), 1252u);
}
