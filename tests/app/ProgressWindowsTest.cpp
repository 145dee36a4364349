// The progress dialog's percentages, caption and owner, and the package
// building window, through their windows.
#include "app/CommandTable.h"
#include "app/ProgressDlg.h"
#include "view/AnimationClips.h"
#include "view/PackBuildDlg.h"

#include "platform/testsupport/TestInput.h"

#include <gtest/gtest.h>

namespace progress_windows_test {

// A window to own the dialogs under test. A constructor cannot use ASSERT_TRUE, so it keeps the
// creation result in m_ok, and each test asserts that before it passes Get() to a dialog.
class OwnerWindow {
public:
    OwnerWindow() { m_ok = m_wnd.CreateEx(0, nullptr, u"Owner", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr); }
    ~OwnerWindow()
    {
        // The handle is null when creation failed, so there is nothing to destroy then.
        if (m_wnd.GetSafeHwnd()) m_wnd.DestroyWindow();
    }
    CWnd* operator->() { return &m_wnd; }
    CWnd* Get() { return &m_wnd; }
    bool m_ok = false;

private:
    CWnd m_wnd;
};

CString Percent(CProgressDlg& progress)
{
    CString shown;
    progress.GetDlgItemText(IDC_PROGRESS_PERCENT, shown);
    return shown;
}

// The percentage counts from the lower bound: 15 in 10..20 is 5 of 10, so 50%. Past the end it
// starts again: 300 in 0..200 would be 150% and shows 50%, and 200 in 0..100 shows 0%. Only a
// position equal to the upper bound shows 100%. Fractions are cut off, so 1 of 3 is 33%.
TEST(ProgressDlgWindow, PercentagesOfTheRangeWrapPastItsEndExceptAtExactlyOneHundred)
{
    struct Case {
        int lower, upper, position;
        const char16_t* text;
    };
    const Case cases[] = {
        {0, 100, 100, u"100%"}, {0, 100, 150, u"50%"}, {0, 100, 0, u"0%"},    {10, 20, 15, u"50%"},
        {0, 200, 300, u"50%"},  {0, 100, 200, u"0%"},  {0, 3, 1, u"33%"},     {0, 65535, 65535, u"100%"},
    };
    OwnerWindow owner;
    ASSERT_TRUE(owner.m_ok);
    CProgressDlg progress;
    ASSERT_TRUE(progress.Create(owner.Get()));
    // One dialog serves all the cases, so the range must be set before the position, or the
    // position would be measured against the previous case's range.
    for (const Case& c : cases) {
        progress.SetRange(c.lower, c.upper);
        progress.SetPos(c.position);
        EXPECT_EQ(Percent(progress), CString(c.text)) << c.position << " in " << c.lower << ".." << c.upper;
    }
}

TEST(ProgressDlgWindow, AScrollMessageWithAPositionMovesTheBarAsSetPosDoes)
{
    OwnerWindow owner;
    ASSERT_TRUE(owner.m_ok);
    CProgressDlg progress;
    ASSERT_TRUE(progress.Create(owner.Get()));
    progress.SetRange(0, 200);
    // The low word carries the scroll code and the high word the position, so this asks for 50 in
    // 0..200, which is 25%.
    progress.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 50), 0);
    EXPECT_EQ(Percent(progress), CString(u"25%"));
    // The cast gives null if the control is missing or of another class, and the assertion below
    // stops the test before the pointer is used.
    auto* bar = dynamic_cast<CMacProgressCtrl*>(progress.GetDlgItem(IDC_PROGRESS_BAR));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetPos(), 50);
    EXPECT_EQ(bar->GetColor(), RGB(0, 0, 255));
}

TEST(ProgressDlgWindow, TheCaptionIsString103UnlessTheCallerGivesOne)
{
    RegisterCommandTable();
    OwnerWindow owner;
    ASSERT_TRUE(owner.m_ok);
    for (const CString& given : {CString(), CString(u"Tracing")}) {
        CProgressDlg progress;
        // Set before Create, because the title is read straight after it. An empty string selects
        // the default caption, and any other text is shown unchanged.
        progress.m_strCaption = given;
        ASSERT_TRUE(progress.Create(owner.Get()));
        CString title;
        progress.GetWindowText(title);
        EXPECT_EQ(title, given.IsEmpty() ? CString(u"Loading and Building...") : given);
    }
}

TEST(ProgressDlgWindow, AnOwnerDisabledBeforeStaysDisabledAfter)
{
    OwnerWindow owner;
    ASSERT_TRUE(owner.m_ok);
    for (const bool enabledBefore : {true, false}) {
        owner->EnableWindow(enabledBefore);
        {
            // The inner block ends the dialog's life before the last check, so its destruction
            // alone must put the owner back into its earlier state. A dialog that simply enabled
            // the owner would fail the second round, where the owner starts disabled.
            CProgressDlg progress;
            ASSERT_TRUE(progress.Create(owner.Get()));
            EXPECT_FALSE(owner->IsWindowEnabled());
        }
        EXPECT_EQ(owner->IsWindowEnabled() != FALSE, enabledBefore);
    }
}

TEST(PackBuildDlgWindow, ACloseRequestLeavesTheWindowUp)
{
    RegisterAnimationClips();
    OwnerWindow owner;
    ASSERT_TRUE(owner.m_ok);
    CPackBuildDlg dialog;
    ASSERT_TRUE(dialog.Create(owner.Get()));
    dialog.ShowWindow(SW_SHOW);
    // The close request comes in three forms: sent straight to the window procedure, posted to the
    // queue, and as the Escape key. The posted one takes effect only when messages are pumped, so
    // the checks come after the pump.
    dialog.SendMessage(WM_CLOSE);
    dialog.PostMessage(WM_CLOSE);
    VsTestKey(dialog.m_hWnd, VK_ESCAPE);
    VsTestPumpMessages();
    EXPECT_NE(dialog.GetSafeHwnd(), nullptr);
    EXPECT_TRUE(dialog.IsWindowVisible());
    // Only its owner takes it down.
    EXPECT_TRUE(dialog.DestroyWindow());
}

TEST(PackBuildDlgWindow, TheNumberTheBarAndTheAnimationShowTheWork)
{
    RegisterAnimationClips();
    OwnerWindow owner;
    ASSERT_TRUE(owner.m_ok);
    CPackBuildDlg dialog;
    ASSERT_TRUE(dialog.Create(owner.Get()));
    EXPECT_TRUE(dialog.m_wndAnimation.IsPlaying());
    EXPECT_FALSE(dialog.GetDlgItem(IDOK)->IsWindowVisible());
    EXPECT_FALSE(dialog.GetDlgItem(IDCANCEL)->IsWindowVisible());
    dialog.SetPackageNumber(12);
    CString number;
    dialog.GetDlgItemText(CPackBuildDlg::IDC_PACKAGE_NUMBER, number);
    EXPECT_EQ(number, CString(u"12"));

    dialog.SetRange(0, 40);
    // A message waiting for the owner is dispatched before the bar moves.
    struct Counter : CWnd {
        int seen = 0;
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
        {
            if (message == WM_USER + 5) ++seen;
            return CWnd::WindowProc(message, wParam, lParam);
        }
    } counter;
    ASSERT_TRUE(counter.CreateEx(0, nullptr, u"Counter", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    // Posting only queues the message, and the test itself never pumps. The count can reach 1 only
    // if SetPos dispatches waiting messages.
    counter.PostMessage(WM_USER + 5);
    dialog.SetPos(10);
    EXPECT_EQ(counter.seen, 1);
    EXPECT_EQ(dialog.m_wndBar.GetPos(), 10);
    // Starting at -1 makes a GetRange that leaves its outputs alone fail, even for the expected
    // lower bound of 0.
    int low = -1, high = -1;
    dialog.m_wndBar.GetRange(low, high);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 40);
    counter.DestroyWindow();
}

TEST(ProgressDlg, PercentFollowsThePositionAndTheOwnerComesBack)
{
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, u"Owner", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr));
    {
        CProgressDlg progress;
        progress.m_strCaption = u"Working";
        ASSERT_TRUE(progress.Create(&owner));
        EXPECT_FALSE(owner.IsWindowEnabled());
        CString title;
        progress.GetWindowText(title);
        EXPECT_EQ(title, CString(u"Working"));
        // 127 of 255 is 49.8%, cut to 49%. 382 is 255 + 127, so it wraps to the same 49%.
        progress.SetRange(0, 255);
        struct {
            int position;
            const char16_t* text;
        } cases[] = {{0, u"0%"}, {255, u"100%"}, {127, u"49%"}, {382, u"49%"}};
        for (const auto& c : cases) {
            progress.SetPos(c.position);
            CString shown;
            progress.GetDlgItemText(IDC_PROGRESS_PERCENT, shown);
            EXPECT_EQ(shown, CString(c.text)) << c.position;
        }
    }
    EXPECT_TRUE(owner.IsWindowEnabled());
    owner.DestroyWindow();
}

}  // namespace progress_windows_test
