/*
 * Checks text output on a GdiTestCanvas through the GDI calls a program would make: metrics,
 * extents, TextOut, rotated fonts, DrawText, glyph paths and font enumeration. Most tests build a
 * font with MakeFont, select it into the canvas DC, draw or measure, and then select a stock font
 * before deleting their own, since a font must not be deleted while a DC holds it. Tests that draw
 * scan the pixels with InkOf and compare the bounds of the ink with the reference point or
 * rectangle. Bounds allow a few pixels of slack where side bearings or rasterising can shift the
 * ink.
 */
#include "GdiTestCanvas.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace gdi_text_test {

// The copy leaves out the terminating zero and relies on lf{} having cleared the array, so a face
// name may have at most LF_FACESIZE - 1 characters, that is 31. The caller owns the returned font.
HFONT MakeFont(const char16_t* face, LONG height, LONG weight = FW_NORMAL, LONG escapement = 0)
{
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfEscapement = escapement;
    std::char_traits<char16_t>::copy(lf.lfFaceName, face, std::char_traits<char16_t>::length(face));
    return CreateFontIndirect(&lf);
}

struct Inked {
    // The start values lie outside any canvas, so the first inked pixel replaces all four bounds.
    // With no ink, count stays 0 and right stays below left.
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1, count = 0;
};

// Counts every pixel that is not exactly the background, so blended edge pixels are ink too. The
// bounds are inclusive: right is the last inked column, not the one after it.
Inked InkOf(GdiTestCanvas& c, int w, int h, COLORREF background)
{
    Inked k;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (c.ColorAt(x, y) == background) continue;
            k.left = std::min(k.left, x);
            k.right = std::max(k.right, x);
            k.top = std::min(k.top, y);
            k.bottom = std::max(k.bottom, y);
            ++k.count;
        }
    }
    return k;
}

TEST(GdiText, MetricsFollowTheHeightConvention)
{
    GdiTestCanvas c(4, 4);
    HFONT character = MakeFont(u"Arial", -20);
    SelectObject(c.dc, character);
    TEXTMETRIC tm{};
    ASSERT_TRUE(GetTextMetrics(c.dc, &tm));
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 20);  // negative height: the em
    EXPECT_GT(tm.tmAveCharWidth, 5);
    EXPECT_GE(tm.tmMaxCharWidth, tm.tmAveCharWidth);
    EXPECT_EQ(tm.tmOverhang, 0);

    HFONT cell = MakeFont(u"Arial", 20);
    SelectObject(c.dc, cell);
    ASSERT_TRUE(GetTextMetrics(c.dc, &tm));
    EXPECT_NEAR(tm.tmHeight, 20, 1);  // positive height: the whole cell
    SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(character);
    DeleteObject(cell);
}

TEST(GdiText, ExtentGrowsWithTheStringAndBoldIsWider)
{
    GdiTestCanvas c(4, 4);
    HFONT regular = MakeFont(u"Times New Roman", -16);
    HFONT bold = MakeFont(u"Times New Roman", -16, FW_BOLD);
    SelectObject(c.dc, regular);
    SIZE one{}, two{}, empty{};
    ASSERT_TRUE(GetTextExtentPoint32(c.dc, u"Wide", 4, &one));
    ASSERT_TRUE(GetTextExtentPoint32(c.dc, u"Wide text", 9, &two));
    ASSERT_TRUE(GetTextExtentPoint32(c.dc, u"", 0, &empty));
    EXPECT_GT(one.cx, 10);
    EXPECT_GT(two.cx, one.cx);
    EXPECT_EQ(empty.cx, 0);
    // The height of the extent comes from the font, not from the characters, so both strings
    // agree.
    EXPECT_EQ(one.cy, two.cy);
    SelectObject(c.dc, bold);
    SIZE strong{};
    GetTextExtentPoint32(c.dc, u"Wide text", 9, &strong);
    EXPECT_GT(strong.cx, two.cx);
    CString face;
    CDC::FromHandle(c.dc)->GetTextFace(face);
    EXPECT_EQ(face, CString(u"Times New Roman"));
    SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(regular);
    DeleteObject(bold);
}

TEST(GdiText, TextOutInksBelowAndRightOfTheTopLeftReference)
{
    GdiTestCanvas c(60, 30);
    HFONT font = MakeFont(u"Arial", -20);
    SelectObject(c.dc, font);
    SetTextColor(c.dc, RGB(0, 0, 0));
    SetBkMode(c.dc, TRANSPARENT);
    ASSERT_TRUE(TextOut(c.dc, 5, 4, u"HI", 2));
    const Inked k = InkOf(c, 60, 30, RGB(255, 255, 255));
    SIZE size{};
    GetTextExtentPoint32(c.dc, u"HI", 2, &size);
    EXPECT_GE(k.left, 5);
    // The slack of three pixels leaves room for the blank side bearing to the left of the H.
    EXPECT_LE(k.left, 8);
    EXPECT_GE(k.top, 4);
    EXPECT_LE(k.right, 5 + size.cx);
    EXPECT_LE(k.bottom, 4 + size.cy);
    EXPECT_GT(k.count, 40);

    // Opaque mode paints the whole cell in the background colour.
    c.Fill(RGB(255, 255, 255));
    SetBkMode(c.dc, OPAQUE);
    SetBkColor(c.dc, RGB(255, 0, 0));
    TextOut(c.dc, 5, 4, u"HI", 2);
    EXPECT_EQ(c.ColorAt(5, 4), RGB(255, 0, 0));
    EXPECT_EQ(c.ColorAt(5 + size.cx - 1, 4 + size.cy - 1), RGB(255, 0, 0));
    // The cell covers columns 5 to 5 + cx - 1, so column 5 + cx is the first one the opaque
    // background must leave alone.
    EXPECT_EQ(c.ColorAt(5 + size.cx, 4), RGB(255, 255, 255));

    // Right-aligned on the baseline: the ink ends at x and stands on y.
    c.Fill(RGB(255, 255, 255));
    SetBkMode(c.dc, TRANSPARENT);
    SetTextAlign(c.dc, TA_RIGHT | TA_BASELINE);
    TextOut(c.dc, 50, 20, u"HI", 2);
    const Inked r = InkOf(c, 60, 30, RGB(255, 255, 255));
    EXPECT_LE(r.right, 50);
    EXPECT_GE(r.right, 46);
    // The baseline lies at y = 20 and the letters rest on top of it, so their lowest row is 19.
    EXPECT_EQ(r.bottom, 19);
    SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
}

TEST(GdiText, EscapementTurnsTheTextCounterClockwise)
{
    GdiTestCanvas c(40, 60);
    // Escapement counts tenths of a degree: 900 is a quarter turn.
    HFONT font = MakeFont(u"Arial", -16, FW_NORMAL, 900);
    SelectObject(c.dc, font);
    SetBkMode(c.dc, TRANSPARENT);
    TextOut(c.dc, 10, 50, u"HHHH", 4);
    const Inked k = InkOf(c, 40, 60, RGB(255, 255, 255));
    EXPECT_GT(k.bottom - k.top, 2 * (k.right - k.left));  // runs upward from the reference
    EXPECT_LE(k.bottom, 50);
    SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
}

TEST(GdiText, DrawTextWrapsCentresAndMeasures)
{
    GdiTestCanvas c(120, 80);
    HFONT font = MakeFont(u"Arial", -14);
    CDC* dc = CDC::FromHandle(c.dc);
    dc->SelectObject(CFont::FromHandle(font));
    TEXTMETRIC tm{};
    dc->GetTextMetrics(&tm);

    CRect single(0, 0, 0, 0);
    const CString text(u"one two three four five six");
    // DT_CALCRECT only adjusts the rectangle and draws nothing, so the canvas is still blank for
    // the ink checks below.
    dc->DrawText(text, &single, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_EQ(single.Height(), tm.tmHeight);
    EXPECT_EQ(single.Width(), dc->GetTextExtent(text).cx);

    CRect wrapped(0, 0, 60, 0);
    const int height = dc->DrawText(text, &wrapped, DT_CALCRECT | DT_WORDBREAK);
    // The text is far wider than 60 pixels and has to break into at least three lines; the return
    // value is their total height.
    EXPECT_GE(height, 3 * tm.tmHeight);
    EXPECT_EQ(wrapped.Height(), height);
    EXPECT_LE(wrapped.Width(), 60);

    // Centred on one line: equal margins; nothing outside the rectangle.
    CRect box(10, 10, 110, 40);
    dc->SetBkMode(TRANSPARENT);
    dc->DrawText(CString(u"Mid"), &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    const Inked k = InkOf(c, 120, 80, RGB(255, 255, 255));
    // The right edge 110 is exclusive, so the box holds columns 10 to 109. The two margins are
    // k.left - 10 and 109 - k.right.
    EXPECT_NEAR((k.left - 10) - (109 - k.right), 0, 3);
    EXPECT_NEAR((k.top - 10) - (39 - k.bottom), 0, 6);  // the cell, not the ink, is centred
    c.Fill(RGB(255, 255, 255));
    CRect narrow(10, 10, 30, 40);
    dc->DrawText(CString(u"Clipped long text"), &narrow, DT_LEFT | DT_SINGLELINE);
    // The rectangle ends before column 30, which makes 29 the last column clipped text may ink.
    EXPECT_LE(InkOf(c, 120, 80, RGB(255, 255, 255)).right, 29);
    c.Fill(RGB(255, 255, 255));
    dc->DrawText(CString(u"Clipped long text"), &narrow, DT_LEFT | DT_SINGLELINE | DT_NOCLIP);
    EXPECT_GT(InkOf(c, 120, 80, RGB(255, 255, 255)).right, 40);

    CRect ellipsis(0, 0, 40, 0);
    CRect measured = ellipsis;
    dc->DrawText(CString(u"Ellipsis at the end"), &measured, DT_CALCRECT | DT_SINGLELINE | DT_END_ELLIPSIS);
    EXPECT_LE(measured.Width(), 40);
    dc->SelectStockObject(SYSTEM_FONT);
    DeleteObject(font);
}

TEST(GdiText, GlyphOutlineOfAThroughAPath)
{
    GdiTestCanvas c(80, 80);
    HFONT font = MakeFont(u"Arial", -60);
    SelectObject(c.dc, font);
    SetBkMode(c.dc, TRANSPARENT);
    // Until EndPath, text goes into the path instead of onto the canvas. Transparent mode matters
    // here: in GDI, opaque text would add its character box to the outline and upset the figure
    // count.
    ASSERT_TRUE(BeginPath(c.dc));
    TextOut(c.dc, 5, 5, u"A", 1);
    ASSERT_TRUE(EndPath(c.dc));
    // A size of 0 asks only for the number of points, so null buffers are allowed.
    const int n = GetPath(c.dc, nullptr, nullptr, 0);
    ASSERT_GT(n, 6);
    std::vector<POINT> points(static_cast<size_t>(n));
    std::vector<BYTE> types(static_cast<size_t>(n));
    EXPECT_EQ(GetPath(c.dc, points.data(), types.data(), n - 1), -1);  // too small a buffer
    ASSERT_EQ(GetPath(c.dc, points.data(), types.data(), n), n);
    // PT_CLOSEFIGURE is a flag added to the last line or curve of a figure, hence the two combined
    // values.
    const std::set<BYTE> allowed = {PT_MOVETO, PT_LINETO, PT_BEZIERTO, PT_LINETO | PT_CLOSEFIGURE,
                                    PT_BEZIERTO | PT_CLOSEFIGURE};
    int figures = 0;
    for (int i = 0; i < n; ++i) {
        EXPECT_TRUE(allowed.count(types[i])) << int(types[i]);
        // Compared for equality, not as a bit test: PT_MOVETO is 6, which shares its bits with
        // PT_LINETO (2) and PT_BEZIERTO (4).
        if (types[i] == PT_MOVETO) {
            ++figures;
            if (i > 0) {
                EXPECT_TRUE(types[i - 1] & PT_CLOSEFIGURE);  // every figure closed
            }
        }
        EXPECT_GE(points[i].x, 5);
        EXPECT_LE(points[i].y, 70);
    }
    EXPECT_EQ(types[0], PT_MOVETO);
    EXPECT_TRUE(types[n - 1] & PT_CLOSEFIGURE);
    EXPECT_EQ(figures, 2);  // the outside of the A and its counter
    EXPECT_EQ(InkOf(c, 80, 80, RGB(255, 255, 255)).count, 0);  // recorded, not drawn

    // Filling the recorded outline inks the glyph with its counter left open.
    SelectObject(c.dc, GetStockObject(BLACK_BRUSH));
    ASSERT_TRUE(FillPath(c.dc));
    EXPECT_GT(InkOf(c, 80, 80, RGB(255, 255, 255)).count, 200);
    EXPECT_EQ(GetPath(c.dc, nullptr, nullptr, 0), -1);  // filling used the path up
    SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
}

TEST(GdiText, FontFamiliesAreEnumeratedWithTheOriginalNames)
{
    GdiTestCanvas c(1, 1);
    std::set<CString> faces;
    LOGFONT filter{};
    // DEFAULT_CHARSET with no face name asks for the families of all character sets.
    filter.lfCharSet = DEFAULT_CHARSET;
    EnumFontFamiliesEx(
        c.dc, &filter,
        [](const LOGFONT* lf, const TEXTMETRIC*, DWORD type, LPARAM data) -> int {
            EXPECT_EQ(type, TRUETYPE_FONTTYPE);
            // The callback is a plain function pointer, so the lambda cannot capture; the set
            // travels through the LPARAM. Returning 1 keeps the enumeration going.
            reinterpret_cast<std::set<CString>*>(data)->insert(CString(lf->lfFaceName));
            return 1;
        },
        reinterpret_cast<LPARAM>(&faces), 0);
    EXPECT_TRUE(faces.count(CString(u"Liberation Sans")));
    EXPECT_TRUE(faces.count(CString(u"Arial")));
    int calls = 0;
    // Eleven characters without a terminator; the cleared LOGFONT supplies the zero after them.
    std::char_traits<char16_t>::copy(filter.lfFaceName, u"Courier New", 11);
    EnumFontFamiliesEx(
        c.dc, &filter,
        [](const LOGFONT*, const TEXTMETRIC*, DWORD, LPARAM data) -> int {
            ++*reinterpret_cast<int*>(data);
            return 1;
        },
        reinterpret_cast<LPARAM>(&calls), 0);
    // Naming a face must report that family once, not once for each style.
    EXPECT_EQ(calls, 1);
}

}  // namespace gdi_text_test
