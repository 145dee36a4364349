// CVistrelView: the cursor of each tool mode and hit code, the right button
// of the tools that use it, the subpicture and button commands through the
// frame's routing, and the colour wheel kept in the corner on resize.

#include "MouseFixture.h"
#include "ViewTestAccess.h"

#include "controls/ColorWheelDlg.h"
#include "document/DrawingFixture.h"
#include "view/ToolCursors.h"

namespace vistrel_view_tool_modes_test {

using doctest::Shape;

// Checks how the active tool decides the cursor and the meaning of mouse buttons and commands. The
// cursor choice is tested as a plain function from a state to a result, without a view. The other
// tests send real messages: commands go to the frame, mouse input goes through the fixture in
// canvas coordinates, and the results are read from the document and the view. Tool mode, current
// object and subpicture state carry over from one message to the next, so the order of calls
// within a test matters.
TEST(ToolCursorTest, EachModeAndHitCodeHasItsCursor)
{
    struct Case {
        int mode;
        int hit;
        int expected;
        // Adjusts the flags beyond mode and hit. It is called for every row without a null check,
        // so rows with nothing to adjust pass the empty lambda.
        void (*set)(ToolCursorState&);
    };
    const auto none = [](ToolCursorState&) {};
    // Modes 0 and 20 are both checked against the selector's cursors, where opposite handles share
    // one: hits 2 and 4 give 443, 5 and 7 give 439. Flags can override this: hit 3 gives 444, but
    // 21805 when freeform is set, and lensFlare turns hit 1 into 21818 yet leaves hit 0 an arrow.
    const Case cases[] = {
        // The selector: nothing under the pointer, the frame's handles, a move, the object's own handles.
        {0, 0, TOOL_CURSOR_ARROW, none},
        {0, 1, 444, none},
        {0, 3, 444, none},
        {0, 3, 21805, [](ToolCursorState& s) { s.freeform = true; }},
        {0, 2, 443, none},
        {20, 4, 443, none},
        {0, 5, 439, none},
        {20, 7, 439, none},
        {0, 6, 440, none},
        {0, 8, 440, none},
        {0, 9, 442, none},
        {0, 10, 21817, none},
        {0, 11, 21815, none},
        {0, 13, 21815, none},
        {0, 12, 21818, none},
        {20, 14, TOOL_CURSOR_ARROW, none},
        {0, 1, 21818, [](ToolCursorState& s) { s.lensFlare = true; }},
        {0, 0, TOOL_CURSOR_ARROW, [](ToolCursorState& s) { s.lensFlare = true; }},
        // The capture page has no objects: its clickable items show the hand.
        {0, 0, 708, [](ToolCursorState& s) { s.editMode = false, s.handCursor = true; }},
        {2, 0, 708, [](ToolCursorState& s) { s.handCursor = true; }},
        {1, 0, 21797, none},
        {1, 0, 21798, [](ToolCursorState& s) { s.dragging = true; }},
        {2, 0, 21799, none},
        {40, 3, 21799, none},
        {4, 0, 21801, none},
        {17, 0, 21801, none},
        {5, 0, 21802, none},
        {29, 0, 21802, none},
        {7, 0, 21803, none},
        {9, 0, 21804, none},
        {8, 0, 21799, none},
        {32, 0, 21802, [](ToolCursorState& s) { s.pathInProgress = true; }},
        {12, 0, 275, none},
        {22, 0, 21806, none},
        {21, 0, 135, none},
        {18, 0, 21784, none},
        {19, 0, 21784, none},
        {25, 0, 442, none},
        {26, 0, 442, none},
        {27, 0, 21818, none},
        {14, 0, 153, none},
        {41, 0, 21802, [](ToolCursorState& s) { s.dragging = true; }},
        // Skew: the arrow over nothing, the sides by their pairs, its other handles leave the cursor.
        {15, 0, TOOL_CURSOR_ARROW_THEN_DEFAULT, none},
        {15, 1, 440, none},
        {15, 3, 440, none},
        {15, 2, 439, none},
        {15, 4, 439, none},
        {15, 9, TOOL_CURSOR_UNCHANGED, none},
        {16, 0, TOOL_CURSOR_DEFAULT, none},
        {37, 0, TOOL_CURSOR_DEFAULT, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " hit " << c.hit << " -> " << c.expected);
        // A new state for each row keeps the flags set by one from reaching the next.
        ToolCursorState state;
        state.toolMode = c.mode;
        state.hit = c.hit;
        c.set(state);
        EXPECT_EQ(ChooseToolCursor(state), c.expected);
        // Only results above zero are looked up, since a negative one would wrap to a huge id in
        // the cast to UINT.
        if (c.expected > 0) {
            EXPECT_NE(ToolCursorHandle(static_cast<UINT>(c.expected)), nullptr);
        }
    }
}

class ToolModesTest : public viewtest::MouseFixture {
protected:
    void Command(UINT id) { frame->SendMessage(WM_COMMAND, id, 0); }
    void Click(CPoint canvas)
    {
        Press(canvas);
        Release(canvas);
    }
    // Sends the press alone, with no release, so whatever is checked afterwards was done on the
    // button going down.
    void RightClick(CPoint canvas) { Send(WM_RBUTTONDOWN, Client(canvas), MK_RBUTTON); }
    size_t Count() const { return doc->Objects.size(); }
    // Needs at least one object in the document. New objects are expected at the back, so tests
    // check that the count grew before relying on this.
    CDrawObject* Last() const { return doc->Objects.back().get(); }
};

TEST_F(ToolModesTest, ARightClickEndsACurveWithThePointsSoFarWithoutAMenu)
{
    // A double click ends the same three points as the reference.
    Command(32795);
    // The third click is followed by a double click and a release at the same point, the order in
    // which Windows reports a real double click. The resulting count is the reference for the
    // second curve.
    Click(CPoint(100, 100));
    Click(CPoint(200, 100));
    Click(CPoint(250, 200));
    Send(WM_LBUTTONDBLCLK, Client(CPoint(250, 200)), MK_LBUTTON);
    Release(CPoint(250, 200));
    const int points = Last()->Bezier.GetCount();

    const size_t before = Count();
    Command(32795);
    Click(CPoint(100, 100));
    Click(CPoint(200, 100));
    Click(CPoint(250, 200));
    RightClick(CPoint(260, 220));
    // Must stop here on failure, as Last() would still be the reference curve and its point count
    // would match itself.
    ASSERT_EQ(Count(), before + 1);
    EXPECT_EQ(Last()->Bezier.GetCount(), points);
    EXPECT_FALSE(Last()->IsClosedShape());
    EXPECT_EQ(view->ToolMode(), 0);
    EXPECT_EQ(view->Drag().dragging, 0);
    EXPECT_EQ(ViewTestAccess(*view).RightButtonUsed(), 1);
}

TEST_F(ToolModesTest, TheArrowLineTakesItsPointsFromTheRightButton)
{
    Command(32855);
    const size_t before = Count();
    RightClick(CPoint(100, 100));
    EXPECT_EQ(view->Drag().linePointCount, 1);
    EXPECT_EQ(view->Drag().linePoints[0], CPoint(100, 100));
    EXPECT_EQ(Count(), before);
    EXPECT_EQ(view->ToolMode(), 23);

    // A click bends the line; the right button ends it level with the bend.
    Click(CPoint(200, 150));
    // The end point takes its x from the click and its y from the bend: a click at (300, 260)
    // after a bend at (200, 150) ends the line at (300, 150).
    RightClick(CPoint(300, 260));
    ASSERT_EQ(Count(), before + 1);
    EXPECT_EQ(view->Drag().linePoints[2], CPoint(300, 150));
    EXPECT_EQ(Last()->ObjectName, CString(u"Arrow"));
    EXPECT_EQ(view->ToolMode(), 0);
    EXPECT_EQ(ViewTestAccess(*view).RightButtonUsed(), 1);
}

TEST_F(ToolModesTest, TheRightButtonOfTheOtherTools)
{
    struct Case {
        UINT command;
        int modeAfter;
        // Whether the tool consumed the right click; 0 leaves it to the context menu.
        int used;
    };
    // Pencil: back to the selector; rectangle: the context menu follows.
    const Case cases[] = {{32799, 0, 1}, {33223, 0, 1}, {32771, 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // Cleared for each row because the pencil row leaves it at 1, which would hide the 0
        // expected for the rectangle.
        ViewTestAccess(*view).SetRightButtonUsed(0);
        Command(c.command);
        RightClick(CPoint(300, 300));
        EXPECT_EQ(view->ToolMode(), c.modeAfter);
        EXPECT_EQ(ViewTestAccess(*view).RightButtonUsed(), c.used);
    }
    // Starts at 2 so that the return to 1 on a right click in mode 1 is visible.
    view->SetZoomScale(2.0f);
    ViewTestAccess(*view).SetToolMode(1);
    RightClick(CPoint(30, 30));
    EXPECT_FLOAT_EQ(view->GetZoomScale(), 1.0f);
}

TEST_F(ToolModesTest, ARightDoubleClickReturnsToTheSelectorWithoutAMenu)
{
    Command(32795);
    Click(CPoint(100, 100));
    // Sent without the right press that would normally precede it, so the double click has to
    // leave the curve tool by itself.
    Send(WM_RBUTTONDBLCLK, Client(CPoint(150, 150)), MK_RBUTTON);
    EXPECT_EQ(view->ToolMode(), 0);
    EXPECT_EQ(ViewTestAccess(*view).RightButtonUsed(), 1);
}

TEST_F(ToolModesTest, HidingSubpicturesWhileEditingOneReturnsToNormalEditing)
{
    CDrawObject* subpicture = Add(Shape(100, 100, 50, 50, RGB(255, 0, 0)));
    subpicture->BevelType = 103;
    CDrawObject* plain = Add(Shape(200, 100, 50, 50, RGB(0, 255, 0)));
    // Comes before the object is made current, because the subpicture commands clear the current
    // object.
    Command(33055);
    EXPECT_EQ(doc->SubpictureEditing, 3);
    view->SetCurrentObject(subpicture);
    // Command 33058 toggles, so the steps below hold only when starting from shown.
    ASSERT_EQ(doc->ShowSubpictures, 1);

    Command(33058);
    EXPECT_EQ(doc->ShowSubpictures, 0);
    EXPECT_EQ(doc->SubpictureEditing, 0);
    EXPECT_EQ(view->CurrentObject(), nullptr);

    // Shown again, editing stays normal; hidden with a plain object current, it stays current.
    Command(33058);
    EXPECT_EQ(doc->ShowSubpictures, 1);
    view->SetCurrentObject(plain);
    Command(33058);
    EXPECT_EQ(view->CurrentObject(), plain);
}

TEST_F(ToolModesTest, TheSubpictureCommandsChooseWhatIsEditedAndLeaveNoCurrentObject)
{
    CDrawObject* object = Add(Shape(100, 100, 50, 50, RGB(255, 0, 0)));
    // Counting down means that 0 is reached from 1 and cannot pass merely as a value nobody
    // changed. The object is made current again on each pass because the previous command cleared
    // it.
    for (int n = 4; n >= 0; --n) {
        view->SetCurrentObject(object);
        Command(33052 + n);
        EXPECT_EQ(doc->SubpictureEditing, n);
        EXPECT_EQ(view->CurrentObject(), nullptr);
    }
}

TEST_F(ToolModesTest, TheButtonCommandsConfigureTheCurrentObject)
{
    struct Case {
        const char* name;
        UINT command;
        int before[3];  // State1On, State2On, SubpicturesOff
        int after[3];
        bool snapshot;
    };
    // The single command works as a switch, {0, 0, 0} to {1, 1, 1} and back, but leaves a
    // multi-frame button {1, 0, 0} alone. The multi command acts only on a plain object. Where
    // nothing changes, no snapshot may be taken.
    const Case cases[] = {
        {"single on a plain object", 33064, {0, 0, 0}, {1, 1, 1}, true},
        {"single on a single-frame button switches it off", 33064, {1, 1, 1}, {0, 0, 0}, true},
        {"single on a multi-frame button", 33064, {1, 0, 0}, {1, 0, 0}, false},
        {"multi on a plain object", 33065, {0, 0, 0}, {1, 0, 0}, true},
        {"multi on a button", 33065, {1, 1, 1}, {1, 1, 1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDrawObject* object = Add(Shape(100, 100, 50, 50, RGB(255, 0, 0)));
        object->ConfigureSubpictures(0, c.before[0], c.before[1], c.before[2]);
        view->SetCurrentObject(object);
        // Counted after the object is added and configured, so only a snapshot taken by the
        // command itself makes a difference.
        const size_t snapshots = Snapshots();
        Command(c.command);
        EXPECT_EQ(object->State1On, c.after[0]);
        EXPECT_EQ(object->State2On, c.after[1]);
        EXPECT_EQ(object->SubpicturesOff, c.after[2]);
        EXPECT_EQ(Snapshots(), snapshots + (c.snapshot ? 1 : 0));
    }
}

TEST_F(ToolModesTest, TheColorWheelCommandShowsAndHidesTheWheelWhichStaysInTheCornerOnResize)
{
    Command(33159);
    ASSERT_TRUE(view->ColorWheel());
    EXPECT_TRUE(view->ColorWheel()->IsWindowVisible());
    EXPECT_EQ(view->ColorWheelShown(), 1);
    // The wheel's rectangle comes in screen coordinates and is converted to the view's, so that it
    // can be compared with the client area. Both are read anew at each call, as either may have
    // moved.
    const auto placed = [this] {
        CRect wheel, client;
        view->ColorWheel()->GetWindowRect(&wheel);
        view->ScreenToClient(&wheel);
        view->GetClientRect(&client);
        return std::make_pair(wheel, client);
    };
    auto [wheel, client] = placed();
    // The wheel is 150 by 200 and touches the right and bottom edges: in a client area of 500 by
    // 350 it would span (350, 150) to (500, 350).
    EXPECT_EQ(wheel, CRect(client.right - 150, client.bottom - 200, client.right, client.bottom));

    // The user moves it; a later show keeps the place, a resize brings it to the corner.
    view->ColorWheel()->MoveWindow(10, 10, 150, 200);
    // Hiding must keep the window alive, as it is queried on the next line and has to reappear at
    // (10, 10).
    Command(33159);
    EXPECT_FALSE(view->ColorWheel()->IsWindowVisible());
    EXPECT_EQ(view->ColorWheelShown(), 0);
    Command(33159);
    EXPECT_EQ(placed().first.TopLeft(), CPoint(10, 10));
    view->MoveWindow(0, 0, 500, 350);
    // Lets messages still queued by the resize run before the positions are measured.
    VsTestPumpMessages();
    std::tie(wheel, client) = placed();
    EXPECT_EQ(wheel, CRect(client.right - 150, client.bottom - 200, client.right, client.bottom));
}

}  // namespace vistrel_view_tool_modes_test
