// The application's lookups over the main window: the command of a key in
// the accelerator table and the zoom text of the command bars' zoom combo;
// its own commands Help, Color Pick and Reload Font List.

#include "MainFrameFixture.h"

#include "app/ColorPickDlg.h"
#include "app/VistrelApp.h"
#include "common/PumpUntil.h"
#include "common/ScratchFolder.h"
#include "platform/desktop/ShellOpen.h"
#include "platform/framework/MessageBox.h"
#include "platform/framework/Paths.h"
#include "platform/uikit/KitCommandBar.h"
#include "platform/uikit/KitStatusBar.h"
#include "platform/windowing/Dialog.h"
#include "tests/app/ApplicationServices.h"

#include <filesystem>
#include <fstream>
#include <optional>

namespace vistrel_app_commands_test {

class VistrelAppCommandsTest : public MainFrameTest {
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        vistrel = TestVistrelApp();
        vistrel->m_pMainWnd = Frame();
    }
    void TearDown() override { vistrel->m_pMainWnd = nullptr; }
    CKitControl* ZoomCombo()
    {
        return Bars()->FindControl(kitControlComboBox, ID_ZOOM_COMBO);
    }
    CVistrelApp* vistrel = nullptr;
};

TEST_F(VistrelAppCommandsTest, KeysFindTheirCommands)
{
    struct Case {
        BOOL alt, ctrl, shift;
        UINT key;
        // The expected command id, or -1 when the table has no such key.
        int command;
    } cases[] = {
        {FALSE, TRUE, FALSE, 'S', 57603},
        {FALSE, FALSE, FALSE, VK_F1, 32865},
        {TRUE, TRUE, TRUE, 0x07, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vistrel->FindAcceleratorCommand(c.alt, c.ctrl, c.shift, c.key), c.command) << c.key;
    // The same key found a command above, so this -1 comes from the missing window and not from
    // the table.
    vistrel->m_pMainWnd = nullptr;
    EXPECT_EQ(vistrel->FindAcceleratorCommand(FALSE, TRUE, FALSE, 'S'), -1);
}

TEST_F(VistrelAppCommandsTest, TheZoomComboShowsTheZoom)
{
    CKitControl* combo = ZoomCombo();
    ASSERT_NE(combo, nullptr);
    struct Case {
        double zoom;
        const char16_t* text;
        // Whether the text is also an entry of the drop-down list; if so, that entry must become
        // the selected one. For the others only the edit text is checked. Percentages are rounded,
        // so 0.125, or 12.5%, shows as 13%.
        bool listed;
    } cases[] = {{0.5, u"50%", true}, {2.5, u"250%", false}, {2.0, u"200%", true}, {0.125, u"13%", false}};
    for (const Case& c : cases) {
        vistrel->SetZoomComboText(c.zoom);
        EXPECT_EQ(combo->GetEditText(), CString(c.text)) << c.zoom;
        if (c.listed) {
            EXPECT_EQ(combo->GetListText(combo->GetCurSel()), CString(c.text));
        }
    }
}

// Stands in for the receiver of picked colours and keeps them in order, so a test can see both the
// values and how many arrived.
class PickedColors : public IPickedColorServices {
public:
    void ApplyPickedColor(COLORREF colour) override { colours.push_back(colour); }
    std::vector<COLORREF> colours;
};

TEST_F(VistrelAppCommandsTest, HelpSaysWhenTheManualIsMissing)
{
    ScratchFolder program;
    // The new scratch folder holds no manual, so Help has to take its failure path.
    VsSetProgramFolder(CString::FromUtf8(program.Path()));
    static std::vector<CString> said;
    // The list is static so that the handler can reach it without a capture, and it therefore
    // keeps its contents when the test is repeated in one process.
    said.clear();
    const VsMessageBoxHandler previous = VsSetMessageBoxHandler([](const CString& text, const CString&, UINT) {
        said.push_back(text);
        return IDOK;
    });
    vistrel->OnCmdMsg(ID_HELP_PDF, CN_COMMAND, nullptr, nullptr);
    // Restored before the assertions, as a failed ASSERT_EQ returns at once and would leave the
    // handler installed.
    VsSetMessageBoxHandler(previous);
    VsSetProgramFolder(CString());
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0], u"Cannot find " + program.ChildC("VistrelZEN.pdf"));
}

// With the manual the build puts beside the program, Help hands it to the
// desktop's opener and says nothing.
TEST_F(VistrelAppCommandsTest, HelpOpensTheShippedManualWithTheDesktopsOpener)
{
    ScratchFolder scratch;
    // The script writes its arguments, one to a line, into a file named opened beside itself, so
    // the test can read what Help passed on.
    scratch.WriteFile("opener", "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/opened\"\nexit 0\n");
    // Without the execute permission the script could not be started.
    std::filesystem::permissions(scratch.Child("opener"), std::filesystem::perms::owner_all);
    CShellOpen::SetOpenerForTests(scratch.ChildC("opener"));
    static std::vector<CString> said;
    said.clear();
    const VsMessageBoxHandler previous = VsSetMessageBoxHandler([](const CString& text, const CString&, UINT) {
        said.push_back(text);
        return IDOK;
    });
    vistrel->OnCmdMsg(ID_HELP_PDF, CN_COMMAND, nullptr, nullptr);
    VsSetMessageBoxHandler(previous);
    EXPECT_TRUE(said.empty());
    const std::string manual = VsJoinPath(VsProgramFolder(), u"VistrelZEN.pdf").ToUtf8();
    // The opener runs as a process of its own, so its file may appear only some time after the
    // command has returned.
    EXPECT_TRUE(PumpUntil([&] { return std::filesystem::exists(scratch.Child("opened")); }));
    std::ifstream opened(scratch.Child("opened"));
    std::string line;
    std::getline(opened, line);
    EXPECT_EQ(line, manual);
    CShellOpen::SetOpenerForTests(CString());
}

TEST_F(VistrelAppCommandsTest, ColorPickHandsTheColourOnAndTheSwatchKeepsThePoint)
{
    PickedColors options;
    vistrel->m_pPickedColorTarget = &options;
    struct Answer {
        INT_PTR result;
        COLORREF colour;
        CPoint point;
    };
    // The hook reads this without testing it, so it must be filled before each command that opens
    // the dialog.
    std::optional<Answer> answer;
    CString title;
    COLORREF started = 0;
    VsSetDialogHook([&](CDialog& d) {
        // The cast is unchecked, so while this hook is installed no dialog but the colour picker
        // may open.
        auto& picker = static_cast<CColorPickDlg&>(d);
        d.GetWindowText(title);
        started = picker.m_crOld;
        picker.m_crNew = answer->colour;
        picker.m_ptLast = answer->point;
        d.EndDialog(int(answer->result));
    });
    CKitStatusBar* status = Frame()->GetStatusBar();
    // Known starting values: the command must open on this colour, and must leave this point alone
    // although the dialog reports (70, 80).
    vistrel->m_crLastPick = RGB(1, 2, 3);
    vistrel->m_ptLastPick = CPoint(4, 5);

    // The command: from the last colour, into the Options pane and status pane 1.
    answer = Answer{IDOK, RGB(10, 200, 30), CPoint(70, 80)};
    vistrel->OnCmdMsg(ID_COLOR_PICK, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(started, RGB(1, 2, 3));
    EXPECT_EQ(options.colours, (std::vector<COLORREF>{RGB(10, 200, 30)}));
    EXPECT_EQ(vistrel->m_crLastPick, RGB(10, 200, 30));
    EXPECT_EQ(vistrel->m_ptLastPick, CPoint(4, 5));
    EXPECT_EQ(status->GetPaneText(1), CString(u"RGB (10,200,30)"));

    // Cancel changes nothing.
    answer = Answer{IDCANCEL, RGB(99, 99, 99), CPoint(1, 1)};
    vistrel->OnCmdMsg(ID_COLOR_PICK, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(options.colours.size(), 1u);
    EXPECT_EQ(vistrel->m_crLastPick, RGB(10, 200, 30));
    EXPECT_EQ(status->GetPaneText(1), CString(u"RGB (10,200,30)"));

    // The swatch road: its own title and start, the point kept, the pane left alone.
    answer = Answer{IDOK, RGB(0, 0, 255), CPoint(300, 20)};
    // The start colour comes from the argument and not from the last pick, which is RGB(10, 200,
    // 30) by now. The unchanged count of one colour shows that the Options target was not told.
    EXPECT_TRUE(vistrel->PickScreenColor(RGB(7, 7, 7)));
    EXPECT_EQ(title, CString(u"Add Swatch Object"));
    EXPECT_EQ(started, RGB(7, 7, 7));
    EXPECT_EQ(vistrel->m_crLastPick, RGB(0, 0, 255));
    EXPECT_EQ(vistrel->m_ptLastPick, CPoint(300, 20));
    EXPECT_EQ(options.colours.size(), 1u);
    EXPECT_EQ(status->GetPaneText(1), CString(u"RGB (0,0,255)"));

    // Without a main window there is nothing to pick over.
    vistrel->m_pMainWnd = nullptr;
    EXPECT_FALSE(vistrel->PickScreenColor(RGB(7, 7, 7)));
    // The hook and the target both refer to locals of this test, so they are removed before it
    // returns.
    VsSetDialogHook(nullptr);
    vistrel->m_pPickedColorTarget = nullptr;
}

TEST_F(VistrelAppCommandsTest, ReloadFontListEmptiesTheFontTable)
{
    // Empty font objects are enough, as the test looks only at whether the entries are gone.
    vistrel->m_mapFonts[u"Liberation Sans"] = std::make_unique<CFontObj>();
    vistrel->m_mapFonts[u"DejaVu Serif"] = std::make_unique<CFontObj>();
    vistrel->OnCmdMsg(ID_RELOAD_FONT_LIST, CN_COMMAND, nullptr, nullptr);
    EXPECT_TRUE(vistrel->m_mapFonts.empty());
}

}  // namespace vistrel_app_commands_test
