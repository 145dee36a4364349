#pragma once
// Hooks for the rest of the platform layer: device contexts that draw on
// memory owned by someone else (a window's backing image), the provider of
// window contexts, and the virtual screen that stands in for the display.

#include "platform/gdi/GdiTypes.h"

#include <cstddef>
#include <functional>

// A context drawing on caller memory of 32-bit words B, G, R, A; topRow is
// device row 0 and pitch the bytes to the next device row (negative for
// bottom-up memory). The memory must outlive the context (DeleteDC).
// `scale` is the pixels per device unit (a back image at a device pixel ratio
// of 2): the program draws in units as at 1, lines of one unit's pen stay one
// pixel wide, everything else covers scale x scale pixels per unit.
HDC VsCreateDCOnPixels(BYTE* topRow, std::ptrdiff_t pitch, int width, int height, int scale = 1);
// The pixels per device unit of a context (2 for a window's back image at a
// device pixel ratio of 2); 1 for an unknown handle.
int VsGetDCScale(HDC dc);
// The pixels of a context under a logical rectangle, for work that changes
// them in place where copying them out and back would cost more than the work
// (blending a picture onto a canvas). Granted only where such a copy would
// touch exactly these pixels: a memory context or one on caller memory, its
// pixels 32-bit colour, one pixel per logical unit (MM_TEXT, scale 1), and a
// clip that holds the whole rectangle or is a single rectangle. `area` is
// narrowed to what the context can change (its pixels and its clip);
// topLeft is then that part's top-left pixel and pitch the bytes to the next
// row down. The pixels stay valid while the context keeps its bitmap.
bool VsGetDCPixels(HDC dc, RECT* area, BYTE** topLeft, std::ptrdiff_t* pitch);

// A device other than the screen behind a context on caller memory: a printer
// page or one monitor. GetDeviceCaps answers its resolution and physical
// page; released runs when the context is deleted (the device frees its
// memory or prints its page there).
struct VsDeviceInfo {
    int logPixelsX = 96;
    int logPixelsY = 96;
    int physicalWidth = 0;
    int physicalHeight = 0;
    int physicalOffsetX = 0;
    int physicalOffsetY = 0;
    // Millimetres of the printable area; 0: from the pixels and the resolution.
    int sizeMillimetresX = 0;
    int sizeMillimetresY = 0;
    int technology = 1; // DT_RASDISPLAY, or DT_RASPRINTER
    // RASTERCAPS; -1: every transfer the layer draws (block, stretch, DIB).
    int rasterCaps = -1;
    std::function<void()> released;
};
HDC VsCreateDeviceDC(BYTE* topRow, std::ptrdiff_t pitch, int width, int height, VsDeviceInfo device);

// GetDC and GetWindowDC of a window other than the desktop ask this provider;
// without one, or when it answers nullptr, they give a screen context.
typedef HDC (*VsWindowDCProvider)(HWND window, bool wholeWindow);
void VsSetWindowDCProvider(VsWindowDCProvider provider);

// The virtual screen: 32-bit words, rows top first. Its size is what
// GetDeviceCaps answers for HORZRES and VERTRES.
void VsSetVirtualScreenSize(int width, int height);
void VsGetVirtualScreenSize(int* width, int* height);

// The display behind screen contexts. Once set, GetDC of the desktop (or of
// no window) sizes the virtual screen to the display and fills it with a
// snapshot, so copies from the context read what is on the screen.
class VsScreenSource {
public:
    virtual ~VsScreenSource() = default;
    virtual bool GetSize(int* width, int* height) = 0;
    virtual bool Read(int x, int y, int width, int height, BYTE* topRow, std::ptrdiff_t pitch) = 0;
};
void VsSetScreenSource(VsScreenSource* source);
