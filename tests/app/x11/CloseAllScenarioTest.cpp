// The whole program on a real display with a picture opened from a PNG file
// and then changed: Close All chosen from the File menu by the real pointer
// asks "Save changes?" in a real box first; No, pressed on the keyboard,
// closes the document without any file dialog, and the window keeps nothing
// of it that could still be clicked or read.

#include "MenuScenario.h"
#include "UserDialogs.h"

#include "app/PropertColor.h"
#include "app/Resource.h"
#include "platform/windowing/FileDialog.h"
#include "platform/windowing/MessageBox.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace close_all_scenario_test {

class CloseAllScenario : public MenuScenario {
protected:
    void SetUp() override
    {
        MenuScenario::SetUp();
        if (HasFatalFailure())
            return;
        picture = OpenPicture("shot.png", std::vector<BYTE>(size_t(40) * 30 * 3, 120), 40, 30);
        ASSERT_FALSE(picture.IsEmpty());
        previousHook = VsSetFileDialogHook([this](const VsFileDialogRequest&, VsFileDialogAnswer&) {
            ++fileDialogs;
            return false;
        });
        // Boxes are real windows here, answered by the keyboard.
        VsUseMessageBoxWindows();
    }
    void TearDown() override
    {
        VsSetFileDialogHook(previousHook);
        MenuScenario::TearDown();
    }

    // File > Close All, answering No (Alt+N) to a question box if one comes;
    // asked tells whether one came. True once every document is closed.
    bool CloseAllAnsweringNo(bool& asked)
    {
        const VsXWindow main = VsXTestWindowOf(frame->m_hWnd);
        std::atomic<bool> seen{false};
        const bool closed = Choose(
            {'F', {}, ID_FILE_CLOSE_ALL},
            [&] {
                seen = VsXTestWaitUntil(
                    [&] {
                        const VsXWindow box = VsXTestActiveWindow();
                        return box != 0 && box != main;
                    },
                    10000);
                Sleep(200);
                VsXTestKey('N', kXTestAlt, 80);
            },
            [&] { return app->GetOpenDocumentCount() == 0; });
        asked = seen.load();
        return closed;
    }

    CString picture;
    std::atomic<int> fileDialogs{0};
    VsFileDialogHook previousHook;
};

TEST_F(CloseAllScenario, AChangedPictureAsksFirstAndNoClosesItWithoutAFileDialog)
{
    CVistrelDoc* doc = Doc();
    EXPECT_FALSE(doc->IsModified()) << "only opened";
    doc->Objects.front()->MoveTo(10, 10);
    doc->SaveUndoState(CVistrelDoc::UNDO_DRAWING);
    ASSERT_TRUE(doc->IsModified());
    bool asked = false;
    ASSERT_TRUE(CloseAllAnsweringNo(asked));
    EXPECT_TRUE(asked);
    EXPECT_EQ(app->GetOpenDocumentCount(), 0);
    EXPECT_EQ(fileDialogs.load(), 0);

    // Nothing of the closed picture stays: the Options pane takes no clicks
    // and the status bar shows no size, colour or position.
    CPropertColor* options = GetOptionsPane();
    ASSERT_NE(options, nullptr);
    EXPECT_FALSE(options->IsWindowEnabled());
    for (int pane = 1; pane <= 3; ++pane)
        EXPECT_EQ(frame->GetStatusBar()->GetPaneText(pane), CString()) << pane;
    // A new document takes the pane again.
    Act([&] { VsXTestKey('N', kXTestControl, 80); }, [&] { return app->GetOpenDocumentCount() == 1; });
    EXPECT_TRUE(Settled([&] { return options->IsWindowEnabled() != FALSE; }));
}

TEST_F(CloseAllScenario, AChangeUndoneAfterItWasSavedStillAsks)
{
    CVistrelDoc* doc = Doc();
    const CRect before = doc->Objects.front()->GetOuterRect();
    doc->Objects.front()->MoveTo(10, 10);
    doc->SaveUndoState(CVistrelDoc::UNDO_DRAWING);
    const CString project = home.ChildC("saved.pnv");
    ASSERT_TRUE(doc->DoSave(project, TRUE));
    ASSERT_FALSE(doc->IsModified()) << "saved";
    // Undo from the Edit menu: the drawing differs from the file again.
    ASSERT_TRUE(Choose({'E', {}, 57643}, {}, [&] { return doc->Objects.front()->GetOuterRect() == before; }));
    EXPECT_TRUE(doc->IsModified());
    bool asked = false;
    ASSERT_TRUE(CloseAllAnsweringNo(asked));
    EXPECT_TRUE(asked) << "Save changes? was asked";
}

}  // namespace close_all_scenario_test
