// Shapes and text drawn again at other places: a window repaints the same
// boxes and captions many times, and each copy must be the first one moved,
// cut by whatever clip the context has at that time.
#include "GdiTestCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace gdi_repeated_drawing_test {

// Side of the square canvases. Words and ExpectMoved loop up to it without asking the canvas for
// its size, so what they are given must be at least this large.
constexpr int kSide = 120;

// The picture of a canvas as words, for comparing whole drawings.
std::vector<uint32_t> Words(GdiTestCanvas& c)
{
    std::vector<uint32_t> out;
    // Masks off the top byte, so drawings are compared by colour and not by alpha.
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) out.push_back(c.At(x, y) & 0xFFFFFF);
    return out;
}

// The part of `moved` at (dx, dy) from each pixel of `first`, where both lie
// on the canvas, must equal it.
void ExpectMoved(GdiTestCanvas& first, GdiTestCanvas& moved, int dx, int dy)
{
    int differing = 0;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            // With dx = -50, columns 0 to 49 of the first canvas land left of the other one and
            // are skipped, leaving 70 columns to compare. Pixels of the moved canvas that have no
            // partner in the first are not looked at.
            const int mx = x + dx, my = y + dy;
            if (mx < 0 || my < 0 || mx >= kSide || my >= kSide) continue;
            differing += (first.At(x, y) & 0xFFFFFF) != (moved.At(mx, my) & 0xFFFFFF) ? 1 : 0;
        }
    EXPECT_EQ(differing, 0);
}

using Draw = std::function<void(HDC, int x, int y)>;

// One shape with the pen to draw it. The draw function takes the top left corner, so the same call
// can be repeated at other places.
struct ShapeCase {
    const char* name;
    int penStyle;
    int penWidth;
    Draw draw;
};

TEST(GdiRepeatedDrawing, ShapesDrawnElsewhereAreTheSamePixelsMoved)
{
    // The sizes keep each shape whole when it is drawn at (30, 30): the widest ends at 30 + 61 =
    // 91 and the tallest at 30 + 41 = 71, both below 120. For the dotted pen the pattern of dots
    // has to move along with the shape, not stay fixed to the canvas.
    const ShapeCase cases[] = {
        {"round box, one-pixel pen", PS_SOLID, 0, [](HDC dc, int x, int y) { RoundRect(dc, x, y, x + 61, y + 33, 12, 12); }},
        {"round box, wide pen", PS_SOLID, 3, [](HDC dc, int x, int y) { RoundRect(dc, x, y, x + 61, y + 33, 12, 12); }},
        {"round box, dotted pen", PS_DOT, 0, [](HDC dc, int x, int y) { RoundRect(dc, x, y, x + 50, y + 41, 9, 7); }},
        {"disc", PS_SOLID, 0, [](HDC dc, int x, int y) { Ellipse(dc, x, y, x + 9, y + 9); }},
        {"ring, wide pen", PS_SOLID, 2, [](HDC dc, int x, int y) { Ellipse(dc, x, y, x + 23, y + 17); }},
        {"no pen", PS_NULL, 0, [](HDC dc, int x, int y) { RoundRect(dc, x, y, x + 40, y + 20, 10, 10); }},
    };
    // The first two places hold the shapes whole. At x = -20 the left part is cut off, and at (90,
    // 95) the larger shapes run over the right and bottom edges, so partly visible copies are
    // covered too.
    const POINT places[] = {{5, 7}, {40, 61}, {-20, 30}, {90, 95}};
    for (const ShapeCase& shape : cases) {
        SCOPED_TRACE(shape.name);
        HPEN pen = CreatePen(shape.penStyle, shape.penWidth, RGB(32, 32, 32));
        HBRUSH brush = CreateSolidBrush(RGB(200, 120, 40));
        GdiTestCanvas first(kSide, kSide);
        SelectObject(first.dc, pen);
        SelectObject(first.dc, brush);
        shape.draw(first.dc, 30, 30);
        // Pen and brush stay the same for all places and just the canvas is new, as in a repaint.
        for (const POINT& at : places) {
            GdiTestCanvas moved(kSide, kSide);
            SelectObject(moved.dc, pen);
            SelectObject(moved.dc, brush);
            shape.draw(moved.dc, at.x, at.y);
            ExpectMoved(first, moved, at.x - 30, at.y - 30);
            // The stock objects go in before the canvas ends, so that pen and brush are free of
            // all contexts when they are deleted below.
            SelectObject(moved.dc, GetStockObject(BLACK_PEN));
            SelectObject(moved.dc, GetStockObject(WHITE_BRUSH));
        }
        SelectObject(first.dc, GetStockObject(BLACK_PEN));
        SelectObject(first.dc, GetStockObject(WHITE_BRUSH));
        DeleteObject(pen);
        DeleteObject(brush);
    }
}

TEST(GdiRepeatedDrawing, AShapeUnderAClipIsTheUnclippedShapeCut)
{
    HBRUSH brush = CreateSolidBrush(RGB(10, 150, 90));
    HPEN pen = CreatePen(PS_SOLID, 3, RGB(0, 0, 0));
    GdiTestCanvas whole(kSide, kSide);
    GdiTestCanvas clipped(kSide, kSide);
    for (GdiTestCanvas* c : {&whole, &clipped}) {
        SelectObject(c->dc, brush);
        SelectObject(c->dc, pen);
    }
    RoundRect(whole.dc, 10, 10, 100, 80, 24, 24);
    HRGN region = CreateRectRgn(0, 0, 50, 40);
    HRGN second = CreateRectRgn(70, 60, 120, 120);
    // The union of two separate rectangles is a clip that no single rectangle can describe, so the
    // shape has to be cut against several parts.
    CombineRgn(region, region, second, RGN_OR);
    SelectClipRgn(clipped.dc, region);
    RoundRect(clipped.dc, 10, 10, 100, 80, 24, 24);
    int inside = 0;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            // Repeats the region by hand: columns 0 to 49 of rows 0 to 39, and columns from 70 of
            // rows from 60. In the gap between, the canvas must still be white.
            const bool visible = (x < 50 && y < 40) || (x >= 70 && y >= 60);
            const uint32_t expected = visible ? whole.At(x, y) : GdiTestCanvas::Word(RGB(255, 255, 255));
            ASSERT_EQ(clipped.At(x, y) & 0xFFFFFF, expected & 0xFFFFFF) << x << ", " << y;
            inside += visible && (whole.At(x, y) & 0xFFFFFF) != 0xFFFFFF ? 1 : 0;
        }
    // Guards against passing on two blank canvases. The box meets the clip parts in 40 x 30 and 30
    // x 20 pixels, about 1800 less the rounded corners, so 500 leaves ample room.
    EXPECT_GT(inside, 500);
    for (GdiTestCanvas* c : {&whole, &clipped}) {
        SelectObject(c->dc, GetStockObject(WHITE_BRUSH));
        SelectObject(c->dc, GetStockObject(BLACK_PEN));
    }
    DeleteObject(region);
    DeleteObject(second);
    DeleteObject(brush);
    DeleteObject(pen);
}

TEST(GdiRepeatedDrawing, APolygonFillsAsItsPathFills)
{
    // The path bracket fills and outlines without keeping anything; a
    // polygon drawn again and again must give the same pixels.
    const POINT outline[] = {{3, 40}, {50, 2}, {97, 44}, {61, 90}, {40, 55}, {12, 88}};
    HBRUSH brush = CreateSolidBrush(RGB(90, 60, 200));
    // The canvases are new in each round while outline and brush stay, so later rounds repeat a
    // drawing already made.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        GdiTestCanvas shape(kSide, kSide);
        GdiTestCanvas path(kSide, kSide);
        for (GdiTestCanvas* c : {&shape, &path}) SelectObject(c->dc, brush);
        Polygon(shape.dc, outline, 6);
        // Inside the bracket Polygon just records a closed figure; the pixels come from
        // StrokeAndFillPath, with the same brush and the default pen used for the other canvas.
        BeginPath(path.dc);
        Polygon(path.dc, outline, 6);
        EndPath(path.dc);
        StrokeAndFillPath(path.dc);
        EXPECT_EQ(Words(shape), Words(path));
        for (GdiTestCanvas* c : {&shape, &path}) SelectObject(c->dc, GetStockObject(WHITE_BRUSH));
    }
    DeleteObject(brush);
}

// A negative height asks for a character height, a positive one for the cell height. The five
// letters are copied without a terminator, which the zeroed structure supplies. The caller deletes
// the font.
HFONT Font(LONG height)
{
    LOGFONT lf{};
    lf.lfHeight = height;
    std::char_traits<char16_t>::copy(lf.lfFaceName, u"Arial", 5);
    return CreateFontIndirect(&lf);
}

TEST(GdiRepeatedDrawing, TextDrawnElsewhereIsTheSamePixelsMoved)
{
    HFONT font = Font(-13);
    // These change which point of the text the given position stands for: its top left, the middle
    // of its baseline or its bottom right. The offset between two drawings stays the same.
    const UINT aligns[] = {TA_LEFT | TA_TOP, TA_CENTER | TA_BASELINE, TA_RIGHT | TA_BOTTOM};
    for (UINT align : aligns) {
        SCOPED_TRACE(align);
        GdiTestCanvas first(kSide, kSide);
        SelectObject(first.dc, font);
        // Just the glyphs are drawn, so a count of non-white pixels is a count of text pixels.
        SetBkMode(first.dc, TRANSPARENT);
        SetTextAlign(first.dc, align);
        TextOut(first.dc, 60, 50, u"Mismatch", 8);
        const std::vector<uint32_t> words = Words(first);
        // Without this an empty drawing would match all moved copies and the test would pass with
        // no text at all.
        EXPECT_GT(std::count_if(words.begin(), words.end(), [](uint32_t w) { return w != 0xFFFFFFu; }), 40);
        // The first place shifts the text by a single pixel; the others move it by (-43, 43) and
        // (50, -45), towards the edges of the canvas.
        for (const POINT at : {POINT{61, 50}, POINT{17, 93}, POINT{110, 5}}) {
            GdiTestCanvas moved(kSide, kSide);
            SelectObject(moved.dc, font);
            SetBkMode(moved.dc, TRANSPARENT);
            SetTextAlign(moved.dc, align);
            TextOut(moved.dc, at.x, at.y, u"Mismatch", 8);
            ExpectMoved(first, moved, at.x - 60, at.y - 50);
            SelectObject(moved.dc, GetStockObject(SYSTEM_FONT));
        }
        SelectObject(first.dc, GetStockObject(SYSTEM_FONT));
    }
    DeleteObject(font);
}

TEST(GdiRepeatedDrawing, RepeatedTextKeepsToItsClipRectangleAndBackground)
{
    HFONT font = Font(-20);
    // The second round repeats the text at the same place on a new canvas, so clip and background
    // must hold for a repeated drawing as well as for the first.
    for (int round = 0; round < 2; ++round) {
        GdiTestCanvas c(kSide, kSide);
        SelectObject(c.dc, font);
        SetBkMode(c.dc, OPAQUE);
        SetBkColor(c.dc, RGB(0, 0, 255));
        SetTextColor(c.dc, RGB(255, 0, 0));
        const RECT box{20, 20, 50, 60};
        // The text starts at x = 10, ten pixels left of the box, so the clip has to cut into it.
        // ETO_CLIPPED limits both glyphs and the opaque background to the box; ETO_OPAQUE is not
        // given, so the blue comes from the background mode.
        ExtTextOut(c.dc, 10, 25, ETO_CLIPPED, &box, u"Wide text", 9, nullptr);
        int outside = 0, background = 0;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                const COLORREF v = c.ColorAt(x, y);
                const bool in = x >= box.left && x < box.right && y >= box.top && y < box.bottom;
                // Outside the box anything but white is an error, whether it is text or
                // background.
                outside += !in && v != RGB(255, 255, 255) ? 1 : 0;
                background += in && v == RGB(0, 0, 255) ? 1 : 0;
            }
        EXPECT_EQ(outside, 0) << round;
        // The box has 30 * 40 = 1200 pixels. More than 100 must be pure blue, which shows that the
        // background was painted and not just the letters.
        EXPECT_GT(background, 100) << round;
        SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
    }
    DeleteObject(font);
}

}  // namespace gdi_repeated_drawing_test
