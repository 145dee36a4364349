#pragma once
// The program's resources in our own description, registered at start like
// dialog templates: string table, bitmaps, tool bars, icons and animation
// clips (menus: Menu.h; accelerators: Accelerators.h; cursors: Input.h). Each
// kind is its own namespace, so one id may name a menu, a tool bar and a
// bitmap at once. All pictures are the program's own artwork.

#include "platform/framework/String.h"
#include "platform/windowing/WindowTypes.h"

#include <vector>

// String table ------------------------------------------------------------------
// A command's string is "prompt\ntooltip".
void VsRegisterString(UINT id, LPCTSTR text);
// Null when the table has no such string.
const CString* VsFindString(UINT id);
// The system's call: copies at most maxCount - 1 units and a zero; the length, 0 when absent.
int LoadString(HINSTANCE instance, UINT id, LPTSTR buffer, int maxCount);
// The string, or an empty one; found tells whether it exists.
CString VsLoadString(UINT id, bool* found = nullptr);

// Bitmaps --------------------------------------------------------------------------
// Pixels 0x00RRGGBB (high byte alpha, 0 read as opaque unless hasAlpha), top row first.
struct VsBitmapResource {
    int width = 0;
    int height = 0;
    std::vector<DWORD> pixels;
    bool hasAlpha = false;
};
void VsRegisterBitmap(UINT id, const VsBitmapResource& bitmap);
const VsBitmapResource* VsFindBitmap(UINT id);
// A bitmap drawn at twice the size for a screen of two pixels per unit is
// registered under id | kVsSharpBitmap.
inline constexpr UINT kVsSharpBitmap = 0x10000;
// The twice-size picture of bitmap id, when one of exactly twice its size is registered.
const VsBitmapResource* VsFindSharpBitmap(UINT id);
// A new 32-bit bitmap of the resource; null when there is none.
HBITMAP LoadBitmap(HINSTANCE instance, LPCTSTR name);

// Tool bars ------------------------------------------------------------------------
// The buttons' commands in order, 0 for a separator; the images are the
// bitmap of the same id, one image of width x height per button (separators
// take none), left to right.
struct VsToolBarResource {
    int width = 16;
    int height = 15;
    std::vector<UINT> items;
};
void VsRegisterToolBar(UINT id, const VsToolBarResource& toolBar);
const VsToolBarResource* VsFindToolBar(UINT id);

// Icons ------------------------------------------------------------------------------
// Pixels B, G, R, A bytes, top row first; the hot spot is the point DrawIcon places at (x, y).
HICON VsRegisterIcon(UINT id, const BYTE* bgra, int width, int height, int hotX = 0, int hotY = 0);
// The registered icon (the same handle each time); null when there is none.
HICON LoadIcon(HINSTANCE instance, LPCTSTR name);
// An icon made from pixels, destroyed with DestroyIcon.
HICON VsCreateIcon(const BYTE* bgra, int width, int height, int hotX, int hotY);
BOOL DestroyIcon(HICON icon);
struct ICONINFO {
    BOOL fIcon;
    DWORD xHotspot;
    DWORD yHotspot;
    HBITMAP hbmMask;
    HBITMAP hbmColor;
};
// Fills the hot spot; the bitmaps are null (the pixels are blended, not masked).
BOOL GetIconInfo(HICON icon, ICONINFO* info);
// The icon's pixels B, G, R, A, top row first.
BOOL VsGetIconPixels(HICON icon, std::vector<BYTE>& bgra, int& width, int& height);
inline constexpr UINT DI_MASK = 0x0001;
inline constexpr UINT DI_IMAGE = 0x0002;
inline constexpr UINT DI_NORMAL = 0x0003;
inline constexpr UINT DI_DEFAULTSIZE = 0x0008;
// Draws the icon blended over what is there, with its hot spot at (x, y).
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);
// Draws the icon scaled to width x height (0: its own size) with its top-left corner at (x, y).
BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height, UINT step, HBRUSH flickerFree, UINT flags);

// The header of 32-bit pixels 0x00RRGGBB, top row first, for the DIB calls.
BITMAPINFO VsTopDownBitmapInfo(int width, int height);

// Animation clips (what the animation control plays) ----------------------------------
struct VsClipResource {
    int width = 0;
    int height = 0;
    // Milliseconds each frame shows.
    UINT frameTime = 100;
    // Each frame: width x height pixels 0x00RRGGBB, top row first.
    std::vector<std::vector<DWORD>> frames;
};
void VsRegisterClip(UINT id, const VsClipResource& clip);
const VsClipResource* VsFindClip(UINT id);
