// The document's settings and canvas commands in the program's own main
// window on a real display: General Settings opened from the Settings menu
// with the X server's test input is an enabled dialog transient for the main
// window, and digits and Return close it with OK; then a user's session from
// the menus' commands: a static canvas from a preset, two guidelines and grid
// 10, Snap To Guidelines off, Include Cursor with a shadow, shown in the
// view (the guides) and the menus; General Settings 800 x 600 give the next new document
// that size.
#include "ProgramScenario.h"
#include "UserDialogs.h"
#include "app/MainFrame.h"
#include "app/Resource.h"
#include "app/VistrelApp.h"
#include "common/ScratchFolder.h"
#include "controls/DialogDriving.h"
#include "controls/ForceCanvasSize.h"
#include "controls/GenSettingsDlg.h"
#include "controls/GuidelineDlg.h"
#include "document/VistrelDoc.h"
#include "platform/framework/MessageBox.h"
#include "platform/framework/Profile.h"
#include "platform/testsupport/TestInput.h"
#include "platform/testsupport/XTestInput.h"
#include "platform/uikit/KitCommandBars.h"
#include "view/VistrelView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace document_settings_test {

HMENU PopupHolding(HMENU menu, UINT id)
{
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        if (HMENU sub = ::GetSubMenu(menu, i)) {
            if (HMENU found = PopupHolding(sub, id)) return found;
        } else if (::GetMenuItemID(menu, i) == id) {
            return menu;
        }
    }
    return nullptr;
}

class DocumentSettings : public ProgramScenario {
protected:
    void SetUp() override
    {
        ProgramScenario::SetUp();
        VsTestPumpMessages(200);
    }
    void Act(const std::function<void()>& actions, const std::function<bool()>& done)
    {
        ProgramScenario::Act(actions, done, 30000);
    }
    // A menu command as its item sends it, the dialog it opens answered by the hands.
    void Command(UINT id, std::function<void(CDialog&)> hands = nullptr)
    {
        VsDialogHook saved = nullptr;
        if (hands)
            saved = VsSetDialogHook([&](CDialog& d) {
                VsTestPumpMessages();
                hands(d);
            });
        frame->SendMessage(WM_COMMAND, id);
        if (hands) VsSetDialogHook(saved);
        VsTestPumpMessages(100);
    }
    UINT MenuState(UINT id)
    {
        HMENU popup = PopupHolding(frame->GetCommandBars()->GetMenuHandle(), id);
        EXPECT_NE(popup, nullptr) << id;
        if (!popup) return 0;
        frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), 0);
        return ::GetMenuState(popup, id, MF_BYCOMMAND);
    }
    bool Checked(UINT id) { return (MenuState(id) & MF_CHECKED) != 0; }
    bool Enabled(UINT id) { return (MenuState(id) & (MF_GRAYED | MF_DISABLED)) == 0; }
    // Pixels of the view's client area in one colour (0x00RRGGBB).
    int ViewPixels(DWORD colour)
    {
        View()->Invalidate();
        View()->UpdateWindow();
        VsTestPumpMessages(100);
        std::vector<DWORD> pixels;
        int width = 0, height = 0;
        if (!VsTestGrabClient(View()->m_hWnd, pixels, width, height)) return -1;
        return static_cast<int>(std::count(pixels.begin(), pixels.end(), colour));
    }
    int Setting(const char16_t* section, const char16_t* key)
    {
        return static_cast<int>(AfxGetAppProfile().GetProfileInt(section, key, -999));
    }

};

TEST_F(DocumentSettings, GeneralSettingsFromTheMenuIsTransientEnabledAndDigitsAndReturnCloseItWithOk)
{
    const VsXWindow main = VsXTestWindowOf(frame->m_hWnd);
    ASSERT_NE(main, 0u);
    ASSERT_TRUE(VsXTestActivate(main));
    ASSERT_TRUE(VsXTestWaitActive(main, 10000));
    VsXWindow dialog = 0;
    std::vector<unsigned long> transientFor;
    std::vector<unsigned long> windowType;
    bool active = false, closed = false;
    Act(
        [&] {
            VsXTestKey('S', kXTestAlt);
            Sleep(300);
            VsXTestKey(VK_HOME);
            Sleep(100);
            VsXTestKey(VK_RETURN);
            dialog = WaitForWindowTitled("General Settings");
            if (!dialog) return;
            transientFor = VsXTestProperty(dialog, "WM_TRANSIENT_FOR");
            windowType = VsXTestProperty(dialog, "_NET_WM_WINDOW_TYPE");
            active = VsXTestWaitActive(dialog, 5000);
            // Two tabs from the first check box reach the default width.
            VsXTestKey(VK_TAB);
            VsXTestKey(VK_TAB);
            Sleep(100);
            for (char digit : {'8', '2', '0'}) VsXTestKey(static_cast<UINT>(digit));
            Sleep(100);
            VsXTestKey(VK_RETURN);
            closed = WaitGone(dialog);
        },
        [&] { return Setting(u"Settings", u"DefWidth") == 820; });
    ASSERT_NE(dialog, 0u) << "the dialog opened from the menu";
    EXPECT_EQ(transientFor, std::vector<unsigned long>{main});
    ASSERT_FALSE(windowType.empty());
    EXPECT_EQ(VsXTestAtomName(windowType[0]), "_NET_WM_WINDOW_TYPE_DIALOG");
    EXPECT_TRUE(active) << "the dialog takes the keyboard";
    EXPECT_TRUE(closed) << "Return closed it";
    EXPECT_EQ(Setting(u"Settings", u"DefWidth"), 820);
    EXPECT_EQ(Setting(u"Settings", u"DefHeight"), 400) << "the size in effect was shown and kept";
    EXPECT_EQ(Setting(u"Settings", u"Undo"), 10);
}

TEST_F(DocumentSettings, ACanvasWithGuidesGridAndCursorOptionsThenANewDocumentOfTheDefaultSize)
{
    CVistrelDoc* doc = Doc();
    ASSERT_NE(doc, nullptr);
    // Into editing as the view's mode switch does.
    if (!doc->EditMode) doc->ToggleEditMode();
    VsTestPumpMessages(100);
    ASSERT_EQ(doc->EditMode, 1);
    const int blueBefore = ViewPixels(0x0000FF);

    // Canvas - Static Canvas Size...: "640 x 480" of the presets.
    Command(ID_STATIC_CANVAS_SIZE, [](CDialog& d) {
        auto* presets = static_cast<CComboBox*>(d.GetDlgItem(CForceCanvasSize::IDC_PRESETS));
        presets->SetCurSel(3);
        d.SendMessage(WM_COMMAND, MAKEWPARAM(CForceCanvasSize::IDC_PRESETS, CBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(presets->m_hWnd));
        ClickItem(d, IDOK);
    });
    EXPECT_EQ(doc->CanvasSize, CSize(640, 480));
    EXPECT_TRUE(Checked(ID_STATIC_CANVAS_SIZE));

    // Edit - Edit Guidelines & Grid...: a vertical and a horizontal guide, grid 10.
    Command(ID_EDIT_GUIDELINES, [](CDialog& d) {
        TypeInto(d, CGuidelineDlg::IDC_VERTICAL, u"100");
        TypeInto(d, CGuidelineDlg::IDC_HORIZONTAL, u"80");
        TypeInto(d, CGuidelineDlg::IDC_GRID, u"10");
        ClickItem(d, IDOK);
    });
    EXPECT_EQ(doc->GetVerticalGuide(0), 100);
    EXPECT_EQ(doc->GetHorizontalGuide(0), 80);
    EXPECT_EQ(doc->GridSize, 10);

    EXPECT_TRUE(Checked(ID_SNAP_TO_GUIDELINES));
    Command(ID_SNAP_TO_GUIDELINES);
    EXPECT_FALSE(Checked(ID_SNAP_TO_GUIDELINES));
    EXPECT_EQ(doc->SnapToGuidelines, 0);

    // Capture - Include Cursor, then Add Cursor Shadow.
    EXPECT_FALSE(Enabled(ID_CURSOR_SHADOW));
    Command(ID_INCLUDE_CURSOR);
    EXPECT_TRUE(Enabled(ID_CURSOR_SHADOW));
    Command(ID_CURSOR_SHADOW);
    EXPECT_TRUE(Checked(ID_INCLUDE_CURSOR));
    EXPECT_TRUE(Checked(ID_CURSOR_SHADOW));
    EXPECT_FALSE(Checked(ID_CURSOR_RED_GLOW));

    // The guides are drawn in their blue.
    EXPECT_GT(ViewPixels(0x0000FF), blueBefore);

    // Settings - General Settings...: 800 x 600 for new documents.
    Command(ID_GENERAL_SETTINGS, [](CDialog& d) {
        TypeInto(d, CGenSettingsDlg::IDC_DEFAULT_WIDTH, u"800");
        TypeInto(d, CGenSettingsDlg::IDC_DEFAULT_HEIGHT, u"600");
        ClickItem(d, IDOK);
    });
    Command(ID_FILE_NEW);
    CVistrelDoc* second = Doc();
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, doc);
    EXPECT_EQ(second->CanvasSize, CSize(800, 600));
}

}  // namespace document_settings_test
