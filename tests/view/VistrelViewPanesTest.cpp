// CVistrelView and the main window's panes: the status texts, the colour
// wheel's first place, the depth strip during a drag, the wheel's hand-off
// to the Timeline pane, its track following the selection, and a guideline
// pulled from a ruler.

#include "MouseFixture.h"
#include "ViewTestAccess.h"

#include "controls/ColorWheelDlg.h"
#include "document/DrawingFixture.h"
#include "tests/document/DocumentServicesDouble.h"
#include "view/XRAYLayers.h"

namespace vistrel_view_panes_test {

using doctest::Shape;

// Drives a view with mouse input and direct calls, then checks what reaches the window around it.
// A recording shell is swapped into DocumentServices for the length of a test, so status texts,
// wheel deltas and timeline track ids can be read back after the view has sent them. The shell's
// takesWheel flag is the answer the view gets when it offers a notch, which lets one test try both
// outcomes. ViewTestAccess sets the current object or the selection directly, and the test then
// calls the pane update itself. The swap follows the base set-up and is undone ahead of the base
// tear-down.
class TimelineShell : public viewtest::PaneShell {
public:
    bool TimelineTakesWheel(UINT, short delta, CPoint) override
    {
        wheel.push_back(delta);
        return takesWheel;
    }
    void SelectTimelineTrack(int animationId) override { tracks.push_back(animationId); }
    bool takesWheel = false;
    std::vector<int> wheel;
    std::vector<int> tracks;
};

class PanesTest : public viewtest::MouseFixture {
protected:
    void SetUp() override
    {
        // The base goes first, so that the swap below is the last word on which shell the view
        // talks to during the test.
        MouseFixture::SetUp();
        SwapDocumentService(&DocumentServices::shell, &shell);
    }
    void TearDown() override
    {
        // Undone in reverse order: the service must stop pointing at the shell member before the
        // fixture object, and the shell with it, is destroyed.
        SwapDocumentService(&DocumentServices::shell, &panes);
        MouseFixture::TearDown();
    }
    // Pane 0 carries the object text and pane 1 the colour text in the tests below.
    CString Pane(int n) { return shell.panes[n]; }
    TimelineShell shell;
};

TEST_F(PanesTest, TheStatusBarNamesTheCurrentObject)
{
    struct Case {
        const char16_t* expected;
        void (*make)(CDrawObject&);
    };
    // Each entry changes a new shape just enough to reach one text. Neighbours differ in one
    // thing: the text object without Text reads as an envelope, and envelopeOn alone turns the
    // bitmap text into the envelope one. The last entry expects an empty text, so a type without a
    // name has to clear what the entry before it left in the pane.
    const Case cases[] = {
        {u"Object: Closed Path", [](CDrawObject& o) { o.Bezier.Closed = 1; }},
        {u"Object: Opened Path", [](CDrawObject& o) { o.Bezier.Closed = 0; }},
        {u"Object: Node Path", [](CDrawObject& o) { o.Type = OBJ_POLYNOME; }},
        {u"Object: Text",
         [](CDrawObject& o) { o.Type = OBJ_POLYNOME, o.SubType = OBJ_POLYNOME_TEXT, o.Text = u"Hello"; }},
        {u"Object: Node Path Envelope", [](CDrawObject& o) { o.Type = OBJ_POLYNOME, o.SubType = OBJ_POLYNOME_TEXT; }},
        {u"Object: Bitmap (DoubleClick to Edit, Ctrl+DoubleClick - Preserve Transparency)",
         [](CDrawObject& o) { o.Type = OBJ_BITMAPC; }},
        {u"Object: Bitmap Envelope (DoubleClick to Edit, Ctrl+DoubleClick - Preserve Transparency)",
         [](CDrawObject& o) { o.Type = OBJ_BITMAPC, o.Polynome.envelopeOn = 1; }},
        {u"Object: Package (DoubleClick to open and edit the package in a new window)",
         [](CDrawObject& o) {
             // The envelope flag stays on here, yet the package text is expected: package data has
             // to be tested for before the envelope.
             const BYTE bytes[] = {1, 2, 3};
             o.Type = OBJ_BITMAPC, o.Polynome.envelopeOn = 1;
             o.SetPackageData(bytes, 3);
         }},
        {u"", [](CDrawObject& o) { o.Type = OBJ_SQUARE; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.expected).ToUtf8());
        CDrawObject* object = Add(Shape(100, 100, 50, 40, RGB(255, 0, 0)));
        c.make(*object);
        ViewTestAccess(*view).SetCurrentObjectOnly(object);
        view->ShowObjectStatus();
        EXPECT_EQ(Pane(0), CString(c.expected));
    }
    // No current object gives "Ready.", which is not the same as the empty text of an object
    // without a name.
    ViewTestAccess(*view).SetCurrentObjectOnly(nullptr);
    view->ShowObjectStatus();
    EXPECT_EQ(Pane(0), CString(u"Ready."));
}

TEST_F(PanesTest, AClickNamesTheObjectAndShowsItsColourBesideIt)
{
    CDrawObject* object = Add(Shape(100, 100, 50, 40, RGB(10, 20, 30)));
    object->Render();
    // The point lies inside the shape, whose box runs from 100 to 150 across and from 100 to 140
    // down, so the click makes it current and fills both panes.
    Press(CPoint(120, 120));
    Release(CPoint(120, 120));
    ASSERT_EQ(view->CurrentObject(), object);
    EXPECT_EQ(Pane(0), CString(u"Object: Closed Path"));
    EXPECT_EQ(Pane(1), CString(u"RGB (10,20,30)"));

    // RGB() leaves the top byte zero, so 0xFFFFFFFF cannot be a colour made with it. The pane must
    // keep its last text for this value and not print 255,255,255.
    view->ShowColorStatus(0xFFFFFFFF);
    EXPECT_EQ(Pane(1), CString(u"RGB (10,20,30)"));
    view->ShowColorStatus(RGB(1, 2, 255));
    EXPECT_EQ(Pane(1), CString(u"RGB (1,2,255)"));
}

TEST_F(PanesTest, TheColourWheelFirstShowsInTheLowerRightCornerAndTakesTheObjectsColour)
{
    // Hiding a wheel that was not yet made must not make one; the window comes into being at the
    // first call that shows it.
    view->ShowColorWheel(0);
    EXPECT_FALSE(view->ColorWheel());
    view->ShowColorWheel(1);
    ASSERT_TRUE(view->ColorWheel());
    CRect wheel, client;
    view->ColorWheel()->GetWindowRect(&wheel);
    // GetWindowRect answers in screen coordinates, so the rectangle is converted before it is
    // compared with the client area: 150 wide, 200 high, its lower right corner on the client's.
    view->ScreenToClient(&wheel);
    view->GetClientRect(&client);
    EXPECT_EQ(wheel, CRect(client.right - 150, client.bottom - 200, client.right, client.bottom));
    EXPECT_EQ(view->ColorWheel()->m_pView, view);

    // Making an object current is enough to pass its colour to the wheel; SetColorWheelColor
    // further down does it without an object.
    view->SetCurrentObject(Add(Shape(100, 100, 50, 40, RGB(0, 0, 255))));
    EXPECT_EQ(view->ColorWheel()->GetColor(), RGB(0, 0, 255));
    view->SetColorWheelColor(RGB(255, 255, 0));
    EXPECT_EQ(view->ColorWheel()->GetColor(), RGB(255, 255, 0));
}

TEST_F(PanesTest, TheDepthStripStandsAsideWhileAPushBackObjectIsDragged)
{
    CDrawObject* object = Add(Shape(100, 50, 80, 150, 0xFF));
    object->DropType = EFF_XRAY;
    object->DropOffset = 2;
    object->Render();
    view->SetCurrentObject(object);
    // The strip's own style bit is read because IsWindowVisible would also answer no when a parent
    // window is hidden.
    const auto shown = [this] { return (ViewTestAccess(*view).LayerStrip()->GetStyle() & WS_VISIBLE) != 0; };
    ASSERT_TRUE(shown());
    Press(CPoint(140, 120));
    Move(CPoint(160, 130));
    EXPECT_FALSE(shown());
    // A pane refresh in the middle of the drag would be the easy way to bring the strip back too
    // early; it has to wait for the button to go up.
    view->UpdatePanes();
    EXPECT_FALSE(shown());
    Release(CPoint(160, 130));
    EXPECT_TRUE(shown());
}

TEST_F(PanesTest, TheWheelGoesToTheTimelineWhenItTakesIt)
{
    CDrawObject* text = Add(Shape(100, 100, 50, 40, RGB(255, 0, 0)));
    text->Type = OBJ_POLYNOME;
    text->SubType = OBJ_POLYNOME_TEXT;
    text->Text = u"Wheel";
    text->TextSize = 20.0;
    view->SetCurrentObject(text);
    // WM_MOUSEWHEEL carries its point in screen coordinates, unlike the other mouse messages,
    // hence the conversion. The delta sits in the high word, and 120 is one notch.
    const auto notch = [this] {
        CPoint screen(50, 50);
        view->ClientToScreen(&screen);
        view->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), MAKELPARAM(screen.x, screen.y));
    };
    // The shell is asked both times, so it records 120 twice. The first notch ends there and the
    // text stays at 20; the second is refused, and the view uses it to enlarge the text to 21.
    shell.takesWheel = true;
    notch();
    EXPECT_EQ(text->TextSize, 20.0);
    shell.takesWheel = false;
    notch();
    EXPECT_EQ(text->TextSize, 21.0);
    EXPECT_EQ(shell.wheel, (std::vector<int>{120, 120}));
}

TEST_F(PanesTest, InAnimationModeTheTimelineMarksTheTrackOfTheSelection)
{
    CDrawObject* first = Add(Shape(100, 100, 50, 40, RGB(255, 0, 0)));
    CDrawObject* second = Add(Shape(200, 100, 50, 40, RGB(0, 255, 0)));
    first->TimelineTrackId = 7;
    second->TimelineTrackId = 9;
    ViewTestAccess(*view).SetCurrentObjectOnly(nullptr);
    // The order matters: with no current object, the first of the selection decides the track, and
    // that is the second shape with id 9.
    ViewTestAccess(*view).SetSelectionOnly({second, first});
    view->UpdateSelectionPanes();
    EXPECT_TRUE(shell.tracks.empty());
    // From here three updates run. The first reports 9 from the selection, the next reports 7
    // because a current object goes before the selection, and the last adds nothing, since the
    // selection now starts with an object whose track id is 0. The update made before this line
    // must leave the list empty.
    doc->AnimationMode = 1;
    view->UpdateSelectionPanes();
    ViewTestAccess(*view).SetCurrentObjectOnly(first);
    view->UpdateSelectionPanes();
    second->TimelineTrackId = 0;
    ViewTestAccess(*view).SetCurrentObjectOnly(nullptr);
    view->UpdateSelectionPanes();
    EXPECT_EQ(shell.tracks, (std::vector<int>{9, 7}));
    // Leaves no object pointers in the selection when the fixture is taken down.
    ViewTestAccess(*view).SetSelectionOnly({});
}

TEST_F(PanesTest, AGuidelineFromTheTopRulerStartsAtTheViewsTopEdgeWhateverTheScroll)
{
    // The canvas is made larger than the window so that there is something to scroll. The check
    // that top.y is above 0 matters: without a real scroll, a guide that ignored it would pass as
    // well.
    doc->CanvasSize = CSize(1600, 1200);
    view->UpdateScrollSizes();
    view->ScrollToPosition(CPoint(0, 300));
    const CPoint top = view->ClientToCanvas(CPoint(0, 0));
    ASSERT_GT(top.y, 0);
    const INT_PTR before = doc->HorizontalGuides.GetSize();
    // Argument 0 pulls a horizontal guide and enters tool mode 26; argument 1, used further down,
    // pulls a vertical one in mode 25. The guide exists from this call on, before any mouse
    // message, and its start position is kept beside it.
    view->StartGuideDrag(0);
    ASSERT_EQ(doc->HorizontalGuides.GetSize(), before + 1);
    EXPECT_EQ(doc->GetHorizontalGuide(ViewTestAccess(*view).GuideIndex(26)), top.y);
    EXPECT_EQ(ViewTestAccess(*view).GuideStartPosition(26), top.y);
    EXPECT_EQ(view->ToolMode(), 26);
    EXPECT_EQ(view->Drag().dragging, 1);

    // The mouse takes it from there and leaves it where the button goes up.
    Move(CPoint(100, top.y + 40));
    Release(CPoint(100, top.y + 40));
    EXPECT_EQ(doc->GetHorizontalGuide(ViewTestAccess(*view).GuideIndex(26)), top.y + 40);
    EXPECT_EQ(view->ToolMode(), 0);

    view->StartGuideDrag(1);
    EXPECT_EQ(view->ToolMode(), 25);
    EXPECT_EQ(doc->GetVerticalGuide(ViewTestAccess(*view).GuideIndex(25)), top.x);
    // Ends the second drag, so that the fixture is not taken down with a guide still held.
    Release(CPoint(80, top.y + 10));
}

}  // namespace vistrel_view_panes_test
