// The signature canvas over a placeholder in a window, driven by mouse
// messages, and the magnifying buffer it paints through.

#include "objects/MemDCzoom.h"
#include "objects/SignatureDraw.h"

#include "platform/windowing/Windowing.h"

#include <gtest/gtest.h>

namespace signature_draw_test {

// Differs from the black and white the tests draw, so an untouched pixel can be told from a
// painted one.
constexpr COLORREF kBackground = RGB(10, 20, 30);

// A memory context of the size, filled with the background.
struct Target {
    Target(int width, int height)
    {
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateBitmap(width, height, 1, 32, nullptr);
        old = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, width, height, kBackground);
    }
    // The bitmap member is destroyed before dc, and GDI does not delete a bitmap that is still
    // selected, so the old one has to go back in first.
    ~Target() { dc.SelectObject(old); }
    CDC dc;
    CBitmap bitmap;
    CBitmap* old = nullptr;
};

TEST(MemDCzoom, ScalesTheAreaAndReducesTwiceTheSizeWithAveraging)
{
    Target target(100, 100);
    CRect area(10, 20, 50, 60);
    {
        // The constructor scales area in place, so the drawing below uses buffer coordinates: 10,
        // 20, 50, 60 become 20, 40, 100, 120. The inner block matters, because the buffer reaches
        // the target only when zoom is destroyed.
        CMemDCzoom zoom(&target.dc, area, 2.0);
        EXPECT_EQ(area, CRect(20, 40, 100, 120));
        EXPECT_TRUE(zoom.HasBuffer());
        zoom.FillSolidRect(&area, RGB(255, 255, 255));
        // Every other buffer column black: each target pixel averages one black and one white.
        for (int x = area.left; x < area.right; x += 2)
            zoom.FillSolidRect(x, area.top, 1, area.Height(), RGB(0, 0, 0));
        // Still the background, as the buffer has not been copied yet.
        EXPECT_EQ(target.dc.GetPixel(30, 30), kBackground);
    }
    // Target column 30 comes from buffer columns 60, which is black, and 61, which is white: (0 +
    // 255) / 2 is 127.5, hence the tolerance.
    const COLORREF mixed = target.dc.GetPixel(30, 40);
    EXPECT_NEAR(GetRValue(mixed), 127, 2);
    EXPECT_EQ(target.dc.GetPixel(9, 30), kBackground);
    // The right edge is exclusive: column 49 is the last one painted, so 50 keeps the background.
    EXPECT_EQ(target.dc.GetPixel(50, 30), kBackground);
}

TEST(MemDCzoom, AtZoomOneCopiesOneToOneAndOnAPrinterDrawsStraightThrough)
{
    Target target(100, 100);
    CRect area(10, 10, 30, 30);
    {
        CMemDCzoom zoom(&target.dc, area, 1.0);
        zoom.FillSolidRect(&area, RGB(255, 255, 255));
        zoom.SetPixel(15, 15, RGB(0, 0, 0));
    }
    // A single black pixel beside a white one shows that no averaging takes place at zoom 1.
    EXPECT_EQ(target.dc.GetPixel(15, 15), RGB(0, 0, 0));
    EXPECT_EQ(target.dc.GetPixel(16, 15), RGB(255, 255, 255));

    // Makes the memory context pass for a printer, so the constructor takes the path without a
    // buffer.
    target.dc.m_bPrinting = TRUE;
    CRect printed(5, 5, 20, 20);
    {
        CMemDCzoom zoom(&target.dc, printed, 2.0);
        EXPECT_FALSE(zoom.HasBuffer());
        // The area is scaled even without a buffer, so callers can use the same coordinates on
        // both paths.
        EXPECT_EQ(printed, CRect(10, 10, 40, 40));
        zoom.SetPixel(35, 35, RGB(1, 2, 3));
        // Drawn at once, in the caller's zoomed coordinates.
        EXPECT_EQ(target.dc.GetPixel(35, 35), RGB(1, 2, 3));
    }
    target.dc.m_bPrinting = FALSE;
}

TEST(MemDCzoom, APartKeepsTheWholeAreasCoordinatesAndOnlyItReachesTheTarget)
{
    Target target(100, 100);
    CRect area(10, 20, 50, 60);
    {
        // The part is given in target coordinates and doubled like the area. It is not moved to
        // the origin, so drawing code needs no offset: 20, 30, 30, 40 becomes 40, 60, 60, 80.
        CMemDCzoom zoom(&target.dc, area, 2.0, CRect(20, 30, 30, 40));
        EXPECT_EQ(area, CRect(20, 40, 100, 120));
        EXPECT_EQ(zoom.GetPart(), CRect(40, 60, 60, 80));
        // Clipped to the part.
        zoom.FillSolidRect(&area, RGB(255, 255, 255));
    }
    // One pixel inside the part, then one just beyond its left, right and bottom edges; all four
    // lie inside the whole area.
    EXPECT_EQ(target.dc.GetPixel(25, 35), RGB(255, 255, 255));
    EXPECT_EQ(target.dc.GetPixel(19, 35), kBackground);
    EXPECT_EQ(target.dc.GetPixel(30, 35), kBackground);
    EXPECT_EQ(target.dc.GetPixel(25, 40), kBackground);
    // A part outside the area has no buffer to draw into.
    CRect again(10, 20, 50, 60);
    // Uses a fresh rectangle because the first buffer has already scaled area. The part starts at
    // 70, past the area's right edge of 50 and its bottom edge of 60, so the two do not meet.
    CMemDCzoom outside(&target.dc, again, 2.0, CRect(70, 70, 80, 80));
    EXPECT_FALSE(outside.HasBuffer());
}

class SignatureDrawTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The frame deletes itself when its window goes.
        frame = new CFrameWnd;
        ASSERT_TRUE(frame->Create(nullptr, u"Signature", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300), nullptr, nullptr,
                                  0, nullptr));
        // At 200 x 200 a canvas pixel divided by 200 is the stored fraction, which the tests'
        // numbers rely on.
        ASSERT_TRUE(placeholder.Create(u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 200), frame, 1258));
        ASSERT_TRUE(canvas.CreateOver(frame, &placeholder));
    }
    void TearDown() override
    {
        // Destroying the frame takes its child windows with it, and the frame object then frees
        // itself, so no delete follows.
        if (frame && frame->m_hWnd)
            frame->DestroyWindow();
    }
    // Sent and not posted, so the canvas has handled the message when this returns and its strokes
    // can be checked at once. The coordinates are relative to the canvas.
    void Mouse(UINT message, int x, int y) { canvas.SendMessage(message, MK_LBUTTON, MAKELPARAM(x, y)); }

    CFrameWnd* frame = nullptr;
    CStatic placeholder;
    CSignatureDraw canvas;
};

TEST_F(SignatureDrawTest, TakesThePlaceholdersPlaceAndAClickLeavesOneStartPoint)
{
    EXPECT_FALSE(placeholder.IsWindowVisible());
    int width = 0, height = 0;
    canvas.GetCanvasSize(width, height);
    EXPECT_EQ(width, 200);
    EXPECT_EQ(height, 200);
    Mouse(WM_LBUTTONDOWN, 50, 100);
    Mouse(WM_LBUTTONUP, 50, 100);
    ASSERT_EQ(canvas.Strokes.GetCount(), 1);
    double x = 0, y = 0;
    EXPECT_EQ(canvas.Strokes.GetPoint(0, x, y), STROKE_START);
    // 50 / 200 is 0.25 and 100 / 200 is 0.5.
    EXPECT_DOUBLE_EQ(x, 0.25);
    EXPECT_DOUBLE_EQ(y, 0.5);
    // A release without a press on the canvas changes nothing.
    Mouse(WM_LBUTTONUP, 60, 60);
    EXPECT_EQ(canvas.Strokes.GetCount(), 1);
}

TEST_F(SignatureDrawTest, AStrokeIsSimplifiedOrFittedAndADisabledCanvasAddsNothing)
{
    struct Case {
        bool enabled;
        bool smooth;
    };
    for (const Case c : {Case{true, false}, Case{true, true}, Case{false, false}}) {
        // Names the failing case in the output: 2 is the plain stroke, 3 the smoothed one and 0
        // the disabled canvas.
        SCOPED_TRACE(c.enabled * 2 + c.smooth);
        canvas.EraseAll();
        canvas.DrawingEnabled = c.enabled;
        canvas.AutoSmooth = c.smooth;
        canvas.Smoothing = 1;
        Mouse(WM_LBUTTONDOWN, 10, 10);
        // A straight run simplifies to its two ends; an arc is fitted with cubics.
        for (int i = 1; i <= 40; ++i)
            Mouse(WM_MOUSEMOVE, 10 + i * 4, c.smooth ? 10 + (i * (40 - i)) / 10 : 10 + i * 2);
        // The last move of the straight run, i = 40, is already at (170, 90), so the release adds
        // no bend. The arc rises from y = 10 to 50 at i = 20 and comes back to 10 at i = 40.
        Mouse(WM_LBUTTONUP, 170, 90);
        const int count = canvas.Strokes.GetCount();
        if (!c.enabled) {
            EXPECT_EQ(count, 0);
            // With no records there is no first kind to check.
            continue;
        }
        EXPECT_EQ(canvas.Strokes.GetType(0), STROKE_START);
        if (c.smooth) {
            EXPECT_EQ(canvas.Strokes.GetType(1), STROKE_CUBIC);
            // Each cubic takes three records after the single start, so valid counts are 4, 7, 10
            // and so on.
            EXPECT_EQ((count - 1) % 3, 0);
        } else {
            EXPECT_EQ(count, 2);
            EXPECT_EQ(canvas.Strokes.GetType(1), STROKE_LINE);
        }
    }
}

TEST_F(SignatureDrawTest, TheBlueprintIsTintedAndCentredInTheZoomedCanvas)
{
    CISImageEx picture;
    ASSERT_EQ(picture.Create(100, 50, 24), 0u);
    std::fill(picture.GetBits(), picture.GetBits() + picture.ByteCount(), BYTE(0));
    canvas.SetBlueprint(picture);
    ASSERT_FALSE(canvas.Blueprint.IsEmpty());
    // The 200 pixel canvas is 400 wide at zoom 2. The 100 x 50 picture grows fourfold to fill that
    // width, and its height becomes 200.
    EXPECT_EQ(canvas.Blueprint.GetSize(), CSize(400, 200));
    // Black turns into the light blue, white stays white.
    const BYTE* p = canvas.Blueprint.GetBits();
    // Red comes first in these bits: the same three values appear below as RGB(175, 183, 255).
    EXPECT_EQ(p[0], 175);
    EXPECT_EQ(p[1], 183);
    EXPECT_EQ(p[2], 255);

    Target target(200, 200);
    canvas.PaintTo(&target.dc, CRect(0, 0, 200, 200));
    // 100 zoomed pixels of white above and below: 50 on the screen.
    EXPECT_EQ(target.dc.GetPixel(100, 25), RGB(255, 255, 255));
    EXPECT_EQ(target.dc.GetPixel(100, 100), RGB(175, 183, 255));
    EXPECT_EQ(target.dc.GetPixel(100, 175), RGB(255, 255, 255));
}

TEST_F(SignatureDrawTest, ACubicCutShortAtTheEndOfTheListIsNotDrawn)
{
    // Each call paints the current strokes, so a picture taken before records are added can be
    // compared with one taken after.
    auto paint = [&](Target& target) { canvas.PaintTo(&target.dc, CRect(0, 0, 200, 200)); };
    canvas.Strokes.AddPoint(0.1, 0.1, STROKE_START);
    canvas.Strokes.AddPoint(0.5, 0.1, STROKE_LINE);
    Target whole(200, 200);
    paint(whole);
    // A cubic needs three records and only two follow, so the list ends in the middle of a curve.
    canvas.Strokes.AddPoint(0.9, 0.9, STROKE_CUBIC);
    canvas.Strokes.AddPoint(0.1, 0.9, STROKE_CUBIC_REST);
    Target cut(200, 200);
    paint(cut);
    // Checks every third pixel in both directions, which is enough to meet a stray curve and keeps
    // the loop short.
    for (int y = 0; y < 200; y += 3) {
        for (int x = 0; x < 200; x += 3)
            ASSERT_EQ(cut.dc.GetPixel(x, y), whole.dc.GetPixel(x, y)) << x << "," << y;
    }
    // Lies on the line from (20, 20) to (100, 20), so the comparison above was not between two
    // empty pictures.
    EXPECT_EQ(whole.dc.GetPixel(60, 20), RGB(0, 0, 0));
}

TEST_F(SignatureDrawTest, PaintingInPartsGivesThePictureOfOneWholePaint)
{
    CISImageEx picture;
    ASSERT_EQ(picture.Create(60, 40, 24), 0u);
    // The bytes wrap round at 256 and give a busy pattern, so a part drawn even slightly out of
    // place shows up as different pixels.
    for (size_t i = 0; i < picture.ByteCount(); ++i)
        picture.GetBits()[i] = BYTE(i * 7);
    canvas.SetBlueprint(picture);
    // Straight runs, a cubic chain and lines that run out of the canvas.
    canvas.Strokes.AddPoint(0.1, 0.1, STROKE_START);
    // A zigzag from x = 0.1 to 0.91. It starts at pixel (20, 20), inside the region that the last
    // tiling paints pixel by pixel.
    for (int i = 1; i <= 30; ++i)
        canvas.Strokes.AddPoint(0.1 + i * 0.027, 0.1 + (i % 5) * 0.06, STROKE_LINE);
    canvas.Strokes.AddPoint(0.2, 0.9, STROKE_START);
    // Nine records make three joined cubics: records 3, 6 and 9 are the end points, back at y =
    // 0.9, and the others are control points.
    for (int i = 1; i <= 9; ++i)
        canvas.Strokes.AddPoint(0.2 + i * 0.08, 0.9 - (i % 3) * 0.2, STROKE_CUBIC);
    // Runs from pixel -20 to 220, so both ends are cut off by the canvas.
    canvas.Strokes.AddPoint(-0.1, 0.5, STROKE_START);
    canvas.Strokes.AddPoint(1.1, 0.45, STROKE_LINE);
    const CRect client(0, 0, 200, 200);
    Target whole(200, 200);
    canvas.PaintTo(&whole.dc, client);
    // Parts of odd sizes at odd places, and single pixels round a corner of
    // the first stroke, where the pen's round ends meet.
    struct Tiling {
        CRect region;
        CSize tile;
    };
    // 37 and 23 do not divide 200, so part borders fall on odd pixels as well as even ones.
    for (const Tiling t : {Tiling{client, CSize(37, 23)}, Tiling{client, CSize(64, 3)},
                           Tiling{CRect(14, 14, 30, 30), CSize(1, 1)}}) {
        SCOPED_TRACE(t.tile.cx);
        Target parts(200, 200);
        // The last tile of a row or column may stick out, so it is cut to the region: with a width
        // of 37 the last one starts at 185 and would reach 222.
        for (int y = t.region.top; y < t.region.bottom; y += t.tile.cy)
            for (int x = t.region.left; x < t.region.right; x += t.tile.cx)
                canvas.PaintTo(&parts.dc, client, CRect(CPoint(x, y), t.tile) & t.region);
        // Counting gives one failure with the number of wrong pixels in place of one failure for
        // each pixel.
        int differ = 0;
        for (int y = t.region.top; y < t.region.bottom; ++y)
            for (int x = t.region.left; x < t.region.right; ++x)
                differ += parts.dc.GetPixel(x, y) != whole.dc.GetPixel(x, y);
        EXPECT_EQ(differ, 0);
    }
    EXPECT_EQ(whole.dc.GetPixel(20, 20), RGB(0, 0, 0));
}

TEST_F(SignatureDrawTest, AStrokeStepRepaintsOnlyTheNewSegmentsBox)
{
    // A hidden window collects no update region, so the frame has to be shown. Painting at once
    // then clears what showing it left pending, and the rectangle read later belongs to the stroke
    // alone.
    frame->ShowWindow(SW_SHOW);
    canvas.UpdateWindow();
    CRect update;
    ASSERT_FALSE(canvas.GetUpdateRect(&update));
    Mouse(WM_LBUTTONDOWN, 50, 60);
    Mouse(WM_MOUSEMOVE, 58, 64);
    ASSERT_TRUE(canvas.GetUpdateRect(&update));
    // The segment from (50, 60) to (58, 64) with the pen round it, and no more.
    EXPECT_TRUE(update.PtInRect(CPoint(50, 60)));
    EXPECT_TRUE(update.PtInRect(CPoint(58, 64)));
    // The segment spans 58 - 50 = 8 pixels across and 64 - 60 = 4 down, with room for one pen
    // width on each side.
    EXPECT_LE(update.Width(), 8 + 2 * CSignatureDraw::kPenWidth);
    EXPECT_LE(update.Height(), 4 + 2 * CSignatureDraw::kPenWidth);
    canvas.UpdateWindow();
    CClientDC shown(&canvas);
    // The middle of the segment is black, and a point 8 pixels below it has kept the white of the
    // canvas.
    EXPECT_EQ(shown.GetPixel(54, 62), RGB(0, 0, 0));
    EXPECT_EQ(shown.GetPixel(54, 70), RGB(255, 255, 255));
    Mouse(WM_LBUTTONUP, 58, 64);
}

}  // namespace signature_draw_test
