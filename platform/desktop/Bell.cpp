/*
 * Plays a tone by lending the X server's keyboard bell a new pitch and length, ringing it, then
 * putting the old values back. CBell::Ring does this under the connection's lock; Beep adds the
 * range check and the wait, because XBell returns without waiting for the sound.
 */
#include "platform/desktop/Bell.h"

#include "platform/desktop/XConnection.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <thread>

using vsdesk::XConnection;

namespace {

// The server keeps the bell's length in a signed 16-bit field; a longer
// tone is capped there rather than wrapped.
constexpr DWORD kLongestTone = 32767;

} // namespace

bool CBell::Ring(DWORD frequency, DWORD duration)
{
    XConnection* x = XConnection::Get();
    if (!x)
        return false;
    std::lock_guard<std::recursive_mutex> lock(x->lock());
    Display* d = x->display();
    XKeyboardState old{};
    XGetKeyboardControl(d, &old);
    XKeyboardControl tone{};
    tone.bell_pitch = static_cast<int>(frequency);
    tone.bell_duration = static_cast<int>(std::min(duration, kLongestTone));
    // The server handles one client's requests in order, so the bell rings between the change and
    // the restore.
    const int error = x->Trapped([&] {
        XChangeKeyboardControl(d, KBBellPitch | KBBellDuration, &tone);
        XBell(d, 100);
        XKeyboardControl restore{};
        restore.bell_pitch = old.bell_pitch;
        restore.bell_duration = old.bell_duration;
        XChangeKeyboardControl(d, KBBellPitch | KBBellDuration, &restore);
    });
    return error == 0;
}

BOOL Beep(DWORD frequency, DWORD duration)
{
    if (frequency < 37 || frequency > 32767)
        return FALSE;
    const bool rung = CBell::Ring(frequency, duration);
    // The wait has the same cap as the tone and happens even when the ring failed, which keeps
    // callers' spacing.
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min(duration, kLongestTone)));
    return rung ? TRUE : FALSE;
}
