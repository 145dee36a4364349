// Fills, blends and overlays.

#include "platform/imaging/KitCommon.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace kit;

namespace {

// The part of a source placed at (x, y) that falls inside the destination.
struct Span {
    // dx0, dy0 and sx0, sy0 name the same pixel, seen from the destination and from the source; w
    // by h is the shared size, at least 1 by 1 once Clip has returned true.
    UINT dx0, dy0, sx0, sy0, w, h;
};

// Fills span and returns true only if some pixel is shared; otherwise span is left alone, so
// callers return before reading it. A 50-wide source at x = -10 on a 100-wide destination gives
// left 0 and right 40, hence dx0 0, sx0 10 and w 40.
bool Clip(UINT width, UINT height, UINT srcWidth, UINT srcHeight, int x, int y, Span& span)
{
    // The sums are done in 64 bits because x + srcWidth can pass the range of both int and UINT.
    // The clipped results lie within the two sizes, so the casts back to UINT lose nothing.
    const int64_t left = std::max<int64_t>(x, 0), top = std::max<int64_t>(y, 0);
    const int64_t right = std::min<int64_t>(int64_t(x) + srcWidth, width);
    const int64_t bottom = std::min<int64_t>(int64_t(y) + srcHeight, height);
    if (right <= left || bottom <= top) return false;
    span = {UINT(left), UINT(top), UINT(left - x), UINT(top - y), UINT(right - left), UINT(bottom - top)};
    return true;
}

// Calls row(s, d) for each row of the placed span, s and d pointing at its
// first source and destination pixel: on the worker pool when row keeps to
// its own pixels (shareable) and the source does not overlap the destination.
template <typename Row>
void ForEachSpanRow(const Span& sp, const BYTE* src, UINT srcRowBytes, UINT srcBpp, BYTE* dst, UINT dstRowBytes,
                    UINT dstBpp, Row row, bool shareable = true)
{
    const BYTE* s0 = src + size_t(sp.sy0) * srcRowBytes + size_t(sp.sx0) * srcBpp;
    BYTE* d0 = dst + size_t(sp.dy0) * dstRowBytes + size_t(sp.dx0) * dstBpp;
    // The test covers only the rows of the span, so a source and destination in one buffer can
    // still run in parallel when the placed parts lie apart. When they do meet, ForRowBands runs
    // the rows from top to bottom on this thread.
    const bool independent = shareable && RowsIndependent(s0, srcRowBytes, d0, dstRowBytes, sp.h);
    ForRowBands(sp.h, size_t(sp.w) * dstBpp, [&](size_t first, size_t last) {
        for (size_t r = first; r < last; ++r) row(s0 + r * srcRowBytes, d0 + r * dstRowBytes);
    }, independent);
}

// Cuts rect to the picture, with right and bottom exclusive. False means that nothing is left,
// which covers an inverted or empty rect as well as one wholly outside.
bool ClipRect(UINT width, UINT height, const RECT* rect, RECT& out)
{
    out.left = std::max<LONG>(rect->left, 0);
    out.top = std::max<LONG>(rect->top, 0);
    // The size is capped at the largest LONG before the cast, as a larger UINT would turn negative
    // and empty the rectangle.
    out.right = std::min<LONG>(rect->right, static_cast<LONG>(std::min<UINT>(width, 0x7FFFFFFF)));
    out.bottom = std::min<LONG>(rect->bottom, static_cast<LONG>(std::min<UINT>(height, 0x7FFFFFFF)));
    return out.right > out.left && out.bottom > out.top;
}

// Finite values are pulled into 0..1, while NaN and the infinities count as 0: std::clamp would
// pass NaN through, and ClampByte would then convert it to int, which is undefined.
double Opacity(double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0; }

} // namespace

// Colour bytes go in R, G, B, 255 order, cut to the pixel size: an 8-bit pixel takes the red value
// alone, a 32-bit one is made opaque. A rectangle wholly outside the picture is a success that
// changes nothing.
BOOL _is6_FillSolidRect(BYTE* pixels, UINT width, UINT height, UINT bytesPerPixel, UINT rowBytes, const RECT* rect,
                        COLORREF colour, UINT)
{
    // The pixel size is checked first, so 8 * bytesPerPixel cannot wrap by the time ValidBuffer is
    // reached.
    if (bytesPerPixel < 1 || bytesPerPixel > 4 || !rect || !ValidBuffer(pixels, width, height, rowBytes, 8 * bytesPerPixel))
        return Fail(IS_ERR_BADPARAM);
    RECT r;
    if (!ClipRect(width, height, rect, r)) return Succeed();
    const BYTE value[4] = {GetRValue(colour), GetGValue(colour), GetBValue(colour), 255};
    const size_t spanBytes = size_t(r.right - r.left) * bytesPerPixel;
    // Bands count rows from the top of the clipped rectangle, so r.top is added back to reach the
    // picture's own row.
    ForRowBands(UINT(r.bottom - r.top), spanBytes, [&](size_t first, size_t last) {
        for (size_t y = size_t(r.top) + first; y < size_t(r.top) + last; ++y) {
            BYTE* d = pixels + y * rowBytes + size_t(r.left) * bytesPerPixel;
            if (bytesPerPixel == 1) {
                std::memset(d, value[0], spanBytes);
                continue;
            }
            for (LONG x = r.left; x < r.right; ++x, d += bytesPerPixel) std::memcpy(d, value, bytesPerPixel);
        }
    });
    return Succeed();
}

BOOL _is6_FillSolidRect1Bit(BYTE* pixels, UINT width, UINT height, UINT rowBytes, const RECT* rect, COLORREF colour)
{
    if (!rect || !ValidBuffer(pixels, width, height, rowBytes, 1)) return Fail(IS_ERR_BADPARAM);
    RECT r;
    if (!ClipRect(width, height, rect, r)) return Succeed();
    // Black clears the bits and any other colour sets them; the top byte of the COLORREF is masked
    // off first.
    const int bit = (colour & 0xFFFFFF) != 0;
    // Whole bytes inside the span are set at once, the bits of the partial
    // bytes at its ends one by one.
    const UINT left = UINT(r.left), right = UINT(r.right);
    // A span with left 3 and right 21 gives firstWhole 8 and endWhole 16: bits 3..7 singly, byte 1
    // by memset, bits 16..20 singly. The min and max handle a span inside one byte: left 2 and
    // right 5 give 5 for both, so the first loop does it all and memset gets length 0.
    const UINT firstWhole = std::min((left + 7) / 8 * 8, right), endWhole = std::max(right / 8 * 8, firstWhole);
    ForRowBands(UINT(r.bottom - r.top), (right - left) / 8 + 1, [&](size_t first, size_t last) {
        for (size_t y = size_t(r.top) + first; y < size_t(r.top) + last; ++y) {
            BYTE* d = pixels + y * rowBytes;
            for (UINT x = left; x < firstWhole; ++x) SetBit(d, x, bit);
            std::memset(d + firstWhole / 8, bit ? 0xFF : 0x00, (endWhole - firstWhole) / 8);
            for (UINT x = endWhole; x < right; ++x) SetBit(d, x, bit);
        }
    });
    return Succeed();
}

// Moves each colour byte toward the source by the source alpha times opacity. Mode 0 uses the
// alpha of a 32-bit source; with another mode, or a 24-bit source, opacity alone decides.
BOOL _is6_AlphaBlendRGBA(BYTE* dst, UINT width, UINT height, UINT bytesPerPixel, UINT rowBytes, const BYTE* src,
                         UINT srcWidth, UINT srcHeight, UINT srcRowBytes, int x, int y, double opacity, UINT mode,
                         UINT)
{
    if ((bytesPerPixel != 3 && bytesPerPixel != 4) || !ValidBuffer(dst, width, height, rowBytes, 8 * bytesPerPixel) ||
        !ValidBuffer(src, srcWidth, srcHeight, srcRowBytes, 24))
        return Fail(IS_ERR_BADPARAM);
    // The source's pixel size is taken from its row stride, as no parameter gives it: for 100
    // pixels, a stride of 400 or more means 4 bytes each and less means 3. The product is formed
    // in 64 bits so a wide source cannot wrap it.
    const UINT srcBpp = uint64_t(srcRowBytes) >= uint64_t(srcWidth) * 4 ? 4 : 3;
    const double o = Opacity(opacity);
    Span sp;
    if (!Clip(width, height, srcWidth, srcHeight, x, y, sp)) return Succeed();
    ForEachSpanRow(sp, src, srcRowBytes, srcBpp, dst, rowBytes, bytesPerPixel, [&](const BYTE* s, BYTE* d) {
        for (UINT c = 0; c < sp.w; ++c, s += srcBpp, d += bytesPerPixel) {
            const double a = (srcBpp == 4 && mode == 0 ? s[3] / 255.0 : 1.0) * o;
            // With d 100, s 200, source alpha 128 and opacity 1, a is about 0.502 and the mix
            // 150.2, stored as 150.
            for (int k = 0; k < 3; ++k) d[k] = ClampByte(d[k] + (s[k] - d[k]) * a);
            // Destination alpha can only rise: 100 with the same a becomes 100 + 155 × 0.502,
            // stored as 178, and 255 stays 255.
            if (bytesPerPixel == 4) d[3] = ClampByte(d[3] + (255 - d[3]) * a);
        }
    });
    return Succeed();
}

// Both pictures have the same pixel size here and opacity is the only weight. Each byte is mixed
// alike, so in 32-bit pictures the alpha byte is blended like a colour.
BOOL _is6_OverlayImage(BYTE* dst, UINT width, UINT height, UINT bytesPerPixel, UINT rowBytes, const BYTE* src,
                       UINT srcWidth, UINT srcHeight, UINT srcRowBytes, int x, int y, double opacity,
                       UINT useTransparent, COLORREF transparentColour, UINT)
{
    if (bytesPerPixel < 1 || bytesPerPixel > 4 || !ValidBuffer(dst, width, height, rowBytes, 8 * bytesPerPixel) ||
        !ValidBuffer(src, srcWidth, srcHeight, srcRowBytes, 8 * bytesPerPixel))
        return Fail(IS_ERR_BADPARAM);
    const double o = Opacity(opacity);
    const BYTE key[3] = {GetRValue(transparentColour), GetGValue(transparentColour), GetBValue(transparentColour)};
    Span sp;
    if (!Clip(width, height, srcWidth, srcHeight, x, y, sp)) return Succeed();
    ForEachSpanRow(sp, src, srcRowBytes, bytesPerPixel, dst, rowBytes, bytesPerPixel, [&](const BYTE* s, BYTE* d) {
        for (UINT c = 0; c < sp.w; ++c, s += bytesPerPixel, d += bytesPerPixel) {
            // The key is compared with the source's leading bytes, three at most: a fourth byte
            // does not affect the match, and an 8-bit pixel is compared with the key's red value.
            if (useTransparent && std::memcmp(s, key, std::min<UINT>(bytesPerPixel, 3)) == 0) continue;
            for (UINT k = 0; k < bytesPerPixel; ++k) d[k] = o >= 1.0 ? s[k] : ClampByte(d[k] + (s[k] - d[k]) * o);
        }
    });
    return Succeed();
}

BOOL _is6_OverlayRGBOnRGBA(BYTE* dst, UINT width, UINT height, UINT rowBytes, const BYTE* src, UINT srcWidth,
                           UINT srcHeight, UINT srcRowBytes, int x, int y, double opacity, UINT)
{
    if (!ValidBuffer(dst, width, height, rowBytes, 32) || !ValidBuffer(src, srcWidth, srcHeight, srcRowBytes, 24))
        return Fail(IS_ERR_BADPARAM);
    const double o = Opacity(opacity);
    Span sp;
    if (!Clip(width, height, srcWidth, srcHeight, x, y, sp)) return Succeed();
    // The destination's alpha byte is stepped over and keeps its value, so a pixel that had alpha
    // 0 still has it after the overlay.
    ForEachSpanRow(sp, src, srcRowBytes, 3, dst, rowBytes, 4, [&](const BYTE* s, BYTE* d) {
        for (UINT c = 0; c < sp.w; ++c, s += 3, d += 4)
            for (int k = 0; k < 3; ++k) d[k] = o >= 1.0 ? s[k] : ClampByte(d[k] + (s[k] - d[k]) * o);
    });
    return Succeed();
}

// Indices cannot be mixed, so both are looked up in their palettes, the blend is made in RGB, and
// the index of the matcher's closest destination colour is stored. srcPalette comes without a
// count, so it must have an entry for each index the source uses.
BOOL _is6_Overlay8Bit(BYTE* dst, UINT width, UINT height, UINT rowBytes, UINT colors, const RGBQUAD* palette,
                      const BYTE* src, UINT srcWidth, UINT srcHeight, UINT srcRowBytes, const RGBQUAD* srcPalette,
                      int x, int y, double opacity, UINT useTransparent, UINT transparentIndex)
{
    if (!ValidBuffer(dst, width, height, rowBytes, 8) || !ValidBuffer(src, srcWidth, srcHeight, srcRowBytes, 8) ||
        !palette || !srcPalette || colors == 0 || colors > 256)
        return Fail(IS_ERR_BADPARAM);
    const double o = Opacity(opacity);
    Span sp;
    if (!Clip(width, height, srcWidth, srcHeight, x, y, sp)) return Succeed();
    // Created after the clip test, so the early return has nothing to release. The checks above
    // already cover the conditions under which creation returns null.
    HISCOLORMATCH matcher = _is6_CreateColorMatcher(palette, colors);
    ForEachSpanRow(sp, src, srcRowBytes, 1, dst, rowBytes, 1, [&](const BYTE* s, BYTE* d) {
        for (UINT c = 0; c < sp.w; ++c) {
            // transparentIndex is a full UINT, so a value above 255 matches no pixel.
            if (useTransparent && s[c] == transparentIndex) continue;
            // A destination index past the palette is read as the last entry: with 16 colours,
            // index 200 counts as 15.
            const RGBQUAD& a = palette[std::min<UINT>(d[c], colors - 1)];
            const RGBQUAD& b = srcPalette[s[c]];
            d[c] = static_cast<BYTE>(_is6_FindClosestColor(matcher, ClampByte(a.rgbRed + (b.rgbRed - a.rgbRed) * o),
                                                           ClampByte(a.rgbGreen + (b.rgbGreen - a.rgbGreen) * o),
                                                           ClampByte(a.rgbBlue + (b.rgbBlue - a.rgbBlue) * o)));
        }
    }, false);  // the matcher prepares its search as it goes
    _is6_DestroyColorMatcher(matcher);
    return Succeed();
}

BOOL _is6_Overlay1Bit(BYTE* dst, UINT width, UINT height, UINT rowBytes, const BYTE* src, UINT srcWidth,
                      UINT srcHeight, UINT srcRowBytes, int x, int y, UINT mode, UINT)
{
    if (!ValidBuffer(dst, width, height, rowBytes, 1) || !ValidBuffer(src, srcWidth, srcHeight, srcRowBytes, 1))
        return Fail(IS_ERR_BADPARAM);
    Span sp;
    if (!Clip(width, height, srcWidth, srcHeight, x, y, sp)) return Succeed();
    // Pixels share bytes here, so these pointers stop at the start of the row and the column
    // offsets are added bit by bit below. ForEachSpanRow steps in whole bytes and cannot place
    // such a span.
    const BYTE* s0 = src + size_t(sp.sy0) * srcRowBytes;
    BYTE* d0 = dst + size_t(sp.dy0) * rowBytes;
    ForRowBands(sp.h, sp.w / 8 + 1, [&](size_t first, size_t last) {
        for (size_t r = first; r < last; ++r) {
            const BYTE* s = s0 + r * srcRowBytes;
            BYTE* d = d0 + r * rowBytes;
            for (UINT c = 0; c < sp.w; ++c) {
                const int a = BitAt(d, sp.dx0 + c), b = BitAt(s, sp.sx0 + c);
                // Modes 1, 2 and 3 combine the bits with OR, AND and XOR; any other value copies
                // the source bit.
                const int v = mode == 1 ? (a | b) : mode == 2 ? (a & b) : mode == 3 ? (a ^ b) : b;
                SetBit(d, sp.dx0 + c, v);
            }
        }
    }, RowsIndependent(s0, srcRowBytes, d0, rowBytes, sp.h));
    return Succeed();
}

// Writes an 8-bit plane into one byte of each destination pixel and keeps the other bytes, so
// channel 3 of a 32-bit picture replaces its alpha. Both buffers must hold the same width and
// height.
BOOL _is6_SetImageChannel(const BYTE* src, UINT width, UINT height, UINT srcRowBytes, BYTE* dst,
                          UINT bytesPerPixel, UINT dstRowBytes, UINT channel, UINT)
{
    if ((bytesPerPixel != 3 && bytesPerPixel != 4) || channel >= bytesPerPixel ||
        !ValidBuffer(src, width, height, srcRowBytes, 8) ||
        !ValidBuffer(dst, width, height, dstRowBytes, 8 * bytesPerPixel))
        return Fail(IS_ERR_BADPARAM);
    ForRowBands(height, size_t(width) * bytesPerPixel, [&](size_t first, size_t last) {
        for (size_t y = first; y < last; ++y) {
            const BYTE* s = src + y * srcRowBytes;
            BYTE* d = dst + y * dstRowBytes + channel;
            for (UINT x = 0; x < width; ++x, d += bytesPerPixel) *d = s[x];
        }
    }, RowsIndependent(src, srcRowBytes, dst, dstRowBytes, height));
    return Succeed();
}
