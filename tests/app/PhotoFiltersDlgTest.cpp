// The photo-filter dialog filled through its controls, its presets file and
// the preset name prompt.
#include "animation/UserDiffData.h"
#include "app/FilterPreset.h"
#include "app/NameDlg.h"
#include "app/PhotoFiltersDlg.h"
#include "document/VistrelDoc.h"

#include "controls/DialogDriving.h"
#include "common/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace photo_filters_dlg_test {

// Reads in binary so that no line-end translation alters the bytes being compared. A file that
// can't be opened gives an empty string, not an error.
std::string FileBytes(const CString& path)
{
    std::ifstream in(path.ToUtf8(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The presets file is found through the documents folder, which is overridden with a folder under
// scratch. The override is set by a static call and would outlast the fixture, so TearDown sets it
// again while scratch still exists.
class PhotoFiltersTest : public ::testing::Test {
protected:
    void SetUp() override { CUserDiffData::SetDocumentsFolderOverride(scratch.ChildC("docs")); }
    void TearDown() override { CUserDiffData::SetDocumentsFolderOverride(CString()); }
    // The tests below rely on these numbers: contrast -40, gamma 2.0 and input levels 12 and 240
    // come back as slider positions and document values.
    FilterPreset Sample(const char16_t* name) const
    {
        FilterPreset p;
        p.name = name;
        p.filters.contrastOn = 1;
        p.filters.contrastAmount = -40;
        p.filters.gammaOn = 1;
        p.filters.gamma = 2.0;
        p.filters.boostAmount = 90;
        p.levelsOn = 1;
        p.inputDark = 12;
        p.inputLight = 240;
        return p;
    }
    ScratchFolder scratch;
};

TEST(PhotoFiltersGamma, SliderPositionsAndGammaMapBothWays)
{
    struct Case {
        int position;
        double gamma;
    };
    // The scale bends at position 100. Up to there gamma is position / 100, so 50 gives 0.5; above
    // it each 50 steps add 1, so 125 gives 1 + 25 / 50 = 1.5 and 200 gives 3.0.
    for (const Case& c : {Case{150, 2.0}, Case{50, 0.5}, Case{100, 1.0}, Case{200, 3.0}, Case{0, 0.0}, Case{125, 1.5}}) {
        EXPECT_DOUBLE_EQ(CPhotoFiltersDlg::GammaOfPosition(c.position), c.gamma);
        EXPECT_EQ(CPhotoFiltersDlg::PositionOfGamma(c.gamma), c.position);
    }
    // Out of range stays on the slider.
    EXPECT_EQ(CPhotoFiltersDlg::PositionOfGamma(9.0), 200);
    EXPECT_EQ(CPhotoFiltersDlg::PositionOfGamma(-1.0), 0);
}

TEST_F(PhotoFiltersTest, TheFileRoundTripsAndItsBytesFollowTheRecordLayout)
{
    // Both names have four letters, so each record takes 68 bytes and the file 4 + 2 * 68 = 140. A
    // name of another length would shift the offsets checked below.
    const std::vector<FilterPreset> presets{Sample(u"Warm"), Sample(u"Cold")};
    const CString path = FilterPresetsPath(true);
    ASSERT_FALSE(path.IsEmpty());
    ASSERT_TRUE(SaveFilterPresetsFile(path, presets));
    const std::string bytes = FileBytes(path);
    // Count, then per record: the name in UTF-16 behind its marker and
    // length, 4 flags, the gamma, 8 more numbers.
    ASSERT_EQ(bytes.size(), 4u + 2 * (4 + 8 + 16 + 8 + 32));
    // The lengths are passed explicitly because the expected bytes contain zeros, which would
    // otherwise end the string early.
    EXPECT_EQ(bytes.substr(0, 4), std::string("\x02\x00\x00\x00", 4));
    EXPECT_EQ(bytes.substr(4, 12), std::string("\xFF\xFE\xFF\x04W\0a\0r\0m\0", 12));
    // Contrast on, then the gamma 2.0 as a little-endian double.
    EXPECT_EQ(bytes.substr(16, 4), std::string("\x01\x00\x00\x00", 4));
    // The first record starts at 4, its name ends at 16 and its four flags end at 32, where the
    // gamma begins. Of the eight bytes of 2.0 only the highest is not zero.
    EXPECT_EQ(bytes.substr(32, 8), std::string("\0\0\0\0\0\0\0\x40", 8));
    std::vector<FilterPreset> read;
    ASSERT_TRUE(LoadFilterPresetsFile(path, read));
    EXPECT_EQ(read, presets);
}

TEST_F(PhotoFiltersTest, ADamagedFileLeavesOnlyTheFirstEntryAndTheListUntouched)
{
    const CString path = FilterPresetsPath(true);
    // In turn: a huge count with no records behind it, a count of one with its record cut short,
    // half a count, and an empty file.
    for (const std::string& damage : {std::string("\xFF\xFF\xFF\x7F", 4), std::string("\x01\x00\x00\x00\x05Wa", 7),
                                      std::string("\x03\x00", 2), std::string()}) {
        std::ofstream(path.ToUtf8(), std::ios::binary | std::ios::trunc) << damage;
        // The list starts filled so that a failed load which cleared it or added a partial record
        // would show.
        std::vector<FilterPreset> presets{Sample(u"Kept")};
        EXPECT_FALSE(LoadFilterPresetsFile(path, presets));
        ASSERT_EQ(presets.size(), 1u);
        EXPECT_EQ(presets[0].name, CString(u"Kept"));

        // The dialog must still open over the damaged file, offering just the fixed item that
        // stands before the presets.
        CPhotoFiltersDlg dialog;
        int entries = 0;
        RunWith(dialog, [&](CDialog& d) {
            entries = static_cast<CComboBox*>(d.GetDlgItem(CPhotoFiltersDlg::IDC_PRESETS))->GetCount();
            ClickItem(d, IDCANCEL);
        });
        EXPECT_EQ(entries, 1);
    }
}

TEST_F(PhotoFiltersTest, PresetsAddedThenCancelLeaveTheFileAsItWas)
{
    const CString path = FilterPresetsPath(true);
    ASSERT_TRUE(SaveFilterPresetsFile(path, {Sample(u"Warm")}));
    const std::string before = FileBytes(path);
    CPhotoFiltersDlg dialog;
    int entries = 0;
    // One hook serves both dialogs. Clicking Add opens the name prompt, which enters the hook
    // again before the click returns, and the template ID tells the two apart.
    const VsDialogHook saved = VsSetDialogHook([&](CDialog& d) {
        VsTestPumpMessages();
        if (d.m_nIDTemplate == CNameDlg::IDD) {
            TypeInto(d, CNameDlg::IDC_NAME, u"Mine");
            ClickItem(d, IDOK);
            return;
        }
        ClickItem(d, CPhotoFiltersDlg::IDC_ADD);
        ClickItem(d, CPhotoFiltersDlg::IDC_ADD);
        entries = static_cast<CComboBox*>(d.GetDlgItem(CPhotoFiltersDlg::IDC_PRESETS))->GetCount();
        ClickItem(d, IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // The hook captures locals of this test by reference, so the earlier one is put back before
    // they go out of scope.
    VsSetDialogHook(saved);
    // The fixed first item, Warm from the file, and two presets both named Mine: an equal name
    // adds an entry and does not replace one.
    EXPECT_EQ(entries, 4);
    EXPECT_EQ(FileBytes(path), before);
}

TEST_F(PhotoFiltersTest, AddThenOkWritesTheFileWithTheDialogsValues)
{
    CVistrelDoc doc;
    CPhotoFiltersDlg dialog;
    // With a document attached, the dialog's changes go to it as well as to the preset.
    dialog.m_pDoc = &doc;
    dialog.m_bContrast = 1;
    dialog.m_nContrast = 30;
    const VsDialogHook saved = VsSetDialogHook([&](CDialog& d) {
        VsTestPumpMessages();
        if (d.m_nIDTemplate == CNameDlg::IDD) {
            CString proposed;
            d.GetDlgItemText(CNameDlg::IDC_NAME, proposed);
            EXPECT_EQ(proposed, CString(u"New Preset"));
            TypeInto(d, CNameDlg::IDC_NAME, u"Punchy");
            ClickItem(d, IDOK);
            return;
        }
        // The contrast slider shows amount + 127.
        EXPECT_EQ(dialog.m_sliderContrast.m_nPos, 157);
        // Ticked before Add so that the new preset holds it. The same tick reaches the document as
        // BlackWhite.
        ClickItem(d, CPhotoFiltersDlg::IDC_DESATURATE);
        ClickItem(d, CPhotoFiltersDlg::IDC_ADD);
        ClickItem(d, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    VsSetDialogHook(saved);
    // Every change is already in the document.
    EXPECT_EQ(doc.BlackWhite, 1);
    EXPECT_EQ(doc.IContrast, 30);
    std::vector<FilterPreset> read;
    ASSERT_TRUE(LoadFilterPresetsFile(FilterPresetsPath(), read));
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].name, CString(u"Punchy"));
    EXPECT_EQ(read[0].filters.contrastOn, 1);
    EXPECT_EQ(read[0].filters.contrastAmount, 30);
    EXPECT_EQ(read[0].filters.desaturateOn, 1);
}

TEST_F(PhotoFiltersTest, ChoosingAPresetSetsTheSlidersAndPreviewsAndItemZeroChangesNothing)
{
    ASSERT_TRUE(SaveFilterPresetsFile(FilterPresetsPath(true), {Sample(u"Warm")}));
    CVistrelDoc doc;
    CPhotoFiltersDlg dialog;
    dialog.m_pDoc = &doc;
    dialog.TakeFrom(doc);
    int gammaPos = -1, contrastPos = -1, darkPos = -1;
    RunWith(dialog, [&](CDialog& d) {
        auto* list = static_cast<CComboBox*>(d.GetDlgItem(CPhotoFiltersDlg::IDC_PRESETS));
        list->SetCurSel(0);
        // Selecting an item from code sends no CBN_SELCHANGE to the parent, so the test sends the
        // message a user's choice would cause.
        d.SendMessage(WM_COMMAND, MAKEWPARAM(CPhotoFiltersDlg::IDC_PRESETS, CBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(list->m_hWnd));
        EXPECT_EQ(doc.Contrast, 0);
        // Item 0 is the fixed entry, so the first preset in the file is item 1.
        list->SetCurSel(1);
        d.SendMessage(WM_COMMAND, MAKEWPARAM(CPhotoFiltersDlg::IDC_PRESETS, CBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(list->m_hWnd));
        gammaPos = dialog.m_sliderGamma.m_nPos;
        contrastPos = dialog.m_sliderContrast.m_nPos;
        darkPos = dialog.m_sliderInputDark.m_nPos;
        ClickItem(d, IDOK);
    });
    // Gamma 2.0 sits at 100 + 50 = 150, contrast -40 at -40 + 127 = 87, and the input level is its
    // own position.
    EXPECT_EQ(gammaPos, 150);
    EXPECT_EQ(contrastPos, 87);
    EXPECT_EQ(darkPos, 12);
    EXPECT_EQ(doc.Contrast, 1);
    EXPECT_EQ(doc.IContrast, -40);
    EXPECT_DOUBLE_EQ(doc.DGamma, 2.0);
    EXPECT_EQ(doc.Levels0, 12);
    EXPECT_EQ(doc.Levels255, 240);
}

TEST_F(PhotoFiltersTest, TheGammaSliderAt150GivesGammaTwoAndTheEditFollowsTheCheckBox)
{
    CVistrelDoc doc;
    CPhotoFiltersDlg dialog;
    dialog.m_pDoc = &doc;
    bool editBefore = true, editAfter = false;
    RunWith(dialog, [&](CDialog& d) {
        editBefore = d.GetDlgItem(CPhotoFiltersDlg::IDC_GAMMA)->IsWindowEnabled() != FALSE;
        ClickItem(d, CPhotoFiltersDlg::IDC_GAMMA_ON);
        editAfter = d.GetDlgItem(CPhotoFiltersDlg::IDC_GAMMA)->IsWindowEnabled() != FALSE;
        dialog.m_sliderGamma.SetFocus();
        // Set one step short so that the last step comes from a real key press, which takes the
        // same way as a user's change: 149 becomes 150, which is gamma 2.0.
        dialog.m_sliderGamma.SetPos(149);
        VsTestKey(dialog.m_sliderGamma.m_hWnd, VK_RIGHT);
        VsTestPumpMessages(20);
        ClickItem(d, IDOK);
    });
    EXPECT_FALSE(editBefore);
    EXPECT_TRUE(editAfter);
    EXPECT_DOUBLE_EQ(dialog.m_dGamma, 2.0);
    EXPECT_EQ(doc.Gamma, 1);
    EXPECT_DOUBLE_EQ(doc.DGamma, 2.0);
}

}  // namespace photo_filters_dlg_test
