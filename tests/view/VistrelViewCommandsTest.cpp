// The view's node, history, selection, zoom, capture-picture and mode
// commands through the frame's routing.

#include "ViewFixture.h"
#include "ViewTestAccess.h"

#include "controls/CommandIds.h"
#include "document/VistrelDoc.h"
#include "platform/desktop/Clipboard.h"
#include "tests/document/DocumentServicesDouble.h"
#include "tests/view/ViewServicesDouble.h"
#include "view/ViewCommandServices.h"

#include <gtest/gtest.h>

namespace vistrel_view_commands_test {

using viewtest::ViewFixture;

// The shell's calls as the test reads them: timeline targets and the pane.
class TimelineShell : public viewtest::PaneShell {
public:
    // Keeps only the lane of each call, in order, so a test can check which targets were set and
    // in what sequence.
    void SetTimelineTarget(CVistrelDoc*, CDrawObject*, int lane) override { lanes.push_back(lane); }
    void ShowTimelinePane() override { timelineShown = 1; }
    void HideTimelinePane() override { timelineShown = 0; }
    std::vector<int> lanes;
    // -1 means that neither call has come yet, which tells an explicit hide (0) from no call at
    // all.
    int timelineShown = -1;
};

// The Quick Note dialog, answering as told and leaving the text it was told.
class NoteDialog : public CViewOnlyCommandServices {
public:
    int RunQuickNoteDialog(CWnd*, QuickNoteValues& values) override
    {
        ++runs;
        // The text is written before the answer is returned, also for IDCANCEL, so a test can play
        // a user who edits the note and then cancels.
        values.text = text;
        return answer;
    }
    void BrowseObjectLibrary(CWnd& main) override { browsedFrom.push_back(&main); }
    void EditTextureAnimation(CVistrelView&, int trackId) override { textureTracks.push_back(trackId); }
    int answer = IDCANCEL;
    CString text;
    int runs = 0;
    std::vector<CWnd*> browsedFrom;
    std::vector<int> textureTracks;
};

class CommandsTest : public ViewFixture {
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        SwapDocumentService(&DocumentServices::shell, &shell);
        SwapViewService(&ViewServices::commands, &services);
    }
    void TearDown() override
    {
        // Takes the double out before the base class tears down, so the service table keeps no
        // pointer to a member of a fixture that is about to go.
        SwapViewService(&ViewServices::commands, nullptr);
        ViewFixture::TearDown();
    }
    void Run(UINT command) { frame->SendMessage(WM_COMMAND, command, 0); }
    // A capture-mode document showing a 4 x 3 output image.
    void MakeCapture()
    {
        doc->EditMode = 0;
        // Three bytes per pixel. A row of 4 pixels is 12 bytes, already a multiple of four, so the
        // buffer has no padding to account for.
        std::vector<BYTE> rgb(4 * 3 * 3, 200);
        doc->SetCaptureImage(rgb.data(), 4, 3);
        ASSERT_TRUE(doc->HasOutputImage());
    }
    TimelineShell shell;
    NoteDialog services;
};

TEST_F(CommandsTest, ZoomTextsAreClampedPercentages)
{
    // The leading number counts and what follows it is ignored, so "150%%  " gives 150. The result
    // is held between 50 and 800: "20" rises to 50 and "1200" falls to 800. Text without a number
    // also ends at the lower limit. The scale is the percentage over 100, so 150 becomes 1.5.
    const struct {
        const char16_t* text;
        int percent;
    } cases[] = {{u"150 %", 150}, {u"150%%  ", 150}, {u"20", 50}, {u"1200", 800}, {u"abc", 50}, {u"", 50}};
    for (const auto& c : cases) {
        EXPECT_EQ(CVistrelView::ZoomPercentFromText(c.text), c.percent) << CString(c.text).ToUtf8();
        view->ApplyZoomText(c.text);
        EXPECT_FLOAT_EQ(view->GetZoomScale(), c.percent / 100.0f);
        EXPECT_EQ(ViewTestAccess(*view).BackBufferDue(), 1);
    }
}

TEST_F(CommandsTest, SelectAllCountsTheDrawing)
{
    Run(ID_SELECT_ALL);
    // An empty drawing still writes the pane, with a count of 0.
    EXPECT_EQ(shell.panes[0], CString(u"Group of 0 objects"));
    for (int i = 0; i < 3; ++i)
        Add(doctest::Shape(10 + 60 * i, 10, 50, 40, RGB(0, 0, 255)));
    // One object is made current first, so the check below shows that Select All replaces the
    // current object with a group.
    view->SetCurrentObject(doc->Objects.front().get());
    Run(ID_SELECT_ALL);
    EXPECT_EQ(view->GetSelectedCount(), 3);
    EXPECT_EQ(view->CurrentObject(), nullptr);
    EXPECT_EQ(shell.panes[0], CString(u"Group of 3 objects"));
}

TEST_F(CommandsTest, NodeCommandsNeedTheShapeToolAndANode)
{
    auto square = std::make_unique<CDrawObject>();
    square->Type = OBJ_POLYNOME;
    // The nodes are given in a 0 to 1000 square of their own, and the box then places the shape at
    // (20, 20) with 100 x 80. NODE_LINE_CLOSE ends the outline.
    square->Polynome.AddNode(0, 0, NODE_START);
    square->Polynome.AddNode(1000, 0, NODE_LINE);
    square->Polynome.AddNode(1000, 1000, NODE_LINE);
    square->Polynome.AddNode(0, 1000, NODE_LINE_CLOSE);
    square->Box.Set(20, 20, 100, 80, 0);
    square->SetSize(100, 80);
    CDrawObject* path = Add(std::move(square));
    doc->SaveUndoState(CVistrelDoc::UNDO_DRAWING);
    view->SetCurrentObject(path);
    const int nodes = path->Polynome.GetCount();
    // A node is under the pointer but the tool is not the shape tool. The next try has the tool
    // (mode 5) and no node (-1). Only the third has both, and only that one may delete.
    ViewTestAccess(*view).SetHitNode(1);
    Run(ID_NODE_DELETE);
    EXPECT_EQ(path->Polynome.GetCount(), nodes) << "outside the shape tool nothing happens";
    ViewTestAccess(*view).SetToolMode(5);
    ViewTestAccess(*view).SetHitNode(-1);
    Run(ID_NODE_DELETE);
    EXPECT_EQ(path->Polynome.GetCount(), nodes);
    ViewTestAccess(*view).SetHitNode(1);
    Run(ID_NODE_DELETE);
    EXPECT_EQ(path->Polynome.GetCount(), nodes - 1);
    EXPECT_TRUE(doc->CanUndo());
}

TEST_F(CommandsTest, UndoInAnimationModeGoesToTheFrameBeforeRefreshing)
{
    doc->AnimationMode = 1;
    // The first saved state holds an empty drawing at frame 7 and the second holds the added
    // shape, so one undo returns to the first.
    ViewTestAccess(*view).SetCurrentFrame(7);
    doc->SaveUndoState(CVistrelDoc::UNDO_DRAWING_AND_TIMELINE);
    view->SetCurrentObject(Add(doctest::Shape(10, 10, 50, 40, RGB(0, 0, 255))));
    doc->SaveUndoState(CVistrelDoc::UNDO_DRAWING_AND_TIMELINE);
    // Making the shape current may already have reported a target, so the list is emptied to hold
    // only what Undo sends.
    shell.lanes.clear();
    Run(ID_EDIT_UNDO);
    EXPECT_TRUE(doc->Objects.empty());
    EXPECT_EQ(view->CurrentObject(), nullptr);
    // The order matters: the timeline is first sent to the saved frame, 7, and then gets -1 as the
    // current object is cleared.
    EXPECT_EQ(shell.lanes, (std::vector<int>{7, -1}));
    // Nothing left to undo (the menu greys it) still clears the current
    // object and the selection.
    shell.lanes.clear();
    view->OnEditUndo();
    EXPECT_EQ(shell.lanes, (std::vector<int>{-1}));
    // The undo that found nothing must leave the redo history alone, so the shape can still be
    // brought back.
    Run(ID_EDIT_REDO);
    EXPECT_EQ(doc->Objects.size(), 1u);
}

TEST_F(CommandsTest, SwitchesToggle)
{
    const struct {
        UINT command;
        // A pointer to member, so one loop can read either switch; the test access class hands it
        // out.
        int CVistrelView::*field;
    } cases[] = {{ID_SNAP_TO_GRID, ViewTestAccess::SnapToGridSwitch()},
                 {ID_MINIMIZE_BEFORE_CAPTURE, ViewTestAccess::MinimizeForCaptureSwitch()}};
    for (const auto& c : cases) {
        const int before = view->*c.field;
        Run(c.command);
        // Compared with !before, which is 0 or 1, so the switch has to hold exactly these values
        // and not just any nonzero one.
        EXPECT_EQ(view->*c.field, !before);
        Run(c.command);
        EXPECT_EQ(view->*c.field, before);
    }
}

TEST_F(CommandsTest, QuickNoteKeepsOrRemovesTheNote)
{
    MakeCapture();
    // The text left by the dialog decides, not the button: with empty text the note goes, whether
    // confirmed or cancelled, and a cancelled dialog with text keeps it.
    const struct {
        const char* name;
        int answer;
        const char16_t* text;
        int noteOn;
    } cases[] = {
        {"cancelled with the text emptied", IDCANCEL, u"", 0},
        {"cancelled with text", IDCANCEL, u"kept", 1},
        {"confirmed empty", IDOK, u"", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set anew in each round, because the round before may have switched the note off.
        doc->QuickNoteText = u"old note";
        doc->QuickNoteOn = 1;
        services.answer = c.answer;
        services.text = c.text;
        Run(ID_QUICK_NOTE);
        EXPECT_EQ(doc->QuickNoteOn, c.noteOn);
    }
    EXPECT_EQ(services.runs, 3);

    // In edit mode (where the menu greys it) the command is the note tool.
    doc->EditMode = 1;
    view->OnQuickNote();
    EXPECT_EQ(view->ToolMode(), 4);
    // Still three runs, so the tool was chosen without opening the dialog.
    EXPECT_EQ(services.runs, 3);
}

TEST_F(CommandsTest, AnimationModeWithTheSizeDialogCancelledStaysOff)
{
    doc->StaticCanvasSize = 0;
    Run(ID_ANIMATION_MODE);
    EXPECT_EQ(doc->AnimationMode, 0);
    // 0 and not the initial -1: the command hides the pane explicitly even though the mode never
    // came on.
    EXPECT_EQ(shell.timelineShown, 0);
    // A static canvas asks nothing.
    doc->StaticCanvasSize = 1;
    Run(ID_ANIMATION_MODE);
    EXPECT_EQ(doc->AnimationMode, 1);
    EXPECT_EQ(shell.timelineShown, 1);
    Run(ID_ANIMATION_MODE);
    EXPECT_EQ(doc->AnimationMode, 0);
    EXPECT_EQ(shell.timelineShown, 0);
}

TEST_F(CommandsTest, ExportCropTogglesTheFrame)
{
    // An empty frame has to be drawn first, so the tool becomes 18; a kept frame is shown at once
    // with tool 0. If the frame is already on, it is switched off. With a static canvas neither
    // the flag nor the tool changes.
    const struct {
        const char* name;
        int animation, staticSize, frameOn;
        CRect frame;
        int frameOnAfter, toolMode;
    } cases[] = {
        {"a new frame is dragged", 0, 0, 0, CRect(0, 0, 0, 0), 1, 18},
        {"a kept frame shows", 0, 0, 0, CRect(10, 10, 100, 100), 1, 0},
        {"the frame goes", 0, 0, 1, CRect(10, 10, 100, 100), 0, 0},
        {"a static canvas only repaints", 0, 1, 1, CRect(10, 10, 100, 100), 1, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        doc->AnimationMode = c.animation;
        doc->StaticCanvasSize = c.staticSize;
        doc->FixedFrameOn = c.frameOn;
        doc->FixedFrame = c.frame;
        // Tool 3 is neither of the values the command sets (0 and 18), so finding 3 afterwards
        // proves that the tool was left alone.
        ViewTestAccess(*view).SetToolMode(3);
        Run(ID_EXPORT_CROP);
        EXPECT_EQ(doc->FixedFrameOn, c.frameOnAfter);
        EXPECT_EQ(view->ToolMode(), c.toolMode);
    }
    // In animation mode the command toggles the export frame flag.
    doc->AnimationMode = 1;
    doc->AnimationFrameFlag = 0;
    Run(ID_EXPORT_CROP);
    EXPECT_EQ(doc->AnimationFrameFlag, 1);
    EXPECT_EQ(view->ToolMode(), 18);
    Run(ID_ANIMATION_EXPORT_FRAME);
    EXPECT_EQ(doc->AnimationFrameFlag, 0);
    // Switching the flag off through this command also resets the frame to the whole 640 x 480
    // canvas, replacing the (10, 10, 100, 100) left by the last case.
    EXPECT_EQ(doc->FixedFrame, CRect(0, 0, 640, 480));
    EXPECT_EQ(view->ToolMode(), 0);
}

TEST_F(CommandsTest, ActivatingTheSameViewTwiceCopiesTheOutputOnce)
{
    MakeCapture();
    // The copy is tied to a change of the active view, so the view must not count as active yet or
    // the first activation would copy nothing.
    CVistrelView::ForgetActiveView(view);
    const auto clear = [this] {
        ASSERT_TRUE(OpenClipboard(frame->m_hWnd));
        EmptyClipboard();
        CloseClipboard();
    };
    clear();
    view->OnActivateView(TRUE, view, nullptr);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_DIB) || IsClipboardFormatAvailable(CF_BITMAP));
    EXPECT_EQ(CVistrelView::GetActiveVistrelView(), view);
    // Emptied again, so a picture found after the second activation could come only from that
    // activation.
    clear();
    view->OnActivateView(TRUE, view, nullptr);
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_DIB) || IsClipboardFormatAvailable(CF_BITMAP));
}

TEST_F(CommandsTest, BrowseForObjectsAsksTheMainWindowsLibraryAndAnimateTextureTheCurrentObjects)
{
    // Without a main window there is no library pane to ask.
    Run(33015);
    EXPECT_TRUE(services.browsedFrom.empty());
    AfxGetApp()->m_pMainWnd = frame;
    Run(33015);
    // Reset right after the command, so the application object keeps no pointer to a frame that
    // the fixture will destroy.
    AfxGetApp()->m_pMainWnd = nullptr;
    EXPECT_EQ(services.browsedFrom, std::vector<CWnd*>{frame});

    // The menu greys Animate Texture without a current object; the handler agrees.
    view->OnAnimateTexture();
    EXPECT_TRUE(services.textureTracks.empty());
    view->SetCurrentObject(Add(doctest::Shape(10, 10, 40, 40, 0x3060C0)));
    Run(33299);
    // One call, carrying track id 0 for the newly added object.
    EXPECT_EQ(services.textureTracks, std::vector<int>{0});
}

}  // namespace vistrel_view_commands_test
