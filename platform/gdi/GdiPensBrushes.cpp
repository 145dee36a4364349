// Pens and brushes.

#include "platform/gdi/GdiInternal.h"

#include <algorithm>

using namespace vsgdi;

namespace {

// Builds pens and brushes: each creation call checks its arguments, fills a new PenObj or BrushObj
// and returns the handle from Register. Rejected arguments give a null handle before anything is
// allocated. Both kinds of pen end in MakePen, while CreateBrushIndirect picks the brush call by
// style.
HPEN MakePen(UINT style, int width, COLORREF color, bool extended, const DWORD* styles, DWORD styleCount)
{
    const UINT kind = style & PS_STYLE_MASK;
    if (kind > PS_ALTERNATE) return nullptr;
    // A user style needs between 1 and 16 entries.
    if (kind == PS_USERSTYLE && (!styles || styleCount == 0 || styleCount > 16)) return nullptr;
    auto* p = new PenObj;
    p->style = style;
    p->width = std::max(width, 0);
    // Only the 24 colour bits are kept; the top byte of a COLORREF is dropped.
    p->color = color & 0xFFFFFF;
    p->extended = extended;
    // Copied, so the caller's array may go away after the call.
    if (kind == PS_USERSTYLE) p->userStyle.assign(styles, styles + styleCount);
    return static_cast<HPEN>(Register(p));
}

}  // namespace

HPEN CreatePen(int style, int width, COLORREF color)
{
    // Dashed styles draw solid once the pen is wider than a pixel.
    UINT s = static_cast<UINT>(style) & PS_STYLE_MASK;
    if (s == PS_USERSTYLE || s == PS_ALTERNATE) return nullptr;
    // PS_DASH with width 3 becomes a solid pen of width 3, while width 0 or 1 stays dashed.
    if (width > 1 && s >= PS_DASH && s <= PS_DASHDOTDOT) s = PS_SOLID;
    return MakePen(s, width, color, false, nullptr, 0);
}

HPEN CreatePenIndirect(const LOGPEN* pen)
{
    // Only the x part of the width is used.
    return pen ? CreatePen(static_cast<int>(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor) : nullptr;
}

HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD styleCount, const DWORD* styles)
{
    if (!brush) return nullptr;
    const bool geometric = (style & PS_TYPE_MASK) == PS_GEOMETRIC;
    // Cosmetic pens are one pixel wide; the alternate style is cosmetic only.
    if (!geometric && width != 1) return nullptr;
    if (geometric && (style & PS_STYLE_MASK) == PS_ALTERNATE) return nullptr;
    // A null brush makes a null pen whatever line style was asked for.
    if (brush->lbStyle == BS_NULL) return MakePen(PS_NULL, 0, 0, true, nullptr, 0);
    // Limited to 65536 before the cast; a width such as 0xFFFFFFFF would otherwise turn negative
    // and end as 0 in MakePen.
    return MakePen(style, static_cast<int>(std::min<DWORD>(width, 1u << 16)), brush->lbColor, true, styles,
                   styleCount);
}

HBRUSH CreateSolidBrush(COLORREF color)
{
    auto* b = new BrushObj;
    b->color = color & 0xFFFFFF;
    return static_cast<HBRUSH>(Register(b));
}

HBRUSH CreateHatchBrush(int hatch, COLORREF color)
{
    if (hatch < static_cast<int>(HS_HORIZONTAL) || hatch > static_cast<int>(HS_DIAGCROSS)) return nullptr;
    auto* b = new BrushObj;
    b->style = BS_HATCHED;
    b->color = color & 0xFFFFFF;
    b->hatch = static_cast<ULONG_PTR>(hatch);
    return static_cast<HBRUSH>(Register(b));
}

HBRUSH CreatePatternBrush(HBITMAP bitmap)
{
    BitmapObj* bm = LookupBitmap(bitmap);
    // The pattern is read from the bitmap's pixels, so a bitmap without them is refused.
    if (!bm || !bm->bits) return nullptr;
    auto* b = new BrushObj;
    b->style = BS_PATTERN;
    b->hatch = reinterpret_cast<ULONG_PTR>(bitmap);
    // One pattern pixel per unit of the bitmap, each its unit's first pixel.
    const int k = bm->scale;
    const int width = bm->UnitWidth();
    const int height = bm->UnitHeight();
    b->patternWidth = width;
    b->patternHeight = height;
    b->monoPattern = bm->bitsPixel == 1;
    const Surface s = bm->GetSurface();
    b->pattern.resize(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        // At scale 2 a bitmap 16 units wide is read at pixels 0, 2, up to 30, giving 16 pattern
        // entries per row.
        const uint32_t* row = s.Row(y * k);
        for (int x = 0; x < width; ++x) {
            const uint32_t w = row[x * k];
            // One-bit bitmaps store 1 for a pixel with any colour bit set and 0 for black; others
            // keep the pixel word.
            b->pattern[static_cast<size_t>(y) * width + x] = b->monoPattern ? ((w & 0xFFFFFF) ? 1u : 0u) : w;
        }
    }
    return static_cast<HBRUSH>(Register(b));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush)
{
    if (!brush) return nullptr;
    switch (brush->lbStyle) {
    case BS_SOLID: return CreateSolidBrush(brush->lbColor);
    // Returns the shared stock brush instead of making a new one.
    case BS_NULL: return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    case BS_HATCHED: return CreateHatchBrush(static_cast<int>(brush->lbHatch), brush->lbColor);
    // For this style lbHatch carries a bitmap handle, not a hatch number.
    case BS_PATTERN: return CreatePatternBrush(reinterpret_cast<HBITMAP>(brush->lbHatch));
    default: return nullptr;
    }
}

BOOL SetBrushOrgEx(HDC dc, int x, int y, LPPOINT previous)
{
    return ExchangeFieldEx(dc, &DcState::brushOrg, POINT{x, y}, previous);
}
