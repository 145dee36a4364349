// The main window's capture hot-keys on a real display: another program
// holds one of them, and the keys still free capture from anywhere, making
// a document first when none is open.
#include "../CaptureViewDouble.h"

#include "platform/testsupport/TestInput.h"
#include "platform/testsupport/XTestInput.h"

#include "common/XlibHeader.h"
#include <X11/keysym.h>

#include <chrono>
#include <thread>
#include <vector>

namespace main_frame_hot_keys_test {

std::vector<CString> g_boxes;
int RecordBox(const CString& text, const CString&, UINT)
{
    g_boxes.push_back(text);
    return IDOK;
}

TEST(MainFrameHotKeys, AKeyHeldElsewhereIsToldAndClearedWhileTheOthersCaptureFromAnywhere)
{
    ASSERT_TRUE(VsXTestAvailable());
    // Another program holds Ctrl+Shift+2 (with and without the lock keys, as grabbers do).
    Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    const Window root = DefaultRootWindow(other);
    const KeyCode two = XKeysymToKeycode(other, XK_2);
    for (const unsigned lock : {0u, unsigned(LockMask), unsigned(Mod2Mask), unsigned(LockMask | Mod2Mask)})
        XGrabKey(other, two, ControlMask | ShiftMask | lock, root, False, GrabModeAsync, GrabModeAsync);
    XSync(other, False);

    g_boxes.clear();
    const VsMessageBoxHandler previous = VsSetMessageBoxHandler(&RecordBox);
    CCaptureViewDouble::Reset();
    {
        DocumentFrameTestApp app;
        ASSERT_TRUE(app.Start());
        ASSERT_EQ(g_boxes.size(), 1u);
        EXPECT_NE(g_boxes[0].Find(u"Capture Window"), -1) << g_boxes[0].ToUtf8();
        EXPECT_EQ(app.GetProfileString(u"HotKeys", u"CHAR2", u"2"), u"");
        EXPECT_EQ(app.Frame()->GetHotKeyText(1), u"Not assigned");
        EXPECT_EQ(app.Frame()->GetHotKeyText(0), u"Ctrl + Shift + 1");

        // Ctrl+Shift+1 from the keyboard, whichever window has the focus.
        ASSERT_EQ(app.Frame()->GetActiveEditView(), nullptr);
        ASSERT_TRUE(VsXTestKey('1', kXTestControl | kXTestShift, 100));
        ASSERT_TRUE(VsXTestWaitUntil([] { return !CCaptureViewDouble::keys.empty(); }, 5000));
        EXPECT_NE(app.Frame()->GetActiveEditView(), nullptr) << "File New made a document";
        EXPECT_EQ(CCaptureViewDouble::keys, std::vector<int>{1005});
        // The capture waited 300 ms for the new view to settle.
        EXPECT_GE(CCaptureViewDouble::captured - CCaptureViewDouble::made, std::chrono::milliseconds(290));
    }
    VsSetMessageBoxHandler(previous);
    XCloseDisplay(other);
}

// The user changes the keyboard's layout while the program runs: "1" and "9"
// trade places. Ctrl+Shift+1 still captures, pressed where "1" now is.
TEST(MainFrameHotKeys, AfterALayoutChangeTheKeysAreGrabbedWhereTheyNowAre)
{
    ASSERT_TRUE(VsXTestAvailable());
    Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    const KeyCode one = XKeysymToKeycode(other, XK_1), nine = XKeysymToKeycode(other, XK_9);
    ASSERT_TRUE(one && nine);
    int perCode = 0;
    KeySym* oneSyms = XGetKeyboardMapping(other, one, 1, &perCode);
    KeySym* nineSyms = XGetKeyboardMapping(other, nine, 1, &perCode);
    ASSERT_TRUE(oneSyms && nineSyms);
    auto layout = [&](bool traded) {
        XChangeKeyboardMapping(other, one, perCode, traded ? nineSyms : oneSyms, 1);
        XChangeKeyboardMapping(other, nine, perCode, traded ? oneSyms : nineSyms, 1);
        XSync(other, False);
    };

    g_boxes.clear();
    const VsMessageBoxHandler previous = VsSetMessageBoxHandler(&RecordBox);
    CCaptureViewDouble::Reset();
    {
        DocumentFrameTestApp app;
        ASSERT_TRUE(app.Start());
        EXPECT_TRUE(g_boxes.empty());
        layout(true);
        // Pressed from a connection that knows the new layout from its start.
        bool pressed = false;
        VsXTestWaitUntil([] { return false; }, 300);
        std::thread([&] { pressed = VsXTestKey('1', kXTestControl | kXTestShift, 100); }).join();
        EXPECT_TRUE(pressed);
        EXPECT_TRUE(VsXTestWaitUntil([] { return !CCaptureViewDouble::keys.empty(); }, 5000));
        EXPECT_EQ(CCaptureViewDouble::keys, std::vector<int>{1005});
    }
    layout(false);
    XFree(oneSyms);
    XFree(nineSyms);
    VsSetMessageBoxHandler(previous);
    XCloseDisplay(other);
}

// The program starts while the layout has no "1" at all: the user is told
// the key is not on the present layout, and the setting stays. A layout
// with "1" then comes: Ctrl+Shift+1 captures without a restart.
TEST(MainFrameHotKeys, AKeyMissingAtStartIsGrabbedOnceALayoutBringsIt)
{
    ASSERT_TRUE(VsXTestAvailable());
    Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    const KeyCode one = XKeysymToKeycode(other, XK_1);
    ASSERT_NE(one, 0);
    int perCode = 0;
    KeySym* oneSyms = XGetKeyboardMapping(other, one, 1, &perCode);
    ASSERT_TRUE(oneSyms);
    const std::vector<KeySym> nothing(size_t(perCode), NoSymbol);
    auto layout = [&](bool withOne) {
        XChangeKeyboardMapping(other, one, perCode, withOne ? oneSyms : const_cast<KeySym*>(nothing.data()), 1);
        XSync(other, False);
    };

    g_boxes.clear();
    const VsMessageBoxHandler previous = VsSetMessageBoxHandler(&RecordBox);
    CCaptureViewDouble::Reset();
    layout(false);
    // The program's connection hears of the change before it starts.
    VsXTestWaitUntil([] { return false; }, 300);
    {
        DocumentFrameTestApp app;
        ASSERT_TRUE(app.Start());
        ASSERT_EQ(g_boxes.size(), 1u);
        EXPECT_NE(g_boxes[0].Find(u"not on the present keyboard layout"), -1) << g_boxes[0].ToUtf8();
        EXPECT_EQ(app.GetProfileString(u"HotKeys", u"CHAR1", u"1"), u"1") << "the setting is not cleared";
        EXPECT_EQ(app.Frame()->GetHotKeyText(0), u"Not assigned");

        layout(true);
        VsXTestWaitUntil([] { return false; }, 300);
        EXPECT_TRUE(VsXTestWaitUntil([&] { return app.Frame()->GetHotKeyText(0) != u"Not assigned"; }, 5000));
        EXPECT_EQ(app.Frame()->GetHotKeyText(0), u"Ctrl + Shift + 1") << "the start page shows the key";
        bool pressed = false;
        std::thread([&] { pressed = VsXTestKey('1', kXTestControl | kXTestShift, 100); }).join();
        EXPECT_TRUE(pressed);
        EXPECT_TRUE(VsXTestWaitUntil([] { return !CCaptureViewDouble::keys.empty(); }, 5000))
            << "the key the new layout brought captures";
        EXPECT_EQ(CCaptureViewDouble::keys, std::vector<int>{1005});
    }
    layout(true);
    XFree(oneSyms);
    VsSetMessageBoxHandler(previous);
    XCloseDisplay(other);
}

}  // namespace main_frame_hot_keys_test
