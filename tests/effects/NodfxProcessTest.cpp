/*
 * Tests CNodfxProcess against a table of fake engine functions instead of the real engine. The
 * fixture resets the fake's answers, installs the table through SetTorvaneImports before each test
 * and takes it out afterwards. Most fakes append their name, some with arguments, to one shared
 * list, so the tests can check which calls an object makes and in what order. Constructing a
 * CNodfxProcess already logs ReInitGraph, so the table must be in place first.
 */
#include "effects/NodfxProcess.h"

#include "effects/TorvaneImports.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nodfx_process_test {

// An engine that records the calls it gets and answers as told.
struct FakeEngine {
    // The functions in the table capture nothing, so what they record and answer has to be static
    // and is shared by all tests. SetUp resets it.
    static std::vector<std::string> calls;
    static int loadAnswer;
    static int version;
    static int isStatic;
    // SetUp does not clear this one, so read it only after a load in the same test.
    static std::wstring loadedPath;

    static TorvaneImports Table()
    {
        // Starting from the linked table keeps the entries that are not replaced below at their
        // linked values.
        TorvaneImports t = LinkedTorvaneImports();
        t.ReInitGraph = [] { calls.push_back("ReInitGraph"); };
        t.CleanMemory = [] { calls.push_back("CleanMemory"); };
        t.IsIS6Static = [] {
            calls.push_back("IsIS6Static");
            return isStatic;
        };
        t.DeInitializeIS6 = [] { calls.push_back("DeInitializeIS6"); };
        t.LoadNodfx = [](const wchar_t* path) {
            calls.push_back("LoadNodfx");
            loadedPath = path;
            return loadAnswer;
        };
        // Leaves no entry in calls, unlike its neighbours.
        t.GetVersion = [] { return version; };
        // Leaves both references untouched, which lets the output size test see what the caller
        // put there.
        t.GetOutputSize = [](int&, int&) { calls.push_back("GetOutputSize"); };
        t.CreateMultiControl = [](CWnd*, RECT rect, COLORREF background) {
            calls.push_back("CreateMultiControl " + std::to_string(rect.right) + " " + std::to_string(background));
        };
        t.SetMultiControlLabelColor = [](COLORREF a, COLORREF b) {
            calls.push_back("SetMultiControlLabelColor " + std::to_string(a) + " " + std::to_string(b));
        };
        t.UpdateMultiControl = [](int flag, CWnd*) { calls.push_back("UpdateMultiControl " + std::to_string(flag)); };
        t.MultiControlLock = [](int flag) { calls.push_back("MultiControlLock " + std::to_string(flag)); };
        return t;
    }
};
std::vector<std::string> FakeEngine::calls;
int FakeEngine::loadAnswer = 1;
int FakeEngine::version = 200;
int FakeEngine::isStatic = 1;
std::wstring FakeEngine::loadedPath;

class NodfxProcessFake : public ::testing::Test {
protected:
    void SetUp() override
    {
        FakeEngine::calls.clear();
        FakeEngine::loadAnswer = 1;
        FakeEngine::version = 200;
        FakeEngine::isStatic = 1;
        table = FakeEngine::Table();
        // The table is handed over by address. As a fixture member it lives through the test body
        // and is still there when TearDown removes it.
        SetTorvaneImports(&table);
    }
    void TearDown() override { SetTorvaneImports(nullptr); }
    TorvaneImports table;
};


// The destructor asks IsIS6Static and calls DeInitializeIS6 only when the answer is not zero. The
// inner scopes make it run before the list is compared.
TEST_F(NodfxProcessFake, ConstructionAndDestructionCallTheEngineInOrder)
{
    {
        CNodfxProcess process;
        EXPECT_EQ(FakeEngine::calls, std::vector<std::string>{"ReInitGraph"});
        EXPECT_TRUE(process.GetLoadedPath().IsEmpty());
    }
    EXPECT_EQ(FakeEngine::calls,
              (std::vector<std::string>{"ReInitGraph", "CleanMemory", "IsIS6Static", "DeInitializeIS6"}));

    FakeEngine::calls.clear();
    FakeEngine::isStatic = 0;
    { CNodfxProcess process; }
    EXPECT_EQ(FakeEngine::calls, (std::vector<std::string>{"ReInitGraph", "CleanMemory", "IsIS6Static"}));
}

TEST_F(NodfxProcessFake, AFailedLoadKeepsThePreviousPath)
{
    CNodfxProcess process;
    // Backslashes and accented letters check that the path reaches the engine's wide string
    // unchanged and that the file name is what follows the last backslash.
    const CString first(u"C:\\Effects\\Glow \u00e9t\u00e9.nodfx");
    ASSERT_EQ(process.LoadNodfx(first), 1);
    EXPECT_EQ(FakeEngine::loadedPath, std::wstring(L"C:\\Effects\\Glow \u00e9t\u00e9.nodfx"));
    EXPECT_EQ(process.GetLoadedPath(), first);
    EXPECT_EQ(process.GetLoadedFileName(), CString(u"Glow \u00e9t\u00e9.nodfx"));
    // With an engine answer of 0 the load returns 0 and the stored path stays that of the last
    // file that did load.
    FakeEngine::loadAnswer = 0;
    EXPECT_EQ(process.LoadNodfx(CString(u"/missing.nodfx")), 0);
    EXPECT_EQ(process.GetLoadedPath(), first);
}

TEST_F(NodfxProcessFake, FileNameFromPath)
{
    // Only the backslash separates folders here: a path with forward slashes comes back whole, and
    // one that ends in a backslash gives an empty name.
    EXPECT_EQ(CNodfxProcess::FileNameFromPath(CString(u"/home/me/look.nodfx")), CString(u"/home/me/look.nodfx"));
    EXPECT_EQ(CNodfxProcess::FileNameFromPath(CString(u"a\\b\\")), CString());
    EXPECT_EQ(CNodfxProcess::FileNameFromPath(CString()), CString());
}

TEST_F(NodfxProcessFake, OutputSizeIsZeroWhenTheEngineSaysNothing)
{
    CNodfxProcess process;
    // The fake writes nothing, so 7 and 9 can become 0 only if GetOutputSize clears them itself.
    int width = 7, height = 9;
    process.GetOutputSize(width, height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
}

TEST_F(NodfxProcessFake, VersionText)
{
    CNodfxProcess process;
    // Version 200 is shown as 2.00 and 215 as 2.15, with an S added while IsIS6Static answers
    // nonzero. Both answers change on a living object, so the text has to be made anew on each
    // call.
    EXPECT_EQ(process.GetVersionText(), CString(u"Version 2.00S"));
    FakeEngine::isStatic = 0;
    FakeEngine::version = 215;
    EXPECT_EQ(process.GetVersionText(), CString(u"Version 2.15"));
}

TEST_F(NodfxProcessFake, PanelMembersReachTheEnginesPanelExports)
{
    CNodfxProcess process;
    const RECT rect = {0, 0, 10, 10};
    process.CreateMultiControl(nullptr, rect, 1);
    process.SetMultiControlLabelColor(1, 2);
    process.UpdateMultiControl(1, nullptr);
    process.MultiControlLock(1);
    // The first entry comes from the constructor. The object is still alive here, so the calls of
    // its destructor are not in the list.
    EXPECT_EQ(FakeEngine::calls,
              (std::vector<std::string>{"ReInitGraph", "CreateMultiControl 10 1", "SetMultiControlLabelColor 1 2",
                                        "UpdateMultiControl 1", "MultiControlLock 1"}));
}

}  // namespace nodfx_process_test
