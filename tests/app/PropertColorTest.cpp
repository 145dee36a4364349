// The Options pane over a capture document and its canvas view, driven
// through its controls: effects rerun the chain, the resize variants and
// their dialog and slider buttons, the presets and their file, the automatic
// save's name and controls, edit mode, and the picked colour.
#include "animation/UserDiffData.h"
#include "app/CapturePreset.h"
#include "app/NameDlg.h"
#include "app/PropertColor.h"
#include "app/VistrelApp.h"
#include "controls/ResizeDlg.h"

#include "MainFrameFixture.h"
#include "common/ScratchFolder.h"
#include "controls/DialogDriving.h"
#include "tests/app/ApplicationServices.h"
#include "view/ViewFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>

namespace propert_color_test {

using P = CPropertColor;

// Binary mode keeps the bytes as stored. A file that cannot be opened gives an empty string, so a
// comparison with expected bytes fails rather than crashes.
std::string FileBytes(const CString& path)
{
    std::ifstream in(path.ToUtf8(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs action while hands answer every dialog it opens.
void RunWithHook(std::function<void(CDialog&)> hands, const std::function<void()>& action)
{
    // The pump lets the dialog handle its waiting messages before hands clicks or types. The
    // lambda holds references to this call's arguments, so the earlier hook must be back in place
    // before the function returns.
    const VsDialogHook saved = VsSetDialogHook([&](CDialog& d) {
        VsTestPumpMessages();
        hands(d);
    });
    action();
    VsSetDialogHook(saved);
}

// Builds a document with a known capture, a view, and the pane inside a visible host window, then
// lets each test click the pane's controls and read the document, the application flags or the
// controls back. The order in SetUp matters: the documents folder is redirected first, BeforePane
// then puts files in place, and the pane is created and attached to the document last.
class PropertColorTest : public viewtest::ViewFixture {
protected:
    void SetUp() override
    {
        CUserDiffData::SetDocumentsFolderOverride(scratch.ChildC("docs"));
        BeforePane();
        viewtest::ViewFixture::SetUp();
        app = TestVistrelApp();
        // The application object is not the fixture's own, so its flags would leak into later
        // tests. TearDown puts them back by index, so both lists must keep the same order.
        saved = {app->m_bAutoRestore, app->m_bSendClipboard, app->m_bSendDisk, app->m_bDrag};
        app->m_bSendClipboard = 0;
        // A 60 x 40 capture: a dark square on light grey.
        std::vector<BYTE> rgb(60 * 40 * 3, 200);
        // Three bytes per pixel, row by row: the first dark byte, at x 20 and y 10, is (10 * 60 +
        // 20) * 3 = 1860. The square covers 20 x 20 pixels, x 20 to 39 and y 10 to 29.
        for (int y = 10; y < 30; ++y)
            for (int x = 20; x < 40; ++x)
                for (int c = 0; c < 3; ++c) rgb[(size_t(y) * 60 + x) * 3 + c] = 40;
        doc->SetCaptureImage(rgb.data(), 60, 40);
        ASSERT_TRUE(host.CreateEx(0, nullptr, u"Options", WS_POPUP | WS_VISIBLE, 820, 0, 260, 760, nullptr, nullptr));
        ASSERT_TRUE(pane.Create(&host));
        pane.ShowWindow(SW_SHOW);
        // Attached only after the capture is in the document and the controls exist, so the pane
        // starts from a complete state.
        pane.SetDocument(view, doc);
        VsTestPumpMessages();
    }
    void TearDown() override
    {
        // The pane goes before its host, and both go before the base class tears down its part.
        // The handle checks matter because TearDown also runs when an assertion in SetUp failed,
        // and then either window may not exist.
        if (pane.m_hWnd) pane.DestroyWindow();
        if (host.m_hWnd) host.DestroyWindow();
        app->m_bAutoRestore = saved[0];
        app->m_bSendClipboard = saved[1];
        app->m_bSendDisk = saved[2];
        app->m_bDrag = saved[3];
        viewtest::ViewFixture::TearDown();
        CUserDiffData::SetDocumentsFolderOverride(CString());
    }
    // Tests start in capture mode, with EditMode 0, and those that need edit mode click its
    // button, which makes it 1.
    void PrepareDocument(CVistrelDoc& document) override { document.EditMode = 0; }
    // What lies in the user's folders before the pane is made.
    virtual void BeforePane() {}

    // A missing control counts as hidden. IsWindowVisible also needs every parent to be visible,
    // which is why SetUp shows both the host and the pane.
    bool Visible(int id) { return pane.GetDlgItem(id) && pane.GetDlgItem(id)->IsWindowVisible(); }
    bool Enabled(int id) { return pane.GetDlgItem(id) && pane.GetDlgItem(id)->IsWindowEnabled(); }
    // There is no null check here, so the id must belong to a button that exists in the pane.
    bool Checked(int id) { return static_cast<CButton*>(pane.GetDlgItem(id))->GetCheck() == BST_CHECKED; }
    CString Text(int id)
    {
        CString text;
        pane.GetDlgItemText(id, text);
        return text;
    }
    CComboBox* Presets() { return static_cast<CComboBox*>(pane.GetDlgItem(P::IDC_PRESETS)); }
    // SetCurSel does not notify the parent, so the WM_COMMAND that a user's choice would cause is
    // sent by hand, with the control id in the low word, CBN_SELCHANGE in the high word and the
    // combo box's handle in lParam. It is sent even when the index was already selected.
    void Choose(int index)
    {
        Presets()->SetCurSel(index);
        pane.SendMessage(WM_COMMAND, MAKEWPARAM(P::IDC_PRESETS, CBN_SELCHANGE),
                         reinterpret_cast<LPARAM>(Presets()->m_hWnd));
    }
    CSize Output() const { return CSize(doc->OutputWidth, doc->OutputHeight); }

    // Declared before the windows, so it is destroyed after them.
    ScratchFolder scratch;
    CVistrelApp* app = nullptr;
    std::array<int, 4> saved{};
    CWnd host;
    CPropertColor pane;
};

TEST_F(PropertColorTest, EveryBoxWritesItsSettingAndTheEffectsRerunTheChain)
{
    // Each case ties a box to the integer it writes. The first eight belong to the document and
    // must rerun the chain; the last four are application flags and must leave the output alone.
    struct Case {
        int id;
        int* setting;
        bool reprocesses;
    };
    const Case cases[] = {
        {P::IDC_BORDER, &doc->CaptureBorder, true},         {P::IDC_SHADOW, &doc->CaptureShadow, true},
        {P::IDC_BUTTONIZE, &doc->CaptureButtonize, true},   {P::IDC_FEATHER, &doc->CaptureFeather, true},
        {P::IDC_AUTOCROP, &doc->CaptureTightCrop, true},    {P::IDC_SHARPEN, &doc->CaptureSharpen, true},
        {P::IDC_CRISP, &doc->CaptureDetail, true},          {P::IDC_PHOTO_FILTERS, &doc->CapturePhotoFilter, true},
        {P::IDC_RESTORE, &app->m_bAutoRestore, false},      {P::IDC_SEND_CLIPBOARD, &app->m_bSendClipboard, false},
        {P::IDC_DRAG, &app->m_bDrag, false},                {P::IDC_SEND_DISK, &app->m_bSendDisk, false},
    };
    for (const Case& c : cases) {
        const int before = *c.setting;
        // A rerun of the chain makes a new output; the old one is marked to tell.
        doc->OutputImage.assign(doc->OutputImage.size(), 7);
        ClickItem(pane, c.id);
        // The settings are plain 0 or 1: from 0, the first click must store 1 and the second 0
        // again. The box must agree with the stored value.
        EXPECT_EQ(*c.setting, !before) << c.id;
        EXPECT_EQ(Checked(c.id), *c.setting != 0) << c.id;
        // One byte other than 7 is enough to prove a new output, since the capture itself holds
        // only the values 200 and 40.
        const bool rerun = std::any_of(doc->OutputImage.begin(), doc->OutputImage.end(), [](BYTE b) { return b != 7; });
        EXPECT_EQ(rerun, c.reprocesses) << c.id;
        // The second click undoes the first, so effects do not pile up from one case to the next.
        ClickItem(pane, c.id);
        EXPECT_EQ(*c.setting, before) << c.id;
    }
    // Feather leaves no room for the shadow and the button's bevel.
    ClickItem(pane, P::IDC_FEATHER);
    EXPECT_FALSE(Enabled(P::IDC_SHADOW));
    EXPECT_FALSE(Enabled(P::IDC_BUTTONIZE));
    ClickItem(pane, P::IDC_FEATHER);
    EXPECT_TRUE(Enabled(P::IDC_SHADOW));
    // The border and the shadow widen the output.
    const CSize plain = Output();
    ClickItem(pane, P::IDC_BORDER);
    ClickItem(pane, P::IDC_SHADOW);
    EXPECT_GT(Output().cx, plain.cx);
    EXPECT_GT(Output().cy, plain.cy);
}

TEST_F(PropertColorTest, APictureTogglesTheBoxBesideIt)
{
    // The picture ids run on from IDC_PICTURE_FIRST in the order border, shadow, buttonize,
    // feather, auto crop. A change in that order would pair a picture with the wrong box.
    const struct {
        int picture;
        int box;
        int* setting;
    } cases[] = {
        {P::IDC_PICTURE_FIRST + 0, P::IDC_BORDER, &doc->CaptureBorder},
        {P::IDC_PICTURE_FIRST + 1, P::IDC_SHADOW, &doc->CaptureShadow},
        {P::IDC_PICTURE_FIRST + 2, P::IDC_BUTTONIZE, &doc->CaptureButtonize},
        {P::IDC_PICTURE_FIRST + 3, P::IDC_FEATHER, &doc->CaptureFeather},
        {P::IDC_PICTURE_FIRST + 4, P::IDC_AUTOCROP, &doc->CaptureTightCrop},
    };
    // Sharpen has no picture in the table. Switching it on first shows whether a picture click
    // disturbs a setting that is not its own.
    ClickItem(pane, P::IDC_SHARPEN);
    for (const auto& c : cases) {
        ClickItem(pane, c.picture);
        EXPECT_EQ(*c.setting, 1) << c.picture;
        EXPECT_TRUE(Checked(c.box)) << c.picture;
        ClickItem(pane, c.picture);
        EXPECT_EQ(*c.setting, 0) << c.picture;
    }
    // A box set before the pictures were clicked stays.
    EXPECT_EQ(doc->CaptureSharpen, 1);
    // Each picture is the program's own bitmap with its box's text as tip.
    EXPECT_EQ(pane.m_pictures[1].GetBitmapId(), 23332u);
    EXPECT_EQ(pane.m_btnSaveNow.GetBitmapId(), 143u);
}

TEST_F(PropertColorTest, AtMostOneResizeVariantIsOn)
{
    struct Step {
        int click;
        int a, b, c;
    };
    // The steps build on each other. Choosing B must switch A off, and choosing C must switch B
    // off. The second click on C leaves all three off, so having no variant is allowed.
    const Step steps[] = {
        {P::IDC_RESIZE_A, 1, 0, 0},
        {P::IDC_RESIZE_B, 0, 1, 0},
        {P::IDC_RESIZE_C, 0, 0, 1},
        {P::IDC_RESIZE_C, 0, 0, 0},
    };
    for (const Step& s : steps) {
        ClickItem(pane, s.click);
        EXPECT_EQ(doc->CaptureResize, s.a) << s.click;
        EXPECT_EQ(doc->Resize2On, s.b) << s.click;
        EXPECT_EQ(doc->Resize3On, s.c) << s.click;
        // A variant's "..." and slider button are enabled with it.
        EXPECT_EQ(Enabled(P::IDC_RESIZE_A_EDIT), s.a == 1);
        EXPECT_EQ(Enabled(P::IDC_PERCENT_B), s.b == 1);
    }
}

TEST_F(PropertColorTest, VariantBsSettingsAndSliderButtonAreItsOwn)
{
    // A and C get percentages different from anything B is given below, so a write that reaches
    // the wrong variant shows up.
    doc->ResizePercent = 50;
    doc->Resize3Percent = 70;
    doc->Resize3Type = 0;
    // B must be on first, since its edit button and its slider button are enabled only with it.
    ClickItem(pane, P::IDC_RESIZE_B);
    // "Resize Settings" of B: 40 % with bicubic, then OK.
    RunWithHook([&](CDialog& d) {
        ClickItem(d, CResizeDlg::IDC_MODE_PERCENT);
        TypeInto(d, CResizeDlg::IDC_PERCENT, u"40");
        ClickItem(d, CResizeDlg::IDC_FILTER_BICUBIC);
        ClickItem(d, IDOK);
    }, [&] { ClickItem(pane, P::IDC_RESIZE_B_EDIT); });
    EXPECT_EQ(doc->Resize2Type, 0);
    EXPECT_EQ(doc->Resize2Percent, 40);
    EXPECT_EQ(doc->Resize2Filter, 1);
    EXPECT_EQ(pane.m_percentB.m_nPercent, 40);
    EXPECT_EQ(Text(P::IDC_RESIZE_B), CString(u"Percent: 40%"));
    // 40% of the 60 x 40 capture is 24 x 16, so the new percentage has already gone through the
    // chain.
    EXPECT_EQ(Output(), CSize(24, 16));

    // The slider button's release (message 2025) takes B's new percent only.
    pane.m_percentB.m_nPercent = 25;
    // lParam names the slider button that was released, and the pane reads the percentage from
    // that button's own member. 25% of 60 x 40 is 15 x 10.
    pane.SendMessage(WM_SLIDER_POPUP_END, 0, P::IDC_PERCENT_B);
    EXPECT_EQ(doc->Resize2Percent, 25);
    EXPECT_EQ(doc->ResizePercent, 50);
    EXPECT_EQ(doc->Resize3Percent, 70);
    EXPECT_EQ(Output(), CSize(15, 10));
    EXPECT_EQ(Text(P::IDC_RESIZE_B), CString(u"Percent: 25%"));

    // Cancel changes nothing; a box type hides the slider button.
    RunWithHook([&](CDialog& d) {
        ClickItem(d, CResizeDlg::IDC_MODE_BOX);
        ClickItem(d, IDCANCEL);
    }, [&] { ClickItem(pane, P::IDC_RESIZE_B_EDIT); });
    // The box mode was clicked in the dialog, but Cancel must keep that choice out of the
    // document, so the type is still 0.
    EXPECT_EQ(doc->Resize2Type, 0);
    RunWithHook([&](CDialog& d) {
        ClickItem(d, CResizeDlg::IDC_MODE_BOX);
        TypeInto(d, CResizeDlg::IDC_WIDTH, u"30");
        TypeInto(d, CResizeDlg::IDC_HEIGHT, u"30");
        ClickItem(d, IDOK);
    }, [&] { ClickItem(pane, P::IDC_RESIZE_B_EDIT); });
    EXPECT_EQ(Text(P::IDC_RESIZE_B), CString(u"Fit to (30,30)"));
    EXPECT_FALSE(Visible(P::IDC_PERCENT_B));
    // The slider button is hidden for each variant separately: B's box type leaves A's button in
    // place.
    EXPECT_TRUE(Visible(P::IDC_PERCENT_A));
}

TEST(PropertColorCaptions, EachResizeTypeHasItsCaption)
{
    struct Case {
        int type;
        const char16_t* caption;
    };
    // The type decides which numbers appear: 0 uses the percentage, 1 the width, 2 the height, 3
    // and 4 both sizes. A type outside these, such as 7, gives an empty caption instead of a wrong
    // one.
    for (const Case& c : {Case{0, u"Percent: 50%"}, Case{1, u"Max Width: 640"}, Case{2, u"Max Height: 480"},
                          Case{3, u"Fit to (640,480)"}, Case{4, u"Resize (640x480)"}, Case{7, u""}})
        EXPECT_EQ(CPropertColor::ResizeCaption(c.type, 50, 640, 480), CString(c.caption)) << c.type;
}

// The endings jpg, png and bmp are kept and put in lower case, while the rest of the path keeps
// its case. Any other ending, or none, gets .bmp added after it rather than in its place, so
// shot.tiff becomes shot.tiff.bmp.
TEST(PropertColorAutoSave, TheChosenNameEndsInAFormatTheSaveWrites)
{
    struct Case {
        const char16_t* chosen;
        const char16_t* stored;
    };
    const Case cases[] = {
        {u"/home/u/Shots/shot.JPG", u"/home/u/Shots/shot.jpg"},
        {u"/home/u/Shots/shot.Png", u"/home/u/Shots/shot.png"},
        {u"/home/u/Shots/shot.bmp", u"/home/u/Shots/shot.bmp"},
        {u"/home/u/Shots/shot", u"/home/u/Shots/shot.bmp"},
        {u"/home/u/Shots/shot.tiff", u"/home/u/Shots/shot.tiff.bmp"},
        // Another three-letter ending no longer loses its letters.
        {u"/home/u/Shots/shot.gif", u"/home/u/Shots/shot.gif.bmp"},
        {u"a.jp", u"a.jp.bmp"},
    };
    for (const Case& c : cases) EXPECT_EQ(CPropertColor::AutoSavePathFor(c.chosen), CString(c.stored)) << c.chosen;
}

TEST_F(PropertColorTest, TheFileButtonStoresTheNameAndSaveNowShowsOnlyWithoutAutomaticSaving)
{
    const CString folder = scratch.ChildC("shots");
    // The folder has to exist before "Save Now!" writes into it further down.
    std::filesystem::create_directories(folder.ToUtf8());
    VsFileDialogRequest asked;
    // The hook stands in for the user: it keeps a copy of the request for the title check below
    // and answers with a .GIF name, which the pane must turn into one ending in .bmp.
    const VsFileDialogHook saved = VsSetFileDialogHook([&](const VsFileDialogRequest& r, VsFileDialogAnswer& a) {
        asked = r;
        a.paths = {folder + u"/Shot.GIF"};
        return true;
    });
    ClickItem(pane, P::IDC_BROWSE_FILE);
    VsSetFileDialogHook(saved);
    EXPECT_EQ(asked.title, CString(u"Increment Save files as"));
    // The application keeps the full path, while the box shows only the file name.
    EXPECT_EQ(app->m_strDiskFilename, folder + u"/Shot.GIF.bmp");
    EXPECT_EQ(Text(P::IDC_FILENAME), CString(u"Shot.GIF.bmp"));

    struct State {
        int disk;
        bool saveNowShown, boxEnabled;
    };
    // The two clicks switch automatic saving on and then off, so the flag has to be 0 on entry.
    // The loop ends with it off, which is what makes "Save Now!" visible for the click that
    // follows.
    for (const State& s : {State{1, false, true}, State{0, true, false}}) {
        ClickItem(pane, P::IDC_SEND_DISK);
        EXPECT_EQ(app->m_bSendDisk, s.disk);
        EXPECT_EQ(Visible(P::IDC_SAVE_NOW), s.saveNowShown) << s.disk;
        EXPECT_EQ(Enabled(P::IDC_FILENAME), s.boxEnabled) << s.disk;
    }
    // "Save Now!" writes the output under the name and shows the next one.
    ClickItem(pane, P::IDC_SAVE_NOW);
    EXPECT_TRUE(std::filesystem::exists((folder + u"/Shot.GIF.bmp").ToUtf8()));
    EXPECT_NE(Text(P::IDC_FILENAME), CString(u"Shot.GIF.bmp"));
    // The next name must already be in its final form: passing it through AutoSavePathFor again
    // changes nothing.
    EXPECT_EQ(Text(P::IDC_FILENAME), CPropertColor::AutoSavePathFor(Text(P::IDC_FILENAME)));
}

TEST_F(PropertColorTest, EditModeLeavesOnlyTheButtonTheFirstHeaderAndShowGui)
{
    auto height = [&] { CRect r; pane.GetWindowRect(&r); return r.Height(); };
    // The control's rectangle comes in screen coordinates and is converted to the pane's, so its
    // bottom can be compared with the pane's height.
    auto bottomOf = [&](int id) { CRect r; pane.GetDlgItem(id)->GetWindowRect(&r); pane.ScreenToClient(&r); return r.bottom; };
    // Measured before the switch, so that leaving edit mode can be checked to restore exactly this
    // height.
    const int fullHeight = height();
    ClickItem(pane, P::IDC_EDIT_MODE);
    ASSERT_EQ(doc->EditMode, 1);
    EXPECT_EQ(Text(P::IDC_EDIT_MODE), CString(u"Finish Editing"));
    // The int() casts give all the elements one type, which a loop over a braced list needs.
    for (int id : {int(P::IDC_EDIT_MODE), int(P::IDC_HEAD_FIRST), int(P::IDC_RESTORE)}) EXPECT_TRUE(Visible(id)) << id;
    for (int id : {int(P::IDC_SEND_CLIPBOARD), int(P::IDC_SEND_DISK), int(P::IDC_FILENAME), int(P::IDC_SAVE_NOW),
                   int(P::IDC_DRAG), int(P::IDC_BORDER), int(P::IDC_PICTURE_FIRST + 4), int(P::IDC_SHARPEN_SLIDER),
                   int(P::IDC_RESIZE_C), int(P::IDC_PERCENT_A), int(P::IDC_PHOTO_FILTERS_EDIT), int(P::IDC_PRESETS),
                   int(P::IDC_ADD_PRESET), int(P::IDC_REMOVE_PRESET), int(P::IDC_HEAD_FIRST + 1),
                   int(P::IDC_HEAD_FIRST + 5)})
        EXPECT_FALSE(Visible(id)) << id;
    // The pane scrolls no further than "Show GUI After Capture".
    EXPECT_GE(height(), bottomOf(P::IDC_RESTORE));
    // Together with the check above, this lets the pane end at most 19 pixels below the bottom of
    // the box.
    EXPECT_LT(height(), bottomOf(P::IDC_RESTORE) + 20);

    ClickItem(pane, P::IDC_EDIT_MODE);
    ASSERT_EQ(doc->EditMode, 0);
    EXPECT_EQ(Text(P::IDC_EDIT_MODE), CString(u"Edit Mode"));
    for (int id : {int(P::IDC_BORDER), int(P::IDC_PRESETS), int(P::IDC_SAVE_NOW), int(P::IDC_HEAD_FIRST + 5)})
        EXPECT_TRUE(Visible(id)) << id;
    EXPECT_EQ(height(), fullHeight);
}

// Puts one preset, "Framed", on disk before the pane is created, so the pane finds it when it
// fills its list.
class PropertColorPresetsTest : public PropertColorTest {
protected:
    void BeforePane() override
    {
        CapturePreset p;
        p.name = u"Framed";
        p.border = 1;
        p.shadow = 1;
        p.sharpenOn = 1;
        p.sharpenAmount = 60;
        // The tests below find the first value in Resize2On and the third in Resize2Percent.
        p.b = {1, 0, 50, 320, 200, 0};
        p.photoFiltersOn = 1;
        p.filters.contrastOn = 1;
        p.filters.contrastAmount = 30;
        ASSERT_TRUE(SaveCapturePresetsFile(CapturePresetsPath(true), {p}));
    }
};

TEST_F(PropertColorPresetsTest, ChoosingAPresetLeavesAutoCropTheLevelsAndTheApplicationsFlags)
{
    // Item 0 is the prompt, so the one stored preset is item 1.
    ASSERT_EQ(Presets()->GetCount(), 2);
    // These values differ from what the preset could be expected to bring. The two application
    // flags are set to opposite values, so neither setting nor clearing both would go unnoticed.
    doc->CaptureTightCrop = 1;
    doc->Levels = 1;
    doc->Levels0 = 20;
    doc->Levels255 = 230;
    app->m_bSendDisk = 1;
    app->m_bDrag = 0;
    Choose(1);
    EXPECT_EQ(doc->CaptureBorder, 1);
    EXPECT_EQ(doc->CaptureShadow, 1);
    EXPECT_EQ(doc->SharpenValue, 60);
    EXPECT_EQ(doc->Resize2On, 1);
    EXPECT_EQ(doc->Resize2Percent, 50);
    EXPECT_EQ(doc->IContrast, 30);
    // The pane's own controls must follow the document, not just the document's fields.
    EXPECT_EQ(pane.m_sliderSharpen.m_nPos, 60);
    EXPECT_EQ(pane.m_percentB.m_nPercent, 50);
    EXPECT_TRUE(Checked(P::IDC_BORDER));
    EXPECT_TRUE(Enabled(P::IDC_SHARPEN_SLIDER));
    EXPECT_EQ(doc->CaptureTightCrop, 1);
    EXPECT_EQ(doc->Levels, 1);
    EXPECT_EQ(doc->Levels0, 20);
    EXPECT_EQ(doc->Levels255, 230);
    EXPECT_EQ(app->m_bSendDisk, 1);
    EXPECT_EQ(app->m_bDrag, 0);
    // The chosen preset shows until the next change.
    EXPECT_EQ(Presets()->GetCurSel(), 1);
    // Any change made by hand means that the settings no longer match the preset, so the list
    // returns to item 0.
    ClickItem(pane, P::IDC_FEATHER);
    EXPECT_EQ(Presets()->GetCurSel(), 0);
    // Item 0 changes nothing.
    doc->CaptureBorder = 0;
    // "Framed" has its border on, so a border that stays 0 shows that item 0 applied no preset at
    // all.
    Choose(0);
    EXPECT_EQ(doc->CaptureBorder, 0);
}

TEST_F(PropertColorPresetsTest, AddedAndRemovedPresetsRewriteTheWholeFile)
{
    ClickItem(pane, P::IDC_CRISP);
    // Written straight to the document: the new preset must take its amount from there when it is
    // added.
    doc->DetailValue = 44;
    const VsDialogHook saved = VsSetDialogHook([&](CDialog& d) {
        VsTestPumpMessages();
        ASSERT_EQ(d.m_nIDTemplate, UINT(CNameDlg::IDD));
        TypeInto(d, CNameDlg::IDC_NAME, u"Mine");
        ClickItem(d, IDOK);
    });
    ClickItem(pane, P::IDC_ADD_PRESET);
    VsSetDialogHook(saved);
    ASSERT_EQ(Presets()->GetCount(), 3);
    EXPECT_EQ(Presets()->GetCurSel(), 2);
    std::vector<CapturePreset> read;
    ASSERT_TRUE(LoadCapturePresetsFile(CapturePresetsPath(), read));
    // The prompt is not stored, so the file holds two presets where the list has three items, and
    // read[1] is list item 2.
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[1].name, CString(u"Mine"));
    EXPECT_EQ(read[1].crispOn, 1);
    EXPECT_EQ(read[1].crispAmount, 44);
    // The explicit length is needed because the literal contains zero bytes, and without it the
    // string would end at the first of them.
    EXPECT_EQ(FileBytes(CapturePresetsPath()).substr(0, 8), std::string("\xF2\xFF\xFF\xFF\x02\0\0\0", 8));

    // Item 0 stays; removing the first preset leaves "Mine".
    Choose(0);
    ClickItem(pane, P::IDC_REMOVE_PRESET);
    EXPECT_EQ(Presets()->GetCount(), 3);
    Choose(1);
    ClickItem(pane, P::IDC_REMOVE_PRESET);
    EXPECT_EQ(Presets()->GetCount(), 2);
    EXPECT_EQ(Presets()->GetCurSel(), 0);
    // The same vector is loaded again and must then hold one preset, so loading replaces the old
    // contents instead of adding to them.
    ASSERT_TRUE(LoadCapturePresetsFile(CapturePresetsPath(), read));
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].name, CString(u"Mine"));
}

// Writes the bytes of a broken presets file directly, before the pane is created, so the pane
// meets the damage on its first load.
class PropertColorDamagedPresetsTest : public PropertColorTest {
protected:
    void BeforePane() override
    {
        const CString path = CapturePresetsPath(true);
        // Version 14, two presets claimed, one name cut short.
        std::ofstream(path.ToUtf8(), std::ios::binary) << std::string("\xF2\xFF\xFF\xFF\x02\0\0\0\xFF\xFE\xFF\x09M\0", 14);
    }
};

TEST_F(PropertColorDamagedPresetsTest, ADamagedFileLeavesOnlyTheFirstEntry)
{
    ASSERT_EQ(Presets()->GetCount(), 1);
    CString text;
    Presets()->GetLBText(0, text);
    EXPECT_EQ(text, CString(u"--Select Preset--"));
    // The preset that was cut short must not survive in part, neither in the list nor in the
    // pane's own collection.
    EXPECT_TRUE(pane.Presets().empty());
}

TEST_F(PropertColorTest, APickedColourIsTheCanvasInCaptureModeAndTheFillInEditMode)
{
    ClickItem(pane, P::IDC_BORDER);
    pane.ApplyPickedColor(RGB(0, 128, 255));
    EXPECT_EQ(doc->CanvasColor, RGB(0, 128, 255));

    // Edit mode: the current object takes the colour, then one undo snapshot.
    ClickItem(pane, P::IDC_EDIT_MODE);
    ASSERT_EQ(doc->EditMode, 1);
    CDrawObject* a = Add(doctest::Shape(10, 10, 40, 40, RGB(255, 0, 0)));
    CDrawObject* b = Add(doctest::Shape(60, 10, 40, 40, RGB(255, 0, 0)));
    // The view and the pane are both told of the current object, as each keeps its own record of
    // it.
    view->SetCurrentObject(a);
    pane.SetCurrentObject(a);
    // Counted after both shapes were added, so only the colour change can raise it, and by exactly
    // one.
    const size_t snapshots = doc->UndoList.size();
    pane.ApplyPickedColor(RGB(1, 2, 3));
    EXPECT_EQ(a->FillColor, RGB(1, 2, 3));
    EXPECT_EQ(b->FillColor, RGB(255, 0, 0));
    EXPECT_EQ(doc->UndoList.size(), snapshots + 1);

    // No current object: every selected object.
    view->SetCurrentObject(nullptr);
    pane.SetCurrentObject(nullptr);
    // With no current object, the view's selection decides what is coloured, so both shapes
    // change.
    view->SelectObjects({a, b});
    pane.ApplyPickedColor(RGB(9, 9, 9));
    EXPECT_EQ(a->FillColor, RGB(9, 9, 9));
    EXPECT_EQ(b->FillColor, RGB(9, 9, 9));

    // An object that left the document is not touched.
    view->ClearSelection();
    // The pane now points to b, the last shape added, and pop_back then takes b out of the
    // document. The pane has to find its object in the document before it uses the pointer. Only a
    // is read afterwards.
    pane.SetCurrentObject(b);
    doc->Objects.pop_back();
    pane.ApplyPickedColor(RGB(4, 4, 4));
    EXPECT_EQ(a->FillColor, RGB(9, 9, 9));
}

TEST_F(PropertColorTest, AClosedDocumentIsLetGoAndTheControlsChangeNothing)
{
    // The fixture's document itself stays alive, so it can be checked that a click on the detached
    // pane does not reach it.
    pane.ForgetDocument(doc);
    EXPECT_EQ(pane.GetAttachedDocument(), nullptr);
    ClickItem(pane, P::IDC_BORDER);
    EXPECT_EQ(doc->CaptureBorder, 0);
    // Attached again, the controls come from the document.
    doc->CaptureShadow = 1;
    pane.SetDocument(view, doc);
    EXPECT_TRUE(Checked(P::IDC_SHADOW));
    // This box was clicked while no document was attached. Attaching must reload it from the
    // document, not keep what the click left behind.
    EXPECT_FALSE(Checked(P::IDC_BORDER));
}

TEST_F(MainFrameTest, TheOptionsPaneHoldsTheSettingsInAScrollingHost)
{
    VsTestPumpMessages();
    CPropertColor* options = GetOptionsPane();
    ASSERT_NE(options, nullptr);
    auto* host = dynamic_cast<CScrollHost*>(Frame()->GetPaneContent(ID_PANE_OPTIONS));
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->GetContent(), options);
    EXPECT_EQ(TestVistrelApp()->m_pPickedColorTarget, options) << "where Color Pick sends its colour";
    // The dialog keeps its 113 x 359 units however small the pane is.
    CRect units(0, 0, 113, 359);
    // MapDialogRect turns dialog units into pixels using the dialog's own font, so the comparison
    // holds whatever size that font has.
    options->MapDialogRect(&units);
    CRect client;
    options->GetClientRect(&client);
    EXPECT_EQ(client.Size(), units.Size());
    // Without a document the controls change nothing.
    EXPECT_EQ(options->GetAttachedDocument(), nullptr);
    // With no document attached, the click handler has nothing to write to, and the pane must
    // simply stay up.
    ClickItem(*options, CPropertColor::IDC_BORDER);
    EXPECT_TRUE(options->IsWindowVisible());
}

}  // namespace propert_color_test
