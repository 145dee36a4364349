// The owner-painted slider through real clicks and keys: where a click
// lands, how the keys wrap round, the typed value, the value texts and the
// look of the track.
#include "controls/SliderEx.h"

#include "ControlHost.h"

#include "platform/testsupport/DesktopLook.h"
#include "platform/uikit/KitTheme.h"

#include <gtest/gtest.h>

namespace slider_ex_test {

// The interface theme for a test's time.
struct ThemeFor {
    explicit ThemeFor(int theme) : saved(CKitPaintManager::GetInterfaceTheme())
    {
        CKitPaintManager::SetInterfaceTheme(theme);
    }
    ~ThemeFor() { CKitPaintManager::SetInterfaceTheme(saved); }
    int saved;
};

// The track's colours in the designed look and in the flat look of the
// default theme: the fill (below the middle of a centred slider too), the
// rest of the track and the handle.
struct Look {
    int theme;
    COLORREF fill, fillBelow, track, handle;
};
std::vector<Look> Looks()
{
    const COLORREF face = GetSysColor(COLOR_BTNFACE), text = GetSysColor(COLOR_BTNTEXT);
    auto mix = [](int a, int b) { return (a * 65 + b * 35 + 50) / 100; };
    const COLORREF line = RGB(mix(GetRValue(face), GetRValue(text)), mix(GetGValue(face), GetGValue(text)),
                              mix(GetBValue(face), GetBValue(text)));
    const COLORREF accent = GetSysColor(COLOR_HIGHLIGHT);
    return {{kitThemeOffice2000, RGB(82, 155, 231), RGB(231, 82, 82), RGB(105, 105, 105), RGB(224, 230, 236)},
            {kitThemeOffice2003, accent, accent, line, GetSysColor(COLOR_WINDOW)}};
}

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

TEST_F(SliderExTest, InCentredModeTheFillLiesBetweenAThumbLeftOfTheMiddleAndTheMiddle)
{
    Make(212, 28);
    slider.m_nMax = 200;
    slider.m_bCentred = true;
    slider.SetPos(40);
    for (const Look& look : Looks()) {
        ThemeFor theme(look.theme);
        slider.Invalidate();
        const Shown shown = ShownPixels(slider);
        const int W = 212, H = 28;
        const int X = slider.ThumbCentre(W, H).x;
        const int C = (W - 10) / 2 + 5;
        const int row = H - 5;
        EXPECT_EQ(shown.At((X + 8 + C) / 2, row), Rgb(look.fillBelow)) << look.theme;
        EXPECT_EQ(shown.At(C + 20, row), Rgb(look.track)) << look.theme;
        EXPECT_EQ(shown.At(C + 60, row), Rgb(look.track)) << look.theme;
    }
}

TEST_F(SliderExTest, ADisabledSliderIgnoresClicksAndKeysAndLooksGrey)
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
    // No fill, and the handle in the face colour, in either look.
    const CPoint thumb = slider.ThumbCentre(268, 28);
    for (const Look& look : Looks()) {
        ThemeFor theme(look.theme);
        slider.Invalidate();
        const Shown greyed = ShownPixels(slider);
        EXPECT_NE(greyed.At(thumb.x - 20, 28 - 5), Rgb(look.fill)) << look.theme;
        EXPECT_EQ(greyed.At(thumb.x - 3, thumb.y - 3), Rgb(GetSysColor(COLOR_BTNFACE))) << look.theme;
    }
}

TEST_F(SliderExTest, TheEnabledTrackFillsUpToTheThumb)
{
    Make();
    slider.SetPos(128);
    for (const Look& look : Looks()) {
        ThemeFor theme(look.theme);
        slider.Invalidate();
        const Shown shown = ShownPixels(slider);
        const CPoint thumb = slider.ThumbCentre(268, 28);
        EXPECT_EQ(shown.At(thumb.x - 20, 28 - 5), Rgb(look.fill)) << look.theme;
        EXPECT_EQ(shown.At(thumb.x + 20, 28 - 5), Rgb(look.track)) << look.theme;
        EXPECT_EQ(shown.At(thumb.x - 3, thumb.y - 3), Rgb(look.handle)) << look.theme;
    }
}


// The value shown over the slider is in the desktop's text colour, light on
// a dark palette's face.
TEST_F(SliderExTest, TheShownValueReadsOnADarkFace)
{
    Make();
    slider.m_bShowValue = true;
    slider.SetPos(128);
    struct DarkDesktop {
        DarkDesktop() { VsTestUseDarkPalette(); }
        ~DarkDesktop() { VsTestRestorePalette(); }
    } dark;
    slider.Invalidate();
    const Shown shown = ShownPixels(slider);
    const CPoint thumb = slider.ThumbCentre(268, 28);
    int lightest = 0;
    for (int y = 0; y < thumb.y - slider.m_nMargin - 1; ++y)
        for (int x = thumb.x - 15; x <= thumb.x + 15; ++x) {
            const DWORD c = shown.At(x, y);
            lightest = std::max(lightest, int(((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF)) / 3);
        }
    EXPECT_EQ(shown.At(2, 2), Rgb(GetSysColor(COLOR_BTNFACE)));
    EXPECT_GT(lightest, 170) << "the value's letters";
}

}  // namespace slider_ex_test
