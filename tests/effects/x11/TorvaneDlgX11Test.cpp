// The effect-graph dialog under a real pointer and keyboard: Process with no
// effect shows the box that Return answers; Cancel during a full run aborts it.

#include "effects/TorvaneDlg.h"

#include "../../platform/ScratchFolder.h"
#include "animation/UserDiffData.h"
#include "platform/framework/Paths.h"
#include "platform/testsupport/XTestInput.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

namespace {

void Nap(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

class TorvaneDlgX11 : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(VsXTestAvailable());
        // Boxes are real windows here, answered by the keyboard.
        VsUseMessageBoxWindows();
        CUserDiffData::SetDocumentsFolderOverride(scratch.ChildC("docs"));
        VsSetProgramFolder(scratch.ChildC("prog"));
        std::filesystem::create_directories(scratch.Child("prog/Torvane"));
    }
    void TearDown() override
    {
        VsSetDialogHook(nullptr);
        VsSetMessageBoxHandler(nullptr);
        CUserDiffData::SetDocumentsFolderOverride(CString());
        VsSetProgramFolder(CString());
    }
    POINT ScreenCentre(CWnd& control)
    {
        CRect r;
        control.GetClientRect(&r);
        CPoint p = r.CenterPoint();
        control.ClientToScreen(&p);
        return POINT{p.x, p.y};
    }
    // Runs the dialog; the hook (toolkit thread) notes where things are, then
    // the hands act from a thread of their own while the modal loop runs.
    INT_PTR Run(CTorvaneDlg& dialog, std::function<void(CTorvaneDlg&)> note, std::function<void()> hands)
    {
        std::atomic<bool> ready{false};
        std::thread actor([&] {
            while (!ready)
                Nap(10);
            hands();
        });
        VsSetDialogHook([&](CDialog&) {
            VsXTestWaitPlaced(dialog.m_hWnd);
            dialogWindow = VsXTestWindowOf(dialog.m_hWnd);
            note(dialog);
            ready = true;
        });
        const INT_PTR result = dialog.DoModal();
        VsSetDialogHook(nullptr);
        actor.join();
        return result;
    }
    ScratchFolder scratch;
    std::vector<BYTE> pixels;
    VsXWindow dialogWindow = 0;
};

TEST_F(TorvaneDlgX11, ProcessWithoutAnEffectShowsTheBoxAndReturnAnswersIt)
{
    pixels.assign(size_t(60) * 40 * 4, 128);
    CTorvaneDlg dialog;
    dialog.m_sourceBits = pixels.data();
    dialog.m_sourceWidth = 60;
    dialog.m_sourceHeight = 40;
    POINT process{}, cancel{};
    VsXWindow box = 0;
    bool answered = false;
    const INT_PTR result = Run(
        dialog,
        [&](CTorvaneDlg& d) {
            process = ScreenCentre(*d.GetDlgItem(IDOK));
            cancel = ScreenCentre(*d.GetDlgItem(IDCANCEL));
        },
        [&] {
            VsXTestWaitActive(dialogWindow);
            Nap(300);
            VsXTestClick(process);
            VsXTestWaitUntil([&] {
                box = VsXTestActiveWindow();
                return box != 0 && box != dialogWindow;
            });
            VsXTestKey(VK_RETURN);
            answered = VsXTestWaitUntil([&] { return !VsXTestIsMapped(box); });
            VsXTestWaitActive(dialogWindow);
            VsXTestClick(cancel);
        });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_NE(box, 0u);
    EXPECT_NE(box, dialogWindow);
    EXPECT_TRUE(answered);
}

TEST_F(TorvaneDlgX11, CancelDuringAFullRunAbortsIt)
{
    std::filesystem::copy_file(std::string(TORVANE_TEST_EFFECTS) + "/slow_blurs.nodfx",
                               scratch.Child("prog/Torvane/slow_blurs.nodfx"));
    pixels.assign(size_t(900) * 700 * 4, 90);
    const std::vector<BYTE> before = pixels;
    CTorvaneDlg dialog;
    dialog.m_sourceBits = pixels.data();
    dialog.m_sourceWidth = 900;
    dialog.m_sourceHeight = 700;
    POINT row{}, process{}, cancel{};
    const INT_PTR result = Run(
        dialog,
        [&](CTorvaneDlg& d) {
            CPoint p = d.m_effects.CellRect(d.m_effects.ComputeLayout(), 0).CenterPoint();
            d.m_effects.ClientToScreen(&p);
            row = POINT{p.x, p.y};
            process = ScreenCentre(*d.GetDlgItem(IDOK));
            cancel = ScreenCentre(*d.GetDlgItem(IDCANCEL));
        },
        [&] {
            VsXTestWaitActive(dialogWindow);
            Nap(300);
            VsXTestMovePointer(row);
            Nap(100);
            VsXTestClick(row);
            Nap(1500);
            VsXTestClick(process);
            Nap(800);
            VsXTestClick(cancel);
        });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_GE(dialog.m_previewRuns, 1);
    EXPECT_EQ(dialog.m_preview.m_message, CString(u"Aborting, Stand by ...."));
    EXPECT_FALSE(dialog.m_engine.IsRunning());
    EXPECT_FALSE(dialog.m_output.IsValid());
    EXPECT_EQ(pixels, before);
}

} // namespace
