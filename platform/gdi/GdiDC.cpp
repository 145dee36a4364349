// Device contexts: creation and deletion, the virtual screen, saved states,
// attributes and capabilities.

#include "platform/gdi/DC.h"
#include "platform/gdi/GdiInternal.h"
#include "platform/gdi/GdiRaster.h"
#include "platform/gdi/GdiSurface.h"

#include <algorithm>
#include <atomic>
#include <mutex>

namespace vsgdi {

namespace {

// Creates and deletes device contexts and keeps the state each one draws with. A context is of the
// Screen kind, of the External kind on pixels the caller supplies, or of the Memory kind, which
// starts with the stock bitmap. The creating functions go through NewDc, which fills in the
// default objects and takes references on them; DeleteDC gives those back along with the ones
// saved states hold. SaveDC and RestoreDC move whole states on a per-context stack. The virtual
// screen's size and buffer share one mutex, while the window provider, screen source and desktop
// flag are atomics.
struct Screen {
    std::mutex lock;
    int width = 1920;
    int height = 1080;
    uint8_t* pixels = nullptr;
    int allocatedWidth = 0;
    int allocatedHeight = 0;
};

Screen& TheScreen()
{
    static Screen screen;
    return screen;
}

// Read by GetDC on any thread, set while windows come and go.
std::atomic<VsWindowDCProvider>& Provider()
{
    static std::atomic<VsWindowDCProvider> provider{nullptr};
    return provider;
}

constexpr int kLogPixels = 96;

HDC NewDc(DcKind kind, const Surface& external)
{
    auto* d = new DcObj;
    d->kind = kind;
    d->external = external;
    d->state.pen = static_cast<PenObj*>(Stock(BLACK_PEN));
    d->state.brush = static_cast<BrushObj*>(Stock(WHITE_BRUSH));
    d->state.font = static_cast<FontObj*>(Stock(SYSTEM_FONT));
    // Only memory contexts start with a bitmap; the other kinds leave the field unset, so code
    // reading state.bitmap must test it for null.
    if (kind == DcKind::Memory) d->state.bitmap = StockBitmap();
    // Must follow the assignments above, since it takes the references on the selected objects
    // that DeleteDC later releases.
    AddStateRefs(d->state);
    return RegisterDc(d);
}

}  // namespace

// The buffer is allocated lazily: a size change is only recorded, and the first call after it
// replaces the pixels. The mutex is not recursive, so a caller must not hold it already.
Surface ScreenSurface()
{
    Screen& screen = TheScreen();
    std::lock_guard<std::mutex> guard(screen.lock);
    if (!screen.pixels || screen.allocatedWidth != screen.width || screen.allocatedHeight != screen.height) {
        FreePixels(screen.pixels);
        screen.pixels = AllocPixels(size_t(screen.width) * screen.height * 4);
        // After a failed allocation the recorded size is 0 by 0, so callers get an empty surface
        // with a null row0, and the null pointer makes the next call try again.
        screen.allocatedWidth = screen.pixels ? screen.width : 0;
        screen.allocatedHeight = screen.pixels ? screen.height : 0;
    }
    Surface s;
    s.row0 = screen.pixels;
    // The pitch is in bytes at 4 per pixel, so a width of 1920 gives 7680.
    s.pitch = ptrdiff_t(screen.allocatedWidth) * 4;
    s.width = screen.allocatedWidth;
    s.height = screen.allocatedHeight;
    return s;
}

}  // namespace vsgdi

using namespace vsgdi;

void VsSetVirtualScreenSize(int width, int height)
{
    // A refused size leaves the previous one in force, without telling the caller.
    if (!SizeAllowed(width, height)) return;
    Screen& screen = TheScreen();
    std::lock_guard<std::mutex> guard(screen.lock);
    screen.width = width;
    screen.height = height;
}

void VsGetVirtualScreenSize(int* width, int* height)
{
    Screen& screen = TheScreen();
    std::lock_guard<std::mutex> guard(screen.lock);
    if (width) *width = screen.width;
    if (height) *height = screen.height;
}

int VsGetDCScale(HDC dc)
{
    const DcObj* d = LookupDc(dc);
    // An unknown handle yields 1 and the result is never below 1, so callers can divide by it.
    return d ? std::max(1, d->state.scale) : 1;
}

// Gives direct access to the part of the requested logical rectangle that lies on the surface and
// inside the clip. It succeeds only where a logical unit is one pixel, the surface is not
// monochrome and the visible part is a full rectangle; on false the outputs are untouched and the
// caller has to draw another way.
bool VsGetDCPixels(HDC dc, RECT* area, BYTE** topLeft, std::ptrdiff_t* pitch)
{
    const DcObj* d = LookupDc(dc);
    if (!d || !area || !topLeft || !pitch || d->kind == DcKind::Screen) return false;
    const DcState& s = d->state;
    if (s.mapMode != MM_TEXT || s.scale != 1) return false;
    const Surface surface = d->GetSurface();
    if (!surface.Valid() || surface.mono) return false;
    const QRect whole(0, 0, surface.width, surface.height);
    QRect r = DeviceRect(s, area->left, area->top, area->right, area->bottom).intersected(whole);
    if (s.hasClip) {
        const QRegion clip = s.clip.intersected(whole);
        // A clip of one rectangle just narrows the area. A clip of several is accepted only if it
        // covers the whole area, because a pointer and a pitch cannot describe holes. An empty
        // clip has an empty bounding rectangle and ends in the case below.
        if (clip.rectCount() <= 1)
            r = r.intersected(clip.boundingRect());
        else if (!QRegion(r).subtracted(clip).isEmpty())
            return false;
    }
    // Nothing visible still counts as success, so callers must check for an empty area before
    // using the null pointer.
    if (r.isEmpty()) {
        *area = RECT{0, 0, 0, 0};
        *topLeft = nullptr;
        *pitch = 0;
        return true;
    }
    // With MM_TEXT and scale 1 only the origin needs converting back; the pixel width and height
    // serve as logical ones unchanged.
    const POINT a = ToLogical(s, r.left(), r.top());
    *area = RECT{a.x, a.y, a.x + r.width(), a.y + r.height()};
    *topLeft = reinterpret_cast<BYTE*>(surface.Row(r.top()) + r.left());
    *pitch = surface.pitch;
    return true;
}

HDC VsCreateDCOnPixels(BYTE* topRow, std::ptrdiff_t pitch, int width, int height, int scale)
{
    // The scale is limited to 1..8. GetDeviceCaps divides by it, so a zero must not get in.
    if (!topRow || width <= 0 || height <= 0 || scale < 1 || scale > 8) return nullptr;
    Surface s;
    // The context stores the caller's pointer and copies no pixels, so the buffer has to outlive
    // it.
    s.row0 = topRow;
    s.pitch = pitch;
    s.width = width;
    s.height = height;
    HDC dc = NewDc(DcKind::External, s);
    if (DcObj* d = LookupDc(dc)) d->state.scale = scale;
    return dc;
}

HDC VsCreateDeviceDC(BYTE* topRow, std::ptrdiff_t pitch, int width, int height, VsDeviceInfo device)
{
    HDC dc = VsCreateDCOnPixels(topRow, pitch, width, height);
    // The device record carries the released callback, which DeleteDC runs once the context is
    // gone.
    if (DcObj* d = LookupDc(dc)) d->device = std::move(device);
    return dc;
}

// A null provider sends GetDC and GetWindowDC to the virtual screen for every window.
void VsSetWindowDCProvider(VsWindowDCProvider provider) { Provider() = provider; }

namespace {

std::atomic<VsScreenSource*> g_screenSource{nullptr};

// Refreshes the shared screen buffer from the source each time a screen context is made, so the
// picture is as old as the latest such call.
HDC NewScreenDc()
{
    if (VsScreenSource* source = g_screenSource.load()) {
        int width = 0;
        int height = 0;
        if (source->GetSize(&width, &height)) {
            VsSetVirtualScreenSize(width, height);
            const Surface s = ScreenSurface();
            // Reads with the surface's own size rather than the reported one, because
            // VsSetVirtualScreenSize may have refused the new size and kept the old.
            if (s.row0) source->Read(0, 0, s.width, s.height, s.row0, s.pitch);
        }
    }
    return NewDc(DcKind::Screen, Surface());
}

}  // namespace

void VsSetScreenSource(VsScreenSource* source) { g_screenSource = source; }

int vsgdi::CompatibleScale(const DcObj& d)
{
    switch (d.kind) {
    // A memory context passes on the scale it inherited, so a chain keeps it: a window at 2 gives
    // a memory context with 2, and one made from that also gets 2.
    case DcKind::Memory: return d.compatibleScale;
    case DcKind::External: return std::max(1, d.state.scale);
    case DcKind::Screen: return 1;
    }
    return 1;
}

// A context made compatible with a window's draws at the window's pixels per
// unit once a bitmap of its own kind is selected, so what is buffered through
// it reaches the window pixel for pixel.
HDC CreateCompatibleDC(HDC dc)
{
    const DcObj* source = dc ? LookupDc(dc) : nullptr;
    // A null handle is a valid request for a plain memory context, but a handle that is not found
    // fails.
    if (dc && !source) return nullptr;
    HDC memory = NewDc(DcKind::Memory, Surface());
    if (DcObj* d = LookupDc(memory); d && source) d->compatibleScale = CompatibleScale(*source);
    return memory;
}

BOOL DeleteDC(HDC dc)
{
    DcObj* d = LookupDc(dc);
    if (!d) return FALSE;
    // The bitmap's back link is cleared before the references are dropped, while the bitmap is
    // still sure to exist.
    if (d->state.bitmap) d->state.bitmap->selectedIn = nullptr;
    ReleaseStateRefs(d->state);
    for (const DcState& s : d->saved) ReleaseStateRefs(s);
    // Both handles in the wrapper are cleared so that it does not keep pointing at a deleted
    // context.
    if (d->wrapper) d->wrapper->m_hDC = d->wrapper->m_hAttribDC = nullptr;
    UnregisterDc(d);
    // The callback lives inside the object, so it is moved out before the delete. It runs last,
    // when the context is already unregistered and destroyed.
    const std::function<void()> released = std::move(d->device.released);
    delete d;
    if (released) released();
    return TRUE;
}

namespace {
std::atomic<bool> g_desktopPresent{true};
} // namespace

HWND GetDesktopWindow() { return g_desktopPresent.load() ? HWND_DESKTOP : nullptr; }

void VsSetDesktopWindowPresent(bool present) { g_desktopPresent.store(present); }

HDC GetDC(HWND window)
{
    const VsWindowDCProvider provider = Provider().load();
    if (window && window != HWND_DESKTOP && provider) {
        // The flag tells the provider which call this is: false here, true from GetWindowDC. A
        // null answer falls back to a screen context.
        if (HDC dc = provider(window, false)) return dc;
    }
    return NewScreenDc();
}

HDC GetWindowDC(HWND window)
{
    const VsWindowDCProvider provider = Provider().load();
    if (window && window != HWND_DESKTOP && provider) {
        if (HDC dc = provider(window, true)) return dc;
    }
    return NewScreenDc();
}

// The window is ignored and the context is destroyed, not pooled, so attributes set on it do not
// carry over to the next GetDC.
int ReleaseDC(HWND, HDC dc) { return DeleteDC(dc) ? 1 : 0; }

BOOL GdiFlush() { return TRUE; }

int SaveDC(HDC dc)
{
    DcObj* d = LookupDc(dc);
    if (!d) return 0;
    // The saved copy names the same objects as the current state, so it needs references of its
    // own.
    AddStateRefs(d->state);
    d->saved.push_back(d->state);
    // Levels count from 1, which leaves 0 free to mean failure; the number can be handed to
    // RestoreDC.
    return static_cast<int>(d->saved.size());
}

BOOL RestoreDC(HDC dc, int saved)
{
    DcObj* d = LookupDc(dc);
    if (!d) return FALSE;
    const int depth = static_cast<int>(d->saved.size());
    // Negative values count back from the newest save: with three saved, -1 gives 3 + 1 - 1 = 3
    // and -3 gives 1. Both 0 and -4 end up below 1 and are refused.
    const int level = saved < 0 ? depth + 1 + saved : saved;
    if (level < 1 || level > depth) return FALSE;
    // States above the wanted level are discarded for good, each giving up its references.
    // Restoring level 1 of 3 drops 3 and 2, then uses up 1.
    while (static_cast<int>(d->saved.size()) > level) {
        ReleaseStateRefs(d->saved.back());
        d->saved.pop_back();
    }
    BitmapObj* before = d->state.bitmap;
    ReleaseStateRefs(d->state);
    d->state = d->saved.back();  // the saved copy's references pass to the current state
    d->saved.pop_back();
    if (before != d->state.bitmap) {
        if (before) before->selectedIn = nullptr;
        // The stock bitmap is shared by the memory contexts that start with it, so it is not
        // marked as belonging to one.
        if (d->state.bitmap && !d->state.bitmap->stock) d->state.bitmap->selectedIn = dc;
    }
    return TRUE;
}

int GetDeviceCaps(HDC dc, int index)
{
    DcObj* d = LookupDc(dc);
    if (!d) return 0;
    int width = 0;
    int height = 0;
    if (d->kind == DcKind::External) {
        // The size is reported in units, not pixels: 1600 pixels at scale 2 give 800.
        width = d->external.width / d->state.scale;
        height = d->external.height / d->state.scale;
    } else {
        // Memory contexts also land here and report the virtual screen's size, not that of their
        // bitmap.
        VsGetVirtualScreenSize(&width, &height);
    }
    const VsDeviceInfo& device = d->device;
    const int dpiX = device.logPixelsX > 0 ? device.logPixelsX : kLogPixels;
    const int dpiY = device.logPixelsY > 0 ? device.logPixelsY : kLogPixels;
    switch (index) {
    case TECHNOLOGY: return device.technology;
    case HORZRES: return width;
    case VERTRES: return height;
    // Without a size from the device, millimetres follow from 25.4 per inch in whole numbers: 1920
    // * 254 / (96 * 10) = 508.
    case HORZSIZE: return device.sizeMillimetresX ? device.sizeMillimetresX : width * 254 / (dpiX * 10);
    case VERTSIZE: return device.sizeMillimetresY ? device.sizeMillimetresY : height * 254 / (dpiY * 10);
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case SIZEPALETTE: return 0;
    case LOGPIXELSX: return dpiX;
    case LOGPIXELSY: return dpiY;
    case RASTERCAPS:
        // Zero is a valid answer meaning no raster abilities, so only a negative value selects the
        // default set.
        if (device.rasterCaps >= 0) return device.rasterCaps;
        return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB;
    case PHYSICALWIDTH: return device.physicalWidth;
    case PHYSICALHEIGHT: return device.physicalHeight;
    case PHYSICALOFFSETX: return device.physicalOffsetX;
    case PHYSICALOFFSETY: return device.physicalOffsetY;
    default: return 0;
    }
}

// ------------------------------------------------------------------ attributes

int SetROP2(HDC dc, int mode)
{
    // Valid modes start at 1, so 0 can signal a refused mode, which leaves the state as it was.
    if (mode < R2_BLACK || mode > R2_WHITE) return 0;
    return ExchangeField(dc, &DcState::rop2, mode, 0);
}
int GetROP2(HDC dc) { return ReadField(dc, &DcState::rop2, 0); }
// Dropping the top byte turns 0x02112233 into 0x112233, and no stored color can then equal
// CLR_INVALID.
COLORREF SetBkColor(HDC dc, COLORREF color) { return ExchangeField(dc, &DcState::bkColor, color & 0xFFFFFF, CLR_INVALID); }
COLORREF GetBkColor(HDC dc) { return ReadField(dc, &DcState::bkColor, CLR_INVALID); }
int SetBkMode(HDC dc, int mode)
{
    if (mode != TRANSPARENT && mode != OPAQUE) return 0;
    return ExchangeField(dc, &DcState::bkMode, mode, 0);
}
int GetBkMode(HDC dc) { return ReadField(dc, &DcState::bkMode, 0); }
COLORREF SetTextColor(HDC dc, COLORREF color)
{
    return ExchangeField(dc, &DcState::textColor, color & 0xFFFFFF, CLR_INVALID);
}
COLORREF GetTextColor(HDC dc) { return ReadField(dc, &DcState::textColor, CLR_INVALID); }
// Zero is a valid alignment, so failure is reported as GDI_ERROR instead.
UINT SetTextAlign(HDC dc, UINT align) { return ExchangeField(dc, &DcState::textAlign, align, static_cast<UINT>(GDI_ERROR)); }
UINT GetTextAlign(HDC dc) { return ReadField(dc, &DcState::textAlign, static_cast<UINT>(GDI_ERROR)); }
int SetPolyFillMode(HDC dc, int mode)
{
    if (mode != ALTERNATE && mode != WINDING) return 0;
    return ExchangeField(dc, &DcState::polyFillMode, mode, 0);
}
int GetPolyFillMode(HDC dc) { return ReadField(dc, &DcState::polyFillMode, 0); }
int SetStretchBltMode(HDC dc, int mode)
{
    if (mode < BLACKONWHITE || mode > HALFTONE) return 0;
    return ExchangeField(dc, &DcState::stretchMode, mode, 0);
}
int GetStretchBltMode(HDC dc) { return ReadField(dc, &DcState::stretchMode, 0); }
