// The thumbnail grid: its arithmetic, colour helpers and shadow, what it
// paints, and choosing, searching and clearing through the toolkit's own
// mouse and keys.
#include "library/MultipleSelector.h"

#include "common/MemoryDcTarget.h"
#include "common/PumpUntil.h"
#include "controls/ControlHost.h"
#include "platform/testsupport/DesktopLook.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace multiple_selector_test {

constexpr COLORREF kRed = RGB(255, 0, 0);

// Holds one live grid under a recording parent. Tests call Make to build and fill it, drive it
// with real mouse and key input, then read the parent's notifications through Codes. Whatever
// depends on painted rectangles has to paint first, through ShownPixels.
class MultipleSelectorTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(host.Ok()); }
    // Sets the column count and zoom before the window exists, then adds the items. The first four
    // get colour names, which the search tests rely on; later ones are called Item 4, Item 5 and
    // so on. The default rectangle gives a client area of 300 by 200.
    void Make(int columns, int items, double rowFactor = 2.5, const CRect& rect = CRect(10, 10, 310, 210))
    {
        grid.m_nColumns = columns;
        grid.SetZoom(rowFactor);
        ASSERT_TRUE(grid.Create(nullptr, u"", WS_CHILD | WS_VISIBLE, rect, &host, CMultipleSelector::kControlId));
        const char16_t* names[] = {u"Red", u"Green", u"Blue", u"Grey"};
        for (int i = 0; i < items; ++i) {
            CString label = i < 4 ? CString(names[i]) : CString();
            if (i >= 4)
                label.Format(u"Item %d", i);
            grid.AddItem(nullptr, label, u"", label + u".nodfx", 100 + i, 0, -1);
        }
        // Tests start from no selection and with the messages of the set-up already handled.
        grid.SetSelected(-1);
        VsTestPumpMessages();
    }
    // Keys as a hand gives them, handled before the test looks.
    void Type(LPCTSTR text)
    {
        VsTestType(grid.m_hWnd, text);
        VsTestPumpMessages();
    }
    void Key(UINT key, bool control = false)
    {
        VsTestKey(grid.m_hWnd, key, false, control);
        VsTestPumpMessages();
    }
    // The keyboard focus reaches a child once its window is active.
    void Focus()
    {
        // Asks for the focus again on each turn of the pump, since a single request made before
        // the window is active may not take.
        EXPECT_TRUE(PumpUntil([&] {
            grid.SetFocus();
            return CWnd::GetFocus() == &grid;
        }));
    }
    // Gives each notification as its code and item index, from the low and high word of wParam.
    // The record is emptied on the way out, so a second call reports just what came since the
    // first.
    std::vector<std::pair<int, int>> Codes()
    {
        VsTestPumpMessages(10);
        std::vector<std::pair<int, int>> codes;
        for (const RecordingHost::Heard& h : host.heard) {
            EXPECT_EQ(h.lParam, reinterpret_cast<LPARAM>(grid.m_hWnd));
            codes.emplace_back(LOWORD(h.wParam), HIWORD(h.wParam));
        }
        host.heard.clear();
        return codes;
    }
    // Works the layout out anew at each call, so the position counts within the cells as they are
    // filtered and scrolled at that moment.
    CPoint CellCentre(int position)
    {
        const CMultipleSelector::Layout layout = grid.ComputeLayout();
        return grid.CellRect(layout, position).CenterPoint();
    }
    // Declared before the grid, so that the grid is destroyed first, while its parent still
    // exists.
    RecordingHost host{{WM_HSCROLL}};
    CMultipleSelector grid;
};

using Pair = std::pair<int, int>;

// Within a few steps on every channel (a gradient's first and last rows).
bool Near(DWORD a, DWORD b)
{
    // Compares the three low bytes one by one: 0x80 against 0x84 passes, 0x80 against 0x85 fails.
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)) > 4)
            return false;
    return true;
}

TEST(MultipleSelectorColours, HelpersFollowTheirFormulas)
{
    struct Case {
        COLORREF got;
        COLORREF want;
    };
    const COLORREF c = RGB(200, 100, 50);
    // Darkening multiplies, 200 x 0.9 = 180, while brightening adds a share, 200 x 1.1 = 220, and
    // stops at 255. A factor outside 0 to 1 gives the colour back unchanged. The mix reads its
    // first colour as 0xBBGGRR: red is 0x63 = 99, and half of 99 plus half of 160 is 129.5, cut to
    // 129.
    const Case cases[] = {
        {CMultipleSelector::DarkenColor(c, 0.9), RGB(180, 90, 45)},
        {CMultipleSelector::DarkenColor(c, 0.0), RGB(0, 0, 0)},
        {CMultipleSelector::DarkenColor(c, 1.0), c},
        {CMultipleSelector::DarkenColor(c, -0.5), c},
        {CMultipleSelector::BrightenColor(c, 0.1), RGB(220, 110, 55)},
        {CMultipleSelector::BrightenColor(c, 1.0), RGB(255, 200, 100)},
        {CMultipleSelector::BrightenColor(c, 0.0), c},
        {CMultipleSelector::BrightenColor(c, 1.5), c},
        {CMultipleSelector::MixColors(0xb08763, 0.5, RGB(160, 160, 160), 0.5), RGB(129, 147, 168)},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].got, cases[i].want) << i;
}

TEST(MultipleSelectorColours, GradientsRunFromTheFirstColourAndStayInTheClipBox)
{
    // The ground is a colour that no fill below uses, so a pixel still showing it was not painted.
    MemoryDcTarget target(RGB(1, 2, 3));
    // Vertical, 10 rows: row y has a = 1 - y / 10.
    CMultipleSelector::FillGradient(&target.dc, CRect(0, 0, 20, 10), RGB(0, 0, 0), RGB(200, 100, 0), FALSE);
    // Row 5 is an even mix. Row 9 still holds a tenth of the first colour, 200 x 0.9 = 180, so the
    // second colour itself is not reached. Column 20 lies just past the exclusive right edge.
    EXPECT_EQ(target.dc.GetPixel(5, 0), RGB(0, 0, 0));
    EXPECT_EQ(target.dc.GetPixel(5, 5), RGB(100, 50, 0));
    EXPECT_EQ(target.dc.GetPixel(19, 9), RGB(180, 90, 0));
    EXPECT_EQ(target.dc.GetPixel(20, 5), RGB(1, 2, 3));
    // Horizontal: column x has a = 1 - x / 10.
    CMultipleSelector::FillGradient(&target.dc, CRect(30, 0, 40, 4), RGB(100, 0, 0), RGB(0, 0, 100), TRUE);
    EXPECT_EQ(target.dc.GetPixel(30, 2), RGB(100, 0, 0));
    EXPECT_EQ(target.dc.GetPixel(35, 2), RGB(50, 0, 50));
    // A band of one colour is solid; an empty one paints nothing.
    CMultipleSelector::FillBand(&target.dc, CRect(50, 0, 60, 10), RGB(7, 7, 7), RGB(7, 7, 7), FALSE);
    CMultipleSelector::FillBand(&target.dc, CRect(70, 0, 70, 10), RGB(9, 9, 9), RGB(0, 0, 0), FALSE);
    EXPECT_EQ(target.dc.GetPixel(59, 9), RGB(7, 7, 7));
    EXPECT_EQ(target.dc.GetPixel(70, 5), RGB(1, 2, 3));
    // Only the clip box is painted.
    CRgn clip;
    // The fill covers x 90 to 120 and y 0 to 10, larger than the clip on three sides. The points
    // tested afterwards are one inside the clip, one to its left and one below it.
    clip.CreateRectRgn(100, 0, 110, 5);
    target.dc.SelectClipRgn(&clip);
    CMultipleSelector::FillGradient(&target.dc, CRect(90, 0, 120, 10), RGB(0, 0, 0), RGB(0, 0, 0), FALSE);
    target.dc.SelectClipRgn(nullptr);
    EXPECT_EQ(target.dc.GetPixel(105, 2), RGB(0, 0, 0));
    EXPECT_EQ(target.dc.GetPixel(95, 2), RGB(1, 2, 3));
    EXPECT_EQ(target.dc.GetPixel(105, 7), RGB(1, 2, 3));
}

TEST(MultipleSelectorColours, TheShadowIsDarkestAtTheEdgeAndFades)
{
    MemoryDcTarget target(RGB(255, 255, 255));
    const CRect rect(20, 20, 60, 50);
    CMultipleSelector::DrawShadow(&target.dc, rect, 3);
    // f = (255 / 3) * 0.6 = 51; k(i) = 102 + 51 i; 255 * k >> 8.
    struct Case {
        int x, y, channel;
    };
    // Steps 0, 1 and 2 give k = 102, 153 and 204, hence 101, 152 and 203. At (61,51), one step out
    // both ways, 173 is what the formula gives for a distance of 1.414. The row under the
    // rectangle is lighter near its left end, and nothing is drawn inside the rectangle, left of
    // it or beyond the third step.
    const Case cases[] = {
        {40, 50, 101}, {40, 51, 152}, {40, 52, 203}, {60, 30, 101}, {62, 30, 203},
        {60, 50, 101}, {61, 51, 173}, {40, 53, 255}, {40, 49, 255}, {21, 50, 152}, {19, 50, 255},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetRValue(target.dc.GetPixel(c.x, c.y)), c.channel) << c.x << "," << c.y;
}

TEST_F(MultipleSelectorTest, LayoutFollowsTheMenuFont)
{
    Make(4, 10);
    const int H = grid.MenuFontHeight();
    // The label height is rounded to the nearest pixel, whereas the row height below is cut down
    // to a whole one.
    const int L = static_cast<int>(H * 0.8333 + 0.5);
    EXPECT_EQ(grid.LabelHeight(), L);
    EXPECT_EQ(grid.RowHeight(), static_cast<int>(H * 2.5));
    struct Case {
        int columns;
        BOOL searchBar;
        int rows;
    };
    const Case cases[] = {{4, FALSE, 3}, {1, FALSE, 10}, {3, TRUE, 4}};
    // Ten items need 3, 10 and 4 rows: a partly filled row counts as a full one. The least scroll
    // offset is the grid's height minus the content's, so it is negative once the rows don't fit.
    // If L were 15, the margin would be 3 and four columns would each be (300 - 3 - 8) / 4 = 72
    // wide. Cells reach one pixel into the next, so that neighbours share a border line.
    for (const Case& c : cases) {
        grid.m_nColumns = c.columns;
        grid.m_bSearchBar = c.searchBar;
        const CMultipleSelector::Layout layout = grid.ComputeLayout();
        const int m = L / 5;
        const int top = m + (c.searchBar ? 17 : 0);
        EXPECT_EQ(layout.grid, CRect(m, top, 300, 200 - L)) << c.columns;
        EXPECT_EQ(layout.cellW, (300 - m - 8) / c.columns);
        EXPECT_EQ(layout.rows, c.rows);
        EXPECT_EQ(layout.minScroll, (200 - L - c.rows * layout.cellH) - top);
        const int p = c.columns + 1, row = p / c.columns, column = p % c.columns;
        const int x = m + column * layout.cellW, y = top + row * layout.cellH;
        EXPECT_EQ(grid.CellRect(layout, p), CRect(x, y, x + layout.cellW + 1, y + layout.cellH + 1));
    }
    grid.SetZoom(3.0);
    EXPECT_EQ(grid.RowHeight(), static_cast<int>(H * 3.0));
}

TEST_F(MultipleSelectorTest, AnEmptyGridPaintsTheBandTheFrameAndABareTrack)
{
    Make(4, 0);
    // Painting comes first because it also sets the track and thumb rectangles read below.
    const Shown shown = ShownPixels(grid);
    const CMultipleSelector::Layout layout = grid.ComputeLayout();
    const COLORREF bg = GetSysColor(COLOR_BTNFACE);
    EXPECT_EQ(shown.At(layout.grid.left + 4, layout.grid.top + 4), Rgb(CMultipleSelector::DarkenColor(bg, 0.9)));
    EXPECT_EQ(shown.At(layout.grid.left, layout.grid.top + 40), Rgb(0x505050));
    EXPECT_EQ(shown.At(layout.grid.left + 4, layout.grid.top + layout.cellH + 20), Rgb(bg));
    EXPECT_EQ(shown.At(grid.m_trackRect.CenterPoint().x, grid.m_trackRect.CenterPoint().y),
              Rgb(GetSysColor(COLOR_BTNSHADOW)));
    EXPECT_TRUE(grid.m_thumbRect.IsRectEmpty());
    // A point in the strip under the grid, which ends one label height above the bottom of the
    // window. The queries after it show what an index without an item gives: an empty label and
    // -1.
    EXPECT_EQ(shown.At(5, 199), Rgb(bg));
    EXPECT_EQ(grid.GetSelected(), -1);
    EXPECT_EQ(grid.GetItemLabel(0), u"");
    EXPECT_EQ(grid.GetItemData(0), -1);
}

// The search bar's "Search:" label reads on a dark palette's face: light
// letters where the light palette has dark ones.
TEST_F(MultipleSelectorTest, TheSearchLabelReadsOnBothPalettes)
{
    grid.m_bSearchBar = TRUE;
    Make(3, 4);
    // The loop uses EXPECT rather than ASSERT for its check, so a failure still reaches the line
    // that restores the palette for the tests that follow.
    for (bool dark : {false, true}) {
        if (dark)
            VsTestUseDarkPalette();
        grid.Invalidate();
        const Shown shown = ShownPixels(grid);
        const CRect label(grid.m_searchRect.left, grid.m_searchRect.top, grid.m_searchRect.left + 45,
                          grid.m_searchRect.bottom);
        // A corner pixel of the label area stands for the ground that the letters are measured
        // against.
        const DWORD ground = shown.At(label.left + 2, label.top + 1);
        auto brightness = [](DWORD c) { return int(((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF)) / 3; };
        int contrast = 0;
        for (int y = label.top; y < label.bottom; ++y)
            for (int x = label.left; x < label.right; ++x) {
                const int step = brightness(shown.At(x, y)) - brightness(ground);
                // The sign matters: letters must be lighter than the ground in the dark palette
                // and darker in the light one. Taking the plain difference would also accept
                // letters that kept the wrong shade.
                contrast = dark ? std::max(contrast, step) : std::max(contrast, -step);
            }
        EXPECT_GT(contrast, 100) << "dark " << dark;
    }
    VsTestRestorePalette();
}

// A search bar kept open is drawn as a field before anything is typed: the
// field's base colour inside a rim, where a bar without one shows the face.
TEST_F(MultipleSelectorTest, ASearchBarKeptOpenIsAFieldBeforeTyping)
{
    grid.m_bSearchBar = TRUE;
    Make(3, 4);
    const Shown shown = ShownPixels(grid);
    const CRect bar = grid.m_searchRect;
    ASSERT_FALSE(bar.IsRectEmpty());
    EXPECT_TRUE(grid.GetSearchText().IsEmpty());
    // Right of the label, where typed text goes, and the rim above it.
    const int x = bar.right - 20;
    EXPECT_EQ(shown.At(x, bar.CenterPoint().y), Rgb(GetSysColor(COLOR_WINDOW)));
    EXPECT_EQ(shown.At(x, bar.top), Rgb(GetSysColor(COLOR_BTNSHADOW)));
    // Were the two system colours equal, the field test above would pass on a bar without a field.
    EXPECT_NE(GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_BTNFACE));
}

// The thumb is to the track as the view is to the whole list, and never
// shorter than a grip a hand can take.
TEST_F(MultipleSelectorTest, TheThumbIsToTheTrackAsTheViewIsToTheList)
{
    Make(1, 12);
    // The second round adds to the same grid until it holds 400 items. With a track of 180 and
    // content of 1800 the share would be 180 x 180 / 1800 = 18, so the thumb is held at 32.
    for (int items : {12, 400}) {
        SCOPED_TRACE(items);
        for (int i = grid.GetCount(); i < items; ++i)
            grid.AddItem(nullptr, u"More", u"", u"more.nodfx", i, 0, -1);
        grid.Invalidate();
        ShownPixels(grid);
        const CMultipleSelector::Layout layout = grid.ComputeLayout();
        const int track = layout.grid.Height();
        // The least offset is the track's height minus the content's, so subtracting it gives back
        // the height of the whole list.
        const int content = track - layout.minScroll;
        ASSERT_GT(content, track);
        const int proportional = static_cast<int>(static_cast<long long>(track) * track / content);
        EXPECT_NEAR(grid.m_thumbRect.Height(), std::max(proportional, 32), 2);
        EXPECT_GE(grid.m_thumbRect.Height(), 32);
        EXPECT_LT(grid.m_thumbRect.Height(), track);
    }
}

TEST_F(MultipleSelectorTest, ContentThatFitsHasNoThumbAndSpringsBackToZero)
{
    Make(1, 3);
    ShownPixels(grid);
    EXPECT_TRUE(grid.m_thumbRect.IsRectEmpty());
    // A positive offset pushes the content down past its resting place, which can happen even when
    // there is nothing to scroll.
    grid.SetScrollOffset(40);
    grid.Invalidate();
    EXPECT_TRUE(PumpUntil([&] { return grid.GetScrollOffset() == 0; }));
    // Each step of a positive offset divides it by 1.4; 4 or less goes to 0.
    std::vector<int> steps;
    grid.SetScrollOffset(40);
    for (int i = 0; i < 10 && grid.GetScrollOffset() != 0; ++i) {
        // With the timer stopped and its message sent by hand, the number of steps depends on this
        // loop alone. The limit of ten turns ends the test if the offset never settles.
        grid.KillTimer(CMultipleSelector::kSpringTimer);
        grid.SendMessage(WM_TIMER, CMultipleSelector::kSpringTimer);
        steps.push_back(grid.GetScrollOffset());
    }
    // 40 / 1.4 = 28.57 is cut to 28, then 20, 14, 10, 7 and 5 follow. 5 is still above the limit
    // and goes to 3, which then drops straight to 0.
    EXPECT_EQ(steps, (std::vector<int>{28, 20, 14, 10, 7, 5, 3, 0}));
}

TEST_F(MultipleSelectorTest, ASelectedCellPartlyOutIsSolidAndOneInsideIsAGradient)
{
    Make(1, 20);
    grid.SetSelected(0);
    Shown shown = ShownPixels(grid);
    CMultipleSelector::Layout layout = grid.ComputeLayout();
    CRect cell = grid.CellRect(layout, 0);
    // The samples lie a pixel or so inside the cell's border, where the gradient has already moved
    // a little from its end colours, hence Near rather than an exact match.
    EXPECT_TRUE(Near(shown.At(cell.left + 2, cell.top + 1), Rgb(0xcfa583)));
    EXPECT_TRUE(Near(shown.At(cell.left + 2, cell.bottom - 2), Rgb(0xaa815d)));
    // Moves the first cell half its height above the grid. Its own top is now out of sight, so the
    // upper sample is taken from the top of the grid instead.
    grid.SetScrollOffset(-layout.cellH / 2);
    grid.Invalidate();
    shown = ShownPixels(grid);
    layout = grid.ComputeLayout();
    cell = grid.CellRect(layout, 0);
    EXPECT_EQ(shown.At(cell.left + 2, layout.grid.top + 2), Rgb(0xc17a38));
    EXPECT_EQ(shown.At(cell.left + 2, cell.bottom - 2), Rgb(0xc17a38));
}

TEST_F(MultipleSelectorTest, ThumbnailsAreFittedBesideTheLabelOrDrawnAtTheirOwnSize)
{
    // One picture too large for its space and one smaller than it. Their items carry no text, so
    // no lettering can fall on the pixels tested.
    CISImageEx wide, small;
    ASSERT_EQ(wide.Create(400, 100, 24), 0u);
    wide.Fill(kRed);
    ASSERT_EQ(small.Create(8, 6, 24), 0u);
    small.Fill(kRed);
    grid.m_nColumns = 1;
    ASSERT_TRUE(grid.Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(10, 10, 310, 210), &host, 1));
    grid.AddItem(&wide, u"", u"", u"", 0, 0, -1);
    grid.AddItem(&small, u"", u"", u"", 0, 0, -1);
    const Shown shown = ShownPixels(grid);
    const CMultipleSelector::Layout layout = grid.ComputeLayout();
    const int L = grid.LabelHeight();
    for (int i = 0; i < 2; ++i) {
        // Left of where the label starts, shrunk to fit, never grown.
        const CRect cell = grid.CellRect(layout, i);
        const CRect box(cell.left, cell.top, cell.right, cell.bottom - L / 5);
        const int textLeft = static_cast<int>(grid.RowHeight() / 0.75f + L + cell.left);
        const CRect avail(box.left + 5, box.top + 3, std::min(box.right - 3, textLeft - L / 2), box.bottom - 1);
        const int pw = i == 0 ? 400 : 8, ph = i == 0 ? 100 : 6;
        // The limit of 1.0 keeps small pictures from growing. In a space of 60 by 30 the wide one
        // gets k = min(0.15, 0.3) and becomes 60 by 15, and the small one stays 8 by 6. Both start
        // at the left and are centred in height.
        const double k = std::min({avail.Width() / double(pw), avail.Height() / double(ph), 1.0});
        const int w = int(pw * k + 0.5), h = int(ph * k + 0.5);
        const int x = avail.left;
        const int y = avail.top + (avail.Height() - h) / 2;
        // Two opposite corners must be red and the pixels just past the right, left and lower
        // edges must not, which pins down both the size and the place.
        EXPECT_EQ(shown.At(x, y), Rgb(kRed)) << i;
        EXPECT_EQ(shown.At(x + w - 1, y + h - 1), Rgb(kRed)) << i;
        EXPECT_NE(shown.At(x + w, y + 1), Rgb(kRed)) << i;
        EXPECT_NE(shown.At(x - 1, y + 1), Rgb(kRed)) << i;
        EXPECT_NE(shown.At(x + 1, y + h), Rgb(kRed)) << i;
    }
}

TEST_F(MultipleSelectorTest, TwoLineRowsCutAtTheBarAndShowAnAmpersand)
{
    struct Case {
        double rowFactor;
        const char16_t* extraA;
        const char16_t* extraB;
        bool same;
    };
    const Case cases[] = {
        {3.0, u"Wide|x", u"Wide", true},   // the part before the bar
        {3.0, u"|Wide", u"Wide", false},   // a leading bar keeps the whole text
        {3.0, u"&", u" ", false},          // shown as an ampersand, not a mnemonic
        {2.5, u"Wide", u"", true},         // R not above 2.5 H: the label alone
    };
    // Each case gets a grid of its own whose two rows differ in nothing but the second text.
    // Comparing the rows pixel by pixel, without their borders, then tells whether those texts
    // were drawn alike.
    for (const Case& c : cases) {
        CMultipleSelector two;
        two.m_nColumns = 1;
        two.m_bTwoLines = TRUE;
        two.SetZoom(c.rowFactor);
        ASSERT_TRUE(two.Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(10, 10, 310, 200), &host, 2));
        two.AddItem(nullptr, u"Label", c.extraA, u"", 0, 0, -1);
        two.AddItem(nullptr, u"Label", c.extraB, u"", 0, 0, -1);
        const Shown shown = ShownPixels(two);
        const CMultipleSelector::Layout layout = two.ComputeLayout();
        const CRect a = two.CellRect(layout, 0), b = two.CellRect(layout, 1);
        bool same = true;
        for (int y = 1; y < a.Height() - 1; ++y)
            for (int x = 1; x < a.Width() - 1; ++x)
                same = same && shown.At(a.left + x, a.top + y) == shown.At(b.left + x, b.top + y);
        EXPECT_EQ(same, c.same) << CString(c.extraA).ToUtf8() << " / " << CString(c.extraB).ToUtf8();
        two.DestroyWindow();
    }
}

TEST_F(MultipleSelectorTest, AChoiceWhileSearchingPostsTheRawIndexOnce)
{
    Make(1, 4);
    Focus();
    VsTestClick(grid.m_hWnd, CellCentre(0));
    // The first number is the code of a finished choice, the second the item's index.
    EXPECT_EQ(Codes(), (std::vector<Pair>{{8, 0}}));
    // The first key after the click starts a new text: "gr" finds Green and Grey.
    Key('G');
    Key('R');
    EXPECT_EQ(grid.GetSearchText(), u"gr");
    EXPECT_EQ(grid.GetItemLabel(1), u"Grey");
    // A selection that the filter hides reads as -1 instead of moving to another item.
    EXPECT_EQ(grid.GetSelected(), -1);  // Red no longer shows
    VsTestClick(grid.m_hWnd, CellCentre(1));
    // The filter leaves Green at position 0 and Grey at position 1. The notification carries
    // Grey's index in the whole list, 3, while GetSelected and the item getters count positions
    // among the items shown.
    EXPECT_EQ(Codes(), (std::vector<Pair>{{8, 3}}));
    EXPECT_EQ(grid.GetItemPath(grid.GetSelected()), u"Grey.nodfx");
}

TEST_F(MultipleSelectorTest, AClickBelowTheLastItemKeepsAndReportsTheSelection)
{
    Make(1, 3);
    const CMultipleSelector::Layout layout = grid.ComputeLayout();
    const CPoint below(40, grid.CellRect(layout, 2).bottom + 10);
    // The point has to fall inside the grid but under its last row, or the click would test
    // something else.
    ASSERT_LT(below.y, layout.grid.bottom);
    VsTestClick(grid.m_hWnd, below);
    EXPECT_TRUE(Codes().empty());
    EXPECT_EQ(grid.GetSelected(), -1);
    grid.SetSelected(1);
    VsTestClick(grid.m_hWnd, below);
    // The same click now posts the selected item again, where without a selection it posted
    // nothing.
    EXPECT_EQ(Codes(), (std::vector<Pair>{{8, 1}}));
    EXPECT_EQ(grid.GetSelected(), 1);
}

TEST_F(MultipleSelectorTest, TypingFiltersWithTenCharactersAtMostAndCtrlPassesThrough)
{
    Make(1, 4);
    Focus();
    Type(u"ABCDEFGHIJK");
    // The eleventh letter is dropped and the text is kept in lower case.
    EXPECT_EQ(grid.GetSearchText(), u"abcdefghij");
    Key(VK_BACK);
    EXPECT_EQ(grid.GetSearchText(), u"abcdefghi");
    // With nine characters there is room for one more, so it is the Ctrl key, and further down the
    // type-ahead switch, that keeps the X out, not the length limit.
    Key('X', true);
    EXPECT_EQ(grid.GetSearchText(), u"abcdefghi");
    grid.m_bTypeAhead = FALSE;
    Key('X');
    EXPECT_EQ(grid.GetSearchText(), u"abcdefghi");
}

TEST_F(MultipleSelectorTest, EscapeAndTheClearButtonReFindTheSelectionByLabel)
{
    Make(1, 4);
    grid.SetSelected(3);  // Grey
    Focus();
    Type(u"RE");
    // The text may match anywhere in a label, so "re" keeps Red, Green and Grey. Grey moves from
    // index 3 to position 2.
    EXPECT_EQ(grid.GetSelected(), 2);  // Red, Green, Grey
    Type(u"D");
    EXPECT_EQ(grid.GetSelected(), -1);
    Key(VK_ESCAPE);
    EXPECT_EQ(grid.GetSearchText(), u"");
    // The choice outlives a filter that hid it: "red" matched Red alone, yet clearing the text
    // finds Grey again.
    EXPECT_EQ(grid.GetSelected(), 3);

    Type(u"GR");
    ShownPixels(grid);  // the paint places the clear button
    ASSERT_FALSE(grid.m_clearRect.IsRectEmpty());
    VsTestClick(grid.m_hWnd, grid.m_clearRect.CenterPoint());
    VsTestPumpMessages();
    EXPECT_EQ(grid.GetSearchText(), u"");
    EXPECT_EQ(grid.GetSelected(), 3);
    // Neither typing, Escape nor the clear button counts as a choice, so the parent has heard
    // nothing during the whole test.
    EXPECT_TRUE(Codes().empty());
}

TEST_F(MultipleSelectorTest, ADisabledGridIgnoresTheMouse)
{
    Make(1, 4);
    grid.EnableWindow(FALSE);
    // Aimed at a cell that holds an item, where an enabled grid would select it and post a
    // notification.
    VsTestClick(grid.m_hWnd, CellCentre(2));
    EXPECT_TRUE(Codes().empty());
    EXPECT_EQ(grid.GetSelected(), -1);
}

}  // namespace multiple_selector_test
