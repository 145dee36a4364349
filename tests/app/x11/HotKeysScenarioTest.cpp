// The program on a real display: Region moved to Ctrl+Alt+R in the
// Hot-Keys dialog opened from the Settings menu, the new key capturing and
// the old one no longer; then the space bar playing and stopping an
// animation in the canvas view.
#include "../../view/ViewTestAccess.h"
#include "ProgramScenario.h"
#include "UserDialogs.h"

#include "animation/AnimTimeline.h"
#include "app/Resource.h"
#include "platform/framework/Profile.h"

#include <chrono>
#include <string>
#include <thread>

namespace hot_keys_scenario_test {

class HotKeysScenario : public ProgramScenario {
protected:
    // Captures start at once and stay in memory.
    void PrepareSettings(CProfile& settings) override
    {
        settings.WriteProfileInt(u"Settings", u"Wait", 0);
        settings.WriteProfileInt(u"Send", u"Disk", 0);
    }
    int Setting(const char16_t* name) { return static_cast<int>(app->GetProfileInt(u"HotKeys", name, -1)); }
};

TEST_F(HotKeysScenario, RegionOnCtrlAltRFromTheDialogThenTheSpaceBarPlaysAndStops)
{
    const VsXWindow main = VsXTestWindowOf(frame->m_hWnd);
    ASSERT_TRUE(VsXTestActivate(main));
    ASSERT_TRUE(VsXTestWaitActive(main, 10000));
    VsXWindow dialog = 0;
    bool closed = false;
    Act(
        [&] {
            // Settings - Hot-Keys..., the menu's second item.
            VsXTestKey('S', kXTestAlt);
            Sleep(300);
            VsXTestKey(VK_HOME);
            Sleep(100);
            VsXTestKey(VK_DOWN);
            Sleep(100);
            VsXTestKey(VK_RETURN);
            dialog = WaitForWindowTitled("Hot-Keys");
            if (!dialog) return;
            VsXTestWaitActive(dialog, 5000);
            Sleep(200);
            // The focus starts on Region's Ctrl box: Shift off, Alt on, then the key field.
            VsXTestKey(VK_TAB);
            VsXTestKey(VK_SPACE);
            VsXTestKey(VK_TAB);
            VsXTestKey(VK_SPACE);
            VsXTestKey(VK_TAB);
            VsXTestKey(VK_TAB);
            Sleep(100);
            VsXTestKey('R');
            Sleep(100);
            VsXTestKey(VK_RETURN);
            closed = WaitGone(dialog);
        },
        [&] { return app->GetProfileString(u"HotKeys", u"CHAR1", u"") == u"R"; }, 30000);
    ASSERT_NE(dialog, 0u) << "the dialog opened from the menu";
    EXPECT_TRUE(closed);
    EXPECT_EQ(Setting(u"CTR1"), 1);
    EXPECT_EQ(Setting(u"SHT1"), 0);
    EXPECT_EQ(Setting(u"ALT1"), 1);
    EXPECT_EQ(app->GetProfileString(u"HotKeys", u"CHAR1", u""), u"R");
    EXPECT_EQ(frame->GetHotKeyText(0), u"Alt + Ctrl + R");

    // The new keys capture a region; the old ones are free again.
    bool grabbed = false, escaped = false;
    Act(
        [&] {
            VsXTestKey('R', kXTestControl | kXTestAlt, 100);
            grabbed = WaitGrab(true);
            Sleep(150);
            VsXTestKey(VK_ESCAPE);
            escaped = WaitGrab(false);
        },
        [&] { return !VsXTestPointerGrabbed(); });
    EXPECT_TRUE(grabbed) << "Ctrl+Alt+R opened the capture overlay";
    EXPECT_TRUE(escaped);
    bool oldGrabbed = true;
    Act(
        [&] {
            VsXTestKey('1', kXTestControl | kXTestShift, 100);
            oldGrabbed = WaitGrab(true, 1500);
            if (oldGrabbed) {
                VsXTestKey(VK_ESCAPE);
                WaitGrab(false);
            }
        },
        [] { return true; });
    EXPECT_FALSE(oldGrabbed) << "Ctrl+Shift+1 no longer captures";

    // An animation of ten seconds in the canvas view.
    CVistrelView* view = View();
    ASSERT_NE(view, nullptr);
    CVistrelDoc* doc = view->GetDocument();
    if (!doc->EditMode) doc->ToggleEditMode();
    doc->AnimationMode = 1;
    doc->Timeline.SetFPS(30);
    auto shape = std::make_unique<CDrawObject>();
    shape->Type = OBJ_BEZIER;
    shape->Bezier.MakeRectangle();
    shape->Box.Set(20, 20, 60, 60, 0);
    shape->SetSize(60, 60);
    doc->Objects.push_back(std::move(shape));
    CDrawObject* object = doc->Objects.back().get();
    view->AddObjectKeyframe(object, 0, 100);
    object->MoveTo(300, 20);
    view->StoreKeyframe(object, 300, 0);
    object->MoveTo(20, 20);
    VsTestPumpMessages(100);
    int playingAfterFirst = -1;
    VsXTestActivate(main);
    VsXTestWaitActive(main, 5000);
    // The canvas has the keyboard focus.
    view->SetFocus();
    VsTestPumpMessages(100);
    Act(
        [&] {
            Sleep(100);
            VsXTestKey(VK_SPACE);
        },
        [&] { return ViewTestAccess(*view).IsPlaying() == 1; });
    playingAfterFirst = ViewTestAccess(*view).IsPlaying();
    EXPECT_EQ(playingAfterFirst, 1) << "the first Space plays";
    VsTestPumpMessages(300);
    EXPECT_GT(ViewTestAccess(*view).CurrentFrame(), 0) << "frames went by";
    Act([&] { VsXTestKey(VK_SPACE); }, [&] { return ViewTestAccess(*view).IsPlaying() == 0; });
    EXPECT_EQ(ViewTestAccess(*view).IsPlaying(), 0) << "the second Space stops";
}

}  // namespace hot_keys_scenario_test

