// The command state rules as a pure function, and a few of them read back
// through a frame's command routing.

#include "ViewFixture.h"
#include "ViewTestAccess.h"

#include "app/Resource.h"
#include "document/VistrelDoc.h"
#include "view/CommandStates.h"

#include <functional>
#include <set>

namespace command_states_test {

// Pins the command state rules at two levels. The table cases each fill a set of conditions, pass
// it with a command id to ComputeCommandState and compare the enable and the check half of the
// answer; a second test walks the rule rows themselves for duplicate ids and empty rules. The
// routing tests then ask the frame about a command as a menu or tool bar would, so the view's real
// document, mode and current object supply the conditions. U stands for a half the rule leaves as
// it found it.
constexpr UiState U = UiState::Unchanged;
constexpr UiState On = UiState::On;
constexpr UiState Off = UiState::Off;

// One row of the table: a command, the conditions it is asked under and both halves of the
// expected answer. U is an expectation like the others and not a wildcard: a rule that starts to
// answer On or Off where U is listed fails the row.
struct Case {
    const char* name;
    UINT id;
    // Changes only the conditions the row is about; whatever it leaves alone keeps the value
    // CommandConditions is constructed with. Plain functions such as Edit and captureless lambdas
    // both fit here.
    std::function<void(CommandConditions&)> set;
    UiState enable;
    UiState check;
};

// For rows where edit mode is the only condition. Capture mode has no helper: its rows simply
// leave edit unset, as "select all in capture mode" does with an empty lambda.
void Edit(CommandConditions& c) { c.edit = true; }
// Sets a current object but none of its kind flags, so the rules see an object that is neither
// text nor bitmap.
void EditWithObject(CommandConditions& c)
{
    c.edit = true;
    c.cur = true;
}

// Many rows come in groups that differ in one condition, so a failure points at the condition that
// went wrong. Command 33030 with a polynome and combineMode 2 answers On, On; with liquify added
// it answers Off, U, so the disabled command also stops reporting its check. The liquify rows for
// undo and redo use a count of 5, which would enable both commands otherwise: undo starts at 2 and
// redo at 1. When a rule gains a condition, add a row for each side of it.
const Case kCases[] = {
    // Undo keeps the newest snapshot as the drawing itself.
    {"undo with one snapshot", 57643, [](CommandConditions& c) { c.undoCount = 1; }, Off, U},
    {"undo with two snapshots", 57643, [](CommandConditions& c) { c.undoCount = 2; }, On, U},
    {"redo with none", 57644, [](CommandConditions& c) { c.redoCount = 0; }, Off, U},
    {"redo with one", 57644, [](CommandConditions& c) { c.redoCount = 1; }, On, U},
    // The open liquify editor.
    {"liquify: undo", 57643, [](CommandConditions& c) { c.undoCount = 5, c.liquify = true; }, Off, U},
    {"liquify: redo", 57644, [](CommandConditions& c) { c.redoCount = 5, c.liquify = true; }, Off, U},
    {"liquify: original boolean", 33030,
     [](CommandConditions& c) { c.cur = c.object.polynome = c.liquify = true, c.object.combineMode = 2; }, Off, U},
    {"no liquify: original boolean", 33030,
     [](CommandConditions& c) { c.cur = c.object.polynome = true, c.object.combineMode = 2; }, On, On},
    {"liquify: union of all", 32992, [](CommandConditions& c) { c.cur = c.object.polynome = c.liquify = true; },
     Off, U},
    {"liquify: xor of all", 32991, [](CommandConditions& c) { c.cur = c.object.polynome = c.liquify = true; }, Off,
     U},
    {"liquify: combine union", 32993, [](CommandConditions& c) { c.sel = 2, c.liquify = true; }, Off, U},
    {"liquify: convert to bitmap", 33019, [](CommandConditions& c) { c.sel = 2, c.liquify = true; }, Off, U},
    {"liquify: remove bitmap layer", 32907, [](CommandConditions& c) { c.liquify = true; }, Off, U},
    {"liquify: paint new bitmap", 32908, [](CommandConditions& c) { c.liquify = true; }, Off, U},
    {"liquify: delete stays", 32778, [](CommandConditions& c) { c.edit = c.liquify = true; }, On, U},
    // States a rule leaves as they were.
    {"paint-on transparency without object", 32988, Edit, U, U},
    {"paint-on transparency on a shape", 32988, EditWithObject, On, U},
    {"remove bitmap layer without object", 32907, Edit, On, U},
    {"remove bitmap layer on a bitmap", 32907,
     [](CommandConditions& c) { c.cur = c.object.bitmap = c.object.hasBitmap = true; }, Off, U},
    {"select all in edit mode", 32895, Edit, U, U},
    {"select all in capture mode", 32895, [](CommandConditions&) {}, Off, U},
    {"snap to grid in edit mode", 32962, [](CommandConditions& c) { c.edit = c.snapToGrid = true; }, U, On},
    {"snap to grid in capture mode", 32962, [](CommandConditions& c) { c.snapToGrid = true; }, Off, U},
    {"edge check without object", 32857, [](CommandConditions& c) { c.object.edgeMode = 2; }, Off, U},
    {"edge check with object", 32857, [](CommandConditions& c) { c.cur = true, c.object.edgeMode = 2; }, On, On},
    // Extreme anti-alias is stored as 6 and read from older drawings as 4.
    {"extreme anti-alias on 4", 32859, [](CommandConditions& c) { c.cur = true, c.object.edgeMode = 4; }, On, On},
    {"extreme anti-alias on 6", 32859, [](CommandConditions& c) { c.cur = true, c.object.edgeMode = 6; }, On, On},
    {"extreme anti-alias on 3", 32859, [](CommandConditions& c) { c.cur = true, c.object.edgeMode = 3; }, On, Off},
    // The selector's check needs its plain page.
    {"selector on its plain page", 32796, [](CommandConditions& c) { c.mode = 0, c.page = 0; }, U, On},
    {"selector on another page", 32796, [](CommandConditions& c) { c.mode = 0, c.page = 2; }, U, Off},
    {"selector's drag mode", 32796, [](CommandConditions& c) { c.mode = 16, c.page = 0; }, U, On},
    {"zoom tool in its mode", 32777, [](CommandConditions& c) { c.mode = 1; }, U, On},
    {"zoom tool in another mode", 32777, [](CommandConditions& c) { c.mode = 5; }, U, Off},
    {"tool button in its mode", 32808, [](CommandConditions& c) { c.mode = 3; }, On, On},
    {"tool button in another", 32808, [](CommandConditions& c) { c.mode = 2; }, On, Off},
    {"rotate tool in capture mode", 32792, [](CommandConditions& c) { c.mode = 9; }, Off, U},
    {"rotate tool in edit mode", 32792, [](CommandConditions& c) { c.edit = true, c.mode = 9; }, On, On},
    // Export crop: the fixed frame outside animation, the animation frame in it.
    {"export crop, frame locked", 32810, [](CommandConditions& c) { c.edit = c.frameLocked = true; }, Off, Off},
    {"export crop, frame shown", 32810, [](CommandConditions& c) { c.edit = c.fixedFrameShown = true; }, On, On},
    {"export crop in animation", 32810,
     [](CommandConditions& c) { c.edit = c.anim = c.frameLocked = c.fixedFrameShown = true; }, On, Off},
    {"export crop, animation frame", 32810,
     [](CommandConditions& c) { c.edit = c.anim = c.animationFrameShown = true; }, On, On},
    {"animation bar's export crop", 33375, [](CommandConditions& c) { c.animationFrameShown = true; }, On, On},
    // Clipboard.
    // Copy and Quick Crop only where there is something to take.
    {"copy on an empty document", 57634, [](CommandConditions&) {}, Off, U},
    {"copy of a capture", 57634, [](CommandConditions& c) { c.outputImage = true; }, On, U},
    {"copy with nothing selected", 57634, Edit, Off, U},
    {"copy of the selection", 57634, [](CommandConditions& c) { c.edit = true, c.sel = 2; }, On, U},
    {"quick crop on an empty document", 33132, [](CommandConditions&) {}, Off, U},
    {"quick crop of a capture", 33132, [](CommandConditions& c) { c.outputImage = true; }, On, U},
    {"quick crop while editing", 33132, [](CommandConditions& c) { c.edit = c.outputImage = true; }, Off, U},
    {"paste a bitmap in capture mode", 57637, [](CommandConditions& c) { c.clipBitmap = true; }, On, U},
    {"paste a DIB only", 57637, [](CommandConditions& c) { c.edit = c.clipDib = true; }, Off, U},
    {"paste as bitmap in capture mode", 32973, [](CommandConditions& c) { c.clipOwn = true; }, Off, U},
    {"paste as bitmap in edit mode", 32973, [](CommandConditions& c) { c.edit = c.clipOwn = true; }, On, U},
    {"paste inside a DIB", 32913, [](CommandConditions& c) { c.edit = c.cur = c.clipDib = true; }, On, U},
    // Selections and kinds.
    {"cut with one object", 33181, [](CommandConditions& c) { c.edit = true, c.sel = 1; }, Off, U},
    {"cut with two objects", 33181, [](CommandConditions& c) { c.edit = true, c.sel = 2; }, On, U},
    {"intersect with one object", 33003, [](CommandConditions& c) { c.edit = true, c.sel = 1; }, On, U},
    {"envelope of a text", 32869, [](CommandConditions& c) { c.cur = c.object.text = true; }, Off, U},
    {"envelope of a bitmap", 32869, [](CommandConditions& c) { c.cur = c.object.bitmap = true; }, On, U},
    {"delete in capture mode, nothing chosen", 32778, [](CommandConditions& c) { c.history = c.cur = true; }, Off,
     U},
    {"delete in capture mode, capture chosen", 32778,
     [](CommandConditions& c) { c.history = c.historyItemSelected = true; }, On, U},
    {"delete in animation mode", 32778, [](CommandConditions& c) { c.edit = c.anim = true; }, On, U},
    {"lock object", 33331, [](CommandConditions& c) { c.edit = c.cur = c.object.unselectable = true; }, On, On},
    {"lock object without object", 33331, Edit, Off, U},
    {"paint opaque on a fitting bitmap", 32774,
     [](CommandConditions& c) { c.cur = c.object.bitmap = c.object.bitmapFits = true, c.mode = 22; }, On, On},
    {"paint opaque on a stretched bitmap", 32774, [](CommandConditions& c) { c.cur = c.object.bitmap = true; }, Off,
     Off},
    {"apply bitmap changes on a stretched bitmap", 32885,
     [](CommandConditions& c) { c.cur = c.object.bitmap = true; }, On, U},
    {"edit transparency, a ramp", 33128, [](CommandConditions& c) { c.cur = c.object.transparencyGradient = true; }, On,
     U},
    {"edit transparency, no ramp", 33128, [](CommandConditions& c) { c.cur = true; }, Off, U},
    // Crop and squeeze: only what the tools did can be reset or kept.
    {"reset crop, never cropped", 33188, [](CommandConditions& c) { c.cur = c.object.bitmap = true; }, Off, U},
    {"reset crop, cropped", 33188, [](CommandConditions& c) { c.cur = c.object.cropped = true; }, On, U},
    {"reset crop, squeezed", 33188, [](CommandConditions& c) { c.cur = c.object.squeezed = true; }, On, U},
    {"keep crop, never cropped", 33198, [](CommandConditions& c) { c.cur = c.object.bitmap = c.object.hasBitmap = true; },
     Off, U},
    {"keep crop, a cropped shape", 33198, [](CommandConditions& c) { c.cur = c.object.cropped = true; }, Off, U},
    {"keep crop, a cropped bitmap", 33198, [](CommandConditions& c) { c.cur = c.object.bitmap = c.object.cropped = true; },
     On, U},
    {"multi-frame with a state", 33065, [](CommandConditions& c) { c.cur = c.object.subpicture2 = true; }, On, On},
    {"multi-frame showing a subpicture", 33065,
     [](CommandConditions& c) { c.cur = true, c.object.subpictureNumber = 2; }, Off, Off},
    {"subpicture 3 edited", 33055, [](CommandConditions& c) { c.subpicturesShown = true, c.editedSubpicture = 3; },
     On, On},
    {"subpicture 2 while 3 is edited", 33054, [](CommandConditions& c) { c.editedSubpicture = 3; }, Off, Off},
    // Display modes.
    {"full render after wireframe", 32927, [](CommandConditions& c) { c.lensesOff = c.wireframe = true; }, U, Off},
    {"lenses off under wireframe", 32928, [](CommandConditions& c) { c.lensesOff = c.wireframe = true; }, U, Off},
    {"lenses off", 32928, [](CommandConditions& c) { c.lensesOff = true; }, U, On},
    {"node delete without a node", 33026, [](CommandConditions& c) { c.nodeIndex = -1; }, Off, U},
    {"node break at the first node", 33029, [](CommandConditions& c) { c.nodeIndex = 0; }, Off, U},
    {"node break at the second", 33029, [](CommandConditions& c) { c.nodeIndex = 1; }, On, U},
};

// Runs the whole table in one test. The comparisons are EXPECTs, so one wrong rule does not hide
// the rows after it, and enable and check are reported separately.
TEST(CommandStatesTest, RulesAnswerEachCase)
{
    for (const Case& test : kCases) {
        // Built anew for each row. Shared between rows, a flag such as liquify would stay set and
        // disable commands in the cases that follow.
        CommandConditions c;
        test.set(c);
        const CommandState state = ComputeCommandState(test.id, c);
        // The row's name goes into the message because the id alone is ambiguous: 57643 is asked
        // with one snapshot, with two and under liquify.
        EXPECT_EQ(state.enable, test.enable) << test.name;
        EXPECT_EQ(state.check, test.check) << test.name;
    }
}

// Guards the shape of the rule table, not the answers: no id twice, no row without a rule, and a
// lookup that finds the row the id is listed in.
TEST(CommandStatesTest, EveryIdHasOneRowAndEveryRowAnAnswer)
{
    std::set<UINT> seen;
    // Counts every listed id, repeated ones too, so the total below has to be changed whenever a
    // command gains or loses its rule.
    size_t ids = 0;
    for (const CommandStateRow& row : CommandStateRows()) {
        // Either half may be absent, which gives U for it; a row with neither would claim its ids
        // and tell nothing about them.
        EXPECT_TRUE(row.enable || row.check) << row.ids.front();
        for (UINT id : row.ids) {
            // insert reports false in second when the id is already in the set, which catches a
            // repeat inside one row as well as one across two rows.
            EXPECT_TRUE(seen.insert(id).second) << id << " is in two rows";
            // Compares addresses, not contents: the lookup has to return the very element this
            // loop visits, so both must read the same stored table and not a copy of it.
            EXPECT_EQ(FindCommandStateRow(id), &row) << id;
            ++ids;
        }
    }
    // The view's 265 commands (Cut and Copy with them) each carry a rule; another command answers nothing.
    EXPECT_EQ(ids, 265u);
    EXPECT_EQ(FindCommandStateRow(ID_APP_ABOUT), nullptr);
    // An id without a row is a valid question. Both halves come back unchanged, so whatever state
    // the item had from elsewhere stands.
    const CommandState none = ComputeCommandState(ID_APP_ABOUT, CommandConditions{});
    EXPECT_EQ(none.enable, U);
    EXPECT_EQ(none.check, U);
}

using viewtest::ItemState;

// Adds the real route to the rules: the question starts at the frame and has to reach the view,
// which builds the conditions from its own state.
class CommandStatesRoutingTest : public viewtest::ViewFixture {
protected:
    // Asks with a new ItemState each time, so a check that no handler sets reads as -1 and never
    // as the leftover of an earlier question.
    ItemState Ask(UINT id)
    {
        ItemState item;
        item.m_nID = id;
        // TRUE asks for an item to be disabled when nothing on the route handles its command, so
        // enabled 0 can mean either a rule that says no or a command nobody runs.
        item.DoUpdate(frame, TRUE);
        return item;
    }
};

// Changes the document mode, the current object and the start page between questions and asks
// again each time, which shows that the answer follows the present state and is not kept from the
// last question.
TEST_F(CommandStatesRoutingTest, ItemsFollowTheViewThroughTheFrame)
{
    // "Duplicate" needs an object.
    EXPECT_EQ(Ask(ID_EDIT_DUPLICATE).enabled, 0);
    CDrawObject* object = Add(std::make_unique<CDrawObject>());
    view->SetCurrentObject(object);
    EXPECT_EQ(Ask(ID_EDIT_DUPLICATE).enabled, 1);

    // "History" checks in capture mode while the start page shows it.
    doc->EditMode = 0;
    // Together with the capture mode set above, this takes away the object that enabled
    // "Duplicate" a moment ago; the last check of the test relies on it.
    view->SetCurrentObject(nullptr);
    ViewTestAccess(*view).SetShowHistory(1);
    const ItemState history = Ask(ID_CAPTURE_HISTORY);
    EXPECT_EQ(history.enabled, 1);
    EXPECT_EQ(history.checked, 1);
    EXPECT_EQ(Ask(ID_EDIT_DUPLICATE).enabled, 0);
}

// Each row goes through state, command, mode and state again, so it covers the rule and the
// command's effect together. For 32774 with the bitmap current: enabled and unchecked in mode 0,
// the command sets mode 22, and the same question then answers checked. Without an object it is
// disabled, no command is sent and the mode stays 0.
TEST_F(CommandStatesRoutingTest, TheZoomAndBrushButtonsAnswerAndFollowTheirModes)
{
    // One fitting bitmap, current unless the row says otherwise; each row asks
    // before and after its command.
    CDrawObject* bitmap = Add(doctest::BitmapObject(10, 10, 40, 40));
    struct Row {
        UINT id;
        bool current;
        // For the checked columns, 0 and -1 are different answers: 0 is a check the rule turned
        // off, -1 one it never touched, as with Paint On Object.
        int enabledBefore, checkedBefore;  // -1: not set
        int modeAfter;
        int enabledAfter, checkedAfter;
    };
    const Row rows[] = {
        {32777, false, 1, 0, 1, 1, 1},    // Zoom Tool
        {32774, true, 1, 0, 22, 1, 1},    // Paint Opaque
        {32797, true, 1, 0, 12, 1, 1},    // Paint Transparency
        {32774, false, 0, -1, 0, 0, -1},  // Paint Opaque without an object does nothing
        {32905, true, 1, -1, 0, 1, -1},   // Paint On Object leaves the mode
        {32946, false, 1, 0, 0, 1, 0},    // Edit Lights leaves the mode
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.id);
        // Puts every row back at mode 0. Without it the row after Paint Opaque would start in mode
        // 22, and its first answers would depend on the order of the rows.
        ViewTestAccess(*view).SetToolMode(0);
        view->SetCurrentObject(r.current ? bitmap : nullptr);
        ItemState before = Ask(r.id);
        EXPECT_EQ(before.enabled, r.enabledBefore);
        EXPECT_EQ(before.checked, r.checkedBefore);
        // Sends the command only if the item is enabled, as a menu would. SendMessage returns
        // after the command has been handled, so the mode can be read straight away.
        if (before.enabled == 1)
            frame->SendMessage(WM_COMMAND, r.id, 0);
        EXPECT_EQ(view->ToolMode(), r.modeAfter);
        ItemState after = Ask(r.id);
        EXPECT_EQ(after.enabled, r.enabledAfter);
        EXPECT_EQ(after.checked, r.checkedAfter);
    }
}

// Asks three times: in edit mode, with the liquify editor open, and in capture mode, the only one
// of the three that disables the combo.
TEST_F(CommandStatesRoutingTest, TheZoomComboAnswersByItsNotification)
{
    // The combo reaches the view as its control's notification, not as a
    // command: it is enabled in edit mode, the liquify editor open or not.
    doc->EditMode = 1;
    EXPECT_EQ(Ask(ID_ZOOM_COMBO).enabled, 1);
    CDrawObject* bitmap = Add(doctest::BitmapObject(10, 10, 40, 40));
    view->SetCurrentObject(bitmap);
    frame->SendMessage(WM_COMMAND, 33142, 0);
    // An ASSERT, since the next answer only means something while the editor is really open;
    // otherwise it would repeat the first question.
    ASSERT_TRUE(view->LiquifyEditor());
    EXPECT_EQ(Ask(ID_ZOOM_COMBO).enabled, 1);
    frame->SendMessage(WM_COMMAND, 33142, 0);
    doc->EditMode = 0;
    EXPECT_EQ(Ask(ID_ZOOM_COMBO).enabled, 0);
}

TEST_F(CommandStatesRoutingTest, ARuleWaitsForItsCommand)
{
    // "Drag && Drop Tray" is always enabled by its rule, but only once some
    // code on the view's route runs it; until then it stays disabled.
    const ItemState tray = Ask(33200);
    // The expectation is taken from the view itself, so the test holds whether or not the view
    // handles the command. What it fixes is that the two agree: enabled with a handler, disabled
    // without one.
    EXPECT_EQ(tray.enabled, view->HandlesCommand(33200) ? 1 : 0);
}

}  // namespace command_states_test
