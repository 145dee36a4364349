#pragma once
// System-wide hot-keys: a key with modifiers grabbed on the X root window, so
// it reaches us whichever program has the focus. A press posts WM_HOTKEY
// (wParam: the id; lParam: modifiers in the low word, virtual key in the
// high word) to the window that registered it. A change of the keyboard's
// layout grabs every key again where the new layout has it. A key held down
// posts once: its repeats post nothing.

#include "platform/windowing/MessageIds.h"
#include "platform/windowing/WindowTypes.h"

inline constexpr UINT MOD_ALT = 0x0001;
inline constexpr UINT MOD_CONTROL = 0x0002;
inline constexpr UINT MOD_SHIFT = 0x0004;
inline constexpr UINT MOD_WIN = 0x0008;
inline constexpr UINT MOD_NOREPEAT = 0x4000;

// Posted to the window of a key registered while the layout lacked it, once
// a layout change has brought the key and it is grabbed (wParam: the id).
inline constexpr UINT WM_HOTKEY_GRABBED = WM_APP + 0x312;

class CHotKeys {
public:
    // FALSE when there is no display, the key has no place on the keyboard,
    // the id is already registered for the window, or another program holds
    // the combination. A key with no place on the present layout stays
    // registered all the same (Unregister lets it go), and is grabbed once a
    // layout change puts it on the keyboard. On the offscreen platform the keys are only kept:
    // nothing is grabbed on the X server, where other programs may run.
    static BOOL Register(HWND hwnd, int id, UINT modifiers, UINT virtualKey);
    static BOOL Unregister(HWND hwnd, int id);
    // The X key symbol of a virtual key (0 when none).
    static unsigned long KeySymOf(UINT virtualKey);
    // True when the keyboard's present layout has the key, so that a
    // refused Register means another program holds the combination.
    static bool IsOnKeyboard(UINT virtualKey);
    // False on a Wayland session: the grab is XWayland's, which sees a key
    // only while one of its own windows has the keyboard.
    static bool AreGlobal();
};

inline BOOL RegisterHotKey(HWND hwnd, int id, UINT modifiers, UINT virtualKey)
{
    return CHotKeys::Register(hwnd, id, modifiers, virtualKey);
}
inline BOOL UnregisterHotKey(HWND hwnd, int id) { return CHotKeys::Unregister(hwnd, id); }
