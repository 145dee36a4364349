// CISImageEx: conversions between the four bit depths. The destination forms
// build the result in another image; the in-place forms build it in a
// temporary and take its pixels only on success.

#include "raster/ISImageEx.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Moves pixels between 1, 8, 24 and 32 bits per pixel, and also makes grey images and two-value
// masks. The destination forms refuse an empty source or themselves as target, create the result,
// fill its pixels and, where needed, its palette. Depths without a direct route pass through
// another: 1-bit goes through 8-bit on its way to 24 or 32, 32-bit through 24-bit to reach 8, and
// colour through grey to reach 1-bit. The in-place forms wrap the destination forms. Code here
// treats 8-bit rows as exactly width bytes long, while packed 1-bit rows must be stepped by
// RowBytes().
const COLORREF kBlack = RGB(0, 0, 0);
const COLORREF kWhite = RGB(255, 255, 255);

COLORREF ColourOf(const RGBQUAD& entry) { return RGB(entry.rgbRed, entry.rgbGreen, entry.rgbBlue); }

// The kit's tolerance is squared over three channels.
UINT SquaredTolerance(UINT tolerance)
{
    // The product is formed in 64 bits so that it can be compared with the 32-bit ceiling before
    // narrowing. A tolerance of 10 per channel becomes 10 * 10 * 3 = 300.
    const uint64_t t = uint64_t(tolerance) * tolerance * 3;
    return t > 0xFFFFFFFFu ? 0xFFFFFFFFu : UINT(t);
}

// Black for 0, white for 1, as the two-value images of this file carry them.
void SetBlackWhitePalette(CISImageEx& image)
{
    image.palette[0] = RGBQUAD{0, 0, 0, 0};
    image.palette[1] = RGBQUAD{255, 255, 255, 255};
    image.paletteCount = 2;
}

// Maps every byte of an 8-bit image through a table, in place.
void MapBytes(CISImageEx& image, const BYTE table[256])
{
    // Table indexes are the old byte values, so the pixels must already be one byte each; packed
    // 1-bit data has to be unpacked first.
    BYTE* p = image.GetBits();
    const size_t n = image.ByteCount();
    for (size_t i = 0; i < n; ++i) p[i] = table[p[i]];
}

// Runs a destination conversion into a temporary and takes its pixels.
template <typename Convert>
UINT ConvertInPlace(CISImageEx& image, Convert convert)
{
    // A separate result object is required because the destination forms reject the image itself
    // as target. When the conversion fails, the image keeps its old pixels and depth.
    CISImageEx result;
    const UINT code = convert(result);
    if (code == IS_ERR_OK) image.TakePixelsFrom(result);
    return code;
}

} // namespace

// Gives the brightness of each palette entry, with the fraction cut off rather than rounded: pure
// red gives 0.299 * 255 = 76.245, stored as 76. All 256 entries are read, whatever paletteCount
// says.
void CISImageEx::GreyOfPalette(BYTE grey[256]) const
{
    for (int i = 0; i < 256; ++i) {
        const RGBQUAD& c = palette[i];
        grey[i] = BYTE(0.587 * c.rgbGreen + 0.299 * c.rgbRed + 0.114 * c.rgbBlue);
    }
}

// Expands packed bits to one byte per pixel, 0 or 1, which then serve as palette indexes. It goes
// row by row because the source advances by RowBytes() and the target by its width. The caller
// must already have created dest as 8-bit with the same size.
void CISImageEx::UnpackOneBitInto(CISImageEx& dest) const
{
    const UINT rowBytes = RowBytes();
    for (UINT y = 0; y < height; ++y)
        _is6_UnpackBufferTo8Bit(pixels + size_t(y) * rowBytes, width, 1, dest.pixels + size_t(y) * dest.width);
}

UINT CISImageEx::To24(CISImageEx& dest) const
{
    if (IsEmpty() || &dest == this) return IS_ERR_BADPARAM;
    if (bitCount == 24) return dest.CopyFrom(*this);
    if (bitCount == 1) {
        CISImageEx eight;
        const UINT result = To8(eight, nullptr, 0);
        return result != IS_ERR_OK ? result : eight.To24(dest);
    }
    UINT result;
    // The alpha plane is split off and dropped, not blended, so transparent pixels come out with
    // their stored colour.
    if (bitCount == 32) {
        CISImageEx alpha;
        result = SplitRGBA(dest, alpha);
    } else {
        if (dest.Create(width, height, 24) != IS_ERR_OK) return IS_ERR_MEM;
        _is6_8BitToRGB(pixels, width, height, RowBytes(), dest.pixels, dest.RowBytes(), paletteCount, palette, 0);
        result = _is6_GetLastError();
    }
    dest.CopyAttributesFrom(*this);
    return result;
}

// Sources without alpha become fully opaque: 8-bit through the kit's opaque mode, 24-bit with a
// constant alpha of 255.
UINT CISImageEx::To32(CISImageEx& dest) const
{
    if (IsEmpty() || &dest == this) return IS_ERR_BADPARAM;
    if (bitCount == 32) return dest.CopyFrom(*this);
    if (bitCount == 1) {
        CISImageEx eight;
        const UINT result = To8(eight, nullptr, 0);
        return result != IS_ERR_OK ? result : eight.To32(dest);
    }
    if (dest.Create(width, height, 32) != IS_ERR_OK) return IS_ERR_MEM;
    if (bitCount == 8)
        _is6_8BitToRGBA(pixels, width, height, RowBytes(), dest.pixels, dest.RowBytes(), paletteCount, palette,
                        IS6_8TORGBA_OPAQUE);
    else
        _is6_RGBToRGBA(pixels, width, height, RowBytes(), dest.pixels, dest.RowBytes(), 255);
    dest.CopyAttributesFrom(*this);
    return _is6_GetLastError();
}

// With a palette given, a 24-bit source is dithered to those colours; without one the kit chooses
// up to 256 and writes them to the result. An 8-bit source is copied with its own palette, and
// both pal and count are ignored.
UINT CISImageEx::To8(CISImageEx& dest, const RGBQUAD* pal, UINT count) const
{
    if (IsEmpty() || &dest == this) return IS_ERR_BADPARAM;
    if (bitCount == 8) return dest.CopyFrom(*this);
    if (bitCount == 32) {
        // dest first holds the 24-bit form and is then reduced in place, so no alpha reaches the
        // palette step.
        const UINT result = To24(dest);
        return result != IS_ERR_OK ? result : dest.ConvertTo8(pal, count);
    }
    if (dest.Create(width, height, 8) != IS_ERR_OK) return IS_ERR_MEM;
    if (bitCount == 24) {
        if (pal) {
            // The count is held to 2..256, so 0 becomes 2 and 300 becomes 256. pal must have that
            // many entries, since they are both used and copied.
            const UINT colours = std::min<UINT>(std::max<UINT>(count, 2), 256);
            _is6_RGBTo8BitDithered(pixels, width, height, RowBytes(), dest.pixels, dest.RowBytes(), colours, pal, 1,
                                   20, 0);
            std::memcpy(dest.palette, pal, sizeof(RGBQUAD) * colours);
            dest.paletteCount = colours;
        } else {
            _is6_QuantizeRGBTo8Bit(pixels, width, height, RowBytes(), dest.pixels, dest.RowBytes(), 256,
                                   dest.palette, 1, 20, 0);
        }
    } else {
        // Unpacked pixels are 0 or 1, so the first two palette entries carry over unchanged.
        UnpackOneBitInto(dest);
        dest.palette[0] = palette[0];
        dest.palette[1] = palette[1];
    }
    dest.CopyAttributesFrom(*this);
    return _is6_GetLastError();
}

// Colour pixels are weighed by the kit. For 1-bit and 8-bit sources the bytes are palette indexes,
// not brightness, so they are copied or unpacked first and then replaced by the grey of their
// entry.
UINT CISImageEx::ToGrey(CISImageEx& dest) const
{
    if (IsEmpty() || &dest == this) return IS_ERR_BADPARAM;
    if (dest.Create(width, height, 8) != IS_ERR_OK) return IS_ERR_MEM;
    dest.SetGreyPalette();
    if (bitCount >= 24) {
        _is6_ImageToGrayScaleSingle(pixels, width, height, bitCount / 8, RowBytes(), dest.pixels, width, 0);
    } else {
        BYTE grey[256];
        GreyOfPalette(grey);
        if (bitCount == 1) UnpackOneBitInto(dest);
        else std::memcpy(dest.pixels, pixels, ByteCount());
        MapBytes(dest, grey);
    }
    dest.CopyAttributesFrom(*this);
    return IS_ERR_OK;
}

// The meaning of threshold depends on method: a per-channel tolerance around white for method 100,
// otherwise a value handed to the kit. Colour sources are made grey first, so method 100 then
// compares grey levels, not the original colours.
UINT CISImageEx::To1Bit(CISImageEx& dest, UINT threshold, UINT method) const
{
    if (IsEmpty() || &dest == this) return IS_ERR_BADPARAM;
    if (bitCount == 1) return dest.CopyFrom(*this);
    if (bitCount >= 24) {
        CISImageEx grey;
        const UINT result = ToGrey(grey);
        return result != IS_ERR_OK ? result : grey.To1Bit(dest, threshold, method);
    }
    if (dest.Create(width, height, 1) != IS_ERR_OK) return IS_ERR_MEM;
    // Method 100 keeps the palette entries near white; every other method is the kit's, on grey values.
    constexpr UINT kNearWhiteMethod = 100;
    if (method == kNearWhiteMethod) {
        BYTE table[256];
        const UINT t = SquaredTolerance(threshold);
        // Deciding once per palette entry saves a colour comparison per pixel. With threshold 10
        // the limit is 300; an entry of (250, 250, 250) differs by 3 * 25 = 75 and becomes 1.
        for (int i = 0; i < 256; ++i) table[i] = _is6_ColorCompare(ColourOf(palette[i]), kWhite, t) ? 1 : 0;
        std::vector<BYTE> work(width);
        for (UINT y = 0; y < height; ++y) {
            const BYTE* row = pixels + size_t(y) * width;
            for (UINT x = 0; x < width; ++x) work[x] = table[row[x]];
            _is6_Pack8BitBuffer(work.data(), width, 1, width, dest.pixels + size_t(y) * dest.RowBytes(), 1, 1,
                                dest.RowBytes(), 0);
        }
    } else {
        CISImageEx grey;
        if (ToGrey(grey) != IS_ERR_OK) {
            // The 1-bit image already exists but has no converted pixels, so it is released rather
            // than handed back.
            dest.FreeImage();
            return IS_ERR_MEM;
        }
        _is6_GrayscaleTo1Bit(grey.pixels, width, height, width, dest.pixels, dest.RowBytes(), method, threshold, 0);
    }
    SetBlackWhitePalette(dest);
    dest.CopyAttributesFrom(*this);
    return IS_ERR_OK;
}

// The result is an 8-bit image holding only 0 and 1. Palette images are tested against white and
// colour images against black, so at tolerance 10 a middle grey (128, 128, 128) gives 0 from an
// 8-bit source but 1 from a 24-bit one.
UINT CISImageEx::ToBinaryMask(CISImageEx& dest, UINT tolerance) const
{
    if (IsEmpty() || &dest == this) return IS_ERR_BADPARAM;
    if (dest.Create(width, height, 8) != IS_ERR_OK) return IS_ERR_MEM;
    const UINT t = SquaredTolerance(tolerance);
    if (bitCount <= 8) {
        BYTE table[256];
        for (int i = 0; i < 256; ++i) table[i] = _is6_ColorCompare(ColourOf(palette[i]), kWhite, t) ? 1 : 0;
        if (bitCount == 1) UnpackOneBitInto(dest);
        else std::memcpy(dest.pixels, pixels, ByteCount());
        MapBytes(dest, table);
    } else {
        // Pixels near black become 0 (black), every other pixel 1 (white), as
        // the mask's own palette shows them.
        const UINT step = bitCount / 8;
        for (UINT y = 0; y < height; ++y) {
            const BYTE* p = pixels + size_t(y) * RowBytes();
            BYTE* out = dest.pixels + size_t(y) * width;
            for (UINT x = 0; x < width; ++x, p += step)
                out[x] = _is6_ColorCompare(RGB(p[0], p[1], p[2]), kBlack, t) ? 0 : 1;
        }
    }
    SetBlackWhitePalette(dest);
    dest.CopyAttributesFrom(*this);
    return IS_ERR_OK;
}

// The source and both targets must be three different objects. Attributes are not copied here;
// To24 does that itself after the split.
UINT CISImageEx::SplitRGBA(CISImageEx& rgbDest, CISImageEx& alphaDest) const
{
    if (IsEmpty() || &rgbDest == this || &alphaDest == this || &rgbDest == &alphaDest) return IS_ERR_BADPARAM;
    if (bitCount != 32) return IS_ERR_DEPTHMISMATCH;
    if (rgbDest.Create(width, height, 24) != IS_ERR_OK || alphaDest.Create(width, height, 8) != IS_ERR_OK)
        return IS_ERR_MEM;
    _is6_SplitRGBAToRGBPlusA(pixels, width, height, RowBytes(), rgbDest.pixels, rgbDest.RowBytes(), alphaDest.pixels,
                             width, 0);
    return _is6_GetLastError();
}

UINT CISImageEx::ConvertTo24()
{
    if (bitCount == 24) return IS_ERR_OK;
    return ConvertInPlace(*this, [this](CISImageEx& t) { return To24(t); });
}

UINT CISImageEx::ConvertTo32()
{
    if (bitCount == 32) return IS_ERR_OK;
    return ConvertInPlace(*this, [this](CISImageEx& t) { return To32(t); });
}

UINT CISImageEx::ConvertTo8(const RGBQUAD* pal, UINT count)
{
    if (bitCount == 8) return IS_ERR_OK;
    return ConvertInPlace(*this, [&](CISImageEx& t) { return To8(t, pal, count); });
}

UINT CISImageEx::ConvertToGrey()
{
    // Two-colour images stay 1-bit, so callers needing 8-bit grey must use ToGrey. An 8-bit image
    // is still converted, because its indexes may not be grey levels.
    if (bitCount == 1) return IS_ERR_OK;
    return ConvertInPlace(*this, [this](CISImageEx& t) { return ToGrey(t); });
}

UINT CISImageEx::ConvertTo1Bit(UINT threshold, UINT method)
{
    if (bitCount == 1) return IS_ERR_OK;
    return ConvertInPlace(*this, [&](CISImageEx& t) { return To1Bit(t, threshold, method); });
}
