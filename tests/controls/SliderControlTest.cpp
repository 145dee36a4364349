// The pop-up sliders: where the pop-up opens, what a drag writes into the
// buddy, what the parent hears at the release, and a value readable on the
// picture of a handle's slider on any palette.
#include "controls/SliderControl.h"

#include "ControlHost.h"
#include "platform/testsupport/DesktopLook.h"
#include "platform/windowing/Resources.h"

#include <gtest/gtest.h>

#include <vector>

namespace slider_control_test {

// Drives the pop-up slider through mouse messages and checks what it writes and reports. The
// fixture's host window holds an edit and, at the edit's right side, a slider button bound to it
// with bounds 10 and 100. A button-down on the button opens the pop-up; moves and the release then
// go to the pop-up's own window, and the outcome is read from the edit's text and from what the
// host recorded. Messages are pumped after the input and before the reading. The value texts and
// the modal slider dialog are tested without the fixture.
class SliderControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host.Ok());
        // The edit ends at x 80, where the button begins, and both are 20 high; the placement
        // tests rely on these numbers.
        ASSERT_TRUE(buddy.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(20, 40, 80, 60), &host, 1010));
        ASSERT_TRUE(button.Create(CRect(80, 40, 90, 60), &host, 1011));
        button.SetBuddy(&buddy, 10.0, 100.0, TRUE);
        VsTestPumpMessages();
    }
    // Presses the button at y inside it; the pop-up.
    CSliderDlg* Press(int y = 10)
    {
        // Sends just the button-down, so the pop-up stays open until the caller sends the release
        // to the pop-up's window. The result is null when nothing opened.
        VsTestMouse(button.m_hWnd, WM_LBUTTONDOWN, CPoint(2, y));
        VsTestPumpMessages();
        return button.Popup();
    }
    // Declared before its two children, so it is destroyed after them.
    RecordingHost host{{WM_SLIDER_POPUP_END}};
    CEdit buddy;
    CSliderControl button;
};

TEST_F(SliderControlTest, TheButtonIsNarrowAndKeepsItsPlace)
{
    CRect rect;
    button.GetWindowRect(&rect);
    // The window rectangle is in screen coordinates; it must be converted before it can be
    // compared with the place given at creation.
    host.ScreenToClient(&rect);
    EXPECT_EQ(rect.left, 80);
    EXPECT_EQ(rect.top, 40);
    EXPECT_EQ(rect.Height(), 20);
    EXPECT_EQ(button.m_rcButton, CRect(0, 0, rect.Width(), 20));
    // The 10 pixels asked for are not kept: the width comes from system metrics, so the test
    // computes it the same way. With an edge of 2 and a thumb of 16 it is the larger of 10 and 16.
    EXPECT_EQ(rect.Width(), std::max(5 * GetSystemMetrics(SM_CXEDGE), GetSystemMetrics(SM_CXHTHUMB)));
    EXPECT_TRUE(button.GetStyle() & BS_OWNERDRAW);
}

// The button looks like the push buttons beside it: its edge is the style's
// push button's, pixel for pixel, with a down arrow inside.
TEST_F(SliderControlTest, TheButtonIsTheStylesPushButtonWithADownArrow)
{
    CRect rect;
    button.GetClientRect(&rect);
    CButton real;
    // Made as large as the slider button's client area, so that both pictures can be compared at
    // the same coordinates.
    ASSERT_TRUE(
        real.Create(u"", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(CPoint(120, 40), rect.Size()), &host, 1012));
    const Shown ours = ShownPixels(button);
    const Shown theirs = ShownPixels(real);
    ASSERT_EQ(ours.width, theirs.width);
    ASSERT_EQ(ours.height, theirs.height);
    int edgeDiffers = 0, insideDiffers = 0;
    for (int y = 0; y < ours.height; ++y)
        for (int x = 0; x < ours.width; ++x) {
            // The edge is the outer ring two pixels wide; the rest counts as the inside.
            const bool edge = x < 2 || y < 2 || x >= ours.width - 2 || y >= ours.height - 2;
            (edge ? edgeDiffers : insideDiffers) += ours.At(x, y) != theirs.At(x, y);
        }
    EXPECT_EQ(edgeDiffers, 0);
    EXPECT_GT(insideDiffers, 5) << "the arrow";
}

TEST_F(SliderControlTest, TheThumbOpensUnderThePointerAtTheBuddysValueOrTheNearestEnd)
{
    struct Case {
        const char16_t* text;
        int percent;
    };
    // The percentage is the value's place between the bounds: 55 gives (55 - 10) / 90, or 50.
    // Values outside go to the nearer end, and a text that is no number ends at 0.
    for (const Case& c : {Case{u"55", 50}, Case{u"500", 100}, Case{u"-3", 0}, Case{u"10", 0}, Case{u"abc", 0}}) {
        buddy.SetWindowText(c.text);
        CSliderDlg* popup = Press(12);
        ASSERT_NE(popup, nullptr) << CString(c.text).ToUtf8();
        EXPECT_EQ(button.m_nPercent, c.percent) << CString(c.text).ToUtf8();
        CRect b, p;
        button.GetWindowRect(&b);
        popup->GetWindowRect(&p);
        EXPECT_EQ(p.Width(), 16);
        EXPECT_EQ(p.Height(), 104);
        // The thumb's centre (2 + 100 - percent rows down) is the press.
        EXPECT_EQ(p.left + 8, b.left + b.Width() / 2);
        // At 50 percent the thumb lies 52 rows down, so a press at row 12 of the button puts the
        // pop-up's top 40 pixels above the button's top.
        EXPECT_EQ(p.top + 2 + (100 - c.percent), b.top + 12);
        // Released on the thumb itself. The pop-up has to be gone before the next case presses the
        // button again.
        VsTestMouse(popup->m_hWnd, WM_LBUTTONUP, CPoint(8, 2 + 100 - c.percent));
        VsTestPumpMessages();
        EXPECT_EQ(button.Popup(), nullptr);
    }
}

TEST_F(SliderControlTest, DraggingToTheEndsWritesTheBoundsAndTheReleaseNotifiesOnce)
{
    buddy.SetWindowText(u"55");
    CSliderDlg* popup = Press();
    ASSERT_NE(popup, nullptr);
    // The handle is kept because the release ends the pop-up; the later input and the final check
    // go through it, not through the object.
    const HWND popupWnd = popup->m_hWnd;
    struct Step {
        int y;
        const char16_t* text;
    };
    // Row y stands for 102 - y percent, held within 0 to 100. Row 52 is 50 percent, 10 + 0.5 * 90
    // = 55; row -40 would be 142 and gives the upper bound.
    for (const Step& s : {Step{-40, u"100"}, Step{2, u"100"}, Step{102, u"10"}, Step{300, u"10"}, Step{52, u"55"}}) {
        VsTestMouse(popupWnd, WM_MOUSEMOVE, CPoint(8, s.y), MK_LBUTTON);
        VsTestPumpMessages();
        CString text;
        buddy.GetWindowText(text);
        EXPECT_EQ(text, CString(s.text)) << s.y;
    }
    // The five moves have changed the edit but told the parent nothing; its one message comes at
    // the release.
    EXPECT_TRUE(host.heard.empty());
    VsTestMouse(popupWnd, WM_LBUTTONUP, CPoint(8, 52));
    VsTestPumpMessages();
    ASSERT_EQ(host.heard.size(), 1u);
    EXPECT_EQ(host.heard[0].wParam, 0u);
    // The message carries the control id of the button, not of the edit.
    EXPECT_EQ(host.heard[0].lParam, 1011);
    EXPECT_FALSE(IsWindow(popupWnd));
}

TEST_F(SliderControlTest, AReleaseWithoutAMoveLeavesTheBuddyAndStillNotifies)
{
    buddy.SetWindowText(u"37");
    CSliderDlg* popup = Press();
    ASSERT_NE(popup, nullptr);
    // The first report from the opening point changes nothing.
    VsTestMouse(popup->m_hWnd, WM_MOUSEMOVE, CPoint(8, 2 + popup->m_nStartTop), MK_LBUTTON);
    VsTestPumpMessages();
    // The move is noted although the text stays the same.
    EXPECT_EQ(popup->m_bMoved, 1);
    VsTestMouse(popup->m_hWnd, WM_LBUTTONUP, CPoint(8, 2 + popup->m_nStartTop));
    VsTestPumpMessages();
    CString text;
    buddy.GetWindowText(text);
    EXPECT_EQ(text, CString(u"37"));
    EXPECT_EQ(host.Messages(), (std::vector<UINT>{WM_SLIDER_POPUP_END}));
}

TEST_F(SliderControlTest, ADisabledBuddyOrButtonOpensNothing)
{
    buddy.EnableWindow(FALSE);
    EXPECT_EQ(Press(), nullptr);
    // The edit is enabled again first, so the second refusal can come from the button alone.
    buddy.EnableWindow(TRUE);
    button.EnableWindow(FALSE);
    EXPECT_EQ(Press(), nullptr);
    EXPECT_TRUE(host.heard.empty());
}

TEST_F(SliderControlTest, EqualBoundsOpenWithTheThumbAtTheBottomAndWriteTheBound)
{
    // With equal bounds the range is 0 wide, and a value's share of it would be a division by
    // zero; the expected percentage is 0.
    button.SetBuddy(&buddy, 10.0, 10.0, TRUE);
    buddy.SetWindowText(u"10");
    CSliderDlg* popup = Press();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(button.m_nPercent, 0);
    // Row 20 is 82 percent, but 82 percent of an empty range adds nothing to the bound of 10.
    VsTestMouse(popup->m_hWnd, WM_MOUSEMOVE, CPoint(8, 20), MK_LBUTTON);
    VsTestPumpMessages();
    CString text;
    buddy.GetWindowText(text);
    EXPECT_EQ(text, CString(u"10"));
    VsTestMouse(popup->m_hWnd, WM_LBUTTONUP, CPoint(8, 20));
    VsTestPumpMessages();
}

TEST(SliderControlText, StepsDigitsAndIntegerTexts)
{
    struct Case {
        double min, max;
        BOOL integer;
        int step;
        int percent;
        const char16_t* text;
    };
    // The value is min + percent * (max - min) / 100. With a step of 5, 33 becomes 35; without
    // whole numbers, 0.25 keeps its fraction despite the step of 1 and is written with six
    // decimals.
    const Case cases[] = {
        {10, 100, TRUE, 1, 100, u"100"}, {10, 100, TRUE, 1, 0, u"10"},    {10, 100, TRUE, 1, 50, u"55"},
        {0, 1, FALSE, 1, 25, u"0.250000"}, {0, 100, TRUE, 5, 33, u"35"}, {5, 5, TRUE, 1, 70, u"5"},
    };
    for (const Case& c : cases) {
        // No window is created: the text depends on these four fields and the percentage.
        CSliderControl button;
        button.m_dMin = c.min;
        button.m_dMax = c.max;
        button.m_bInteger = c.integer;
        button.m_nStep = c.step;
        EXPECT_EQ(button.TextFor(c.percent), CString(c.text)) << c.percent;
    }
}

TEST(SliderEmbDlg, ItOpensWithTheThumbUnderThePointerAndClampsADrag)
{
    struct Case {
        int start;
        int moveY;
        int result;
    };
    // The moves are in client rows, so the result is 102 - moveY held within 0 to 100: row 52
    // gives 50, row -30 gives 100 and row 400 gives 0.
    for (const Case& c : {Case{0, 52, 50}, Case{50, -30, 100}, Case{50, 400, 0}, Case{0, 2, 100}}) {
        // Well inside the screen, so the pop-up needs no clamping.
        SetCursorPos(300, 400);
        // Read back, so that the placement is compared with where the pointer really is.
        CPoint cursor;
        GetCursorPos(&cursor);
        CSliderEmbDlg dialog;
        dialog.m_nValue = c.start;
        CRect placed;
        // Set before DoModal, which does not return until the dialog ends; the hook's release is
        // what ends it, with IDOK.
        VsSetDialogHook([&](CDialog& d) {
            d.GetWindowRect(&placed);
            VsTestMouse(d.m_hWnd, WM_MOUSEMOVE, CPoint(8, c.moveY), MK_LBUTTON);
            VsTestMouse(d.m_hWnd, WM_LBUTTONUP, CPoint(8, c.moveY));
        });
        const INT_PTR result = dialog.DoModal();
        // The hook refers to locals of this loop pass, so it is removed before they go out of
        // scope.
        VsSetDialogHook({});
        EXPECT_EQ(result, IDOK);
        EXPECT_EQ(dialog.m_nValue, c.result) << c.start << " " << c.moveY;
        EXPECT_EQ(placed.Width(), 35);
        EXPECT_EQ(placed.Height(), 104);
        // The thumb (margin + 100 - value rows down) lies at the pointer.
        EXPECT_EQ(placed.top + 2 + 100 - c.start, cursor.y);
    }
}

TEST(SliderEmbDlg, TheValueOnALightPictureStandsOutOnADarkPalette)
{
    // A handle's picture keeps its light colours on a dark desktop: the value
    // beside the thumb is drawn dark on it (it was the palette's light text).
    constexpr UINT kLightPicture = 61001;
    VsBitmapResource light;
    light.width = 35;
    light.height = 104;
    light.pixels.assign(size_t(light.width) * light.height, 0x00F0F0F0u);
    VsRegisterBitmap(kLightPicture, light);
    // Switched before the dialog is created, so that it opens and paints under the dark palette.
    VsTestUseDarkPalette();
    CSliderEmbDlg dialog;
    dialog.SetBitmap(kLightPicture);
    dialog.m_nValue = 65;
    ASSERT_TRUE(dialog.Create(CSliderEmbDlg::IDD, nullptr));
    dialog.ShowWindow(SW_SHOW);
    dialog.Invalidate();
    VsTestPumpMessages();
    std::vector<DWORD> pixels;
    int width = 0, height = 0;
    const bool grabbed = VsTestGrabClient(dialog.m_hWnd, pixels, width, height);
    dialog.DestroyWindow();
    VsTestRestorePalette();
    // A failed assertion leaves the test at once, so this one waits until the window is destroyed
    // and the palette restored.
    ASSERT_TRUE(grabbed);
    // Right of the thumb, in the rows around it (2 + 100 - value rows down).
    int ink = 0;
    // For 65 the thumb's row is 2 + 35 = 37; the rows searched reach six to either side of it.
    for (int y = 31; y <= 43 && y < height; ++y)
        for (int x = 17; x < width; ++x) {
            const DWORD p = pixels[size_t(y) * width + x];
            // A pixel counts as ink when its channels average below 110; the picture's own pixels
            // average 240.
            ink += (((p >> 16) & 0xff) + ((p >> 8) & 0xff) + (p & 0xff)) / 3 < 110;
        }
    EXPECT_GT(ink, 3);
}

}  // namespace slider_control_test
