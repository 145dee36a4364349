// The blur dialog's radius slider under a real pointer: the preview stays as
// it is while the thumb is dragged and is computed once, on release.

#include "effects/GaussianBlurDlg.h"
#include "platform/framework/Profile.h"

#include "platform/testsupport/TestInput.h"
#include "platform/testsupport/XTestInput.h"

#include <gtest/gtest.h>

#include <vector>

namespace bitmap_dialogs_x11_test {

// Rows are identical, and x / 2 makes the stripes two pixels wide: x = 0 and 1 give 10, x = 2 and
// 3 give 250. Such hard edges change visibly when blurred.
std::vector<BYTE> Stripes(int width, int height)
{
    std::vector<BYTE> p(size_t(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            BYTE* q = &p[(size_t(y) * width + x) * 4];
            q[0] = q[1] = q[2] = (x / 2) % 2 ? 250 : 10;
            q[3] = 255;
        }
    return p;
}

POINT OnScreen(CWnd& wnd, int x, int y)
{
    CPoint p(x, y);
    wnd.ClientToScreen(&p);
    return POINT{p.x, p.y};
}


TEST(BitmapDialogsX11, ABlurSliderDragRecomputesOnlyOnRelease)
{
    ASSERT_TRUE(VsXTestAvailable());
    // Writing a null value removes the key, so settings stored by an earlier run cannot decide
    // where the slider starts.
    for (const char16_t* key : {u"Radius", u"Amount", u"Tresh"})
        AfxGetAppProfile().WriteProfileString(u"GausBl", key, nullptr);
    const int width = 48, height = 32;
    const std::vector<BYTE> source = Stripes(width, height);
    std::vector<BYTE> dest(source.size());
    CGaussianBlurDlg dialog;
    // The dialog is given bare pointers, so both vectors must keep their size and outlive DoModal.
    dialog.m_pSource = source.data();
    dialog.m_pDest = dest.data();
    dialog.m_width = width;
    dialog.m_height = height;
    const VsDialogHook saved = VsSetDialogHook([&](CDialog& d) {
        ASSERT_TRUE(VsXTestWaitActive(VsXTestWindowOf(d.m_hWnd)));
        ASSERT_TRUE(VsXTestWaitPlaced(d.m_hWnd));
        CSliderEx& slider = dialog.m_radiusSlider;
        CRect track;
        slider.GetClientRect(&track);
        // A copy, because the dialog writes its preview into dest itself.
        const std::vector<BYTE> opening = dest;
        const int y = track.Height() / 2;
        ASSERT_TRUE(VsXTestMovePointer(OnScreen(slider, 4, y)));
        ASSERT_TRUE(VsXTestButton(1, true));
        for (int step = 1; step <= 6; ++step) {
            // The steps are eighths of the track less a margin of 4 at each end: for a width of
            // 208 the pointer goes from 29 to 154, about three quarters along.
            ASSERT_TRUE(VsXTestMovePointer(OnScreen(slider, 4 + step * (track.Width() - 8) / 8, y)));
            VsTestPumpMessages(30);
        }
        ASSERT_TRUE(VsXTestWaitUntil([&] { return slider.m_nPos > 40; }));
        EXPECT_EQ(dest, opening);  // moved, not yet released
        ASSERT_TRUE(VsXTestButton(1, false));
        ASSERT_TRUE(VsXTestWaitUntil([&] { return dest != opening; }));
        std::vector<BYTE> expected(source.size());
        // The slider counts in tenths, so position 75 stands for a radius of 7.5. Amount and
        // threshold come from the dialog, so the direct call uses the same settings as the
        // preview.
        CGaussianBlurDlg::ApplyFilter(CGaussianBlurDlg::MODE_BLUR, source.data(), expected.data(), width, height,
                                      slider.m_nPos / 10.0, dialog.m_amount, dialog.m_threshold);
        EXPECT_EQ(dest, expected);
        d.EndDialog(IDCANCEL);
    });
    dialog.DoModal();
    VsSetDialogHook(saved);
}

}  // namespace bitmap_dialogs_x11_test
