#pragma once
// Windows of other kinds than framed rectangles: layered windows (see-through
// as a whole, with one colour shown as a hole, or with the alpha of a picture
// of their own), and windows the window manager leaves alone, such as a
// full-screen overlay. A layered window has WS_EX_LAYERED.
//
// Parts of a layered window that are fully transparent are cut out of the
// window, so they show what lies beneath on any display; partial
// transparency needs a compositing desktop.

#include "platform/windowing/WindowTypes.h"

inline constexpr DWORD LWA_COLORKEY = 0x00000001;
inline constexpr DWORD LWA_ALPHA = 0x00000002;
inline constexpr DWORD ULW_COLORKEY = 0x00000001;
inline constexpr DWORD ULW_ALPHA = 0x00000002;
inline constexpr DWORD ULW_OPAQUE = 0x00000004;
inline constexpr BYTE AC_SRC_OVER = 0x00;
inline constexpr BYTE AC_SRC_ALPHA = 0x01;

struct BLENDFUNCTION {
    BYTE BlendOp;
    BYTE BlendFlags;
    BYTE SourceConstantAlpha;
    BYTE AlphaFormat;
};

// The window's painting shown with the opacity alpha (LWA_ALPHA), and/or with
// pixels of the colour key left out (LWA_COLORKEY).
BOOL SetLayeredWindowAttributes(HWND hwnd, COLORREF key, BYTE alpha, DWORD flags);
BOOL GetLayeredWindowAttributes(HWND hwnd, COLORREF* key, BYTE* alpha, DWORD* flags);
// The window shows size pixels of the source context from sourcePoint, from
// now on in place of its painting, at the screen point (each may be null to
// keep what the window has). ULW_ALPHA: the pixels carry premultiplied alpha,
// scaled by blend's constant alpha; ULW_COLORKEY: pixels of the key are
// left out; ULW_OPAQUE: the pixels are shown as they are.
BOOL UpdateLayeredWindow(HWND hwnd, HDC screenDC, const POINT* screenPoint, const SIZE* size, HDC source,
                         const POINT* sourcePoint, COLORREF key, const BLENDFUNCTION* blend, DWORD flags);

// A top-level window the window manager does not manage: no frame, no
// placement of its own, above managed windows, not in task lists. For
// overlays over the whole screen. Takes effect at once, shown or not.
BOOL VsSetOverrideRedirect(HWND hwnd, BOOL unmanaged);
// Holds pointer and keyboard for the window (TRUE) or frees both (FALSE):
// while held, every click and key of the display comes to it, none to the
// window manager or another program. An unmanaged window gets no focus
// otherwise. Without a real display only the mouse routing changes.
BOOL VsGrabInput(HWND hwnd, BOOL grab);
