// CVistrelView: the editing overlays as the user sees them in the window:
// the frame, handles, buttons and badges of the current object, the light
// editor's handles, the dials and sliders of the editors and the gradient
// handles. Pixels are read back from the shown window.

#include "ViewFixture.h"
#include "ViewTestAccess.h"

#include "document/DrawingFixture.h"
#include "document/ObjectLinks.h"
#include "platform/gdi/DC.h"
#include "platform/windowing/PaintDC.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace vistrel_view_overlays_test {

using drawingtest::HalfTransparentBitmap;
using doctest::Shape;
using viewtest::ViewFixture;

// 0x00RRGGBB as the grab answers for a COLORREF.
DWORD Shown(COLORREF colour)
{
    // A COLORREF keeps red in its low byte, while the grab keeps blue there, so red moves up 16
    // bits. RGB(255, 128, 0) becomes 0xFF8000. The colour literals in the tables below are
    // COLORREFs too: 0x40FFFF means red 255, green 255, blue 64.
    return (DWORD(GetRValue(colour)) << 16) | (DWORD(GetGValue(colour)) << 8) | GetBValue(colour);
}

// DrawnBy repaints the window, draws over it and grabs the pixels; At and CountIn then index that
// grab. They use the width and height the grab stored, so one must have run before either is
// called.
class OverlayTest : public ViewFixture {
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        frame->ShowWindow(SW_SHOW);
        // Canvas units are window pixels, so that sizes in pixels can be set up.
        view->SetZoomScale(1.0f);
        // Messages left over from showing and zooming are handled here, before a test starts to
        // draw.
        VsTestPumpMessages();
    }
    void PrepareDocument(CVistrelDoc& document) override
    {
        ViewFixture::PrepareDocument(document);
        document.CanvasColor = RGB(255, 255, 255);
    }
    // The window after draw ran on a client DC mapped as the paint maps it.
    std::vector<DWORD> DrawnBy(const std::function<void(CDC&)>& draw)
    {
        // The full repaint comes first, so that what an earlier call drew over the window does not
        // show up in this grab.
        view->Invalidate(TRUE);
        view->UpdateWindow();
        VsTestPumpMessages();
        {
            // The inner block ends the DC's life before the grab, so the drawing is finished and
            // the DC released by then.
            CClientDC dc(view);
            // A client DC does not get the view's mapping by itself. Without this call canvas
            // coordinates would be taken as they stand.
            view->OnPrepareDC(&dc);
            draw(dc);
        }
        VsTestPumpMessages();
        std::vector<DWORD> pixels;
        // This is EXPECT and not ASSERT because googletest's ASSERT macros return without a value,
        // which a function returning pixels cannot do.
        EXPECT_TRUE(VsTestGrabClient(view->m_hWnd, pixels, width, height));
        return pixels;
    }
    // Rows lie one after another from the top. The point must be inside the window, as nothing is
    // clipped here.
    DWORD At(const std::vector<DWORD>& pixels, CPoint p) const { return pixels[size_t(p.y) * width + p.x]; }
    int CountIn(const std::vector<DWORD>& pixels, const CRect& area, DWORD colour) const
    {
        int count = 0;
        // The area is cut to the window, so parts outside it add nothing. Right and bottom are
        // exclusive, as usual for a CRect.
        for (int y = std::max<int>(0, area.top); y < std::min<int>(height, area.bottom); ++y)
            for (int x = std::max<int>(0, area.left); x < std::min<int>(width, area.right); ++x)
                count += pixels[size_t(y) * width + x] == colour ? 1 : 0;
        return count;
    }
    CRect Window(CRect canvas) { return view->CanvasToDeviceRect(canvas); }
    int width = 0;
    int height = 0;
};

// Corners run 1 top left, 2 bottom left, 3 bottom right, 4 top right; middles run 5 top, 6 right,
// 7 bottom, 8 left. Each square is 6 wide and stands 2 outside its edge: left 10 gives 8 to 14,
// right 110 gives 106 to 112. The middles are not alike: centre x 60 gives 56 to 62, centre y 50
// gives 48 to 54.
TEST_F(OverlayTest, TheEightHandlesSitOnTheCornersAndMiddlesOfTheRectangle)
{
    view->LayoutStandardHandles(CRect(10, 20, 110, 80), TRUE);
    // Entry 0 is a filler, so that the index is the handle's number.
    const CRect expected[9] = {CRect(),
                               CRect(8, 18, 14, 24),   CRect(8, 76, 14, 82),   CRect(106, 76, 112, 82),
                               CRect(106, 18, 112, 24), CRect(56, 18, 62, 24),  CRect(106, 48, 112, 54),
                               CRect(56, 76, 62, 82),   CRect(8, 48, 14, 54)};
    for (int i = 1; i <= 8; ++i) EXPECT_EQ(view->Drag().handleRects[i], expected[i]) << "handle " << i;
    view->LayoutStandardHandles(CRect(10, 20, 110, 80), FALSE);
    // FALSE must empty entries 5 to 8 left by the call before, not just skip them, and keep the
    // four corners.
    for (int i = 1; i <= 8; ++i) EXPECT_EQ(view->Drag().handleRects[i].IsRectEmpty(), i > 4) << "handle " << i;
}

TEST_F(OverlayTest, APackageBitmapHasNoFrameOnlyItsHandlesAndButtons)
{
    struct Case {
        const char* name;
        bool package;
        COLORREF colour;  // of the handles; the frame's pen is 64 darker
        COLORREF firstButton;
    };
    const Case cases[] = {
        {"bitmap", false, RGB(255, 128, 0), 0xE0E0E0},
        {"package bitmap", true, RGB(0, 0, 0), 0xD2D2D2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc->Objects.clear();
        doc->UpdateAllViews(nullptr, 0, nullptr);
        CDrawObject* object = Add(HalfTransparentBitmap(100, 100, 120, 80));
        if (c.package) {
            // The bytes mean nothing here; the object only has to carry some package data.
            const BYTE bytes[4] = {1, 2, 3, 4};
            object->SetPackageData(bytes, 4);
        }
        view->SetCurrentObject(object);
        const CRect rect = object->GetRedrawRect();
        const auto pixels = DrawnBy([&](CDC& dc) { view->DrawSelectionFrame(&dc, rect, 0, TRUE, TRUE); });
        CRect frame = Window(rect);
        // The frame's line is looked for 2 pixels inside the redraw rectangle, so the window
        // rectangle shrinks by that much on each side.
        frame.DeflateRect(2, 2);
        // The top edge between the buttons and the middle handle.
        const CRect edge(frame.left + 30, frame.top, frame.CenterPoint().x - 6, frame.top + 1);
        // The pen is the handle colour less 64 per channel, stopping at 0: 255, 128, 0 gives 191,
        // 64, 0. One matching pixel on the edge is enough.
        EXPECT_EQ(CountIn(pixels, edge, Shown(RGB(191, 64, 0))) > 0, !c.package);
        EXPECT_EQ(At(pixels, frame.TopLeft() + CSize(1, 1)), Shown(c.colour)) << "handle 1";
        // Bottom and right are exclusive, so one step back is the last pixel inside.
        EXPECT_EQ(At(pixels, frame.BottomRight() - CSize(1, 1)), Shown(0x808080)) << "handle 3 is grey";
        // Entry 9 is the first button. Three pixels in from its corner, the sample should meet the
        // button's face and not its border.
        const CPoint button = Window(view->Drag().handleRects[9]).TopLeft() + CSize(3, 3);
        EXPECT_EQ(At(pixels, button), Shown(c.firstButton));
        // For buttons the hit code is not the entry's index: the rectangle in entry 11 answers 13.
        EXPECT_EQ(view->HitTestHandles(view->Drag().handleRects[11].CenterPoint()), 13);
    }
}

// The size limit is tested for subpicture badges and member numbers. The clone and source rows
// expect their badge at 16 as well.
TEST_F(OverlayTest, BadgesAreWrittenOnlyIntoFramesLargerThanSixteenPixels)
{
    struct Case {
        const char* name;
        // The side of the rectangle handed in. The frame lies 2 pixels inside it all round, so 20
        // leaves 16 and 21 leaves 17.
        int side;
        int number;
        // Null stands for a numbered member: the object is then not made current and the number
        // alone selects the badge.
        std::function<void(CDrawObject&)> make;
        COLORREF badge;
        bool shown;
    };
    auto subpicture = [](CDrawObject& o) { o.BevelType = BEVEL_SUBPICTURE + 2; };
    // CloneOfNumber marks a copy of clone 7, while CloneNumber in the next line marks the source
    // that carries number 7. Both hand back a reference that can be assigned to.
    auto clone = [](CDrawObject& o) { CloneOfNumber(o) = 7; };
    auto source = [](CDrawObject& o) { CloneNumber(o) = 7; };
    const Case cases[] = {
        {"subpicture in 16", 20, 0, subpicture, 0x40FFFF, false},
        {"subpicture in 17", 21, 0, subpicture, 0x40FFFF, true},
        {"clone in 16", 20, 0, clone, 0x000000, true},  // yellow text on black
        {"source in 16", 20, 0, source, 0x40FFFF, true},
        {"member 2 in 16", 20, 2, nullptr, 0x50FFFF, false},
        {"member 2 in 17", 21, 2, nullptr, 0x50FFFF, true},
        {"first member in 17", 21, 1, nullptr, 0xFDF082, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc->Objects.clear();
        doc->UpdateAllViews(nullptr, 0, nullptr);
        CDrawObject* object = Add(Shape(200, 150, c.side, c.side, RGB(255, 255, 255)));
        // Calling an empty std::function throws, so the member rows have to be skipped.
        if (c.make)
            c.make(*object);
        const CRect rect(200, 150, 200 + c.side, 150 + c.side);
        const auto pixels = DrawnBy([&](CDC& dc) {
            // Current only for this frame, so that the paint before draws none.
            ViewTestAccess(*view).SetCurrentObjectOnly(c.make ? object : nullptr);
            view->DrawSelectionFrame(&dc, rect, c.number, FALSE, TRUE);
            // Cleared again so that the view no longer points to this object when the next case
            // empties the drawing.
            ViewTestAccess(*view).SetCurrentObjectOnly(nullptr);
        });
        EXPECT_EQ(CountIn(pixels, Window(rect), Shown(c.badge)) > 0, c.shown);
    }
}

TEST_F(OverlayTest, WithNothingCurrentOrSelectedNoHandleChanges)
{
    // An empty draw gives a baseline made by the same repaint and grab, so a difference can come
    // only from the overlay call.
    const auto before = DrawnBy([](CDC&) {});
    const auto after = DrawnBy([&](CDC& dc) {
        // Entry 1 is a size handle and entry 9 a button. Odd little rectangles show whether the
        // overlay call laid out either kind anew or emptied it.
        ViewTestAccess(*view).SetHandleRect(1, CRect(1, 2, 3, 4));
        ViewTestAccess(*view).SetHandleRect(9, CRect(5, 6, 7, 8));
        view->DrawToolOverlay(&dc);
    });
    EXPECT_EQ(after, before);
    EXPECT_EQ(view->Drag().handleRects[1], CRect(1, 2, 3, 4));
    EXPECT_EQ(view->Drag().handleRects[9], CRect(5, 6, 7, 8));
}

TEST_F(OverlayTest, TheLightEditorClampsItsIndexAndPlacesThePointLightsElevationHandle)
{
    struct Case {
        const char* name;
        int type;
        double elevation;
        int index;
        int clampedIndex;
        // The reach is 10 + 100 / elevation: elevation 2 gives 10 + 50 = 60, and 0, raised to
        // 0.01, gives 10 + 10000 = 10010. Without the lower bound the division would be by zero.
        int elevationReach;  // handle 4 right of the direction point; 0 none
    };
    const Case cases[] = {
        {"elevation 0 taken as 0.01", CSurfaceLightItem::POINT, 0.0, 0, 0, 10010},
        {"elevation 2", CSurfaceLightItem::POINT, 2.0, 0, 0, 60},
        {"index past the lights", CSurfaceLightItem::POINT, 2.0, 5, 1, 60},
        {"ambient shows nothing", CSurfaceLightItem::AMBIENT, 2.0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc->Objects.clear();
        doc->UpdateAllViews(nullptr, 0, nullptr);
        CDrawObject* object = Add(Shape(100, 100, 200, 100, RGB(255, 255, 255)));
        // Two lights make 0 and 1 the valid indexes, so index 5 has to come back as 1.
        for (int i = 0; i < 2; ++i) {
            CSurfaceLightItem light;
            light.type = c.type;
            light.elevation = c.elevation;
            object->Lights.lights.push_back(light);
        }
        ViewTestAccess(*view).SetLightIndex(c.index);
        // A rectangle that is neither empty nor a likely handle, so that an entry left alone can
        // be told from one that was emptied.
        const CRect sentinel(1, 1, 2, 2);
        for (int i = 1; i <= 6; ++i) ViewTestAccess(*view).SetHandleRect(i, sentinel);
        // The pixels are thrown away. The call is made for the handle rectangles and the light
        // index it sets in the view.
        DrawnBy([&](CDC& dc) { view->DrawLightEditor(&dc, object); });
        EXPECT_EQ(view->Drag().lightIndex, c.clampedIndex);
        if (!c.elevationReach) {
            for (int i = 1; i <= 6; ++i) EXPECT_EQ(view->Drag().handleRects[i], sentinel);
            continue;
        }
        // Entry 2 is the direction point, and entry 4 is measured from its centre at the same
        // height. Rectangles are compared because a reach of 10010 lies far outside the window.
        const CPoint q = view->Drag().handleRects[2].CenterPoint();
        EXPECT_EQ(view->Drag().handleRects[2].Width(), 12);
        EXPECT_EQ(view->Drag().handleRects[4].CenterPoint(), CPoint(q.x + c.elevationReach, q.y));
        EXPECT_EQ(view->Drag().handleRects[4].Width(), 8);
        // The sentinel is gone from entry 1: for a point light it is emptied, while the ambient
        // case above leaves it as it was.
        EXPECT_TRUE(view->Drag().handleRects[1].IsRectEmpty());
    }
}

TEST_F(OverlayTest, DialsAndSlidersPutTheirKnobsWhereTheValueSays)
{
    struct Case {
        const char* name;
        // The angle is a = start + sweep * value / maximum, and the knob sits at x = 100 - 50 cos
        // a, y = 100 + 50 sin a. Start 90 at full gives 180 degrees and (150, 100). Start -45 at 0
        // gives 64.6 for both, cut to 64.
        double value, maximum, start, sweep;
        CPoint knob;
    };
    // Centre (100, 100), radius 50; window y grows downwards.
    const Case dials[] = {
        {"rays dial at 0 points down", 0, 100, 90, 90, CPoint(100, 150)},
        {"rays dial at full points right", 100, 100, 90, 90, CPoint(150, 100)},
        {"magnification at 0, lower right", 0, 100, 135, 90, CPoint(135, 135)},
        {"distortion at 0, upper left", 0, 6, -45, 90, CPoint(64, 64)},
        {"distortion at full, lower left", 6, 6, -45, 90, CPoint(64, 135)},
        {"a zero maximum counts as one", 1, 0, 90, 90, CPoint(150, 100)},
    };
    for (const Case& c : dials) {
        SCOPED_TRACE(c.name);
        CPoint knob;
        DrawnBy([&](CDC& dc) {
            knob = view->DrawDial(&dc, CString(), CPoint(100, 100), 50, c.value, c.maximum, c.start, c.sweep, TRUE);
        });
        EXPECT_EQ(knob, c.knob);
    }
    CPoint blur, intensity;
    DrawnBy([&](CDC& dc) {
        // The last four numbers are gap and length leftwards, then gap and length upwards. The
        // knob moves by gap + length * value / maximum: here 25 + 50 * 10 / 20 = 50 up from 100,
        // and in the next call 25 + 50 * 1 = 75 to the left, giving x 25.
        blur = view->DrawSlider(&dc, CString(), CPoint(100, 100), 10, 20, 0, 0, 25, 50);
        intensity = view->DrawSlider(&dc, CString(), CPoint(100, 100), 255, 255, 25, 50, 0, 0);
    });
    EXPECT_EQ(blur, CPoint(100, 50));
    EXPECT_EQ(intensity, CPoint(25, 100));
}

TEST_F(OverlayTest, AFlaresEditorLaysOutItsKnobsAsHandles)
{
    CDrawObject* flare = Add(Shape(100, 100, 200, 200, RGB(255, 255, 255)));
    flare->DropType = EFF_LENSFLARE;
    flare->DropAngle = 0;
    flare->DropOffset = 0;
    // DrawToolOverlay lays out handles for the current object and does nothing without one, so
    // this has to come first.
    view->SetCurrentObject(flare);
    DrawnBy([&](CDC& dc) { view->DrawToolOverlay(&dc); });
    // Size handle straight right at the radius, the rays dial's knob straight below.
    EXPECT_EQ(view->HitTestHandles(CPoint(300, 200)), 8);
    // The flare's box runs from 100 to 300, so its centre is (200, 200) and its radius 100. The
    // rays dial at 0 points down, as in the first row of the dials test.
    EXPECT_EQ(view->HitTestHandles(CPoint(200, 300)), 2);
    EXPECT_EQ(view->Drag().handleRects[8].Width(), 15);
}

TEST_F(OverlayTest, GradientHandlesAppearOnlyForTheThreeNamedRamps)
{
    for (const char16_t* name : {u"Linear.tmb", u"Radial.tmb", u"Bilinear.tmb", u"Stripes.tmb"}) {
        SCOPED_TRACE(testing::Message() << CString(name).GetLength());
        // Stripes is the one name here without handles; the drawing must leave both the flag and
        // the entries alone for it.
        const bool named = CString(name) != u"Stripes.tmb";
        doc->Objects.clear();
        doc->UpdateAllViews(nullptr, 0, nullptr);
        CDrawObject* object = Add(Shape(100, 100, 200, 100, RGB(255, 255, 255)));
        object->TranspType = name;
        object->TranspStartX = 0.1;
        object->TranspEndX = 0.9;
        // Flag and entries outlive a case. Without the reset, Stripes, which comes last, would
        // still show what Bilinear left behind.
        ViewTestAccess(*view).SetGradientHandlesShown(0);
        for (int entry = 12; entry <= 14; ++entry) ViewTestAccess(*view).SetHandleRect(entry, CRect());
        DrawnBy([&](CDC& dc) { view->DrawGradientHandles(&dc, object); });
        EXPECT_EQ(ViewTestAccess(*view).GradientHandlesShown(), named ? 1 : 0);
        EXPECT_EQ(!view->Drag().handleRects[12].IsRectEmpty(), named);
        EXPECT_EQ(!view->Drag().handleRects[13].IsRectEmpty(), named);
    }
}

TEST_F(OverlayTest, TheMoveOutlineFollowsThePathAndMarksItsFirstNode)
{
    using Make = std::function<std::unique_ptr<CDrawObject>()>;
    struct Case {
        const char* name;
        Make make;
        bool curved;  // the outline leaves the box's corners alone
        bool marked;  // a square around the first node
        bool drawn;
    };
    const Make ellipse = [] { return drawingtest::Shape(100, 100, 120, 80, RGB(255, 255, 255), true); };
    // Built from the same ellipse, so the outline passes through the same places and the checks
    // below serve both kinds of path.
    const Make nodePath = [&] {
        auto o = ellipse();
        o->BezierToPolynome(1);
        return o;
    };
    const Case cases[] = {
        {"Bezier path", ellipse, true, true, true},
        {"node path", nodePath, true, true, true},
        {"text node path",
         [&] {
             auto o = nodePath();
             o->SubType = OBJ_POLYNOME_TEXT;
             return o;
         },
         true, false, true},
        {"Bezier path without points",
         [&] {
             auto o = ellipse();
             o->Bezier.RemoveAll();
             return o;
         },
         true, false, false},
        // A bitmap moves as its box, whatever path it keeps.
        {"bitmap",
         [] {
             auto o = HalfTransparentBitmap(100, 100, 120, 80);
             // The kept ellipse makes the case tell: were the path followed, the box's corner
             // would stay unchanged.
             o->Bezier.MakeEllipse();
             return o;
         },
         false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc->Objects.clear();
        doc->UpdateAllViews(nullptr, 0, nullptr);
        CDrawObject* object = Add(c.make());
        const auto before = DrawnBy([](CDC&) {});
        // The outline is drawn straight onto the window, without a repaint in between. The second
        // call, with TRUE, therefore has to bring back each pixel itself.
        view->DrawMoveOutline(object, FALSE);
        VsTestPumpMessages();
        std::vector<DWORD> drawn, after;
        ASSERT_TRUE(VsTestGrabClient(view->m_hWnd, drawn, width, height));
        view->DrawMoveOutline(object, TRUE);
        VsTestPumpMessages();
        ASSERT_TRUE(VsTestGrabClient(view->m_hWnd, after, width, height));
        EXPECT_EQ(after, before) << "drawn twice it is gone";
        if (!c.drawn) {
            EXPECT_EQ(drawn, before);
            continue;
        }
        const CRect box = object->GetBoxRect();
        // The ellipse starts at the middle of the box's left side.
        const CPoint first(box.left, box.top + box.Height() / 2);
        // Comparing with the baseline leaves the outline's colour out of the test.
        auto changed = [&](CPoint canvas) {
            const CPoint p = Window(CRect(canvas, CSize(1, 1))).TopLeft();
            return At(drawn, p) != At(before, p);
        };
        EXPECT_TRUE(changed(first));
        EXPECT_TRUE(changed(CPoint(box.CenterPoint().x, box.top))) << "the top of the curve";
        EXPECT_EQ(changed(box.TopLeft()), !c.curved) << "the box's corner";
        // The square reaches from 3 before the node to 2 past it, 6 pixels across. With the node
        // at (100, 140) its corners are (97, 137) and (102, 142), both off the curve.
        EXPECT_EQ(changed(first - CSize(3, 3)), c.marked) << "the square's corner";
        EXPECT_EQ(changed(first + CSize(2, 2)), c.marked) << "the square's opposite corner";
    }
    // The box was drawn from a path of its own: the bitmap keeps its ellipse.
    const CDrawObject& bitmap = *doc->Objects.back();
    // An ellipse is four curves of three points each. They are kept as fractions of the box, so
    // (0, 0.5) is the middle of the left side. ASSERT protects the GetItem calls that follow.
    ASSERT_EQ(bitmap.Bezier.GetCount(), 12);
    EXPECT_EQ(bitmap.Bezier.GetItem(0)->X, 0.0);
    EXPECT_EQ(bitmap.Bezier.GetItem(0)->Y, 0.5);
}

TEST_F(OverlayTest, TheRotateBandTurnsThePathAboutTheCentre)
{
    struct Case {
        const char* name;
        bool selection;  // the selection's band, else the object's own
    };
    const Case cases[] = {{"object", false}, {"selection", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc->Objects.clear();
        doc->UpdateAllViews(nullptr, 0, nullptr);
        CDrawObject* object = Add(drawingtest::Shape(100, 100, 120, 80, RGB(255, 255, 255), true));
        // The selection's band takes its objects from the selection, so the object has to be
        // selected and not just added.
        view->SelectObjects({object});
        const CPoint centre = object->GetBoxRect().CenterPoint();
        // Both bands must give the same picture for a single object, which is why one set of
        // expectations serves the two cases.
        auto draw = [&] {
            if (c.selection)
                view->DrawSelectionRotateBand(90, centre.x, centre.y);
            else
                view->DrawRotateBand(object, 90, centre.x, centre.y, TRUE);
            VsTestPumpMessages();
        };
        const auto before = DrawnBy([](CDC&) {});
        draw();
        std::vector<DWORD> drawn, after;
        ASSERT_TRUE(VsTestGrabClient(view->m_hWnd, drawn, width, height));
        // Here the same call with the same arguments both draws and removes the band.
        draw();
        ASSERT_TRUE(VsTestGrabClient(view->m_hWnd, after, width, height));
        EXPECT_EQ(after, before) << "drawn twice it is gone";
        auto changed = [&](CPoint canvas) {
            const CPoint p = Window(CRect(canvas, CSize(1, 1))).TopLeft();
            return At(drawn, p) != At(before, p);
        };
        // A quarter turn stands the 120 x 80 ellipse upright about (160, 140):
        // its start on the left side goes to the bottom, its top to the left.
        EXPECT_FALSE(changed(CPoint(100, 140))) << "the unturned start";
        // The turn takes an offset (dx, dy) from the centre to (dy, -dx): the top (0, -40) goes to
        // (-40, 0), so (120, 140), and the start (-60, 0) to (0, 60), so (160, 200). The square's
        // corner is 3 before that, at (157, 197).
        EXPECT_TRUE(changed(CPoint(120, 140))) << "the turned top";
        EXPECT_TRUE(changed(CPoint(160, 80))) << "the turned right side";
        EXPECT_TRUE(changed(CPoint(157, 197))) << "the start square's corner";
        EXPECT_TRUE(changed(CPoint(153, 140))) << "the outer ring of the centre mark";
    }
}

}  // namespace vistrel_view_overlays_test
