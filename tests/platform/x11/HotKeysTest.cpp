/*
 * Checks global hot keys by pressing keys through the X test extension on one connection and
 * waiting for WM_HOTKEY at a window of the program. Press sends a whole chord and WaitForHotKey
 * takes one message at most, so a second, short wait can show that nothing more was posted. Each
 * test that registers an id unregisters it before it ends. The last test needs no window and
 * checks only the mapping from virtual keys to keysyms.
 */
#include <gtest/gtest.h>

#include "platform/desktop/HotKeys.h"
#include "platform/windowing/Windowing.h"

#include "platform/x11/ForeignClient.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>

namespace hot_keys_test {

// Waits for the window's WM_HOTKEY, keeping the thread's queue moving.
bool WaitForHotKey(HWND hwnd, MSG* got, int milliseconds = 3000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < end) {
        // PM_REMOVE takes the message off the queue, so a later wait cannot count the same press
        // twice.
        if (PeekMessage(got, hwnd, WM_HOTKEY, WM_HOTKEY, PM_REMOVE)) return true;
        VsWaitForMessage(10);
    }
    return false;
}

// Presses the keys in the order given and releases them in reverse, so modifiers must be listed
// first: with Control, Shift, F7 both modifiers are down for the whole of the F7 press.
void Press(Display* d, std::initializer_list<KeySym> keys)
{
    for (KeySym k : keys) XTestFakeKeyEvent(d, XKeysymToKeycode(d, k), True, 0);
    for (auto it = std::rbegin(keys); it != std::rend(keys); ++it) XTestFakeKeyEvent(d, XKeysymToKeycode(d, *it), False, 0);
    XSync(d, False);
}

class HotKeysTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_wnd.CreateEx(0, nullptr, u"hot", WS_POPUP, 0, 0, 20, 20, nullptr, nullptr)); }
    void TearDown() override { m_wnd.DestroyWindow(); }
    CWnd m_wnd;
    ForeignClient m_other;
};

TEST_F(HotKeysTest, APressAnywherePostsTheHotKeyMessage)
{
    const UINT vkF7 = 0x76;
    ASSERT_TRUE(RegisterHotKey(m_wnd.GetSafeHwnd(), 1005, MOD_CONTROL | MOD_SHIFT, vkF7));
    EXPECT_FALSE(RegisterHotKey(m_wnd.GetSafeHwnd(), 1005, MOD_CONTROL, vkF7)) << "the id is taken";

    Press(m_other.display(), {XK_Control_L, XK_Shift_L, XK_F7});
    MSG msg{};
    ASSERT_TRUE(WaitForHotKey(m_wnd.GetSafeHwnd(), &msg));
    EXPECT_EQ(msg.wParam, 1005u);
    // The low word holds the modifiers and the high word the key: Control (2) and Shift (4) with
    // F7 give 0x00760006.
    EXPECT_EQ(LOWORD(msg.lParam), MOD_CONTROL | MOD_SHIFT);
    EXPECT_EQ(HIWORD(msg.lParam), vkF7);

    // Caps Lock on does not hide the key; other modifiers do not match it.
    Press(m_other.display(), {XK_Control_L, XK_Shift_L, XK_Alt_L, XK_F7});
    // Caps Lock toggles on a full press, so it is pressed once before the chord and once after it,
    // which leaves the keyboard as it was found.
    Press(m_other.display(), {XK_Caps_Lock});
    Press(m_other.display(), {XK_Control_L, XK_Shift_L, XK_F7});
    Press(m_other.display(), {XK_Caps_Lock});
    ASSERT_TRUE(WaitForHotKey(m_wnd.GetSafeHwnd(), &msg));
    // The wait above took one message. The chord with Alt was sent first, so had it matched too, a
    // second message would turn up here.
    EXPECT_FALSE(WaitForHotKey(m_wnd.GetSafeHwnd(), &msg, 300)) << "Ctrl+Shift+Alt+F7 fired too";

    ASSERT_TRUE(UnregisterHotKey(m_wnd.GetSafeHwnd(), 1005));
    // The id went with the first call, so a second one has nothing to remove and fails.
    EXPECT_FALSE(UnregisterHotKey(m_wnd.GetSafeHwnd(), 1005));
    Press(m_other.display(), {XK_Control_L, XK_Shift_L, XK_F7});
    EXPECT_FALSE(WaitForHotKey(m_wnd.GetSafeHwnd(), &msg, 300));
}

// Held down well past the keyboard's repeat delay, the key captures once:
// its repeats would start the capture again and again.
TEST_F(HotKeysTest, AKeyHeldDownPostsOnce)
{
    const UINT vkF8 = 0x77;
    ASSERT_TRUE(RegisterHotKey(m_wnd.GetSafeHwnd(), 1007, MOD_CONTROL | MOD_SHIFT, vkF8));
    Display* d = m_other.display();
    XKeyboardState keyboard{};
    XGetKeyboardControl(d, &keyboard);
    // Without the server's auto-repeat the test would pass without having tried a single repeat.
    ASSERT_EQ(keyboard.global_auto_repeat, AutoRepeatModeOn) << "the server repeats held keys";
    const KeyCode control = XKeysymToKeycode(d, XK_Control_L), shift = XKeysymToKeycode(d, XK_Shift_L),
                  f8 = XKeysymToKeycode(d, XK_F8);
    // Press would let the keys go at once, so the events are sent by hand and the releases wait
    // until after the long check.
    for (const KeyCode k : {control, shift, f8})
        XTestFakeKeyEvent(d, k, True, 0);
    XSync(d, False);
    MSG msg{};
    ASSERT_TRUE(WaitForHotKey(m_wnd.GetSafeHwnd(), &msg));
    // Repeats come after about 0.7 s, then 25 a second.
    EXPECT_FALSE(WaitForHotKey(m_wnd.GetSafeHwnd(), &msg, 1500)) << "a repeat of the held key posted again";
    for (const KeyCode k : {f8, shift, control})
        XTestFakeKeyEvent(d, k, False, 0);
    XSync(d, False);

    // The next press is a new one.
    Press(d, {XK_Control_L, XK_Shift_L, XK_F8});
    EXPECT_TRUE(WaitForHotKey(m_wnd.GetSafeHwnd(), &msg));
    ASSERT_TRUE(UnregisterHotKey(m_wnd.GetSafeHwnd(), 1007));
}

TEST_F(HotKeysTest, AKeyAnotherProgramHoldsIsRefusedAndFreedKeysCanBeTaken)
{
    Display* d = m_other.display();
    const KeyCode f8 = XKeysymToKeycode(d, XK_F8);
    XGrabKey(d, f8, ControlMask | Mod1Mask, m_other.root(), False, GrabModeAsync, GrabModeAsync);
    // Requests on two connections have no order between them. The sync makes sure the server holds
    // the grab before the program tries for the same keys, and the one further down that it is
    // gone again.
    XSync(d, False);
    EXPECT_FALSE(RegisterHotKey(m_wnd.GetSafeHwnd(), 1006, MOD_CONTROL | MOD_ALT, 0x77));
    XUngrabKey(d, f8, ControlMask | Mod1Mask, m_other.root());
    XSync(d, False);
    ASSERT_TRUE(RegisterHotKey(m_wnd.GetSafeHwnd(), 1006, MOD_CONTROL | MOD_ALT, 0x77));
    ASSERT_TRUE(UnregisterHotKey(m_wnd.GetSafeHwnd(), 1006));
}

TEST(HotKeyNames, VirtualKeysMapToKeySymsByMeaning)
{
    const struct {
        UINT vk;
        KeySym sym;
    } cases[] = {{0x70, XK_F1}, {0x7B, XK_F12}, {0x2C, XK_Print}, {0x24, XK_Home}, {0x23, XK_End},
                 {0x21, XK_Prior}, {0x22, XK_Next}, {0x20, XK_space}, {0x09, XK_Tab}, {0x31, XK_1},
                 {0x30, XK_0}, {0x41, XK_a}, {0x5A, XK_z}, {0x2D, XK_Insert}, {0xBD, XK_minus}, {0x07, 0}};
    for (const auto& c : cases) EXPECT_EQ(CHotKeys::KeySymOf(c.vk), c.sym) << std::hex << c.vk;
}

}  // namespace hot_keys_test
