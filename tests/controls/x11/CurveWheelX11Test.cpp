// The curve editor, the colour wheel, the stop chooser's countdown and the
// folder picker with the real pointer and keys through the X server.
#include "controls/BlackProfile.h"
#include "controls/BlackSlider.h"
#include "controls/ColorWheelCtrl.h"
#include "controls/DirDialog.h"

#include "controls/ControlHost.h"

#include "platform/testsupport/XTestInput.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace curve_wheel_x11_test {

// Drives four controls with real pointer and key events and checks the state they end in and the
// notifications that reach their parent. The fixture's host is that parent and records the scroll
// messages, which Count then filters by message and code. Input passes through the X server and
// arrives later, so a test sends it, waits until a condition holds, and only then compares values.
// SetUp has to see the host active and placed first, because Screen turns control coordinates into
// the screen positions the pointer is sent to.
class CurveWheelX11 : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(VsXTestAvailable());
        ASSERT_TRUE(host.Ok());
        ASSERT_TRUE(VsXTestWaitActive(VsXTestWindowOf(host.m_hWnd)));
        ASSERT_TRUE(VsXTestWaitPlaced(host.m_hWnd));
    }
    POINT Screen(const CWnd& wnd, int x, int y) const
    {
        CPoint p(x, y);
        wnd.ClientToScreen(&p);
        return POINT{p.x, p.y};
    }
    int Count(UINT message, UINT code) const
    {
        // A scroll message carries its code in the low word of wParam, so the high word is masked
        // off before the comparison.
        int n = 0;
        for (const RecordingHost::Heard& h : host.heard)
            n += h.message == message && LOWORD(h.wParam) == code;
        return n;
    }
    RecordingHost host{{WM_HSCROLL, WM_VSCROLL}};
};

TEST_F(CurveWheelX11, ADragOnTheCurveEditorAddsAPointWhereItEnds)
{
    CBlackProfile profile;
    ASSERT_TRUE(profile.Create(CRect(10, 10, 265, 210), &host));
    // Lets the new control handle its pending messages before the pointer arrives.
    VsTestPumpMessages(50);
    // From the middle of the diagonal up to the upper part of the square.
    ASSERT_TRUE(VsXTestDrag(Screen(profile, 128, 100), Screen(profile, 128, 30)));
    ASSERT_TRUE(VsXTestWaitUntil([&] { return Count(WM_HSCROLL, TB_ENDTRACK) == 1; }));
    // The two ends of the diagonal plus the dragged point, which lies between them at index 1.
    ASSERT_EQ(profile.GetCount(), 3);
    // The control is 255 wide and 200 high, so the drop at (128, 30) means x = 128/255 and y = 1 -
    // 30/200 = 0.85, as y counts upwards. The tolerance is one pixel each way.
    EXPECT_NEAR(profile.GetPoint(1)->x, 128.0 / 255, 1.0 / 255);
    EXPECT_NEAR(profile.GetPoint(1)->y, 1 - 30.0 / 200, 1.0 / 200);
    // The curve now passes above the diagonal there.
    EXPECT_GT(profile.m_table[128], 160);
    // Leaves time for a second end notification to turn up, which the wait above would not have
    // noticed.
    VsTestPumpMessages(200);
    EXPECT_EQ(Count(WM_HSCROLL, TB_ENDTRACK), 1);
}

TEST_F(CurveWheelX11, ADragRoundTheWheelsRingTurnsTheHue)
{
    CWnd panel;
    ASSERT_TRUE(panel.Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(10, 10, 160, 210), &host, 1700));
    CColorWheelCtrl wheel;
    ASSERT_TRUE(wheel.CreateOverParent(&panel));
    wheel.SetColor(RGB(255, 0, 0));
    VsTestPumpMessages(50);
    // The panel is 150 wide and 200 high, so the ring takes the smaller side and its centre lies
    // at (75, 75), the point the drag below is built on.
    ASSERT_EQ(wheel.m_ringSize, 150);
    // Halfway between the inner and outer radius, so both ends of the drag lie on the ring itself.
    const int r = (wheel.m_inner + wheel.m_outer) / 2;
    // From the right of the centre (red) to below it (90 degrees).
    ASSERT_TRUE(VsXTestDrag(Screen(wheel, 75 + r, 75), Screen(wheel, 75, 75 + r)));
    // No drag is active before the press arrives either, so the hue must also have left 0 before
    // the drag counts as finished.
    ASSERT_TRUE(VsXTestWaitUntil([&] { return wheel.m_drag == CColorWheelCtrl::DRAG_NONE && wheel.m_hue != 0; }));
    VsTestPumpMessages(100);
    EXPECT_NEAR(wheel.m_hue, 90, 2);
    // Pure red has full saturation and value, and turning the ring changes neither, hence the two
    // 255s.
    EXPECT_EQ(wheel.m_committed, CColorWheelCtrl::HsvToColor(wheel.m_hue, 255, 255));
}

TEST_F(CurveWheelX11, TheStopChoosersCountdownBarRunsAndEndsInOneEndTrack)
{
    CBlackSlider chooser;
    ASSERT_TRUE(chooser.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 190, 32), &host, 1050));
    chooser.SetRange(0, 2, 3);
    for (const char16_t* label : {u"30 FPS", u"25 FPS", u"24 FPS"})
        chooser.AddStop(label, -1);
    chooser.SetValue(0, FALSE);
    VsTestPumpMessages(50);
    const auto start = std::chrono::steady_clock::now();
    // A click near the right end moves one stop, from 0 to 1, not to the last stop.
    ASSERT_TRUE(VsXTestClick(Screen(chooser, 170, 11)));
    // The bar grows while the countdown runs.
    ASSERT_TRUE(VsXTestWaitUntil([&] { return chooser.m_ticks >= 5; }, 2000));
    RECT rect{};
    ASSERT_TRUE(VsXTestScreenRect(chooser.m_hWnd, rect));
    std::vector<DWORD> pixels;
    ASSERT_TRUE(VsXTestGrabScreen(rect, pixels));
    const int width = rect.right - rect.left;
    const COLORREF c = CBlackSlider::CountdownColour();
    // A COLORREF keeps red in its low byte, while the grabbed pixels have red in bits 16 to 23, so
    // the channels are swapped before comparing.
    const DWORD barColour = (DWORD(GetRValue(c)) << 16) | (DWORD(GetGValue(c)) << 8) | GetBValue(c);
    int bar = 0;
    for (int x = 0; x < width; ++x)
        bar += pixels[static_cast<size_t>(width) * 18 + x] == barColour;
    EXPECT_GT(bar, 0);
    ASSERT_TRUE(VsXTestWaitUntil([&] { return Count(WM_HSCROLL, TB_ENDTRACK) == 1; }, 3000));
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_GE(elapsed, std::chrono::milliseconds(800));
    EXPECT_EQ(chooser.GetPosition(), 1);
    EXPECT_EQ(chooser.m_ticks, 0);
}

// The picker's own window, driven from another thread while DoBrowse waits.
TEST_F(CurveWheelX11, TheFolderPickerReturnsAFolderAndCancelGivesFalse)
{
    const std::filesystem::path top = std::filesystem::path(::testing::TempDir()) / "pickertop";
    std::filesystem::create_directories(top / "chosen");
    // Read before the thread starts and captured by value, so the thread can tell the picker's
    // window from the host's.
    const VsXWindow hostWindow = VsXTestWindowOf(host.m_hWnd);
    auto answer = [hostWindow](bool accept) {
        return std::thread([hostWindow, accept] {
            VsXTestWaitUntil([&] { const VsXWindow a = VsXTestActiveWindow(); return a != 0 && a != hostWindow; }, 8000);
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            if (accept) {
                for (char c : std::string("chosen"))
                    VsXTestKeysym(static_cast<unsigned long>(c));
                VsXTestKey(VK_RETURN);
            } else {
                VsXTestKey(VK_ESCAPE);
            }
        });
    };
    {
        CDirDialog dialog;
        dialog.m_strSelDir = CString(top.string());
        dialog.m_strTitle = u"Browse to Object Library";
        // DoBrowse blocks until the picker closes, so the thread that will press the keys has to
        // be running before the call.
        std::thread hand = answer(true);
        const BOOL chosen = dialog.DoBrowse();
        // Joined before the checks, so that the thread has ended before the dialog goes out of
        // scope.
        hand.join();
        EXPECT_TRUE(chosen);
        EXPECT_EQ(std::filesystem::path(dialog.m_strPath.ToUtf8()), top / "chosen");
    }
    {
        CDirDialog dialog;
        dialog.m_strSelDir = CString(top.string());
        std::thread hand = answer(false);
        EXPECT_FALSE(dialog.DoBrowse());
        hand.join();
        EXPECT_TRUE(dialog.m_strPath.IsEmpty());
    }
}

}  // namespace curve_wheel_x11_test
