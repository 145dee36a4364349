/*
 * Holds the program's resources in tables keyed by id, all guarded by one mutex. Strings, bitmaps,
 * tool bars and clips share the Register and Find templates, which copy a value in and hand out a
 * pointer to the stored copy. Icons work differently: a handle is the address of an IconRecord,
 * checked against the set of live icons before use, and a second table maps ids to registered
 * icons. Drawing blends an icon's pixels over a copy of the background and writes the result back.
 */
#include "platform/windowing/Resources.h"

#include "platform/gdi/GdiApi.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/GdiSurface.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <set>

namespace {

// Resources are registered at start and read from any thread afterwards;
// one lock keeps a late registration safe.
std::mutex g_resourceMutex;

// Each type T gets a table of its own. It is built on first use, so other files' static
// initialisers may register in any order, and it is not destroyed at exit. Callers hold
// g_resourceMutex.
template <typename T>
std::map<UINT, std::unique_ptr<T>>& Kind()
{
    static auto* table = new std::map<UINT, std::unique_ptr<T>>;
    return *table;
}

template <typename T>
void Register(UINT id, const T& value)
{
    std::lock_guard<std::mutex> lock(g_resourceMutex);
    auto& slot = Kind<T>()[id];
    if (slot)
        *slot = value;  // in place: pointers handed out stay valid
    else
        slot = std::make_unique<T>(value);
}

// The lock covers only the lookup. The pointer stays valid afterwards because entries are never
// removed, but registering the id again changes what it points to.
template <typename T>
const T* Find(UINT id)
{
    std::lock_guard<std::mutex> lock(g_resourceMutex);
    auto it = Kind<T>().find(id);
    return it == Kind<T>().end() ? nullptr : it->second.get();
}

struct StringEntry {
    CString text;
};

// One icon with 4 bytes per pixel and no row padding. Its address serves as the HICON.
struct IconRecord {
    int width = 0;
    int height = 0;
    int hotX = 0;
    int hotY = 0;
    std::vector<BYTE> bgra;
};

// Every icon that may be used through a handle, whether registered or created. A handle missing
// from this set is refused without being dereferenced.
std::set<IconRecord*>& LiveIcons()
{
    static auto* icons = new std::set<IconRecord*>;
    return *icons;
}

// The current icon of each id. One replaced by a later registration is no longer found here, so
// DestroyIcon treats it like a created icon and frees it.
std::map<UINT, IconRecord*>& ResourceIcons()
{
    static auto* icons = new std::map<UINT, IconRecord*>;
    return *icons;
}

// Takes the mutex, which is not recursive, so it must not be called with the lock held;
// DestroyIcon does its own lookup for that reason.
IconRecord* Icon(HICON handle)
{
    std::lock_guard<std::mutex> lock(g_resourceMutex);
    auto* icon = reinterpret_cast<IconRecord*>(handle);
    return LiveIcons().count(icon) ? icon : nullptr;
}

// Accepts sides of 1 to 256 and reads width * height * 4 bytes from bgra. The record is not a
// usable handle until the caller adds it to LiveIcons.
IconRecord* NewIcon(const BYTE* bgra, int width, int height, int hotX, int hotY)
{
    if (!bgra || width <= 0 || height <= 0 || width > 256 || height > 256)
        return nullptr;
    auto* icon = new IconRecord;
    icon->width = width;
    icon->height = height;
    icon->hotX = hotX;
    icon->hotY = hotY;
    icon->bgra.assign(bgra, bgra + static_cast<size_t>(width) * height * 4);
    return icon;
}

// A name given as text rather than as an integer resource yields 0.
UINT ResourceId(LPCTSTR name)
{
    return IS_INTRESOURCE(name) ? static_cast<UINT>(reinterpret_cast<ULONG_PTR>(name)) : 0;
}

// Blends the icon's pixels, scaled to width x height units, over the context
// at (x, y). The work is done at the context's own pixels, so on a back image
// at a device pixel ratio of 2 an icon of twice the size stays sharp and the
// background keeps its detail.
BOOL BlendIcon(HDC dc, int x, int y, const IconRecord& icon, int width, int height)
{
    // With the scale capped at 4, the buffer has at most 16384 pixels a side.
    if (!dc || width <= 0 || height <= 0 || width > 4096 || height > 4096)
        return FALSE;
    const int scale = std::clamp(VsGetDCScale(dc), 1, 4);
    const int pixelWidth = width * scale;
    const int pixelHeight = height * scale;
    std::vector<DWORD> pixels(static_cast<size_t>(pixelWidth) * pixelHeight, 0);
    // The context draws straight into pixels, so the loop below can work on what BitBlt copied.
    // The vector must outlive the context.
    HDC memory = VsCreateDCOnPixels(reinterpret_cast<BYTE*>(pixels.data()), pixelWidth * 4, pixelWidth, pixelHeight, scale);
    if (!memory)
        return FALSE;
    BitBlt(memory, 0, 0, width, height, dc, x, y, SRCCOPY);
    for (int row = 0; row < pixelHeight; ++row) {
        // Picks the nearest source row: an icon 16 high drawn over 32 pixels takes row 2 for row 5
        // (5 * 16 / 32).
        const int sy = row * icon.height / pixelHeight;
        for (int col = 0; col < pixelWidth; ++col) {
            const int sx = col * icon.width / pixelWidth;
            const BYTE* s = &icon.bgra[(static_cast<size_t>(sy) * icon.width + sx) * 4];
            const unsigned a = s[3];
            DWORD& d = pixels[static_cast<size_t>(row) * pixelWidth + col];
            // Adding 127 rounds to the nearest value: 100 at alpha 127 over 0 is 12700 / 255,
            // which gives 50 where plain division would give 49. Alpha 0 returns the background
            // unchanged and 255 the icon's own colour.
            auto mix = [a](unsigned src, unsigned dst) { return (src * a + dst * (255 - a) + 127) / 255; };
            const unsigned b = mix(s[0], d & 0xFF);
            const unsigned g = mix(s[1], (d >> 8) & 0xFF);
            const unsigned r = mix(s[2], (d >> 16) & 0xFF);
            // An opaque background stays opaque: alpha 128 over 255 gives 128 + 127 = 255.
            const unsigned alpha = a + ((d >> 24) * (255 - a) + 127) / 255;
            d = b | (g << 8) | (r << 16) | (alpha << 24);
        }
    }
    const BOOL drawn = BitBlt(dc, x, y, width, height, memory, 0, 0, SRCCOPY);
    DeleteDC(memory);
    return drawn;
}

}  // namespace

void VsRegisterString(UINT id, LPCTSTR text)
{
    Register(id, StringEntry{text ? text : u""});
}

const CString* VsFindString(UINT id)
{
    const StringEntry* entry = Find<StringEntry>(id);
    return entry ? &entry->text : nullptr;
}

CString VsLoadString(UINT id, bool* found)
{
    const CString* text = VsFindString(id);
    if (found)
        *found = text != nullptr;
    return text ? *text : CString();
}

int LoadString(HINSTANCE, UINT id, LPTSTR buffer, int maxCount)
{
    const CString* text = VsFindString(id);
    if (!text || !buffer || maxCount <= 0)
        return 0;
    // One unit is kept for the closing zero: "Drawing" with maxCount 5 becomes "Draw" and returns
    // 4.
    const int n = std::min(text->GetLength(), maxCount - 1);
    std::copy(text->GetString(), text->GetString() + n, buffer);
    buffer[n] = 0;
    return n;
}

void VsRegisterBitmap(UINT id, const VsBitmapResource& bitmap)
{
    // A bitmap whose pixel count does not match its size is dropped silently, so LoadBitmap can
    // pass the pixels on without checking them.
    if (bitmap.width <= 0 || bitmap.height <= 0 ||
        bitmap.pixels.size() != static_cast<size_t>(bitmap.width) * static_cast<size_t>(bitmap.height))
        return;
    Register(id, bitmap);
}

const VsBitmapResource* VsFindBitmap(UINT id)
{
    return Find<VsBitmapResource>(id);
}

// For id 0x82 the twin is looked up under 0x10082, and a 16 x 15 bitmap needs one of 32 x 30. An
// id that already carries the flag finds itself, fails the size test and gives null.
const VsBitmapResource* VsFindSharpBitmap(UINT id)
{
    const VsBitmapResource* bitmap = VsFindBitmap(id);
    const VsBitmapResource* sharp = VsFindBitmap(id | kVsSharpBitmap);
    if (!bitmap || !sharp || sharp->width != 2 * bitmap->width || sharp->height != 2 * bitmap->height ||
        sharp->pixels.size() < size_t(sharp->width) * size_t(sharp->height))
        return nullptr;
    return sharp;
}

HBITMAP LoadBitmap(HINSTANCE, LPCTSTR name)
{
    const VsBitmapResource* bitmap = VsFindBitmap(ResourceId(name));
    if (!bitmap)
        return nullptr;
    // Works on a copy, as the stored resource is shared. Without hasAlpha each pixel is made
    // opaque, so 0x00FF0000 becomes 0xFFFF0000.
    std::vector<DWORD> pixels(bitmap->pixels);
    if (!bitmap->hasAlpha) {
        for (DWORD& p : pixels)
            p |= 0xFF000000u;
    }
    return CreateBitmap(bitmap->width, bitmap->height, 1, 32, pixels.data());
}

BOOL CBitmap::LoadBitmap(UINT resourceId)
{
    // The global qualifier is needed because the member of the same name hides the function.
    HBITMAP bitmap = ::LoadBitmap(nullptr, MAKEINTRESOURCE(resourceId));
    return bitmap ? Attach(bitmap) : FALSE;
}

void VsRegisterToolBar(UINT id, const VsToolBarResource& toolBar)
{
    if (toolBar.width <= 0 || toolBar.height <= 0)
        return;
    Register(id, toolBar);
}

const VsToolBarResource* VsFindToolBar(UINT id)
{
    return Find<VsToolBarResource>(id);
}

HICON VsRegisterIcon(UINT id, const BYTE* bgra, int width, int height, int hotX, int hotY)
{
    IconRecord* icon = NewIcon(bgra, width, height, hotX, hotY);
    if (!icon)
        return nullptr;
    std::lock_guard<std::mutex> lock(g_resourceMutex);
    LiveIcons().insert(icon);
    // An older icon of the same id stays valid for whoever holds it.
    ResourceIcons()[id] = icon;
    return reinterpret_cast<HICON>(icon);
}

HICON LoadIcon(HINSTANCE, LPCTSTR name)
{
    std::lock_guard<std::mutex> lock(g_resourceMutex);
    auto it = ResourceIcons().find(ResourceId(name));
    return it == ResourceIcons().end() ? nullptr : reinterpret_cast<HICON>(it->second);
}

HICON VsCreateIcon(const BYTE* bgra, int width, int height, int hotX, int hotY)
{
    IconRecord* icon = NewIcon(bgra, width, height, hotX, hotY);
    if (!icon)
        return nullptr;
    std::lock_guard<std::mutex> lock(g_resourceMutex);
    LiveIcons().insert(icon);
    return reinterpret_cast<HICON>(icon);
}

// Frees only created icons and those replaced under their id. A handle that is not live, such as
// one already destroyed, gives FALSE.
BOOL DestroyIcon(HICON handle)
{
    std::lock_guard<std::mutex> lock(g_resourceMutex);
    auto* icon = reinterpret_cast<IconRecord*>(handle);
    if (!LiveIcons().count(icon))
        return FALSE;
    for (const auto& entry : ResourceIcons()) {
        if (entry.second == icon)
            return TRUE;  // resource icons are shared and stay
    }
    LiveIcons().erase(icon);
    delete icon;
    return TRUE;
}

BOOL GetIconInfo(HICON handle, ICONINFO* info)
{
    IconRecord* icon = Icon(handle);
    if (!icon || !info)
        return FALSE;
    *info = ICONINFO{TRUE, static_cast<DWORD>(icon->hotX), static_cast<DWORD>(icon->hotY), nullptr, nullptr};
    return TRUE;
}

// Copies the pixels out, so the result does not depend on the icon's lifetime. The outputs are
// left untouched on failure.
BOOL VsGetIconPixels(HICON handle, std::vector<BYTE>& bgra, int& width, int& height)
{
    IconRecord* icon = Icon(handle);
    if (!icon)
        return FALSE;
    bgra = icon->bgra;
    width = icon->width;
    height = icon->height;
    return TRUE;
}

BOOL DrawIcon(HDC dc, int x, int y, HICON handle)
{
    IconRecord* icon = Icon(handle);
    // Shifts by the hot spot: drawn at (100, 100) with hot spot (3, 5), the corner lands on (97,
    // 95).
    return icon ? BlendIcon(dc, x - icon->hotX, y - icon->hotY, *icon, icon->width, icon->height) : FALSE;
}

// Ignores the hot spot, step, brush and flags. Width and height fall back to the icon's own size
// independently of each other.
BOOL DrawIconEx(HDC dc, int x, int y, HICON handle, int width, int height, UINT, HBRUSH, UINT)
{
    IconRecord* icon = Icon(handle);
    if (!icon)
        return FALSE;
    return BlendIcon(dc, x, y, *icon, width > 0 ? width : icon->width, height > 0 ? height : icon->height);
}

BITMAPINFO VsTopDownBitmapInfo(int width, int height)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height marks the rows as running from the top down. The fields left at zero
    // include the compression, which means plain RGB.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    return info;
}

void VsRegisterClip(UINT id, const VsClipResource& clip)
{
    if (clip.width <= 0 || clip.height <= 0 || clip.frames.empty())
        return;
    // One frame of the wrong size rejects the whole clip, so a clip that is found has width *
    // height pixels in every frame.
    for (const auto& frame : clip.frames) {
        if (frame.size() != static_cast<size_t>(clip.width) * static_cast<size_t>(clip.height))
            return;
    }
    Register(id, clip);
}

const VsClipResource* VsFindClip(UINT id)
{
    return Find<VsClipResource>(id);
}
