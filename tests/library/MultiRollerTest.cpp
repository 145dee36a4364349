// The roller through the toolkit's own mouse input, with the notifications
// its parent hears.
#include "library/MultiRoller.h"

#include "controls/ControlHost.h"

#include "platform/uikit/KitTheme.h"

#include <gtest/gtest.h>

#include <climits>
#include <utility>
#include <vector>

namespace multi_roller_test {

class MultiRollerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host.Ok());
        // 160 wide: the wheel spans x 5..155 (150 pixels), y 14..29.
        ASSERT_TRUE(roller.Create(CRect(10, 10, 170, 50), &host));
        ShownPixels(roller);
    }
    struct Note {
        int code, value;
    };
    std::vector<Note> Notes()
    {
        VsTestPumpMessages();
        std::vector<Note> notes;
        for (const RecordingHost::Heard& h : host.heard) {
            EXPECT_EQ(h.lParam, reinterpret_cast<LPARAM>(roller.m_hWnd));
            notes.push_back({LOWORD(h.wParam), short(HIWORD(h.wParam))});
        }
        host.heard.clear();
        return notes;
    }
    // Mouse messages are queued: each is handled before the next comes.
    void Mouse(UINT message, CPoint at, UINT keys = 0)
    {
        VsTestMouse(roller.m_hWnd, message, at, keys);
        VsTestPumpMessages();
    }
    void Drag(int fromX, std::initializer_list<int> moves, int y = 20)
    {
        Mouse(WM_LBUTTONDOWN, CPoint(fromX, y), MK_LBUTTON);
        int last = fromX;
        for (int x : moves) {
            Mouse(WM_MOUSEMOVE, CPoint(x, y), MK_LBUTTON);
            last = x;
        }
        Mouse(WM_LBUTTONUP, CPoint(last, y));
    }
    RecordingHost host{{WM_HSCROLL}};
    CMultiRoller roller;
};


TEST_F(MultiRollerTest, TheWheelLiesWhereItWasPaintedUnderItsLabel)
{
    EXPECT_EQ(roller.GetItem(0).wheel, CRect(5, 14, 155, 29));
    EXPECT_EQ(roller.GetItem(0).label, CString(u"Default"));
    EXPECT_EQ(roller.GetValue(0), 50);
    // The marker of 50 in 0..100 stands at 5 + 1 + 148 / 100 x 50 = 80: a red
    // line on the framed wheel in the designed look.
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const int saved = CKitPaintManager::GetInterfaceTheme();
    CKitPaintManager::SetInterfaceTheme(kitThemeOffice2000);
    roller.Invalidate();
    const Shown shown = ShownPixels(roller);
    for (const auto& [at, colour] :
         std::vector<std::pair<CPoint, DWORD>>{{{80, 20}, 0xFF0000u}, {{5, 13}, Rgb(0x19191c)}, {{2, 35}, Rgb(face)}})
        EXPECT_EQ(shown.At(at.x, at.y), colour) << "at " << at.x << ", " << at.y;
    CKitPaintManager::SetInterfaceTheme(saved);
}

// In the default theme's flat look the wheel is the desktop style's slider
// without marks, as the sliders beside it: at either end of the range its
// pixels are those of the style's own slider at that end.
TEST_F(MultiRollerTest, InTheFlatLookTheWheelIsTheStylesSlider)
{
    const int saved = CKitPaintManager::GetInterfaceTheme();
    CKitPaintManager::SetInterfaceTheme(kitThemeOffice2003);
    const CRect wheel = roller.GetItem(0).wheel;
    CSliderCtrl real;
    ASSERT_TRUE(
        real.Create(WS_CHILD | WS_VISIBLE | TBS_HORZ | TBS_NOTICKS, CRect(CPoint(10, 80), wheel.Size()), &host, 1044));
    real.SetRange(0, 100);
    for (int value : {0, 100}) {
        roller.SetItem(0, u"Brush Size", value, 0, 100);
        real.SetPos(value);
        roller.Invalidate();
        real.Invalidate();
        const Shown ours = ShownPixels(roller);
        const Shown theirs = ShownPixels(real);
        int differ = 0;
        for (int y = 0; y < wheel.Height(); ++y)
            for (int x = 0; x < wheel.Width(); ++x) differ += ours.At(wheel.left + x, wheel.top + y) != theirs.At(x, y);
        EXPECT_EQ(differ, 0) << value;
    }
    CKitPaintManager::SetInterfaceTheme(saved);
}

TEST_F(MultiRollerTest, ADragSetsTheValueByTheRangePerWheelWidth)
{
    // (max + 1 - min) / (w + 1) per pixel: 101 / 151 for 0..100.
    struct Case {
        int start, minimum, maximum;
        std::initializer_list<int> moves;
        int value;
        bool moved;  // code-5 notifications posted
    } cases[] = {
        {50, 0, 100, {90}, 50 + int(101.0f / 151 * 10), true},
        {50, 0, 100, {60}, 37, true},
        {50, 0, 100, {400}, 100, true},                   // beyond the wheel: held at the maximum
        {50, 0, 100, {-300}, 0, true},  // and at the minimum
        {50, 0, 100, {81}, 50, false},  // 0.67 truncates to the start: nothing
        {50, 0, 100, {100, 80}, 50 + int(101.0f / 151 * 20), true},  // back to the start x keeps the last
        {7, 7, 7, {400}, 7, true},  // min = max stays at that bound
        {25, 1, 150, {130}, 25 + int(150.0f / 151 * 50), true},
    };
    for (const auto& c : cases) {
        roller.SetItem(0, u"Brush Size", c.start, c.minimum, c.maximum);
        Drag(80, c.moves);
        EXPECT_EQ(roller.GetValue(0), c.value) << c.start << " to " << *(c.moves.end() - 1);
        const std::vector<Note> notes = Notes();
        // Every move that gives a value other than the start posts code 5
        // (the pointer may be heard more than once at a point); the release 8.
        ASSERT_FALSE(notes.empty());
        EXPECT_EQ(notes.size() > 1, c.moved) << c.start << " to " << *(c.moves.end() - 1);
        for (size_t i = 0; i + 1 < notes.size(); ++i) {
            EXPECT_EQ(notes[i].code, SB_THUMBTRACK);
        }
        EXPECT_EQ(notes.back().code, SB_ENDSCROLL);
        EXPECT_EQ(notes.back().value, c.value);
        EXPECT_EQ(roller.GetActiveSlot(), -1);
    }
}

TEST_F(MultiRollerTest, EveryReleasePostsTheEndCodeAndAPressOutsideTheWheelGivesZero)
{
    roller.SetItem(0, u"Brush Strength", 90, 0, 100);
    Drag(80, {}, 5);  // on the label, above the wheel
    const std::vector<Note> notes = Notes();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].code, SB_ENDSCROLL);
    EXPECT_EQ(notes[0].value, 0);
    EXPECT_EQ(roller.GetValue(0), 90);
}

TEST(MultiRoller, MarkerSitsAtTheValueWithinTheWheel)
{
    const CRect wheel(5, 14, 155, 29);
    struct Case {
        int value, minimum, maximum, x;
    } cases[] = {
        {0, 0, 100, 6},      {100, 0, 100, 153},  {50, 0, 100, 80},  {-20, 0, 100, 6},
        {500, 0, 100, 153},  {7, 7, 7, 6},        {8, 7, 7, 153},    {INT_MAX, INT_MIN, INT_MAX, 153},
        {INT_MIN, 0, 100, 6},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CMultiRoller::MarkerX(wheel, c.value, c.minimum, c.maximum), c.x) << c.value;
}

TEST(MultiRoller, SlotsOutsideTheTenAreIgnored)
{
    CMultiRoller roller;
    for (int slot : {-1, 10, 1000, INT_MIN})
        roller.SetItem(slot, u"x", 5, 0, 9);
    for (int slot : {-1, 10, 11, INT_MAX})
        EXPECT_EQ(roller.GetValue(slot), 0);
    EXPECT_EQ(roller.GetValue(0), 50);
    roller.SetItem(9, u"Last", -40, 0, 9);
    EXPECT_EQ(roller.GetValue(9), -40);  // kept as given until a drag limits it
    EXPECT_EQ(roller.GetItem(1).label, CString());
}

}  // namespace multi_roller_test
