// From the user's first click to the file another program reads: a two-scene
// animation is rendered for preview, played, and exported as an animated GIF
// at 15 frames a second and half the size; giflib's giftext sees the frames
// at that size and delay, and the dialog names the file's size.

#include "animation/AnimExportFixture.h"
#include "controls/DialogDriving.h"
#include "exchange/peer/PeerTools.h"

#include "animation/ExportAnimationDlg.h"
#include "animation/FormatFileSize.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace export_animation_scenario_test {

using namespace exporttest;

using D = CExportAnimationDlg;

std::string TextOf(CWnd& dialog, int id)
{
    CString text;
    dialog.GetDlgItemText(id, text);
    return text.ToUtf8();
}

size_t Count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

class ExportAnimationScenario : public AnimExportTest {
protected:
    // A red square moving across the canvas until the last frame, one scene each.
    void MakeScenes(const std::vector<int>& lasts)
    {
        doc->CanvasSize = CSize(40, 30);
        doc->CanvasColor = RGB(255, 255, 255);
        for (size_t i = 0; i < lasts.size(); ++i) {
            AnimateSquare(*doc, lasts[i]);
            doc->StoreScene(int(i));
        }
    }
};

TEST_F(ExportAnimationScenario, RenderPlayAndExportAHalfSizeGifAt15Fps)
{
    MakeScenes({5, 3}); // 6 + 4 frames
    D dialog;
    dialog.document = doc.get();
    dialog.SetWorkFolder(folder.ChildC("work"));
    dialog.settings.documentFps = 30;
    dialog.settings.frameWidth = 40, dialog.settings.frameHeight = 30;
    dialog.settings.newWidth = 0, dialog.settings.makeLoopable = 0;
    dialog.settings.formatCode = ANIM_EXPORT_GIF;
    dialog.framesOfAllScenes = 10;
    const std::string gif = Choose("scenario.gif");
    std::string info;
    RunWith(dialog, [&](CDialog& d) {
        ClickItem(d, D::IDC_RENDER_PREVIEW);
        ASSERT_EQ(dialog.frames.previewJpegs.GetSize(), 10);
        EXPECT_FALSE(d.GetDlgItem(D::IDC_RENDER_PREVIEW)->IsWindowEnabled());
        ClickItem(d, D::IDC_PLAY);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (dialog.IsRunning() && std::chrono::steady_clock::now() < until) VsTestPumpMessages(5);
        VsTestPumpMessages();
        EXPECT_EQ(TextOf(d, D::IDC_FRAME_NUMBER), "10");

        ClickItem(d, D::IDC_CHANGE);
        TypeInto(d, D::IDC_EXPORT_FPS, u"15");
        ClickItem(d, D::IDC_RESIZE);
        ClickItem(d, D::IDC_SIZE_HALF);
        EXPECT_EQ(TextOf(d, D::IDC_INFO), "15 FPS, 6 frames, 20x15");
        ClickItem(d, IDOK);
        info = TextOf(d, D::IDC_INFO);
        ClickItem(d, IDCANCEL);
    });
    ASSERT_TRUE(Exists(gif));
    const CString size = FormatFileSize(int64_t(std::filesystem::file_size(gif)));
    EXPECT_EQ(info, "Exported 6 frames, File: " + size.ToUtf8());

    const ChildResult text = RunPeer("giflib-tools", {"/usr/bin/giftext", gif});
    EXPECT_NE(text.output.find("Screen Size - Width = 20, Height = 15"), std::string::npos) << text.output;
    EXPECT_EQ(Count(text.output, "Image #"), 6u) << text.output;
    // 66.7 ms each: 7, 6, 7, 7, 6, 7 hundredths, 40 in all, as six frames at 15 a second last.
    EXPECT_EQ(Count(text.output, "DelayTime: 7"), 4u) << text.output;
    EXPECT_EQ(Count(text.output, "DelayTime: 6"), 2u) << text.output;
    EXPECT_NE(text.output.find("GIF file terminated normally"), std::string::npos) << text.output;
}

}  // namespace export_animation_scenario_test
