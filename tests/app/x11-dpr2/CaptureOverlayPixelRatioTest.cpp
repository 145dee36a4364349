// The capture overlay on a screen of two pixels per unit (the toolkit's
// scale factor 2 under Xvfb): the frozen picture is shown one screen pixel
// per device pixel, and the pointer's positions, the selection and the cut
// are in the screen's own pixels.

#include "app/CaptureDlg.h"

#include "platform/testsupport/TestInput.h"
#include "platform/testsupport/XTestInput.h"
#include "platform/windowing/Windowing.h"

#include <gtest/gtest.h>

#include <vector>

namespace capture_overlay_pixel_ratio_test {

// A one-pixel checker tinted by position: any enlargement or smoothing shows.
DWORD Pattern(int x, int y)
{
    const BYTE v = ((x + y) & 1) ? 230 : 20;
    return RGB(v, BYTE(x & 0xFF), BYTE(y & 0xFF));
}

class PatternScreen : public ICaptureScreenServices {
public:
    std::vector<CRect> Monitors() override { return {CRect(0, 0, 1280, 1024)}; }
    CPoint PointerPosition() override { return CPoint(1200, 60); }
    bool Read(const CRect& area, BYTE* topRow, std::ptrdiff_t pitch) override
    {
        for (int y = 0; y < area.Height(); ++y)
            for (int x = 0; x < area.Width(); ++x) {
                const DWORD c = Pattern(area.left + x, area.top + y);
                BYTE* p = topRow + y * pitch + x * 4;
                p[0] = GetBValue(c), p[1] = GetGValue(c), p[2] = GetRValue(c), p[3] = 255;
            }
        return true;
    }
    HICON Cursor(CPoint* position) override
    {
        *position = CPoint(1200, 60);
        return nullptr;
    }
    // Read never fails, so there is no refusal to tell.
    CString Refusal() override { return {}; }
};

TEST(CaptureOverlayPixelRatio, ThePictureIsShownDotForDotAndTheCutIsInScreenPixels)
{
    ASSERT_TRUE(VsXTestAvailable());
    PatternScreen screen;
    SetCaptureScreenServices(&screen);
    // Away from the area checked (pixel 1200, 60): the cross follows the pointer.
    VsXTestMovePointer(POINT{600, 30});
    CCaptureDlg overlay;
    bool shownDotForDot = false;
    int wrong = -1;
    CPoint anchor(-1, -1), moving(-1, -1);
    CString label;
    VsSetDialogHook([&](CDialog& dialog) {
        auto& dlg = static_cast<CCaptureDlg&>(dialog);
        const RECT area{500, 300, 700, 420};
        std::vector<DWORD> pixels;
        // 0x00RRGGBB as the screen holds it.
        auto mismatches = [&] {
            if (!VsXTestGrabScreen(area, pixels)) return -1;
            int bad = 0;
            for (int y = area.top; y < area.bottom; ++y)
                for (int x = area.left; x < area.right; ++x) {
                    const DWORD c = Pattern(x, y);
                    const DWORD want = (DWORD(GetRValue(c)) << 16) | (DWORD(GetGValue(c)) << 8) | GetBValue(c);
                    bad += (pixels[size_t(y - area.top) * (area.right - area.left) + (x - area.left)] & 0xFFFFFF) !=
                           want;
                }
            return bad;
        };
        shownDotForDot = VsXTestWaitUntil([&] { return (wrong = mismatches()) == 0; }, 8000);
        // Press at one screen pixel, release and click at another: the pointer
        // goes to units of the program's screen, half the pixels.
        VsXTestMovePointer(POINT{200, 150});
        VsXTestWaitUntil([&] { return dlg.m_rcSel[0] == 400; }, 3000);
        VsXTestClick(POINT{200, 150});
        VsXTestWaitUntil([&] { return dlg.m_bStarted != 0; }, 3000);
        VsXTestMovePointer(POINT{300, 230});
        VsXTestWaitUntil([&] { return dlg.m_rcSel[2] == 600; }, 3000);
        anchor = CPoint(dlg.m_rcSel[0], dlg.m_rcSel[1]);
        moving = CPoint(dlg.m_rcSel[2], dlg.m_rcSel[3]);
        label = dlg.SizeLabel(nullptr);
        VsXTestClick(POINT{300, 230});
        VsXTestWaitUntil([&] { return !dlg.GetSafeHwnd() || !dlg.IsWindowVisible(); }, 3000);
    });
    const INT_PTR answer = overlay.DoModal();
    VsSetDialogHook(nullptr);
    SetCaptureScreenServices(nullptr);

    EXPECT_TRUE(shownDotForDot) << wrong << " pixels differ from the frozen picture";
    EXPECT_EQ(anchor, CPoint(400, 300));
    EXPECT_EQ(moving, CPoint(600, 460));
    EXPECT_EQ(label, CString(u" 200 x 160 "));
    ASSERT_EQ(answer, IDOK);
    ASSERT_EQ(overlay.m_nResultWidth, 200);
    ASSERT_EQ(overlay.m_nResultHeight, 160);
    // The cut is the screen's pixels from (400, 300) on.
    const BYTE* first = overlay.m_resultRGB.data();
    EXPECT_EQ(RGB(first[0], first[1], first[2]), Pattern(400, 300));
    const BYTE* last = first + (size_t(159) * 200 + 199) * 3;
    EXPECT_EQ(RGB(last[0], last[1], last[2]), Pattern(599, 459));
}

}  // namespace capture_overlay_pixel_ratio_test
