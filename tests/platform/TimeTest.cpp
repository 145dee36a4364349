/*
 * Checks that GetTickCount follows real time, returns a hook's value while one is installed, and
 * resumes after null.
 */
#include "platform/framework/Time.h"

#include <gtest/gtest.h>

TEST(Time, TickCountFollowsTheClockOrTheTestHook)
{
    const DWORD start = GetTickCount();
    Sleep(20);
    EXPECT_GE(DWORD(GetTickCount() - start), 20u);

    VsSetTickCountHook([]() -> DWORD { return 0xFFFFFFF0u; });
    EXPECT_EQ(GetTickCount(), 0xFFFFFFF0u);
    VsSetTickCountHook(nullptr);
    EXPECT_GE(DWORD(GetTickCount() - start), 20u);
}
