// The Export Animation dialog: its enabled states, delay, count and info
// texts as tables, then the dialog driven through its controls on rendered
// test frames: opening, the frame-size check, the player and closing.

#include "animation/AnimExportFixture.h"
#include "controls/DialogDriving.h"

#include "animation/AnimPreviewHandOver.h"
#include "animation/ExportAnimationDlg.h"
#include "animation/ExportAnimationInfo.h"
#include "animation/FormatFileSize.h"
#include "controls/PreviewWndSimple.h"
#include "platform/framework/Profile.h"
#include "raster/DIBSection.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>

namespace export_animation_dlg_test {

using namespace exporttest;
using drawingtest::Messages;

using D = CExportAnimationDlg;

// Gives EXPECT_EQ a std::string, which compares by content with a literal and prints readably when
// a check fails.
std::string Utf8(const CString& text) { return text.ToUtf8(); }

std::string TextOf(CWnd& dialog, int id)
{
    CString text;
    dialog.GetDlgItemText(id, text);
    return text.ToUtf8();
}

// The id must be that of a control the open dialog has, because the window is dereferenced at
// once.
bool Enabled(CWnd& dialog, int id) { return dialog.GetDlgItem(id)->IsWindowEnabled() != 0; }

// Picks a format as a user would. The callers pass ANIM_EXPORT_ codes as the index, so the list
// must hold its entries in the order of those codes.
void ChooseFormat(CWnd& dialog, int index)
{
    auto* list = static_cast<CComboBox*>(dialog.GetDlgItem(D::IDC_FORMAT));
    list->SetCurSel(index);
    // SetCurSel alone sends no notification, so the dialog would not learn of the new format; the
    // CBN_SELCHANGE is sent by hand.
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(D::IDC_FORMAT, CBN_SELCHANGE), LPARAM(list->m_hWnd));
    VsTestPumpMessages();
}

// Serves the dialog's messages until its player has ended (at most ms).
void PumpWhilePlaying(D& dialog, int ms)
{
    // The steady clock keeps the limit right when the system time is changed. Reaching the limit
    // is not reported here; the caller sees it in the frames played.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (dialog.IsRunning() && std::chrono::steady_clock::now() < until) VsTestPumpMessages(5);
    // Serves what was still queued when the player ended, so that texts read next are up to date.
    VsTestPumpMessages();
}

// Leaves out the times, so that the order of the frames can be compared with a plain list.
std::vector<int> Indexes(const std::vector<D::PlayedFrame>& played)
{
    std::vector<int> indexes;
    for (const D::PlayedFrame& frame : played) indexes.push_back(frame.index);
    return indexes;
}

// Runs each row with all four check boxes off and then on, because the slider, rate and size
// controls need both the format's options and their own check box. Format 0, idle and checked,
// enables the sharpen slider; format 3, idle and checked, does not, as its options are off.
TEST(ExportAnimationInfo, EnabledStatesFollowFormatBusyAndTheirCheckBoxes)
{
    struct Case {
        int format;
        bool busy;
        int previews;
        bool options, previewExport, mega, exportOn;
    };
    // When idle, formats 0 to 2 take the options and formats 3 and 4 take Mega-Render; busy
    // switches off all four expected columns. The last two rows have no previews, so there Render
    // Preview is enabled and Play is not.
    const Case cases[] = {
        {0, false, 2, true, true, false, true},   {1, false, 2, true, true, false, true},
        {2, false, 2, true, true, false, true},   {3, false, 2, false, false, true, true},
        {4, false, 2, false, false, true, true},  {0, true, 2, false, false, false, false},
        {3, true, 2, false, false, false, false}, {-1, false, 0, true, false, false, true},
        {D::kNoListedFormat, false, 0, false, false, true, true},
    };
    for (const Case& c : cases) {
        for (int checked : {0, 1}) {
            CAnimExportSettings s;
            s.sharpen = s.change = s.resize = s.makeLoopable = checked;
            const CAnimExportEnables e = AnimExportEnables(s, c.format, c.previews, 0, c.busy);
            const std::string at = "format " + std::to_string(c.format) + (c.busy ? " busy" : " idle");
            EXPECT_EQ(e.options, c.options) << at;
            EXPECT_EQ(e.previewExport, c.previewExport) << at;
            EXPECT_EQ(e.play, c.previews > 0 && !c.busy) << at;
            EXPECT_EQ(e.megaRender, c.mega) << at;
            EXPECT_EQ(e.export_, c.exportOn) << at;
            EXPECT_EQ(e.sharpenSlider, c.options && checked) << at;
            EXPECT_EQ(e.rateControls, c.options && checked) << at;
            EXPECT_EQ(e.sizeControls, c.options && checked) << at;
            EXPECT_EQ(e.renderPreview, c.previews == 0 && !c.busy) << at;
            // While no loop frames are made (the 0 passed above) this state follows its check box
            // alone, even in the busy rows.
            EXPECT_EQ(e.loopFrames, checked == 1) << at;
        }
    }
    // Once the loop frames are made their count is fixed until the preview is cleared.
    CAnimExportSettings loopable;
    loopable.makeLoopable = 1;
    // Five previews and three loop frames: the check box is ticked, yet the count can no longer be
    // edited.
    EXPECT_FALSE(AnimExportEnables(loopable, 0, 5, 3, false).loopFrames);
}

// The delay is 1000 / (rate × speed) cut to whole milliseconds: 1000 / 12 gives 83 and 1000 / 15
// gives 66. The count steps through the previews by document rate / export rate and adds the last
// frame if the steps missed it: 48 frames at a step of 2 give 0 to 46, which are 24, plus frame
// 47, so 25.
TEST(ExportAnimationInfo, DelayAndCountFollowTheWritersTimeBase)
{
    struct Case {
        int documentFps, exportFps, change;
        float speed;
        int previews, frameCount, format;
        int delayMs, count;
        float speedAfter;
    };
    const Case cases[] = {
        // 48 frames at 24 fps exported at 12: every second frame and the last one.
        {24, 12, 1, 1.0f, 48, 0, ANIM_EXPORT_GIF, 83, 25, 1.0f},
        {24, 12, 1, 1.0f, 48, 0, ANIM_EXPORT_JPG_SEQUENCE, 83, 25, 1.0f},
        // A speed of 0 is 0.1: ten times the delay. Every third frame, then the last.
        {30, 10, 1, 0.0f, 30, 0, ANIM_EXPORT_GIF, 1000, 11, 0.1f},
        // Without Change the document rate counts; no preview: the number of frames.
        {30, 10, 0, 1.0f, 0, 12, ANIM_EXPORT_GIF, 33, 12, 1.0f},
        // A rate of 0 is 1: the first frame and the last.
        {25, 0, 1, 1.0f, 10, 0, ANIM_EXPORT_GIF, 1000, 2, 1.0f},
        // A sprite sheet has a cell for each frame: 0, 2, 4, 6, 8.
        {30, 15, 1, 1.0f, 9, 0, ANIM_EXPORT_CSS_SPRITE, 66, 5, 1.0f},
    };
    for (const Case& c : cases) {
        CAnimExportSettings s;
        s.documentFps = c.documentFps, s.exportFps = c.exportFps, s.change = c.change;
        s.playbackSpeed = c.speed, s.frameCount = c.frameCount, s.formatCode = c.format;
        // The call also corrects the settings it is given: a speed of 0 becomes 0.1 and an export
        // rate of 0 becomes at least 1. That is why s is built anew for each row and checked
        // afterwards.
        const CAnimExportTiming t = AnimExportTiming(s, c.previews);
        const std::string at = std::to_string(c.documentFps) + "/" + std::to_string(c.exportFps);
        EXPECT_EQ(t.delayMs, c.delayMs) << at;
        EXPECT_EQ(t.frameCount, c.count) << at;
        EXPECT_FLOAT_EQ(s.playbackSpeed, c.speedAfter) << at;
        EXPECT_GE(s.exportFps, 1) << at;
    }
}

// The settings let each rule leave its own mark: 15 against 30 fps shows whether the export rate
// counts, 32 x 24 whether the resize does, and 128 x 96 whether Mega-Render does.
TEST(ExportAnimationInfo, InfoTextsOfEveryFormat)
{
    CAnimExportSettings s;
    s.documentFps = 30, s.exportFps = 15, s.change = 1;
    s.frameWidth = 64, s.frameHeight = 48, s.resize = 1, s.newWidth = 32, s.newHeight = 24;
    s.megaRender = MEGA_RENDER_HD;
    // GIF, sprite and JPEG sequence use the export rate and the new size; the sprite sets 8 cells
    // of 32 pixels side by side, hence 256. The frame files keep the document rate and ignore the
    // resize: HD doubles 64 x 48 to 128 x 96. Code -1 has no text.
    const std::pair<int, const char*> cases[] = {
        {ANIM_EXPORT_GIF, "15 FPS, 8 frames, 32x24"},
        {ANIM_EXPORT_CSS_SPRITE, "15 FPS, Sprite: 256 x 24"},
        {ANIM_EXPORT_JPG_SEQUENCE, "8 files (15 FPS): 32 x 24"},
        {ANIM_EXPORT_FBF_SOLID, "1 file (30 FPS): 128 x 96"},
        {ANIM_EXPORT_FBF_TRANSPARENT, "1 file (30 FPS): 128 x 96"},
        {D::kNoListedFormat, "1 file (30 FPS): 128 x 96"},
        {-1, ""},
    };
    for (const auto& [code, text] : cases) {
        s.formatCode = code;
        EXPECT_EQ(Utf8(AnimExportInfoText(s, 8)), text) << code;
    }
    // A kilobyte is 1024 bytes here and two decimals are shown: 1536 / 1024 = 1.50.
    EXPECT_EQ(Utf8(FormatFileSize(1536)), "1.50 KB");
}

class ExportAnimationDlgTest : public AnimExportTest {
protected:
    // Must run before the dialog opens; a test may then change single settings between this call
    // and RunWith, as the Mega-Render and one-frame-a-second tests do.
    void Prepare(D& dialog, int previews)
    {
        MakeFrames(previews);
        dialog.document = doc.get();
        dialog.SetWorkFolder(folder.ChildC("work"));
        dialog.settings.documentFps = 30;
        dialog.settings.frameWidth = 32, dialog.settings.frameHeight = 24;
        dialog.settings.newWidth = 0;
        dialog.settings.formatCode = ANIM_EXPORT_GIF;
        dialog.framesOfAllScenes = previews;
        // Copies the paths, not the files: dialog and fixture name the same JPEGs on disk, so a
        // file the dialog deletes is gone for the fixture too.
        dialog.frames.previewJpegs.Copy(frames.previewJpegs);
    }
};

// Compares the count worked out beforehand with the frames really written, for both writers. 24 is
// no multiple of 10, so a count that sampled in another way than the writer could come out
// different.
TEST_F(ExportAnimationDlgTest, CountOnShowIsTheCountTheWriterWrites)
{
    for (int format : {ANIM_EXPORT_GIF, ANIM_EXPORT_JPG_SEQUENCE}) {
        MakeFrames(11);
        settings.documentFps = 24, settings.exportFps = 10, settings.change = 1, settings.formatCode = format;
        const int shown = AnimExportTiming(settings, 11).frameCount;
        const std::string out = Choose(format == ANIM_EXPORT_GIF ? "count.gif" : "seq.jpg");
        if (format == ANIM_EXPORT_GIF) writer->ExportGif();
        else writer->ExportJpgSequence();
        int written = 0;
        if (format == ANIM_EXPORT_GIF) {
            // The GIF itself is not parsed; its count is read from the host's message, so the test
            // stops here if the wording does not match.
            ASSERT_EQ(std::sscanf(Utf8(host.info).c_str(), "Exported %d frames", &written), 1) << Utf8(host.info);
        } else {
            // Each .jpg adds one, as the bool converts to 1; files with other extensions add
            // nothing.
            for (const auto& entry : std::filesystem::directory_iterator(folder.Child("out")))
                written += entry.path().extension() == ".jpg";
        }
        EXPECT_EQ(written, shown) << format;
    }
}

// The stored 24 differs from 15, half of the document's 30, so the text in the rate field tells
// which of the two was used.
TEST_F(ExportAnimationDlgTest, OpensAtHalfTheDocumentRateWhateverWasStored)
{
    AfxGetAppProfile().WriteProfileInt(u"Settings", u"AniExportFPS", 24);
    D dialog;
    Prepare(dialog, 4);
    RunWith(dialog, [&](CDialog& d) {
        EXPECT_EQ(TextOf(d, D::IDC_EXPORT_FPS), "15");
        EXPECT_EQ(TextOf(d, D::IDC_DOCUMENT_FPS), "@ 30 FPS");
        EXPECT_FALSE(d.GetDlgItem(D::IDC_ALL_SCENES)->IsWindowVisible());
        EXPECT_FALSE(d.GetDlgItem(D::IDC_CROP_WARNING)->IsWindowVisible());
        // Change is not ticked, so the info shows the document's 30 fps although the rate field
        // says 15.
        EXPECT_EQ(TextOf(d, D::IDC_INFO), "30 FPS, 4 frames, 32x24");
        // The frame files take no rate, size or sharpening; they take Mega-Render.
        ChooseFormat(d, ANIM_EXPORT_FBF_SOLID);
        for (int id : {D::IDC_RESIZE, D::IDC_SHARPEN, D::IDC_CHANGE, D::IDC_PREVIEW_EXPORT})
            EXPECT_FALSE(Enabled(d, id)) << id;
        for (int id : {D::IDC_MEGA_NORMAL, D::IDC_MEGA_HD, D::IDC_MEGA_UHD}) EXPECT_TRUE(Enabled(d, id)) << id;
        EXPECT_EQ(TextOf(d, D::IDC_INFO), "1 file (30 FPS): 32 x 24");
        // UHD multiplies each side by 4: 32 x 24 becomes 128 x 96.
        ClickItem(d, D::IDC_MEGA_UHD);
        EXPECT_EQ(TextOf(d, D::IDC_INFO), "1 file (30 FPS): 128 x 96");
        ClickItem(d, IDCANCEL);
    });
}

// A Mega-Render level set before opening leaves the format list without a selection. The info text
// is then that of a frame file, with HD doubling 32 x 24 to 64 x 48, while OK exports nothing and
// leaves the dialog open.
TEST_F(ExportAnimationDlgTest, APresetMegaRenderOpensWithNoFormatAndExportWritesNothing)
{
    D dialog;
    Prepare(dialog, 2);
    dialog.settings.megaRender = MEGA_RENDER_HD;
    Choose("never.gif");
    RunWith(dialog, [&](CDialog& d) {
        EXPECT_EQ(static_cast<CComboBox*>(d.GetDlgItem(D::IDC_FORMAT))->GetCurSel(), -1);
        EXPECT_EQ(TextOf(d, D::IDC_INFO), "1 file (30 FPS): 64 x 48");
        ClickItem(d, IDOK);
        EXPECT_EQ(TextOf(d, IDCANCEL), "Close");
        ClickItem(d, IDCANCEL);
    });
    EXPECT_TRUE(requests.empty());
}

TEST_F(ExportAnimationDlgTest, ATooSmallResizeIsRefusedAndTheDialogIsIdleAgain)
{
    D dialog;
    Prepare(dialog, 3);
    Choose("seq.jpg");
    RunWith(dialog, [&](CDialog& d) {
        ChooseFormat(d, ANIM_EXPORT_JPG_SEQUENCE);
        ClickItem(d, D::IDC_RESIZE);
        // The height follows the width in the proportion of 32 x 24: 1 × 24 / 32 is 0.75, which is
        // cut to 0. OK must then refuse the size.
        TypeInto(d, D::IDC_NEW_WIDTH, u"1");
        EXPECT_EQ(TextOf(d, D::IDC_NEW_HEIGHT), "0");
        ClickItem(d, IDOK);
        EXPECT_FALSE(dialog.IsBusy());
        EXPECT_EQ(TextOf(d, IDCANCEL), "Close");
        EXPECT_TRUE(Enabled(d, IDOK));
        ClickItem(d, IDCANCEL);
    });
    // Asserted, not merely expected, because the next check reads the first message and needs it
    // to exist.
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Utf8(Messages()[0]), "The frame size is not set correctly");
    EXPECT_TRUE(requests.empty());
    EXPECT_TRUE(std::filesystem::is_empty(folder.Child("out")));
}

// A single frame has no successor, and the player must still end by itself. The list holds indexes
// from 0, while the label counts from 1.
TEST_F(ExportAnimationDlgTest, PlayShowsASingleFrameOnce)
{
    D dialog;
    Prepare(dialog, 1);
    RunWith(dialog, [&](CDialog& d) {
        ClickItem(d, D::IDC_PLAY);
        // The 3000 ms are only a limit: the pump returns soon after the player ends.
        PumpWhilePlaying(dialog, 3000);
        EXPECT_EQ(Indexes(dialog.PlayedFrames()), std::vector<int>{0});
        EXPECT_EQ(TextOf(d, D::IDC_FRAME_NUMBER), "1");
        ClickItem(d, IDCANCEL);
    });
}

TEST_F(ExportAnimationDlgTest, PreviewExportHoldsEachOutputFrameAsLongAsTheExport)
{
    D dialog;
    Prepare(dialog, 30);
    RunWith(dialog, [&](CDialog& d) {
        // Change is ticked first because the rate field is enabled only with it.
        ClickItem(d, D::IDC_CHANGE);
        TypeInto(d, D::IDC_EXPORT_FPS, u"10");
        ClickItem(d, D::IDC_PREVIEW_EXPORT);
        PumpWhilePlaying(dialog, 5000);
        const std::vector<D::PlayedFrame> played = dialog.PlayedFrames();
        std::vector<int> expected;
        // At 30 fps exported at 10 every third frame is sampled, 0 to 27, and the last one, 29, is
        // added: eleven frames in all.
        for (int i = 0; i < 30; i += 3) expected.push_back(i);
        expected.push_back(29);
        EXPECT_EQ(Indexes(played), expected);
        // Sampled frame k is never shown before 3 k frame durations (100 ms
        // each at 30 fps) have passed, so each is held as long as the export holds it.
        using ms = std::chrono::duration<double, std::milli>;
        // Only lower bounds are checked, with 2 ms of tolerance, as a loaded machine may show a
        // frame late. The loop stops before the last frame, which does not lie on the 100 ms grid
        // and is checked on its own.
        for (size_t k = 1; k + 1 < played.size(); ++k)
            EXPECT_GE(ms(played[k].at - played[0].at).count(), 100.0 * double(k) - 2.0) << "frame " << played[k].index;
        // The last frame follows one frame duration after the end of the sampled ones.
        EXPECT_GE(ms(played.back().at - played[0].at).count(), 1000.0 + 33.0 - 2.0);
        EXPECT_EQ(TextOf(d, D::IDC_FRAME_NUMBER), "30");
        ClickItem(d, IDCANCEL);
    });
}

TEST_F(ExportAnimationDlgTest, ExportAndCloseStopARunningPlayerFirst)
{
    for (bool exporting : {true, false}) {
        D dialog;
        Prepare(dialog, 30);
        // One frame a second: the play would last half a minute.
        dialog.settings.documentFps = 1;
        const std::string out = Choose(exporting ? "played.gif" : "closed.gif");
        const auto before = std::chrono::steady_clock::now();
        RunWith(dialog, [&](CDialog& d) {
            ClickItem(d, D::IDC_PLAY);
            // Long enough to start the player, but far shorter than one frame's second, so it must
            // still be running.
            VsTestPumpMessages(50);
            ASSERT_TRUE(dialog.IsRunning());
            if (exporting) {
                ClickItem(d, IDOK);
                // Checked before the dialog is closed, so that it is the export and not the
                // closing that stopped the player.
                EXPECT_FALSE(dialog.IsRunning());
                EXPECT_TRUE(Exists(out));
            }
            ClickItem(d, IDCANCEL);
        });
        EXPECT_FALSE(dialog.IsRunning());
        // The 30 frames would play for 30 seconds, so staying under 10 shows that nothing waited
        // for the player to finish.
        EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(10)) << exporting;
    }
}

TEST_F(ExportAnimationDlgTest, ClosingDeletesTheListedWorkFiles)
{
    D dialog;
    Prepare(dialog, 3);
    const CString mega = FrameFile("mega000001.jpg", 8, 8, [](int, int, BYTE* p) { p[0] = p[1] = p[2] = 9; });
    const CString loop = FrameFile("loop000001.jpg", 8, 8, [](int, int, BYTE* p) { p[0] = p[1] = p[2] = 9; });
    // The previews are listed by Prepare already; with these two additions each of the three lists
    // names at least one real file.
    dialog.frames.megaJpegs.Add(mega);
    dialog.frames.loopFrames.Add(loop);
    RunWith(dialog, [&](CDialog& d) { ClickItem(d, IDCANCEL); });
    // Goes through the fixture's own list, because the dialog's list is emptied on closing and
    // would leave nothing to check.
    for (INT_PTR i = 0; i < frames.previewJpegs.GetSize(); ++i) EXPECT_FALSE(Exists(Utf8(frames.previewJpegs[i])));
    EXPECT_FALSE(Exists(Utf8(mega)));
    EXPECT_FALSE(Exists(Utf8(loop)));
    EXPECT_EQ(dialog.frames.previewJpegs.GetSize(), 0);
}


// The previews of a rendering are made beside the frames' writing and shown
// at most once per displayed frame: when Render Preview returns, the preview
// shows its last frame, the caption its count and the progress bar is empty.
TEST_F(ExportAnimationDlgTest, RenderPreviewEndsShowingItsLastFrame)
{
    constexpr int kLast = 5;
    doc->CanvasSize = CSize(96, 64);
    AnimateSquare(*doc, kLast);
    doc->StoreScene(0);

    D dialog;
    // Starts without previews, since Render Preview is enabled only while there are none.
    Prepare(dialog, 0);
    dialog.settings.frameWidth = 96, dialog.settings.frameHeight = 64;
    dialog.settings.makeLoopable = 0;
    // Frames run from 0 to kLast, so there are 6; this replaces the 0 that Prepare has set.
    dialog.framesOfAllScenes = kLast + 1;
    RunWith(dialog, [&](CDialog& d) {
        ClickItem(d, D::IDC_RENDER_PREVIEW);
        ASSERT_EQ(dialog.frames.previewJpegs.GetSize(), kLast + 1);
        // The lookup gives null when no window object belongs to the handle, and the cast gives
        // null for another class, so the one check below covers both.
        auto* preview = dynamic_cast<CPreviewWndSimple*>(
            CWnd::FromHandlePermanent(::GetDlgItem(d.m_hWnd, CPreviewWndSimple::kControlId)));
        ASSERT_NE(preview, nullptr);
        // The document's own render of the last frame, reduced as the preview shows it.
        renderer->SetAnimationFrame(kLast, 0);
        CDIBSection last;
        doc->RenderToBitmap(last, FALSE, doc->CanvasColor);
        // Takes the preview's own size limits, so that the expected picture is reduced by the same
        // amount as the shown one.
        const CAnimPreviewPixels expected = MakeAnimPreview(last, 0, {preview->m_maxW, preview->m_maxH, 1}, true);
        CQuickBitmap shown;
        shown.FromRGB24(expected.rgb.data(), expected.width, expected.height);
        ASSERT_TRUE(preview->m_display.IsValid());
        // The sizes are asserted first because memcmp takes its length from the expected picture
        // and would read past the end of a smaller one.
        ASSERT_EQ(preview->m_display.GetWidth(), shown.GetWidth());
        ASSERT_EQ(preview->m_display.GetHeight(), shown.GetHeight());
        // Each byte must match, at 4 bytes per pixel, with no allowance for JPEG loss.
        EXPECT_EQ(std::memcmp(preview->m_display.GetBits(), shown.GetBits(),
                              size_t(shown.GetWidth()) * size_t(shown.GetHeight()) * 4),
                  0);
        EXPECT_EQ(Utf8(preview->m_caption), "Rendered 1-6 frames");
        EXPECT_EQ(static_cast<CProgressCtrl*>(d.GetDlgItem(D::IDC_PROGRESS))->GetPos(), 0);
        EXPECT_FALSE(dialog.IsBusy());
        ClickItem(d, IDCANCEL);
    });
}

}  // namespace export_animation_dlg_test
