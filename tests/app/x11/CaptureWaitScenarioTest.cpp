// The program on a real display with its window in front: the full-screen
// hot-key pressed on the keyboard, with "Wait Before Capturing" at 0 and at
// 500 ms, captures the screen without any pixel of the program's own window
// or of the frame the window manager drew around it; the capture equals the
// screen another client reads while the program's window is minimised.

#include "ProgramScenario.h"
#include "UserDialogs.h"

#include "app/Resource.h"
#include "platform/framework/Profile.h"
#include "platform/uikit/KitPaneManager.h"
#include "platform/windowing/SystemMetrics.h"

#include <chrono>
#include <thread>

namespace capture_wait_scenario_test {

class CaptureWaitScenario : public ProgramScenario {
protected:
    void PrepareSettings(CProfile& settings) override
    {
        settings.WriteProfileInt(u"Settings", u"Cursor", 0);
        settings.WriteProfileInt(u"Send", u"Disk", 0);
    }
    // With our window in front, the full-screen hot-key from the keyboard,
    // until the document holds the whole screen.
    void PressFullScreenKey(VsXWindow main)
    {
        const int width = ::GetSystemMetrics(SM_CXSCREEN), height = ::GetSystemMetrics(SM_CYSCREEN);
        CVistrelDoc* doc = Doc();
        ASSERT_TRUE(VsXTestActivate(main));
        ASSERT_TRUE(VsXTestWaitActive(main, 10000));
        doc->CaptureWidth = 0;
        Act([&] { VsXTestKey('3', kXTestControl | kXTestShift, 100); },
            [&] { return doc->CaptureWidth == width && doc->CaptureHeight == height; });
        ASSERT_EQ(doc->CaptureWidth, width);
    }
};

TEST_F(CaptureWaitScenario, TheFullScreenHotKeyCapturesNoPixelOfTheProgramsWindowAtEachWait)
{
    const VsXWindow main = VsXTestWindowOf(frame->m_hWnd);
    const int width = ::GetSystemMetrics(SM_CXSCREEN), height = ::GetSystemMetrics(SM_CYSCREEN);
    CVistrelDoc* doc = Doc();
    ASSERT_NE(doc, nullptr);
    std::vector<std::vector<BYTE>> captures;
    for (const int wait : {0, 500}) {
        SCOPED_TRACE(wait);
        doc->CaptureDelay = wait;
        ASSERT_TRUE(Settled([&] { return VsXTestIsMapped(main); }));
        ASSERT_NO_FATAL_FAILURE(PressFullScreenKey(main));
        captures.push_back(doc->CaptureImage);
    }

    // The same screen as another client reads it with our window minimised.
    frame->ShowWindow(SW_SHOWMINNOACTIVE);
    ASSERT_TRUE(Settled([&] { return !VsXTestIsMapped(main); }));
    Sleep(500);
    std::vector<DWORD> screen;
    ASSERT_TRUE(VsXTestGrabScreen(RECT{0, 0, width, height}, screen));
    ASSERT_EQ(screen.size(), size_t(width) * height);
    for (const std::vector<BYTE>& captured : captures) {
        ASSERT_EQ(captured.size(), size_t(width) * height * 3);
        int differing = 0, firstX = -1, firstY = -1;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const BYTE* c = &captured[(size_t(y) * width + x) * 3];
                const DWORD s = screen[size_t(y) * width + x];
                if (c[0] != BYTE(s >> 16) || c[1] != BYTE(s >> 8) || c[2] != BYTE(s)) {
                    if (!differing++)
                        firstX = x, firstY = y;
                }
            }
        EXPECT_EQ(differing, 0) << "capture " << (&captured - &captures[0]) << ": first at (" << firstX << ", "
                                << firstY << ")";
    }
}

// The Options pane floats over the middle of the screen, above the main
// window: the full-screen hot-key captures the screen without a pixel of
// either, and the pane comes back where it floated.
TEST_F(CaptureWaitScenario, AFloatingPaneLeavesNoPixelInTheCaptureAndComesBack)
{
    const VsXWindow main = VsXTestWindowOf(frame->m_hWnd);
    const int width = ::GetSystemMetrics(SM_CXSCREEN), height = ::GetSystemMetrics(SM_CYSCREEN);
    CVistrelDoc* doc = Doc();
    ASSERT_NE(doc, nullptr);
    doc->CaptureDelay = 0;
    CKitPane* pane = frame->GetPaneManager()->FindPane(ID_PANE_OPTIONS);
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(Settled([&] { return pane->IsWindowVisible() != FALSE; }));
    CRect docked;
    pane->GetWindowRect(&docked);
    Act([&] { VsXTestDrag(CPoint(docked.left + 30, docked.top + 8), CPoint(width / 2, height / 3), 20); },
        [&] { return pane->IsFloating() != FALSE; });
    ASSERT_TRUE(pane->IsFloating()) << "the pane floats";
    RECT floated{};
    ASSERT_TRUE(Settled([&] { return VsXTestScreenRect(pane->m_hWnd, floated) && floated.right > floated.left; }));
    VsTestPumpMessages(300);
    ASSERT_TRUE(VsXTestScreenRect(pane->m_hWnd, floated));

    ASSERT_NO_FATAL_FAILURE(PressFullScreenKey(main));
    const std::vector<BYTE> captured = doc->CaptureImage;
    ASSERT_EQ(captured.size(), size_t(width) * height * 3);

    // Back as it was: floating, shown, where it floated.
    RECT back{};
    EXPECT_TRUE(Settled([&] {
        return pane->IsFloating() && VsXTestScreenRect(pane->m_hWnd, back) && back.left == floated.left &&
               back.top == floated.top;
    })) << "the pane is back at (" << back.left << ", " << back.top << "), floated at (" << floated.left << ", "
        << floated.top << ")";

    // The screen as another client reads it with neither window on it.
    frame->ShowPane(ID_PANE_OPTIONS, FALSE);
    frame->ShowWindow(SW_SHOWMINNOACTIVE);
    ASSERT_TRUE(Settled([&] { return !VsXTestIsMapped(main) && !pane->IsWindowVisible(); }));
    Sleep(500);
    std::vector<DWORD> screen;
    ASSERT_TRUE(VsXTestGrabScreen(RECT{0, 0, width, height}, screen));
    ASSERT_EQ(screen.size(), size_t(width) * height);
    int differing = 0, inPane = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const BYTE* c = &captured[(size_t(y) * width + x) * 3];
            const DWORD s = screen[size_t(y) * width + x];
            if (c[0] != BYTE(s >> 16) || c[1] != BYTE(s >> 8) || c[2] != BYTE(s)) {
                ++differing;
                inPane += x >= floated.left && x < floated.right && y >= floated.top && y < floated.bottom;
            }
        }
    EXPECT_EQ(inPane, 0) << "pixels of the floating pane in the capture";
    EXPECT_EQ(differing, 0);
}

}  // namespace capture_wait_scenario_test
