// The scene arrangement through its controls: the name box, the buttons and
// a drag in the scene list, on a document of three scenes.
#include "AnimationDialogFixture.h"

#include "animation/AnimationDocumentServices.h"
#include "animation/ArrangeAnimDlg.h"
#include "document/VistrelDoc.h"

namespace arrange_anim_dlg_test {

using animtest::AnsweredBoxes;
using animtest::ClickControl;
using animtest::DialogHookScope;
using D = CArrangeAnimDlg;

// Fixture for the dialog tests. SetUp gives the document three named scenes, and Run shows the
// dialog on it and hands it to the test's hook. Names reads the scenes from the document and
// Labels reads them from the grid, so comparing both catches a list that was changed but not
// shown, or the reverse.
class ArrangeAnimDlgTest : public animtest::AnimationStoreTest {
protected:
    void SetUp() override
    {
        AnimationStoreTest::SetUp();
        // A new document already holds scene 0, so it is only renamed here. Two AddScene calls are
        // enough for three scenes.
        doc.Scenes.SetSceneName(0, u"Intro");
        doc.Scenes.AddScene();
        doc.Scenes.SetSceneName(1, u"Middle");
        doc.Scenes.AddScene();
        doc.Scenes.SetSceneName(2, u"End");
    }
    void Run(const std::function<void(D&)>& hook)
    {
        D dialog;
        // The dialog reads its scenes through this link, so it is set before DoModal builds the
        // window.
        dialog.m_document = &doc;
        // The scope has to outlive DoModal, because the hook runs inside it. The cast holds as the
        // dialog run here is a D. Each hook closes the dialog with EndDialog.
        DialogHookScope scope([&](CDialog& d) { hook(static_cast<D&>(d)); });
        dialog.DoModal();
    }
    std::vector<CString> Names() const
    {
        std::vector<CString> names;
        for (int i = 0; i < doc.Scenes.GetCount(); ++i)
            names.push_back(doc.Scenes.GetSceneName(i));
        return names;
    }
    static std::vector<CString> Labels(D& d)
    {
        std::vector<CString> labels;
        for (int i = 0; i < d.m_grid.GetCount(); ++i)
            labels.push_back(d.m_grid.GetItemLabel(i));
        return labels;
    }
    // The layout is computed anew on each call, so the point stays right after scenes were added,
    // moved or deleted.
    static CPoint Centre(D& d, int position) { return d.m_grid.CellRect(d.m_grid.ComputeLayout(), position).CenterPoint(); }
    static void Pick(D& d, int position)
    {
        VsTestClick(d.m_grid.m_hWnd, Centre(d, position));
        // Lets the dialog handle what the click set off before the caller checks the result.
        VsTestPumpMessages();
    }
    // A press on the item, a move in steps to the point, a release.
    static void Drag(D& d, int position, CPoint to)
    {
        const CPoint from = Centre(d, position);
        VsTestMouse(d.m_grid.m_hWnd, WM_LBUTTONDOWN, from);
        // Multiplying before dividing makes the eighth step land exactly on the target, whatever
        // the rounding on the way. A drag 160 pixels to the right moves 20 pixels a step.
        for (int step = 1; step <= 8; ++step)
            VsTestMouse(d.m_grid.m_hWnd, WM_MOUSEMOVE,
                        CPoint(from.x + (to.x - from.x) * step / 8, from.y + (to.y - from.y) * step / 8));
        VsTestMouse(d.m_grid.m_hWnd, WM_LBUTTONUP, to);
        VsTestPumpMessages();
    }
    CVistrelDoc doc;
};

TEST_F(ArrangeAnimDlgTest, TheNameBoxRenamesTheSelectedSceneAndAnEmptyNameIsUnnamed)
{
    Run([&](D& d) {
        EXPECT_EQ(Labels(d), (std::vector<CString>{u"Intro", u"Middle", u"End"}));
        EXPECT_EQ(d.m_grid.GetItemPath(0), u"");
        // Nothing is picked when the dialog opens, so the name box starts empty.
        EXPECT_EQ(animtest::ControlText(d, D::IDC_SCENE_NAME), u"");
        Pick(d, 1);
        EXPECT_EQ(animtest::ControlText(d, D::IDC_SCENE_NAME), u"Middle");
        struct Case {
            const char16_t* typed;
            const char16_t* scene;
            const char16_t* label;
        };
        // The second case starts from the name the first one left. Clearing the box stores a
        // placeholder name in the document, while the grid label stays empty.
        const Case cases[] = {{u"Chase", u"Chase", u"Chase"}, {u"", u"<unnamed>", u""}};
        for (const Case& c : cases) {
            CWnd* edit = d.GetDlgItem(D::IDC_SCENE_NAME);
            edit->SetFocus();
            // The old text is selected and deleted first, so the typed text replaces it. For the
            // empty case nothing is typed afterwards, and the deletion alone has to rename the
            // scene.
            VsTestKey(edit->m_hWnd, 'A', false, true);
            VsTestKey(edit->m_hWnd, VK_DELETE);
            VsTestType(edit->m_hWnd, c.typed);
            VsTestPumpMessages();
            EXPECT_EQ(doc.Scenes.GetSceneName(1), c.scene);
            EXPECT_EQ(d.m_grid.GetItemLabel(1).ToUtf8(), CString(c.label).ToUtf8());
        }
        d.EndDialog(IDOK);
    });
}

TEST_F(ArrangeAnimDlgTest, TheFirstSceneDraggedOntoTheThirdBecomesTheThirdAndIsSelected)
{
    Run([&](D& d) {
        // The lower half of the third row is the gap behind it.
        Drag(d, 0, Centre(d, 2) + CPoint(0, d.m_grid.RowHeight() / 2 - 2));
        // Scene 0 moves to position 2 and the two others each move up by one.
        EXPECT_EQ(Names(), (std::vector<CString>{u"Middle", u"End", u"Intro"}));
        // The selection follows the dragged scene to its new position, and the name box with it.
        // Position 0 was never picked by a separate click.
        EXPECT_EQ(d.m_grid.GetSelected(), 2);
        EXPECT_EQ(animtest::ControlText(d, D::IDC_SCENE_NAME), u"Intro");
        EXPECT_TRUE(AnsweredBoxes::Asked().empty());
        d.EndDialog(IDOK);
    });
}

TEST_F(ArrangeAnimDlgTest, DeletingTheLastSceneLeavesOneEmptyScene)
{
    Run([&](D& d) {
        Pick(d, 0);
        // A refused question must leave all three scenes in place.
        AnsweredBoxes::Answers() = {IDNO};
        ClickControl(d, D::IDC_DELETE);
        EXPECT_EQ(AnsweredBoxes::Asked().back(), u"Delete 'Intro' ?");
        EXPECT_EQ(doc.Scenes.GetCount(), 3);
        // A drag far to the right asks about the dragged scene.
        Drag(d, 2, Centre(d, 2) + CPoint(160, 0));
        EXPECT_EQ(AnsweredBoxes::Asked().back(), u"Delete 'End' ?");
        // No new answer was queued for this question, and the deletion goes ahead. The two
        // deletions in the loop below rely on the same.
        EXPECT_EQ(Names(), (std::vector<CString>{u"Intro", u"Middle"}));
        // Position 0 is picked afresh each round, since the scenes behind a deleted one move up:
        // the first round removes Intro, the second removes Middle, by then the only scene.
        for (int left = 2; left > 0; --left) {
            Pick(d, 0);
            ClickControl(d, D::IDC_DELETE);
        }
        // The document never runs out of scenes: deleting the last one leaves a new scene with a
        // default name, which the dialog shows and selects.
        EXPECT_EQ(Names(), (std::vector<CString>{u"Scene 1"}));
        EXPECT_EQ(Labels(d), (std::vector<CString>{u"Scene 1"}));
        EXPECT_EQ(d.m_grid.GetSelected(), 0);
        EXPECT_EQ(animtest::ControlText(d, D::IDC_SCENE_NAME), u"Scene 1");
        d.EndDialog(IDOK);
    });
}

TEST_F(ArrangeAnimDlgTest, DuplicateAndReverseWorkOnTheSelectionAndReverseWithoutOneDoesNothing)
{
    // A known starting value, so that the checks below can tell whether a command changed the
    // current scene.
    doc.Scenes.currentScene = 0;
    Run([&](D& d) {
        // Nothing is selected yet, so both buttons must neither ask, nor add a scene, nor switch
        // the current one.
        ClickControl(d, D::IDC_REVERSE);
        ClickControl(d, D::IDC_DUPLICATE);
        EXPECT_TRUE(AnsweredBoxes::Asked().empty());
        EXPECT_EQ(doc.Scenes.GetCount(), 3);
        EXPECT_EQ(doc.Scenes.currentScene, 0);

        Pick(d, 1);
        ClickControl(d, D::IDC_DUPLICATE);
        // The copy goes directly behind its source, not at the end of the list, and becomes the
        // selection. The commands that follow therefore work on position 2.
        EXPECT_EQ(Names(), (std::vector<CString>{u"Intro", u"Middle", u"Middle (copy)", u"End"}));
        EXPECT_EQ(d.m_grid.GetSelected(), 2);
        EXPECT_EQ(animtest::ControlText(d, D::IDC_SCENE_NAME), u"Middle (copy)");

        // The answers are used in order: the first reversal is refused and leaves scene 0 current,
        // the second is accepted and makes the reversed scene current.
        AnsweredBoxes::Answers() = {IDNO, IDYES};
        ClickControl(d, D::IDC_REVERSE);
        EXPECT_EQ(doc.Scenes.currentScene, 0);
        ClickControl(d, D::IDC_REVERSE);
        // Two questions in all, both from reversing, so duplicating asked none. This is an ASSERT
        // because the next check indexes the list.
        ASSERT_EQ(AnsweredBoxes::Asked().size(), 2u);
        EXPECT_EQ(AnsweredBoxes::Asked()[0],
                  u"All keyframes on Middle (copy) will be rearranged in reverse order.\nContinue ? ");
        EXPECT_EQ(doc.Scenes.currentScene, 2);
        d.EndDialog(IDOK);
    });
}

// An animated drawing that is no document: the dialog arranges its scene
// list and leaves the commands that ask the user to the drawing.
class SceneDrawing : public IAnimationDocumentServices {
public:
    const std::vector<std::unique_ptr<CDrawObject>>& AnimatedObjects() const override { return objects; }
    CAnimTimeline& AnimationTimeline() override { return timeline; }
    // The dialog gets this list itself by reference, so a scene it duplicates shows up here.
    CSceneList& AnimationScenes() override { return scenes; }
    void SwitchToAnimationScene(int) override {}
    void RefreshAnimatedDrawing() override {}
    void RenderAnimationFrame(CDIBSection&, BOOL) override {}
    int RenderAnimationFrameFile(const CString&, const CString&, int, BOOL, CDIBSection*, int*, int*) override
    {
        return 0;
    }
    // Only notes the scene and removes nothing, so the test can tell a command passed on to the
    // drawing from one the dialog carries out itself.
    int DeleteAnimationSceneAsk(int scene) override
    {
        deleted.push_back(scene);
        return 0;
    }
    int ReverseAnimationSceneKeyframes(int scene) override
    {
        reversed.push_back(scene);
        return 1;
    }
    void StoreCurrentAnimationScene() override {}
    bool InAnimationMode() const override { return true; }
    bool EditsInsideGroup() const override { return false; }
    void SetLastClickWindow(int) override {}
    void SaveAnimationUndoState(int) override {}

    std::vector<std::unique_ptr<CDrawObject>> objects;
    CAnimTimeline timeline;
    CSceneList scenes;
    std::vector<int> deleted, reversed;
};

TEST_F(ArrangeAnimDlgTest, TheScenesOfAnyAnimatedDrawingAreArrangedThroughItsLink)
{
    // Run links the dialog to the fixture's document, so this test sets up its own dialog and hook
    // for the drawing.
    SceneDrawing drawing;
    drawing.scenes.SetSceneName(0, u"One");
    drawing.scenes.AddScene();
    drawing.scenes.SetSceneName(1, u"Two");
    AnsweredBoxes boxes;
    D dialog;
    dialog.m_document = &drawing;
    DialogHookScope scope([&](CDialog& c) {
        D& d = static_cast<D&>(c);
        EXPECT_EQ(Labels(d), (std::vector<CString>{u"One", u"Two"}));
        Pick(d, 1);
        ClickControl(d, D::IDC_DELETE);
        AnsweredBoxes::Answers() = {IDYES};
        ClickControl(d, D::IDC_REVERSE);
        ClickControl(d, D::IDC_DUPLICATE);
        // Two is still there because the drawing only noted the deletion. The copy was made by the
        // dialog directly in the scene list, and it follows the scene that stayed selected.
        EXPECT_EQ(Labels(d), (std::vector<CString>{u"One", u"Two", u"Two (copy)"}));
        d.EndDialog(IDOK);
    });
    dialog.DoModal();
    // Each command reached the drawing exactly once, with the position of the picked scene.
    EXPECT_EQ(drawing.deleted, std::vector<int>{1});
    EXPECT_EQ(drawing.reversed, std::vector<int>{1});
    EXPECT_EQ(drawing.scenes.GetCount(), 3);
}

}  // namespace arrange_anim_dlg_test
