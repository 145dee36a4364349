/*
 * Exchanges window messages with a second X client in both directions and checks that the keyboard
 * bell keeps its settings after a tone. Messages travel as ClientMessage events whose first two
 * data items are the message number and wParam. Incoming ones are pumped until they can be peeked
 * from the toolkit's queue; outgoing ones are read straight from the other client's connection.
 */
#include <gtest/gtest.h>

#include "platform/desktop/Bell.h"
#include "platform/desktop/WindowMessages.h"
#include "platform/desktop/WindowTree.h"
#include "platform/windowing/Windowing.h"

#include "platform/x11/ForeignClient.h"

#include <chrono>
#include <functional>

namespace window_messages_test {

// The condition is tested before the clock, so one that already holds succeeds even with a limit
// of zero.
bool PumpUntil(const std::function<bool()>& done, int milliseconds = 3000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        VsWaitForMessage(10);
    }
    return true;
}

void SendClientMessage(ForeignClient& other, unsigned long target, long message, long wParam)
{
    Display* d = other.display();
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = target;
    event.xclient.message_type = XInternAtom(d, "_VISTREL_WINDOW_MESSAGE", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = message;
    event.xclient.data.l[1] = wParam;
    // With an empty event mask the server delivers the event to the client that created the
    // window, whatever events that client has selected. The XSync after it pushes the request out
    // before the function returns.
    XSendEvent(d, target, False, NoEventMask, &event);
    XSync(d, False);
}

TEST(WindowMessages, PackageNoteArrivesFromAnotherProgramAndNothingElse)
{
    CWindowTree::Install();
    CWindowMessages::InstallReceiver();
    CWnd window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, u"Vistrel ZEN", WS_POPUP | WS_VISIBLE, 30, 30, 60, 40, nullptr, nullptr));
    const unsigned long native = CWindowMessages::NativeOf(window.GetSafeHwnd());
    ASSERT_NE(native, 0ul);

    ForeignClient other;
    // The refused message goes first on the same connection. Once the second has arrived, the
    // first has had its turn, so its absence below means it was dropped and not merely late.
    SendClientMessage(other, native, WM_COMMAND, 32781); // not a message peers may send
    SendClientMessage(other, native, CWindowMessages::kPackageSaved, -7);
    MSG msg{};
    ASSERT_TRUE(PumpUntil([&] {
        return PeekMessage(&msg, window.GetSafeHwnd(), CWindowMessages::kPackageSaved,
                           CWindowMessages::kPackageSaved, PM_REMOVE) != FALSE;
    }));
    // A negative value shows that the sign survives the trip through the event and the unsigned
    // wParam.
    EXPECT_EQ(static_cast<int>(msg.wParam), -7);
    EXPECT_FALSE(PeekMessage(&msg, window.GetSafeHwnd(), WM_COMMAND, WM_COMMAND, PM_REMOVE));
    window.DestroyWindow();
}

TEST(WindowMessages, PostToAnotherProgramsWindowGoesAsAClientMessage)
{
    CWindowTree::Install();
    ForeignClient other;
    Display* d = other.display();
    const Window caller = other.MakeWindow(300, 300, 30, 30);
    const HWND hwnd = CWindowTree::FromNative(caller);
    ASSERT_TRUE(PostMessage(hwnd, CWindowMessages::kPackageSaved, 12, 0));

    XEvent event{};
    bool got = false;
    // Up to 300 tries with 10 ms between them give about three seconds. XSync brings waiting
    // events into the local queue that is then searched.
    for (int i = 0; i < 300 && !got; ++i) {
        XSync(d, False);
        got = XCheckTypedWindowEvent(d, caller, ClientMessage, &event);
        if (!got)
            usleep(10000);
    }
    ASSERT_TRUE(got);
    EXPECT_EQ(event.xclient.message_type, XInternAtom(d, "_VISTREL_WINDOW_MESSAGE", False));
    // The number is spelled out and not taken from kPackageSaved, so changing the constant alone
    // breaks the test.
    EXPECT_EQ(event.xclient.data.l[0], 0x815);
    EXPECT_EQ(event.xclient.data.l[1], 12);

    other.Destroy(caller);
    EXPECT_FALSE(PostMessage(hwnd, CWindowMessages::kPackageSaved, 12, 0));
}

TEST(Bell, ToneKeepsTheBellsOwnPitchAndLength)
{
    ForeignClient other;
    XKeyboardState before{};
    XGetKeyboardControl(other.display(), &before);
    EXPECT_TRUE(Beep(1200, 20));
    // 20 Hz is below the lowest pitch Beep accepts, 37 Hz. The settings are read after this call,
    // so a refused tone must leave them alone as well.
    EXPECT_FALSE(Beep(20, 20));
    XKeyboardState after{};
    XGetKeyboardControl(other.display(), &after);
    EXPECT_EQ(before.bell_pitch, after.bell_pitch);
    EXPECT_EQ(before.bell_duration, after.bell_duration);
}

}  // namespace window_messages_test
