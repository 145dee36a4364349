// Depth conversions, packing, grey conversion and colour matching.

#include "platform/imaging/KitCommon.h"
#include "platform/imaging/NearestColor.h"

#include <array>
#include <cstring>
#include <utility>
#include <vector>

using namespace kit;

namespace {

// Palette indices to pixels of N bytes through a 256-entry table.
template <size_t N>
void MapThroughTable(const BYTE* src, UINT width, UINT height, UINT srcRowBytes, BYTE* dst, UINT dstRowBytes,
                     const BYTE (&lut)[256][N])
{
    // An index is a byte and the table has 256 entries, so no lookup can fall outside it. Bands
    // are sized by the output row, which is N times as wide as the indices.
    ForRowBands(height, size_t(width) * N, [&](size_t first, size_t last) {
        for (size_t y = first; y < last; ++y) {
            const BYTE* s = src + y * srcRowBytes;
            BYTE* d = dst + y * dstRowBytes;
            for (UINT x = 0; x < width; ++x, d += N) std::memcpy(d, lut[s[x]], N);
        }
    }, RowsIndependent(src, srcRowBytes, dst, dstRowBytes, height));
}

} // namespace

// The palette is turned into a table in R, G, B order once, so the pixel loop does no bounds test
// or reordering.
BOOL _is6_8BitToRGB(const BYTE* src, UINT width, UINT height, UINT srcRowBytes, BYTE* dst, UINT dstRowBytes,
                    UINT colors, const RGBQUAD* palette, UINT)
{
    if (!ValidBuffer(src, width, height, srcRowBytes, 8) || !ValidBuffer(dst, width, height, dstRowBytes, 24) ||
        !palette)
        return Fail(IS_ERR_BADPARAM);
    // Starting from zeros makes an index at or past colors come out black; with colors 0 the whole
    // picture is black.
    BYTE lut[256][3] = {};
    for (UINT i = 0; i < colors && i < 256; ++i) {
        lut[i][0] = palette[i].rgbRed;
        lut[i][1] = palette[i].rgbGreen;
        lut[i][2] = palette[i].rgbBlue;
    }
    MapThroughTable<3>(src, width, height, srcRowBytes, dst, dstRowBytes, lut);
    return Succeed();
}

// Without IS6_8TORGBA_OPAQUE the palette's rgbReserved byte becomes the pixel's alpha, so the
// caller's palette must carry meaningful values there.
BOOL _is6_8BitToRGBA(const BYTE* src, UINT width, UINT height, UINT srcRowBytes, BYTE* dst, UINT dstRowBytes,
                     UINT colors, const RGBQUAD* palette, UINT flags)
{
    if (!ValidBuffer(src, width, height, srcRowBytes, 8) || !ValidBuffer(dst, width, height, dstRowBytes, 32) ||
        !palette)
        return Fail(IS_ERR_BADPARAM);
    BYTE lut[256][4] = {};
    // Alpha is set for all 256 entries, including those past the palette: an index the palette
    // lacks is opaque black with the flag and fully transparent black without it.
    for (UINT i = 0; i < 256; ++i) lut[i][3] = (flags & IS6_8TORGBA_OPAQUE) ? 255 : 0;
    for (UINT i = 0; i < colors && i < 256; ++i) {
        lut[i][0] = palette[i].rgbRed;
        lut[i][1] = palette[i].rgbGreen;
        lut[i][2] = palette[i].rgbBlue;
        if (!(flags & IS6_8TORGBA_OPAQUE)) lut[i][3] = palette[i].rgbReserved;
    }
    MapThroughTable<4>(src, width, height, srcRowBytes, dst, dstRowBytes, lut);
    return Succeed();
}

BOOL _is6_RGBToRGBA(const BYTE* src, UINT width, UINT height, UINT srcRowBytes, BYTE* dst, UINT dstRowBytes,
                    BYTE alpha)
{
    if (!ValidBuffer(src, width, height, srcRowBytes, 24) || !ValidBuffer(dst, width, height, dstRowBytes, 32))
        return Fail(IS_ERR_BADPARAM);
    ForRowBands(height, size_t(width) * 4, [&](size_t first, size_t last) {
        for (size_t y = first; y < last; ++y) {
            const BYTE* s = src + y * srcRowBytes;
            BYTE* d = dst + y * dstRowBytes;
            for (UINT x = 0; x < width; ++x, s += 3, d += 4) {
                d[0] = s[0];
                d[1] = s[1];
                d[2] = s[2];
                d[3] = alpha;
            }
        }
    }, RowsIndependent(src, srcRowBytes, dst, dstRowBytes, height));
    return Succeed();
}

// Takes one continuous run of pixels with no row padding. src must hold the run's bits rounded up
// to a whole byte, and dst one byte per pixel; neither length is passed, so the caller answers for
// both.
BOOL _is6_UnpackBufferTo8Bit(const BYTE* src, UINT pixels, UINT bitsPerPixel, BYTE* dst)
{
    if (!src || !dst || !(bitsPerPixel == 1 || bitsPerPixel == 2 || bitsPerPixel == 4 || bitsPerPixel == 8))
        return Fail(IS_ERR_BADPARAM);
    const UINT perByte = 8 / bitsPerPixel;
    const BYTE mask = static_cast<BYTE>((1u << bitsPerPixel) - 1);
    for (UINT i = 0; i < pixels; ++i) {
        // The leftmost pixel sits in the highest bits. At 2 bits the shifts run 6, 4, 2, 0, so the
        // byte 0x1B unpacks to 0, 1, 2, 3; at 8 bits the shift is 0 and bytes are copied.
        const UINT shift = 8 - bitsPerPixel * (i % perByte + 1);
        dst[i] = static_cast<BYTE>((src[i / perByte] >> shift) & mask);
    }
    return Succeed();
}

// Keeps only the low bits of each value and does not scale: at 4 bits, 0x1F is stored as 0xF. A
// depth of 8 is refused here, although _is6_UnpackBufferTo8Bit accepts it.
BOOL _is6_Pack8BitBuffer(const BYTE* src, UINT width, UINT height, UINT srcRowBytes, BYTE* dst, UINT bitsPerPixel,
                         UINT msbFirst, UINT dstRowBytes, UINT)
{
    if (!(bitsPerPixel == 1 || bitsPerPixel == 2 || bitsPerPixel == 4) ||
        !ValidBuffer(src, width, height, srcRowBytes, 8) ||
        !ValidBuffer(dst, width, height, dstRowBytes, bitsPerPixel))
        return Fail(IS_ERR_BADPARAM);
    const UINT perByte = 8 / bitsPerPixel;
    const BYTE mask = static_cast<BYTE>((1u << bitsPerPixel) - 1);
    const UINT packed = (width * bitsPerPixel + 7) / 8;
    ForRowBands(height, width, [&](size_t first, size_t last) {
        for (size_t y = first; y < last; ++y) {
            const BYTE* s = src + y * srcRowBytes;
            BYTE* d = dst + y * dstRowBytes;
            // The pixels are ORed in, so old bits must be cleared first. Only the bytes that hold
            // pixels are touched, not the padding after them: 5 pixels at 2 bits clear 2 bytes.
            std::memset(d, 0, packed);
            for (UINT x = 0; x < width; ++x) {
                const UINT slot = x % perByte;
                // Slot 0 goes to the high end with msbFirst and to the low end without: the 4-bit
                // values 1, 2 become 0x12 or 0x21.
                const UINT shift = msbFirst ? 8 - bitsPerPixel * (slot + 1) : bitsPerPixel * slot;
                d[x / perByte] |= static_cast<BYTE>((s[x] & mask) << shift);
            }
        }
    }, RowsIndependent(src, srcRowBytes, dst, dstRowBytes, height));
    return Succeed();
}

BOOL _is6_ImageToGrayScaleSingle(const BYTE* src, UINT width, UINT height, UINT bytesPerPixel, UINT srcRowBytes,
                                 BYTE* dst, UINT dstRowBytes, UINT)
{
    if ((bytesPerPixel != 3 && bytesPerPixel != 4) ||
        !ValidBuffer(src, width, height, srcRowBytes, 8 * bytesPerPixel) ||
        !ValidBuffer(dst, width, height, dstRowBytes, 8))
        return Fail(IS_ERR_BADPARAM);
    // The weights add up to 1000 and the 500 rounds to nearest, so white stays 255 and pure red
    // gives 76745 / 1000 = 76. A fourth source byte is ignored.
    ForRowBands(height, size_t(width) * bytesPerPixel, [&](size_t first, size_t last) {
        for (size_t y = first; y < last; ++y) {
            const BYTE* s = src + y * srcRowBytes;
            BYTE* d = dst + y * dstRowBytes;
            for (UINT x = 0; x < width; ++x, s += bytesPerPixel)
                d[x] = static_cast<BYTE>((299u * s[0] + 587u * s[1] + 114u * s[2] + 500u) / 1000u);
        }
    }, RowsIndependent(src, srcRowBytes, dst, dstRowBytes, height));
    return Succeed();
}

// Methods 1 and 8 spread the rounding error to neighbouring pixels, 2 uses an ordered 4 × 4
// pattern, and any other value is a plain threshold. Rows run in order on the calling thread,
// because diffusion hands each row's error to the next.
BOOL _is6_GrayscaleTo1Bit(const BYTE* src, UINT width, UINT height, UINT srcRowBytes, BYTE* dst, UINT dstRowBytes,
                          UINT method, UINT threshold, UINT)
{
    if (!ValidBuffer(src, width, height, srcRowBytes, 8) || !ValidBuffer(dst, width, height, dstRowBytes, 1))
        return Fail(IS_ERR_BADPARAM);
    static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    constexpr UINT kDiffuseAtMidGrey = 8;
    const bool diffuse = method == 1 || method == kDiffuseAtMidGrey;
    // Method 8 ignores the caller's threshold. The cap at 256 keeps the cast to int in range and
    // still lets a plain threshold turn every pixel off, as no byte reaches 256; 0 turns every
    // pixel on.
    const int t = method == kDiffuseAtMidGrey ? 128 : static_cast<int>(threshold > 256 ? 256 : threshold);
    std::vector<int> errNow, errNext;
    if (diffuse) {
        // Pixel x keeps its error in slot x + 1. The spare slot at either end takes what would
        // spill past the row's edges, so the pixel loop needs no edge test; those two slots are
        // never read.
        errNow.assign(size_t(width) + 2, 0);
        errNext.assign(size_t(width) + 2, 0);
    }
    for (UINT y = 0; y < height; ++y) {
        const BYTE* s = src + size_t(y) * srcRowBytes;
        BYTE* d = dst + size_t(y) * dstRowBytes;
        std::memset(d, 0, (width + 7) / 8);
        for (UINT x = 0; x < width; ++x) {
            int bit;
            if (diffuse) {
                // Errors are kept in sixteenths and divided only on use, the shares 7, 3, 5 and 1
                // adding up to 16. With t 128, a pixel of 100 gives bit 0 and e 100; its right
                // neighbour gets 700 / 16 = 43, so another 100 there becomes 143, sets its bit and
                // passes on -112.
                const int v = s[x] + errNow[x + 1] / 16;
                bit = v >= t;
                const int e = v - (bit ? 255 : 0);
                errNow[x + 2] += e * 7;
                errNext[x] += e * 3;
                errNext[x + 1] += e * 5;
                errNext[x + 2] += e;
            } else if (method == 2) {
                // The threshold moves around its value by the matrix, +-127 at most.
                const int offset = (bayer[y & 3][x & 3] * 16 + 8) - 128;
                // The offset runs from -120 to 120, so with t 128 the cells compare against 8 up
                // to 248, and a mid grey sets about half the bits of each 4 × 4 tile.
                bit = s[x] >= t + offset;
            } else {
                bit = s[x] >= t;
            }
            // Only ones are written, which relies on the row having been cleared above.
            if (bit) SetBit(d, x, 1);
        }
        if (diffuse) {
            // The errors gathered for the row below become current, and the used row is zeroed
            // before it starts collecting for the row after that.
            errNow.swap(errNext);
            std::fill(errNext.begin(), errNext.end(), 0);
        }
    }
    return Succeed();
}

BOOL _is6_SplitRGBAToRGBPlusA(const BYTE* src, UINT width, UINT height, UINT srcRowBytes, BYTE* rgb,
                              UINT rgbRowBytes, BYTE* alpha, UINT alphaRowBytes, UINT)
{
    if (!ValidBuffer(src, width, height, srcRowBytes, 32) || !ValidBuffer(rgb, width, height, rgbRowBytes, 24) ||
        !ValidBuffer(alpha, width, height, alphaRowBytes, 8))
        return Fail(IS_ERR_BADPARAM);
    // Three buffers are in play, so each pair is tested: the two outputs must not overlap each
    // other either, or bands on different threads could write the same bytes.
    ForRowBands(height, size_t(width) * 4, [&](size_t first, size_t last) {
        for (size_t y = first; y < last; ++y) {
            const BYTE* s = src + y * srcRowBytes;
            BYTE* c = rgb + y * rgbRowBytes;
            BYTE* a = alpha + y * alphaRowBytes;
            for (UINT x = 0; x < width; ++x, s += 4, c += 3) {
                c[0] = s[0];
                c[1] = s[1];
                c[2] = s[2];
                a[x] = s[3];
            }
        }
    }, RowsIndependent(src, srcRowBytes, rgb, rgbRowBytes, height) &&
           RowsIndependent(src, srcRowBytes, alpha, alphaRowBytes, height) &&
           RowsIndependent(rgb, rgbRowBytes, alpha, alphaRowBytes, height));
    return Succeed();
}

// FALSE means the colours differ, not that the call failed, so the last error is set to IS_ERR_OK
// on every path. The top byte of both values is ignored.
BOOL _is6_ColorCompare(COLORREF a, COLORREF b, UINT squaredTolerance)
{
    _is6_SetLastError(IS_ERR_OK);
    if ((a & 0xFFFFFF) == (b & 0xFFFFFF)) return TRUE;
    if (squaredTolerance == 0) return FALSE;
    const int dr = int(GetRValue(a)) - int(GetRValue(b));
    const int dg = int(GetGValue(a)) - int(GetGValue(b));
    const int db = int(GetBValue(a)) - int(GetBValue(b));
    // The limit is a squared distance and is inclusive: (10, 20, 30) against (13, 24, 30) gives 9
    // + 16 = 25, which matches at 25 but not at 24. The largest sum, 195075, fits easily in an
    // int.
    return uint32_t(dr * dr + dg * dg + db * db) <= squaredTolerance;
}

// The object behind a HISCOLORMATCH handle, made by _is6_CreateColorMatcher and owned by the
// caller until _is6_DestroyColorMatcher.
struct IsColorMatcher {
    explicit IsColorMatcher(std::vector<std::array<BYTE, 3>> colors) : nearest(std::move(colors)) {}
    VsNearestColor nearest;
};

HISCOLORMATCH _is6_CreateColorMatcher(const RGBQUAD* palette, UINT colors)
{
    if (!palette || colors == 0 || colors > 256) {
        _is6_SetLastError(IS_ERR_BADPARAM);
        return nullptr;
    }
    // The colours are copied in palette order, so the caller's palette need not outlive the call,
    // and later changes to it do not reach the matcher.
    std::vector<std::array<BYTE, 3>> entries(colors);
    for (UINT i = 0; i < colors; ++i)
        entries[i] = {palette[i].rgbRed, palette[i].rgbGreen, palette[i].rgbBlue};
    auto* m = new IsColorMatcher(std::move(entries));
    _is6_SetLastError(IS_ERR_OK);
    return m;
}

// A null handle returns 0, which is also a valid index, so only the last error tells the two
// apart. Do not share one matcher between threads: _is6_Overlay8Bit keeps its rows on one thread
// for this reason.
UINT _is6_FindClosestColor(HISCOLORMATCH m, BYTE red, BYTE green, BYTE blue)
{
    if (!m) {
        _is6_SetLastError(IS_ERR_BADPARAM);
        return 0;
    }
    _is6_SetLastError(IS_ERR_OK);
    return static_cast<UINT>(m->nearest.Find(red, green, blue));
}

BOOL _is6_DestroyColorMatcher(HISCOLORMATCH m)
{
    // Deleting null does nothing, so a null handle also reports success.
    delete m;
    return Succeed();
}
