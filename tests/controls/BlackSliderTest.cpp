// The stop chooser and the code field through the toolkit's own clicks, keys
// and wheel; the countdown driven by the test's own clock (WM_TIMER ticks
// delivered by hand, the window timer stopped).
#include "controls/BlackSlider.h"

#include "ControlHost.h"

#include "platform/uikit/KitTheme.h"

#include <gtest/gtest.h>

namespace black_slider_test {

class BlackSliderTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(host.Ok()); }
    // Three stops in a client area of 180 × 22, starting at the first one, whose value is 30. The
    // arrow positions below fit this width.
    void MakeStopChooser()
    {
        ASSERT_TRUE(slider.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(10, 10, 190, 32), &host, 1050));
        slider.SetRange(0, 2, 3);
        slider.AddStop(u"30 FPS", 30);
        slider.AddStop(u"25 FPS", 25);
        slider.AddStop(u"24 FPS", -1);
        slider.SetValue(30, FALSE);
        VsTestPumpMessages();
    }
    // The same control as a field of 240 × 22 with two buttons. Its stops are given no values of
    // their own, so their indexes 0 to 2 serve as values.
    void MakeCodeField()
    {
        ASSERT_TRUE(slider.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(10, 10, 250, 32), &host, 1051));
        slider.SetRange(0, 2, 4);
        slider.AddStop(u"A1B2C3", -1);
        slider.AddStop(u"Copy", -1);
        slider.AddStop(u"Paste", -1);
        slider.SetValue(0, FALSE);
        ShownPixels(slider);  // the painting measures the buttons
    }
    // Both arrow points lie five pixels in from an edge of the 180 pixel chooser, at half its
    // height.
    CPoint LeftArrow() const { return CPoint(5, 11); }
    CPoint RightArrow() const { return CPoint(175, 11); }
    // A click as a hand gives it; the countdown's window timer is then the test's.
    void Click(CPoint at)
    {
        VsTestClick(slider.m_hWnd, at);
        // A real timer message arriving while the queue is pumped would add a tick of its own and
        // upset the counts, so Tick alone drives the countdown.
        slider.KillTimer(CBlackSlider::kCountdownTimer);
    }
    // SendMessage returns after the tick has been handled, so a test can read the state straight
    // away without pumping.
    void Tick() { slider.SendMessage(WM_TIMER, CBlackSlider::kCountdownTimer); }
    // Pumps first so that waiting notifications are heard, and empties the list afterwards, so a
    // call reports what came since the one before. Some tests call it just to discard earlier
    // codes. The position in the high word is dropped.
    std::vector<int> Codes()
    {
        VsTestPumpMessages();
        std::vector<int> codes;
        for (const RecordingHost::Heard& h : host.heard) {
            EXPECT_EQ(h.lParam, reinterpret_cast<LPARAM>(slider.m_hWnd));
            codes.push_back(LOWORD(h.wParam));
        }
        host.heard.clear();
        return codes;
    }
    RecordingHost host{{WM_HSCROLL}};
    CBlackSlider slider;
};

TEST_F(BlackSliderTest, ArrowsWrapRoundTheStopsAndTheWheelStopsAtTheEnds)
{
    MakeStopChooser();
    struct Case {
        int start;
        const char* input;
        int end;
    };
    // From stop 0 the left arrow goes to 2, and from 2 the right arrow goes to 0. The wheel,
    // turned one notch of 120, stays at 0 or 2 there.
    const Case cases[] = {
        {0, "left", 2}, {2, "right", 0}, {1, "right", 2}, {1, "left", 0},
        {0, "wheel up", 0}, {2, "wheel down", 2}, {1, "wheel down", 2}, {1, "wheel up", 0},
    };
    for (const Case& c : cases) {
        slider.SetPosition(c.start, FALSE);
        const std::string input = c.input;
        if (input == "left")
            Click(LeftArrow());
        else if (input == "right")
            Click(RightArrow());
        else
            VsTestWheel(slider.m_hWnd, CPoint(90, 11), input == "wheel up" ? 120 : -120);
        // The wheel does not go through Click, so a countdown it may have started is stopped here.
        slider.KillTimer(CBlackSlider::kCountdownTimer);
        EXPECT_EQ(slider.GetPosition(), c.end) << c.start << " " << c.input;
    }
    slider.SetPosition(2, FALSE);
    EXPECT_EQ(slider.GetValue(), 2);  // the third stop took its index as its value
    slider.SetPosition(1, FALSE);
    EXPECT_EQ(slider.GetValue(), 25);
    // No stop has the value 99, so the slider falls back to the first one. It stood at 1, so the 0
    // below is a real change.
    slider.SetValue(99, FALSE);
    EXPECT_EQ(slider.GetPosition(), 0);
    EXPECT_EQ(slider.GetStopText(1), u"25 FPS");
    EXPECT_EQ(slider.GetStopText(3), u"");
}

// Each click reports itself at once and starts the countdown afresh. The pauses of 6 and 9 ticks
// make 15 together, more than the countdown lasts, so without the fresh start an end would have
// been sent too early.
TEST_F(BlackSliderTest, ThreeQuickClicksEndInOneEndTrackElevenTicksAfterTheLast)
{
    MakeStopChooser();
    slider.m_notifyAtOnce = 1;
    Codes();
    Click(RightArrow());
    for (int i = 0; i < 6; ++i)
        Tick();
    Click(RightArrow());
    for (int i = 0; i < 9; ++i)
        Tick();
    Click(RightArrow());
    EXPECT_EQ(Codes(), (std::vector<int>{TB_THUMBTRACK, TB_THUMBTRACK, TB_THUMBTRACK}));
    // Three steps to the right from stop 0 go 1, 2 and round to 0.
    EXPECT_EQ(slider.GetPosition(), 0);
    // Eleven ticks of 80 ms: 880 ms after the last click.
    for (int i = 0; i < CBlackSlider::kCountdownTicks; ++i)
        Tick();
    EXPECT_TRUE(Codes().empty());
    // The count is now full, but nothing has been sent yet: it takes one more tick to send the end
    // and set the count back to 0.
    EXPECT_EQ(slider.m_ticks, CBlackSlider::kCountdownTicks);
    Tick();
    EXPECT_EQ(Codes(), std::vector<int>{TB_ENDTRACK});
    EXPECT_EQ(slider.m_ticks, 0);
    EXPECT_EQ(CBlackSlider::kCountdownMs * (CBlackSlider::kCountdownTicks + 1), 880u);
}

TEST_F(BlackSliderTest, KeysStepAndWrapHomeAndEndAreSwallowed)
{
    MakeStopChooser();
    // A line size of 1 makes an arrow key move by one stop.
    slider.SendMessage(TBM_SETLINESIZE, 0, 1);
    struct Case {
        int start;
        UINT key;
        int end;
        std::vector<int> codes;
    };
    // A key that steps sends its line code and then the end at once, without a countdown. Home and
    // End start from the middle stop, where a jump to either end would show.
    const Case cases[] = {
        {0, VK_LEFT, 2, {TB_LINEUP, TB_ENDTRACK}}, {2, VK_DOWN, 0, {TB_LINEDOWN, TB_ENDTRACK}},
        {1, VK_UP, 0, {TB_LINEUP, TB_ENDTRACK}},   {1, VK_HOME, 1, {}},
        {1, VK_END, 1, {}},
    };
    for (const Case& c : cases) {
        slider.SetPosition(c.start, FALSE);
        slider.SetFocus();
        // Discards whatever setting the position and the focus may have sent, so the codes
        // compared below come from the key.
        Codes();
        VsTestKey(slider.m_hWnd, c.key);
        EXPECT_EQ(slider.GetPosition(), c.end) << c.key;
        EXPECT_EQ(Codes(), c.codes) << c.key;
    }
}

TEST_F(BlackSliderTest, TheCodeFieldsButtonsSetOneOrTwoAndAReleaseOutsideStillEnds)
{
    MakeCodeField();
    // The button widths are worked out while painting. With a width of 0 the click points below
    // would miss the buttons.
    ASSERT_GT(slider.m_leftWidth, 0);
    ASSERT_GT(slider.m_rightWidth, 0);
    Codes();
    VsTestClick(slider.m_hWnd, CPoint(slider.m_leftWidth / 2, 11));
    EXPECT_EQ(slider.GetPosition(), 1);
    VsTestPumpMessages();
    ASSERT_EQ(host.heard.size(), 1u);
    // The high word carries the position, 1 for the left button, and the low word the code.
    EXPECT_EQ(host.heard[0].wParam, (1u << 16) | TB_ENDTRACK);
    host.heard.clear();
    VsTestClick(slider.m_hWnd, CPoint(240 - slider.m_rightWidth / 2, 11));
    EXPECT_EQ(slider.GetPosition(), 2);
    EXPECT_EQ(Codes(), std::vector<int>{TB_ENDTRACK});
    // Pressed and let go between the buttons: the position of the last press.
    VsTestClick(slider.m_hWnd, CPoint(120, 11));
    EXPECT_EQ(slider.GetPosition(), 2);
    EXPECT_EQ(Codes(), std::vector<int>{TB_ENDTRACK});
    // The field has no value 7, so it goes back to the first stop, the code itself.
    slider.SetValue(7, FALSE);
    EXPECT_EQ(slider.GetPosition(), 0);
}

TEST_F(BlackSliderTest, TheCountdownBarGrowsWithTheTicksAndNeverPassesTheWidth)
{
    // In the designed look the bar is a light red; in the flat look of the
    // default theme the accent faded into the face.
    MakeStopChooser();
    for (int theme : {kitThemeOffice2000, kitThemeOffice2003}) {
        // The theme is shared by the whole program, so the old one is kept and put back at the end
        // of the round for the tests that follow.
        const int saved = CKitPaintManager::GetInterfaceTheme();
        CKitPaintManager::SetInterfaceTheme(theme);
        const COLORREF c = CBlackSlider::CountdownColour();
        // A COLORREF holds red in its lowest byte, while the shown pixels hold it in the third, so
        // the channels are put in the pixels' order before comparing.
        const DWORD bar = (DWORD(GetRValue(c)) << 16) | (DWORD(GetGValue(c)) << 8) | GetBValue(c);
        if (theme == kitThemeOffice2000) {
            EXPECT_EQ(bar, 0xE08080u);
        }
        // Counts the pixels of the bar's colour along row 20, near the bottom of the 22 pixel
        // client area. The count stands for the bar's length.
        auto barPixels = [&] {
            const Shown shown = ShownPixels(slider);
            int n = 0;
            for (int x = 0; x < shown.width; ++x)
                n += shown.At(x, 20) == bar;
            return n;
        };
        Click(RightArrow());
        EXPECT_EQ(barPixels(), 0) << theme;
        for (int i = 0; i < 5; ++i)
            Tick();
        const int half = barPixels();
        EXPECT_GT(half, 0) << theme;
        // Ten ticks are as long as the bar gets: the next one ends the countdown. The bar may then
        // fill the client width of 180 but not pass it.
        for (int i = 0; i < 5; ++i)
            Tick();
        const int full = barPixels();
        EXPECT_GT(full, half) << theme;
        EXPECT_LE(full, 180) << theme;
        Tick();  // the countdown ends
        CKitPaintManager::SetInterfaceTheme(saved);
    }
}

}  // namespace black_slider_test
