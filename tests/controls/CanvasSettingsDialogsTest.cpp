// The document's canvas and settings dialogs, run modally and filled through
// their controls: presets, validation that keeps the dialog open, the font
// count the general settings store themselves, the factor of curve
// subdivision and the outline's colour and width.
#include "controls/ForceCanvasSize.h"
#include "controls/GenSettingsDlg.h"
#include "controls/GuidelineDlg.h"
#include "controls/IncreasePolynomeDlg.h"
#include "controls/OutlineProperties.h"

#include "DialogDriving.h"
#include "platform/framework/MessageBox.h"
#include "platform/framework/Profile.h"
#include "platform/uikit/KitColorPopup.h"

#include <gtest/gtest.h>

#include <vector>

namespace canvas_settings_dialogs_test {

// The handler captures nothing, so it reaches the list through this function. The list lives as
// long as the program, and SetUp empties it so that one test does not see the boxes of another.
std::vector<CString>& Boxes()
{
    static std::vector<CString> boxes;
    return boxes;
}

// Message boxes are recorded and answered with OK.
class DialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Boxes().clear();
        // The answer is given at once, so a refusal does not leave the test waiting on a modal
        // box.
        saved = VsSetMessageBoxHandler([](const CString& text, const CString&, UINT) {
            Boxes().push_back(text);
            return IDOK;
        });
    }
    // Puts back the handler that was in place before the test, whether or not the test passed.
    void TearDown() override { VsSetMessageBoxHandler(saved); }
    VsMessageBoxHandler saved = nullptr;
};

CString TextOf(CWnd& d, int id)
{
    CString text;
    d.GetDlgItemText(id, text);
    return text;
}

// Picks the entry with the keyboard, as a user does in a closed drop-down list.
void ChooseEntry(CWnd& d, int id, int index)
{
    CWnd* combo = d.GetDlgItem(id);
    combo->SetFocus();
    // Home comes first, so the number of Down keys does not depend on the entry shown before.
    // Index 0 takes Home alone.
    VsTestKey(combo->m_hWnd, VK_HOME);
    for (int i = 0; i < index; ++i)
        VsTestKey(combo->m_hWnd, VK_DOWN);
    // Lets the dialog act on the new choice before the caller reads the other fields.
    VsTestPumpMessages();
}

using ForceCanvasSizeTest = DialogTest;

// Reads the preselected entry and both fields while the dialog is open, then the members after OK,
// so the way from the preset into the fields is checked apart from the way from the fields into
// the members.
TEST_F(ForceCanvasSizeTest, ThePresetFollowsTheWidthAloneAndAChosenPresetSetsBothSides)
{
    struct Case {
        int width, height;
        int preselected;
        int choose;  // -1: nothing chosen
        int wantWidth, wantHeight;
    };
    // 320 × 1 still selects entry 1, although that preset is 320 × 240, so the height plays no
    // part. 333 matches no preset and gives entry 0. Choosing entry 4 sets 800 × 600 over whatever
    // was there.
    const Case cases[] = {
        {480, 300, 2, -1, 480, 300}, {320, 1, 1, -1, 320, 1},   {333, 240, 0, -1, 333, 240},
        {480, 300, 2, 4, 800, 600},  {480, 300, 2, 1, 320, 240}, {100, 100, 0, 3, 640, 480},
    };
    for (const Case& c : cases) {
        CForceCanvasSize dialog;
        dialog.m_width = c.width;
        dialog.m_height = c.height;
        // Neither an index nor the -1 of a list without a selection, so a value that was never
        // read cannot pass for either.
        int preselected = -2;
        CString shownWidth, shownHeight;
        const INT_PTR result = RunWith(dialog, [&](CDialog& d) {
            preselected = static_cast<CComboBox*>(d.GetDlgItem(CForceCanvasSize::IDC_PRESETS))->GetCurSel();
            if (c.choose >= 0) ChooseEntry(d, CForceCanvasSize::IDC_PRESETS, c.choose);
            shownWidth = TextOf(d, CForceCanvasSize::IDC_WIDTH);
            shownHeight = TextOf(d, CForceCanvasSize::IDC_HEIGHT);
            ClickItem(d, IDOK);
        });
        EXPECT_EQ(result, IDOK);
        EXPECT_EQ(preselected, c.preselected) << c.width;
        EXPECT_EQ(_ttoi(shownWidth), c.wantWidth) << c.width << " " << c.choose;
        EXPECT_EQ(_ttoi(shownHeight), c.wantHeight) << c.width << " " << c.choose;
        EXPECT_EQ(dialog.m_width, c.wantWidth);
        EXPECT_EQ(dialog.m_height, c.wantHeight);
        EXPECT_EQ(dialog.m_reset, 0);
    }
}

// Both rounds type 640 over a width of 480. The reset button closes like OK: it takes the typed
// width and also sets the flag. Cancel drops the typed width and leaves the flag at 0.
TEST_F(ForceCanvasSizeTest, ResetToDynamicAcceptsWithTheFlagAndCancelKeepsEverything)
{
    struct Case {
        int button;
        INT_PTR result;
        int reset;
        int width;
    };
    for (const Case& c : {Case{CForceCanvasSize::IDC_RESET_DYNAMIC, IDOK, 1, 640},
                          Case{IDCANCEL, IDCANCEL, 0, 480}}) {
        CForceCanvasSize dialog;
        dialog.m_width = 480;
        dialog.m_height = 300;
        CString help;
        const INT_PTR result = RunWith(dialog, [&](CDialog& d) {
            help = TextOf(d, CForceCanvasSize::IDC_HELP_TEXT);
            TypeInto(d, CForceCanvasSize::IDC_WIDTH, u"640");
            ClickItem(d, c.button);
        });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(dialog.m_reset, c.reset);
        EXPECT_EQ(dialog.m_width, c.width);
        EXPECT_EQ(dialog.m_height, 300);
        // Compares the first 36 characters, which are exactly the length of this opening.
        EXPECT_EQ(help.Left(36), CString(u"Normally canvas size is dynamic and "));
    }
}

// The first OK must not close the dialog, or there would be no field left for the 500. One box in
// the list means that the second OK passed without complaint.
TEST_F(ForceCanvasSizeTest, AWidthThatIsNoNumberIsRefusedWithTheFrameworksMessage)
{
    CForceCanvasSize dialog;
    dialog.m_width = 480;
    dialog.m_height = 300;
    const INT_PTR result = RunWith(dialog, [&](CDialog& d) {
        TypeInto(d, CForceCanvasSize::IDC_WIDTH, u"wide");
        ClickItem(d, IDOK);
        TypeInto(d, CForceCanvasSize::IDC_WIDTH, u"500");
        ClickItem(d, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(Boxes(), std::vector<CString>{CString(u"Please enter an integer.")});
    EXPECT_EQ(dialog.m_width, 500);
}

using GenSettingsDlgTest = DialogTest;

// The font count is stored by the dialog itself and not by its opener, so the test looks in the
// profile as well as in the member.
TEST_F(GenSettingsDlgTest, TheDefaultSizeIsCheckedAndTheFontCountStoredAtLeastTen)
{
    struct Case {
        const char16_t* width;
        const char16_t* height;
        const char16_t* fonts;
        const char16_t* refusal;  // null: accepted
        UINT storedFonts;
    };
    // 1801 and 1501 are one past their limits, while 1800 × 1500 is still accepted. A negative
    // width is refused with a message of its own, different from the one for 0. A font count of 3
    // is raised to 10, and 250 stays.
    const Case cases[] = {
        {u"1801", u"600", u"50", u"The maximum size allowed is 1800 x 1500", 0},
        {u"800", u"1501", u"50", u"The maximum size allowed is 1800 x 1500", 0},
        {u"0", u"600", u"50", u"The size must be bigger than 0 in both directions.", 0},
        {u"800", u"0", u"50", u"The size must be bigger than 0 in both directions.", 0},
        {u"-5", u"600", u"50", u"Please enter a positive integer.", 0},
        {u"1800", u"1500", u"3", nullptr, 10},
        {u"800", u"600", u"250", nullptr, 250},
    };
    for (const Case& c : cases) {
        // A known starting value: the field must show 77 on opening, and a refused OK must leave
        // 77 in the profile.
        AfxGetAppProfile().WriteProfileInt(u"Settings", u"maxFont", 77);
        Boxes().clear();
        CGenSettingsDlg dialog;
        dialog.m_defWidth = 600;
        dialog.m_defHeight = 400;
        dialog.m_undoLevels = 10;
        CString shownFonts;
        UINT fontsWhileRefused = 0;
        const INT_PTR result = RunWith(dialog, [&](CDialog& d) {
            shownFonts = TextOf(d, CGenSettingsDlg::IDC_MAX_FONTS);
            TypeInto(d, CGenSettingsDlg::IDC_DEFAULT_WIDTH, c.width);
            TypeInto(d, CGenSettingsDlg::IDC_DEFAULT_HEIGHT, c.height);
            TypeInto(d, CGenSettingsDlg::IDC_MAX_FONTS, c.fonts);
            ClickItem(d, IDOK);
            // No box means that OK was accepted and the dialog is done, so its fields must not be
            // typed into again.
            if (Boxes().empty()) return;
            // Refused: the dialog is still there to take a size it allows.
            fontsWhileRefused = AfxGetAppProfile().GetProfileInt(u"Settings", u"maxFont", 0);
            TypeInto(d, CGenSettingsDlg::IDC_DEFAULT_WIDTH, u"640");
            TypeInto(d, CGenSettingsDlg::IDC_DEFAULT_HEIGHT, u"480");
            ClickItem(d, IDOK);
        });
        const CString label = CString(c.width) + u" x " + c.height;
        EXPECT_EQ(shownFonts, CString(u"77")) << label.ToUtf8();
        EXPECT_EQ(result, IDOK);
        if (c.refusal) {
            // Exactly one message: the first problem is reported once, and the corrected size
            // raises none.
            EXPECT_EQ(Boxes(), std::vector<CString>{CString(c.refusal)}) << label.ToUtf8();
            EXPECT_EQ(fontsWhileRefused, 77u) << label.ToUtf8();
            EXPECT_EQ(dialog.m_defWidth, 640u);
            EXPECT_EQ(dialog.m_defHeight, 480u);
        } else {
            EXPECT_TRUE(Boxes().empty()) << label.ToUtf8();
            EXPECT_EQ(dialog.m_defWidth, static_cast<UINT>(_ttoi(c.width)));
            EXPECT_EQ(dialog.m_defHeight, static_cast<UINT>(_ttoi(c.height)));
            EXPECT_EQ(dialog.m_maxFont, c.storedFonts);
            EXPECT_EQ(AfxGetAppProfile().GetProfileInt(u"Settings", u"maxFont", 0), c.storedFonts);
        }
    }
}

// The check boxes start with different values and each is clicked once, so both directions are
// covered: 1 to 0 and 0 to 1.
TEST_F(GenSettingsDlgTest, EveryValueTravelsThroughItsControlAndTheHiddenOnesStayHidden)
{
    // Writing null removes the entry, so the dialog has to show its default count, 1000, and not
    // one left by another test.
    AfxGetAppProfile().WriteProfileString(u"Settings", u"maxFont", nullptr);
    CGenSettingsDlg dialog;
    dialog.m_alwaysSaveTextures = 1;
    dialog.m_saveProjectTextures = 0;
    dialog.m_defWidth = 640;
    dialog.m_defHeight = 480;
    dialog.m_backupMinutes = 5;
    dialog.m_undoLevels = 10;
    dialog.m_padding = 15;
    dialog.m_freeform = 0;
    dialog.m_pressure = 1;
    dialog.m_resetToolbars = 1;
    dialog.m_skin = u"Blue";
    std::vector<int> hidden;
    CString fonts;
    const INT_PTR result = RunWith(dialog, [&](CDialog& d) {
        // These controls exist but are not shown. The values given for the toolbars and the skin
        // must still come back unchanged after OK.
        for (int id : {CGenSettingsDlg::IDC_RESET_TOOLBARS, CGenSettingsDlg::IDC_SKINS, CGenSettingsDlg::IDC_UNUSED})
            if (!d.GetDlgItem(id)->IsWindowVisible()) hidden.push_back(id);
        fonts = TextOf(d, CGenSettingsDlg::IDC_MAX_FONTS);
        ClickItem(d, CGenSettingsDlg::IDC_ALWAYS_SAVE_TEXTURES);
        ClickItem(d, CGenSettingsDlg::IDC_SAVE_PROJECT_TEXTURES);
        ClickItem(d, CGenSettingsDlg::IDC_FREEFORM);
        ClickItem(d, CGenSettingsDlg::IDC_PRESSURE);
        TypeInto(d, CGenSettingsDlg::IDC_BACKUP_MINUTES, u"12");
        TypeInto(d, CGenSettingsDlg::IDC_UNDO_LEVELS, u"50");
        TypeInto(d, CGenSettingsDlg::IDC_PADDING, u"7");
        ClickItem(d, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(hidden.size(), 3u);
    EXPECT_EQ(fonts, CString(u"1000"));
    EXPECT_EQ(dialog.m_alwaysSaveTextures, 0);
    EXPECT_EQ(dialog.m_saveProjectTextures, 1);
    EXPECT_EQ(dialog.m_freeform, 1);
    EXPECT_EQ(dialog.m_pressure, 0);
    EXPECT_EQ(dialog.m_backupMinutes, 12u);
    // The dialog takes any count; the opener limits it.
    EXPECT_EQ(dialog.m_undoLevels, 50u);
    // The padding goes from 15 to 7, while the width was not touched and keeps the 640 it was
    // opened with.
    EXPECT_EQ(dialog.m_padding, 7u);
    EXPECT_EQ(dialog.m_defWidth, 640u);
    EXPECT_EQ(dialog.m_resetToolbars, 1);
    EXPECT_EQ(dialog.m_skin, CString(u"Blue"));
}

using GuidelineDlgTest = DialogTest;

TEST_F(GuidelineDlgTest, AGridBelowFiveIsRefusedAndTheDialogStaysOpen)
{
    struct Case {
        const char16_t* grid;
        bool refused;
    };
    // 5 is the smallest distance accepted and 4 the largest refused. A negative number gets the
    // same message as 0 and 4, not the framework's message for a field that takes positive
    // numbers.
    for (const Case& c : {Case{u"4", true}, Case{u"0", true}, Case{u"-20", true}, Case{u"5", false},
                          Case{u"40", false}}) {
        Boxes().clear();
        CGuidelineDlg dialog;
        dialog.m_vertical = u"10\r\n20\r\n";
        dialog.m_horizontal = u"";
        dialog.m_grid = 20;
        const INT_PTR result = RunWith(dialog, [&](CDialog& d) {
            TypeInto(d, CGuidelineDlg::IDC_GRID, c.grid);
            ClickItem(d, IDOK);
            if (Boxes().empty()) return;
            // This works only if the refusal left the dialog open. The 6 is then found in m_grid,
            // and the list still holds just the one message.
            TypeInto(d, CGuidelineDlg::IDC_GRID, u"6");
            ClickItem(d, IDOK);
        });
        EXPECT_EQ(result, IDOK);
        if (c.refused) {
            EXPECT_EQ(Boxes(),
                      std::vector<CString>{CString(
                          u"The smallest grid is 5 pixels.\nTo switch the grid on or off, use Edit > Snap to Grid.")});
            EXPECT_EQ(dialog.m_grid, 6) << "the dialog stayed open for another distance";
        } else {
            EXPECT_TRUE(Boxes().empty());
            EXPECT_EQ(dialog.m_grid, _ttoi(c.grid));
        }
    }
}

// The lines are plain text to the dialog: "abc" comes back like the numbers, so whoever reads the
// lines must cope with entries that are not numbers.
TEST_F(GuidelineDlgTest, TheGuideLinesAndTheLockComeBackAsTyped)
{
    CGuidelineDlg dialog;
    dialog.m_vertical = u"10\r\n20\r\n";
    dialog.m_horizontal = u"5\r\n";
    dialog.m_grid = 20;
    CString shown;
    const INT_PTR result = RunWith(dialog, [&](CDialog& d) {
        shown = TextOf(d, CGuidelineDlg::IDC_VERTICAL);
        CWnd* edit = d.GetDlgItem(CGuidelineDlg::IDC_HORIZONTAL);
        edit->SetFocus();
        // Selects the old text so that the first key typed replaces it.
        static_cast<CEdit*>(edit)->SetSel(0, -1);
        VsTestType(edit->m_hWnd, u"7");
        // Return has to start a new line in this field and must not press the dialog's default
        // button.
        VsTestKey(edit->m_hWnd, VK_RETURN);
        VsTestType(edit->m_hWnd, u"abc");
        VsTestKey(edit->m_hWnd, VK_RETURN);
        VsTestType(edit->m_hWnd, u"300");
        ClickItem(d, CGuidelineDlg::IDC_LOCK);
        ClickItem(d, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(shown, CString(u"10\r\n20\r\n"));
    // Return gives a carriage return and a line feed. No line end is added after the last line, so
    // a reader must accept a final line without one.
    EXPECT_EQ(dialog.m_horizontal, CString(u"7\r\nabc\r\n300"));
    EXPECT_EQ(dialog.m_vertical, CString(u"10\r\n20\r\n"));
    EXPECT_EQ(dialog.m_lock, 1);
}

using IncreasePolynomeDlgTest = DialogTest;

// The factor is the square of the typed number, except that 1 gives 1.5. It follows the typing at
// once, even for a number that OK will refuse.
TEST_F(IncreasePolynomeDlgTest, TheFactorFollowsTheTypedNumberAndMoreThanEightIsRefused)
{
    struct Case {
        const char16_t* typed;
        const char16_t* factor;
        bool refused;
    };
    // 8 gives 64 and is the largest number accepted, while 9 gives 81 and is refused. 70000
    // squared is 4,900,000,000, more than 32 bits can hold, so the square has to be worked out in
    // a wider type.
    const Case cases[] = {
        {u"2", u"4", false}, {u"1", u"1.5", false}, {u"8", u"64", false}, {u"0", u"0", false},
        {u"9", u"81", true}, {u"70000", u"4900000000", true},
    };
    for (const Case& c : cases) {
        Boxes().clear();
        CIncreasePolynomeDlg dialog;
        CString startFactor, factor;
        const INT_PTR result = RunWith(dialog, [&](CDialog& d) {
            startFactor = TextOf(d, CIncreasePolynomeDlg::IDC_FACTOR);
            TypeInto(d, CIncreasePolynomeDlg::IDC_TIMES, c.typed);
            // Read before OK, so the factor must have been brought up to date by the typing alone.
            factor = TextOf(d, CIncreasePolynomeDlg::IDC_FACTOR);
            ClickItem(d, IDOK);
            if (Boxes().empty()) return;
            TypeInto(d, CIncreasePolynomeDlg::IDC_TIMES, u"3");
            ClickItem(d, IDOK);
        });
        const std::string label = CString(c.typed).ToUtf8();
        // The dialog opens with the factor that belongs to 1.
        EXPECT_EQ(startFactor, CString(u"1.5")) << label;
        EXPECT_EQ(factor, CString(c.factor)) << label;
        EXPECT_EQ(result, IDOK) << label;
        if (c.refused) {
            EXPECT_EQ(Boxes(), std::vector<CString>{CString(u"The maximum is 8^2 times")}) << label;
            EXPECT_EQ(dialog.m_times, 3u) << label << ": the dialog stayed open";
        } else {
            EXPECT_TRUE(Boxes().empty()) << label;
            EXPECT_EQ(dialog.m_times, static_cast<UINT>(_ttoi(c.typed))) << label;
        }
    }
}

using OutlinePropertiesTest = DialogTest;

TEST_F(OutlinePropertiesTest, OpensBlackAtTwentyAndOkTakesTheKindColourAndSlider)
{
    COutlineProperties dialog;
    EXPECT_EQ(dialog.m_color, RGB(0, 0, 0));
    EXPECT_EQ(dialog.m_width, 20);
    dialog.m_kind = COutlineProperties::SOLID_OUTLINE;
    // These start at 1 because black is 0: a colour that was never read would otherwise look like
    // the expected black.
    COLORREF shownColor = 1, defaultColor = 1, popupStart = 1;
    int shownWidth = -1, sliderMax = -1, kinds = 0;
    CString head, title;
    // Stands in for the user in the colour popup: it notes the colour the popup starts from and
    // chooses another. It refers to locals of this test, so the previous hook is put back as soon
    // as the dialog is done.
    const VsKitColorPopupHook savedHook = VsSetKitColorPopupHook([&](COLORREF start, COLORREF& chosen) {
        popupStart = start;
        chosen = RGB(10, 200, 30);
        return true;
    });
    const INT_PTR result = RunWith(dialog, [&](CDialog& d) {
        d.GetWindowText(title);
        auto* picker = dynamic_cast<CKitColorPicker*>(d.GetDlgItem(COutlineProperties::IDC_COLOR));
        ASSERT_NE(picker, nullptr);
        shownColor = picker->GetColor();
        defaultColor = picker->GetDefaultColor();
        shownWidth = dialog.m_slider.m_nPos;
        sliderMax = dialog.m_slider.m_nMax;
        kinds = static_cast<CComboBox*>(d.GetDlgItem(COutlineProperties::IDC_KIND))->GetCount();
        head = dialog.m_head.ShownText();
        ClickItem(d, COutlineProperties::IDC_COLOR);
        // The enumerator is used as the position in the list, so the entries must stand in the
        // order of the enumeration.
        ChooseEntry(d, COutlineProperties::IDC_KIND, COutlineProperties::SOFT_OUTLINE);
        CWnd* slider = d.GetDlgItem(COutlineProperties::IDC_WIDTH);
        slider->SetFocus();
        // Page Down and the right arrow together move the slider by eleven, from 20 to the 31
        // expected below.
        VsTestKey(slider->m_hWnd, VK_NEXT);
        VsTestKey(slider->m_hWnd, VK_RIGHT);
        ClickItem(d, IDOK);
    });
    VsSetKitColorPopupHook(savedHook);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(shownColor, RGB(0, 0, 0));
    EXPECT_EQ(defaultColor, RGB(0, 0, 0));
    EXPECT_EQ(shownWidth, 20);
    EXPECT_EQ(sliderMax, 100);
    EXPECT_EQ(kinds, 5);
    EXPECT_EQ(head, CString(u"Outline"));
    EXPECT_EQ(title, CString(u"Outline"));
    EXPECT_EQ(popupStart, RGB(0, 0, 0));
    EXPECT_EQ(dialog.m_color, RGB(10, 200, 30));
    EXPECT_EQ(dialog.m_kind, COutlineProperties::SOFT_OUTLINE);
    EXPECT_EQ(dialog.m_width, 31);
}

// Changes the kind and the slider and then cancels. The three members must still hold what the
// opener put in, so the dialog may copy its controls into them only on OK.
TEST_F(OutlinePropertiesTest, CancelKeepsTheValuesTheOpenerGave)
{
    COutlineProperties dialog;
    dialog.m_kind = COutlineProperties::THICK_OUTLINE;
    dialog.m_color = RGB(1, 2, 3);
    dialog.m_width = 55;
    const VsKitColorPopupHook savedHook = VsSetKitColorPopupHook([](COLORREF, COLORREF& chosen) {
        chosen = RGB(200, 0, 0);
        return true;
    });
    int shownWidth = -1;
    const INT_PTR result = RunWith(dialog, [&](CDialog& d) {
        // Read before any key, to show that the slider opens at the opener's 55 and not at the
        // default of 20.
        shownWidth = dialog.m_slider.m_nPos;
        ChooseEntry(d, COutlineProperties::IDC_KIND, 0);
        CWnd* slider = d.GetDlgItem(COutlineProperties::IDC_WIDTH);
        slider->SetFocus();
        VsTestKey(slider->m_hWnd, VK_PRIOR);
        ClickItem(d, IDCANCEL);
    });
    VsSetKitColorPopupHook(savedHook);
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(shownWidth, 55);
    EXPECT_EQ(dialog.m_kind, COutlineProperties::THICK_OUTLINE);
    EXPECT_EQ(dialog.m_color, RGB(1, 2, 3));
    EXPECT_EQ(dialog.m_width, 55);
}

}  // namespace canvas_settings_dialogs_test
