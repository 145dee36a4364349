// Pixel work of CISImageEx: buffers, fills, blends, overlays, tiles,
// comparison, channels and the neighbourhood filters.

#include "raster/ISImageEx.h"

#include <algorithm>
#include <cstring>

namespace {

bool IsColour(UINT bits) { return bits == 24 || bits == 32; }

// 256 entries whose green and red bytes equal their index.
bool HasGreyPalette(const CISImageEx& image)
{
    // Shorter palettes fail even if their entries are grey, since an index must be able to stand
    // for any brightness from 0 to 255.
    if (image.paletteCount != 256) return false;
    for (UINT i = 0; i < 256; ++i)
        if (image.palette[i].rgbGreen != i || image.palette[i].rgbRed != i) return false;
    return true;
}

} // namespace

// The buffer must hold ByteCount() bytes in the same layout and row order as `pixels`, because it
// is copied in one piece. The old picture is released first, even when `rgb` is null. A size that
// Create refuses is also reported as IS_ERR_MEM.
UINT CISImageEx::FromRGBBuffer(const BYTE* rgb, UINT w, UINT h)
{
    FreeImage();
    if (!rgb) return IS_ERR_MEM;
    if (Create(w, h, 24) != IS_ERR_OK) return IS_ERR_MEM;
    paletteCount = 0;
    std::memcpy(pixels, rgb, ByteCount());
    return IS_ERR_OK;
}

// Turns a top-down BGRA buffer with tightly packed rows into a 24-bit image, dropping the alpha
// byte. As in FromRGBBuffer, the old picture is gone even if the input is null.
UINT CISImageEx::FromBGRA(const BYTE* bgra, UINT w, UINT h)
{
    FreeImage();
    if (!bgra) return IS_ERR_BADPARAM;
    const UINT code = Create(w, h, 24);
    if (code != IS_ERR_OK) return code;
    paletteCount = 0;
    hasAlpha = false;
    for (UINT r = 0; r < h; ++r) {
        // Rows are written in reverse: with w = 2 and h = 3, source row 0 at byte 0 goes to image
        // row 2, and source row 2 at byte 16 goes to image row 0. The size_t casts widen the
        // offsets before they are multiplied.
        const BYTE* s = bgra + size_t(r) * w * 4;
        BYTE* d = pixels + size_t(h - 1 - r) * RowBytes();
        for (UINT x = 0; x < w; ++x, s += 4, d += 3) {
            // Red and blue change places, since the image stores its bytes as red, green, blue.
            d[0] = s[2];
            d[1] = s[1];
            d[2] = s[0];
        }
    }
    return IS_ERR_OK;
}

UINT CISImageEx::Fill(COLORREF colour)
{
    if (IsEmpty()) return IS_ERR_BADPARAM;
    const RECT all = {0, 0, LONG(width), LONG(height)};
    switch (bitCount) {
    case 1: _is6_FillSolidRect1Bit(pixels, width, height, RowBytes(), &all, colour); break;
    case 8: {
        // An 8-bit image cannot take the colour itself, so the nearest palette entry is looked up
        // and its index is filled in; the palette does not change. The maximum with 1 keeps the
        // matcher from being built on zero entries.
        HISCOLORMATCH matcher = _is6_CreateColorMatcher(palette, std::max<UINT>(paletteCount, 1));
        const UINT index = _is6_FindClosestColor(matcher, GetRValue(colour), GetGValue(colour), GetBValue(colour));
        _is6_DestroyColorMatcher(matcher);
        _is6_FillSolidRect(pixels, width, height, 1, RowBytes(), &all, index, 0);
        break;
    }
    default: _is6_FillSolidRect(pixels, width, height, bitCount / 8, RowBytes(), &all, colour, 0); break;
    }
    return IS_ERR_OK;
}

UINT CISImageEx::AlphaBlend(const CISImageEx& source, CPoint position, UINT mode, double opacity)
{
    // Both outcomes put emptiness ahead of depth: if either image is empty the answer is
    // IS_ERR_BADPARAM, even when a depth is unsuitable too. The second test catches empty images
    // whose depth would pass.
    if (!IsColour(bitCount) || !IsColour(source.bitCount)) {
        return IsEmpty() || source.IsEmpty() ? UINT(IS_ERR_BADPARAM) : UINT(IS_ERR_DEPTHMISMATCH);
    }
    if (IsEmpty() || source.IsEmpty()) return IS_ERR_BADPARAM;
    _is6_AlphaBlendRGBA(pixels, width, height, bitCount / 8, RowBytes(), source.GetBits(), source.width, source.height,
                        source.RowBytes(), position.x, position.y, opacity, mode, 0);
    return _is6_GetLastError();
}

// Draws `source` over this image at (x, y) without changing `source`: when the depths differ, a
// converted copy in `matched` is used, and `src` points at whichever one applies. This image keeps
// its depth.
UINT CISImageEx::Overlay(const CISImageEx& source, int x, int y, double opacity)
{
    if (IsEmpty() || source.IsEmpty()) return IS_ERR_BADPARAM;
    // The source is brought to this image's depth (32-bit images take a 24-bit source).
    CISImageEx matched;
    UINT code = IS_ERR_OK;
    const CISImageEx* src = &source;
    switch (bitCount) {
    case 24:
    // A 32-bit source is converted as well, so its alpha plays no part here and only `opacity`
    // controls the mix.
    case 32: if (source.bitCount != 24) code = source.To24(matched), src = &matched; break;
    case 8: if (source.bitCount != 8) code = source.To8(matched, nullptr, 0), src = &matched; break;
    case 1: if (source.bitCount != 1) code = source.To1Bit(matched, 128, 0), src = &matched; break;
    default: return IS_ERR_DEPTHMISMATCH;
    }
    if (code != IS_ERR_OK) return code;
    BOOL ok = FALSE;
    switch (bitCount) {
    case 24:
        ok = _is6_OverlayImage(pixels, width, height, 3, RowBytes(), src->GetBits(), src->width, src->height,
                               src->RowBytes(), x, y, opacity, 0, 0, 0);
        break;
    case 32:
        ok = _is6_OverlayRGBOnRGBA(pixels, width, height, RowBytes(), src->GetBits(), src->width, src->height,
                                   src->RowBytes(), x, y, opacity, 0);
        break;
    case 8:
        // Both palettes are passed, because the same index can mean different colours in the two
        // images.
        ok = _is6_Overlay8Bit(pixels, width, height, RowBytes(), std::max<UINT>(paletteCount, 1), palette,
                              src->GetBits(), src->width, src->height, src->RowBytes(), src->palette, x, y, opacity, 0, 0);
        break;
    case 1:
        // The 1-bit call takes no opacity, so the argument has no effect at this depth.
        ok = _is6_Overlay1Bit(pixels, width, height, RowBytes(), src->GetBits(), src->width, src->height,
                              src->RowBytes(), x, y, 0, 0);
        break;
    }
    // The kit's last error is asked for only after a failed call.
    return ok ? UINT(IS_ERR_OK) : _is6_GetLastError();
}

// Copies a tile into a horizontal strip, starting at row 0 and at column index * tile width: with
// tiles 64 wide, index 3 covers columns 192 to 255. Parts outside the image are clipped, so an
// index beyond the strip or below zero copies nothing and still returns IS_ERR_OK.
UINT CISImageEx::PasteTile(const CISImageEx& source, int index)
{
    if (IsEmpty() || source.IsEmpty() || bitCount != 24 || source.bitCount != 24) return IS_ERR_BADPARAM;
    // The product is formed in 64 bits so that a large index cannot wrap round to a column inside
    // the image.
    const int64_t left = int64_t(index) * source.width;
    for (UINT y = 0; y < source.height && y < height; ++y) {
        const BYTE* s = source.GetBits() + size_t(y) * source.RowBytes();
        BYTE* d = pixels + size_t(y) * RowBytes();
        for (UINT x = 0; x < source.width; ++x) {
            const int64_t at = left + x;
            if (at < 0 || at >= int64_t(width)) continue;
            std::memcpy(d + size_t(at) * 3, s + size_t(x) * 3, 3);
        }
    }
    return IS_ERR_OK;
}

// Returns 1 or 0, not an error code; empty images and differing sizes or depths also give 0. A
// pixel counts as different if any of its three colour bytes differs, and the alpha of 32-bit
// images is not compared. With `maxDifferent` 5 the sixth differing pixel ends the search, and 0
// asks for equal colours throughout.
UINT CISImageEx::IsSimilar(const CISImageEx& other, UINT maxDifferent) const
{
    if (IsEmpty() || other.IsEmpty() || width != other.width || height != other.height ||
        bitCount != other.bitCount || !IsColour(bitCount))
        return 0;
    const UINT step = bitCount / 8;
    const size_t count = size_t(width) * height;
    UINT different = 0;
    for (size_t i = 0; i < count; ++i) {
        // Pixels are addressed by one running index, which relies on rows following each other
        // without padding.
        const BYTE* a = pixels + i * step;
        const BYTE* b = other.GetBits() + i * step;
        if (a[0] != b[0] || a[1] != b[1] || a[2] != b[2]) {
            if (++different > maxDifferent) return 0;
        }
    }
    return 1;
}

// Puts an 8-bit image of exactly the same size into one channel of this colour image.
UINT CISImageEx::SetChannel(const CISImageEx& source, int channel)
{
    if (IsEmpty()) return IS_ERR_BADPARAM;
    if (!IsColour(bitCount)) return IS_ERR_DEPTHMISMATCH;
    // A negative channel has to be refused here, because the cast below would turn it into a huge
    // unsigned number.
    if (source.IsEmpty() || source.bitCount != 8 || source.width != width || source.height != height || channel < 0)
        return IS_ERR_BADPARAM;
    _is6_SetImageChannel(source.GetBits(), width, height, source.RowBytes(), pixels, bitCount / 8, RowBytes(),
                         static_cast<UINT>(channel), 0);
    return _is6_GetLastError();
}

namespace {

enum class Neighbourhood { Blur, Sharpen, Unsharp };

} // namespace

// Runs one of the kit's neighbourhood filters into a temporary of the same
// size and depth, which then gives its pixels to the image.
static UINT FilterInto(CISImageEx& image, Neighbourhood kind, int percent, UINT threshold, double radius,
                       double amount)
{
    // The image changes only at the very end: if a check, the allocation or the filter fails, the
    // temporary is dropped and the picture stays as it was.
    if (image.IsEmpty()) return IS_ERR_BADPARAM;
    if (image.bitCount != 8 && !IsColour(image.bitCount)) return IS_ERR_DEPTHMISMATCH;
    // The filters compute with pixel values, which for 8-bit pictures makes sense only when an
    // index is a brightness. Callers see different codes for other palettes: Sharpen reports a
    // depth mismatch, Blur and UnsharpMask a bad parameter.
    if (image.bitCount == 8 && !HasGreyPalette(image))
        return kind == Neighbourhood::Sharpen ? UINT(IS_ERR_DEPTHMISMATCH) : UINT(IS_ERR_BADPARAM);
    // A separate target is needed because each result depends on neighbouring pixels, which must
    // still hold their original values.
    CISImageEx result;
    if (result.Create(image.width, image.height, image.bitCount) != IS_ERR_OK) return IS_ERR_MEM;
    std::memcpy(result.palette, image.palette, sizeof result.palette);
    result.paletteCount = image.paletteCount;
    result.CopyAttributesFrom(image);
    const UINT bpp = image.bitCount / 8;
    BOOL ok = FALSE;
    switch (kind) {
    case Neighbourhood::Blur:
        // Callers give percent and the kit gets a fraction: 50 becomes 0.5.
        ok = _is6_BlurImage(image.GetBits(), image.width, image.height, bpp, image.RowBytes(), result.GetBits(),
                            result.RowBytes(), 3, percent / 100.0, 7);
        break;
    case Neighbourhood::Sharpen:
        ok = _is6_SharpenImage(image.GetBits(), image.width, image.height, bpp, image.RowBytes(), result.GetBits(),
                               result.RowBytes(), 3, percent / 100.0, 7);
        break;
    case Neighbourhood::Unsharp:
        // The kit takes amount before radius, the reverse of UnsharpMask's own parameter order.
        ok = _is6_UnsharpMaskImage(image.GetBits(), image.width, image.height, bpp, image.RowBytes(),
                                   result.GetBits(), result.RowBytes(), threshold, amount, radius, 7);
        break;
    }
    if (!ok) return _is6_GetLastError();
    return image.TakePixelsFrom(result);
}

UINT CISImageEx::Blur(int percent) { return FilterInto(*this, Neighbourhood::Blur, percent, 0, 0, 0); }

UINT CISImageEx::Sharpen(int percent) { return FilterInto(*this, Neighbourhood::Sharpen, percent, 0, 0, 0); }

// The percentage is passed as 0 because this filter is steered by the other three values alone.
UINT CISImageEx::UnsharpMask(UINT threshold, double radius, double amount)
{
    return FilterInto(*this, Neighbourhood::Unsharp, 0, threshold, radius, amount);
}
