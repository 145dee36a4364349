// CVistrelView: Shift-click and group selection with their status texts,
// the placement of new objects (shapes, image files and their extensions,
// the order under lens flares) and captures taken in edit mode.

#include "ViewFixture.h"
#include "ViewTestAccess.h"

#include "PlacementDoubles.h"
#include "document/CaptureOverlayServices.h"
#include "document/CaptureSwitchServices.h"
#include "document/RecordingClipboard.h"
#include "tests/document/DocumentServicesDouble.h"
#include "view/ViewCaptureSwitch.h"

#include <memory>
#include <vector>

namespace vistrel_view_placement_test {

using doctest::Shape;
using viewtest::ViewFixture;

// Checks which objects a selection call picks and where a new object lands: its size, its place
// and its rank in the drawing. The tests call the view directly and read the outcome from the
// document's object list, which runs from the bottom object to the top one, and from the status
// pane. The loader double has to be set up before an insert, because its size, name and failure
// flag decide what the view is given, and its lists show what the view asked for. The capture
// tests swap services into DocumentServices, with an overlay that answers at once with a fixed
// block of pixels.
class PlacementTest : public ViewFixture {
protected:
    std::vector<CDrawObject*> Order() const
    {
        // Raw pointers for comparing the stacking in one step; the document keeps ownership, so
        // they hold only as long as its objects do.
        std::vector<CDrawObject*> order;
        for (const auto& object : doc->Objects) order.push_back(object.get());
        return order;
    }
    viewtest::FakePlacementServices loader;
};

// ---- selection -----------------------------------------------------------------------

TEST_F(PlacementTest, ShiftClicksAddAndRemoveWithTheirOwnStatusTexts)
{
    CDrawObject* a = Add(Shape(10, 10, 40, 40, RGB(255, 0, 0)));
    CDrawObject* b = Add(Shape(100, 10, 40, 40, RGB(0, 255, 0)));
    CDrawObject* c = Add(Shape(200, 10, 40, 40, RGB(0, 0, 255)));
    view->SetCurrentObject(a);

    // Adding makes the current object none: a caller that keeps it adds it first.
    view->ToggleObjectSelected(a);
    view->ToggleObjectSelected(b);
    view->ToggleObjectSelected(c);
    EXPECT_EQ(view->CurrentObject(), nullptr);
    EXPECT_EQ(view->SelectedObjects(), (std::vector<CDrawObject*>{a, b, c}));
    EXPECT_EQ(panes.panes[0], CString(u"3 objects selected"));

    // Toggling an object that is already in the list takes it out. The text of a removal begins
    // with a space where that of an addition does not, so the whole string is compared.
    view->ToggleObjectSelected(c);
    EXPECT_EQ(panes.panes[0], CString(u" 2 objects selected"));

    // Removing one of two leaves the other current with an empty list.
    view->ToggleObjectSelected(a);
    EXPECT_EQ(view->CurrentObject(), b);
    EXPECT_FALSE(view->HasSelection());

    // Null is accepted and changes nothing: b stays current.
    view->ToggleObjectSelected(nullptr);
    EXPECT_EQ(view->CurrentObject(), b);
}

TEST_F(PlacementTest, GroupSelectionDropsMembersThatWereUngrouped)
{
    CDrawObject* a = Add(Shape(10, 10, 40, 40, 0));
    CDrawObject* b = Add(Shape(100, 10, 40, 40, 0));
    CDrawObject* c = Add(Shape(200, 10, 40, 40, 0));
    // A group knows its members by ObjectId, so the ids must be set before the group can find
    // them. A non-zero Lock marks an object as still grouped, and b is left without it.
    a->ObjectId = u"A", b->ObjectId = u"B", c->ObjectId = u"C";
    a->Lock = 1, c->Lock = 1;  // b left the group
    CGroup group;
    group.Members.Add(u"A");
    group.Members.Add(u"B");
    group.Members.Add(u"C");
    group.Members.Add(u"gone");

    // Two of the four entries are selected. The entry of b, an object that exists but is no longer
    // grouped, is blanked in place so that the other indexes do not move; "gone", which matches no
    // object, stays as it was.
    EXPECT_EQ(view->SelectGroupMembers(&group), 2);
    EXPECT_EQ(view->SelectedObjects(), (std::vector<CDrawObject*>{a, c}));
    EXPECT_EQ(group.Members[1], CString());
    EXPECT_EQ(group.Members[3], CString(u"gone"));
    EXPECT_EQ(panes.panes[0], CString(u"Group of 2 objects"));

    // With a selection already there the count is the selection's.
    EXPECT_EQ(view->SelectGroupMembers(&group), 0);
    EXPECT_EQ(panes.panes[0], CString(u"2 objects selected"));
    EXPECT_EQ(view->SelectGroupMembers(nullptr), 0);
}

TEST_F(PlacementTest, APanePicksOnlyObjectsOfTheDocument)
{
    CDrawObject* a = Add(Shape(10, 10, 40, 40, 0));
    // Lives on the stack and is never added to the document, as with a pane that still holds an
    // entry for something else.
    CDrawObject stranger;
    view->SelectIfInDocument(a);
    EXPECT_EQ(view->CurrentObject(), a);
    EXPECT_EQ(view->Drag().selectedFromPane, 1);
    // An unknown object does not leave the earlier choice standing: the current object becomes
    // none.
    view->SelectIfInDocument(&stranger);
    EXPECT_EQ(view->CurrentObject(), nullptr);
}

// ---- new objects ---------------------------------------------------------------------

TEST_F(PlacementTest, ALargePictureIsScaledIntoThreeQuartersOfTheWindowAndCentred)
{
    // Three quarters of 1000 by 800 is 750 by 600. The 4000 by 3000 picture needs 0.1875 to fit
    // the width and 0.2 to fit the height; the smaller factor counts, which gives 750 by 562.5,
    // cut to 562. The size of the window must be set before the insert, which measures it.
    view->MoveWindow(0, 0, 1000, 800);
    loader.width = 4000, loader.height = 3000;
    view->InsertImageFile(CPoint(5, 5), CString(), TRUE);
    ASSERT_EQ(doc->Objects.size(), 1u);
    CDrawObject* picture = doc->Objects[0].get();
    const CRect outer = picture->GetOuterRect();
    EXPECT_EQ(outer.Width(), 750);
    EXPECT_EQ(outer.Height(), 562);
    EXPECT_EQ(picture->OriginalFile, CString(u"picture.png"));
    // The object lies in canvas coordinates while the window's middle is in device ones, so the
    // centre is converted first. One unit of play allows for rounding.
    const CPoint centre = view->CanvasToDevicePoint(outer.CenterPoint());
    EXPECT_NEAR(centre.x, 500, 1);
    EXPECT_NEAR(centre.y, 400, 1);
    EXPECT_EQ(view->CurrentObject(), picture);
    EXPECT_TRUE(doc->CanUndo() || !doc->UndoList.empty());
}

TEST_F(PlacementTest, ASmallPictureKeepsItsSizeAtThePoint)
{
    // The picture keeps the loader's 40 by 30, and the point is its top left corner and not its
    // centre. The name given here must reach the loader unchanged.
    view->InsertImageFile(CPoint(30, 20), CString(u"x.png"), FALSE);
    ASSERT_EQ(doc->Objects.size(), 1u);
    const CRect outer = doc->Objects[0]->GetOuterRect();
    EXPECT_EQ(outer.Size(), CSize(40, 30));
    EXPECT_EQ(outer.TopLeft(), CPoint(30, 20));
    EXPECT_EQ(loader.asked, std::vector<CString>{CString(u"x.png")});
}

TEST_F(PlacementTest, ExtensionsDecideHowAFileIsPlacedWhateverTheirCase)
{
    // Files the loader named but that are missing: a frame file and SVG paths
    // that do not read leave nothing behind; a font opens the character map.
    struct Case {
        const char16_t* name;
        size_t objects, gifs, metafiles, fonts;
    } cases[] = {
        {u"ANIM.GIF", 1, 1, 0, 0},  // not an animation: placed as a picture
        {u"clip.fbf", 0, 0, 0, 0},
        {u"Paths.SVG", 0, 0, 0, 0},
        {u"drawing.wmf", 0, 0, 1, 0},  // import dialog cancelled
        {u"face.TTF", 0, 0, 0, 1},
        {u"photo.JPG", 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.name).ToUtf8());
        doc->Objects.clear();
        doc->UpdateAllViews(nullptr);
        // The loader lives as long as the test, so its lists are emptied for each case; otherwise
        // the counts of one file would be added to those of the next.
        loader.gifs.clear(), loader.metafiles.clear(), loader.fonts.clear();
        // The call below passes no name of its own, so the extension that decides comes from the
        // name the loader reports.
        loader.loadedName = c.name;
        view->InsertImageFile(CPoint(0, 0), CString(), TRUE);
        EXPECT_EQ(doc->Objects.size(), c.objects);
        EXPECT_EQ(loader.gifs.size(), c.gifs);
        EXPECT_EQ(loader.metafiles.size(), c.metafiles);
        EXPECT_EQ(loader.fonts.size(), c.fonts);
    }
    // "Load as a Bitmap" keeps the metafile's picture.
    doc->Objects.clear();
    doc->UpdateAllViews(nullptr);
    loader.loadedName = u"drawing.wmf";
    loader.metafileConfirmed = true;
    view->InsertImageFile(CPoint(0, 0), CString(), TRUE);
    EXPECT_EQ(doc->Objects.size(), 1u);
}

TEST_F(PlacementTest, AFailedLoadLeavesNoObject)
{
    Add(Shape(10, 10, 40, 40, 0));
    // Set before both calls, so the picture and the animation path each meet a failed load. The
    // shape added above must remain the only object.
    loader.fail = true;
    view->InsertImageFile(CPoint(0, 0), CString(), TRUE);
    view->InsertAnimatedImageFile(u"a.gif");
    EXPECT_EQ(doc->Objects.size(), 1u);
}

TEST_F(PlacementTest, FilesLandBelowLensFlaresAndDrawnShapesAboveThem)
{
    CDrawObject* base = Add(Shape(10, 10, 40, 40, 0));
    CDrawObject* flare = Add(Shape(0, 0, 100, 100, 0));
    // This drop type is what makes the insert treat the object as a lens flare and slip a file in
    // beneath it.
    flare->DropType = 20;
    view->InsertImageFile(CPoint(0, 0), CString(), FALSE);
    ASSERT_EQ(doc->Objects.size(), 3u);
    // Index 1 lies between base and flare: the picture goes above ordinary objects but under the
    // flare.
    CDrawObject* picture = doc->Objects[1].get();
    EXPECT_EQ(Order(), (std::vector<CDrawObject*>{base, picture, flare}));

    view->InsertRectangle(CRect(5, 5, 60, 50));
    ASSERT_EQ(doc->Objects.size(), 4u);
    // A drawn shape goes to the end of the list, above the flare, which is the opposite of what a
    // file does.
    CDrawObject* rectangle = doc->Objects.back().get();
    EXPECT_EQ(rectangle->OpenLineSize, 6);
    EXPECT_EQ(rectangle->FillColor, COLORREF(0x0000FF));
    EXPECT_EQ(view->CurrentObject(), rectangle);
}

// The outer rectangle is 100 wide and the first inner one 119 - 20 = 99, so that inner is dropped
// for the outer shrunk by one on each side, (11, 11, 109, 89). The second frame gets this
// rectangle outright, and the two must agree node by node. The third inner, 60 wide, is used as
// given.
TEST_F(PlacementTest, AFrameWhoseInnerIsOneUnitNarrowerUsesTheOuterShrunkByOne)
{
    const CRect outer(10, 10, 110, 90);
    CRect shrunk = outer;
    shrunk.DeflateRect(1, 1);
    view->InsertFrame(outer, CRect(20, 20, 119, 80));  // 99 wide against 100
    view->InsertFrame(outer, shrunk);
    view->InsertFrame(outer, CRect(30, 30, 90, 70));
    ASSERT_EQ(doc->Objects.size(), 3u);
    const CDrawObject& narrow = *doc->Objects[0];
    const CDrawObject& expected = *doc->Objects[1];
    const CDrawObject& wide = *doc->Objects[2];
    // Guards the comparison itself: if the inner rectangle had no effect on the nodes, the first
    // two frames would agree for the wrong reason.
    bool differsFromWide = false;
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(narrow.GetNodePoint(i), expected.GetNodePoint(i)) << i;
        differsFromWide |= narrow.GetNodePoint(i) != wide.GetNodePoint(i);
    }
    EXPECT_TRUE(differsFromWide);
}

TEST_F(PlacementTest, ArrowsTakeTheirOwnDefaultsAndPolylinesNeedFourPoints)
{
    // InsertArrow takes no arguments and works from the points stored in the view, so these have
    // to be in place before the call.
    ViewTestAccess(*view).SetLinePoint(0, CPoint(10, 10));
    ViewTestAccess(*view).SetLinePoint(1, CPoint(200, 120));
    ViewTestAccess(*view).SetLinePoint(2, CPoint(150, 60));
    view->InsertArrow();
    ASSERT_EQ(doc->Objects.size(), 1u);
    CDrawObject* arrow = doc->Objects[0].get();
    EXPECT_EQ(arrow->ObjectName, CString(u"Arrow"));
    EXPECT_EQ(arrow->BackColor, COLORREF(0xFFFFFF));
    EXPECT_EQ(arrow->FillColor, COLORREF(0));
    EXPECT_EQ(view->CurrentObject(), arrow);

    for (int i = 0; i < 3; ++i) view->Drag().strokePoints.AddTail(new CBezierItem(10 + i * 30, 10 + i * 20));
    view->InsertPolyline(FALSE);
    EXPECT_EQ(doc->Objects.size(), 1u) << "three points make no poly-line";
    // The refused call must leave the collected points alone: this single point brings the three
    // to four, and the next call makes an object.
    view->Drag().strokePoints.AddTail(new CBezierItem(150, 20));
    view->InsertPolyline(TRUE);
    EXPECT_EQ(doc->Objects.size(), 2u);
}

// ---- captures in edit mode -----------------------------------------------------------

class OneShotOverlay : public ICaptureOverlayServices {
public:
    // Installs itself for as long as it lives, so a capture runs without a window or a user as
    // long as the object is in scope.
    OneShotOverlay() { SwapDocumentService(&DocumentServices::captureOverlay, this); }
    ~OneShotOverlay() override { SwapDocumentService(&DocumentServices::captureOverlay, nullptr); }
    INT_PTR Run(const CCaptureOverlaySetup&, CCaptureOverlayResult& result) override
    {
        result.rect = CRect(0, 0, 20, 10);
        result.width = 20, result.height = 10;
        // Three bytes a pixel, 600 in all. The buffer has to match the width and height set above
        // it.
        result.pixels.assign(20 * 10 * 3, 77);
        return IDOK;
    }
};

TEST_F(PlacementTest, AnEditModeCaptureBecomesOneObjectCentredOnTheCanvasAndGoesToTheClipboard)
{
    RecordingClipboard clipboard;
    OneShotOverlay overlay;
    SwapDocumentService(&DocumentServices::captureSwitch, &ViewCaptureSwitch());
    ViewTestAccess(*view).SetMinimizeForCapture(0);
    ASSERT_TRUE(doc->CaptureRegion(FALSE));
    SwapDocumentService(&DocumentServices::captureSwitch, nullptr);
    ASSERT_EQ(doc->Objects.size(), 1u);
    const CRect outer = doc->Objects[0]->GetOuterRect();
    EXPECT_EQ(outer.Size(), CSize(20, 10));
    // This is the middle of a 640 by 480 canvas. The captured rectangle began at 0, 0, so the
    // object is placed by the canvas and not by where the pixels came from.
    EXPECT_EQ(outer.CenterPoint(), CPoint(320, 240));
    EXPECT_EQ(view->CurrentObject(), doc->Objects[0].get());
    EXPECT_EQ(clipboard.held.count(CF_DIB), 1u);
    EXPECT_TRUE(doc->CaptureImage.empty()) << "the raw capture is untouched";
}

TEST_F(PlacementTest, TheViewFollowsTheSizeOfACaptureSetFromThePage)
{
    SwapDocumentService(&DocumentServices::captureSwitch, &ViewCaptureSwitch());
    // Outside edit mode the capture sets the page itself instead of becoming an object, so the
    // output size, the canvas and the view's total all have to take the size of the picture.
    doc->EditMode = 0;
    std::vector<BYTE> rgb(size_t(300) * 200 * 3, 128);
    doc->SetCaptureImage(rgb.data(), 300, 200);
    SwapDocumentService(&DocumentServices::captureSwitch, nullptr);
    EXPECT_EQ(doc->OutputWidth, 300);
    EXPECT_EQ(doc->CanvasSize, CSize(300, 200));
    EXPECT_EQ(view->GetLogicalTotal(), CSize(300, 200));
}

}  // namespace vistrel_view_placement_test
