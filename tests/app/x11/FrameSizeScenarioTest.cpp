// Scenario: in the program's own window, "Change Frame Size" of the
// Animation menu opens "Animation Frame Size/Rate"; the user picks the
// "480x480" preset and 25 FPS with the pointer, saves the size as a preset of
// their own and confirms. The canvas is then 480 x 480 in animation mode at
// 25 frames per second, and after a restart the dialog lists the preset.
#include "ProgramScenario.h"
#include "UserDialogs.h"

#include "animation/AnimationSizeDlg.h"
#include "app/Resource.h"
#include "controls/CommandIds.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace frame_size_scenario_test {

using D = CAnimationSizeDlg;

POINT OnScreen(CWnd& window, CPoint client)
{
    window.ClientToScreen(&client);
    return POINT{client.x, client.y};
}

POINT CentreOf(CWnd& dialog, int id)
{
    CWnd* item = dialog.GetDlgItem(id);
    CRect r;
    item->GetClientRect(&r);
    return OnScreen(*item, r.CenterPoint());
}

class FrameSizeScenario : public ProgramScenario {
protected:
    using Hands = std::function<void()>;
    // Sends the command; plan looks at the dialog it opens (on this thread)
    // and gives the user's hands, which then act on a thread of their own
    // while this thread serves the dialog. The hands end the dialog; should
    // they miss, Cancel reaches it after a while so the test cannot hang.
    void Command(UINT id, const std::function<Hands(D&)>& plan)
    {
        std::mutex mutex;
        std::condition_variable returned;
        bool commandReturned = false;
        std::thread watchdog;
        const VsDialogHook saved = VsSetDialogHook([&](CDialog& d) {
            ASSERT_TRUE(VsXTestWaitActive(VsXTestWindowOf(d.m_hWnd)));
            ASSERT_TRUE(VsXTestWaitPlaced(d.m_hWnd));
            const Hands hands = plan(static_cast<D&>(d));
            std::atomic<bool> finished{false};
            std::thread user([&] {
                hands();
                finished = true;
            });
            EXPECT_TRUE(VsXTestWaitUntil([&] { return finished.load(); }, 20000));
            user.join();
            const HWND dialog = d.m_hWnd;
            watchdog = std::thread([&, dialog] {
                std::unique_lock<std::mutex> lock(mutex);
                if (!returned.wait_for(lock, std::chrono::seconds(10), [&] { return commandReturned; }))
                    ::PostMessage(dialog, WM_COMMAND, IDCANCEL, 0);
            });
        });
        frame->SendMessage(WM_COMMAND, id);
        VsSetDialogHook(saved);
        {
            std::lock_guard<std::mutex> lock(mutex);
            commandReturned = true;
        }
        returned.notify_all();
        if (watchdog.joinable())
            watchdog.join();
        VsTestPumpMessages(100);
    }
    static std::vector<CString> Labels(D& d)
    {
        std::vector<CString> labels;
        for (int i = 0; i < d.m_grid.GetCount(); ++i)
            labels.push_back(d.m_grid.GetItemLabel(i));
        return labels;
    }
};

TEST_F(FrameSizeScenario, ChangeFrameSizePicksASquareAt25FpsAndKeepsTheUsersPreset)
{
    CVistrelDoc* doc = Doc();
    ASSERT_NE(doc, nullptr);
    if (!doc->EditMode)
        doc->ToggleEditMode();
    VsTestPumpMessages(100);

    // The timeline's first opening asks for the frame: the default is taken.
    Command(ID_SHOW_TIMELINE, [](D& d) -> Hands {
        const POINT ok = CentreOf(d, IDOK);
        return [=] { VsXTestClick(ok); };
    });
    ASSERT_EQ(doc->AnimationMode, 1);
    EXPECT_EQ(doc->Timeline.GetFPS(), 30);

    Command(ID_CHANGE_FRAME_SIZE, [](D& d) -> Hands {
        const POINT square = OnScreen(d.m_grid, d.m_grid.CellRect(d.m_grid.ComputeLayout(), 1).CenterPoint());
        const POINT faster = OnScreen(d.m_rateSlider, d.m_rateSlider.PartRect(2).CenterPoint());
        const POINT add = CentreOf(d, D::IDC_ADD_PRESET), name = CentreOf(d, D::IDC_PRESET_NAME);
        const POINT save = CentreOf(d, D::IDC_SAVE), ok = CentreOf(d, IDOK);
        return [=] {
            VsXTestClick(square);
            Sleep(200);
            // One step right on the rate chooser, confirmed when its countdown ends.
            VsXTestClick(faster);
            Sleep(1500);
            VsXTestClick(add);
            Sleep(300);
            VsXTestClick(name);
            // The offered "My preset" selected and typed over.
            VsXTestKey(VK_END);
            VsXTestKey(VK_HOME, kXTestShift);
            for (char c : std::string("SQUARE"))
                VsXTestKey(static_cast<UINT>(c));
            Sleep(200);
            VsXTestClick(save);
            Sleep(300);
            VsXTestClick(ok);
        };
    });
    EXPECT_EQ(doc->CanvasSize, CSize(480, 480));
    EXPECT_EQ(doc->FixedFrame, CRect(0, 0, 480, 480));
    EXPECT_EQ(doc->AnimationMode, 1);
    EXPECT_EQ(doc->Timeline.GetFPS(), 25);

    // A new start of the program reads the user's preset again.
    TearDown();
    SetUp();
    std::vector<CString> listed;
    CVistrelDoc* again = Doc();
    ASSERT_NE(again, nullptr);
    if (!again->EditMode)
        again->ToggleEditMode();
    Command(ID_SHOW_TIMELINE, [&](D& d) -> Hands {
        listed = Labels(d);
        const POINT cancel = CentreOf(d, IDCANCEL);
        return [=] { VsXTestClick(cancel); };
    });
    ASSERT_EQ(listed.size(), 4u);
    EXPECT_EQ(listed[3].ToUtf8(), "square");
}

// The keys start on the fields: one Tab and Enter still press the default
// button, OK, and the frame is taken as offered.
TEST_F(FrameSizeScenario, EnterAfterOneTabPressesOk)
{
    CVistrelDoc* doc = Doc();
    ASSERT_NE(doc, nullptr);
    if (!doc->EditMode) doc->ToggleEditMode();
    VsTestPumpMessages(100);
    ASSERT_EQ(doc->AnimationMode, 0);

    Command(ID_SHOW_TIMELINE, [](D&) -> Hands {
        return [] {
            VsXTestKey(VK_TAB);
            Sleep(300);
            VsXTestKey(VK_RETURN);
        };
    });
    EXPECT_EQ(doc->AnimationMode, 1) << "Enter after one Tab did not press OK";
    EXPECT_EQ(doc->Timeline.GetFPS(), 30);
}

}  // namespace frame_size_scenario_test
