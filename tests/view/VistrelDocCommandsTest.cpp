// The document's commands as a user reaches them: through the frame's menus
// (the program's menu 128), the dialogs answered through their controls,
// and what the settings dialogs store read back by a new document.
#include "app/CommandTable.h"
#include "app/Resource.h"
#include "controls/DialogDriving.h"
#include "controls/ForceCanvasSize.h"
#include "controls/GenSettingsDlg.h"
#include "controls/GuidelineDlg.h"
#include "controls/SettingsDlg.h"
#include "document/CanvasDialogServices.h"
#include "document/DocProperties.h"
#include "tests/app/ApplicationServices.h"
#include "tests/document/DocumentServicesDouble.h"
#include "view/ViewFixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <map>

namespace vistrel_doc_commands_test {

using doctest::Messages;

// The cases run the document's commands on a real frame, view and menu, and check the result in
// the document's fields, in the stored settings and in the menu's own state. The fixture adds the
// command table, the menu and the program's dialogs to the view fixture and clears the settings
// that the cases read as fresh. A command is sent to the frame; if it opens a dialog, a hook runs
// the case's hands on it. This shell adds a count of how often the timeline was hidden.
class TimelineShell : public viewtest::PaneShell {
public:
    void HideTimelinePane() override { ++timelineHidden; }
    int timelineHidden = 0;
};

// The pop-up of the menu that holds the command, searched depth first.
HMENU PopupHolding(HMENU menu, UINT id)
{
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        // An item that opens a sub-menu has no command id of its own, so it is searched and never
        // compared.
        if (HMENU sub = ::GetSubMenu(menu, i)) {
            if (HMENU found = PopupHolding(sub, id)) return found;
        } else if (::GetMenuItemID(menu, i) == id) {
            // Returns the menu that holds the item directly, not the top one, because State has to
            // open exactly that pop-up.
            return menu;
        }
    }
    // Null sends the caller's loop on to its next item; at the top level it means that the command
    // is not in the menu.
    return nullptr;
}

class DocCommands : public viewtest::ViewFixture {
protected:
    void SetUp() override
    {
        viewtest::ViewFixture::SetUp();
        // Has to follow the base SetUp, which installs its own shell in the same place.
        SwapDocumentService(&DocumentServices::shell, &timeline);
        RegisterCommandTable();
        ASSERT_TRUE(menu.LoadMenu(IDR_MAINFRAME));
        SwapDocumentService(&DocumentServices::canvasDialogs, &ProgramCanvasDialogs());
        // Writing a null value removes the key, so each case starts from the built-in defaults
        // whatever ran before it.
        for (const char16_t* key : {u"DefWidth", u"DefHeight", u"Undo", u"Padding", u"Backup", u"StartTray",
                                    u"KeppTrack", u"maxFont", u"ResetToolbars", u"STexture"})
            AfxGetAppProfile().WriteProfileString(u"Settings", key, nullptr);
        // A null key removes the whole section.
        AfxGetAppProfile().WriteProfileString(u"Grid", nullptr, nullptr);
    }
    void TearDown() override
    {
        SwapDocumentService(&DocumentServices::canvasDialogs, nullptr);
        // A runner set by a case refers to that case's local variables, which no longer exist by
        // now.
        SetDocPropertiesRunner(nullptr);
        viewtest::ViewFixture::TearDown();
    }
    // The command as a click on its menu item sends it.
    void Command(UINT id) { frame->SendMessage(WM_COMMAND, id); }
    // The command run while the hands answer the dialog it opens.
    void CommandWith(UINT id, std::function<void(CDialog&)> hands)
    {
        // The hook may refer to locals because the command is sent and not posted: it returns only
        // after the dialog has been answered and closed.
        const VsDialogHook saved = VsSetDialogHook([&](CDialog& d) {
            // Lets the messages still waiting for the new dialog arrive before the hands read or
            // type anything. The hands must close the dialog themselves, with OK, Cancel or
            // another button.
            VsTestPumpMessages();
            hands(d);
        });
        Command(id);
        // The earlier hook goes back, so a dialog opened later does not meet these hands.
        VsSetDialogHook(saved);
    }
    // The item's state as its menu shows it when it opens.
    UINT State(UINT id)
    {
        HMENU popup = PopupHolding(menu, id);
        EXPECT_NE(popup, nullptr) << id;
        // The failure is already noted above with the id; returning here avoids asking a null
        // menu.
        if (!popup) return 0;
        // Opening the pop-up is what makes the frame run the update handlers. Without it the menu
        // would still show the state of an earlier look.
        frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), 0);
        return ::GetMenuState(popup, id, MF_BYCOMMAND);
    }
    bool Checked(UINT id) { return (State(id) & MF_CHECKED) != 0; }
    bool Enabled(UINT id) { return (State(id) & (MF_GRAYED | MF_DISABLED)) == 0; }
    // A missing key gives -999 by default, so a setting that was never written cannot pass for a
    // stored 0.
    int Setting(const char16_t* section, const char16_t* key, int absent = -999)
    {
        return static_cast<int>(AfxGetAppProfile().GetProfileInt(section, key, absent));
    }

    TimelineShell timeline;
    CMenu menu;
};

TEST_F(DocCommands, EveryItemIsEnabledAndCheckedAsItsRuleSays)
{
    struct Row {
        UINT id;
        bool editMode;      // otherwise capture mode
        bool enabled;
    };
    // The pairs with both modes show whether the mode matters: guidelines, vector export and
    // copying need edit mode, while image export and print size work in both.
    const Row rows[] = {
        {ID_EDIT_GUIDELINES, true, true},        {ID_EDIT_GUIDELINES, false, false},
        {ID_SNAP_TO_GUIDELINES, true, true},     {ID_SNAP_TO_GUIDELINES, false, false},
        {ID_LOCK_GUIDELINES, true, true},        {ID_LOCK_GUIDELINES, false, false},
        {ID_EXPORT_ILLUSTRATOR, true, true},     {ID_EXPORT_ILLUSTRATOR, false, false},
        {ID_EXPORT_PATHS_SVG, true, true},       {ID_EXPORT_PATHS_SVG, false, false},
        {ID_COPY_ALL_PNG, true, true},           {ID_COPY_ALL_PNG, false, false},
        {ID_COPY_ALL_DIB, true, true},           {ID_COPY_ALL_DIB, false, false},
        {ID_COPY_ALL_FILE_HANDLE, true, true},   {ID_COPY_ALL_FILE_HANDLE, false, false},
        {ID_STATIC_CANVAS_SIZE, false, true},    {ID_SHOW_DYNAMIC_FRAME, false, true},
        {ID_INCLUDE_CURSOR, false, true},        {ID_CANVAS_COLOR, false, true},
        {ID_GENERAL_SETTINGS, false, true},      {ID_CAPTURE_SETTINGS, true, true},
        {ID_STARTUP_SETTINGS, true, true},       {ID_PURE_VECTOR_EXPORT, true, true},
        {ID_IMAGE_EXPORT, true, true},           {ID_IMAGE_EXPORT, false, true},
        {ID_RESAVE_STYLES, true, true},
        {ID_SET_PRINT_SIZE, true, true},         {ID_SET_PRINT_SIZE, false, true},
        {ID_ANIMATION_EXPORT, true, true},       {ID_ANIMATION_EXPORT, false, false},
    };
    for (const Row& row : rows) {
        doc->EditMode = row.editMode ? 1 : 0;
        // Held at 1 so that the animation export row depends on the edit mode alone; the next case
        // varies both.
        doc->AnimationMode = 1;
        EXPECT_EQ(Enabled(row.id), row.enabled) << row.id << (row.editMode ? " edit" : " capture");
    }
    EXPECT_EQ(CommandName(ID_EDIT_GUIDELINES), CString(u"Edit Guidelines & Grid"));

    struct Check {
        UINT id;
        int CVistrelDoc::*flag;
    };
    doc->EditMode = 1;
    for (const Check& c : {Check{ID_SNAP_TO_GUIDELINES, &CVistrelDoc::SnapToGuidelines},
                           Check{ID_LOCK_GUIDELINES, &CVistrelDoc::LockGuidelines},
                           Check{ID_STATIC_CANVAS_SIZE, &CVistrelDoc::StaticCanvasSize},
                           Check{ID_SHOW_DYNAMIC_FRAME, &CVistrelDoc::ShowDynamicFrame}}) {
        // Both values are tried, since an item stuck on checked or unchecked would pass one of
        // them.
        for (int value : {0, 1}) {
            doc->*c.flag = value;
            EXPECT_EQ(Checked(c.id), value == 1) << c.id;
        }
    }
    // The toggles flip their flag.
    doc->SnapToGuidelines = 1;
    // Starts unlike the other two flags, so the toggles are seen to work in both directions: 1 to
    // 0 for snapping and the frame, 0 to 1 for locking.
    doc->LockGuidelines = 0;
    doc->ShowDynamicFrame = 1;
    Command(ID_SNAP_TO_GUIDELINES);
    Command(ID_LOCK_GUIDELINES);
    Command(ID_SHOW_DYNAMIC_FRAME);
    EXPECT_FALSE(Checked(ID_SNAP_TO_GUIDELINES));
    EXPECT_TRUE(Checked(ID_LOCK_GUIDELINES));
    EXPECT_FALSE(Checked(ID_SHOW_DYNAMIC_FRAME));
    // This toggle also stores its new value in the settings, so 0 is expected here and not the
    // -999 of a missing key.
    EXPECT_EQ(Setting(u"Settings", u"ShowDynCanvas"), 0);
}

TEST_F(DocCommands, AnimationExportIsForEditModeWithAnimation)
{
    struct Row {
        int editMode, animation;
        BOOL enabled;
    };
    for (const Row& row : {Row{0, 0, FALSE}, Row{0, 1, FALSE}, Row{1, 0, FALSE}, Row{1, 1, TRUE}}) {
        doc->EditMode = row.editMode;
        doc->AnimationMode = row.animation;
        // The handler is called directly with a recording item, without the menu, so only its own
        // rule is tested.
        CTestCmdUI state;
        state.m_nID = ID_ANIMATION_EXPORT;
        doc->OnUpdateAnimationExport(&state);
        EXPECT_EQ(state.m_bEnabled, row.enabled) << row.editMode << row.animation;
    }
}

TEST_F(DocCommands, TheCursorShadowAndRedGlowExcludeEachOtherAndNeedIncludeCursor)
{
    doc->EditMode = 0;
    doc->IncludeCursor = 0;
    doc->CursorShadow = 0;
    doc->CursorRedGlow = 0;
    // Without the cursor in the capture both effects are greyed, whereas the item that includes it
    // stays available.
    EXPECT_FALSE(Enabled(ID_CURSOR_SHADOW));
    EXPECT_FALSE(Enabled(ID_CURSOR_RED_GLOW));
    EXPECT_TRUE(Enabled(ID_INCLUDE_CURSOR));

    struct Step {
        UINT command;
        bool include, shadow, glow;
    };
    // Each step starts from the state the last one left. Choosing the shadow while the glow is on
    // swaps them, and choosing the shadow again turns it off. The last step drops the cursor: the
    // glow keeps its check, but both effect items are greyed.
    const Step steps[] = {
        {ID_INCLUDE_CURSOR, true, false, false}, {ID_CURSOR_RED_GLOW, true, false, true},
        {ID_CURSOR_SHADOW, true, true, false},   {ID_CURSOR_SHADOW, true, false, false},
        {ID_CURSOR_RED_GLOW, true, false, true}, {ID_INCLUDE_CURSOR, false, false, true},
    };
    for (const Step& step : steps) {
        Command(step.command);
        EXPECT_EQ(Checked(ID_INCLUDE_CURSOR), step.include) << step.command;
        EXPECT_EQ(Checked(ID_CURSOR_SHADOW), step.shadow) << step.command;
        EXPECT_EQ(Checked(ID_CURSOR_RED_GLOW), step.glow) << step.command;
        EXPECT_EQ(Enabled(ID_CURSOR_SHADOW), step.include);
        EXPECT_EQ(Enabled(ID_CURSOR_RED_GLOW), step.include);
    }
}

TEST_F(DocCommands, GeneralSettingsShowTheValuesInEffectAndAPlainOkChangesNothing)
{
    std::map<int, CString> shown;
    CommandWith(ID_GENERAL_SETTINGS, [&](CDialog& d) {
        for (int id : {CGenSettingsDlg::IDC_DEFAULT_WIDTH, CGenSettingsDlg::IDC_DEFAULT_HEIGHT,
                       CGenSettingsDlg::IDC_UNDO_LEVELS, CGenSettingsDlg::IDC_PADDING,
                       CGenSettingsDlg::IDC_BACKUP_MINUTES, CGenSettingsDlg::IDC_MAX_FONTS})
            d.GetDlgItemText(id, shown[id]);
        ClickItem(d, IDOK);
    });
    // These are the defaults, as SetUp removed the keys. The open canvas is 640 x 480, so 600 and
    // 400 are not taken from it.
    EXPECT_EQ(shown[CGenSettingsDlg::IDC_DEFAULT_WIDTH], CString(u"600"));
    EXPECT_EQ(shown[CGenSettingsDlg::IDC_DEFAULT_HEIGHT], CString(u"400"));
    EXPECT_EQ(shown[CGenSettingsDlg::IDC_UNDO_LEVELS], CString(u"10"));
    EXPECT_EQ(shown[CGenSettingsDlg::IDC_PADDING], CString(u"15"));
    EXPECT_EQ(shown[CGenSettingsDlg::IDC_BACKUP_MINUTES], CString(u"5"));
    EXPECT_EQ(shown[CGenSettingsDlg::IDC_MAX_FONTS], CString(u"1000"));
    // The keys were absent before, so these values were written by OK itself, equal to those
    // shown.
    EXPECT_EQ(Setting(u"Settings", u"DefWidth"), 600);
    EXPECT_EQ(Setting(u"Settings", u"DefHeight"), 400);
    EXPECT_EQ(Setting(u"Settings", u"Undo"), 10);
    EXPECT_EQ(doc->UndoLevels, 10);

    // Settings the program stores and shows again without acting on them.
    AfxGetAppProfile().WriteProfileInt(u"Settings", u"ResetToolbars", 1);
    AfxGetAppProfile().WriteProfileString(u"GSettings", u"Skin", u"Steel");
    // Stays -1 if the dialog never opens, which differs from both states of the check.
    int resetShown = -1;
    CommandWith(ID_GENERAL_SETTINGS, [&](CDialog& d) {
        resetShown = d.IsDlgButtonChecked(CGenSettingsDlg::IDC_RESET_TOOLBARS);
        ClickItem(d, CGenSettingsDlg::IDC_PRESSURE);
        ClickItem(d, CGenSettingsDlg::IDC_FREEFORM);
        ClickItem(d, IDOK);
    });
    EXPECT_EQ(resetShown, 1);
    EXPECT_EQ(Setting(u"Settings", u"ResetToolbars"), 1);
    // The dialog's OK has to leave a stored skin as it was.
    EXPECT_EQ(AfxGetAppProfile().GetProfileString(u"GSettings", u"Skin", u""), CString(u"Steel"));
    EXPECT_EQ(Setting(u"GSettings", u"Tablet"), 1);
    EXPECT_EQ(Setting(u"GSettings", u"Freeform"), 1);
    EXPECT_EQ(TestVistrelApp()->m_nTablet, 1);
    EXPECT_EQ(TestVistrelApp()->m_nFreeform, 1);
    // The application object is shared with the other cases, so the two switches are put back by
    // hand.
    TestVistrelApp()->m_nTablet = 0;
    TestVistrelApp()->m_nFreeform = 0;
}

TEST_F(DocCommands, UndoLevelsAreLimitedToThirtyAndZeroTurnsSnapshotsOff)
{
    struct Case {
        const char16_t* typed;
        int stored;
    };
    // 50 lies above the limit and is stored as 30; 30 is the limit itself, 7 an ordinary value,
    // and 0 keeps no steps at all.
    for (const Case& c : {Case{u"50", 30}, Case{u"0", 0}, Case{u"30", 30}, Case{u"7", 7}}) {
        CommandWith(ID_GENERAL_SETTINGS, [&](CDialog& d) {
            TypeInto(d, CGenSettingsDlg::IDC_UNDO_LEVELS, c.typed);
            ClickItem(d, IDOK);
        });
        EXPECT_EQ(Setting(u"Settings", u"Undo"), c.stored) << CString(c.typed).ToUtf8();
        EXPECT_EQ(doc->UndoLevels, c.stored);

        // Removes the steps and shapes of the previous round, which would otherwise be counted in
        // this one.
        doc->ClearUndo();
        doc->ClearRedo();
        doc->Objects.clear();
        // 35 edits are more than the largest limit, so the oldest steps have to be dropped even at
        // 30.
        for (int edit = 0; edit < 35; ++edit) {
            Add(doctest::Shape(edit, edit, 10, 10, RGB(0, 0, 0)));
            doc->SaveUndoState(CVistrelDoc::UNDO_DRAWING);
        }
        // Undo answers below zero when no step is left, which ends the count. Each step takes one
        // shape away: with 30 levels 5 of the 35 shapes remain, with 7 levels 28, and with 0 all
        // 35.
        int steps = 0;
        while (doc->Undo() >= 0) ++steps;
        EXPECT_EQ(steps, c.stored) << CString(c.typed).ToUtf8();
        EXPECT_EQ(doc->Objects.size(), size_t(c.stored ? 35 - c.stored : 35));
    }
}

TEST_F(DocCommands, CaptureSettingsShowStartTrayOffOnFreshSettingsAndTheMaskFollowsItsCheck)
{
    doc->EditMode = 0;
    struct Case {
        int maskBefore;
        int startTrayShown;
    };
    // The mask is turned over in both directions. The first round sees fresh settings, the second
    // those the first OK stored, and the tray check must be off in both.
    for (const Case& c : {Case{1, 0}, Case{0, 0}}) {
        doc->MaskWindowCapture = c.maskBefore;
        int trayShown = -1, keepShown = -1;
        CommandWith(ID_CAPTURE_SETTINGS, [&](CDialog& d) {
            trayShown = d.IsDlgButtonChecked(CSettingsDlg::IDC_START_IN_TRAY);
            keepShown = static_cast<int>(d.GetDlgItemInt(CSettingsDlg::IDC_KEEP_TRACK));
            // The mask check is not shown; its state is what the dialog hands back.
            d.CheckDlgButton(CSettingsDlg::IDC_MASK_WINDOW, c.maskBefore ? BST_UNCHECKED : BST_CHECKED);
            // Above the range on purpose: 150 comes back as 100 in both the document and the
            // settings.
            TypeInto(d, CSettingsDlg::IDC_JPEG_QUALITY, u"150");
            ClickItem(d, IDOK);
        });
        EXPECT_EQ(trayShown, c.startTrayShown);
        EXPECT_EQ(keepShown, 100);
        EXPECT_EQ(doc->MaskWindowCapture, c.maskBefore ? 0 : 1);
        // The mask is stored under the key "Shade", and the stored value has to agree with the
        // document's flag.
        EXPECT_EQ(Setting(u"Settings", u"Shade"), doc->MaskWindowCapture);
        EXPECT_EQ(doc->JpegQuality, 100);
        EXPECT_EQ(Setting(u"Settings", u"JPG"), 100);
        EXPECT_EQ(Setting(u"Settings", u"StartTray"), 0) << "a plain OK keeps the next start visible";
        EXPECT_EQ(Setting(u"Settings", u"KeppTrack"), 100);
    }
}

TEST_F(DocCommands, DocumentPropertiesOkCentresTheBlueprintAndCancelChangesNothing)
{
    doc->CanvasSize = CSize(640, 480);
    doc->Blueprint.Create(200, 100);
    // Neither the offset that centring gives nor zero, so that a change, or none, can be told.
    doc->BlueprintOffset = CPoint(5, 5);
    doc->PackageFixedSize = 1;
    doc->PackageOpaque = 0;
    CDocPropertiesValues seen;
    bool answer = false;
    // Takes the place of the dialog. It writes new values even when it answers false, so the first
    // run proves that a cancelled answer is thrown away whole.
    SetDocPropertiesRunner([&](CDocPropertiesValues& values) {
        seen = values;
        values.canvasWidth = 600;
        values.canvasHeight = 400;
        values.canvasColor = RGB(1, 2, 3);
        values.dynamicPackageSize = 1;
        values.transparentPackage = 0;
        return answer;
    });
    Command(ID_CANVAS_COLOR);
    EXPECT_EQ(seen.document, doc);
    EXPECT_EQ(seen.canvasWidth, 640);
    // The dialog's two package values are the reverse of the document's flags: a fixed size of 1
    // shows as dynamic 0, and opaque 0 as transparent 1.
    EXPECT_EQ(seen.dynamicPackageSize, 0);
    EXPECT_EQ(seen.transparentPackage, 1);
    EXPECT_EQ(doc->CanvasSize, CSize(640, 480)) << "Cancel";
    EXPECT_EQ(doc->BlueprintOffset, CPoint(5, 5));

    // The runner holds this variable by reference, so the same runner now answers OK.
    answer = true;
    Command(ID_CANVAS_COLOR);
    EXPECT_EQ(doc->CanvasSize, CSize(600, 400));
    EXPECT_EQ(doc->CanvasColor, RGB(1, 2, 3));
    // Half of what the new canvas leaves over: (600 - 200) / 2 = 200 across and (400 - 100) / 2 =
    // 150 down.
    EXPECT_EQ(doc->BlueprintOffset, CPoint(200, 150));
    EXPECT_EQ(doc->PackageFixedSize, 0);
    EXPECT_EQ(doc->PackageOpaque, 1);
}

TEST_F(DocCommands, TheGuidelineTextSkipsBlankLinesReadsLettersAsZeroAndTakesTheLastLine)
{
    // The guidelines item is enabled in edit mode only.
    doc->EditMode = 1;
    doc->VerticalGuides.Add(100);
    CString shownVertical;
    CommandWith(ID_EDIT_GUIDELINES, [&](CDialog& d) {
        d.GetDlgItemText(CGuidelineDlg::IDC_VERTICAL, shownVertical);
        CWnd* edit = d.GetDlgItem(CGuidelineDlg::IDC_HORIZONTAL);
        edit->SetFocus();
        VsTestType(edit->m_hWnd, u"40");
        VsTestKey(edit->m_hWnd, VK_RETURN);
        // The second Enter leaves an empty line between 40 and the letters, which must not become
        // a guide.
        VsTestKey(edit->m_hWnd, VK_RETURN);
        VsTestType(edit->m_hWnd, u"abc");
        VsTestKey(edit->m_hWnd, VK_RETURN);
        // Too large for an int, and typed without a closing Enter, so it tests the limit and the
        // unfinished last line together.
        VsTestType(edit->m_hWnd, u"99999999999");
        TypeInto(d, CGuidelineDlg::IDC_GRID, u"10");
        ClickItem(d, IDOK);
    });
    // Each guide is shown on a line of its own, the last one ended by a line break too.
    EXPECT_EQ(shownVertical, CString(u"100\r\n"));
    // Four lines were typed and three guides result: 40, then 0 for the letters, then the largest
    // int. The blank line is gone.
    ASSERT_EQ(doc->HorizontalGuides.GetSize(), 3);
    EXPECT_EQ(doc->GetHorizontalGuide(0), 40);
    EXPECT_EQ(doc->GetHorizontalGuide(1), 0);
    EXPECT_EQ(doc->GetHorizontalGuide(2), INT_MAX) << "kept inside the int range";
    EXPECT_EQ(doc->GridSize, 10);
    EXPECT_EQ(Setting(u"Grid", u"Num"), 10);

    // Cancel changes nothing.
    CommandWith(ID_EDIT_GUIDELINES, [&](CDialog& d) {
        TypeInto(d, CGuidelineDlg::IDC_VERTICAL, u"7");
        TypeInto(d, CGuidelineDlg::IDC_GRID, u"50");
        ClickItem(d, IDCANCEL);
    });
    // Still the one guide added at the start; the 7 typed before Cancel replaced nothing.
    EXPECT_EQ(doc->VerticalGuides.GetSize(), 1);
    EXPECT_EQ(doc->GridSize, 10);
    EXPECT_EQ(Setting(u"Grid", u"Num"), 10);
}

TEST_F(DocCommands, StaticCanvasSizeFromAPresetAndResetToDynamicLeavesAnimation)
{
    doc->EditMode = 1;
    // Differs from the preset chosen below, so 800 x 600 can come only from the dialog.
    doc->CanvasSize = CSize(480, 300);
    CommandWith(ID_STATIC_CANVAS_SIZE, [&](CDialog& d) {
        auto* presets = static_cast<CComboBox*>(d.GetDlgItem(CForceCanvasSize::IDC_PRESETS));
        presets->SetFocus();
        // The keys move the selection as a user would, and the second press lands on the 800 x 600
        // preset.
        VsTestKey(presets->m_hWnd, VK_DOWN);
        VsTestKey(presets->m_hWnd, VK_DOWN);
        ClickItem(d, IDOK);
    });
    EXPECT_EQ(doc->CanvasSize, CSize(800, 600));
    EXPECT_EQ(doc->FixedFrameOn, 1);
    EXPECT_TRUE(Checked(ID_STATIC_CANVAS_SIZE));

    // Switched on by hand so that going back to a dynamic size has an animation to leave; the
    // timeline pane must then be hidden once.
    doc->AnimationMode = 1;
    CommandWith(ID_STATIC_CANVAS_SIZE, [&](CDialog& d) { ClickItem(d, CForceCanvasSize::IDC_RESET_DYNAMIC); });
    EXPECT_EQ(doc->FixedFrameOn, 0);
    EXPECT_EQ(doc->AnimationMode, 0);
    EXPECT_EQ(timeline.timelineHidden, 1);
    EXPECT_FALSE(Checked(ID_STATIC_CANVAS_SIZE));

    // Cancel: nothing changes.
    CommandWith(ID_STATIC_CANVAS_SIZE, [&](CDialog& d) {
        TypeInto(d, CForceCanvasSize::IDC_WIDTH, u"123");
        ClickItem(d, IDCANCEL);
    });
    EXPECT_EQ(doc->FixedFrameOn, 0);
    // The canvas keeps the preset's size: neither the return to dynamic nor the cancelled 123
    // changed it.
    EXPECT_EQ(doc->CanvasSize, CSize(800, 600));
}

TEST_F(DocCommands, WhatTheDialogsStoreIsReadBackByANewDocumentInANewFrame)
{
    CommandWith(ID_GENERAL_SETTINGS, [&](CDialog& d) {
        TypeInto(d, CGenSettingsDlg::IDC_DEFAULT_WIDTH, u"800");
        TypeInto(d, CGenSettingsDlg::IDC_DEFAULT_HEIGHT, u"600");
        TypeInto(d, CGenSettingsDlg::IDC_UNDO_LEVELS, u"20");
        // A click turns the check over. SetUp removed its key, so it goes from off to on and is
        // expected as 1 below.
        ClickItem(d, CGenSettingsDlg::IDC_ALWAYS_SAVE_TEXTURES);
        ClickItem(d, IDOK);
    });
    doc->EditMode = 1;
    CommandWith(ID_EDIT_GUIDELINES, [&](CDialog& d) {
        TypeInto(d, CGuidelineDlg::IDC_GRID, u"12");
        ClickItem(d, IDOK);
    });
    doc->EditMode = 0;
    CommandWith(ID_CAPTURE_SETTINGS, [&](CDialog& d) {
        TypeInto(d, CSettingsDlg::IDC_JPEG_QUALITY, u"61");
        TypeInto(d, CSettingsDlg::IDC_WAIT_MS, u"250");
        ClickItem(d, IDOK);
    });

    auto* second = new CVistrelDoc;
    // The test owns this document: closing its frame must not delete it, as it is deleted at the
    // end.
    second->m_bAutoDelete = FALSE;
    // No document template is at work here, so the step that prepares a new document is called by
    // hand.
    ASSERT_TRUE(second->OnNewDocument());
    // Tells Create which view to make in the frame and which document to tie it to.
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(CVistrelView);
    context.m_pCurrentDoc = second;
    auto* otherFrame = new CFrameWnd;
    ASSERT_TRUE(otherFrame->Create(nullptr, u"Second", WS_OVERLAPPEDWINDOW, CRect(0, 0, 500, 400), nullptr, nullptr, 0,
                                   &context));
    otherFrame->InitialUpdateFrame(second, TRUE);
    // None of these values was set on the second document directly; they can reach it only through
    // the stored settings.
    EXPECT_EQ(second->CanvasSize, CSize(800, 600));
    EXPECT_EQ(second->UndoLevels, 20);
    EXPECT_EQ(second->GridSize, 12);
    EXPECT_EQ(second->JpegQuality, 61);
    EXPECT_EQ(second->CaptureDelay, 250);
    EXPECT_EQ(second->SaveTexturesInProject, 1);
    // The frame goes first and takes its view along, as the view still refers to the document
    // deleted next.
    otherFrame->DestroyWindow();
    delete second;
}

}  // namespace vistrel_doc_commands_test
