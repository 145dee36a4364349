// The rulers in a frame beside a stand-in view that answers their poll: the
// scale's labels and colours as drawn, the selection band, repaints only for
// changed data, the cursor marks, the guideline drag and the OK and X buttons.

#include "controls/RulerBar.h"
#include "controls/RulerBarV.h"

#include "platform/testsupport/DesktopLook.h"
#include "platform/windowing/Windowing.h"
#include "platform/windowing/WindowImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace ruler_bar_test {

class CStandInView : public CView, public CRulerClient {
public:
    // In screen coordinates; each ruler turns it into its own client coordinates when it takes the
    // data over.
    CRect canvas;
    // In canvas units, not pixels, and handed to the rulers unconverted.
    CRect marked;
    double zoom = 1.0;
    COLORREF colour = RGB(255, 192, 192);
    int kind = 0;
    // The ruler that asked last; one poll leaves the horizontal one here although both rulers get
    // the data.
    CRulerBar* asked = nullptr;
    int oks = 0;
    int cancels = 0;
    int guidelineEdits = 0;

    void GetRulerMarkers(CRect& outCanvas, CRect& outMarked, double& outZoom, COLORREF& outColour, CRulerBar* ruler,
                         int& outKind) override
    {
        outCanvas = canvas;
        outMarked = marked;
        outZoom = zoom;
        outColour = colour;
        outKind = kind;
        asked = ruler;
    }
    void OnRulerOk() override { ++oks; }
    void OnRulerCancel() override { ++cancels; }
    void EditGuidelines() override { ++guidelineEdits; }
    // The view is a member of the fixture, so the base class's deletion of the object along with
    // its window must not happen.
    void PostNcDestroy() override {}
};

class RulerBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(frame->Create(nullptr, u"Rulers", WS_OVERLAPPEDWINDOW, CRect(0, 0, 420, 300)));
        // Linked before the first poll: the tests poll only the horizontal ruler and expect the
        // vertical one to follow.
        horizontal.m_pPartner = &vertical;
        // Created before the left ruler, so the layout gives it the full width and leaves the left
        // one the height below it.
        ASSERT_TRUE(horizontal.Create(frame, CBRS_TOP | CBRS_HIDE_INPLACE, 32791));
        ASSERT_TRUE(vertical.Create(frame, CBRS_LEFT | CBRS_HIDE_INPLACE, 32790));
        // The empty rectangle is enough, since the frame's layout gives the child with this id
        // whatever area the bars leave.
        ASSERT_TRUE(view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(), frame, AFX_IDW_PANE_FIRST));
        frame->SetActiveView(&view, FALSE);
        frame->RecalcLayout();
        frame->ShowWindow(SW_SHOW);
        // The canvas origin 30 pixels into the view, which starts after the rulers.
        CRect place;
        // Valid only after RecalcLayout above; until then the view still has its empty rectangle.
        view.GetWindowRect(&place);
        origin = place.TopLeft() + CPoint(30, 30);
        view.canvas = CRect(origin, CSize(200, 150));
    }
    // The children are members and go first. The frame object is gone after its own DestroyWindow,
    // so that call must stay last.
    void TearDown() override
    {
        view.DestroyWindow();
        horizontal.DestroyWindow();
        vertical.DestroyWindow();
        frame->DestroyWindow();
    }

    // Stands in for the idle-time update, as no message loop runs in these tests.
    void Poll() { horizontal.OnUpdateCmdUI(frame, TRUE); }
    bool PendingPaint(CWnd& wnd)
    {
        CRect r;
        // Asking does not validate the region, so a test can check for a pending paint and still
        // have it painted afterwards.
        return wnd.GetUpdateRect(&r) != FALSE && !r.IsRectEmpty();
    }
    // The window as shown after its pending paint.
    std::vector<DWORD> Shown(CWnd& wnd, int& width, int& height)
    {
        // Paints at once if anything is pending; otherwise the grab returns what was painted
        // earlier. Pixels are rows from the top, with 0xRRGGBB in the low 24 bits.
        wnd.UpdateWindow();
        std::vector<DWORD> pixels;
        EXPECT_TRUE(VsGrabWindowImage(wnd.m_hWnd, pixels, width, height));
        return pixels;
    }

    // What the label text looks like drawn alone in the ruler's font over
    // the band colour, centred at (centreX, 8).
    std::vector<DWORD> LabelAlone(const CString& text, COLORREF ink, COLORREF band, int width, CRect& box)
    {
        CClientDC screen(&horizontal);
        CDC dc;
        dc.CreateCompatibleDC(&screen);
        CBitmap bitmap;
        // Made compatible with the screen, not with the memory DC, whose initial bitmap is
        // monochrome and would lose the colours.
        bitmap.CreateCompatibleBitmap(&screen, width, 20);
        CBitmap* old = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, width, 20, band);
        CFont* oldFont = dc.SelectObject(&horizontal.m_font);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(ink);
        const CSize size = dc.GetTextExtent(text);
        // On entry box.left is the wanted centre, on return the real left edge. A text 40 wide and
        // 14 high centred at 100 gets left 80 and top 1.
        box = CRect(CPoint(box.left - size.cx / 2, 8 - size.cy / 2), size);
        dc.TextOut(box.left, box.top, text);
        std::vector<DWORD> pixels(size_t(width) * 20);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < width; ++x) {
                const COLORREF c = dc.GetPixel(x, y);
                // A COLORREF keeps red in its low byte while the grabbed window keeps blue there,
                // so the outer bytes are swapped: RGB(192, 192, 255) becomes 0xC0C0FF.
                pixels[size_t(y) * width + x] = RGB(GetBValue(c), GetGValue(c), GetRValue(c));
            }
        // Both old objects go back before the bitmap is destroyed, which happens while the DC
        // still exists.
        dc.SelectObject(oldFont);
        dc.SelectObject(old);
        return pixels;
    }

    // Whether the ruler shows text at centreX exactly as the text alone
    // would look; only the rows above the ticks are compared.
    bool ShowsLabel(const CString& text, COLORREF ink, COLORREF band, int centreX)
    {
        int width = 0, height = 0;
        const std::vector<DWORD> shown = Shown(horizontal, width, height);
        CRect box(centreX, 0, centreX, 0);
        const std::vector<DWORD> alone = LabelAlone(text, ink, band, width, box);
        bool inked = false;
        // Clipped to the window as well as to the twelve upper rows, so a label half outside is
        // compared only where it can be seen.
        for (int y = std::max(0, int(box.top)); y < std::min(12, int(box.bottom)); ++y)
            for (int x = std::max(0, int(box.left)); x < std::min(width, int(box.right)); ++x) {
                const DWORD a = shown[size_t(y) * width + x] & 0xFFFFFF;
                if (a != (alone[size_t(y) * width + x] & 0xFFFFFF))
                    return false;
                // At least one pixel must differ from the band; otherwise a blank label or an
                // empty overlap would count as a match.
                inked = inked || a != DWORD((GetRValue(band) << 16) | (GetGValue(band) << 8) | GetBValue(band));
            }
        return inked;
    }

    // Declared first, so it is built before the window members and destroyed after them.
    CWinApp app{u"Rulers"};
    // The frame deletes itself with its window.
    CFrameWnd* frame = new CFrameWnd;
    CRulerBar horizontal;
    CRulerBarV vertical;
    CStandInView view;
    CPoint origin;
};

TEST_F(RulerBarTest, TheRulersTakeTwentyPixelsAlongTheTopAndTheLeft)
{
    CRect h, v, frameClient;
    horizontal.GetWindowRect(&h);
    vertical.GetWindowRect(&v);
    frame->GetClientRect(&frameClient);
    EXPECT_EQ(h.Height(), 20);
    EXPECT_EQ(h.Width(), frameClient.Width());
    EXPECT_EQ(v.Width(), 20);
    EXPECT_EQ(v.Height(), frameClient.Height() - 20);
}

TEST_F(RulerBarTest, LabelsCountCanvasUnitsFromTheOriginAtTheZoomAndAreGreyLeftOfIt)
{
    struct Row {
        double zoom;
        int offset;  // pixels right of the canvas origin
        // The offset divided by the zoom: 50 pixels at zoom 2.0 read 25, and at 0.5 they read 100.
        const char16_t* text;
        COLORREF ink;
        COLORREF band;
    };
    const COLORREF inner = RGB(224, 224, 224), outer = RGB(192, 192, 192);
    for (const Row& row : {Row{2.0, 50, u"25", RGB(0, 0, 0), inner}, Row{0.5, 50, u"100", RGB(0, 0, 0), inner},
                           Row{1.0, 100, u"100", RGB(0, 0, 0), inner}, Row{1.0, -50, u"-50", RGB(128, 128, 128), outer},
                           Row{2.0, 150, u"75", RGB(0, 0, 0), inner}}) {
        // A canvas wide enough that the label lies over it, except left of the origin.
        view.canvas = CRect(origin, CSize(400, 150));
        // Moves the origin from about 50 to about 110 in the ruler, so the label at -50 lies near
        // 60 instead of being cut off at the left edge.
        view.canvas.OffsetRect(60, 0);
        view.zoom = row.zoom;
        Poll();
        CPoint local = view.canvas.TopLeft();
        horizontal.ScreenToClient(&local);
        const int x = local.x + row.offset;
        EXPECT_TRUE(ShowsLabel(row.text, row.ink, row.band, x)) << row.zoom << " " << row.offset;
        // The same place never reads as another number or in the other ink.
        EXPECT_FALSE(ShowsLabel(u"50", row.ink, row.band, x)) << row.zoom << " " << row.offset;
        EXPECT_FALSE(ShowsLabel(row.text, row.ink == 0 ? RGB(128, 128, 128) : 0, row.band, x)) << row.zoom;
    }
}

TEST_F(RulerBarTest, TheSelectionBandFillsTheLowerRowsOnlyWhileTheSelectionHasAnArea)
{
    const COLORREF band = RGB(192, 192, 255);
    // One selection with an area, one with width but no height, and one wholly empty; only the
    // first may draw a band.
    for (const CRect& selection : {CRect(10, 10, 60, 40), CRect(10, 10, 60, 10), CRect()}) {
        view.marked = selection;
        view.colour = band;
        view.zoom = 1.0;
        Poll();
        int width = 0, height = 0;
        const std::vector<DWORD> shown = Shown(horizontal, width, height);
        CPoint local = view.canvas.TopLeft();
        horizontal.ScreenToClient(&local);
        // Between two ticks, in the band's rows and above them.
        const int x = local.x + 35;
        // At zoom 1.0 the selection covers 10 to 60 from the origin, so offset 35 lies well inside
        // it.
        const DWORD low = shown[size_t(16) * width + x] & 0xFFFFFF;
        const DWORD high = shown[size_t(11) * width + x] & 0xFFFFFF;
        const bool area = selection.Width() > 0 && selection.Height() > 0;
        EXPECT_EQ(low, area ? 0xC0C0FFu : 0xE0E0E0u) << selection.left << "," << selection.bottom;
        EXPECT_EQ(high, 0xE0E0E0u);
    }
}

// On a dark desktop the ruler's bands turn dark and its labels and ticks
// light, the labels in the desktop's text colour.
TEST_F(RulerBarTest, OnADarkPaletteTheBandsAreDarkAndTheScaleLight)
{
    // A guard object, so the normal palette returns however the test body ends and later tests do
    // not inherit the dark one.
    struct DarkDesktop {
        DarkDesktop() { VsTestUseDarkPalette(); }
        ~DarkDesktop() { VsTestRestorePalette(); }
    } dark;
    view.canvas = CRect(origin, CSize(400, 150));
    view.zoom = 1.0;
    Poll();
    // The palette is not among the data the view reports, so the repaint is forced instead of left
    // to the poll.
    horizontal.Invalidate();
    int width = 0, height = 0;
    const std::vector<DWORD> shown = Shown(horizontal, width, height);
    CPoint local = view.canvas.TopLeft();
    horizontal.ScreenToClient(&local);
    auto brightness = [&](int x, int y) {
        const DWORD c = shown[size_t(y) * width + x];
        return int(((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF)) / 3;
    };
    // Between two ticks, below the labels; and the tick at 100.
    EXPECT_LT(brightness(local.x + 103, 16), 90);
    EXPECT_GT(brightness(local.x + 100, 18), 170);
    const DWORD band = shown[size_t(16) * width + local.x + 103] & 0xFFFFFF;
    EXPECT_TRUE(ShowsLabel(u"100", GetSysColor(COLOR_WINDOWTEXT), RGB(band & 0xFF, (band >> 8) & 0xFF, band >> 16),
                           local.x + 100));
}

TEST_F(RulerBarTest, AnUnchangedPollRepaintsNothingAndEachChangedInputRepaintsBoth)
{
    Poll();
    // Clears the paints left from creation and the first poll, so anything pending later comes
    // from the poll under test.
    horizontal.UpdateWindow();
    vertical.UpdateWindow();
    EXPECT_EQ(view.asked, &horizontal);
    Poll();
    EXPECT_FALSE(PendingPaint(horizontal));
    EXPECT_FALSE(PendingPaint(vertical));

    struct Change {
        const char* what;
        void (*apply)(CStandInView&);
    };
    const Change changes[] = {
        {"canvas", [](CStandInView& v) { v.canvas.OffsetRect(1, 1); }},
        {"zoom", [](CStandInView& v) { v.zoom *= 2; }},
        {"selection", [](CStandInView& v) { v.marked = CRect(1, 2, 3, 4); }},
        {"colour", [](CStandInView& v) { v.colour = RGB(1, 2, 3); }},
        {"mode", [](CStandInView& v) { v.kind = 2; }},
    };
    // The changes pile up on the same view, so each must differ from the value left before it, as
    // the zoom does going from 1 to 2.
    for (const Change& change : changes) {
        change.apply(view);
        Poll();
        EXPECT_TRUE(PendingPaint(horizontal)) << change.what;
        EXPECT_TRUE(PendingPaint(vertical)) << change.what;
        horizontal.UpdateWindow();
        vertical.UpdateWindow();
        // With the paint done, a second poll shows that the new value was remembered and not
        // merely noticed.
        Poll();
        EXPECT_FALSE(PendingPaint(horizontal)) << change.what;
    }
}

TEST_F(RulerBarTest, TheViewsDataReachesBothRulersInTheirOwnCoordinates)
{
    view.zoom = 1.5;
    view.marked = CRect(5, 6, 70, 80);
    view.kind = 2;
    Poll();
    for (CRulerBase* ruler : {static_cast<CRulerBase*>(&horizontal), static_cast<CRulerBase*>(&vertical)}) {
        CPoint local = view.canvas.TopLeft();
        ruler->ScreenToClient(&local);
        // Only the corner is converted; the canvas keeps its size in pixels whatever the zoom.
        EXPECT_EQ(ruler->m_rcCanvas, CRect(local, CSize(200, 150)));
        EXPECT_EQ(ruler->m_dZoom, 1.5);
        EXPECT_EQ(ruler->m_rcSelection, view.marked);
        EXPECT_EQ(ruler->m_nMode, 2);
    }
}

TEST_F(RulerBarTest, ACursorMarkLandsAtTheZoomedPositionOnBothRulers)
{
    view.zoom = 2.0;
    Poll();
    horizontal.SetCursorMark(10.7, 20.2);
    // The fraction is dropped only at the end: 10.7 at zoom 2.0 is 21.4, so a canvas at 50 puts
    // the mark at 71, where cutting 10.7 to 10 first would give 70.
    EXPECT_EQ(horizontal.m_ptMark.x, int(10.7 * 2.0 + horizontal.m_rcCanvas.left));
    EXPECT_EQ(vertical.m_ptMark.y, int(20.2 * 2.0 + vertical.m_rcCanvas.top));
    // Only the strips of the old and new marks are repainted.
    horizontal.UpdateWindow();
    horizontal.SetCursorMark(30, 0);
    CRect pending;
    horizontal.GetUpdateRect(&pending);
    // The pending rectangle encloses both marks. With the canvas at 50 they lie at 71 and 110, so
    // at most 41 columns may be pending, not the whole width.
    EXPECT_LE(pending.Width(), horizontal.m_ptMark.x - (int(10.7 * 2.0 + horizontal.m_rcCanvas.left)) + 2);
    EXPECT_EQ(pending.Height(), 20);
}

TEST_F(RulerBarTest, ADragInsideTheRulerDrawsItsDottedLineAndLeavingItEndsTheDrag)
{
    for (CRulerBase* ruler : {static_cast<CRulerBase*>(&horizontal), static_cast<CRulerBase*>(&vertical)}) {
        // Hides the fixture's member of the same name, which is why that one is reached through
        // this.
        const bool vertical = ruler == &this->vertical;
        const CPoint down = vertical ? CPoint(10, 100) : CPoint(100, 5);
        ruler->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(down.x, down.y));
        EXPECT_TRUE(ruler->m_bDragging);
        // The capture keeps moves coming to the ruler once the pointer has left it, so it can
        // notice the leaving.
        EXPECT_EQ(CWnd::GetCapture(), ruler);
        const CPoint inside = vertical ? CPoint(15, 100) : CPoint(100, 12);
        ruler->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(inside.x, inside.y));
        EXPECT_TRUE(ruler->m_bDragging);
        EXPECT_EQ(ruler->m_ptDrag, inside);
        // The ruler is 20 pixels thick with coordinates 0 to 19, so 20 is the first position
        // outside.
        const CPoint out = vertical ? CPoint(20, 100) : CPoint(100, 20);
        ruler->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(out.x, out.y));
        EXPECT_FALSE(ruler->m_bDragging);
        EXPECT_NE(CWnd::GetCapture(), ruler);
        ruler->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(out.x, out.y));
    }
    EXPECT_EQ(view.oks + view.cancels, 0);
}

TEST_F(RulerBarTest, TheOkAndXSquaresEndTheCallerEditOnlyWhenShownElseTheyStartADrag)
{
    struct Row {
        BOOL enabled;
        int mode;
        int x;
        int oks, cancels;
    };
    // A square reacts only with the buttons enabled and mode 2: x = 5 is OK, x = 25 is X, and 60
    // lies past both. In the other rows the press starts a drag.
    for (const Row& row : {Row{TRUE, 2, 5, 1, 0}, Row{TRUE, 2, 25, 0, 1}, Row{TRUE, 0, 5, 0, 0}, Row{FALSE, 2, 5, 0, 0},
                           Row{TRUE, 2, 60, 0, 0}}) {
        view.oks = view.cancels = 0;
        horizontal.m_bShowButtons = row.enabled;
        view.kind = row.mode;
        Poll();
        horizontal.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(row.x, 10));
        const bool pressed = row.oks + row.cancels > 0;
        EXPECT_EQ(horizontal.m_bDragging, !pressed) << row.x << " " << row.mode;
        // 1 stands for OK, 2 for X and 0 for no square held.
        EXPECT_EQ(horizontal.m_nPressedButton, pressed ? (row.oks ? 1 : 2) : 0);
        horizontal.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(row.x, 10));
        // Counted after the release, so the test fixes the outcome of a whole click and not which
        // of its two messages makes the call.
        EXPECT_EQ(view.oks, row.oks) << row.x << " " << row.mode;
        EXPECT_EQ(view.cancels, row.cancels) << row.x << " " << row.mode;
        EXPECT_EQ(horizontal.m_nPressedButton, 0);
        EXPECT_FALSE(horizontal.m_bDragging);
    }
}

TEST_F(RulerBarTest, ARightClickOnEitherRulerOpensTheGuidelineSettings)
{
    horizontal.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(100, 10));
    vertical.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(10, 100));
    EXPECT_EQ(view.guidelineEdits, 2);
}

TEST_F(RulerBarTest, ACanvasFarOffTheRulerOrAZeroZoomStillPaints)
{
    // Zero has no quotient for a label, and 1e-9 turns even 50 pixels into 50,000,000,000 units,
    // more than a 32-bit int holds.
    for (double zoom : {0.0, 1e-9, 1e9}) {
        view.zoom = zoom;
        // The left edge is close to the lowest int, yet the right edge, -1998000000, still fits.
        // The test asks only that painting ends and gives a picture.
        view.canvas = CRect(CPoint(-2000000000, origin.y), CSize(2000000, 150));
        Poll();
        int width = 0, height = 0;
        EXPECT_FALSE(Shown(horizontal, width, height).empty());
    }
}

}  // namespace ruler_bar_test
