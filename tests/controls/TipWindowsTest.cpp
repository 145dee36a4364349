// The tip windows as their owners use them: shown and hidden on their
// timers, placed on the screen, and answering the mouse.
#include "controls/Bubble.h"
#include "controls/EditTip.h"
#include "controls/TipWnd.h"
#include "controls/XInfoTip.h"

#include "common/PumpUntil.h"
#include "platform/testsupport/DesktopLook.h"
#include "platform/testsupport/TestInput.h"

#include <gtest/gtest.h>

#include <chrono>

namespace tip_windows_test {

// A plain top-level window that owns the tips and records what they post.
class Owner : public CWnd {
public:
    Owner()
    {
        // The frame spans 100 to 500 across and 100 to 400 down on the screen, so (150, 150) lies
        // inside it when a test needs a press that hits the owner but not a tip.
        CreateEx(0, AfxRegisterWndClass(0), u"owner", WS_OVERLAPPEDWINDOW, 100, 100, 400, 300, nullptr, nullptr);
    }
    std::vector<UINT> posted;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Messages below WM_USER are the system's own and arrive at all times. Leaving them out
        // lets an empty list mean that no tip has posted anything.
        if (message >= WM_USER)
            posted.push_back(message);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// The result is in screen coordinates, the same as the anchors and SetCursorPos, so the tests can
// compare them without converting.
CRect WindowRect(const CWnd& wnd)
{
    CRect r;
    wnd.GetWindowRect(&r);
    return r;
}

TEST(XInfoTip, TheBalloonFlipsRightOfItsPointNearTheLeftEdgeAndItsPointerTouchesThePoint)
{
    Owner owner;
    CXInfoTip tip;
    ASSERT_TRUE(tip.Create(&owner));
    tip.SetShowDelay(10);
    struct Row {
        CPoint anchor;
        bool left;
    };
    // With x = 5 the balloon has to open to the right, its left edge at 5 - 12 = -7. With x = 900
    // it opens to the left, and its right edge ends at 912.
    for (const Row& row : {Row{CPoint(5, 400), false}, Row{CPoint(900, 400), true}}) {
        tip.Show(u"Two lines\nof balloon text", &row.anchor);
        ASSERT_TRUE(PumpUntil([&] { return tip.IsWindowVisible() != FALSE; }));
        EXPECT_EQ(tip.m_bLeftOfPoint != 0, row.left);
        const CSize body = tip.BodySize();
        const CRect r = WindowRect(tip);
        EXPECT_EQ(r.Width(), body.cx);
        // The 25 extra rows under the body hold the pointer. For an anchor at y = 400 the body
        // ends at 385 and the window at 410, ten rows below the pointer's tip.
        EXPECT_EQ(r.Height(), body.cy + 25);
        // The pointer's tip (12 pixels in from the body's near end, 15 below it) is the anchor.
        EXPECT_EQ(r.left + (row.left ? body.cx - 12 : 12), row.anchor.x);
        EXPECT_EQ(r.top + body.cy + 15, row.anchor.y);
        // Without this the second row's wait would end at once on the balloon still showing from
        // the first row, and the old position would be measured.
        tip.ShowWindow(SW_HIDE);
    }
}

TEST(XInfoTip, ShowsAfterItsDelayAndAPressHidesItPostingTheClickOnlyWithTheCursorOnIt)
{
    Owner owner;
    CXInfoTip tip;
    ASSERT_TRUE(tip.Create(&owner));
    tip.SetShowDelay(100);
    // The interval is far longer than the test, so the periodic cursor check cannot be what hides
    // the balloon when the cursor is moved away below.
    tip.SetCheckInterval(8000);
    tip.SetClickMessage(0x7F7);
    const CPoint anchor(500, 500);
    SetCursorPos(anchor.x, anchor.y);
    // Taken before Show, so the measured time can only be longer than the tip's own delay, never
    // shorter because of a late start.
    const auto start = std::chrono::steady_clock::now();
    tip.Show(u"Click me", &anchor);
    VsTestPumpMessages(50);
    EXPECT_FALSE(tip.IsWindowVisible());
    ASSERT_TRUE(PumpUntil([&] { return tip.IsWindowVisible() != FALSE; }));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));

    // A press elsewhere in the owner hides it without a click message.
    SetCursorPos(150, 150);
    // The same message is relayed twice and carries no position. The two outcomes therefore differ
    // only by where SetCursorPos has put the cursor.
    MSG press{};
    press.hwnd = owner.m_hWnd;
    press.message = WM_LBUTTONDOWN;
    tip.RelayEvent(&press);
    EXPECT_FALSE(tip.IsWindowVisible());
    // A click message would be posted, not sent, so the queue has to be pumped before an empty
    // list proves anything.
    VsTestPumpMessages(20);
    EXPECT_TRUE(owner.posted.empty());

    // A click on the balloon itself posts the message to the owner.
    tip.Show(u"Click me", &anchor);
    ASSERT_TRUE(PumpUntil([&] { return tip.IsWindowVisible() != FALSE; }));
    const CRect r = WindowRect(tip);
    // The 25 pointer rows are taken off the height first, which puts the cursor in the middle of
    // the body and not in the strip beside the pointer.
    SetCursorPos(r.left + r.Width() / 2, r.top + (r.Height() - 25) / 2);
    tip.RelayEvent(&press);
    EXPECT_FALSE(tip.IsWindowVisible());
    ASSERT_TRUE(PumpUntil([&] { return !owner.posted.empty(); }, 500));
    EXPECT_EQ(owner.posted, std::vector<UINT>{0x7F7});
}

TEST(XInfoTip, TheCheckHidesTheBalloonOnceTheCursorLeftItsPoint)
{
    Owner owner;
    CXInfoTip tip;
    ASSERT_TRUE(tip.Create(&owner));
    tip.SetShowDelay(10);
    tip.SetCheckInterval(50);
    const CPoint anchor(600, 300);
    SetCursorPos(anchor.x, anchor.y);
    tip.Show(u"Stay", &anchor);
    ASSERT_TRUE(PumpUntil([&] { return tip.IsWindowVisible() != FALSE; }));
    // Long enough for about three checks at 50 ms, each of which must leave the balloon alone
    // while the cursor has not moved.
    VsTestPumpMessages(150);
    EXPECT_TRUE(tip.IsWindowVisible()) << "the cursor rests on the point";
    // A single pixel is enough: the check has no tolerance around the point.
    SetCursorPos(anchor.x + 1, anchor.y);
    EXPECT_TRUE(PumpUntil([&] { return tip.IsWindowVisible() == FALSE; }, 1000));
}

TEST(XInfoTip, AnIconWidensTheBodyByItsWidthAndFive)
{
    Owner owner;
    CXInfoTip tip;
    ASSERT_TRUE(tip.Create(&owner));
    // The text is set directly because BodySize works from the members; the balloon need not be
    // shown to be measured.
    tip.m_strText = u"Text";
    const CSize plain = tip.BodySize();
    std::vector<BYTE> pixels(32 * 32 * 4, 0xFF);
    HICON icon = VsCreateIcon(pixels.data(), 32, 32, 16, 16);
    tip.SetIcon(icon);
    EXPECT_EQ(tip.m_nIconWidth, 32);
    EXPECT_EQ(tip.m_nIconHeight, 32);
    const CSize withIcon = tip.BodySize();
    // A plain body 60 wide becomes 97 with the icon. The height grows only if the text is lower
    // than the icon's 32 pixels.
    EXPECT_EQ(withIcon.cx, plain.cx + 32 + 5);
    EXPECT_EQ(withIcon.cy, std::max<LONG>(plain.cy, 32));
    // The tip lets go of the icon before the test destroys it, so it is not left with a dead
    // handle.
    tip.SetIcon(nullptr);
    DestroyIcon(icon);
}

TEST(Bubble, DoesNotUnrollUnlessAskedAndCentresOnMinusX)
{
    Owner owner;
    CBubble bubble;
    EXPECT_FALSE(bubble.m_bAnimate);
    ASSERT_TRUE(bubble.Create(&owner));
    // A negative x asks for centring on its absolute value: for -300 and a bubble 80 wide the left
    // edge is 300 - 40 = 260. The y is the top edge as given.
    bubble.Show(CPoint(-300, 200), u"A hint");
    ASSERT_TRUE(bubble.IsWindowVisible());
    const CRect r = WindowRect(bubble);
    EXPECT_EQ(r.left, 300 - r.Width() / 2);
    EXPECT_EQ(r.top, 200);
    // Shown at its full height at once.
    EXPECT_EQ(r.Height(), bubble.m_nFullHeight);
    bubble.Hide();
    EXPECT_FALSE(bubble.IsWindowVisible());
}

TEST(Bubble, TwoLinesAreAsWideAsTheLongerAndTwiceAsHigh)
{
    Owner owner;
    CBubble bubble;
    ASSERT_TRUE(bubble.Create(&owner));
    bubble.Show(CPoint(100, 100), u"Short");
    const CRect one = WindowRect(bubble);
    // Shown again without a Hide in between, so each call also has to resize a bubble that is
    // already on the screen.
    bubble.Show(CPoint(100, 100), u"Short\nA much longer second line");
    const CRect two = WindowRect(bubble);
    bubble.Show(CPoint(100, 100), u"A much longer second line");
    const CRect longer = WindowRect(bubble);
    EXPECT_EQ(two.Width(), longer.Width());
    EXPECT_GT(two.Width(), one.Width());
    EXPECT_EQ(two.Height() - 4, 2 * (one.Height() - 4));
}

TEST(Bubble, TheSameDelayedTextShowsOnceAndASixPixelMoveCancels)
{
    Owner owner;
    CBubble bubble;
    ASSERT_TRUE(bubble.Create(&owner));
    SetCursorPos(400, 400);
    bubble.ShowDelayed(u"Rest here");
    ASSERT_TRUE(PumpUntil([&] { return bubble.IsWindowVisible() != FALSE; }, 1500));
    bubble.Hide();
    // Hide does not make the bubble forget its last text, so asking for the same one again shows
    // nothing.
    bubble.ShowDelayed(u"Rest here");
    // The wait must outlast the bubble's own delay, or a hidden bubble would prove nothing.
    VsTestPumpMessages(700);
    EXPECT_FALSE(bubble.IsWindowVisible()) << "the text shown last time";

    // The text has to be a new one here; a repeated one would stay hidden even without the move.
    bubble.ShowDelayed(u"Another hint");
    VsTestPumpMessages(100);
    SetCursorPos(406, 400);
    VsTestPumpMessages(700);
    EXPECT_FALSE(bubble.IsWindowVisible());
    // Hidden alone could mean still waiting. The cleared flag shows that the move dropped the
    // request for good.
    EXPECT_FALSE(bubble.m_bArmed);
}

TEST(Bubble, AShownHintGoesAfterTwentyWatchTicksOrAMove)
{
    Owner owner;
    CBubble bubble;
    ASSERT_TRUE(bubble.Create(&owner));
    SetCursorPos(300, 300);
    bubble.ShowNow(u"Now");
    ASSERT_TRUE(bubble.IsWindowVisible());
    const CRect r = WindowRect(bubble);
    // The bubble stands 20 pixels below the cursor: 300 + 20.
    EXPECT_EQ(r.top, 320);
    // About two seconds.
    EXPECT_TRUE(PumpUntil([&] { return bubble.IsWindowVisible() == FALSE; }, 4000));
    bubble.ShowNow(u"Again");
    ASSERT_TRUE(bubble.IsWindowVisible());
    // The 500 ms allowed below are well short of the two seconds a resting bubble stays, so only
    // the move can account for its going.
    SetCursorPos(300, 306);
    EXPECT_TRUE(PumpUntil([&] { return bubble.IsWindowVisible() == FALSE; }, 500));
}

TEST(TipWnd, TheNameAlreadyShownDoesNotMoveTheWindow)
{
    CTipWnd tip;
    ASSERT_TRUE(tip.Create());
    tip.ShowFontSample(CPoint(200, 150), u"Liberation Sans");
    ASSERT_TRUE(tip.IsWindowVisible());
    const CRect first = WindowRect(tip);
    EXPECT_EQ(first.TopLeft(), CPoint(200, 150));
    EXPECT_GT(first.Height(), 32);
    // For a name already shown the new point is ignored too; the whole rectangle must stay as it
    // was, size included.
    tip.ShowFontSample(CPoint(50, 50), u"Liberation Sans");
    EXPECT_EQ(WindowRect(tip), first);
    tip.ShowFontSample(CPoint(50, 50), u"Liberation Serif");
    EXPECT_EQ(WindowRect(tip).TopLeft(), CPoint(50, 50));
}

// The font sample's letters stand out from its ground on a light and on a
// dark desktop: dark on white, light on dark.
TEST(TipWnd, TheFontSampleReadsOnEitherPalette)
{
    CTipWnd tip;
    ASSERT_TRUE(tip.Create());
    // The mean of the three colour bytes, from 0 for black to 255 for white.
    auto brightness = [](DWORD c) { return int(((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF)) / 3; };
    for (bool dark : {false, true}) {
        if (dark)
            VsTestUseDarkPalette();
        // Each pass needs its own font name, since a name already shown leaves the window as it
        // is.
        tip.ShowFontSample(CPoint(200, 150), dark ? u"Liberation Serif" : u"Liberation Sans");
        tip.Invalidate();
        tip.UpdateWindow();
        std::vector<DWORD> pixels;
        int width = 0, height = 0;
        ASSERT_TRUE(VsTestGrabClient(tip.m_hWnd, pixels, width, height));
        // The corner pixel stands for the ground, which relies on no letter reaching into it.
        const int ground = brightness(pixels[0]);
        // The difference is signed by palette: on the dark one only pixels lighter than the ground
        // count, on the light one only darker ones. Letters on the wrong side leave it at 0.
        int contrast = 0;
        for (DWORD c : pixels)
            contrast = std::max(contrast, dark ? brightness(c) - ground : ground - brightness(c));
        EXPECT_EQ(ground < 100, dark) << "dark " << dark;
        EXPECT_GT(contrast, 120) << "dark " << dark;
    }
    // The palette outlives this test, so the light one is put back for the tests that follow.
    VsTestRestorePalette();
    tip.DestroyWindow();
}

TEST(EditTip, TheSameColourChangesNothingAndAClickHighlightsUntilTheFocusGoes)
{
    Owner owner;
    CEditTip edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 200, 40), &owner, 1001));
    owner.ShowWindow(SW_SHOW);
    // The handle is kept to show that setting the same colour does not build a new brush.
    const HGDIOBJ brush = edit.m_brNormal.m_hObject;
    EXPECT_EQ(edit.SetBkColor(RGB(208, 208, 192)), RGB(208, 208, 192));
    EXPECT_EQ(edit.m_brNormal.m_hObject, brush);
    // SetBkColor returns the colour it replaces, so this call still answers with the old one while
    // the member already holds the new.
    EXPECT_EQ(edit.SetBkColor(RGB(1, 2, 3)), RGB(208, 208, 192));
    EXPECT_EQ(edit.m_crNormal, RGB(1, 2, 3));

    VsTestClick(edit.m_hWnd, CPoint(5, 5));
    EXPECT_TRUE(edit.m_bFocused);
    EXPECT_TRUE(edit.m_bHighlight);
    edit.SendMessage(WM_KILLFOCUS, 0, 0);
    EXPECT_FALSE(edit.m_bFocused);
    EXPECT_FALSE(edit.m_bHighlight);

    EXPECT_TRUE(edit.EnableTip(TRUE));
    edit.SetTipText(u"Where the file goes");
    ASSERT_TRUE(edit.m_tooltip);
    EXPECT_EQ(edit.m_tooltip->GetToolCount(), 1);
    // Turning the tip off also drops the tooltip object, not just its display.
    EXPECT_TRUE(edit.EnableTip(FALSE));
    EXPECT_FALSE(edit.m_tooltip);
}

}  // namespace tip_windows_test
