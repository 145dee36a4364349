// The effect-graph dialog over the real engine, driven through its controls:
// the list and its labels, the heads it reads, previews per choice, panel
// change and preview notice, the full run with its resampling and alpha
// rules, the abort, Import and Edit.

#include "effects/TorvaneDlg.h"

#include "engine/TorvaneApi.h"

#include "common/ScratchFolder.h"
#include "animation/UserDiffData.h"
#include "common/PumpUntil.h"
#include "controls/DialogDriving.h"
#include "effects/EditTorvaneDlg.h"
#include "platform/desktop/ShellOpen.h"
#include "platform/framework/MessageBox.h"
#include "platform/framework/Paths.h"
#include "platform/framework/Profile.h"
#include "platform/framework/Time.h"
#include "platform/windowing/FileDialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace torvane_dlg_test {

namespace fs = std::filesystem;

// Runs CTorvaneDlg modally in a scratch program and documents folder, sends it clicks and messages
// as a user would, and compares what it shows, saves and returns with expected values. The fixture
// redirects both folders and the message box before a test and puts them back afterwards. A test
// places effect files with Put, hands the dialog a picture with Prepare, then acts inside the
// callback given to RunWith, while the windows exist. What the callback reads is kept in locals
// and mostly checked after the dialog has closed. Message boxes go through the globals below,
// which SetUp resets.
std::vector<CString> g_messages;
int g_answer = IDOK;
// Stands in for the message box. It is a plain function with no fixture at hand, so the text goes
// out and the answer comes in through globals. The text is kept but not the title, and the same
// g_answer is returned for each box until a test changes it.
int RecordMessage(const CString& text, const CString&, UINT)
{
    g_messages.push_back(text);
    return g_answer;
}

// Reads in binary mode so that the bytes compare exactly. A file that cannot be opened gives an
// empty string rather than an error, so a test that cuts pieces out of the result checks its size
// first.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Builds a four-byte-per-pixel picture whose parts can be told apart: the first byte rises from 0
// to 255 across, the third from 0 to 255 downwards, and the second is a checkerboard of 4-pixel
// squares that a blur visibly changes. Both sides must be at least 2, since the ramps divide by
// width - 1 and height - 1.
std::vector<BYTE> Picture(int width, int height)
{
    std::vector<BYTE> p(size_t(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            BYTE* q = &p[(size_t(y) * width + x) * 4];
            q[0] = BYTE(x * 255 / (width - 1));
            q[1] = BYTE((x / 4 + y / 4) % 2 ? 220 : 30);
            q[2] = BYTE(y * 255 / (height - 1));
            // Alpha runs from 40 to 239 and differs between neighbours, so a run that wrote a
            // constant alpha, or moved it by a pixel, would fail the alpha check of the full-run
            // test.
            q[3] = BYTE(40 + (x * 3 + y) % 200);
        }
    return p;
}

class TorvaneDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The real program folder has to be read before the next lines redirect it; afterwards
        // VsProgramFolder would give the scratch folder and Shipped would look for its effects
        // there.
        realProgram = VsProgramFolder().ToUtf8();
        CUserDiffData::SetDocumentsFolderOverride(scratch.ChildC("docs"));
        VsSetProgramFolder(scratch.ChildC("prog"));
        oldBox = VsSetMessageBoxHandler(&RecordMessage);
        g_messages.clear();
        g_answer = IDOK;
    }
    void TearDown() override
    {
        // The hooks may hold lambdas that refer to locals of the test body, so they must not stay
        // installed for the next test. The folder overrides and the opener are process-wide too
        // and are reset for the same reason.
        VsSetDialogHook(nullptr);
        VsSetFileDialogHook(nullptr);
        VsSetMessageBoxHandler(oldBox);
        CShellOpen::SetOpenerForTests(CString());
        CUserDiffData::SetDocumentsFolderOverride(CString());
        VsSetProgramFolder(CString());
    }
    static std::string Fixture(const std::string& name) { return std::string(TORVANE_TEST_EFFECTS) + "/" + name; }
    std::string Shipped(const std::string& name) const { return realProgram + "/Torvane/" + name; }
    // Copies an effect file into the factory (or user) folder of a category under a name.
    void Put(const std::string& from, const std::string& name, bool user = false,
             const std::string& category = "Torvane")
    {
        // Both paths lie under the roots that SetUp gave to the dialog: "docs" for user effects,
        // with a Vistrel5 level in between, and "prog" for factory ones. Put("a.nodfx", "b.nodfx",
        // true) therefore writes docs/Vistrel5/Torvane/b.nodfx.
        const std::string folder = user ? "docs/Vistrel5/" + category : "prog/" + category;
        fs::create_directories(scratch.Child(folder));
        fs::copy_file(from, scratch.Child(folder + "/" + name), fs::copy_options::overwrite_existing);
    }
    std::string UserPath(const std::string& name, const std::string& category = "Torvane") const
    {
        return scratch.Child("docs/Vistrel5/" + category + "/" + name);
    }
    void Prepare(CTorvaneDlg& dialog, int width, int height, bool shape = false)
    {
        // The dialog gets a bare pointer into the fixture's vector, so the pixels must stay in
        // place while it runs. A second Prepare replaces the buffer, which is why tests with
        // several rounds make a new dialog for each one.
        pixels = Picture(width, height);
        dialog.m_sourceBits = pixels.data();
        dialog.m_sourceWidth = width;
        dialog.m_sourceHeight = height;
        if (shape) {
            dialog.m_shapeMode = 1;
            dialog.m_category = u"TorvaneShape";
        }
    }
    // A press and release on a row of the list, as a hand gives it.
    static void ChooseRow(CTorvaneDlg& dialog, int position)
    {
        // The layout is computed anew for each click, because the rows move when the list is
        // reloaded or gains an entry. The position is a row index from 0, as in GetItemLabel.
        const CMultipleSelector::Layout layout = dialog.m_effects.ComputeLayout();
        VsTestClick(dialog.m_effects.m_hWnd, dialog.m_effects.CellRect(layout, position).CenterPoint());
        VsTestPumpMessages(20);
    }
    // The engine's parameter panel: the dialog's child made in the panel's place.
    static HWND Panel(CTorvaneDlg& dialog)
    {
        // The panel and the effect list carry the same control ID, so GetDlgItem could return
        // either. Walking the children and leaving out the list's own window finds the panel; the
        // result is null when there is none.
        for (HWND child = ::GetWindow(dialog.m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
            if (::GetDlgCtrlID(child) == CMultipleSelector::kControlId && child != dialog.m_effects.m_hWnd)
                return child;
        return nullptr;
    }
    static void NotifyFrom(CTorvaneDlg& dialog, HWND sender)
    {
        // Imitates the end of a slider drag. The message is the same for the panel and the
        // preview, and the window handle in LPARAM is what tells the dialog who sent it.
        dialog.SendMessage(WM_HSCROLL, SB_ENDSCROLL, reinterpret_cast<LPARAM>(sender));
        VsTestPumpMessages(20);
    }
    static CString Text(CWnd& dialog, int id)
    {
        CString text;
        dialog.GetDlgItemText(id, text);
        return text;
    }

    ScratchFolder scratch;
    std::string realProgram;
    std::vector<BYTE> pixels;
    VsMessageBoxHandler oldBox = nullptr;
};

TEST(TorvaneDlgNames, LabelsFollowTheFileNames)
{
    struct Case {
        const char16_t* path;
        const char16_t* label;
    };
    // The folder goes with either kind of slash, then the last extension, then underscores become
    // blanks and words get a capital. "old_film.v2.nodfx" loses just ".nodfx", and the v after the
    // dot stays small because no blank precedes it. A leading dot does not start an extension, so
    // ".hidden" stays whole, and two underscores give two blanks.
    const Case cases[] = {
        {u"/effects/my_cool_effect.nodfx", u"My Cool Effect"},
        {u"3d_glow.nodfx", u"3d Glow"},
        {u"C:\\Effects\\old_film.v2.nodfx", u"Old Film.v2"},
        {u".hidden", u".hidden"},
        {u"plain", u"Plain"},
        {u"two__blanks.nodfx", u"Two  Blanks"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CTorvaneDlg::MakeDisplayName(c.path), CString(c.label)) << CString(c.path).ToUtf8();
}

TEST_F(TorvaneDlgTest, HeadsGiveThumbnailAndNameOrNothing)
{
    const std::string good = ReadAll(Fixture("blur_curves_blend.nodfx"));
    // The cases below cut the file at 8 and 40 bytes and replace its first four, which means
    // something just when the real file is longer than that.
    ASSERT_GT(good.size(), 100u);
    struct Case {
        const char* what;
        std::string bytes;
        bool read;
        const char16_t* reason;
    };
    const Case cases[] = {
        {"good", good, true, u""},
        {"other magic", std::string("\x01\x02\x03\x04") + good.substr(4), false, u"it is not an effect file"},
        {"cut in the thumbnail", good.substr(0, 40), false, u"the file ends early"},
        {"cut after the flag", good.substr(0, 8), false, u"the file ends early"},
        {"empty", "", false, u"the file is empty"},
    };
    for (const Case& c : cases) {
        scratch.WriteFile("head.nodfx", c.bytes);
        CISImageEx image;
        // The name starts out filled so that the failing cases prove it is cleared, not merely
        // left alone.
        CString name = u"stale";
        EXPECT_EQ(CTorvaneDlg::ReadNodfxHeader(scratch.ChildC("head.nodfx"), image, name), CString(c.reason)) << c.what;
        EXPECT_EQ(!image.IsEmpty(), c.read) << c.what;
        EXPECT_EQ(name, CString(c.read ? u"Blur Curves Blend" : u"")) << c.what;
        if (c.read) {
            EXPECT_EQ(image.width, 48u);
            EXPECT_EQ(image.height, 36u);
        }
    }
    CISImageEx image;
    CString name;
    EXPECT_EQ(CTorvaneDlg::ReadNodfxHeader(scratch.ChildC("missing.nodfx"), image, name),
              CString(u"the file cannot be opened"));
    EXPECT_TRUE(image.IsEmpty());
}

TEST_F(TorvaneDlgTest, UserCopiesWinMarkersHideAndDamagedHeadsAreListed)
{
    Put(Shipped("soft_glow.nodfx"), "soft_glow.nodfx");
    Put(Shipped("poster.nodfx"), "poster.nodfx");
    Put(Shipped("warm_film.nodfx"), "warm_film.nodfx");
    // This user file has the name of a factory effect but different content. The list must show
    // one Soft Glow row, and its path must be the user's.
    Put(Fixture("half_size.nodfx"), "soft_glow.nodfx", true);
    // A user file named after an effect with "_deleted_" appended hides the factory effect of that
    // name. Poster must drop out of the list, and the marker itself must not appear as a row.
    scratch.WriteFile("docs/Vistrel5/Torvane/poster_deleted_.nodfx", std::string(1, '\0'));
    // Thirty bytes end inside the head, so neither thumbnail nor name can be read. The row stays,
    // labelled from the file name and marked, and it counts towards the "Loaded 3" of the status
    // line.
    scratch.WriteFile("docs/Vistrel5/Torvane/broken_head.nodfx", ReadAll(Fixture("half_size.nodfx")).substr(0, 30));
    CTorvaneDlg dialog;
    Prepare(dialog, 40, 30);
    std::vector<CString> labels, paths;
    CString status;
    const INT_PTR result = RunWith(dialog, [&](CDialog&) {
        for (int i = 0; i < dialog.m_effects.GetCount(); ++i) {
            labels.push_back(dialog.m_effects.GetItemLabel(i));
            paths.push_back(dialog.m_effects.GetItemPath(i));
        }
        status = Text(dialog, CTorvaneDlg::IDC_STATUS);
        ClickItem(dialog, IDCANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(labels, (std::vector<CString>{u"Broken Head (unreadable)", u"Soft Glow", u"Warm Film"}));
    ASSERT_EQ(paths.size(), 3u);
    EXPECT_EQ(paths[1], CString::FromUtf8(UserPath("soft_glow.nodfx")));
    EXPECT_EQ(status, CString(u"Loaded 3 Torvane filters"));
    EXPECT_EQ(dialog.m_effects.GetSelected(), -1);
}

TEST_F(TorvaneDlgTest, AnEmptyCategoryAsksForAnEffectBeforeProcessAndEdit)
{
    CTorvaneDlg dialog;
    Prepare(dialog, 40, 30);
    CString status, version, title;
    const INT_PTR result = RunWith(dialog, [&](CDialog&) {
        status = Text(dialog, CTorvaneDlg::IDC_STATUS);
        version = Text(dialog, CTorvaneDlg::IDC_VERSION);
        dialog.GetWindowText(title);
        // With nothing selected, Process must refuse and leave the dialog open; otherwise the
        // clicks on Edit and Cancel below would have no dialog to act on and the result would not
        // be IDCANCEL. The two messages are compared in click order.
        ClickItem(dialog, IDOK);
        ClickItem(dialog, CTorvaneDlg::IDC_EDIT);
        ClickItem(dialog, IDCANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(status, CString(u"Loaded 0 Torvane filters"));
    EXPECT_EQ(version, CString(u"Version 2.00S"));
    EXPECT_EQ(title, CString(u"Torvane"));
    EXPECT_EQ(g_messages, (std::vector<CString>{u"Select some effect on the left side first",
                                               u"Select Effect\nNo effect was currently selected.\nPlease select any "
                                               u"of the effects from the list of Torvane effects."}));
}

TEST_F(TorvaneDlgTest, PreviewsFollowChoicesPanelChangesAndPreviewNotices)
{
    Put(Fixture("blur_curves_blend.nodfx"), "blur_curves_blend.nodfx");
    CTorvaneDlg dialog;
    Prepare(dialog, 120, 90);
    std::vector<std::pair<int, int>> runs;  // previews, previews with progress, after each step
    bool changed = false;
    RunWith(dialog, [&](CDialog&) {
        ChooseRow(dialog, 0);
        runs.emplace_back(dialog.m_previewRuns, dialog.m_progressPreviews);
        // Compares the first 16 bytes, four pixels, of the shown picture with the untouched
        // preview copy.
        changed = std::vector<BYTE>(dialog.m_preview.m_display.GetBits(),
                                    dialog.m_preview.m_display.GetBits() + 16) !=
                  std::vector<BYTE>(dialog.m_preview.m_clean.GetBits(), dialog.m_preview.m_clean.GetBits() + 16);
        ASSERT_NE(Panel(dialog), nullptr);
        NotifyFrom(dialog, Panel(dialog));
        runs.emplace_back(dialog.m_previewRuns, dialog.m_progressPreviews);
        NotifyFrom(dialog, dialog.m_preview.m_hWnd);
        runs.emplace_back(dialog.m_previewRuns, dialog.m_progressPreviews);
        // A node whose file changed asks for a run as a panel change does.
        dialog.SendMessage(CTorvaneDlg::kMsgNodeRequest, 0, CTorvaneDlg::kRequestFileChanged);
        // A request without the file-changed value must start nothing. Were it to count, the last
        // pair below would be {6, 2} instead of {5, 2}.
        dialog.SendMessage(CTorvaneDlg::kMsgNodeRequest, 0, 0);
        runs.emplace_back(dialog.m_previewRuns, dialog.m_progressPreviews);
        ClickItem(dialog, IDCANCEL);
    });
    // The totals add up step by step: the choice gives one preview with progress, a panel change
    // one without, a notice from the preview two of which one has progress, and the changed file
    // one without.
    EXPECT_EQ(runs, (std::vector<std::pair<int, int>>{{1, 1}, {2, 1}, {4, 2}, {5, 2}}));
    EXPECT_TRUE(changed) << "the preview shows the effect";
    EXPECT_TRUE(dialog.m_preview.m_caption.IsEmpty());
}

TEST_F(TorvaneDlgTest, AFullRunGivesTheSourceSizeAndTheAlphaRuleOfItsMode)
{
    struct Case {
        const char* effect;
        bool shape;
    };
    // half_size runs in both modes, so the same effect is checked against both alpha rules, and
    // its result has to come back at 64 x 48.
    const Case cases[] = {{"blur_curves_blend.nodfx", false}, {"half_size.nodfx", false}, {"half_size.nodfx", true}};
    for (const Case& c : cases) {
        Put(Fixture(c.effect), c.effect, false, c.shape ? "TorvaneShape" : "Torvane");
        CTorvaneDlg dialog;
        Prepare(dialog, 64, 48, c.shape);
        CString title;
        // Process straight after the choice's preview: the engine's pause is waited out.
        const INT_PTR result = RunWith(dialog, [&](CDialog&) {
            dialog.GetWindowText(title);
            ChooseRow(dialog, 0);
            ClickItem(dialog, IDOK);
        });
        ASSERT_EQ(result, IDOK) << c.effect;
        EXPECT_EQ(title, CString(c.shape ? u"Shape Torvane" : u"Torvane"));
        ASSERT_EQ(dialog.m_output.GetWidth(), 64) << c.effect;
        ASSERT_EQ(dialog.m_output.GetHeight(), 48) << c.effect;
        const BYTE* out = dialog.m_output.GetBits();
        bool alphaRule = true, changed = false;
        for (size_t i = 0; i < size_t(64) * 48; ++i) {
            const BYTE* p = out + i * 4;
            // In shape mode alpha is the whole-number mean of the three output colour bytes, so
            // 10, 20 and 31 give 61 / 3 = 20. Otherwise the source's alpha comes through
            // unchanged, whatever the effect did to the colours.
            const int want = c.shape ? (p[0] + p[1] + p[2]) / 3 : pixels[i * 4 + 3];
            alphaRule = alphaRule && p[3] == want;
            changed = changed || p[0] != pixels[i * 4];
        }
        EXPECT_TRUE(alphaRule) << c.effect;
        EXPECT_TRUE(changed) << c.effect;
        EXPECT_EQ(pixels, Picture(64, 48)) << "the caller's pixels are never written";
        // The scratch folder lasts for the whole test. If blur_curves_blend stayed there, it would
        // sort before half_size and row 0 of the next round would be the wrong effect.
        fs::remove(scratch.Child(std::string("prog/") + (c.shape ? "TorvaneShape/" : "Torvane/") + c.effect));
    }
}

TEST_F(TorvaneDlgTest, CancelDuringAFullRunAbortsAndNoPreviewRunsMeanwhile)
{
    Put(Fixture("slow_blurs.nodfx"), "slow_blurs.nodfx");
    // The z_ prefix sorts this second effect behind slow_blurs, so row 0 is the slow one.
    Put(Fixture("half_size.nodfx"), "z_half_size.nodfx");
    CTorvaneDlg dialog;
    Prepare(dialog, 900, 700);
    CString cancelText, caption;
    BOOL listEnabled = TRUE;
    int previewsBefore = -1, previewsDuring = -1;
    const INT_PTR result = RunWith(dialog, [&](CDialog&) {
        ChooseRow(dialog, 0);
        Sleep(320);
        ClickItem(dialog, IDOK);
        cancelText = Text(dialog, IDCANCEL);
        caption = dialog.m_preview.m_caption;
        listEnabled = dialog.m_effects.IsWindowEnabled();
        previewsBefore = dialog.m_previewRuns;
        // The list, the panel and the preview each send the notice that could ask for a preview.
        // During a full run the preview count must not move for any of the three.
        dialog.SendMessage(WM_HSCROLL, SB_ENDSCROLL, reinterpret_cast<LPARAM>(dialog.m_effects.m_hWnd));
        NotifyFrom(dialog, Panel(dialog));
        NotifyFrom(dialog, dialog.m_preview.m_hWnd);
        previewsDuring = dialog.m_previewRuns;
        // Guards the checks above: had the run already ended, an unchanged preview count would say
        // nothing about a run in progress.
        EXPECT_TRUE(dialog.m_engine.IsRunning()) << "the run outlasts the test's clicks";
        // The button now reads Abort. The click must stop the engine and end the dialog with
        // IDCANCEL, leaving no valid output and the source pixels as they were.
        ClickItem(dialog, IDCANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(cancelText, CString(u"Abort"));
    EXPECT_EQ(caption, CString(u"Processing Full Image: 900 x 700"));
    EXPECT_FALSE(listEnabled);
    EXPECT_EQ(previewsDuring, previewsBefore);
    EXPECT_FALSE(dialog.m_engine.IsRunning());
    EXPECT_FALSE(dialog.m_output.IsValid());
    EXPECT_EQ(pixels, Picture(900, 700));
}

TEST_F(TorvaneDlgTest, ProcessNeedsAnEffectThatLoaded)
{
    // The a_ and b_ prefixes fix the order of the rows: 0 loads, 1 fails because its content is
    // plain text.
    Put(Fixture("blur_curves_blend.nodfx"), "a_good.nodfx");
    scratch.WriteFile("prog/Torvane/b_other.nodfx", "not an effect file at all");
    CTorvaneDlg dialog;
    Prepare(dialog, 40, 30);
    int previews = -1;
    const INT_PTR result = RunWith(dialog, [&](CDialog&) {
        ChooseRow(dialog, 0);
        ChooseRow(dialog, 1);
        previews = dialog.m_previewRuns;
        ClickItem(dialog, IDOK);
        ClickItem(dialog, IDCANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(previews, 1) << "a failed load runs no preview";
    // The engine still reports the first effect after the failed load, so a loaded path alone does
    // not show that the selected effect is usable. Process has to refuse here, and its message
    // names the selected effect, not the loaded one.
    EXPECT_EQ(dialog.m_engine.GetLoadedPath(), scratch.ChildC("prog/Torvane/a_good.nodfx")) << "the earlier path stays";
    ASSERT_FALSE(g_messages.empty());
    EXPECT_EQ(g_messages.back(), CString(u"The effect \u201CB Other\u201D cannot be used: it is not an effect file.\n"
                                         u"Choose another effect on the left side."));
    EXPECT_EQ(dialog.m_preview.m_message, CString(u"This effect file cannot be read: it is not an effect file."));
}

// A user copy that fails to load (head whole, body cut) is marked once
// picked, the panel loses the last effect's sliders, the preview says why,
// and the factory effect it shadowed is listed beside it and loads; an empty
// user copy is marked from the start, its factory namesake beside it.
TEST_F(TorvaneDlgTest, ADamagedUserCopyIsMarkedAndItsFactoryEffectStaysReachable)
{
    const std::string glow = ReadAll(Shipped("soft_glow.nodfx"));
    Put(Shipped("soft_glow.nodfx"), "soft_glow.nodfx");
    Put(Shipped("poster.nodfx"), "poster.nodfx");
    Put(Shipped("vignette.nodfx"), "vignette.nodfx");
    fs::create_directories(scratch.Child("docs/Vistrel5/Torvane"));
    // Cutting 40 bytes off the end leaves the head readable, so the list shows this copy unmarked
    // at first, and the damage comes to light when the effect is picked.
    scratch.WriteFile("docs/Vistrel5/Torvane/soft_glow.nodfx", glow.substr(0, glow.size() - 40));
    scratch.WriteFile("docs/Vistrel5/Torvane/poster.nodfx", "");
    CTorvaneDlg dialog;
    Prepare(dialog, 40, 30);
    std::vector<CString> atOpen, afterPick, paths;
    int slidersBefore = -1, slidersAfter = -1;
    CString message, status, messageAfterFactory;
    BOOL loadedAfterFactory = FALSE;
    RunWith(dialog, [&](CDialog&) {
        for (int i = 0; i < dialog.m_effects.GetCount(); ++i)
            atOpen.push_back(dialog.m_effects.GetItemLabel(i));
        ChooseRow(dialog, 3); // Vignette loads and shows its sliders
        slidersBefore = torvane_GetNumParams();
        ChooseRow(dialog, 2); // the damaged Soft Glow
        slidersAfter = torvane_GetNumParams();
        // Message, status, labels and paths are all read before the next choice, since a
        // successful load clears the preview's message.
        message = dialog.m_preview.m_message;
        status = Text(dialog, CTorvaneDlg::IDC_STATUS);
        for (int i = 0; i < dialog.m_effects.GetCount(); ++i) {
            afterPick.push_back(dialog.m_effects.GetItemLabel(i));
            paths.push_back(dialog.m_effects.GetItemPath(i));
        }
        // Row 3 was Vignette at opening. Picking the damaged copy added the factory Soft Glow
        // right behind it, so row 3 is now that effect and Vignette has moved to row 4.
        ChooseRow(dialog, 3); // its factory namesake
        loadedAfterFactory = dialog.m_engine.GetLoadedPath() == scratch.ChildC("prog/Torvane/soft_glow.nodfx");
        messageAfterFactory = dialog.m_preview.m_message;
        ClickItem(dialog, IDCANCEL);
    });
    EXPECT_EQ(atOpen, (std::vector<CString>{u"Poster (unreadable)", u"Poster", u"Soft Glow", u"Vignette"}));
    EXPECT_GE(slidersBefore, 1);
    EXPECT_EQ(slidersAfter, 0);
    EXPECT_EQ(message, CString(u"This effect file cannot be read: its content is damaged or incomplete.")) << message.ToUtf8() << " / " << status.ToUtf8();
    EXPECT_EQ(status, CString(u"\u201CSoft Glow\u201D cannot be read"));
    EXPECT_EQ(afterPick,
              (std::vector<CString>{u"Poster (unreadable)", u"Poster", u"Soft Glow (unreadable)", u"Soft Glow", u"Vignette"}));
    ASSERT_EQ(paths.size(), 5u);
    EXPECT_EQ(paths[1], scratch.ChildC("prog/Torvane/poster.nodfx"));
    EXPECT_EQ(paths[3], scratch.ChildC("prog/Torvane/soft_glow.nodfx"));
    EXPECT_EQ(dialog.m_effects.GetSelected(), 3);
    EXPECT_TRUE(loadedAfterFactory);
    EXPECT_TRUE(messageAfterFactory.IsEmpty());
}

TEST_F(TorvaneDlgTest, ImportCopiesIntoTheUserFolderAndAsksBeforeReplacing)
{
    scratch.WriteFile("outside/first/my_effect.nodfx", ReadAll(Fixture("half_size.nodfx")));
    scratch.WriteFile("outside/second/my_effect.nodfx", ReadAll(Fixture("blur_curves_blend.nodfx")));
    std::string chosen;
    VsFileDialogRequest asked;
    // Answers the file dialog with whatever chosen holds at that moment and keeps the request, so
    // its title can be checked after the loop.
    VsSetFileDialogHook([&](const VsFileDialogRequest& request, VsFileDialogAnswer& answer) {
        asked = request;
        answer.paths = {CString::FromUtf8(chosen)};
        return true;
    });
    struct Case {
        const char* from;
        int answer;
        const char* userHolds;
        size_t questions;
    };
    // The rounds build on each other, as the user folder is not emptied in between. The first
    // finds no file and asks nothing, the second asks and is refused, so the first copy stays, and
    // the third asks and replaces it.
    const Case cases[] = {
        {"outside/first/my_effect.nodfx", IDYES, "half_size.nodfx", 0},
        {"outside/second/my_effect.nodfx", IDNO, "half_size.nodfx", 1},
        {"outside/second/my_effect.nodfx", IDYES, "blur_curves_blend.nodfx", 1},
    };
    for (const Case& c : cases) {
        chosen = scratch.Child(c.from);
        g_answer = c.answer;
        g_messages.clear();
        CTorvaneDlg dialog;
        Prepare(dialog, 40, 30);
        CString selectedPath;
        RunWith(dialog, [&](CDialog&) {
            ClickItem(dialog, CTorvaneDlg::IDC_IMPORT);
            // An accepted import loads and previews the new effect some time after the click, so
            // the test pumps messages until that preview has run. A refused one is not waited for,
            // as it leaves nothing selected.
            if (c.answer == IDYES) {
                EXPECT_TRUE(PumpUntil([&] { return dialog.m_previewRuns == 1; })) << c.from;
            }
            selectedPath = dialog.m_effects.GetItemPath(dialog.m_effects.GetSelected());
            ClickItem(dialog, IDCANCEL);
        });
        EXPECT_EQ(g_messages.size(), c.questions) << c.from;
        EXPECT_EQ(ReadAll(UserPath("my_effect.nodfx")), ReadAll(Fixture(c.userHolds))) << c.from;
        EXPECT_EQ(selectedPath, c.answer == IDYES ? CString::FromUtf8(UserPath("my_effect.nodfx")) : CString()) << c.from;
        const std::string folder = fs::path(chosen).parent_path().string();
        // The folder is remembered in all three rounds, even when replacing was refused.
        EXPECT_EQ(AfxGetAppProfile().GetProfileString(u"Import", u"Path", u""), CString::FromUtf8(folder));
    }
    EXPECT_EQ(asked.title, CString(u"Load NODFX file"));
    EXPECT_TRUE(asked.open);
}

TEST_F(TorvaneDlgTest, EditOpensAUserCopyAndReloadsTheListWithIt)
{
    Put(Shipped("soft_glow.nodfx"), "soft_glow.nodfx");
    // Writes its arguments, one per line, to "opened" beside itself, which shows exactly what the
    // dialog passed on. The other script just exits with 3, standing for a system that has no
    // program for the file.
    scratch.WriteFile("opener", "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/opened\"\nexit 0\n");
    scratch.WriteFile("no-app", "#!/bin/sh\nexit 3\n");
    fs::permissions(scratch.Child("opener"), fs::perms::owner_all);
    fs::permissions(scratch.Child("no-app"), fs::perms::owner_all);
    struct Case {
        const char* opener;
        bool waits;
    };
    for (const Case& c : {Case{"no-app", false}, Case{"opener", true}}) {
        CShellOpen::SetOpenerForTests(scratch.ChildC(c.opener));
        g_messages.clear();
        CTorvaneDlg dialog;
        Prepare(dialog, 40, 30);
        bool waited = false;
        CString selectedPath;
        // The hook is set directly because it serves two dialogs: the effect dialog and the
        // waiting box that Edit opens over it. The cast tells them apart; the box is confirmed at
        // once, and its arrival is noted in waited.
        const VsDialogHook saved = VsSetDialogHook([&](CDialog& d) {
            VsTestPumpMessages();
            if (dynamic_cast<CEditTorvaneDlg*>(&d)) {
                waited = true;
                ClickItem(d, IDOK);
                return;
            }
            ChooseRow(dialog, 0);
            // Counted after the choice has run its own preview, so before + 1 stands for the one
            // that follows the reload of the list.
            const int before = dialog.m_previewRuns;
            ClickItem(dialog, CTorvaneDlg::IDC_EDIT);
            if (c.waits) {
                EXPECT_TRUE(PumpUntil([&] { return dialog.m_previewRuns == before + 1; }));
            }
            selectedPath = dialog.m_effects.GetItemPath(dialog.m_effects.GetSelected());
            ClickItem(dialog, IDCANCEL);
        });
        dialog.DoModal();
        VsSetDialogHook(saved);
        EXPECT_EQ(waited, c.waits) << c.opener;
        EXPECT_EQ(g_messages.size(), c.waits ? 0u : 1u) << c.opener;
        if (!c.waits) {
            // Compares the first 38 characters, so the rest of the message may change without
            // breaking the test.
            EXPECT_EQ(g_messages[0].Left(38), CString(u"It looks like you don't have Torvane i"));
            continue;
        }
        // Had the path been split at a blank there would be several lines, and added quotes would
        // show up in the text.
        EXPECT_EQ(ReadAll(scratch.Child("opened")), UserPath("soft_glow.nodfx") + "\n") << "one argument, no quotes";
        EXPECT_EQ(ReadAll(UserPath("soft_glow.nodfx")), ReadAll(Shipped("soft_glow.nodfx")));
        EXPECT_EQ(selectedPath, CString::FromUtf8(UserPath("soft_glow.nodfx")));
    }
}

}  // namespace torvane_dlg_test
