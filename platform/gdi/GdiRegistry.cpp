// The registry of live drawing handles, reference counting of selected
// objects, stock objects, selection and deletion.

#include "platform/gdi/DC.h"

#include "platform/framework/PixelMemory.h"
#include "platform/gdi/GdiInternal.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_set>

namespace vsgdi {

// Turns raw handles into usable pointers and decides when the objects behind them are freed. A
// handle is the object's own address; it counts as valid while that address is in one of two sets,
// one for objects and one for contexts, both guarded by the lock returned here. Selecting an
// object swaps it into a slot of the context's state and takes a reference, while the object
// leaving the slot loses one. Deletion marks an object and frees it at once if nothing references
// it, otherwise the last release frees it. Stock objects are made on first request, shared, and
// left alone by deletion.
std::recursive_mutex& RegistryLock()
{
    static std::recursive_mutex lock;
    return lock;
}

namespace {

// The keys are plain addresses, so a value handed in by a caller can be checked without reading
// the memory it points to. The set is a function static, built on first use, which lets code
// running during static initialisation register objects too.
std::unordered_set<const void*>& LiveObjects()
{
    static std::unordered_set<const void*> live;
    return live;
}

// Contexts have a set of their own because they are not GdiObj instances; GetObjectType uses this
// to tell the two sorts of handle apart.
std::unordered_set<const void*>& LiveDcs()
{
    static std::unordered_set<const void*> live;
    return live;
}

// Frees an object that is no longer referenced. The temporary wrapper must
// not delete the handle again.
void Destroy(GdiObj* object)
{
    {
        // The address leaves the set before the memory is freed, so a lookup made in between
        // answers null instead of a dying object.
        std::lock_guard<std::recursive_mutex> guard(RegistryLock());
        LiveObjects().erase(object);
    }
    if (object->wrapper) object->wrapper->m_hObject = nullptr;
    delete object;
}

}  // namespace

GdiObj::~GdiObj() = default;

// Destroy deletes through the GdiObj pointer and reaches this destructor, which is where the
// pixels go; a BitmapObj therefore owns what its bits point to.
BitmapObj::~BitmapObj() { FreePixels(bits); }

// Describes the pixels so that row 0 is the top row whatever the memory order. For a bottom-up
// bitmap of height 3 and stride 8, row0 is bits + 16 and the pitch is -8, so row 2 lands on bits +
// 0.
Surface BitmapObj::GetSurface() const
{
    Surface s;
    s.width = width;
    s.height = height;
    s.mono = bitsPixel == 1;
    // Without pixels the size and depth are still filled in, but row0 and pitch keep their
    // defaults.
    if (!bits) return s;
    if (bottomUp) {
        s.row0 = bits + static_cast<ptrdiff_t>(stride) * (height - 1);
        s.pitch = -static_cast<ptrdiff_t>(stride);
    } else {
        s.row0 = bits;
        s.pitch = static_cast<ptrdiff_t>(stride);
    }
    return s;
}

Surface DcObj::GetSurface() const
{
    // A memory context draws on whichever bitmap is selected at the moment, so the surface is
    // worked out per call and must be fetched again after another bitmap is selected.
    if (kind == DcKind::Memory) return state.bitmap ? state.bitmap->GetSurface() : Surface();
    if (kind == DcKind::Screen) return ScreenSurface();
    return external;
}

HGDIOBJ Register(GdiObj* object)
{
    // The reference count is left alone: a newly registered object belongs to the program holding
    // its handle until a context selects it.
    std::lock_guard<std::recursive_mutex> guard(RegistryLock());
    LiveObjects().insert(object);
    return HandleOf(object);
}

HDC RegisterDc(DcObj* dc)
{
    std::lock_guard<std::recursive_mutex> guard(RegistryLock());
    LiveDcs().insert(dc);
    return reinterpret_cast<HDC>(dc);
}

void UnregisterDc(DcObj* dc)
{
    std::lock_guard<std::recursive_mutex> guard(RegistryLock());
    LiveDcs().erase(dc);
}

GdiObj* LookupObject(HGDIOBJ handle)
{
    if (!handle) return nullptr;
    std::lock_guard<std::recursive_mutex> guard(RegistryLock());
    // An object whose deletion is pending is still found here, because it stays in the set until
    // its last reference goes.
    return LiveObjects().count(handle) ? static_cast<GdiObj*>(handle) : nullptr;
}

DcObj* LookupDc(HDC handle)
{
    if (!handle) return nullptr;
    std::lock_guard<std::recursive_mutex> guard(RegistryLock());
    return LiveDcs().count(handle) ? reinterpret_cast<DcObj*>(handle) : nullptr;
}

void AddRef(GdiObj* object)
{
    if (!object) return;
    std::lock_guard<std::recursive_mutex> guard(RegistryLock());
    ++object->refs;
}

void Release(GdiObj* object)
{
    if (!object) return;
    bool destroy = false;
    {
        std::lock_guard<std::recursive_mutex> guard(RegistryLock());
        --object->refs;
        // Three conditions must hold together: nothing references the object, DeleteObject has
        // been called on it, and it is not stock. An object merely deselected stays alive for its
        // owner to use again.
        destroy = object->refs <= 0 && object->deletePending && !object->stock;
    }
    if (destroy) Destroy(object);
}

// Takes one reference for each object slot of a state. It must cover the same slots as
// ReleaseStateRefs; a slot handled in only one of them would leak its object or free it too early.
// Empty slots pass through, since AddRef ignores null.
void AddStateRefs(const DcState& state)
{
    AddRef(state.pen);
    AddRef(state.brush);
    AddRef(state.font);
    AddRef(state.bitmap);
}

void ReleaseStateRefs(const DcState& state)
{
    Release(state.pen);
    Release(state.brush);
    Release(state.font);
    Release(state.bitmap);
}

// Gives the pixel word to store for a colour on this surface. On a one-bit surface pure red has
// luminance 76 and becomes black, pure green has 149 and becomes white.
uint32_t SurfaceColor(const Surface& s, COLORREF c)
{
    if (!s.mono) return ColorWord(c);
    // Rec. 601 luminance decides black or white on one-bit surfaces.
    const int lum = (GetRValue(c) * 299 + GetGValue(c) * 587 + GetBValue(c) * 114) / 1000;
    return lum >= 128 ? 0xFFFFFFu : 0u;
}

uint8_t* AllocPixels(size_t bytes)
{
    // A request for no bytes still gets a small block, so the allocator is not asked for a size of
    // zero.
    if (bytes == 0) bytes = 4;
    return static_cast<uint8_t*>(VsAllocPixelsZeroed(bytes));
}

void FreePixels(uint8_t* p) { VsFreePixels(p); }

bool SizeAllowed(int64_t width, int64_t height)
{
    // Both sides are checked before they are multiplied, so the product is formed only from values
    // already within kMaxSide.
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide && width * height <= kMaxPixels;
}

namespace {

// One row of the stock font table. A positive height is the cell height and a negative one the
// character height, following the LOGFONT convention.
struct StockFont {
    int index;
    const char16_t* face;
    LONG height;
    LONG weight;
    BYTE pitch;
};

// Faces of the stock fonts as stored documents name them; the font
// resolver maps them to installed metric-compatible faces.
const StockFont kStockFonts[] = {
    {OEM_FIXED_FONT, u"Terminal", 12, FW_NORMAL, FIXED_PITCH | FF_MODERN},
    {ANSI_FIXED_FONT, u"Courier", 13, FW_NORMAL, FIXED_PITCH | FF_MODERN},
    {ANSI_VAR_FONT, u"MS Sans Serif", 13, FW_NORMAL, VARIABLE_PITCH | FF_SWISS},
    {SYSTEM_FONT, u"System", 16, FW_BOLD, VARIABLE_PITCH | FF_SWISS},
    {DEVICE_DEFAULT_FONT, u"System", 16, FW_BOLD, VARIABLE_PITCH | FF_SWISS},
    {SYSTEM_FIXED_FONT, u"Fixedsys", 15, FW_NORMAL, FIXED_PITCH | FF_MODERN},
    {DEFAULT_GUI_FONT, u"MS Shell Dlg", -11, FW_NORMAL, VARIABLE_PITCH | FF_SWISS},
};

// Builds a fresh object for a stock index, or null for an index that is neither in the switch nor
// in the font table. It neither registers the object nor marks it as stock; Stock does both.
GdiObj* MakeStock(int index)
{
    auto solidBrush = [](COLORREF c, UINT style = BS_SOLID) {
        auto* b = new BrushObj;
        b->style = style;
        b->color = c;
        return static_cast<GdiObj*>(b);
    };
    auto pen = [](UINT style, COLORREF c) {
        auto* p = new PenObj;
        p->style = style;
        p->color = c;
        return static_cast<GdiObj*>(p);
    };
    switch (index) {
    case WHITE_BRUSH: return solidBrush(0xFFFFFF);
    case LTGRAY_BRUSH: return solidBrush(0xC0C0C0);
    case GRAY_BRUSH: return solidBrush(0x808080);
    case DKGRAY_BRUSH: return solidBrush(0x404040);
    case BLACK_BRUSH: return solidBrush(0x000000);
    case NULL_BRUSH: return solidBrush(0, BS_NULL);
    case DC_BRUSH: return solidBrush(0xFFFFFF);
    case WHITE_PEN: return pen(PS_SOLID, 0xFFFFFF);
    case BLACK_PEN: return pen(PS_SOLID, 0x000000);
    case NULL_PEN: return pen(PS_NULL, 0);
    case DC_PEN: return pen(PS_SOLID, 0);
    default: break;
    }
    for (const StockFont& stock : kStockFonts) {
        if (stock.index != index) continue;
        auto* f = new FontObj;
        f->logFont.lfHeight = stock.height;
        f->logFont.lfWeight = stock.weight;
        f->logFont.lfPitchAndFamily = stock.pitch;
        f->logFont.lfCharSet = DEFAULT_CHARSET;
        std::char_traits<char16_t>::copy(f->logFont.lfFaceName, stock.face,
                                         std::char_traits<char16_t>::length(stock.face));
        return f;
    }
    return nullptr;
}

}  // namespace

GdiObj* Stock(int index)
{
    // An empty entry means not made yet. The lock is held across the test, the creation and the
    // store, so two threads cannot create the same object twice; Register takes the lock again,
    // which works because it is recursive.
    static std::array<GdiObj*, DC_PEN + 1> table{};
    if (index < 0 || index > DC_PEN) return nullptr;
    std::lock_guard<std::recursive_mutex> guard(RegistryLock());
    if (!table[index]) {
        GdiObj* o = MakeStock(index);
        if (!o) return nullptr;
        o->stock = true;
        Register(o);
        table[index] = o;
    }
    return table[index];
}

BitmapObj* StockBitmap()
{
    // The initialiser runs once, on the first call. The result is a one-pixel monochrome bitmap,
    // and its stock mark lets SelectObject put it into several contexts at once.
    static BitmapObj* stock = [] {
        auto* b = new BitmapObj;
        b->width = 1;
        b->height = 1;
        b->bitsPixel = 1;
        b->stride = 4;
        b->bits = AllocPixels(4);
        b->stock = true;
        Register(b);
        return b;
    }();
    return stock;
}

}  // namespace vsgdi

using namespace vsgdi;

HGDIOBJ GetStockObject(int index) { return Stock(index); }

DWORD GetObjectType(HGDIOBJ object)
{
    if (LookupDc(static_cast<HDC>(object))) {
        return LookupDc(static_cast<HDC>(object))->kind == DcKind::Memory ? OBJ_MEMDC : OBJ_DC;
    }
    GdiObj* o = LookupObject(object);
    if (!o) return 0;
    // The pen class covers both sorts of pen, so the extended flag picks the answer; other kinds
    // are reported by the numeric value of their enumerator.
    if (o->kind == ObjKind::Pen && static_cast<PenObj*>(o)->extended) return OBJ_EXTPEN;
    return static_cast<DWORD>(o->kind);
}

BOOL DeleteObject(HGDIOBJ object)
{
    GdiObj* o = LookupObject(object);
    if (!o) return FALSE;
    // Deleting a stock object reports success and changes nothing.
    if (o->stock) return TRUE;
    bool destroyNow = false;
    {
        std::lock_guard<std::recursive_mutex> guard(RegistryLock());
        // A second deletion while a context still holds the object also succeeds, without starting
        // another destruction.
        if (o->deletePending) return TRUE;
        o->deletePending = true;
        // With references left, only the mark is set, and the Release that drops the last
        // reference frees the object.
        destroyNow = o->refs <= 0;
    }
    if (destroyNow) Destroy(o);
    return TRUE;
}

namespace {

// Copies as much of the structure as the caller's buffer takes and returns the bytes written. A
// null buffer asks for the size needed; a size of zero or less copies nothing and returns 0. With
// size 4 a LOGPEN yields just its style field.
template <class T>
int CopyOut(const T& value, int size, LPVOID buffer)
{
    if (!buffer) return static_cast<int>(sizeof(T));
    const int n = std::min(size, static_cast<int>(sizeof(T)));
    if (n <= 0) return 0;
    std::memcpy(buffer, &value, static_cast<size_t>(n));
    return n;
}

int GetBitmapObject(const BitmapObj& b, int size, LPVOID buffer)
{
    BITMAP bm{};
    bm.bmWidth = b.UnitWidth();
    bm.bmHeight = b.UnitHeight();
    bm.bmPlanes = 1;
    bm.bmBitsPixel = static_cast<WORD>(b.bitsPixel);
    if (b.dib) {
        bm.bmWidthBytes = static_cast<LONG>(b.stride);
        bm.bmBits = b.bits;
    } else {
        // Rows are reported rounded up to whole 16-bit words: 17 pixels of one bit give (17 + 15)
        // / 16 = 2 words, so 4 bytes.
        bm.bmWidthBytes = ((bm.bmWidth * b.bitsPixel + 15) / 16) * 2;
    }
    // The longer structure is given only to a caller whose buffer holds all of it; a smaller
    // buffer, or a size query with a null one, gets the BITMAP answer.
    if (b.dib && buffer && size >= static_cast<int>(sizeof(DIBSECTION))) {
        DIBSECTION ds{};
        ds.dsBm = bm;
        ds.dsBmih = b.header;
        return CopyOut(ds, size, buffer);
    }
    return CopyOut(bm, size, buffer);
}

}  // namespace

int GetObject(HGDIOBJ object, int size, LPVOID buffer)
{
    GdiObj* o = LookupObject(object);
    if (!o) return 0;
    switch (o->kind) {
    case ObjKind::Pen: {
        const auto* p = static_cast<PenObj*>(o);
        if (p->extended) {
            EXTLOGPEN e{};
            e.elpPenStyle = p->style;
            e.elpWidth = static_cast<DWORD>(p->width);
            e.elpColor = p->color;
            e.elpNumEntries = static_cast<DWORD>(p->userStyle.size());
            return CopyOut(e, size, buffer);
        }
        LOGPEN lp{p->style, POINT{p->width, 0}, p->color};
        return CopyOut(lp, size, buffer);
    }
    case ObjKind::Brush: {
        const auto* b = static_cast<BrushObj*>(o);
        LOGBRUSH lb{b->style, b->color, b->hatch};
        return CopyOut(lb, size, buffer);
    }
    case ObjKind::Font: return CopyOut(static_cast<FontObj*>(o)->logFont, size, buffer);
    case ObjKind::Bitmap: return GetBitmapObject(*static_cast<BitmapObj*>(o), size, buffer);
    case ObjKind::Region: return 0;
    }
    return 0;
}

namespace {

// Puts an object into a state slot and returns the handle of the one it replaces. The new
// reference is taken before the old is released, so selecting the object already in the slot
// cannot bring its count to zero. The old handle is worked out before Release, which may free the
// object.
template <class T>
HGDIOBJ Swap(T*& slot, T* next)
{
    T* old = slot;
    AddRef(next);
    slot = next;
    HGDIOBJ result = HandleOf(old);
    Release(old);
    return result;
}

}  // namespace

int SelectClipRgn(HDC dc, HRGN region);

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object)
{
    DcObj* d = LookupDc(dc);
    GdiObj* o = LookupObject(object);
    if (!d || !o) return nullptr;
    DcState& s = d->state;
    switch (o->kind) {
    case ObjKind::Pen: return Swap(s.pen, static_cast<PenObj*>(o));
    case ObjKind::Brush: return Swap(s.brush, static_cast<BrushObj*>(o));
    case ObjKind::Font: return Swap(s.font, static_cast<FontObj*>(o));
    case ObjKind::Bitmap: {
        auto* b = static_cast<BitmapObj*>(o);
        if (d->kind != DcKind::Memory) return nullptr;
        // A bitmap can be in one memory context at a time; stock bitmaps are exempt and do not
        // record where they are selected.
        if (b->selectedIn && b->selectedIn != dc && !b->stock) return nullptr;
        // The outgoing bitmap is unmarked while it surely exists, because the Swap below may free
        // it.
        if (s.bitmap && s.bitmap != b) s.bitmap->selectedIn = nullptr;
        if (!b->stock) b->selectedIn = dc;
        // The context draws at the bitmap's pixels per unit; a clip it holds
        // covers the same units at the new pixels.
        if (b->scale != s.scale) {
            // This has to run while s.scale still holds the old factor: the clip goes down to
            // units by the old scale and up to pixels by the new one.
            if (s.hasClip) s.clip = ScaleUp(ScaleDown(s.clip, s.scale), b->scale);
            s.scale = b->scale;
        }
        return Swap(s.bitmap, b);
    }
    case ObjKind::Region:
        // Selecting a region sets the clip, so the result is SelectClipRgn's integer code carried
        // in a handle, not an object to select back later.
        return reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(SelectClipRgn(dc, static_cast<HRGN>(object))));
    }
    return nullptr;
}

// Returns the selected object without taking a reference, so the handle is only borrowed from the
// context. Unknown types give null.
HGDIOBJ GetCurrentObject(HDC dc, UINT type)
{
    DcObj* d = LookupDc(dc);
    if (!d) return nullptr;
    switch (type) {
    case OBJ_PEN: return HandleOf(d->state.pen);
    case OBJ_BRUSH: return HandleOf(d->state.brush);
    case OBJ_FONT: return HandleOf(d->state.font);
    case OBJ_BITMAP: return HandleOf(d->state.bitmap);
    default: return nullptr;
    }
}
