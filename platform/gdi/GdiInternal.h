#pragma once
// What stands behind the drawing handles. Only the platform layer includes
// this header (it uses Qt types); everything else sees opaque handles.

#include "platform/gdi/GdiApi.h"
#include "platform/gdi/GdiSurface.h"

#include <QRegion>

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class CDC;
class CGdiObject;

namespace vsgdi {

// Deleters of the temporary wrappers, so this header needs no class body.
struct WrapperDeleter {
    void operator()(CGdiObject* wrapper) const;
    void operator()(CDC* wrapper) const;
};

enum class ObjKind : DWORD {
    Pen = OBJ_PEN,
    Brush = OBJ_BRUSH,
    Font = OBJ_FONT,
    Bitmap = OBJ_BITMAP,
    Region = OBJ_REGION,
};

struct GdiObj {
    explicit GdiObj(ObjKind k) : kind(k) {}
    virtual ~GdiObj();
    ObjKind kind;
    bool stock = false;
    // References held by device-context states (the current one and saved
    // ones). An object deleted while referenced is freed when the last
    // reference goes, so a stale selection never points at freed memory.
    int refs = 0;
    bool deletePending = false;
    std::unique_ptr<CGdiObject, WrapperDeleter> wrapper;  // the temporary wrapper of FromHandle
};

struct PenObj : GdiObj {
    PenObj() : GdiObj(ObjKind::Pen) {}
    UINT style = PS_SOLID;  // whole style word: kind, caps, joins, type
    int width = 0;          // logical units; 0 and 1 draw one device pixel
    COLORREF color = 0;
    bool extended = false;
    std::vector<DWORD> userStyle;
    UINT Kind() const { return style & PS_STYLE_MASK; }
};

struct BrushObj : GdiObj {
    BrushObj() : GdiObj(ObjKind::Brush) {}
    UINT style = BS_SOLID;
    COLORREF color = 0;
    ULONG_PTR hatch = 0;
    // Pattern brushes: pixel words, or for a one-bit pattern 0 and 1 marking
    // text-colour and background-colour pixels.
    int patternWidth = 0;
    int patternHeight = 0;
    bool monoPattern = false;
    std::vector<uint32_t> pattern;
};

struct FontObj : GdiObj {
    FontObj() : GdiObj(ObjKind::Font) {}
    LOGFONT logFont{};
};

// The pixels a device context draws on: 32-bit words B, G, R, A. Row(y) is
// device row y counted from the top whatever the storage order.
struct Surface {
    uint8_t* row0 = nullptr;
    ptrdiff_t pitch = 0;  // negative for bottom-up storage
    int width = 0;
    int height = 0;
    bool mono = false;  // a one-bit bitmap: pixels are 0x000000 or 0xFFFFFF
    uint32_t* Row(int y) const { return reinterpret_cast<uint32_t*>(row0 + static_cast<ptrdiff_t>(y) * pitch); }
    bool Valid() const { return row0 != nullptr && width > 0 && height > 0; }
};

struct BitmapObj : GdiObj {
    BitmapObj() : GdiObj(ObjKind::Bitmap) {}
    ~BitmapObj() override;
    int width = 0;   // pixels
    int height = 0;
    // Pixels per unit: a bitmap compatible with a window of two pixels per
    // unit holds two pixels each way for every unit the program asked for.
    // The program sees units (GetObject, the DIB and bit transfers); the
    // pixels are what a context with the bitmap selected draws on.
    int scale = 1;
    int UnitWidth() const { return width / scale; }
    int UnitHeight() const { return height / scale; }
    int bitsPixel = 32;  // 1 for monochrome bitmaps; their pixels are still kept as words
    bool dib = false;
    bool bottomUp = false;
    BITMAPINFOHEADER header{};  // DIB sections only
    uint8_t* bits = nullptr;    // first stored row
    size_t stride = 0;
    HDC selectedIn = nullptr;
    Surface GetSurface() const;
};

struct RegionObj : GdiObj {
    RegionObj() : GdiObj(ObjKind::Region) {}
    QRegion region;
};

struct DcState {
    PenObj* pen = nullptr;
    BrushObj* brush = nullptr;
    FontObj* font = nullptr;
    BitmapObj* bitmap = nullptr;  // memory contexts only
    COLORREF bkColor = 0xFFFFFF;
    COLORREF textColor = 0;
    COLORREF dcBrushColor = 0xFFFFFF;
    COLORREF dcPenColor = 0;
    int bkMode = OPAQUE;
    int rop2 = R2_COPYPEN;
    int polyFillMode = ALTERNATE;
    int stretchMode = BLACKONWHITE;
    UINT textAlign = TA_LEFT | TA_TOP;
    int mapMode = MM_TEXT;
    POINT windowOrg{0, 0};
    SIZE windowExt{1, 1};
    POINT viewportOrg{0, 0};
    SIZE viewportExt{1, 1};
    POINT brushOrg{0, 0};
    POINT current{0, 0};  // logical units
    bool hasClip = false;
    QRegion clip;  // device pixels
    // Device pixels per device unit: a window's back image at a device pixel
    // ratio of 2 has two pixels for each unit the program sees. The program's
    // device units (LPtoDP, clip regions it selects or reads, HORZRES) stay
    // unscaled; everything inside the layer (the clip, paths, spans) is pixels.
    int scale = 1;
};

// A region of device units in device pixels of a scale, and back: a pixel
// partly inside a unit counts as the whole unit.
QRegion ScaleUp(const QRegion& region, int scale);
QRegion ScaleDown(const QRegion& region, int scale);

// A path bracket in device units.
struct PathData {
    bool recording = false;
    bool ready = false;  // EndPath done, path available
    std::vector<POINT> points;
    std::vector<BYTE> types;
    int figureStart = -1;  // index of the current figure's PT_MOVETO, -1 when none open
};

enum class DcKind { Memory, Screen, External };

struct DcObj {
    DcKind kind = DcKind::Memory;
    DcState state;
    // A memory context's pixels per unit of the context it was made
    // compatible with (a window's at a device pixel ratio of 2); its
    // compatible bitmaps get as many. The drawing scale itself follows the
    // bitmap selected.
    int compatibleScale = 1;
    std::vector<DcState> saved;
    Surface external;  // screen and external contexts
    VsDeviceInfo device;  // external contexts of a device other than the screen
    PathData path;
    std::unique_ptr<CDC, WrapperDeleter> wrapper;  // the temporary wrapper of FromHandle
    Surface GetSurface() const;
};

// The pixels per unit of the bitmaps a context's compatible bitmaps get.
int CompatibleScale(const DcObj& dc);

// Guards the registry, reference counts and the temporary wrappers: drawing
// objects (the stock ones above all) are shared by contexts of every thread.
std::recursive_mutex& RegistryLock();
// Registry of live handles. Lookups answer nullptr for anything that is not a
// live object of the asked kind.
HGDIOBJ Register(GdiObj* object);
HDC RegisterDc(DcObj* dc);
void UnregisterDc(DcObj* dc);
GdiObj* LookupObject(HGDIOBJ handle);
DcObj* LookupDc(HDC handle);
template <class T>
T* Lookup(HGDIOBJ handle, ObjKind kind)
{
    GdiObj* o = LookupObject(handle);
    return o && o->kind == kind ? static_cast<T*>(o) : nullptr;
}
inline PenObj* LookupPen(HGDIOBJ h) { return Lookup<PenObj>(h, ObjKind::Pen); }
inline BrushObj* LookupBrush(HGDIOBJ h) { return Lookup<BrushObj>(h, ObjKind::Brush); }
inline FontObj* LookupFont(HGDIOBJ h) { return Lookup<FontObj>(h, ObjKind::Font); }
inline BitmapObj* LookupBitmap(HGDIOBJ h) { return Lookup<BitmapObj>(h, ObjKind::Bitmap); }
inline RegionObj* LookupRegion(HGDIOBJ h) { return Lookup<RegionObj>(h, ObjKind::Region); }
inline HGDIOBJ HandleOf(GdiObj* o) { return o; }

// A state field of a context exchanged for a new value, or read, by the
// system's Set.../Get... calls; `failure` answers an unknown context.
template <class T, class V>
T ExchangeField(HDC dc, T DcState::*field, V value, T failure)
{
    DcObj* d = LookupDc(dc);
    if (!d) return failure;
    const T old = d->state.*field;
    d->state.*field = static_cast<T>(value);
    return old;
}
template <class T>
T ReadField(HDC dc, T DcState::*field, T failure)
{
    DcObj* d = LookupDc(dc);
    return d ? d->state.*field : failure;
}
// The ...Ex forms: the old value through an optional pointer, TRUE or FALSE.
template <class T>
BOOL ExchangeFieldEx(HDC dc, T DcState::*field, T value, T* previous)
{
    DcObj* d = LookupDc(dc);
    if (!d) return FALSE;
    if (previous) *previous = d->state.*field;
    d->state.*field = value;
    return TRUE;
}
template <class T>
BOOL ReadFieldEx(HDC dc, T DcState::*field, T* out)
{
    DcObj* d = LookupDc(dc);
    if (!d || !out) return FALSE;
    *out = d->state.*field;
    return TRUE;
}

// Reference counting of objects held by context states.
void AddRef(GdiObj* object);
void Release(GdiObj* object);
void AddStateRefs(const DcState& state);
void ReleaseStateRefs(const DcState& state);

// Stock objects, made once.
GdiObj* Stock(int index);
BitmapObj* StockBitmap();  // the 1 x 1 monochrome bitmap of a new memory context

// The virtual screen that stands in for the display until the desktop
// services give a real snapshot.
Surface ScreenSurface();

// Pixel words of colours. A monochrome surface only takes black or white.
inline uint32_t ColorWord(COLORREF c)
{
    return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}
inline COLORREF WordColor(uint32_t w)
{
    return ((w >> 16) & 0xFFu) | (w & 0xFF00u) | ((w & 0xFFu) << 16);
}
uint32_t SurfaceColor(const Surface& s, COLORREF c);

// Pixel memory of bitmaps.
uint8_t* AllocPixels(size_t bytes);
void FreePixels(uint8_t* p);

// Largest bitmap side and pixel count we make: a damaged header cannot ask
// for more than this.
inline constexpr int kMaxSide = 1 << 16;
inline constexpr int64_t kMaxPixels = int64_t(1) << 29;
bool SizeAllowed(int64_t width, int64_t height);

}  // namespace vsgdi
