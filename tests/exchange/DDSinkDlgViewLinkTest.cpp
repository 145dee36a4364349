// The drag-and-drop tray asks only its link of the canvas it drags out of:
// a stand-in view decides the radios and the icon, and writes the file the
// drag carries in the chosen format.

#include "exchange/DDSinkDlg.h"
#include "exchange/DragOutServices.h"

#include <gtest/gtest.h>

#include <vector>

namespace dd_sink_dlg_view_link_test {

using D = CDDSinkDlg;

// Answers the tray's questions from plain fields and records each requested kind, so a test sets
// editMode and content first and reads kinds afterwards. An empty kinds means the tray never asked
// for a file.
class StandInView : public IDragOutServices {
public:
    HWND GetViewHwnd() const override { return nullptr; }
    int IsEditMode() const override { return editMode; }
    bool HasContent() const override { return content; }
    CString MakeDragOutFile(int kind) override
    {
        kinds.push_back(kind);
        // Only a fixed path goes back; nothing is written to disk.
        return u"/tmp/drawing.png";
    }
    int editMode = 1;
    bool content = true;
    std::vector<int> kinds;
};

class TrayViewLinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both hooks are static on the dialog and capture this fixture, so TearDown has to clear
        // them before the fixture is destroyed.
        D::SetActiveViewSource([this] { return &view; });
        D::SetDragRunner([this](COleDataSource&) {
            ++drags;
            return DROPEFFECT_COPY;
        });
        ASSERT_TRUE(tray.Create(nullptr));
        tray.ShowWindow(SW_SHOW);
    }
    void TearDown() override
    {
        tray.DestroyWindow();
        D::SetActiveViewSource(nullptr);
        D::SetDragRunner(nullptr);
    }
    void Drag()
    {
        tray.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(130, 20));
        // Sampled while the button is down, between press and move, because the icon is checked
        // for that moment; 0 means neither icon is visible.
        shownIcon = Shown(D::IDC_ICON_CONTENT) ? D::IDC_ICON_CONTENT : Shown(D::IDC_ICON_EMPTY) ? D::IDC_ICON_EMPTY : 0;
        tray.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(140, 20));
        tray.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(140, 20));
    }
    bool Shown(int id) { return tray.GetDlgItem(id)->IsWindowVisible() != 0; }

    StandInView view;
    CDDSinkDlg tray;
    int drags = 0;
    UINT shownIcon = 0;
};

TEST_F(TrayViewLinkTest, TheViewWritesTheFileInTheChosenFormat)
{
    tray.m_nFormat = 1;
    Drag();
    EXPECT_EQ(shownIcon, UINT(D::IDC_ICON_CONTENT));
    EXPECT_EQ(view.kinds, std::vector<int>{1});
    EXPECT_EQ(drags, 1);
    EXPECT_TRUE(Shown(D::IDC_PNG));
}

TEST_F(TrayViewLinkTest, ACaptureShowsItsPngLineAndNothingToDragWritesNoFile)
{
    view.editMode = 0;
    view.content = false;
    // The view's answers changed after SetUp created the tray, so this move with no button held
    // gives the tray a message to handle before the radios are checked.
    tray.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(50, 20));
    EXPECT_TRUE(Shown(D::IDC_CAPTURE_PNG));
    EXPECT_FALSE(Shown(D::IDC_PNG));
    Drag();
    EXPECT_EQ(shownIcon, UINT(D::IDC_ICON_EMPTY));
    EXPECT_TRUE(view.kinds.empty());
    EXPECT_EQ(drags, 0);
}

}  // namespace dd_sink_dlg_view_link_test
