#include <gtest/gtest.h>

#include "platform/testsupport/XTestInput.h"
#include "platform/windowing/Windowing.h"

#include "platform/x11/InputLogWnd.h"

#include <algorithm>
#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace owned_windows_test {

bool HasAtom(VsXWindow window, const char* property, const std::string& atom)
{
    const std::vector<unsigned long> items = VsXTestProperty(window, property);
    return std::any_of(items.begin(), items.end(), [&](unsigned long a) { return VsXTestAtomName(a) == atom; });
}

bool IsTransientDialogOf(VsXWindow window, VsXWindow owner)
{
    const std::vector<unsigned long> transientFor = VsXTestProperty(window, "WM_TRANSIENT_FOR");
    return transientFor.size() == 1 && transientFor[0] == owner &&
           HasAtom(window, "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_DIALOG");
}

// The buttons the window asks the manager for in its Motif hints (flags,
// functions, decorations, ...); without functions in the hints, all.
std::string TitleButtons(VsXWindow window)
{
    const std::vector<unsigned long> hints = VsXTestProperty(window, "_MOTIF_WM_HINTS");
    const unsigned long kFunctions = 1, kAll = 1, kMinimise = 8, kMaximise = 16, kClose = 32;
    if (hints.size() < 2 || !(hints[0] & kFunctions) || (hints[1] & kAll))
        return "minimise maximise close";
    std::string names;
    for (auto [bit, name] : {std::pair{kMinimise, "minimise"}, {kMaximise, "maximise"}, {kClose, "close"}})
        if (hints[1] & bit)
            names += names.empty() ? name : std::string(" ") + name;
    return names;
}

// The least and greatest sizes the window gives the manager in its normal
// hints (flags, x, y, width, height, min w, min h, max w, max h, ...).
struct SizeLimits {
    long minWidth = -1, minHeight = -1, maxWidth = -1, maxHeight = -1;
    bool Fixed() const { return minWidth >= 0 && minWidth == maxWidth && minHeight == maxHeight; }
};

SizeLimits NormalHintLimits(VsXWindow window)
{
    const std::vector<unsigned long> hints = VsXTestProperty(window, "WM_NORMAL_HINTS");
    const unsigned long kMinSize = 16, kMaxSize = 32;
    SizeLimits limits;
    if (hints.size() < 9)
        return limits;
    if (hints[0] & kMinSize)
        limits = {static_cast<long>(hints[5]), static_cast<long>(hints[6]), -1, -1};
    if (hints[0] & kMaxSize) {
        limits.maxWidth = static_cast<long>(hints[7]);
        limits.maxHeight = static_cast<long>(hints[8]);
    }
    return limits;
}

class OwnedWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(VsXTestAvailable());
        ASSERT_TRUE(m_frame.CreateEx(0, nullptr, u"frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 600, 400, nullptr,
                                     nullptr));
        m_frameX = VsXTestWindowOf(m_frame.GetSafeHwnd());
        ASSERT_TRUE(VsXTestWaitActive(m_frameX));
        ASSERT_TRUE(VsXTestWaitPlaced(m_frame.GetSafeHwnd()));
    }
    void TearDown() override { m_frame.DestroyWindow(); }

    CInputLogWnd m_frame;
    VsXWindow m_frameX = 0;
};

TEST_F(OwnedWindows, MessageBoxOfAVisibleFrameTakesReturn)
{
    VsUseMessageBoxWindows();
    // The box runs a modal loop on this thread; a second one plays the user.
    std::atomic<bool> boxWasTransientDialog{false};
    std::atomic<bool> pressed{false};
    const VsXWindow frameX = m_frameX;
    std::thread user([&] {
        VsXWindow box = 0;
        VsXTestWaitUntil([&] {
            box = VsXTestActiveWindow();
            return box != 0 && box != frameX;
        }, 5000);
        boxWasTransientDialog = box && box != frameX && IsTransientDialogOf(box, frameX);
        pressed = VsXTestKey(VK_RETURN);
    });
    const int answer = ::MessageBox(m_frame.GetSafeHwnd(), u"Replace the picture?", u"Vistrel", MB_OKCANCEL);
    user.join();
    EXPECT_TRUE(pressed);
    EXPECT_TRUE(boxWasTransientDialog);
    EXPECT_EQ(answer, IDOK);
    EXPECT_TRUE(m_frame.IsWindowEnabled());
}

TEST_F(OwnedWindows, OwnedWindowIsTheOwnersDialogAndWorksWhileTheOwnerIsDisabled)
{
    CInputLogWnd owned;
    ASSERT_TRUE(owned.CreateEx(0, nullptr, u"owned", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 250, 200, 300, 200,
                               m_frame.GetSafeHwnd(), nullptr));
    const VsXWindow ownedX = VsXTestWindowOf(owned.GetSafeHwnd());
    ASSERT_TRUE(VsXTestWaitMapped(ownedX));
    ASSERT_TRUE(VsXTestWaitPlaced(owned.GetSafeHwnd()));
    EXPECT_TRUE(IsTransientDialogOf(ownedX, m_frameX));
    EXPECT_EQ(owned.GetOwner(), &m_frame);
    // Its title bar has a close button and neither a minimise nor a maximise
    // button; the frame's has all three.
    EXPECT_EQ(TitleButtons(ownedX), "close");
    EXPECT_EQ(TitleButtons(m_frameX), "minimise maximise close");
    CInputLogWnd lone; // a dialog shown before the program has a window
    ASSERT_TRUE(lone.CreateEx(0, nullptr, u"lone", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 250, 200, 300, 200,
                              nullptr, nullptr));
    const VsXWindow loneX = VsXTestWindowOf(lone.GetSafeHwnd());
    ASSERT_TRUE(VsXTestWaitMapped(loneX));
    EXPECT_EQ(TitleButtons(loneX), "close");
    lone.DestroyWindow();

    // The owner disabled, as a modal dialog of the framework does it.
    m_frame.EnableWindow(FALSE);
    ASSERT_TRUE(VsXTestWaitActive(ownedX));
    EXPECT_TRUE(owned.IsWindowEnabled());
    CPoint p(20, 20);
    owned.ClientToScreen(&p);
    ASSERT_TRUE(VsXTestClick(POINT{p.x, p.y}));
    EXPECT_TRUE(owned.WaitFor("down 20,20"));
    ASSERT_TRUE(VsXTestKey('Q'));
    EXPECT_TRUE(owned.WaitFor("key 81"));
    m_frame.EnableWindow(TRUE);
    owned.DestroyWindow();
}

TEST_F(OwnedWindows, WindowPlacedBeforeItIsShownKeepsItsFrameOnTheWorkArea)
{
    const RECT work = VsXTestWorkArea();
    const struct {
        int x, y;
    } places[] = {
        {work.left, work.top},                    // the frame exactly at the corner
        {work.right - 150, work.bottom - 100},    // past the bottom right edges
        {work.left - 80, work.top + 40},          // past the left edge
    };
    for (const auto& place : places) {
        CWnd wnd;
        ASSERT_TRUE(wnd.CreateEx(0, nullptr, u"placed", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, m_frame.GetSafeHwnd(), nullptr));
        wnd.MoveWindow(place.x, place.y, 400, 300);
        wnd.ShowWindow(SW_SHOWNA);
        const VsXWindow x = VsXTestWindowOf(wnd.GetSafeHwnd());
        ASSERT_TRUE(VsXTestWaitMapped(x));
        RECT frame{};
        ASSERT_TRUE(VsXTestWaitUntil([&] {
            return VsXTestFrameRect(x, frame) && !VsXTestProperty(x, "_NET_FRAME_EXTENTS").empty();
        }));
        SCOPED_TRACE(std::to_string(place.x) + "," + std::to_string(place.y));
        EXPECT_GE(frame.left, work.left);
        EXPECT_GE(frame.top, work.top);
        EXPECT_LE(frame.right, work.right);
        EXPECT_LE(frame.bottom, work.bottom);
        // The rectangle asked for is the whole window's, frame included.
        EXPECT_NEAR(frame.right - frame.left, 400, 2);
        EXPECT_NEAR(frame.bottom - frame.top, 300, 2);
        if (place.x == work.left && place.y == work.top) {
            EXPECT_EQ(frame.left, work.left);
            EXPECT_EQ(frame.top, work.top);
        }
        wnd.DestroyWindow();
    }
}

TEST_F(OwnedWindows, ADialogsTemplateSizeIsItsClientAreaInsideTheManagersFrame)
{
    static const VsDialogTemplate t{0, VS_DIALOG_STYLE | DS_CENTER | WS_VISIBLE, 0, 0, 0, 200, 120, u"Sized", nullptr, 0,
                                    {VsDefPushButton(u"OK", IDOK, 143, 99, 50, 14)}};
    CDialog dialog(&t);
    ASSERT_TRUE(dialog.CreateIndirect(&t, &m_frame));
    const VsXWindow dialogX = VsXTestWindowOf(dialog.GetSafeHwnd());
    ASSERT_TRUE(VsXTestWaitMapped(dialogX));
    ASSERT_TRUE(VsXTestWaitPlaced(dialog.GetSafeHwnd()));
    // The client area holds the whole template: its bottom-right button is on screen.
    CRect client;
    dialog.GetClientRect(&client);
    CRect ok;
    dialog.GetDlgItem(IDOK)->GetWindowRect(&ok);
    dialog.ScreenToClient(&ok);
    EXPECT_GE(client.bottom, ok.bottom + 1);
    EXPECT_GE(client.right, ok.right + 1);
    RECT shown{};
    ASSERT_TRUE(VsXTestWindowRect(dialogX, shown));
    EXPECT_EQ(shown.bottom - shown.top, client.Height());
    RECT framed{};
    ASSERT_TRUE(VsXTestFrameRect(dialogX, framed));
    EXPECT_GT(framed.bottom - framed.top, client.Height()) << "the caption is the window manager's, outside";
    dialog.DestroyWindow();
}


TEST_F(OwnedWindows, DialogWithoutSizingFrameKeepsTheSizeTheProgramGivesIt)
{
    CInputLogWnd dialog;
    ASSERT_TRUE(dialog.CreateEx(0, nullptr, u"dialog", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 250, 200, 300, 200,
                                m_frame.GetSafeHwnd(), nullptr));
    const VsXWindow dialogX = VsXTestWindowOf(dialog.GetSafeHwnd());
    ASSERT_TRUE(VsXTestWaitMapped(dialogX));
    ASSERT_TRUE(VsXTestWaitPlaced(dialog.GetSafeHwnd()));
    auto isFixedAtClientSize = [&] {
        CRect client;
        dialog.GetClientRect(&client);
        const SizeLimits limits = NormalHintLimits(dialogX);
        return limits.minWidth == client.Width() && limits.maxWidth == client.Width() &&
               limits.minHeight == client.Height() && limits.maxHeight == client.Height();
    };
    EXPECT_TRUE(VsXTestWaitUntil(isFixedAtClientSize, 2000));
    // What the window manager offers the user on it: neither sizing nor
    // maximising (the title bar's buttons follow these actions). A manager
    // may still offer minimising: openbox takes no button away for the
    // Motif hints, only for the window's type (menus and tool bars), and
    // keeps the refused maximise button in its place, drawn disabled, while
    // the minimise button stands between it and the title.
    const auto allowed = [&] {
        std::set<std::string> names;
        for (unsigned long atom : VsXTestProperty(dialogX, "_NET_WM_ALLOWED_ACTIONS"))
            names.insert(VsXTestAtomName(atom));
        return names;
    };
    ASSERT_TRUE(VsXTestWaitUntil([&] { return allowed().count("_NET_WM_ACTION_CLOSE") == 1; }, 2000));
    for (const char* refused : {"_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT"})
        EXPECT_EQ(allowed().count(refused), 0u) << refused;

    // The program may still size it; the new size becomes the fixed one.
    CRect before;
    dialog.GetWindowRect(&before);
    dialog.SetWindowPos(nullptr, 0, 0, before.Width() + 40, before.Height() + 30, SWP_NOMOVE | SWP_NOZORDER);
    CRect after;
    ASSERT_TRUE(VsXTestWaitUntil([&] {
        dialog.GetWindowRect(&after);
        return after.Width() == before.Width() + 40 && after.Height() == before.Height() + 30;
    }, 2000));
    EXPECT_TRUE(VsXTestWaitUntil(isFixedAtClientSize, 2000));

    // Given a sizing frame, the user may size it again.
    dialog.ModifyStyle(0, WS_THICKFRAME);
    EXPECT_TRUE(VsXTestWaitUntil([&] { return !NormalHintLimits(dialogX).Fixed(); }, 2000));
    dialog.DestroyWindow();

    // The main frame sizes freely.
    EXPECT_FALSE(NormalHintLimits(m_frameX).Fixed());
}

}  // namespace owned_windows_test
