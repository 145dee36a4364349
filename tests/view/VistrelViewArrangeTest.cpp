// CVistrelView: arrangement, delete, mirror, nudge, turn and subpicture
// commands, sent through the frame's command routing.

#include "ViewFixture.h"
#include "ViewTestAccess.h"

#include "platform/windowing/Menu.h"
#include "tests/document/DocumentServicesDouble.h"
#include "tests/view/ViewServicesDouble.h"
#include "view/ToolCommands.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vistrel_view_arrange_test {

using doctest::Shape;
using viewtest::ViewFixture;

// Most tests place the two objects of AddTwo, make one current or select both, send a command
// through the frame and compare boxes with those taken before. The size of the undo list tells
// whether a command was recorded, and as how many steps. Some tests call the view directly where a
// command message cannot carry the input, such as the Ctrl state.
class ArrangeTest : public ViewFixture {
protected:
    void Command(UINT id) { frame->SendMessage(WM_COMMAND, id, 0); }
    // A red shape at 100, 100 (50 x 40) and a blue one with a border of 3 at 300, 150 (60 x 30).
    void AddTwo()
    {
        first = Add(Shape(100, 100, 50, 40, RGB(255, 0, 0)));
        second = Add(Shape(300, 150, 60, 30, RGB(0, 0, 255)));
        // The border makes the inner and outer boxes of this object differ, so a test can tell
        // which of the two a command uses.
        second->Box.SetBorder(3);
    }
    void SelectBoth() { view->SelectObjects({first, second}); }
    size_t Snapshots() const { return doc->UndoList.size(); }
    CDrawObject* first = nullptr;
    CDrawObject* second = nullptr;
};

TEST_F(ArrangeTest, AlignPutsEachOuterEdgeOnTheUnionOfTheInnerBoxes)
{
    // One row for each edge. The edge function reads the coordinate that has to move, the kept
    // function one on the other axis that has to stay.
    struct Case {
        UINT id;
        const char* name;
        // The aligned edge of an outer rectangle and of the union.
        LONG (*edge)(const CRect&);
        // The coordinate that must not move.
        LONG (*kept)(const CRect&);
    };
    // The lambdas capture nothing, so they convert to the plain function pointers in Case.
    const Case cases[] = {
        {32832, "left", [](const CRect& r) { return r.left; }, [](const CRect& r) { return r.top; }},
        {32833, "right", [](const CRect& r) { return r.right; }, [](const CRect& r) { return r.top; }},
        {32834, "top", [](const CRect& r) { return r.top; }, [](const CRect& r) { return r.left; }},
        {32835, "bottom", [](const CRect& r) { return r.bottom; }, [](const CRect& r) { return r.left; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc->Objects.clear();
        // Clearing doc->Objects destroys the objects, so the view has to drop its pointers to them
        // before anything uses the selection again.
        view->ClearSelectionNoRepaint();
        AddTwo();
        SelectBoth();
        // Taken before the command, since the command moves the boxes it is built from. From
        // AddTwo the union runs from 100 to 360 across and from 100 to 180 down, so left alignment
        // puts both outer left edges at 100.
        const CRect inner = first->GetBoxRect() | second->GetBoxRect();
        const LONG keptFirst = c.kept(first->GetOuterRect());
        const LONG keptSecond = c.kept(second->GetOuterRect());
        const size_t before = Snapshots();
        Command(c.id);
        EXPECT_EQ(c.edge(first->GetOuterRect()), c.edge(inner));
        // The bordered object is placed by its outer box on the inner union.
        EXPECT_EQ(c.edge(second->GetOuterRect()), c.edge(inner));
        EXPECT_EQ(c.kept(first->GetOuterRect()), keptFirst);
        EXPECT_EQ(c.kept(second->GetOuterRect()), keptSecond);
        // One snapshot for the whole selection, not one for each object.
        EXPECT_EQ(Snapshots(), before + 1);
    }
}

TEST_F(ArrangeTest, AlignWithNothingSelectedMovesNothingButTakesASnapshot)
{
    AddTwo();
    const CRect place = first->GetOuterRect();
    const size_t before = Snapshots();
    // The menu greys Align without a selection; the command itself still
    // takes its snapshot.
    view->OnAlign(32832);
    EXPECT_EQ(first->GetOuterRect(), place);
    EXPECT_EQ(Snapshots(), before + 1);
}

TEST_F(ArrangeTest, AlignCenterAndCenterOnPage)
{
    AddTwo();
    SelectBoth();
    // Centring works on the union of the outer boxes, while edge alignment takes the inner ones.
    const CRect outers = first->GetOuterRect() | second->GetOuterRect();
    Command(32827);
    for (CDrawObject* object : {first, second}) {
        const CRect r = object->GetOuterRect();
        // The two widths are halved separately in integer arithmetic. Halving their difference
        // instead could be one unit off when a width is odd.
        EXPECT_EQ(r.left, outers.left + outers.Width() / 2 - r.Width() / 2);
        EXPECT_EQ(r.top, outers.top + outers.Height() / 2 - r.Height() / 2);
    }
    // Each object by itself on the page centre (640 x 480).
    Command(32976);
    for (CDrawObject* object : {first, second}) {
        const CRect r = object->GetOuterRect();
        // The 50 x 40 object lands at 320 - 25 = 295 across and 240 - 20 = 220 down. Both objects
        // end up around the same point, because each is centred alone and not as part of the
        // selection.
        EXPECT_EQ(r.left, 320 - r.Width() / 2);
        EXPECT_EQ(r.top, 240 - r.Height() / 2);
    }
}

// A mirror inside a rectangle sends x to left + right - x, so an object's old left edge becomes
// its new right edge. In a rectangle from 90 to 370, a left edge at 100 becomes a right edge at
// 360.
TEST_F(ArrangeTest, FlippingASelectionMirrorsThePlacesInsideTheUnionOfItsFullBounds)
{
    AddTwo();
    SelectBoth();
    CRect united = first->GetFullBoundRectFrom(first->GetRedrawRect()) |
                   second->GetFullBoundRectFrom(second->GetRedrawRect());
    // Growing both sides equally leaves left + right unchanged, so the expected places below do
    // not depend on this margin.
    united.InflateRect(4, 4);
    const double firstLeft = first->Box.LeftD;
    const double secondRight = second->Box.RightD;
    Command(32861);
    EXPECT_DOUBLE_EQ(first->Box.RightD, united.left + united.right - firstLeft);
    EXPECT_DOUBLE_EQ(second->Box.LeftD, united.left + united.right - secondRight);
    // The second object started on the right, so mirroring the places must swap the order of the
    // two.
    EXPECT_LT(second->Box.LeftD, first->Box.LeftD);
}

// For an object with SpareC set, the flip is kept in OriginalSpare, which goes from 0 to 1 and
// back, while SpareA ends at 0.
TEST_F(ArrangeTest, AClonesMirrorFlagTogglesWithEachFlip)
{
    AddTwo();
    second->SpareC = 7;  // a clone of clone number 7
    view->SetCurrentObject(second);
    Command(32862);
    EXPECT_EQ(second->OriginalSpare, 1);
    Command(32862);
    EXPECT_EQ(second->OriginalSpare, 0);
    EXPECT_EQ(second->SpareA, 0);
}

// Ctrl is passed to NudgeCommand as an argument, so the test does not depend on the keyboard
// state. All rows work on the same object one after another, which is why each compares before
// with after and not with fixed places.
TEST_F(ArrangeTest, NudgesMoveOrResizeByOneOrByTheGridSizeWithCtrl)
{
    struct Case {
        UINT id;
        bool control;
        int dx, dy, dw, dh;
    };
    // The ids from 32818 to 32821 move the object and those from 33112 to 33115 resize it.
    // Resizing keeps the top left corner, so those rows expect dx and dy of 0. A step with Ctrl is
    // 20, the grid size here.
    const Case cases[] = {
        {32818, false, -1, 0, 0, 0}, {32820, true, 20, 0, 0, 0},  {32819, false, 0, -1, 0, 0},
        {32821, true, 0, 20, 0, 0},  {33112, false, 0, 0, -1, 0}, {33113, true, 0, 0, 20, 0},
        {33114, false, 0, 0, 0, -1}, {33115, true, 0, 0, 0, 20},
    };
    AddTwo();
    view->SetCurrentObject(first);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const CRect before = first->GetOuterRect();
        view->NudgeCommand(c.id, c.control);
        const CRect after = first->GetOuterRect();
        EXPECT_EQ(after.left - before.left, c.dx);
        EXPECT_EQ(after.top - before.top, c.dy);
        EXPECT_EQ(after.Width() - before.Width(), c.dw);
        EXPECT_EQ(after.Height() - before.Height(), c.dh);
    }
    // The routed command without Ctrl steps by one.
    const CRect before = first->GetOuterRect();
    Command(32820);
    EXPECT_EQ(first->GetOuterRect().left, before.left + 1);
}

TEST_F(ArrangeTest, ShiftLeftOnAnObjectOneUnitWideIsRefused)
{
    CDrawObject* thin = Add(Shape(100, 100, 10, 40, RGB(0, 0, 0)));
    // Sets the box to a width of 1 directly. One more step to the left would bring it to 0.
    thin->Box.Set(100, 100, 1, 40, 0);
    view->SetCurrentObject(thin);
    const size_t before = Snapshots();
    Command(33112);
    EXPECT_EQ(thin->GetOuterRect().Width(), 1);
    // A refused nudge must not leave an empty undo step either.
    EXPECT_EQ(Snapshots(), before);
}

TEST_F(ArrangeTest, ARunOfNudgesIsOneUndoStep)
{
    AddTwo();
    // Gives Undo a recorded state from before the first nudge.
    doc->SaveUndoState(0);
    view->SetCurrentObject(first);
    const CRect start = first->GetOuterRect();
    const size_t before = Snapshots();
    for (int i = 0; i < 5; ++i)
        Command(32820);
    // Five commands in a row on one object add one snapshot between them.
    EXPECT_EQ(Snapshots(), before + 1);
    // Another object starts a new run.
    view->SetCurrentObject(second);
    Command(32820);
    EXPECT_EQ(Snapshots(), before + 2);
    // The first Undo takes back the nudge of the second object, the second one the whole run on
    // the first.
    doc->Undo();
    doc->Undo();
    // Looks the object up by its index, so the check does not need the old pointer to be valid
    // after Undo.
    EXPECT_EQ(doc->Objects[0]->GetOuterRect(), start);
    doc->Redo();
    // One Redo brings back all five steps of the run at once.
    EXPECT_EQ(doc->Objects[0]->GetOuterRect().left, start.left + 5);
}

// The commands step through doc->Objects and do not wrap around: next on the last object and
// previous on the first keep the current object.
TEST_F(ArrangeTest, NextAndPreviousStopAtTheEnds)
{
    AddTwo();
    view->SetCurrentObject(second);
    Command(32815);
    EXPECT_EQ(view->CurrentObject(), second);
    Command(32816);
    EXPECT_EQ(view->CurrentObject(), first);
    Command(32816);
    EXPECT_EQ(view->CurrentObject(), first);
}

// Each command starts from the order left by the one before, so the steps cannot be rearranged.
// 32826 moves the object to the start of the list and 32817 to its end, while 32813 and 32814 move
// it by one place.
TEST_F(ArrangeTest, StackingCommands)
{
    AddTwo();
    CDrawObject* third = Add(Shape(10, 10, 20, 20, RGB(0, 255, 0)));
    const auto order = [this] {
        std::vector<CDrawObject*> objects;
        for (const auto& object : doc->Objects)
            objects.push_back(object.get());
        return objects;
    };
    view->SetCurrentObject(third);
    Command(32826);
    EXPECT_EQ(order(), (std::vector<CDrawObject*>{third, first, second}));
    Command(32813);
    EXPECT_EQ(order(), (std::vector<CDrawObject*>{first, third, second}));
    Command(32817);
    EXPECT_EQ(order(), (std::vector<CDrawObject*>{first, second, third}));
    Command(32814);
    EXPECT_EQ(order(), (std::vector<CDrawObject*>{first, third, second}));
    view->SetCurrentObject(nullptr);
    view->SelectObjects({first, third});
    Command(32817);
    // The selected objects go to the end together and keep their order among themselves: from
    // first, third, second the result is second, first, third.
    EXPECT_EQ(order(), (std::vector<CDrawObject*>{second, first, third}));
}

TEST_F(ArrangeTest, GroupOfOneDoesNothingAndUngroupClearsTheGroup)
{
    AddTwo();
    view->SelectObjects({first});
    Command(32893);
    // A single object makes no group, neither on the view nor in the document.
    EXPECT_EQ(view->SelectedGroup(), nullptr);
    EXPECT_TRUE(doc->Groups.empty());
    SelectBoth();
    Command(32893);
    ASSERT_NE(view->SelectedGroup(), nullptr);
    EXPECT_EQ(panes.panes[0], CString(u"You Created Group of 2 objects"));
    Command(32894);
    EXPECT_EQ(view->SelectedGroup(), nullptr);
    // Ungrouping dissolves the group but leaves its members selected. The leading space belongs to
    // the pane text.
    EXPECT_EQ(panes.panes[0], CString(u" 2 objects selected"));
}

TEST_F(ArrangeTest, LockObjectMakesItUnselectableAndNoLongerCurrent)
{
    AddTwo();
    view->SetCurrentObject(first);
    Command(33331);
    EXPECT_EQ(first->Unselectable, 1);
    EXPECT_EQ(view->CurrentObject(), nullptr);
}

TEST_F(ArrangeTest, DeletingAnAnimatedObjectAsksAndNoKeepsIt)
{
    struct Case {
        int answer;
        bool kept;
    };
    // Cancel counts as No: only IDYES deletes the object.
    for (const Case c : {Case{IDNO, true}, Case{IDCANCEL, true}, Case{IDYES, false}}) {
        SCOPED_TRACE(c.answer);
        doc->Objects.clear();
        AddTwo();
        // The question is expected for an object with a timeline track while animation mode is on,
        // so both are set before the delete.
        doc->AnimationMode = 1;
        first->TimelineTrackId = 4;
        // Static, so the message box handler can read it without a capture.
        static int answer;
        answer = c.answer;
        const auto previous = VsSetMessageBoxHandler([](const CString&, const CString&, UINT) { return answer; });
        view->SetCurrentObject(first);
        Command(32778);
        VsSetMessageBoxHandler(previous);
        // After a Yes the object is out of the document, so the pointer only serves as a search
        // key here and is not followed.
        EXPECT_EQ(doc->IndexOf(first) >= 0, c.kept);
        EXPECT_EQ(doc->Objects.size(), c.kept ? 2u : 1u);
    }
}

TEST_F(ArrangeTest, DeleteRemovesTheSelectionAndUndoBringsItBack)
{
    AddTwo();
    // Records the drawing with both objects, which is the state Undo has to return to.
    doc->SaveUndoState(0);
    SelectBoth();
    Command(32778);
    EXPECT_TRUE(doc->Objects.empty());
    EXPECT_FALSE(view->HasSelection());
    doc->Undo();
    EXPECT_EQ(doc->Objects.size(), 2u);
}

TEST_F(ArrangeTest, DelInTheNodeToolDeletesTheNodeNotTheObject)
{
    CDrawObject* path = Add(doctest::NodePath(100, 100, 80, 80));
    path->Polynome.AddNode(0, 1000, NODE_LINE_CLOSE);
    view->SetCurrentObject(path);
    // The node tool and the hit node are set directly, in place of the mouse clicks that would
    // choose them.
    ViewTestAccess(*view).SetToolMode(5);
    ViewTestAccess(*view).SetHitNode(1);
    const int nodes = path->Polynome.GetCount();
    Command(32778);
    EXPECT_EQ(doc->Objects.size(), 1u);
    // Asks only for fewer nodes, so the test does not fix how many points go with the deleted one.
    EXPECT_LT(path->Polynome.GetCount(), nodes);
}

TEST_F(ArrangeTest, RotateLeftThenRightReturnsASymmetricSelection)
{
    // Both objects are squares with centres on whole units, 120, 120 and 220, 120, so the boxes
    // after two opposite quarter turns can be compared exactly.
    first = Add(Shape(100, 100, 40, 40, RGB(255, 0, 0)));
    second = Add(Shape(200, 100, 40, 40, RGB(0, 0, 255)));
    SelectBoth();
    const CRect a = first->GetOuterRect();
    const CRect b = second->GetOuterRect();
    Command(33154);
    // Without this check two commands that do nothing would pass as well.
    EXPECT_NE(first->GetOuterRect(), a);
    Command(33155);
    EXPECT_EQ(first->GetOuterRect(), a);
    EXPECT_EQ(second->GetOuterRect(), b);
}

TEST_F(ArrangeTest, AnchorsStoreAndRestoreTheOuterTopLeft)
{
    AddTwo();
    view->SetCurrentObject(first);
    Command(33208);
    // A grid step to the right takes the left edge from 100 to 120, so the restore has something
    // to undo.
    view->NudgeCommand(32820, true);
    Command(33209);
    EXPECT_EQ(first->GetOuterRect().TopLeft(), CPoint(100, 100));
}

// In BevelType, 100 plus a number marks the subpicture shown, so 101 becomes 103. An object that
// already shows one is changed in place, and no copy is added.
TEST_F(ArrangeTest, SubpictureThreeOnAnObjectShowingOneChangesItsBevelOnly)
{
    AddTwo();
    first->BevelType = 101;
    view->SetCurrentObject(first);
    Command(33062);
    EXPECT_EQ(first->BevelType, 103);
    EXPECT_EQ(doc->Objects.size(), 2u);
    EXPECT_EQ(doc->SubpictureEditing, 3);
}

TEST_F(ArrangeTest, ASubpictureCopyIsANewCurrentObjectAndOneUndoStep)
{
    AddTwo();
    doc->SaveUndoState(0);
    view->SetCurrentObject(first);
    Command(33061);
    // This object shows no subpicture yet, so the command adds a third object and leaves the
    // original in the drawing.
    ASSERT_EQ(doc->Objects.size(), 3u);
    CDrawObject* copy = view->CurrentObject();
    ASSERT_NE(copy, first);
    EXPECT_EQ(copy->BevelType, 102);
    doc->Undo();
    EXPECT_EQ(doc->Objects.size(), 2u);
    doc->Redo();
    EXPECT_EQ(doc->Objects.size(), 3u);
}

TEST_F(ArrangeTest, FromTopObjectIsRoutedButDisabled)
{
    AddTwo();
    view->SetCurrentObject(first);
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 32842, u"From top Object...");
    menu.AppendMenu(MF_STRING, 32861, u"Horizontal");
    // Opening a popup is what makes the frame update its items, so the message stands in for a
    // user opening this menu.
    frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu.m_hMenu), 0);
    EXPECT_TRUE(menu.GetMenuState(32842, MF_BYCOMMAND) & MF_GRAYED);
    // The second item shows that the update ran with a usable object and did not simply grey
    // everything.
    EXPECT_FALSE(menu.GetMenuState(32861, MF_BYCOMMAND) & MF_GRAYED);
}

// The liquify editor as the view sees it: the object it warps, and what it was asked.
class LiquifyDouble : public ILiquifyEditorServices {
public:
    // The test chooses the object, and the calls below are recorded as short words in the order
    // they arrive.
    CDrawObject* EditedObject(CVistrelView&) override { return object; }
    void CopyWarpGrid(CVistrelView&) override { calls.push_back("copy"); }
    void RemoveEnvelope(CVistrelView&) override { calls.push_back("envelope"); }
    void ActualSize(CVistrelView&) override { calls.push_back("actual"); }
    void ZoomInTool(CVistrelView&) override { calls.push_back("zoom tool"); }
    // std::to_string writes six decimals, so a scale of 2 is recorded as "zoom 2.000000". The
    // expected text is built with the same function.
    void SetZoom(CVistrelView&, double scale) override { calls.push_back("zoom " + std::to_string(scale)); }
    // The double has no window to lay over the view nor a picture for the rulers.
    void CoverView(CVistrelView&, int, int) override {}
    bool PictureArea(CVistrelView&, CRect&, double&) override { return false; }
    CDrawObject* object = nullptr;
    std::vector<std::string> calls;
};

TEST_F(ArrangeTest, TheLiquifyEditorTakesTheZoomCommandsAndEachCloserEndsItAsOneUndoStep)
{
    AddTwo();
    LiquifyDouble editor;
    editor.object = first;
    // The view reaches the double through this service pointer. It is set back to null at the end
    // of the test, before the local editor goes away.
    SwapViewService(&ViewServices::liquifyEditor, &editor);
    // Puts the view into the state of an open editor without creating a window. The slot gets an
    // int disguised as the dialog pointer, so nothing may use it as a dialog. The deleter passed
    // along casts it back and frees it as an int.
    const auto open = [this] {
        ViewTestAccess(*view).LiquifyEditorSlot().Adopt(
            reinterpret_cast<CLiquifyDlg*>(new int(0)),
            {nullptr, nullptr, [](CLiquifyDlg* p) { delete reinterpret_cast<int*>(p); }});
        ViewTestAccess(*view).SetToolMode(37);
    };
    open();
    view->OnOriginalSize();
    view->OnZoomTool();
    // The text is a percentage, so 200 reaches the editor as a scale of 2.0.
    view->ApplyZoomText(u"200");
    EXPECT_EQ(editor.calls, (std::vector<std::string>{"actual", "zoom tool", "zoom " + std::to_string(2.0)}));
    // Zooming must not close the editor, so the view is still in the mode that open set.
    EXPECT_EQ(view->ToolMode(), 37);

    struct Case {
        const char* name;
        std::function<void()> close;
        std::vector<std::string> calls;
    };
    // Cancel asks the editor for nothing and Delete removes the envelope. The other closers keep
    // the warp by copying its grid, even when the command's own purpose is a different tool.
    const Case cases[] = {
        {"cancel", [this] { view->CancelLiquify(); }, {}},
        {"apply", [this] { view->ApplyLiquify(); }, {"copy"}},
        {"delete", [this] { Command(32778); }, {"envelope"}},
        {"esc keeps the warp", [this] { Command(32906); }, {"copy"}},
        {"paint on object", [this] { Command(32905); }, {"copy"}},
        {"edit lights", [this] { Command(32946); }, {"copy"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every closer empties the slot and returns the tool mode to 0, so the editor has to be
        // opened again for each row.
        open();
        editor.calls.clear();
        // Counted after opening, so the one added snapshot belongs to the closer, and that
        // includes cancel.
        const size_t snapshots = Snapshots();
        c.close();
        EXPECT_EQ(editor.calls, c.calls);
        EXPECT_FALSE(view->LiquifyEditor());
        EXPECT_EQ(view->ToolMode(), 0);
        EXPECT_EQ(Snapshots(), snapshots + 1);
        // Delete ended liquify only: the objects stay.
        EXPECT_EQ(doc->Objects.size(), 2u);
    }
    SwapViewService(&ViewServices::liquifyEditor, nullptr);
}

TEST_F(ArrangeTest, DeleteAfterAClickInTheTimelineGoesToThePaneWhenItTakesIt)
{
    // Counts how often the view asks the pane, and answers with the value chosen by the test.
    struct TimelineShell : viewtest::PaneShell {
        bool TimelineHandlesDelete() override
        {
            ++asked;
            return takes;
        }
        bool takes = false;
        int asked = 0;
    } shell;
    SwapDocumentService(&DocumentServices::shell, &shell);
    struct Case {
        int lastClick;
        bool paneTakes;
        int asked;
        bool deleted;
    };
    // The pane is asked only when the last click was in the timeline. If it takes the key the
    // object stays, and if it declines the delete goes on to the drawing.
    const Case cases[] = {{0, true, 0, true}, {1, true, 1, false}, {1, false, 1, true}};
    for (const Case& c : cases) {
        // Packs both inputs into one number: 1, 11 and 10 for the three rows.
        SCOPED_TRACE(c.lastClick * 10 + c.paneTakes);
        doc->Objects.clear();
        AddTwo();
        view->SetCurrentObject(first);
        doc->LastClickWindow = c.lastClick;
        shell.takes = c.paneTakes;
        shell.asked = 0;
        Command(32778);
        EXPECT_EQ(shell.asked, c.asked);
        EXPECT_EQ(doc->IndexOf(first) < 0, c.deleted);
    }

    // A press on the canvas in animation mode gives the key back to the
    // drawing; outside animation mode the press leaves the marker alone.
    constexpr int kTimeline = 1, kCanvas = 2;
    struct Press {
        int animation;
        int markerAfter;
        bool deleted;
    };
    for (const Press& p : {Press{1, kCanvas, true}, Press{0, kTimeline, false}}) {
        SCOPED_TRACE(p.animation);
        doc->Objects.clear();
        AddTwo();
        view->SetCurrentObject(first);
        doc->AnimationMode = p.animation;
        doc->LastClickWindow = kTimeline;
        shell.takes = true;
        // The page is 640 x 480 and both objects lie inside it, so a press at 700, 500 hits
        // neither of them.
        const CPoint empty = view->CanvasToDevicePoint(CPoint(700, 500));
        view->OnLButtonDown(MK_LBUTTON, empty);
        view->OnLButtonUp(0, empty);
        EXPECT_EQ(doc->LastClickWindow, p.markerAfter);
        // Set again after the click, so the delete has a target whatever the press did to the
        // selection.
        view->SetCurrentObject(first);
        Command(32778);
        // The pane would take the key in both rows. The object is deleted only where the press
        // moved the marker to the canvas, since the pane is then not asked.
        EXPECT_EQ(doc->IndexOf(first) < 0, p.deleted);
    }
    doc->AnimationMode = 0;
    // The local shell is about to go out of scope, so the document gets the fixture's own panes
    // back.
    SwapDocumentService(&DocumentServices::shell, &panes);
}

}  // namespace vistrel_view_arrange_test
