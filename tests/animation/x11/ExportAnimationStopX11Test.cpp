// Render Preview under a real pointer: the Stop button, pressed while the
// frames render, ends the rendering after the frame in progress and leaves
// the dialog idle.

#include "animation/AnimExportFixture.h"

#include "animation/ExportAnimationDlg.h"
#include "platform/testsupport/TestInput.h"
#include "platform/testsupport/XTestInput.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace export_animation_stop_x11_test {

using namespace exporttest;

using D = CExportAnimationDlg;

// Tells the test how far the rendering has come.
class WatchedDlg : public CExportAnimationDlg {
public:
    void SetProgressPos(int32_t position) override
    {
        if (position > 0) rendered = position;
        CExportAnimationDlg::SetProgressPos(position);
    }
    std::atomic<int> rendered{0};
};

POINT CentreOf(CWnd& dialog, int id)
{
    CWnd* item = dialog.GetDlgItem(id);
    CRect r;
    item->GetClientRect(&r);
    CPoint centre(r.Width() / 2, r.Height() / 2);
    item->ClientToScreen(&centre);
    return POINT{centre.x, centre.y};
}

TEST_F(AnimExportTest, StopEndsRenderPreviewAfterTheFrameInProgress)
{
    ASSERT_TRUE(VsXTestAvailable());
    constexpr int kLast = 119;
    doc->CanvasSize = CSize(40, 30);
    AnimateSquare(*doc, kLast);
    doc->StoreScene(0);

    WatchedDlg dialog;
    dialog.document = doc.get();
    dialog.SetWorkFolder(folder.ChildC("work"));
    dialog.settings.documentFps = 30;
    dialog.settings.frameWidth = 40, dialog.settings.frameHeight = 30;
    dialog.settings.makeLoopable = 0;
    dialog.framesOfAllScenes = kLast + 1;
    int stoppedAt = 0, listed = -1;
    const VsDialogHook saved = VsSetDialogHook([&](CDialog& d) {
        ASSERT_TRUE(VsXTestWaitActive(VsXTestWindowOf(d.m_hWnd)));
        ASSERT_TRUE(VsXTestWaitPlaced(d.m_hWnd));
        const POINT render = CentreOf(d, D::IDC_RENDER_PREVIEW), stop = CentreOf(d, IDCANCEL);
        std::atomic<bool> clicked{false};
        // A person at the mouse: Render Preview, then Stop once a few frames are done.
        std::thread user([&] {
            VsXTestClick(render);
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (dialog.rendered < 3 && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            VsXTestClick(stop);
            clicked = true;
        });
        // The rendering runs inside this wait, serving the clicks between frames.
        const bool done = VsXTestWaitUntil([&] { return clicked && !dialog.IsBusy(); }, 30000);
        user.join();
        ASSERT_TRUE(done);
        VsTestPumpMessages(100);
        stoppedAt = dialog.rendered;
        listed = int(dialog.frames.previewJpegs.GetSize());
        EXPECT_FALSE(dialog.IsBusy());
        CString close;
        d.GetDlgItemText(IDCANCEL, close);
        EXPECT_EQ(close.ToUtf8(), "Close");
        EXPECT_TRUE(d.GetDlgItem(IDOK)->IsWindowEnabled());
        EXPECT_TRUE(d.GetDlgItem(D::IDC_PLAY)->IsWindowEnabled());
        d.EndDialog(IDCANCEL);
    });
    dialog.DoModal();
    VsSetDialogHook(saved);
    // The frame in progress was finished and listed; none came after it.
    EXPECT_GE(stoppedAt, 3);
    EXPECT_LT(stoppedAt, kLast + 1);
    EXPECT_EQ(listed, stoppedAt);
}

}  // namespace export_animation_stop_x11_test
