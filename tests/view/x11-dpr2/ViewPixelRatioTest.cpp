// The canvas view on a screen of two pixels per unit (the toolkit's scale
// factor 2 under Xvfb): the canvas outline stays one physical pixel wide and
// a bitmap object shown at 50 % lands pixel for pixel; the start page's
// texts fit the places its layout gave them.

#include "../ViewTestAccess.h"
#include "tests/app/ApplicationServices.h"
#include "view/StartPageFixture.h"
#include "view/ViewFixture.h"

#include "document/DrawingFixture.h"
#include "platform/windowing/WindowImage.h"
#include "view/StartPageLayout.h"

#include <gtest/gtest.h>

namespace view_pixel_ratio_test {

class ViewPixelRatioTest : public viewtest::ViewFixture {
protected:
    void PrepareDocument(CVistrelDoc& document) override
    {
        document.EditMode = 1;
        document.CanvasSize = CSize(300, 200);
        document.CanvasColor = RGB(255, 255, 255);
    }
    void Show(std::vector<DWORD>& pixels, int& width, int& height)
    {
        frame->ShowWindow(SW_SHOW);
        view->Invalidate(FALSE);
        view->UpdateWindow();
        ASSERT_TRUE(VsGrabWindowImage(view->m_hWnd, pixels, width, height));
    }
};

TEST_F(ViewPixelRatioTest, TheCanvasOutlineIsOnePhysicalPixelWide)
{
    std::vector<DWORD> pixels;
    int width = 0, height = 0;
    Show(pixels, width, height);
    CRect client;
    view->GetClientRect(&client);
    ASSERT_EQ(width, client.Width() * 2) << "the screen's ratio is 2";
    const CPoint origin = view->CanvasToDevicePoint(CPoint(0, 0));
    // Rows of physical pixels above the canvas's top edge that carry grey.
    int greyRows = 0;
    for (int y = 2 * origin.y - 4; y < 2 * origin.y; ++y) {
        int grey = 0;
        for (int x = 2 * origin.x; x < 2 * (origin.x + 300); ++x)
            grey += (pixels[size_t(y) * width + x] & 0xFFFFFF) == 0xC0C0C0;
        greyRows += grey > 0;
    }
    EXPECT_EQ(greyRows, 1);
}

TEST_F(ViewPixelRatioTest, ABitmapObjectAtHalfSizeLandsPixelForPixel)
{
    // A one-pixel checker the size of the canvas: any smoothing shows.
    const int w = 300, h = 200;
    std::vector<BYTE> bgra(size_t(w) * h * 4);
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) {
            BYTE* p = &bgra[(size_t(row) * w + col) * 4];
            const BYTE v = ((row + col) & 1) ? 255 : 0;
            p[0] = p[1] = p[2] = v;
            p[3] = 255;
        }
    auto object = std::make_unique<CDrawObject>();
    object->Type = OBJ_BITMAPC;
    object->Bitmap.CreateFromBGRA(bgra.data(), w, h);
    object->BitmapWidth = w;
    object->BitmapHeight = h;
    object->Box.Set(0, 0, w, h, 0);
    object->SetSize(w, h);
    Add(std::move(object));
    view->SetZoomScale(0.5f);
    std::vector<DWORD> pixels;
    int width = 0, height = 0;
    Show(pixels, width, height);
    const CPoint origin = view->CanvasToDevicePoint(CPoint(0, 0));
    // Still a one-pixel checker of pure black and white on the screen.
    auto at = [&](int x, int y) { return pixels[size_t(2 * origin.y + y) * width + 2 * origin.x + x] & 0xFFFFFF; };
    int bad = 0;
    for (int y = 4; y < h - 4; ++y)
        for (int x = 4; x < w - 4; ++x) {
            const DWORD p = at(x, y);
            bad += (p != 0 && p != 0xFFFFFF) || p == at(x + 1, y) || p == at(x, y + 1);
        }
    EXPECT_EQ(bad, 0);
}

class StartPagePixelRatioTest : public viewtest::StartPageFixture {};

// Measured in whole units, a line can come out a fraction narrower than it
// draws at two pixels per unit; its last word must not wrap out of sight
// ("click here:" was cut off the hint beside "Change Hot-Keys").
TEST_F(StartPagePixelRatioTest, TheHintBesideItsButtonFitsItsPlaceAsItIsDrawn)
{
    TestVistrelApp()->m_bShowHelp = 1;
    TestVistrelApp()->m_strHotKeyText[4] = u"Ctrl + Shift + 0";
    frame->ShowWindow(SW_SHOW);
    view->Invalidate(FALSE);
    view->UpdateWindow();
    const CStartPageLayout& page = ViewTestAccess(*view).StartPage();
    ASSERT_FALSE(page.hotKeyHint.IsRectEmpty());
    // Drawn into its place as the page draws it: the line wraps nowhere.
    CClientDC dc(view);
    CFont* old = dc.SelectObject(ViewTestAccess(*view).UiFont());
    CRect drawn(0, 0, page.hotKeyHint.Width(), 0);
    dc.DrawText(CStartPageLayout::kHotKeyHint, &drawn, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    EXPECT_LE(drawn.Height(), page.hotKeyHint.Height()) << "the hint wraps below its place";
    dc.SelectObject(old);
}

}  // namespace view_pixel_ratio_test
