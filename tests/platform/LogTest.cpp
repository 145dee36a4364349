/*
 * Drives the logging calls under different values of VISTREL_LOG and compares what they let
 * through and write with fixed expectations. A LogEnvironment sets the variable for one scope, and
 * StderrOf collects what a call prints within it. The variable changes many times within one
 * process, so the tests depend on the switch being looked up afresh and not remembered from the
 * first call.
 */
#include "platform/framework/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace LogTestFile {

// Captures what a call writes on stderr.
template <typename Call>
std::string StderrOf(Call call)
{
    testing::internal::CaptureStderr();
    call();
    return testing::internal::GetCapturedStderr();
}

// Null stands for an unset variable. The destructor removes the variable and does not restore an
// earlier value, so a setting made outside the program is gone after the first use.
struct LogEnvironment {
    explicit LogEnvironment(const char* value)
    {
        if (value)
            setenv("VISTREL_LOG", value, 1);
        else
            unsetenv("VISTREL_LOG");
    }
    ~LogEnvironment() { unsetenv("VISTREL_LOG"); }
};

TEST(Log, TheSwitchLetsThroughItsLevelAndTheOnesAbove)
{
    // The word is matched whatever its case, as WARNING shows, and an unknown word silences every
    // level just as "off" does.
    const struct {
        const char* setting;
        bool error, warning, info, debug;
    } kCases[] = {
        {nullptr, false, false, false, false},    {"off", false, false, false, false},
        {"error", true, false, false, false},     {"WARNING", true, true, false, false},
        {"info", true, true, true, false},        {"debug", true, true, true, true},
        {"nonsense", false, false, false, false},
    };
    for (const auto& c : kCases) {
        LogEnvironment environment(c.setting);
        const char* shown = c.setting ? c.setting : "(unset)";
        EXPECT_EQ(VsLogEnabled(VsLogLevel::Error), c.error) << shown;
        EXPECT_EQ(VsLogEnabled(VsLogLevel::Warning), c.warning) << shown;
        EXPECT_EQ(VsLogEnabled(VsLogLevel::Info), c.info) << shown;
        EXPECT_EQ(VsLogEnabled(VsLogLevel::Debug), c.debug) << shown;
    }
}

TEST(Log, ALineIsWrittenOnlyWhenItsLevelIsOn)
{
    {
        LogEnvironment environment(nullptr);
        EXPECT_EQ(StderrOf([] { VsLog(VsLogLevel::Error, "lost %d", 1); }), "");
    }
    LogEnvironment environment("warning");
    EXPECT_EQ(StderrOf([] { VsLog(VsLogLevel::Warning, "kept %d", 2); }), "Vistrel warning: kept 2\n");
    EXPECT_EQ(StderrOf([] { VsLog(VsLogLevel::Info, "lost"); }), "");
}

TEST(Log, AConsoleMessageIsAlwaysWritten)
{
    LogEnvironment environment(nullptr);
    EXPECT_EQ(StderrOf([] { VsConsoleMessage("Vistrel: %s", "no display"); }), "Vistrel: no display\n");
}

bool Recovers(const int* pointer)
{
    // VS_VERIFY yields the truth of its condition, so the early return keeps a null pointer from
    // reaching the dereference below.
    if (!VS_VERIFY(pointer != nullptr)) return false;
    return *pointer == 7;
}

TEST(Log, ABrokenAssumptionIsReportedWithItsPlaceAndTheCallerRecovers)
{
    // The count runs on for the whole process, so only its change can be tested.
    const int before = VsBrokenAssumptionCount();
    const int seven = 7;
    EXPECT_TRUE(Recovers(&seven));
    EXPECT_EQ(VsBrokenAssumptionCount(), before);
    bool result = true;
    const std::string said = StderrOf([&] { result = Recovers(nullptr); });
    EXPECT_FALSE(result);
    EXPECT_EQ(VsBrokenAssumptionCount(), before + 1);
    EXPECT_NE(said.find("LogTest.cpp:"), std::string::npos) << said;
    EXPECT_NE(said.find("pointer != nullptr"), std::string::npos) << said;
}

TEST(LogDeathTest, AFatalFaultIsWrittenWhateverTheSwitchSays)
{
    LogEnvironment environment(nullptr);
    // The death test runs the call in a child process and matches that child's stderr, so the test
    // program itself lives on.
    EXPECT_DEATH(VsFatal("broken %s", "heap"), "Vistrel fatal: broken heap");
}

}  // namespace LogTestFile
