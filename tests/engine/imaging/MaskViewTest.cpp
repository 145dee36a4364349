// The mask editor's view: the red tint of the mask over its picture, the
// overlay and its markers, the picture replaced under a kept mask; and the
// editor's strokes reaching the node's mask.

#include "engine/imaging/GeneralBrush.h"
#include "engine/imaging/MaskEditor.h"
#include "engine/imaging/MaskView.h"
#include "engine/imaging/QuickBitmap8.h"
#include "platform/windowing/Windowing.h"

#include <gtest/gtest.h>

namespace mask_view_test {

using namespace torvane;

void FillPixels(CQuickBitmap& image, int w, int h, BYTE b, BYTE g, BYTE r, BYTE a)
{
    image.Create(w, h);
    BYTE* p = image.GetBits();
    for (int i = 0; i < w * h; ++i, p += 4) {
        p[0] = b;
        p[1] = g;
        p[2] = r;
        p[3] = a;
    }
}

const BYTE* Px(const CQuickBitmap& image, int x, int y)
{
    return image.GetBits() + (static_cast<size_t>(y) * image.GetWidth() + x) * 4;
}


TEST(MaskView, TheMaskTintsRedByHalfItsValue)
{
    const struct {
        BYTE mask;
        BYTE b, g, r;
    } cases[] = {
        {255, 100 * 129 >> 8, 200 * 129 >> 8, (127 * 255 + 50 * 129) >> 8},
        {0, 100, 200, 50},
        {100, 100 * 206 >> 8, 200 * 206 >> 8, (50 * 255 + 50 * 206) >> 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mask));
        CMaskView view;
        CQuickBitmap image;
        FillPixels(image, 4, 3, 100, 200, 50, c.mask);
        view.SetImage(&image);
        const BYTE* d = Px(view.m_display, 2, 1);
        EXPECT_EQ(d[0], c.b);
        EXPECT_EQ(d[1], c.g);
        EXPECT_EQ(d[2], c.r);
    }
}

TEST(MaskView, ANewPictureOfTheSameSizeKeepsTheMaskAndANullOneChangesNothing)
{
    CMaskView view;
    CQuickBitmap first;
    FillPixels(first, 5, 4, 10, 20, 30, 0);
    view.SetImage(&first);
    BYTE* source = view.m_source.GetBits();
    source[(1 * 5 + 2) * 4 + 3] = 255;
    view.Compose(0, 0, 0, 0);

    CQuickBitmap second;
    FillPixels(second, 5, 4, 90, 90, 90, 7);
    view.SetImage(&second);
    EXPECT_EQ(Px(view.m_source, 2, 1)[3], 255);
    EXPECT_EQ(Px(view.m_source, 0, 0)[3], 0);
    EXPECT_EQ(Px(view.m_source, 0, 0)[0], 90);
    EXPECT_EQ(Px(view.m_display, 2, 1)[2], (127 * 255 + 90 * 129) >> 8);

    view.SetImage(nullptr);
    CQuickBitmap empty;
    view.SetImage(&empty);
    EXPECT_EQ(view.m_source.GetWidth(), 5);
    EXPECT_EQ(Px(view.m_source, 0, 0)[0], 90);

    // Another size: the picture's own alpha stands.
    CQuickBitmap third;
    FillPixels(third, 3, 3, 1, 2, 3, 9);
    view.SetImage(&third);
    EXPECT_EQ(Px(view.m_source, 1, 1)[3], 9);
}

TEST(MaskView, OverlayReplacesTheMaskAndDrawsItsMarkers)
{
    CMaskView view;
    CQuickBitmap image;
    FillPixels(image, 4, 4, 100, 100, 100, 0);
    view.SetImage(&image);
    view.m_overlayOn = 1;
    view.Compose(0, 0, 0, 0);
    ASSERT_EQ(view.m_overlay.GetWidth(), 4);
    BYTE* o = view.m_overlay.GetBits();
    // Pixel 0: the overlay's alpha as the mask; pixel 1: a green marker; pixel 2: a blue one.
    o[3] = 200;
    o[4 + 1] = 60;
    o[8 + 0] = 70;

    view.m_overlayMode = 0;
    view.Compose(0, 0, 0, 0);
    EXPECT_EQ(Px(view.m_display, 0, 0)[2], (100 * 255 + 100 * 156) >> 8);
    EXPECT_EQ(Px(view.m_display, 1, 0)[1], 100); // markers only with highlight

    view.m_highlight = 1;
    view.Compose(0, 0, 0, 0);
    const int m = 200 * 7 / 10;
    EXPECT_EQ(Px(view.m_display, 0, 0)[2], ((m / 2) * 255 + 100 * (256 - m / 2)) >> 8);
    EXPECT_EQ(Px(view.m_display, 1, 0)[1], 255);
    EXPECT_EQ(Px(view.m_display, 1, 0)[0], 50);
    EXPECT_EQ(Px(view.m_display, 2, 0)[0], 70);
    EXPECT_EQ(Px(view.m_display, 2, 0)[1], 50);

    // Mode 2 keeps the source's own mask.
    view.m_overlayMode = 2;
    view.Compose(0, 0, 0, 0);
    EXPECT_EQ(Px(view.m_display, 0, 0)[2], 100);
}

TEST(MaskView, ComposeStaysInsideItsRectangle)
{
    CMaskView view;
    CQuickBitmap image;
    FillPixels(image, 6, 6, 100, 100, 100, 0);
    view.SetImage(&image);
    BYTE* s = view.m_source.GetBits();
    for (int i = 0; i < 36; ++i)
        s[i * 4 + 3] = 255;
    view.Compose(-5, 2, 3, 99);
    EXPECT_EQ(Px(view.m_display, 0, 2)[0], 100 * 129 >> 8);
    EXPECT_EQ(Px(view.m_display, 2, 5)[0], 100 * 129 >> 8);
    EXPECT_EQ(Px(view.m_display, 3, 2)[0], 100);
    EXPECT_EQ(Px(view.m_display, 0, 1)[0], 100);
}

TEST(MaskEditor, StrokesPaintAndClearTheMaskAndReportEachOne)
{
    CWnd frame;
    ASSERT_TRUE(frame.CreateEx(0, nullptr, nullptr, WS_POPUP, 0, 0, 200, 200, nullptr, nullptr));
    CQuickBitmap background;
    FillPixels(background, 40, 40, 80, 80, 80, 255);
    CQuickBitmap8 mask;
    CGeneralBrush brush;
    brush.SetRadius(4);
    brush.SetSoftness(0);
    brush.SetStrength(100);
    brush.Build();
    int edited = 0;
    auto* editor = new CMaskEditor();
    ASSERT_TRUE(editor->Open(&frame, CRect(0, 0, 80, 80), &background, &mask, &brush, [&] { ++edited; }));
    // Unpainted: no tint even over an opaque picture.
    EXPECT_EQ(Px(editor->m_view.m_display, 10, 10)[2], 80);

    // Left: a stroke across the middle row of the view (view 80 → picture 40).
    editor->BeginStroke(CPoint(20, 40), false);
    editor->ContinueStroke(CPoint(60, 40));
    editor->EndStroke();
    EXPECT_EQ(edited, 1);
    ASSERT_EQ(mask.GetWidth(), 40);
    ASSERT_EQ(mask.GetHeight(), 40);
    // View row 40 is picture row 40 - 1 - 20 = 19 (rows stored bottom first).
    EXPECT_GT(mask.GetBits()[19 * 40 + 10], 200);
    EXPECT_GT(mask.GetBits()[19 * 40 + 30], 200);
    EXPECT_EQ(mask.GetBits()[2 * 40 + 10], 0);
    EXPECT_GT(Px(editor->m_view.m_display, 10, 19)[2], 80);

    // Right: the same place cleared.
    editor->BeginStroke(CPoint(20, 40), true);
    editor->EndStroke();
    EXPECT_EQ(edited, 2);
    EXPECT_EQ(mask.GetBits()[19 * 40 + 10], 0);
    EXPECT_GT(mask.GetBits()[19 * 40 + 30], 200);

    // A new picture of the same size keeps the painted mask.
    CQuickBitmap other;
    FillPixels(other, 40, 40, 10, 10, 10, 255);
    editor->SetImage(&other);
    EXPECT_GT(Px(editor->m_view.m_source, 30, 19)[3], 200);
    EXPECT_EQ(Px(editor->m_view.m_source, 30, 2)[3], 0);
    editor->DestroyWindow();
    delete editor;
    frame.DestroyWindow();
}

}  // namespace mask_view_test
