// The export preview panel: centring, the checkerboard cells, the alpha mask
// of the image's own size only, and a new image ending a drag.

#include "controls/ControlHost.h"
#include "exchange/DisplayDlg.h"
#include "platform/testsupport/TestInput.h"

#include <gtest/gtest.h>

#include <vector>

namespace display_dlg_test {

// Puts the panel in a host window at a fixed outer size of 200 x 100, on which the offsets and
// cell sizes expected below depend. Pixels builds a tightly packed image of three equal bytes per
// pixel.
class DisplayPanel : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host.Ok());
        ASSERT_TRUE(panel.Create(host.Wnd()));
        // 200 x 100 pixels with the border.
        panel.SetWindowPos(nullptr, 10, 10, 200, 100, SWP_NOZORDER);
        panel.ShowWindow(SW_SHOW);
        VsTestPumpMessages();
    }
    void TearDown() override { panel.DestroyWindow(); }

    static std::vector<BYTE> Pixels(int w, int h, BYTE value) { return std::vector<BYTE>(size_t(w) * h * 3, value); }

    ControlHost host;
    CDisplayDlg panel;
};

TEST_F(DisplayPanel, ImagesAreCentredWithEqualOverhang)
{
    struct Case {
        int w, h, x, y;
    };
    // Each offset is half of panel size minus image size: (200 - 50) / 2 = 75, (200 - 300) / 2 =
    // -50. For 201 the half of -1 is cut towards zero, so 0 and not -1.
    for (const Case& c : {Case{50, 20, 75, 40}, Case{300, 150, -50, -25}, Case{201, 101, 0, 0}}) {
        panel.SetImage(Pixels(c.w, c.h, 9).data(), c.w, c.h);
        EXPECT_EQ(panel.m_offsetX, c.x) << c.w;
        EXPECT_EQ(panel.m_offsetY, c.y) << c.w;
        EXPECT_FALSE(panel.m_blended);
    }
}

TEST_F(DisplayPanel, APanel200PixelsWideHas10PixelCells)
{
    EXPECT_EQ(CDisplayDlg::CellSize(200, 100), CSize(10, 5));
    const Shown shown = ShownPixels(panel);
    ASSERT_GE(shown.width, 40);
    // Client pixels, from the panel's top-left corner inside the border.
    EXPECT_EQ(shown.At(5, 2), ::Rgb(CDisplayDlg::kLightCell));
    // With cells of 10 x 5, x 15 is column 1 and y 2 is row 0; an odd sum is dark. At (15, 7)
    // column 1 and row 1 add up to 2, so light again.
    EXPECT_EQ(shown.At(15, 2), ::Rgb(CDisplayDlg::kDarkCell));
    EXPECT_EQ(shown.At(15, 7), ::Rgb(CDisplayDlg::kLightCell));
    EXPECT_EQ(shown.At(25, 2), ::Rgb(CDisplayDlg::kLightCell));
}

TEST_F(DisplayPanel, AMaskOfAnotherSizeChangesNothing)
{
    panel.SetImage(Pixels(4, 2, 50).data(), 4, 2);
    const std::vector<BYTE> wrong(3 * 2, 0);
    panel.SetAlphaMask(wrong.data(), 3, 2);
    EXPECT_FALSE(panel.m_blended);
    // Byte 3 is the alpha of the first stored pixel; had the all-zero mask been taken, it would be
    // 0.
    EXPECT_EQ(panel.m_image.GetBits()[3], 255);
    // The right size: rows reversed into the bottom-up image, drawn blended.
    const std::vector<BYTE> mask = {0, 0, 0, 0, 200, 200, 200, 200};
    panel.SetAlphaMask(mask.data(), 4, 2);
    EXPECT_TRUE(panel.m_blended);
    EXPECT_EQ(panel.m_image.GetBits()[3], 200);   // bottom row first
    // A row is 4 pixels of 4 bytes, so this is the first alpha of the second stored row, the
    // picture's top row.
    EXPECT_EQ(panel.m_image.GetBits()[4 * 4 + 3], 0);
}

TEST_F(DisplayPanel, ANewImageDuringADragRecentresAndEndsIt)
{
    panel.SetImage(Pixels(300, 150, 9).data(), 300, 150);
    VsTestMouse(panel.m_hWnd, WM_LBUTTONDOWN, CPoint(50, 50), MK_LBUTTON);
    VsTestMouse(panel.m_hWnd, WM_MOUSEMOVE, CPoint(60, 55), MK_LBUTTON);
    VsTestPumpMessages();
    // The pointer moved by (10, 5) from the press, which takes the centred -50, -25 to -40, -20.
    EXPECT_EQ(panel.m_offsetX, -40);
    EXPECT_EQ(panel.m_offsetY, -20);
    panel.SetImage(Pixels(300, 150, 9).data(), 300, 150);
    EXPECT_EQ(panel.m_offsetX, -50);
    // The move still carries the button flag, so the offsets stay put only because the new image
    // ended the drag.
    VsTestMouse(panel.m_hWnd, WM_MOUSEMOVE, CPoint(90, 80), MK_LBUTTON);
    VsTestPumpMessages();
    EXPECT_EQ(panel.m_offsetX, -50);
    EXPECT_EQ(panel.m_offsetY, -25);
    VsTestMouse(panel.m_hWnd, WM_LBUTTONUP, CPoint(90, 80));
}

}  // namespace display_dlg_test
