// The fly-out tool bar: presses, the hold timer, choosing from the fly-out.

#include "controls/FOToolBar.h"

#include "platform/testsupport/TestInput.h"
#include "platform/windowing/Resources.h"
#include "platform/windowing/Windowing.h"

#include <gtest/gtest.h>

#include <vector>

namespace fo_tool_bar_test {

// Drives a real tool bar in a real frame window, with mouse and timer messages sent straight to
// the bar so that no test waits for a clock. The fixture registers the bar's resources, builds
// frame and bar, and turns button numbers into points to press. TestBar notes the delays asked
// for, and CommandFrame notes the commands that reach the frame. A group has to be in m_groups
// before the press, because the press is what asks for the hold timer and the timer message is
// what opens the fly-out.
constexpr UINT kBar = 9301;
constexpr UINT kFlyoutBar = 9302;
constexpr UINT kPlain = 100;
constexpr UINT kGroup = 200;
constexpr UINT kTools[] = {201, 202, 203};

// A frame that records the commands it is sent or posted.
class CommandFrame : public CFrameWnd {
public:
    // Filled in order of arrival, so a command delivered twice would show up as two entries and
    // fail the comparison.
    std::vector<UINT> commands;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Ids below 100 are passed on unrecorded; the low word is the command id, the high word a
        // notification code.
        if (message == WM_COMMAND && LOWORD(wParam) >= kPlain)
            commands.push_back(LOWORD(wParam));
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }
};

// The hold timer as a recorded delay; the test fires it.
class TestBar : public CFOToolBar {
public:
    std::vector<UINT> delays;
    // The base version is not called, so no real timer runs; a test that wants the fly-out sends
    // WM_TIMER itself.
    void ArmOpenTimer(UINT milliseconds) override { delays.push_back(milliseconds); }
    void DisarmOpenTimer() override {}
};

// One plain picture of the colour, 16 x 15.
void AddPictures(VsBitmapResource& strip, std::initializer_list<DWORD> colours)
{
    // The pictures lie side by side in one strip: two colours make it 32 x 15, three make it 48 x
    // 15.
    strip.width = 16 * int(colours.size());
    strip.height = 15;
    strip.pixels.assign(size_t(strip.width) * 15, 0);
    int i = 0;
    for (DWORD colour : colours) {
        // Rows run across the whole strip, so picture i starts 16 * i pixels into each row. In a
        // strip of two, pixel (0, 2) of picture 1 is at 2 * 32 + 16 = 80.
        for (int y = 0; y < 15; ++y)
            for (int x = 0; x < 16; ++x)
                strip.pixels[size_t(y) * strip.width + i * 16 + x] = colour;
        ++i;
    }
}

void RegisterBars()
{
    // The registrations outlast a single test while SetUp runs for each one, so the later calls
    // return early.
    static bool done = false;
    if (done)
        return;
    done = true;
    // The 0 is a separator. It counts as button 1 but has no picture, which is why the group is
    // button 2 and the strip holds two pictures.
    VsRegisterToolBar(kBar, VsToolBarResource{16, 15, {kPlain, 0, kGroup}});
    VsBitmapResource strip;
    AddPictures(strip, {0x808080, 0xFF0000});
    VsRegisterBitmap(kBar, strip);
    VsRegisterToolBar(kFlyoutBar, VsToolBarResource{16, 15, {kTools[0], kTools[1], kTools[2]}});
    VsBitmapResource tools;
    AddPictures(tools, {0x00FF00, 0x0000FF, 0xFFFF00});
    VsRegisterBitmap(kFlyoutBar, tools);
    VsRegisterString(kTools[1], u"Blue tool\nBlue");
}

class FOToolBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterBars();
        // Made with new because an MFC frame deletes its own object once its window is destroyed;
        // TearDown therefore calls DestroyWindow and no delete.
        frame = new CommandFrame;
        ASSERT_TRUE(frame->Create(nullptr, u"Bars", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300)));
        frame->ShowWindow(SW_SHOW);
        ASSERT_TRUE(bar.CreateEx(frame, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP));
        ASSERT_TRUE(bar.LoadToolBar(kBar));
        bar.MoveWindow(0, 0, 300, 30);
    }
    void TearDown() override
    {
        // The bar is a member of the fixture and a child of the frame's window, so its window goes
        // first, while the parent still exists.
        bar.DestroyWindow();
        frame->DestroyWindow();
    }
    CPoint Centre(int button)
    {
        CRect r;
        bar.GetItemRect(button, &r);
        return r.CenterPoint();
    }
    CPoint Corner(int button)
    {
        CRect r;
        bar.GetItemRect(button, &r);
        // The right and bottom edges of a CRect lie outside it, so two pixels back is inside the
        // button, in the corner where a press asks for the short delay.
        return CPoint(r.right - 2, r.bottom - 2);
    }
    // A fly-out button's centre in the bar's client coordinates.
    CPoint FlyoutButton(int index)
    {
        // The mouse messages go to the bar even while the fly-out is open, so the point travels
        // from fly-out to screen to bar coordinates. The fly-out must be open, as m_flyout is used
        // unchecked.
        CRect r;
        bar.m_flyout->GetItemRect(index, &r);
        CPoint p = r.CenterPoint();
        bar.m_flyout->ClientToScreen(&p);
        bar.ScreenToClient(&p);
        return p;
    }
    // Moves are sent without MK_LBUTTON, so the bar has to follow a held press without help from
    // wParam.
    void Send(UINT message, CPoint p) { bar.SendMessage(message, message == WM_MOUSEMOVE ? 0 : MK_LBUTTON, MAKELPARAM(p.x, p.y)); }

    CommandFrame* frame = nullptr;
    TestBar bar;
};

// Each row replays its steps on the same bar, then compares the delays asked for, the commands
// sent, and the id left on the button.
TEST_F(FOToolBarTest, PressesAndChoicesAsATable)
{
    enum Step { PressCentre, PressCorner, Hold, MoveTo0, MoveTo1, MoveOff, ReleaseThere, ReleaseOnButton };
    const struct {
        const char* name;
        bool registered;
        std::vector<Step> steps;
        std::vector<UINT> delays;
        std::vector<UINT> commands;
        UINT buttonAfter;
    } cases[] = {
        {"a toolbar without groups is plain", false, {PressCentre, ReleaseOnButton}, {}, {kGroup}, kGroup},
        {"a quick click opens nothing", true, {PressCentre, ReleaseOnButton}, {500}, {kGroup}, kGroup},
        {"the corner opens at once", true, {PressCorner, Hold, ReleaseThere}, {10}, {}, kGroup},
        {"a held press chooses the tool released on", true, {PressCentre, Hold, MoveTo1, ReleaseThere}, {500},
         {kTools[1]}, kTools[1]},
        {"the last highlighted tool stays the choice", true, {PressCentre, Hold, MoveTo0, MoveOff, ReleaseThere},
         {500}, {kTools[0]}, kTools[0]},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An earlier row may have left a chosen tool such as 202 on the button, so its id, style
        // and picture are put back before the next row starts.
        bar.SetButtonInfo(2, kGroup, TBBS_BUTTON, 1);
        bar.m_groups.clear();
        if (c.registered)
            bar.m_groups.push_back({kGroup, kFlyoutBar});
        bar.delays.clear();
        frame->commands.clear();
        // Where the mouse was last, so that ReleaseThere lets go at the point of the step before
        // it.
        CPoint last = Centre(2);
        for (Step step : c.steps) {
            switch (step) {
            case PressCentre: Send(WM_LBUTTONDOWN, last = Centre(2)); break;
            case PressCorner: Send(WM_LBUTTONDOWN, last = Corner(2)); break;
            case Hold:
                // Stands in for the elapsed delay, whether 10 or 500 was asked for.
                bar.SendMessage(WM_TIMER, CFOToolBar::kOpenTimer, 0);
                ASSERT_TRUE(bar.m_flyout) << "the fly-out opens when the timer fires";
                // Away from the bar's buttons: a release straight after Hold then chooses nothing,
                // as the corner row expects.
                last = CPoint(-50, 200);
                break;
            case MoveTo0: Send(WM_MOUSEMOVE, last = FlyoutButton(0)); break;
            case MoveTo1: Send(WM_MOUSEMOVE, last = FlyoutButton(1)); break;
            // Leaving the fly-out keeps the last highlight, so the release still sends 201 in the
            // row that moved over tool 0.
            case MoveOff: Send(WM_MOUSEMOVE, last = CPoint(-50, 200)); break;
            case ReleaseThere: Send(WM_LBUTTONUP, last); break;
            case ReleaseOnButton: Send(WM_LBUTTONUP, Centre(2)); break;
            }
        }
        // A posted command is recorded only when the queue is pumped, so this comes before the
        // checks.
        VsTestPumpMessages(20);
        EXPECT_EQ(bar.delays, c.delays);
        EXPECT_EQ(frame->commands, c.commands);
        EXPECT_EQ(bar.GetItemID(2), c.buttonAfter);
        EXPECT_FALSE(bar.m_flyout) << "the fly-out closes with the release";
        if (c.registered) {
            // The group's command follows the button: after choosing 202 both hold 202. If it
            // stayed at 200, the next press could not match the button to its group.
            EXPECT_EQ(bar.m_groups[0].command, c.buttonAfter) << "the group stays reachable from the button";
        }
    }
}

// Chooses the second tool and then reads the bar's own image list, to see that picture 1 was
// replaced and had the triangle drawn over it.
TEST_F(FOToolBarTest, AChosenToolLendsItsPictureAndTheTriangle)
{
    bar.m_groups.push_back({kGroup, kFlyoutBar});
    Send(WM_LBUTTONDOWN, Centre(2));
    bar.SendMessage(WM_TIMER, CFOToolBar::kOpenTimer, 0);
    ASSERT_TRUE(bar.m_flyout);
    Send(WM_MOUSEMOVE, FlyoutButton(1));
    EXPECT_EQ(bar.m_flyout->m_hot, 1);
    EXPECT_TRUE(bar.m_flyout->IsButtonChecked(1)) << "the highlight is the check";
    Send(WM_LBUTTONUP, FlyoutButton(1));
    // The separator takes no picture: button 2 shows picture 1.
    const std::vector<BYTE>* pixels = bar.GetImageList().VsImagePixels(1);
    ASSERT_NE(pixels, nullptr);
    const auto at = [&](int x, int y) {
        // Four bytes a pixel and 16 pixels a row: (2, 2) starts at byte (2 * 16 + 2) * 4 = 136.
        // The bytes lie blue, green, red, alpha and are joined as 0xAARRGGBB.
        const BYTE* p = &(*pixels)[(size_t(y) * 16 + x) * 4];
        return (DWORD(p[3]) << 24) | (DWORD(p[2]) << 16) | (DWORD(p[1]) << 8) | p[0];
    };
    EXPECT_EQ(at(2, 2), 0xFF0000FFu) << "the blue tool's picture";
    const struct {
        int x, y;
        bool black;
    } corner[] = {{15, 14, true}, {12, 14, true}, {15, 11, true}, {14, 13, true}, {11, 14, false}, {12, 12, false}};
    // The black points satisfy x + y >= 26, with (12, 14) and (15, 11) at the ends of the slanted
    // edge. (11, 14) sums to 25 and (12, 12) to 24, so both must keep the tool's colour.
    for (const auto& p : corner)
        EXPECT_EQ(at(p.x, p.y) == 0xFF000000u, p.black) << p.x << ", " << p.y;
}

}  // namespace fo_tool_bar_test
