// The effect-graph dialog under a real pointer and keyboard: Process with no
// effect shows the box that Return answers; Cancel during a full run aborts it.

#include "effects/TorvaneDlg.h"

#include "common/ScratchFolder.h"
#include "animation/UserDiffData.h"
#include "platform/framework/Paths.h"
#include "platform/testsupport/XTestInput.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

namespace torvane_dlg_x11_test {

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
    // Clicks at, waits for a box over the dialog and answers it with Return;
    // box is the box's window (0 when none came), true when the box went.
    bool ClickAndAnswerTheBox(POINT at, VsXWindow& box)
    {
        VsXTestClick(at);
        VsXTestWaitUntil([&] {
            box = VsXTestActiveWindow();
            return box != 0 && box != dialogWindow;
        });
        VsXTestKey(VK_RETURN);
        const bool answered = VsXTestWaitUntil([&] { return !VsXTestIsMapped(box); });
        VsXTestWaitActive(dialogWindow);
        return answered;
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
            answered = ClickAndAnswerTheBox(process, box);
            VsXTestClick(cancel);
        });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_NE(box, 0u);
    EXPECT_NE(box, dialogWindow);
    EXPECT_TRUE(answered);
}

// Abort from the dialog ends the run of one long node (Motion Blur at its
// longest, whose whole run takes over ten seconds here) at once; the figure
// is held by the benchmark, the test only sees the dialog close well before
// the run's end, loaded machine or not.
TEST_F(TorvaneDlgX11, CancelDuringAFullRunAbortsIt)
{
    std::filesystem::copy_file(std::string(TORVANE_TEST_EFFECTS) + "/long_motion_blur.nodfx",
                               scratch.Child("prog/Torvane/long_motion_blur.nodfx"));
    const int width = 2400, height = 1800;
    pixels.resize(size_t(width) * height * 4);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = BYTE(i * 2654435761u >> 24);
    const std::vector<BYTE> before = pixels;
    CTorvaneDlg dialog;
    dialog.m_sourceBits = pixels.data();
    dialog.m_sourceWidth = width;
    dialog.m_sourceHeight = height;
    std::chrono::steady_clock::time_point aborted;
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
            aborted = std::chrono::steady_clock::now();
            VsXTestClick(cancel);
        });
    EXPECT_LT(std::chrono::steady_clock::now() - aborted, std::chrono::milliseconds(4000));
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_GE(dialog.m_previewRuns, 1);
    EXPECT_EQ(dialog.m_preview.m_message, CString(u"Aborting, Stand by ...."));
    EXPECT_FALSE(dialog.m_engine.IsRunning());
    EXPECT_FALSE(dialog.m_output.IsValid());
    EXPECT_EQ(pixels, before);
}

// The list has the keyboard when the dialog opens: letters search at once,
// Escape clears the search, and a second Escape closes the dialog.
TEST_F(TorvaneDlgX11, TypingSearchesAtOnceAndEscapeClosesTheDialog)
{
    for (const char* name : {"blur_curves_blend.nodfx", "half_size.nodfx"})
        std::filesystem::copy_file(std::string(TORVANE_TEST_EFFECTS) + "/" + name,
                                   scratch.Child(std::string("prog/Torvane/") + name));
    pixels.assign(size_t(60) * 40 * 4, 128);
    CTorvaneDlg dialog;
    dialog.m_sourceBits = pixels.data();
    dialog.m_sourceWidth = 60;
    dialog.m_sourceHeight = 40;
    CString searched;
    bool stillOpen = false;
    const INT_PTR result = Run(
        dialog, [](CTorvaneDlg&) {},
        [&] {
            VsXTestWaitActive(dialogWindow);
            Nap(300);
            for (UINT key : {UINT('H'), UINT('A'), UINT('L')})
                VsXTestKey(key);
            VsXTestWaitUntil([&] { return dialog.m_effects.GetSearchText() == u"hal"; }, 3000);
            searched = dialog.m_effects.GetSearchText();
            VsXTestKey(VK_ESCAPE);
            VsXTestWaitUntil([&] { return dialog.m_effects.GetSearchText().IsEmpty(); }, 3000);
            stillOpen = VsXTestIsMapped(dialogWindow);
            VsXTestKey(VK_ESCAPE);
        });
    EXPECT_EQ(searched, CString(u"hal"));
    EXPECT_TRUE(stillOpen) << "the first Escape clears the search only";
    EXPECT_EQ(result, IDCANCEL);
}

// A damaged copy of a factory effect in the user's folder: the list shows it
// marked beside the factory effect; picked, the preview says why and Process
// says it cannot be used; the factory effect still runs.
TEST_F(TorvaneDlgX11, ADamagedUserEffectIsMarkedAndTheFactoryOneStillRuns)
{
    std::filesystem::copy_file(std::string(TORVANE_TEST_EFFECTS) + "/blur_curves_blend.nodfx",
                               scratch.Child("prog/Torvane/blur_curves_blend.nodfx"));
    std::filesystem::create_directories(scratch.Child("docs/Vistrel5/Torvane"));
    scratch.WriteFile("docs/Vistrel5/Torvane/blur_curves_blend.nodfx", "");
    pixels.assign(size_t(60) * 40 * 4, 128);
    const std::vector<BYTE> before = pixels;
    CTorvaneDlg dialog;
    dialog.m_sourceBits = pixels.data();
    dialog.m_sourceWidth = 60;
    dialog.m_sourceHeight = 40;
    POINT damaged{}, factory{}, process{};
    std::vector<CString> labels;
    CString message;
    VsXWindow box = 0;
    bool answered = false;
    const INT_PTR result = Run(
        dialog,
        [&](CTorvaneDlg& d) {
            const CMultipleSelector::Layout layout = d.m_effects.ComputeLayout();
            for (int i = 0; i < d.m_effects.GetCount(); ++i)
                labels.push_back(d.m_effects.GetItemLabel(i));
            CPoint a = d.m_effects.CellRect(layout, 0).CenterPoint(), b = d.m_effects.CellRect(layout, 1).CenterPoint();
            d.m_effects.ClientToScreen(&a);
            d.m_effects.ClientToScreen(&b);
            damaged = POINT{a.x, a.y};
            factory = POINT{b.x, b.y};
            process = ScreenCentre(*d.GetDlgItem(IDOK));
        },
        [&] {
            VsXTestWaitActive(dialogWindow);
            Nap(300);
            VsXTestClick(damaged);
            VsXTestWaitUntil([&] { return !dialog.m_preview.m_message.IsEmpty(); }, 3000);
            message = dialog.m_preview.m_message;
            answered = ClickAndAnswerTheBox(process, box);
            VsXTestClick(factory);
            VsXTestWaitUntil([&] { return dialog.m_previewRuns >= 1; }, 5000);
            Nap(400);
            VsXTestClick(process);
        });
    EXPECT_EQ(labels, (std::vector<CString>{u"Blur Curves Blend (unreadable)", u"Blur Curves Blend"}));
    EXPECT_EQ(message, CString(u"This effect file cannot be read: the file is empty."));
    EXPECT_NE(box, 0u);
    EXPECT_TRUE(answered);
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(dialog.m_output.IsValid());
    EXPECT_EQ(pixels, before);
}

}  // namespace torvane_dlg_x11_test
