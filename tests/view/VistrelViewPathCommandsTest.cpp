// The path, combine and conversion commands through the frame's routing.

#include "ViewFixture.h"
#include "ViewTestAccess.h"

#include "controls/CommandIds.h"
#include "document/VistrelDoc.h"
#include "objects/Polynome.h"

#include <gtest/gtest.h>

namespace vistrel_view_path_commands_test {

using viewtest::ViewFixture;

// Answers every message box with the set answer and records its text.
int& BoxAnswer()
{
    // The handler installed in SetUp captures nothing, so the answer and the recorded texts live
    // in function statics that it can reach. They outlive a test, which is why SetUp resets both.
    static int answer = IDOK;
    return answer;
}

std::vector<CString>& Boxes()
{
    static std::vector<CString> texts;
    return texts;
}

struct Node {
    double x, y;
    BYTE type;
};

// A node path in the box (x, y, w, h) from nodes in 0..1000 units.
std::unique_ptr<CDrawObject> Path(int x, int y, int w, int h, std::initializer_list<Node> nodes)
{
    auto o = std::make_unique<CDrawObject>();
    o->Type = OBJ_POLYNOME;
    for (const Node& n : nodes)
        o->Polynome.AddNode(n.x, n.y, n.type);
    o->Box.Set(x, y, w, h, 0);
    o->SetSize(w, h);
    return o;
}

// A node of this type divides the parts of a combination. The tests use it plain and with 1 added,
// and both divide; its coordinates are given as 0, 0.
constexpr BYTE kPart = 8;
// Four corners of a square from (a, a) to (b, b).
#define SQUARE(a, b) {a, a, NODE_START}, {b, a, NODE_LINE}, {b, b, NODE_LINE}, {a, b, NODE_LINE_CLOSE}

class PathCommandsTest : public ViewFixture {
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        Boxes().clear();
        BoxAnswer() = IDOK;
        // The earlier handler is kept and put back in TearDown, so that boxes of later tests are
        // not answered here.
        previous = VsSetMessageBoxHandler([](const CString& text, const CString&, UINT) {
            Boxes().push_back(text);
            return BoxAnswer();
        });
        // Taken before the test adds a shape: this is the empty drawing that Undo goes back to in
        // the cancel test.
        doc->SaveUndoState(CVistrelDoc::UNDO_DRAWING);
    }
    void TearDown() override
    {
        VsSetMessageBoxHandler(previous);
        ViewFixture::TearDown();
    }
    // Sent to the frame and not to the view, so a command that is not routed or not enabled fails
    // the test. SendMessage returns after the command has run, so its result can be checked on the
    // next line.
    void Run(UINT command) { frame->SendMessage(WM_COMMAND, command, 0); }
    // Empties the drawing; the view lets go of what it pointed at.
    void ClearDrawing()
    {
        // The document owns its objects, so CDrawObject pointers taken before this are dead
        // afterwards. The update has to follow at once, before the view uses one of them.
        doc->Objects.clear();
        doc->UpdateAllViews(nullptr);
    }
    std::vector<CString> Names() const
    {
        std::vector<CString> names;
        for (const auto& o : doc->Objects)
            names.push_back(o->ObjectName);
        return names;
    }
    VsMessageBoxHandler previous = nullptr;
};

// With two parts the last one becomes current and the selection list is empty; with more, all new
// objects are selected and none is current. The choice goes by the parts counted and not by the
// objects made: the last case also ends with two objects, but it had three parts, so both are
// selected.
TEST_F(PathCommandsTest, UncombineSelectsByPartCountAndKeepsTheNumbersOfSkippedParts)
{
    const struct {
        const char* name;
        std::unique_ptr<CDrawObject> (*make)();
        std::vector<CString> names;
        bool current;  // the last part current, else all selected
    } cases[] = {
        {"two parts",
         [] { return Path(10, 10, 200, 200, {SQUARE(0, 400), {0, 0, kPart + 1}, SQUARE(600, 1000)}); },
         {u"Shape 1/2", u"Shape 2/2"},
         true},
        {"three parts",
         [] {
             return Path(10, 10, 200, 200,
                         {SQUARE(0, 300), {0, 0, kPart}, SQUARE(350, 650), {0, 0, kPart}, SQUARE(700, 1000)});
         },
         {u"Shape 1/3", u"Shape 2/3", u"Shape 3/3"},
         false},
        {"a part of one node is skipped",
         [] {
             // The middle part has the single node (500, 500) and yields no object, yet it uses up
             // number 2 and counts in the total, so the names run 1/3 and 3/3.
             return Path(10, 10, 200, 200,
                         {SQUARE(0, 300), {0, 0, kPart}, {500, 500, NODE_START}, {0, 0, kPart}, SQUARE(700, 1000)});
         },
         {u"Shape 1/3", u"Shape 3/3"},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearDrawing();
        CDrawObject* combined = Add(c.make());
        combined->ObjectName = u"Shape";
        // The command works on the current object, which must be set anew in each round because
        // ClearDrawing has destroyed the last one.
        view->SetCurrentObject(combined);
        Run(ID_UNCOMBINE);
        EXPECT_EQ(Names(), c.names);
        if (c.current) {
            EXPECT_EQ(view->CurrentObject(), doc->Objects.back().get());
            EXPECT_TRUE(view->SelectedObjects().empty());
        } else {
            EXPECT_EQ(view->CurrentObject(), nullptr);
            EXPECT_EQ(view->GetSelectedCount(), int(c.names.size()));
        }
    }
    // Uncombining a real combination asks nothing and reports nothing, the skipped part included.
    EXPECT_TRUE(Boxes().empty());
}

// A refusal is one message and no change: the object is still alone in the drawing, is the same
// object and stays current.
TEST_F(PathCommandsTest, SplittingCommandsRefuseWhatCannotBeSplit)
{
    const struct {
        UINT command;
        std::initializer_list<Node> nodes;
        const char16_t* message;
    } cases[] = {
        {ID_UNCOMBINE, {SQUARE(0, 1000)},
         u"This is not a combined object.\nTo separate a node path, use Object ▸ Break Apart."},
        // Without a start node there is no sub-path to take out.
        {ID_SEPARATE_POLYNOME,
         {{0, 0, NODE_LINE}, {1000, 0, NODE_LINE}, {1000, 1000, NODE_LINE}},
         u"This node path cannot be separated any further."},
    };
    for (const auto& c : cases) {
        ClearDrawing();
        // SetUp empties the list once per test, so each round has to do it again for the exact
        // comparison to hold.
        Boxes().clear();
        CDrawObject* simple = Add(Path(10, 10, 100, 100, c.nodes));
        view->SetCurrentObject(simple);
        Run(c.command);
        EXPECT_EQ(Boxes(), std::vector<CString>{c.message});
        EXPECT_EQ(doc->Objects.size(), 1u);
        EXPECT_EQ(view->CurrentObject(), simple);
    }
}

TEST_F(PathCommandsTest, BreakApartAsksOnlyAboutCombinations)
{
    // One part, two figures: no question, split at once. The sub-paths count
    // from what lies before the first figure, which is empty and skipped.
    CDrawObject* figures = Add(Path(10, 10, 200, 200, {SQUARE(0, 400), SQUARE(600, 1000)}));
    figures->ObjectName = u"Two";
    view->SetCurrentObject(figures);
    Run(ID_BREAK_APART_COMBINED);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(Names(), (std::vector<CString>{u"Two 2/3", u"Two 3/3"}));
    EXPECT_EQ(view->GetSelectedCount(), 2);

    // A combination answered No stays as it was.
    ClearDrawing();
    // The node between the squares is what makes this a combination. The same two squares without
    // it were split above without a question.
    CDrawObject* combined = Add(Path(10, 10, 200, 200, {SQUARE(0, 400), {0, 0, kPart + 1}, SQUARE(600, 1000)}));
    view->SetCurrentObject(combined);
    // Has to be set before the command, since the box is answered while Run is still under way.
    BoxAnswer() = IDNO;
    Run(ID_BREAK_APART_COMBINED);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0], CString(u"This will break the combined object into simple node path shapes.\n"
                                  u"Do you want to continue?"));
    EXPECT_EQ(doc->Objects.size(), 1u);
}

TEST_F(PathCommandsTest, ConvertToBitmapCancelLeavesDrawingAndHistoryAlone)
{
    CDrawObject* shape = Add(doctest::Shape(20, 20, 60, 40, RGB(255, 0, 0)));
    view->SetCurrentObject(shape);
    // The history now holds the empty drawing and, on top, the drawing with the shape. If the
    // cancelled command saved a state of its own, the single Undo below would come back to the
    // shape and the count would be 1, not 0.
    doc->SaveUndoState(CVistrelDoc::UNDO_DRAWING);
    const bool couldRedo = doc->CanRedo();
    BoxAnswer() = IDCANCEL;
    Run(ID_CONVERT_TO_BITMAP_ASK);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(doc->Objects.size(), 1u);
    EXPECT_TRUE(shape->IsBezier());
    // Saving a state can also change whether a redo is possible, so this is compared before and
    // after as a second sign that the history was left alone.
    EXPECT_EQ(doc->CanRedo(), couldRedo);
    doc->Undo();
    EXPECT_EQ(doc->Objects.size(), 0u) << "the last snapshot is still the one before the command";

    // Yes keeps a bitmap of the object in its place.
    doc->Redo();
    // Undo emptied the drawing, so shape must not be used any more; the object that Redo brought
    // back is fetched from the document.
    view->SetCurrentObject(doc->Objects.front().get());
    BoxAnswer() = IDYES;
    Run(ID_CONVERT_TO_BITMAP_ASK);
    // Still one object: the bitmap replaces the shape, is not added beside it, and becomes
    // current.
    ASSERT_EQ(doc->Objects.size(), 1u);
    EXPECT_TRUE(doc->Objects.front()->IsBitmap());
    EXPECT_EQ(doc->Objects.front()->ObjectName, CString(u"Bitmap"));
    EXPECT_EQ(view->CurrentObject(), doc->Objects.front().get());
}

// Each command is checked through a predicate that must be true after the command, false after
// Undo and true again after Redo. The predicates are given the document's front object each time,
// because Undo and Redo may put a new object in the place of the old one.
TEST_F(PathCommandsTest, CreateSingleShapeAndFillRulesSurviveUndoAndRedo)
{
    const struct {
        const char* name;
        UINT command;
        bool (*changed)(const CDrawObject&);
    } cases[] = {
        {"single shape", ID_CREATE_SINGLE_SHAPE, [](const CDrawObject& o) { return o.IsPolynome(); }},
        {"fill rule union", ID_FILL_RULE_UNION, [](const CDrawObject& o) { return o.PathParts == 1; }},
        {"fill rule original", ID_FILL_RULE_ORIGINAL, [](const CDrawObject& o) { return o.PathParts == 2; }},
        {"fill rule XOR", ID_FILL_RULE_XOR, [](const CDrawObject& o) { return o.PathParts == 0; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearDrawing();
        CDrawObject* shape = Add(doctest::Ellipse(20, 20, 80, 60));
        // The fill rules are offered for node paths only.
        if (c.command != ID_CREATE_SINGLE_SHAPE)
            shape->BezierToPolynome(1);
        // The fill rules store 0, 1 or 2. Starting from 5 makes each of their predicates false
        // before the command, so a command that does nothing is noticed, even the XOR one, whose
        // result is 0.
        shape->PathParts = 5;
        // Saved after the shape has been prepared, so that Undo returns to a node path with 5 in
        // PathParts and not to the plain ellipse.
        doc->SaveUndoState(CVistrelDoc::UNDO_DRAWING);
        view->SetCurrentObject(shape);
        Run(c.command);
        // Stops the test at once, since the Undo and Redo checks would mean nothing if the command
        // had changed nothing.
        ASSERT_TRUE(c.changed(*doc->Objects.front()));
        Run(ID_EDIT_UNDO);
        ASSERT_EQ(doc->Objects.size(), 1u);
        EXPECT_FALSE(c.changed(*doc->Objects.front()));
        Run(ID_EDIT_REDO);
        ASSERT_EQ(doc->Objects.size(), 1u);
        EXPECT_TRUE(c.changed(*doc->Objects.front()));
    }
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(PathCommandsTest, PathEditsEnterTheNodeTool)
{
    CDrawObject* shape = Add(doctest::Ellipse(20, 20, 80, 60));
    view->SetCurrentObject(shape);
    Run(ID_BREAK_PATH);
    EXPECT_FALSE(shape->IsClosedShape());
    EXPECT_EQ(view->ToolMode(), 5);
    // Put back to 0 so that the 5 expected next must come from the close command and cannot be
    // left over from the break. The same is done before the envelope command.
    ViewTestAccess(*view).SetToolMode(0);
    Run(ID_CLOSE_PATH);
    EXPECT_TRUE(shape->IsClosedShape());
    EXPECT_EQ(view->ToolMode(), 5);

    Run(ID_CONVERT_TO_POLYNOME);
    // Asked of the view and not of shape, since a conversion may put another object in its place.
    EXPECT_TRUE(view->CurrentObject()->IsPolynome());
    ViewTestAccess(*view).SetToolMode(0);
    Run(ID_CONVERT_TO_ENVELOPE);
    EXPECT_TRUE(view->CurrentObject()->IsPolynomeText()) << "edited through its envelope";
    EXPECT_EQ(view->ToolMode(), 5);
    EXPECT_EQ(panes.panes[0],
              CString(u"Select and move points, CTRL - Select control handle, DEL - delete point."));
}

}  // namespace vistrel_view_path_commands_test

// The shorthand ends with this file: later sources of a batch have names of their own.
#undef SQUARE
