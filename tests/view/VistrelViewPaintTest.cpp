// The canvas view's paint as the window shows it: the drawing as the
// document renders it plus the canvas outline, the picture below the current
// object reused while it is dragged, the start page, the history grid, the
// timecode and the rulers' markers.

#include "StartPageFixture.h"
#include "ViewFixture.h"
#include "ViewTestAccess.h"

#include "document/DrawingFixture.h"
#include "raster/ISImageEx.h"
#include "tests/app/ApplicationServices.h"
#include "view/StartPageLayout.h"
#include "view/ViewArtwork.h"

#include "platform/testsupport/DesktopLook.h"
#include "platform/windowing/WindowImage.h"

#include <filesystem>

namespace vistrel_view_paint_test {

using drawingtest::HalfTransparentBitmap;
using drawingtest::Shape;

// The view's window as shown: pixels 0xAARRGGBB, top row first.
struct Shown {
    // Rows follow one another without padding, so pixel (x, y) is at y * width + x.
    std::vector<DWORD> pixels;
    int width = 0;
    int height = 0;
    COLORREF At(int x, int y) const
    {
        // No range check: the caller keeps x and y inside the image. The index is computed as
        // size_t.
        const DWORD p = pixels[size_t(y) * width + x];
        // Reorders the channels and drops alpha, since a COLORREF holds red in its low byte:
        // 0xFF102030 becomes RGB(0x10, 0x20, 0x30), which is 0x00302010.
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
};

// Compares channel by channel with the limit included: at 1 level, (10, 10, 10) is near (11, 9,
// 10) but not near (12, 10, 10).
bool Near(COLORREF a, COLORREF b, int levels)
{
    return std::abs(GetRValue(a) - GetRValue(b)) <= levels && std::abs(GetGValue(a) - GetGValue(b)) <= levels &&
           std::abs(GetBValue(a) - GetBValue(b)) <= levels;
}

// Paints the real window, reads its pixels back and holds them against the document's own render.
// The list of objects drawn by the last paint tells a full repaint from one that reused the stored
// picture below the current object, which the pixels alone would not show.
class ViewPaintTest : public viewtest::ViewFixture {
protected:
    void PrepareDocument(CVistrelDoc& document) override
    {
        // The canvas colour differs in its channels, so a mix-up of red and blue, 250 against 235,
        // would exceed the tolerance of 1 used by the comparisons.
        document.EditMode = 1;
        document.CanvasSize = CSize(400, 300);
        document.CanvasColor = RGB(250, 245, 235);
    }
    Shown Paint()
    {
        // Marks the whole client area, without erasing, and UpdateWindow then paints at once
        // instead of waiting for the message loop. After a partial invalidation use Grab instead,
        // since this would widen the update to the whole window.
        view->Invalidate(FALSE);
        view->UpdateWindow();
        return Grab();
    }
    Shown Grab()
    {
        // Reads what the window shows without asking for a paint, so the result of a partial
        // repaint can be examined as it stands.
        Shown shown;
        EXPECT_TRUE(VsGrabWindowImage(view->m_hWnd, shown.pixels, shown.width, shown.height));
        return shown;
    }
    // Every canvas pixel against the document's own render, within levels.
    int Mismatches(const Shown& shown, int levels)
    {
        // Assumes a zoom of 1, where canvas pixel (x, y) sits at the origin plus (x, y). Pixels
        // out of view or under the current object's markings are skipped, so the count covers only
        // what could be compared.
        CDIBSection render;
        doc->RenderToBitmap(render, FALSE, doc->CanvasColor);
        const CPoint origin = view->CanvasToDevicePoint(CPoint(0, 0));
        CRect client;
        view->GetClientRect(&client);
        int bad = 0;
        for (int y = 0; y < doc->CanvasSize.cy; ++y) {
            // The bits are stored bottom row first at 4 bytes a pixel: in a render 300 rows high,
            // canvas row 0 is read from stored row 299.
            const BYTE* row = render.GetBits() + size_t(render.GetHeight() - 1 - y) * render.GetWidth() * 4;
            for (int x = 0; x < doc->CanvasSize.cx; ++x) {
                const int sx = origin.x + x, sy = origin.y + y;
                // Canvas parts scrolled or cut off by the window have no pixel to compare, as
                // happens when a test shrinks the window. Both the grabbed image and the client
                // area limit the range.
                if (sx < 0 || sy < 0 || sx >= std::min(shown.width, client.right) ||
                    sy >= std::min(shown.height, client.bottom))
                    continue;
                if (OnOverlay(CPoint(x, y)))
                    continue;
                // Bytes lie in the order blue, green, red, so they are swapped on the way into
                // RGB.
                const BYTE* p = row + size_t(x) * 4;
                if (!Near(shown.At(sx, sy), RGB(p[2], p[1], p[0]), levels))
                    ++bad;
            }
        }
        return bad;
    }
    // The current object's frame and handles drawn over the canvas.
    bool OnOverlay(CPoint p) const
    {
        // With no current object there are no markings, and each visible canvas pixel counts.
        if (!view->CurrentObject()) return false;
        // The frame runs 2 pixels inside the redraw rectangle, its handles around its corners and middles.
        CRect frame = view->CurrentObject()->GetRedrawRect();
        // Right and bottom are exclusive, hence the -1 in the edge tests: a redraw rectangle from
        // 100 to 250 gives a frame from 102 to 248, whose edge columns are 102 and 247.
        frame.DeflateRect(2, 2);
        if (frame.PtInRect(p) && (p.x == frame.left || p.x == frame.right - 1 || p.y == frame.top ||
                                  p.y == frame.bottom - 1))
            return true;
        const int mx = frame.CenterPoint().x, my = frame.CenterPoint().y;
        // Each handle is a 6 by 6 square reaching 2 pixels outside the frame. These must follow
        // the view's own drawing, or handle pixels would be counted as mismatches.
        const CRect handles[8] = {
            CRect(frame.left - 2, frame.top - 2, frame.left + 4, frame.top + 4),
            CRect(frame.left - 2, frame.bottom - 4, frame.left + 4, frame.bottom + 2),
            CRect(frame.right - 4, frame.bottom - 4, frame.right + 2, frame.bottom + 2),
            CRect(frame.right - 4, frame.top - 2, frame.right + 2, frame.top + 4),
            CRect(mx - 4, frame.top - 2, mx + 2, frame.top + 4),
            CRect(frame.right - 4, my - 2, frame.right + 2, my + 4),
            CRect(mx - 4, frame.bottom - 4, mx + 2, frame.bottom + 2),
            CRect(frame.left - 2, my - 2, frame.left + 4, my + 4),
        };
        for (const CRect& handle : handles) {
            if (handle.PtInRect(p))
                return true;
        }
        // The sharpness and crispness buttons of an object with pixels of its own.
        return view->Drag().handleRects[9].PtInRect(p) || view->Drag().handleRects[11].PtInRect(p);
    }
    void AddDrawing()
    {
        // Objects added later lie above earlier ones. The second overlaps the first and the third
        // overlaps the second, while the last, at 300 to 360 across and 220 to 270 down, touches
        // none of them. The tests rely on this to predict which objects a partial paint has to
        // draw.
        a = Add(Shape(20, 20, 120, 90, RGB(200, 30, 30)));
        b = Add(Shape(100, 60, 150, 100, RGB(30, 160, 40), true));
        c = Add(HalfTransparentBitmap(180, 120, 100, 80));
        far = Add(Shape(300, 220, 60, 50, RGB(20, 20, 200)));
    }
    // Null until AddDrawing runs; the document owns the objects and these only point at them.
    CDrawObject* a = nullptr;
    CDrawObject* b = nullptr;
    CDrawObject* c = nullptr;
    CDrawObject* far = nullptr;
};

TEST_F(ViewPaintTest, AtFullSizeTheCanvasShowsTheDocumentsRenderAndTheDottedOutlineAroundIt)
{
    AddDrawing();
    const Shown shown = Paint();
    EXPECT_EQ(Mismatches(shown, 1), 0);
    // The outline runs one unit outside the canvas, every other pixel grey.
    const CPoint origin = view->CanvasToDevicePoint(CPoint(0, 0));
    // With every other pixel grey, a canvas 400 wide gives about 200 of each kind; the slack of 2
    // allows for where the pattern starts and ends.
    int grey = 0, other = 0;
    for (int x = 0; x < doc->CanvasSize.cx; ++x) {
        const COLORREF p = shown.At(origin.x + x, origin.y - 1);
        (p == RGB(192, 192, 192) ? grey : other) += 1;
    }
    EXPECT_NEAR(grey, doc->CanvasSize.cx / 2, 2);
    EXPECT_NEAR(other, doc->CanvasSize.cx / 2, 2);
    // Two neighbouring pixels are tried because the dots may start on either, and one of the two
    // has to be grey.
    EXPECT_EQ(shown.At(origin.x - 1, origin.y + 150) == RGB(192, 192, 192) ||
                  shown.At(origin.x - 1, origin.y + 151) == RGB(192, 192, 192),
              true);
}

TEST_F(ViewPaintTest, ANewCurrentObjectPaintsInFullAndDraggingItRedrawsOnlyItAndWhatLiesAbove)
{
    AddDrawing();
    Paint();
    // Without a current object nothing is held back as a picture below it, so all four are drawn.
    EXPECT_EQ(ViewTestAccess(*view).DrawnObjects().size(), 4u);

    view->SetCurrentObject(b);
    Paint();
    // Making an object current calls for one full paint, in which the picture of what lies below
    // it is made.
    EXPECT_EQ(ViewTestAccess(*view).DrawnObjects(), (std::vector<CDrawObject*>{a, b, c, far}));

    // A drag step: the old and the new place of the object are repainted.
    view->UpdateWindow();
    // Must come before the move, while the object still reports its old place; the second call
    // after the move adds the new one. Without the first, the old image would stay on the screen.
    view->InvalidateObject(b);
    b->MoveTo(110, 70);
    view->InvalidateObject(b);
    view->UpdateWindow();
    // The first object comes from the stored picture. The last is left out because the moved
    // object, now 110 to 260 across, stays clear of its left edge at 300.
    EXPECT_EQ(ViewTestAccess(*view).DrawnObjects(), (std::vector<CDrawObject*>{b, c}));
    // Grab and not Paint, so that the pixels checked are those the partial repaint left.
    EXPECT_EQ(Mismatches(Grab(), 1), 0);

    // Another current object: the picture below it is made anew.
    view->SetCurrentObject(c);
    Paint();
    // The object that was dragged now lies below the current one, so it must be part of the new
    // stored picture.
    EXPECT_EQ(ViewTestAccess(*view).DrawnObjects(), (std::vector<CDrawObject*>{a, b, c, far}));
}

TEST_F(ViewPaintTest, ARebuildFlagOrAResizedWindowMakesTheNextPaintFull)
{
    AddDrawing();
    view->SetCurrentObject(c);
    Paint();
    // The first paint makes the stored picture and the second reuses it. The last object is drawn
    // as well, since the whole window is invalid this time and not only the surroundings of one
    // object.
    Paint();
    EXPECT_EQ(ViewTestAccess(*view).DrawnObjects(), (std::vector<CDrawObject*>{c, far}));
    ViewTestAccess(*view).SetRebuildBackBuffer(1);
    Paint();
    EXPECT_EQ(ViewTestAccess(*view).DrawnObjects().size(), 4u);
    // The paint clears the request, so one request costs one full paint; RepaintAll below works
    // the same way.
    EXPECT_EQ(ViewTestAccess(*view).BackBufferDue(), 0);
    doc->RepaintAll = 1;
    Paint();
    EXPECT_EQ(ViewTestAccess(*view).DrawnObjects().size(), 4u);
    EXPECT_EQ(doc->RepaintAll, 0);
    // A window that still shows the whole drawing keeps the picture; one
    // that shows another part of it makes it anew.
    view->MoveWindow(0, 0, 580, 390);
    Paint();
    EXPECT_EQ(ViewTestAccess(*view).DrawnObjects(), (std::vector<CDrawObject*>{c, far}));
    view->MoveWindow(0, 0, 300, 200);
    // At 300 by 200 the visible part changes, so the first two objects are drawn again for a new
    // stored picture, while the last one, starting at 300 across, has left the view.
    const Shown shown = Paint();
    EXPECT_EQ(ViewTestAccess(*view).DrawnObjects(), (std::vector<CDrawObject*>{a, b, c}))
        << "the far object is out of sight";
    EXPECT_EQ(Mismatches(shown, 1), 0);
}

TEST_F(ViewPaintTest, AtIntegerZoomEachCanvasPixelIsABlockOfItsColour)
{
    AddDrawing();
    // At zoom 2 canvas pixel (x, y) covers a 2 by 2 block whose top left corner
    // CanvasToDevicePoint gives.
    view->SetZoomScale(2.0f);
    const Shown shown = Paint();
    CDIBSection render;
    doc->RenderToBitmap(render, FALSE, doc->CanvasColor);
    int bad = 0;
    // A sample is enough: steps of 7 down and 5 across hit 18 rows and 40 columns, 720 canvas
    // pixels, in the area where the first three objects overlap. No object is current, so no frame
    // or handles need to be left out.
    for (int y = 40; y < 160; y += 7) {
        for (int x = 60; x < 260; x += 5) {
            const CPoint at = view->CanvasToDevicePoint(CPoint(x, y));
            // Same bottom-up layout as in Mismatches: the row is counted from the end of the bits.
            const BYTE* p = render.GetBits() + (size_t(render.GetHeight() - 1 - y) * render.GetWidth() + x) * 4;
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx)
                    if (at.x >= 0 && at.y >= 0 && at.x + dx < shown.width && at.y + dy < shown.height &&
                        !Near(shown.At(at.x + dx, at.y + dy), RGB(p[2], p[1], p[0]), 1))
                        ++bad;
        }
    }
    EXPECT_EQ(bad, 0);
}

TEST_F(ViewPaintTest, OnADarkPaletteTheViewAroundThePageTurnsDarkAndThePageKeepsTheDocumentsColour)
{
    AddDrawing();
    // Partly off the page: the composed picture reaches into the margin.
    Add(Shape(-40, 100, 80, 60, RGB(200, 150, 0)));
    // The picture below it is kept between paints.
    view->SetCurrentObject(far);
    const CPoint origin = view->CanvasToDevicePoint(CPoint(0, 0));
    // The sample points lie 30 pixels to the left of the page and up to 15 above it, so without
    // this room they would fall outside the grabbed image.
    ASSERT_GE(origin.x, 30);
    ASSERT_GE(origin.y, 20);
    // Beside the page inside the composed picture, and above it outside that.
    const CPoint margins[] = {origin + CSize(-30, 50), origin + CSize(-30, -15)};
    // The mean of the three channels: the canvas colour gives (250 + 245 + 235) / 3 = 243, far
    // above the limit of 80 used for a dark margin.
    const auto lightness = [](COLORREF c) { return (GetRValue(c) + GetGValue(c) + GetBValue(c)) / 3; };

    Shown shown = Paint();
    for (const CPoint& at : margins)
        EXPECT_EQ(shown.At(at.x, at.y), doc->CanvasColor) << "on a light palette the canvas colour, at " << at.y;
    VsTestUseDarkPalette();
    shown = Paint();
    // The palette is put back as soon as the pixels are copied, ahead of the checks, so a failing
    // one cannot leave it dark for later tests.
    VsTestRestorePalette();
    for (const CPoint& at : margins)
        EXPECT_LT(lightness(shown.At(at.x, at.y)), 80) << "the margin stays light at " << at.y;
    // The document is rendered for this comparison after the light palette has returned, so a page
    // that followed the dark palette would show up as mismatches.
    EXPECT_EQ(Mismatches(shown, 1), 0) << "the page shows the document as it renders";
}

TEST_F(ViewPaintTest, TimecodeTextsOfFrames)
{
    struct Row {
        int frame, rate;
        const char16_t* text;
    };
    // Whole seconds come from dividing by the rate and the rest is the frame: 95 at 30 a second is
    // 3 seconds and 5 frames, and 24 * 61 at 24 is 61 seconds, shown as one minute and one second.
    // The text has a blank at both ends.
    for (const Row& row : {Row{0, 30, u" 00:00:00;00 "}, Row{95, 30, u" 00:00:03;05 "}, Row{30 * 3600 + 1, 30, u" 01:00:00;01 "},
                           Row{24 * 61, 24, u" 00:01:01;00 "}})
        EXPECT_EQ(CVistrelView::TimecodeText(row.frame, row.rate), CString(row.text)) << row.frame;
}

TEST_F(ViewPaintTest, TheRulersMarkTheBandTheCurrentObjectOrTheSelection)
{
    AddDrawing();
    CRect canvas, marked;
    // Zoom and kind start at values the call must overwrite, so the checks for 1.0 and 0 cannot
    // pass on leftovers.
    double zoom = 0;
    COLORREF colour = 0;
    int kind = -1;
    view->GetRulerMarkers(canvas, marked, zoom, colour, nullptr, kind);
    EXPECT_EQ(canvas.Size(), CSize(400, 300));
    CPoint origin = view->CanvasToDevicePoint(CPoint(0, 0));
    // The canvas rectangle is reported in screen coordinates, whereas CanvasToDevicePoint gives
    // client ones.
    view->ClientToScreen(&origin);
    EXPECT_EQ(canvas.TopLeft(), origin);
    EXPECT_EQ(zoom, 1.0);
    EXPECT_EQ(kind, 0);
    EXPECT_TRUE(marked.IsRectEmpty());
    // A COLORREF keeps blue in the high byte, so this is a light blue; the 0xC0C0FF expected for a
    // current object is a light red.
    EXPECT_EQ(colour, 0xFFC0C0u);

    view->SetCurrentObject(b);
    view->GetRulerMarkers(canvas, marked, zoom, colour, nullptr, kind);
    CRect expected = b->GetOuterRect();
    // The marked range runs 2 pixels inside the object's outer rectangle on each side.
    expected.DeflateRect(2, 2);
    EXPECT_EQ(marked, expected);
    EXPECT_EQ(colour, 0xC0C0FFu);

    // The object is still current here, so the check shows that a rubber band being dragged takes
    // precedence over it, in the rectangle as well as in the colour.
    ViewTestAccess(*view).SetToolMode(2);
    ViewTestAccess(*view).SetDragging(1);
    ViewTestAccess(*view).SetRubberRect(CRect(5, 6, 70, 80));
    doc->PackageEditing = 1;
    view->GetRulerMarkers(canvas, marked, zoom, colour, nullptr, kind);
    EXPECT_EQ(marked, CRect(5, 6, 70, 80));
    EXPECT_EQ(colour, 0xFFC0C0u);
    EXPECT_EQ(kind, 2);
    // Ends the pretended drag, so the view is not taken down in the middle of one.
    ViewTestAccess(*view).SetDragging(0);
}

// ---- capture mode ----

class StartPageTest : public viewtest::StartPageFixture {
protected:
    Shown Paint()
    {
        // Paints the whole client area synchronously before the grab, so a change of palette or
        // setting made just before is already in the pixels.
        view->Invalidate(FALSE);
        view->UpdateWindow();
        Shown shown;
        EXPECT_TRUE(VsGrabWindowImage(view->m_hWnd, shown.pixels, shown.width, shown.height));
        return shown;
    }
};

TEST_F(StartPageTest, WithoutHelpTheStartPageIsPlainInThePalettesFaceAndHasNoButtons)
{
    TestVistrelApp()->m_bShowHelp = 0;
    const Shown shown = Paint();
    // ASSERT stops at the first wrong pixel; a non-fatal check could report one failure for each
    // pixel of the window.
    for (int y = 0; y < shown.height; ++y)
        for (int x = 0; x < shown.width; ++x) ASSERT_EQ(shown.At(x, y), GetSysColor(COLOR_3DFACE)) << x << ", " << y;
    EXPECT_TRUE(ViewTestAccess(*view).HotKeyButtonRect().IsRectEmpty());
    EXPECT_TRUE(ViewTestAccess(*view).StartupButtonRect().IsRectEmpty());
    EXPECT_TRUE(ViewTestAccess(*view).StartPage().Parts().empty());
}

TEST_F(StartPageTest, WithHelpTheHotKeysButtonsAndPicturesAreDrawn)
{
    TestVistrelApp()->m_bShowHelp = 1;
    TestVistrelApp()->m_strHotKeyText[0] = u"Ctrl + Shift + 1";
    const Shown shown = Paint();
    EXPECT_FALSE(ViewTestAccess(*view).HotKeyButtonRect().IsRectEmpty());
    EXPECT_FALSE(ViewTestAccess(*view).StartupButtonRect().IsRectEmpty());
    // The view's own button rectangles must be those of the layout, or a click would land beside
    // the button that is drawn.
    EXPECT_EQ(ViewTestAccess(*view).HotKeyButtonRect(), ViewTestAccess(*view).StartPage().hotKeyButton);
    EXPECT_EQ(ViewTestAccess(*view).StartupButtonRect(), ViewTestAccess(*view).StartPage().startupButton);
    // The button's face colour inside it.
    const CPoint inside = view->CanvasToDevicePoint(ViewTestAccess(*view).HotKeyButtonRect().TopLeft() + CPoint(3, 3));
    EXPECT_EQ(shown.At(inside.x, inside.y), GetSysColor(COLOR_3DLIGHT));
}

// The page fits the window it is in: from a wide window down to a small one
// no part lies on another, the texts and buttons stay inside, and a picture
// is left out before anything would overlap it.
TEST_F(StartPageTest, NoPartLiesOnAnotherAtAnySize)
{
    CClientDC screen(view);
    CDC dc;
    // A memory DC is enough, as the layout is computed here without showing anything.
    dc.CreateCompatibleDC(&screen);
    // The entries range from a key with four modifiers to the text for no key at all, so wide and
    // narrow rows are both laid out.
    const CString hotKeys[CStartPageLayout::kRows] = {u"Ctrl + Shift + 1", u"Super + Ctrl + Alt + Shift + Home",
                                                      u"Not assigned", u"Alt + F12", u"Ctrl + Shift + F12"};
    for (const CSize size : {CSize(1600, 1000), CSize(960, 540), CSize(640, 480), CSize(440, 330), CSize(300, 600)}) {
        for (const bool toTray : {true, false}) {
            SCOPED_TRACE(testing::Message() << size.cx << " x " << size.cy << (toTray ? ", to the tray" : ""));
            CStartPageLayout page;
            const CRect client(0, 0, size.cx, size.cy);
            page.LayOut(&dc, ViewTestAccess(*view).UiFont(), client, hotKeys, toTray);
            const std::vector<CRect> parts = page.Parts();
            for (size_t i = 0; i < parts.size(); ++i) {
                // Starting at i + 1 takes each pair once and never compares a part with itself.
                // Parts that merely share an edge pass, since their intersection is empty.
                for (size_t j = i + 1; j < parts.size(); ++j) {
                    CRect both;
                    EXPECT_FALSE(both.IntersectRect(&parts[i], &parts[j])) << "part " << i << " lies on part " << j;
                }
            }
            // Leaves out 440 by 330, which is checked for overlaps only. Intersecting a part with
            // the client area gives the part back unchanged only when it lies wholly inside.
            if (size.cy >= 480) {
                for (const CRect& part : {page.hotKeyHint, page.hotKeyButton, page.closingNote, page.startupButton})
                    EXPECT_EQ(part & client, part) << "a text or button leaves the window";
            }
            // Applies to the 1600 and 960 wide windows; in the narrower ones the picture may be
            // missing.
            if (size.cx >= 960) {
                EXPECT_FALSE(page.capturePicture.IsRectEmpty()) << "a wide window has room for the picture";
            }
        }
    }
}

TEST_F(StartPageTest, HotKeyCapsDrawTheModifiersPicturesAndTheKeyOnACapOnlyWhenShort)
{
    struct Row {
        const char16_t* text;
        std::vector<int> capsAt;  // left edges of pictures drawn
        std::vector<int> bareAt;  // places left as background
    };
    // The left edges add up from the widths of the caps before them: Ctrl and Shift take 70 each
    // and Alt takes 53. In the last row Super, Ctrl and Alt put Shift at 70 + 70 + 53 = 193, and
    // the key name after it is too long for a cap.
    const Row rows[] = {
        {u"Ctrl + Shift + 1", {0, 70, 140}, {200}},
        // The key name keeps the blank after the "+": " F12" is four long and gets no cap.
        {u"Alt + F12", {0}, {53}},
        {u"Alt + Q", {0, 53}, {100}},
        {u"Not assigned", {}, {10}},
        {u"Super + Ctrl + Alt + Shift + Home", {0, 70, 140, 193}, {}},
    };
    for (const Row& row : rows) {
        CClientDC screen(view);
        CDC dc;
        dc.CreateCompatibleDC(&screen);
        CBitmap bitmap;
        bitmap.CreateBitmap(360, 40, 1, 32, nullptr);
        CBitmap* old = dc.SelectObject(&bitmap);
        // A known ground colour lets a single pixel tell whether a cap was drawn there.
        dc.FillSolidRect(0, 0, 360, 40, RGB(192, 192, 192));
        view->DrawHotKeyCaps(&dc, 0, 0, row.text);
        // Looks one pixel inside the left edge, where a cap must have changed the ground.
        for (int x : row.capsAt)
            EXPECT_NE(dc.GetPixel(x + 1, 15), RGB(192, 192, 192)) << CString(row.text).ToUtf8() << " " << x;
        // Looks near the top, at height 2, which a cap would cover but key text without one leaves
        // free.
        for (int x : row.bareAt)
            EXPECT_EQ(dc.GetPixel(x + 16, 2), RGB(192, 192, 192)) << CString(row.text).ToUtf8() << " " << x;
        // The bitmap is destroyed before the DC, being declared after it, and a bitmap must not be
        // selected into a DC when it is deleted.
        dc.SelectObject(old);
    }
}

TEST_F(StartPageTest, AroundACaptureTheGroundIsGreyOnALightPaletteAndDarkOnADarkOne)
{
    // Three bytes a pixel, 60 * 40 * 3 = 7200 in all, with each at 250 so the capture is lighter
    // than either ground being checked.
    std::vector<BYTE> rgb(size_t(60) * 40 * 3, 250);
    doc->SetCaptureImage(rgb.data(), 60, 40);
    ASSERT_TRUE(doc->HasOutputImage());
    // The capture ends at 60 across, so a point at 120 is well beside it.
    const CPoint beside = view->CanvasToDevicePoint(CPoint(120, 20));
    Shown shown = Paint();
    EXPECT_EQ(shown.At(beside.x, beside.y), RGB(208, 208, 208));
    VsTestUseDarkPalette();
    shown = Paint();
    VsTestRestorePalette();
    const COLORREF dark = shown.At(beside.x, beside.y);
    // Limits the sum of the channels to 240, an average below 80.
    EXPECT_LT(GetRValue(dark) + GetGValue(dark) + GetBValue(dark), 3 * 80) << "grey " << int(GetGValue(dark));
}

TEST_F(StartPageTest, TheRecentCapturesGroundIsGreyOnALightPaletteAndDarkOnADarkOne)
{
    // Shows the recent captures in place of the start page.
    ViewTestAccess(*view).SetShowHistory(1);
    CRect client;
    view->GetClientRect(&client);
    // The bottom right corner: below and beside any framed picture.
    const CPoint ground(client.right - 3, client.bottom - 3);
    Shown shown = Paint();
    EXPECT_EQ(shown.At(ground.x, ground.y), RGB(192, 192, 192));
    VsTestUseDarkPalette();
    shown = Paint();
    // Restored before the check, so the palette is light again whatever the outcome.
    VsTestRestorePalette();
    const COLORREF dark = shown.At(ground.x, ground.y);
    EXPECT_LT(GetRValue(dark) + GetGValue(dark) + GetBValue(dark), 3 * 80) << "grey " << int(GetGValue(dark));
}

TEST_F(StartPageTest, HistoryGridColumnsAndRows)
{
    struct Row {
        int width, columns;
    };
    // These rows fit one column fewer than the whole 130s in the width, with at least one: 390
    // gives 3 - 1 = 2, 1300 gives 10 - 1 = 9, and 100 still gives 1.
    for (const Row& row : {Row{100, 1}, Row{259, 1}, Row{260, 1}, Row{390, 2}, Row{1300, 9}})
        EXPECT_EQ(CVistrelView::HistoryColumns(row.width), row.columns) << row.width;
    struct Rows {
        int captures, columns, rows;
    };
    // These rows fit captures / columns + 1 in whole numbers: 7 in 3 columns gives 2 + 1 = 3. An
    // exactly full row adds another, so 3 captures in 3 columns give 2, and an empty list still
    // has one.
    for (const Rows& row : {Rows{0, 3, 1}, Rows{2, 3, 1}, Rows{3, 3, 2}, Rows{7, 3, 3}, Rows{5, 1, 6}})
        EXPECT_EQ(CVistrelView::HistoryRows(row.captures, row.columns), row.rows) << row.captures;
}

TEST_F(StartPageTest, TheHistoryLoadsEachCaptureOnceAndDropsOneThatFailsToLoad)
{
    const std::filesystem::path folder = doctest::PrivateHome() / "history";
    std::filesystem::create_directories(folder);
    // A reference to the application's own list, so the paint's removal of an entry is visible
    // here. The counts below need the list to be empty at the start.
    CStringList& recent = TestVistrelApp()->m_RecentCaptures;
    for (int i = 0; i < 2; ++i) {
        CISImageEx picture;
        // The two pictures are 200 by 100 and 300 by 100, so fitting them gives different heights.
        picture.CreateRGB(CSize(200 + 100 * i, 100));
        std::fill(picture.GetBits(), picture.GetBits() + picture.ByteCount(), BYTE(60 * i + 40));
        const CString path = CString::FromUtf8((folder / ("capture" + std::to_string(i) + ".png")).string().c_str());
        ASSERT_EQ(picture.SaveFile(path, IS_TYPE_PNG), 0u);
        recent.AddTail(path);
    }
    // A path to a file that is never written, listed last so that the two good captures come
    // first.
    const CString missing = CString::FromUtf8((folder / "gone.png").string().c_str());
    recent.AddTail(missing);
    ViewTestAccess(*view).SetShowHistory(1);
    // The point lies in the first cell, which is why the hovered path is expected to be the head
    // of the list.
    ViewTestAccess(*view).SetHistoryMousePoint(CPoint(5, 5));
    Paint();
    // The paint loads the pictures and, on a failed load, takes the path out of the list as well,
    // so it is not tried again at the next paint.
    EXPECT_EQ(ViewTestAccess(*view).HistoryThumbs().size(), 2u);
    EXPECT_EQ(recent.GetCount(), 2);
    EXPECT_EQ(recent.Find(missing), nullptr);
    EXPECT_EQ(ViewTestAccess(*view).HistoryPath(), recent.GetHead());
    ASSERT_NE(view->FindHistoryThumb(recent.GetHead()), nullptr);
    // Fitted into the 114 x 89 area of a cell keeping the aspect.
    EXPECT_EQ(view->FindHistoryThumb(recent.GetHead())->image->GetSize(), CSize(114, 57));
    EXPECT_EQ(view->FindHistoryThumb(recent.GetTail())->image->GetSize(), CSize(114, 38));
    Paint();
    // A second paint must find the loaded pictures and not add them again.
    EXPECT_EQ(ViewTestAccess(*view).HistoryThumbs().size(), 2u);
    view->FreeHistoryThumbs();
    EXPECT_TRUE(ViewTestAccess(*view).HistoryThumbs().empty());
}

TEST_F(StartPageTest, DeleteOnTheHistoryAsksAndYesDeletesTheHoveredCapturesFile)
{
    const std::filesystem::path folder = doctest::PrivateHome() / "history-delete";
    std::filesystem::create_directories(folder);
    CStringList& recent = TestVistrelApp()->m_RecentCaptures;
    for (const int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer);
        // Both rounds use the same path, and the No round leaves it in the list, so it has to be
        // emptied before the path is added again.
        recent.RemoveAll();
        const std::filesystem::path file = folder / "capture.png";
        CISImageEx picture;
        picture.CreateRGB(CSize(40, 30));
        const CString path = CString::FromUtf8(file.string().c_str());
        ASSERT_EQ(picture.SaveFile(path, IS_TYPE_PNG), 0u);
        recent.AddTail(path);
        ViewTestAccess(*view).SetShowHistory(1);
        ViewTestAccess(*view).SetHistoryMousePoint(CPoint(5, 5));
        // The hovered path is set by painting with the mouse point in place; without this paint
        // the command would have no capture to act on.
        Paint();
        ASSERT_EQ(ViewTestAccess(*view).HistoryPath(), path);
        // Statics can be used by a lambda without capturing them. They last through both rounds,
        // so the reply is assigned anew each time.
        static int reply;
        static CString asked;
        reply = answer;
        const auto previous = VsSetMessageBoxHandler([](const CString& text, const CString&, UINT) {
            asked = text;
            return reply;
        });
        // Handled before SendMessage returns, so the message box handler can be put back on the
        // next line.
        frame->SendMessage(WM_COMMAND, 32778, 0);
        VsSetMessageBoxHandler(previous);
        EXPECT_EQ(asked, CString(u"Delete the file \n") + path);
        const bool deleted = answer == IDYES;
        // On Yes the file, the list entry, the hovered path and the loaded picture must all go
        // together; on No all four stay.
        EXPECT_EQ(std::filesystem::exists(file), !deleted);
        EXPECT_EQ(recent.GetCount(), deleted ? 0 : 1);
        EXPECT_EQ(ViewTestAccess(*view).HistoryPath().IsEmpty(), deleted);
        EXPECT_EQ(ViewTestAccess(*view).HistoryThumbs().empty(), deleted);
    }
}

}  // namespace vistrel_view_paint_test
