/*
 * Implements the animation control: a window class that plays the frames of a clip resource on a
 * timer, and the CAnimateCtrl methods that drive it by messages. Opening a clip shows its first
 * frame, playing sets a frame range and starts the timer, and each tick moves the frame number and
 * invalidates the window, so drawing happens in WM_PAINT alone. The position lives in an
 * AnimateState attached to the window. A clip must be open before playing has any effect.
 */
#include "platform/windowing/AnimateCtrl.h"

#include "platform/gdi/GdiApi.h"
#include "platform/windowing/PaintDC.h"
#include "platform/windowing/Resources.h"
#include "platform/windowing/SystemMetrics.h"
#include "platform/windowing/WindowApi.h"
#include "platform/windowing/WindowCore.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CAnimateCtrl, CWnd)

namespace {

const UINT_PTR kFrameTimer = 1;
// Asks the class for the frame shown now.
const UINT kGetFrame = WM_USER + 190;

struct AnimateState : VsControlState {
    const VsClipResource* clip = nullptr;
    // Index into the clip's frames, or -1 while no clip is open.
    int frame = -1;
    int from = 0;
    int to = 0;
    // Runs still to come after the present one.
    int repeatsLeft = 0;  // -1: for ever
    bool playing = false;
};

void StopPlaying(VsWindow& w, AnimateState& state)
{
    if (state.playing)
        KillTimer(w.hwnd, kFrameTimer);
    state.playing = false;
}

void Paint(VsWindow& w, AnimateState& state)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w.hwnd, &ps);
    RECT client;
    GetClientRect(w.hwnd, &client);
    const VsClipResource* clip = state.clip;
    // BeginPaint and EndPaint run even when there is nothing to draw, since the update region
    // would otherwise stay invalid and WM_PAINT would keep coming.
    if (dc && clip && state.frame >= 0 && static_cast<size_t>(state.frame) < clip->frames.size()) {
        int x = 0, y = 0;
        if (w.style & ACS_CENTER) {
            // The client area starts at 0, so a clip 60 wide in a window 100 wide begins at 20. A
            // clip wider than the window gets a negative start and is cut evenly on both sides.
            x = (client.right - clip->width) / 2;
            y = (client.bottom - clip->height) / 2;
        }
        const BITMAPINFO info = VsTopDownBitmapInfo(clip->width, clip->height);
        SetDIBitsToDevice(dc, x, y, static_cast<DWORD>(clip->width), static_cast<DWORD>(clip->height), 0, 0, 0,
                          static_cast<UINT>(clip->height), clip->frames[static_cast<size_t>(state.frame)].data(), &info,
                          DIB_RGB_COLORS);
    }
    EndPaint(w.hwnd, &ps);
}

class AnimateClass : public VsWindowClass {
public:
    // The class background follows the Win32 convention of a system colour index plus one.
    AnimateClass() : VsWindowClass(CString(ANIMATE_CLASS)) { m_backgroundSysColor = COLOR_BTNFACE + 1; }
    CWnd* NewObject() const override { return new CAnimateCtrl; }

    QWidget* CreateWidget(VsWindow& w, const CREATESTRUCT& cs, QWidget* parent) const override
    {
        // The state is put in place before the base class makes the widget, because Proc uses it
        // without a null check.
        w.control = std::make_unique<AnimateState>();
        return VsWindowClass::CreateWidget(w, cs, parent);
    }

    LRESULT Proc(VsWindow& w, UINT message, WPARAM wParam, LPARAM lParam) const override
    {
        auto* state = w.State<AnimateState>();
        switch (message) {
        case ACM_OPEN: {
            // Ends the old playback first, so no tick can advance a frame number that belongs to
            // the previous clip.
            StopPlaying(w, *state);
            const auto name = reinterpret_cast<LPCTSTR>(lParam);
            // Only resource ids are looked up. A null name, which is what Close sends, and a
            // string name both leave the control without a clip.
            state->clip = name && IS_INTRESOURCE(name) ? VsFindClip(static_cast<UINT>(reinterpret_cast<ULONG_PTR>(name))) : nullptr;
            state->frame = state->clip ? 0 : -1;
            InvalidateRect(w.hwnd, nullptr, TRUE);
            // A repeat of -1 plays for ever, and the words 0 and 0xFFFF select the whole clip.
            if (state->clip && (w.style & ACS_AUTOPLAY))
                Proc(w, ACM_PLAY, static_cast<WPARAM>(-1), MAKELONG(0, 0xFFFF));
            return state->clip != nullptr;
        }
        case ACM_PLAY: {
            if (!state->clip)
                return FALSE;
            const int last = static_cast<int>(state->clip->frames.size()) - 1;
            // Both ends are limited to the last frame: in a clip of ten frames, 2 to 20 plays 2 to
            // 9. An end before the start is refused.
            state->from = std::min(static_cast<int>(LOWORD(lParam)), last);
            const WORD to = HIWORD(lParam);
            state->to = to == 0xFFFF ? last : std::min(static_cast<int>(to), last);
            if (state->to < state->from)
                return FALSE;
            const int repeat = static_cast<int>(wParam);
            // The run about to start is not counted, so a repeat of 3 stores 2, while any negative
            // value becomes -1.
            state->repeatsLeft = repeat < 0 ? -1 : std::max(0, repeat - 1);
            state->frame = state->from;
            InvalidateRect(w.hwnd, nullptr, FALSE);
            if (repeat == 0)
                return TRUE;  // shows the first frame only
            state->playing = true;
            // The frame time is raised to at least 10 milliseconds, so a very small or zero value
            // cannot flood the window with ticks.
            SetTimer(w.hwnd, kFrameTimer, std::max(10u, state->clip->frameTime), nullptr);
            return TRUE;
        }
        case ACM_STOP:
            StopPlaying(w, *state);
            return TRUE;
        case ACM_ISPLAYING:
            return state->playing;
        case kGetFrame:
            return state->frame;
        case WM_TIMER:
            if (wParam != kFrameTimer || !state->playing)
                break;
            // For frames 0 to 2 with a repeat of 2, repeatsLeft starts at 1 and the frames shown
            // are 0, 1, 2, 0, 1, 2. The next tick stops the timer and leaves frame 2 standing. A
            // value of -1 is never counted down, so such playback goes on until stopped.
            if (state->frame < state->to) {
                ++state->frame;
            } else if (state->repeatsLeft != 0) {
                if (state->repeatsLeft > 0)
                    --state->repeatsLeft;
                state->frame = state->from;
            } else {
                StopPlaying(w, *state);
            }
            InvalidateRect(w.hwnd, nullptr, FALSE);
            return 0;
        case WM_PAINT:
            Paint(w, *state);
            return 0;
        case WM_DESTROY:
            // The timer is stopped while the window handle still exists; the base class then
            // handles the message as usual.
            StopPlaying(w, *state);
            break;
        default:
            break;
        }
        return VsWindowClass::Proc(w, message, wParam, lParam);
    }
};

const VsClassRegistration<AnimateClass> g_registration;

}  // namespace

BOOL CAnimateCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT nID)
{
    return CWnd::Create(ANIMATE_CLASS, nullptr, style | WS_CHILD, rect, parent, nID);
}

BOOL CAnimateCtrl::Open(UINT clipId)
{
    return static_cast<BOOL>(SendMessage(ACM_OPEN, 0, reinterpret_cast<LPARAM>(MAKEINTRESOURCE(clipId))));
}

BOOL CAnimateCtrl::Open(LPCTSTR name)
{
    return static_cast<BOOL>(SendMessage(ACM_OPEN, 0, reinterpret_cast<LPARAM>(name)));
}

BOOL CAnimateCtrl::Close()
{
    // Opening with no name drops the clip. The result is FALSE even then, because it reports
    // whether a clip is open afterwards.
    return static_cast<BOOL>(SendMessage(ACM_OPEN, 0, 0));
}

BOOL CAnimateCtrl::Play(UINT from, UINT to, UINT repeat)
{
    // The range travels as two 16-bit words, so a to of -1 arrives as 0xFFFF and means the last
    // frame.
    return static_cast<BOOL>(SendMessage(ACM_PLAY, repeat, MAKELONG(from, to)));
}

BOOL CAnimateCtrl::Stop()
{
    return static_cast<BOOL>(SendMessage(ACM_STOP));
}

BOOL CAnimateCtrl::Seek(UINT frame)
{
    // A range of one frame with a repeat of 0 shows the frame without starting the timer.
    return Play(frame, frame, 0);
}

BOOL CAnimateCtrl::IsPlaying() const
{
    return static_cast<BOOL>(SendMessage(ACM_ISPLAYING));
}

int CAnimateCtrl::VsCurrentFrame() const
{
    return static_cast<int>(SendMessage(kGetFrame));
}
