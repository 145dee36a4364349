// Drawing at two pixels per device unit, as into a window's back image at a
// device pixel ratio of 2: calls in units, pixels at the finer grid.

#include <gtest/gtest.h>

#include "GdiTestCanvas.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiSurface.h"
#include "platform/windowing/Resources.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace gdi_scale_test {

constexpr COLORREF kInk = RGB(0, 0, 0);
// Equal to the 0x00FFFFFF words ScaledCanvas starts with, so pixels no test has drawn on count as
// paper in Count and InkBox.
constexpr COLORREF kPaper = RGB(255, 255, 255);

// width x height units, each 2 x 2 pixels of 32-bit memory.
class ScaledCanvas {
public:
    // w_ and h_ are pixel counts, twice the units asked for. They must stay declared before
    // pixels_, because members are initialised in declaration order and the vector's size comes
    // from them: 6 x 4 units give 12 x 8 = 96 words.
    ScaledCanvas(int width, int height) : w_(width * 2), h_(height * 2), pixels_(size_t(w_) * h_, 0x00FFFFFFu)
    {
        // The context draws straight into pixels_, top row first with w_ * 4 bytes to a row, so
        // the vector must not be resized while dc lives. The last argument is the number of pixels
        // per unit in both directions.
        dc = VsCreateDCOnPixels(reinterpret_cast<BYTE*>(pixels_.data()), w_ * 4, w_, h_, 2);
    }
    ~ScaledCanvas()
    {
        // Whatever a test left selected goes with the context.
        DeleteObject(SelectObject(dc, GetStockObject(BLACK_PEN)));
        // A selected object cannot be deleted, so a stock object takes its place first. This
        // covers pen and brush alone: a test that selects a font or a bitmap has to take it out
        // itself.
        DeleteObject(SelectObject(dc, GetStockObject(WHITE_BRUSH)));
        // The destructor body runs before the members are destroyed, so pixels_ still exists when
        // the context goes.
        DeleteDC(dc);
    }
    // A copy would hold the same dc, which both destructors would then delete, while it still drew
    // into the first canvas's pixels.
    ScaledCanvas(const ScaledCanvas&) = delete;
    ScaledCanvas& operator=(const ScaledCanvas&) = delete;

    // x and y are pixels here, not units: unit (5, 0) begins at pixel (10, 0).
    COLORREF PixelAt(int x, int y) const
    {
        // Memory words are 0x00RRGGBB but a COLORREF keeps red in its low byte, so the channels
        // are taken apart and put together again: 0x00FF0000 becomes RGB(255, 0, 0). The top byte
        // is ignored.
        const uint32_t v = pixels_[size_t(y) * w_ + x];
        return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    }
    // Pixel rows, '#' for the colour, '.' elsewhere.
    std::string Picture(COLORREF ink) const
    {
        std::string s;
        for (int y = 0; y < h_; ++y) {
            for (int x = 0; x < w_; ++x) s += PixelAt(x, y) == ink ? '#' : '.';
            s += '\n';
        }
        return s;
    }
    // Counts pixels, so a fully painted unit adds 4.
    int Count(COLORREF ink) const
    {
        int n = 0;
        for (int y = 0; y < h_; ++y) {
            for (int x = 0; x < w_; ++x) n += PixelAt(x, y) == ink;
        }
        return n;
    }
    int PixelWidth() const { return w_; }
    int PixelHeight() const { return h_; }

    HDC dc = nullptr;

private:
    int w_;
    int h_;
    std::vector<uint32_t> pixels_;
};

// Selects both objects and deletes the ones they replace, so the context becomes the holder of
// what is passed in and ~ScaledCanvas deletes it at the end. Callers therefore keep no handle to
// clean up, and must not need the former pen or brush again. Deleting a stock object, as happens
// on a fresh context, does no harm.
void Select(HDC dc, HGDIOBJ pen, HGDIOBJ brush)
{
    DeleteObject(SelectObject(dc, pen));
    DeleteObject(SelectObject(dc, brush));
}

TEST(GdiScale, TheProgramSeesUnitsWhereThePixelsAreFiner)
{
    ScaledCanvas canvas(30, 20);
    EXPECT_EQ(GetDeviceCaps(canvas.dc, HORZRES), 30);
    EXPECT_EQ(GetDeviceCaps(canvas.dc, VERTRES), 20);
    // The resolution stays at 96 rather than 192, so a program that works out font sizes from it
    // does not double them a second time.
    EXPECT_EQ(GetDeviceCaps(canvas.dc, LOGPIXELSX), 96);
    SetViewportOrgEx(canvas.dc, 3, 4, nullptr);
    POINT p{5, 6};
    // The origin is added in units: 5 + 3 = 8 and 6 + 4 = 10. Device coordinates at the pixel grid
    // would have given 16 and 20.
    LPtoDP(canvas.dc, &p, 1);
    EXPECT_EQ(p.x, 8);
    EXPECT_EQ(p.y, 10);
    DPtoLP(canvas.dc, &p, 1);
    EXPECT_EQ(p.x, 5);
    EXPECT_EQ(p.y, 6);
    RECT box{};
    // The clip box is logical, so the shifted origin is subtracted from the 30 x 20 surface: 0 - 3
    // = -3 on the left, 30 - 3 = 27 on the right, 20 - 4 = 16 at the bottom.
    EXPECT_EQ(GetClipBox(canvas.dc, &box), SIMPLEREGION);
    EXPECT_EQ(box.left, -3);
    EXPECT_EQ(box.top, -4);
    EXPECT_EQ(box.right, 27);
    EXPECT_EQ(box.bottom, 16);
}

TEST(GdiScale, FillsCoverEveryPixelOfTheirUnits)
{
    ScaledCanvas canvas(6, 4);
    const RECT r{1, 1, 4, 3};
    HBRUSH black = CreateSolidBrush(kInk);
    // Right and bottom are exclusive in units: columns 1 to 3 and rows 1 to 2 become pixels 2 to 7
    // and 2 to 5, which is 6 x 4 = 24 pixels.
    FillRect(canvas.dc, &r, black);
    DeleteObject(black);
    EXPECT_EQ(canvas.Picture(kInk),
              "............\n"
              "............\n"
              "..######....\n"
              "..######....\n"
              "..######....\n"
              "..######....\n"
              "............\n"
              "............\n");
    EXPECT_EQ(GetPixel(canvas.dc, 3, 2), kInk);
    EXPECT_EQ(GetPixel(canvas.dc, 4, 2), kPaper);
    // One SetPixel paints the whole unit, pixels 10 to 11 of rows 0 to 1, hence the 4 added to the
    // count below.
    SetPixel(canvas.dc, 5, 0, kInk);
    EXPECT_EQ(canvas.PixelAt(10, 0), kInk);
    EXPECT_EQ(canvas.PixelAt(11, 1), kInk);
    EXPECT_EQ(canvas.Count(kInk), 24 + 4);
}

// Widths 0 and 1 both give a line one pixel thick, on the first of the unit's two pixel rows.
// Width 3 scales to 6 pixels spread around the unit: rows 6 to 11, which are units 3, 4 and 5.
TEST(GdiScale, OneUnitPensDrawOneDevicePixelAndWiderPensGrow)
{
    struct Case {
        int penWidth;
        int rows;  // pixel rows a horizontal line covers
        int firstRow;
    };
    // The line runs along unit row 4: pixels 8 and 9.
    const Case cases[] = {{0, 1, 8}, {1, 1, 8}, {3, 6, 6}};
    for (const Case& c : cases) {
        ScaledCanvas canvas(12, 10);
        Select(canvas.dc, CreatePen(PS_SOLID, c.penWidth, kInk), GetStockObject(NULL_BRUSH));
        MoveToEx(canvas.dc, 2, 4, nullptr);
        LineTo(canvas.dc, 9, 4);
        int top = -1;
        int rows = 0;
        for (int y = 0; y < canvas.PixelHeight(); ++y) {
            // Column 10 belongs to unit 5, in the middle of the line, so the shape of a wide pen's
            // ends does not affect the count.
            if (canvas.PixelAt(10, y) == kInk) {
                if (top < 0) top = y;
                ++rows;
            }
        }
        EXPECT_EQ(rows, c.rows) << c.penWidth;
        EXPECT_EQ(top, c.firstRow) << c.penWidth;
        // Along the line every pixel of units 2 to 8, none of unit 9.
        if (c.penWidth <= 1) {
            for (int x = 0; x < canvas.PixelWidth(); ++x)
                EXPECT_EQ(canvas.PixelAt(x, 8) == kInk, x >= 4 && x < 18) << x;
        }
    }
}

// The box of units 1 to 3 is 6 x 6 pixels. A one-pixel outline takes 20 of the 36 and leaves 4 x 4
// = 16 to the brush, with no gap between the two.
TEST(GdiScale, RectangleOutlineHugsItsBoxAndTheBrushFillsTheRest)
{
    ScaledCanvas canvas(5, 4);
    Select(canvas.dc, CreatePen(PS_SOLID, 1, kInk), CreateSolidBrush(RGB(0, 0, 255)));
    Rectangle(canvas.dc, 1, 1, 4, 4);
    EXPECT_EQ(canvas.Picture(kInk),
              "..........\n"
              "..........\n"
              "..######..\n"
              "..#....#..\n"
              "..#....#..\n"
              "..#....#..\n"
              "..#....#..\n"
              "..######..\n");
    EXPECT_EQ(canvas.Count(RGB(0, 0, 255)), 16);
}

TEST(GdiScale, ClipRegionsAreUnitsToTheProgramAndPixelsInside)
{
    ScaledCanvas canvas(8, 4);
    HRGN region = CreateRectRgn(2, 1, 5, 3);
    // The context takes a copy of the region, so the handle stays with the test and the
    // ExcludeClipRect below does not change it.
    SelectClipRgn(canvas.dc, region);
    ExcludeClipRect(canvas.dc, 3, 1, 4, 2);
    HBRUSH black = CreateSolidBrush(kInk);
    const RECT all{0, 0, 8, 4};
    FillRect(canvas.dc, &all, black);
    DeleteObject(black);
    EXPECT_EQ(canvas.Picture(kInk),
              "................\n"
              "................\n"
              "....##..##......\n"
              "....##..##......\n"
              "....######......\n"
              "....######......\n"
              "................\n"
              "................\n");
    // GetClipRgn fills a region that already exists, so an empty one is made first. Its result of
    // 1 says that a clip region is set.
    HRGN read = CreateRectRgn(0, 0, 0, 0);
    ASSERT_EQ(GetClipRgn(canvas.dc, read), 1);
    HRGN expected = CreateRectRgn(2, 1, 5, 3);
    HRGN hole = CreateRectRgn(3, 1, 4, 2);
    // The expected region is built in units, 2..5 x 1..3 less the hole 3..4 x 1..2. A region
    // handed back in pixels would have doubled coordinates and not compare equal.
    CombineRgn(expected, expected, hole, RGN_DIFF);
    EXPECT_TRUE(EqualRgn(read, expected));
    RECT box{};
    // The box is the bounds of the region, so the hole does not narrow it, whereas PtVisible below
    // does see the hole at (3, 1).
    GetClipBox(canvas.dc, &box);
    EXPECT_EQ(box.left, 2);
    EXPECT_EQ(box.right, 5);
    EXPECT_TRUE(PtVisible(canvas.dc, 2, 2));
    EXPECT_FALSE(PtVisible(canvas.dc, 3, 1));
    for (HRGN r : {region, read, expected, hole}) DeleteObject(r);
}

TEST(GdiScale, BlitsBetweenScalesKeepUnitsAndHairlines)
{
    // A bitmap of one pixel per unit goes up doubled.
    GdiTestCanvas bitmap(3, 2, kPaper, true);
    // Written straight into the bitmap's memory. Source pixel (0, 0) lands on unit (1, 1), which
    // is pixels 2 to 3 in both directions, and (2, 1) on unit (3, 2).
    bitmap.At(0, 0) = GdiTestCanvas::Word(kInk);
    bitmap.At(2, 1) = GdiTestCanvas::Word(kInk);
    ScaledCanvas window(4, 3);
    ASSERT_TRUE(BitBlt(window.dc, 1, 1, 3, 2, bitmap.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(window.Picture(kInk),
              "........\n"
              "........\n"
              "..##....\n"
              "..##....\n"
              "......##\n"
              "......##\n");
    // The window read back into a bitmap: each unit by its first pixel, so a
    // one-pixel line drawn there survives the copy.
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HGDIOBJ old = SelectObject(window.dc, pen);
    MoveToEx(window.dc, 0, 0, nullptr);
    // The line fills pixel row 0 alone and leaves row 1 of the same units white. Sampling the
    // second row, or mixing the four pixels, would lose or dilute the red.
    LineTo(window.dc, 4, 0);
    SelectObject(window.dc, old);
    DeleteObject(pen);
    GdiTestCanvas copy(4, 3, RGB(0, 255, 0), true);
    ASSERT_TRUE(BitBlt(copy.dc, 0, 0, 4, 3, window.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(copy.Picture(RGB(255, 0, 0)), "####\n....\n....\n");
    EXPECT_EQ(copy.Picture(kInk), "....\n.#..\n...#\n");
}

TEST(GdiScale, DibTransfersCoverTheirUnits)
{
    const uint32_t dib[4] = {0x000000, 0xFFFFFF, 0xFFFFFF, 0x000000};
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 2;
    // A negative height means the rows run from the top, so dib[0] is the upper left pixel and the
    // two black words lie on the falling diagonal.
    info.bmiHeader.biHeight = -2;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    ScaledCanvas canvas(3, 3);
    // The result counts scan lines of the source, 2, not the 4 pixel rows they cover on the
    // canvas.
    ASSERT_EQ(SetDIBitsToDevice(canvas.dc, 1, 1, 2, 2, 0, 0, 0, 2, dib, &info, DIB_RGB_COLORS), 2);
    EXPECT_EQ(canvas.Picture(kInk),
              "......\n"
              "......\n"
              "..##..\n"
              "..##..\n"
              "....##\n"
              "....##\n");
}

// The box of the pixels not in the paper's colour: left, top, right, bottom (exclusive).
RECT InkBox(int width, int height, const std::function<COLORREF(int, int)>& at)
{
    // Starts inside out, so a picture without ink keeps left = width and right = 0. The test's
    // ASSERT_LT on left and right then stops before the edges are compared.
    RECT box{width, height, 0, 0};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (at(x, y) == kPaper) continue;
            box.left = std::min<LONG>(box.left, x);
            box.top = std::min<LONG>(box.top, y);
            box.right = std::max<LONG>(box.right, x + 1);
            box.bottom = std::max<LONG>(box.bottom, y + 1);
        }
    }
    return box;
}

TEST(GdiScale, TextIsMeasuredInUnitsAndDrawnAtThePixels)
{
    LOGFONT lf{};
    // A negative height asks for the size of the characters themselves, without the internal
    // leading of the cell.
    lf.lfHeight = -16;
    const char16_t face[] = u"Liberation Sans";
    // std::end of the array lies past the terminating zero, so the terminator is copied too.
    std::copy(std::begin(face), std::end(face), lf.lfFaceName);
    HFONT font = CreateFontIndirect(&lf);
    GdiTestCanvas plain(120, 30, kPaper, true);
    ScaledCanvas fine(120, 30);
    SIZE extent[2]{};
    for (HDC dc : {plain.dc, fine.dc}) {
        SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
        TextOut(dc, 10, 5, u"Hamburg", 7);
        // The comparison is the index: 0 for the plain context, 1 for the fine one.
        GetTextExtentPoint32(dc, u"Hamburg", 7, &extent[dc == fine.dc]);
    }
    EXPECT_NEAR(extent[1].cx, extent[0].cx, 1);
    EXPECT_NEAR(extent[1].cy, extent[0].cy, 1);
    const RECT a = InkBox(120, 30, [&](int x, int y) { return plain.ColorAt(x, y); });
    const RECT b = InkBox(240, 60, [&](int x, int y) { return fine.PixelAt(x, y); });
    ASSERT_LT(a.left, a.right);
    ASSERT_LT(b.left, b.right);
    // The same place, twice the pixels.
    EXPECT_NEAR(b.left, 2 * a.left, 2);
    // Edges are compared in pixels of the finer grid, so a tolerance of 2 is one unit.
    EXPECT_NEAR(b.top, 2 * a.top, 2);
    EXPECT_NEAR(b.right, 2 * a.right, 3);
    EXPECT_NEAR(b.bottom, 2 * a.bottom, 2);
    // Glyphs drawn at the finer grid, not enlarged: some unit's four pixels differ.
    bool finer = false;
    // Enlarging would give all four pixels of a unit the same colour, so one unit with a
    // difference is proof enough and ends both loops. Halving the right and bottom edges rounds
    // down, which keeps 2 * x + 1 and 2 * y + 1 inside the box.
    for (int y = b.top / 2; y < b.bottom / 2 && !finer; ++y) {
        for (int x = b.left / 2; x < b.right / 2 && !finer; ++x) {
            const COLORREF c = fine.PixelAt(2 * x, 2 * y);
            finer = c != fine.PixelAt(2 * x + 1, 2 * y) || c != fine.PixelAt(2 * x, 2 * y + 1) ||
                    c != fine.PixelAt(2 * x + 1, 2 * y + 1);
        }
    }
    EXPECT_TRUE(finer);
    // The font is selected in both contexts and must leave both before it can be deleted. Neither
    // canvas's destructor does that.
    SelectObject(plain.dc, GetStockObject(SYSTEM_FONT));
    SelectObject(fine.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
}

TEST(GdiScale, PathsClipAtThePixelsAndComeBackInUnits)
{
    ScaledCanvas canvas(10, 10);
    BeginPath(canvas.dc);
    // Between BeginPath and EndPath the outline is recorded instead of painted.
    Rectangle(canvas.dc, 2, 2, 6, 5);
    EndPath(canvas.dc);
    POINT points[8];
    BYTE types[8];
    // Has to come before PathToRegion, which uses up the path. GetPath gives -1 when the arrays
    // are too small, and the check for at least 4 points catches that as well.
    const int n = GetPath(canvas.dc, points, types, 8);
    ASSERT_GE(n, 4);
    EXPECT_EQ(points[0].x, 2);
    EXPECT_EQ(points[0].y, 2);
    HRGN region = PathToRegion(canvas.dc);
    ASSERT_NE(region, nullptr);
    RECT box{};
    GetRgnBox(region, &box);
    // Bounds rather than exact values, but tight enough to tell units from pixels: at the pixel
    // grid the right edge would be 12, far past 6.
    EXPECT_GE(box.left, 2);
    EXPECT_LE(box.right, 6);
    DeleteObject(region);
}

TEST(GdiScale, AnIconOfTwiceTheSizeDrawsEachOfItsPixelsOnce)
{
    // 4 x 4 icon pixels: columns 0 and 2 red, 1 and 3 blue; the bottom row
    // half transparent green.
    std::vector<BYTE> bgra(4 * 4 * 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            // The bytes of a pixel are blue, green, red, alpha, so p[2] is red and p[0] blue.
            BYTE* p = &bgra[size_t(y * 4 + x) * 4];
            if (y == 3) {
                p[1] = 255, p[3] = 128;
            } else {
                (x % 2 ? p[0] : p[2]) = 255;
                p[3] = 255;
            }
        }
    }
    HICON icon = VsCreateIcon(bgra.data(), 4, 4, 0, 0);
    ASSERT_NE(icon, nullptr);
    ScaledCanvas canvas(4, 4);
    // Position and size are units: 2 x 2 units are the icon's own 4 x 4 pixels, placed from pixel
    // (2, 2) on. Had the icon been shrunk to 2 x 2 first, the alternating columns would be lost.
    ASSERT_TRUE(DrawIconEx(canvas.dc, 1, 1, icon, 2, 2, 0, nullptr, DI_NORMAL));
    DestroyIcon(icon);
    // Green at alpha 128 over white paper leaves 255 - 128 = 127 of red and blue, with green
    // staying at 255.
    const COLORREF red = RGB(255, 0, 0), blue = RGB(0, 0, 255), green = RGB(127, 255, 127);
    const COLORREF expected[4][4] = {{red, blue, red, blue}, {red, blue, red, blue}, {red, blue, red, blue},
                                     {green, green, green, green}};
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(canvas.PixelAt(2 + x, 2 + y), expected[y][x]) << x << "," << y;
    }
    // Around the icon the paper is untouched.
    EXPECT_EQ(canvas.Count(kPaper), 8 * 8 - 16);
}

// A memory context made compatible with a context of two pixels per unit, as
// a window's double buffer is, with a compatible bitmap of units x units.
struct Buffered {
    Buffered(HDC window, int width, int height)
    {
        memory = CreateCompatibleDC(window);
        // Both come from the window's context, and the size is in units. That origin is what gives
        // the selected buffer two pixels per unit.
        bitmap = CreateCompatibleBitmap(window, width, height);
        old = SelectObject(memory, bitmap);
    }
    ~Buffered()
    {
        // The bitmap has to leave the context before it can be deleted, and the context goes last.
        SelectObject(memory, old);
        DeleteObject(bitmap);
        DeleteDC(memory);
    }
    HDC memory = nullptr;
    HBITMAP bitmap = nullptr;
    // The bitmap the context came with. Tests also select it to set `bitmap` free for a while.
    HGDIOBJ old = nullptr;
};

TEST(GdiScale, ABufferCompatibleWithTheWindowDrawsAtItsPixelsAndIsCopiedPixelForPixel)
{
    ScaledCanvas window(6, 4);
    Buffered buffer(window.dc, 6, 4);
    EXPECT_EQ(VsGetDCScale(buffer.memory), 2);
    // The program sees the size it asked for.
    BITMAP bm{};
    ASSERT_EQ(GetObject(buffer.bitmap, sizeof(bm), &bm), int(sizeof(bm)));
    EXPECT_EQ(bm.bmWidth, 6);
    EXPECT_EQ(bm.bmHeight, 4);
    RECT box{};
    GetClipBox(buffer.memory, &box);
    EXPECT_EQ(box.right, 6);
    EXPECT_EQ(box.bottom, 4);
    RECT all{0, 0, 6, 4};
    // Painted first, so the comparison does not rest on what a new bitmap holds.
    FillRect(buffer.memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    HPEN pen = CreatePen(PS_SOLID, 1, kInk);
    HGDIOBJ oldPen = SelectObject(buffer.memory, pen);
    MoveToEx(buffer.memory, 1, 1, nullptr);
    // Units 1 to 4, since the end point is left out: pixels 2 to 9 of pixel row 2.
    LineTo(buffer.memory, 5, 1);
    SelectObject(buffer.memory, oldPen);
    DeleteObject(pen);
    ASSERT_TRUE(BitBlt(window.dc, 0, 0, 6, 4, buffer.memory, 0, 0, SRCCOPY));
    // One pixel row, not the two of an enlarged unit.
    EXPECT_EQ(window.Picture(kInk),
              "............\n"
              "............\n"
              "..########..\n"
              "............\n"
              "............\n"
              "............\n"
              "............\n"
              "............\n");
    // The pixel reads of the program are in units, a unit by its first pixel.
    EXPECT_EQ(GetPixel(buffer.memory, 2, 1), kInk);
    EXPECT_EQ(GetPixel(buffer.memory, 2, 2), kPaper);
}

TEST(GdiScale, TheBitsOfACompatibleBitmapAreReadAndWrittenInUnits)
{
    ScaledCanvas window(4, 3);
    Buffered buffer(window.dc, 4, 3);
    RECT all{0, 0, 4, 3};
    FillRect(buffer.memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetPixel(buffer.memory, 1, 2, RGB(10, 20, 30));
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    // Without a buffer and with a bit count of 0 the call just fills in the header, here with the
    // size in units.
    ASSERT_EQ(GetDIBits(buffer.memory, buffer.bitmap, 0, 0, nullptr, &info, DIB_RGB_COLORS), 3);
    EXPECT_EQ(info.bmiHeader.biWidth, 4);
    EXPECT_EQ(info.bmiHeader.biHeight, 3);
    info.bmiHeader.biBitCount = 32;
    // Turned negative to get the rows from the top, so unit (x, y) is words[y * 4 + x]. The same
    // header serves SetDIBits below.
    info.bmiHeader.biHeight = -3;
    std::vector<uint32_t> words(12);
    SelectObject(buffer.memory, buffer.old);  // a selected bitmap cannot be read
    ASSERT_EQ(GetDIBits(window.dc, buffer.bitmap, 0, 3, words.data(), &info, DIB_RGB_COLORS), 3);
    // Unit (1, 2) is word 9, and RGB(10, 20, 30) reads as 0x0A, 0x14, 0x1E from the red byte down.
    EXPECT_EQ(words[2 * 4 + 1] & 0xFFFFFF, 0x0A141Eu);
    EXPECT_EQ(words[0] & 0xFFFFFF, 0xFFFFFFu);
    // Words written fill their whole units.
    words.assign(12, 0x00FF0000u);
    ASSERT_EQ(SetDIBits(window.dc, buffer.bitmap, 0, 3, words.data(), &info, DIB_RGB_COLORS), 3);
    std::vector<BYTE> bits(4 * 3 * 4);
    // 4 x 3 units of 4 bytes are 48 bytes. The 8 x 6 pixels behind them would need 192.
    EXPECT_EQ(GetBitmapBits(buffer.bitmap, LONG(bits.size()), bits.data()), LONG(bits.size()));
    EXPECT_EQ(bits[2], 0xFF);
    // Selected again so that BitBlt has it as its source.
    SelectObject(buffer.memory, buffer.bitmap);
    ASSERT_TRUE(BitBlt(window.dc, 0, 0, 4, 3, buffer.memory, 0, 0, SRCCOPY));
    EXPECT_EQ(window.Count(RGB(255, 0, 0)), 8 * 6);
}

TEST(GdiScale, ABufferCopiedIntoAPictureOfOnePixelPerUnitGivesEachUnitOnce)
{
    ScaledCanvas window(4, 2);
    Buffered buffer(window.dc, 4, 2);
    RECT all{0, 0, 4, 2};
    FillRect(buffer.memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    RECT unit{2, 1, 3, 2};
    HBRUSH black = CreateSolidBrush(kInk);
    FillRect(buffer.memory, &unit, black);
    DeleteObject(black);
    GdiTestCanvas picture(4, 2, kPaper, true);
    // Read in units, the black one arrives as the single pixel (2, 1). Read in pixels, it would
    // lie at (4, 2) to (5, 3), outside the 4 x 2 copied, and the picture would stay white.
    ASSERT_TRUE(BitBlt(picture.dc, 0, 0, 4, 2, buffer.memory, 0, 0, SRCCOPY));
    EXPECT_EQ(picture.ColorAt(2, 1), kInk);
    EXPECT_EQ(picture.ColorAt(1, 1), kPaper);
    EXPECT_EQ(picture.ColorAt(2, 0), kPaper);
}

TEST(GdiScale, ContextsMadeWithoutAWindowOrFromTheScreenKeepOnePixelPerUnit)
{
    HDC screen = GetDC(nullptr);
    for (HDC from : {HDC(nullptr), screen}) {
        HDC memory = CreateCompatibleDC(from);
        // CreateCompatibleBitmap needs a context, so in the null case the new memory context
        // stands in.
        HBITMAP bitmap = CreateCompatibleBitmap(from ? from : memory, 5, 3);
        HGDIOBJ old = SelectObject(memory, bitmap);
        EXPECT_EQ(VsGetDCScale(memory), 1);
        BITMAP bm{};
        GetObject(bitmap, sizeof(bm), &bm);
        EXPECT_EQ(bm.bmWidth, 5);
        SelectObject(memory, old);
        DeleteObject(bitmap);
        DeleteDC(memory);
    }
    ReleaseDC(nullptr, screen);
    // A picture of one pixel per unit selected into a context made from the
    // window draws at one pixel per unit.
    ScaledCanvas window(2, 2);
    HDC memory = CreateCompatibleDC(window.dc);
    HBITMAP plain = CreateBitmap(2, 2, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(memory, plain);
    // The scale follows the selected bitmap: CreateBitmap takes no context to inherit one from, so
    // the window's context drops to 1 here.
    EXPECT_EQ(VsGetDCScale(memory), 1);
    // A bitmap made compatible with the buffer is the window's kind again.
    HBITMAP again = CreateCompatibleBitmap(memory, 3, 3);
    // `again` was made while the plain bitmap was selected, yet brings the scale back to 2, so the
    // context still knows the window it was made from. This call also releases `plain`.
    SelectObject(memory, again);
    EXPECT_EQ(VsGetDCScale(memory), 2);
    SelectObject(memory, old);
    DeleteObject(again);
    DeleteObject(plain);
    DeleteDC(memory);
}

}  // namespace gdi_scale_test
