#pragma once
// The view fixture's frame shown on the real display, where the X server's
// test input reaches it: at (40, 40), placed by the window manager.

#include "../ViewFixture.h"

// The toolkit's headers before X11's, whose macros (Bool, None) take names
// the toolkit uses; the x11 tests of a unity batch include both.
#include "platform/uikit/Uikit.h"

#include "platform/testsupport/XTestInput.h"

namespace viewtest {

class ShownViewFixture : public ViewFixture {
protected:
    // The common case: an 800 x 600 frame shown once the fixture is set up.
    void SetUp() override
    {
        ASSERT_TRUE(VsXTestAvailable());
        ViewFixture::SetUp();
        ShowFrame(800, 600);
        VsTestPumpMessages(100);
    }
    // For a fixture that prepares more before the frame shows.
    void ShowFrame(int width, int height)
    {
        frame->MoveWindow(40, 40, width, height);
        frame->ShowWindow(SW_SHOW);
        ASSERT_TRUE(VsXTestWaitPlaced(frame->m_hWnd));
    }
    // The screen point of a canvas point.
    POINT Screen(CPoint canvas)
    {
        CPoint p = view->CanvasToDevicePoint(canvas);
        view->ClientToScreen(&p);
        return p;
    }
};

}  // namespace viewtest
