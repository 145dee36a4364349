// The owner-painted slider through real clicks and keys: where a click
// lands, how the keys wrap round, the typed value, the value texts, and its
// look, which is the desktop style's own slider's.
#include "controls/SliderEx.h"

#include "ControlHost.h"

#include "platform/testsupport/DesktopLook.h"
#include "platform/uikit/KitStyleParts.h"

#include <gtest/gtest.h>

namespace slider_ex_test {

class SliderExTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(host.Ok()); }
    void Make(int width = 268, int height = 28)
    {
        ASSERT_TRUE(slider.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(10, 10, 10 + width, 10 + height), &host, 1042));
        VsTestPumpMessages();
    }
    // The scroll codes the parent heard, in order.
    std::vector<int> Codes() const
    {
        std::vector<int> codes;
        for (const RecordingHost::Heard& h : host.heard) {
            EXPECT_EQ(h.lParam, reinterpret_cast<LPARAM>(slider.m_hWnd));
            codes.push_back(LOWORD(h.wParam));
        }
        return codes;
    }
    RecordingHost host{{WM_HSCROLL}};
    CSliderEx slider;
};

TEST_F(SliderExTest, AClickRightOfTheLastPositionGivesTheMaximum)
{
    Make();
    VsTestClick(slider.m_hWnd, CPoint(267, 20));
    VsTestPumpMessages();
    EXPECT_EQ(slider.m_nPos, 255);
    EXPECT_EQ(Codes(), (std::vector<int>{5, 8}));
    EXPECT_EQ(HIWORD(host.heard.back().wParam), 255);
    EXPECT_FALSE(slider.m_bDragging);
}

TEST_F(SliderExTest, ADragTracksAndEndsOnce)
{
    Make();
    VsTestMouse(slider.m_hWnd, WM_LBUTTONDOWN, CPoint(6, 20));
    EXPECT_TRUE(slider.m_bDragging);
    VsTestMouse(slider.m_hWnd, WM_MOUSEMOVE, CPoint(70, 20), MK_LBUTTON);
    VsTestMouse(slider.m_hWnd, WM_MOUSEMOVE, CPoint(134, 20), MK_LBUTTON);
    VsTestMouse(slider.m_hWnd, WM_LBUTTONUP, CPoint(134, 20));
    VsTestPumpMessages();
    // 256 positions over 256 pixels: one position per pixel right of the margin.
    EXPECT_EQ(slider.m_nPos, 128);
    EXPECT_EQ(Codes(), (std::vector<int>{5, 5, 8}));
}

TEST_F(SliderExTest, ArrowAndPageKeysStepAndWrapRoundHomeAndEndDoNothing)
{
    struct Case {
        int start;
        UINT key;
        int end;
        std::vector<int> codes;
    };
    const Case cases[] = {
        {0, VK_LEFT, 255, {0, 8}},   {0, VK_PRIOR, 246, {2, 8}}, {255, VK_RIGHT, 0, {1, 8}},
        {10, VK_NEXT, 20, {3, 8}},   {250, VK_NEXT, 4, {3, 8}},  {5, VK_UP, 4, {0, 8}},
        {5, VK_DOWN, 6, {1, 8}},     {40, VK_HOME, 40, {}},      {40, VK_END, 40, {}},
    };
    Make();
    for (const Case& c : cases) {
        slider.SetPos(c.start);
        slider.SetFocus();
        host.heard.clear();
        VsTestKey(slider.m_hWnd, c.key);
        VsTestPumpMessages();
        EXPECT_EQ(slider.m_nPos, c.end) << c.start << " key " << c.key;
        EXPECT_EQ(Codes(), c.codes) << c.start << " key " << c.key;
    }
}

TEST_F(SliderExTest, ATypedValueIsClampedAndOnlyAChangeIsReported)
{
    struct Case {
        const char16_t* typed;
        int pos;
        std::vector<int> codes;
    };
    // The edit itself keeps a number at or below the maximum; a text that is
    // no number reads as 0.
    const Case cases[] = {
        {u"100", 100, {8}}, {u"40", 40, {}}, {u"300", 255, {8}}, {u"x", 0, {8}},
    };
    Make();
    for (const Case& c : cases) {
        slider.SetPos(40);
        host.heard.clear();
        VsTestMouse(slider.m_hWnd, WM_RBUTTONDOWN, CPoint(50, 10));
        VsTestMouse(slider.m_hWnd, WM_RBUTTONUP, CPoint(50, 10));
        VsTestPumpMessages();
        CWnd* edit = CWnd::GetFocus();
        ASSERT_TRUE(edit && edit->GetParent() == &slider);
        edit->SetWindowText(u"");
        VsTestType(edit->m_hWnd, c.typed);
        VsTestKey(edit->m_hWnd, VK_RETURN);
        VsTestPumpMessages(20);
        EXPECT_EQ(slider.m_nPos, c.pos) << CString(c.typed).ToUtf8();
        EXPECT_EQ(Codes(), c.codes) << CString(c.typed).ToUtf8();
    }
}

TEST(SliderExText, OffsetScaleAndCentredTexts)
{
    struct Case {
        int min, max, pos, offset;
        double scale;
        bool centred;
        const char16_t* text;
    };
    const Case cases[] = {
        {0, 200, 100, 100, 1.0, false, u"0"},  {0, 255, 5, 0, 2.0, false, u"2.5"},
        {0, 200, 100, 0, 1.0, true, u"0"},     {0, 200, 40, 0, 1.0, true, u"-60"},
        {0, 360, 0, 180, 1.0, false, u"-180"}, {0, 100, 33, 0, 10.0, false, u"3.3"},
    };
    for (const Case& c : cases) {
        CSliderEx slider;
        slider.m_nMin = c.min;
        slider.m_nMax = c.max;
        slider.m_nPos = c.pos;
        slider.m_nValueOffset = c.offset;
        slider.m_dValueScale = c.scale;
        slider.m_bCentred = c.centred;
        EXPECT_EQ(slider.ValueText(), CString(c.text)) << c.pos;
    }
}

TEST_F(SliderExTest, ADisabledSliderIgnoresClicksAndKeys)
{
    Make();
    slider.SetPos(50);
    slider.EnableWindow(FALSE);
    host.heard.clear();
    VsTestClick(slider.m_hWnd, CPoint(200, 20));
    VsTestMouse(slider.m_hWnd, WM_RBUTTONDOWN, CPoint(200, 20));
    slider.SendMessage(WM_KEYDOWN, VK_RIGHT);
    VsTestPumpMessages();
    EXPECT_EQ(slider.m_nPos, 50);
    EXPECT_TRUE(host.heard.empty());
    EXPECT_EQ(slider.m_bEnabledLook, 0);
}

// Beside the desktop's own sliders it looks like one of them: at either end
// and in the middle, enabled and not, light and dark, the band across its
// middle is pixel for pixel what the style's slider without marks shows at
// the same place, and above and below the band there is only the face (no
// marks).
TEST_F(SliderExTest, ItLooksLikeTheDesktopStylesOwnSlider)
{
    struct Case {
        int pos, realPos;
        bool enabled, dark;
    };
    const Case cases[] = {
        {0, 0, true, false}, {128, 50, true, false}, {255, 100, true, false}, {128, 50, false, false},
        {0, 0, true, true},  {128, 50, true, true},  {255, 100, false, true},
    };
    const int W = 268, H = 28;
    Make(W, H);
    const int band = KitSliderThickness();
    ASSERT_GT(band, 4);
    ASSERT_LE(band, H);
    CSliderCtrl real;
    ASSERT_TRUE(
        real.Create(WS_CHILD | WS_VISIBLE | TBS_HORZ | TBS_NOTICKS, CRect(10, 60, 10 + W, 60 + band), &host, 1043));
    real.SetRange(0, 100);
    for (const Case& c : cases) {
        struct Palette {
            explicit Palette(bool dark) : dark(dark)
            {
                if (dark) VsTestUseDarkPalette();
            }
            ~Palette()
            {
                if (dark) VsTestRestorePalette();
            }
            bool dark;
        } palette(c.dark);
        slider.SetPos(c.pos);
        slider.EnableWindow(c.enabled);
        real.SetPos(c.realPos);
        real.EnableWindow(c.enabled);
        slider.Invalidate();
        real.Invalidate();
        const Shown ours = ShownPixels(slider);
        const Shown theirs = ShownPixels(real);
        ASSERT_EQ(ours.width, theirs.width);
        ASSERT_EQ(theirs.height, band);
        const int top = (H - band) / 2;
        int differ = 0;
        for (int y = 0; y < band; ++y)
            for (int x = 0; x < W; ++x) differ += ours.At(x, top + y) != theirs.At(x, y);
        EXPECT_EQ(differ, 0) << "pixels unlike the style's slider at " << c.pos << (c.enabled ? "" : " disabled")
                             << (c.dark ? " dark" : "");
        const DWORD face = Rgb(GetSysColor(COLOR_BTNFACE));
        int marked = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) marked += (y < top || y >= top + band) && ours.At(x, y) != face;
        EXPECT_EQ(marked, 0) << "pixels above or below the slider at " << c.pos;
    }
}

// The value stands in a room of its own at the right end, clear of the
// handle even at the maximum, in the desktop's text colour (light on a dark
// palette's face); the track is shorter by that room, and a press where the
// handle is drawn keeps its value, with or without the value shown.
TEST_F(SliderExTest, TheShownValueStandsRightOfTheHandleAndReadsOnADarkFace)
{
    Make();
    slider.m_bShowValue = true;
    slider.SetPos(255);
    struct DarkDesktop {
        DarkDesktop() { VsTestUseDarkPalette(); }
        ~DarkDesktop() { VsTestRestorePalette(); }
    } dark;
    slider.Invalidate();
    const Shown shown = ShownPixels(slider);
    const CPoint thumb = slider.ThumbCentre(268, 28);
    EXPECT_LT(thumb.x, 268 - 15) << "the track leaves room for the value";
    const int handleEnd = thumb.x + KitSliderThickness() / 2 + 2;
    int lightest = 0;
    for (int y = 0; y < 28; ++y)
        for (int x = handleEnd; x < 268; ++x) {
            const DWORD c = shown.At(x, y);
            lightest = std::max(lightest, int(((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF)) / 3);
        }
    EXPECT_EQ(shown.At(2, 2), Rgb(GetSysColor(COLOR_BTNFACE)));
    EXPECT_GT(lightest, 170) << "the value's letters right of the handle";

    for (bool showValue : {false, true}) {
        slider.m_bShowValue = showValue;
        for (int pos : {0, 40, 128, 200, 255}) {
            slider.SetPos(pos);
            const CPoint at = slider.ThumbCentre(268, 28);
            slider.SetPos(pos < 128 ? 255 : 0);
            VsTestClick(slider.m_hWnd, at);
            VsTestPumpMessages();
            EXPECT_NEAR(slider.m_nPos, pos, 1) << pos << (showValue ? " with the value" : "");
        }
    }
}

}  // namespace slider_ex_test
