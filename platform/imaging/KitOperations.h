#pragma once
// Pixel operations of the imaging kit. Layouts as in ImagingKit.h: rows top
// row first, 24-bit R, G, B; 32-bit R, G, B, A; 8-bit palette indices; 1-bit
// eight pixels a byte, first pixel in the most significant bit. Row strides
// are given explicitly and may exceed the packed width. Functions answering
// BOOL return TRUE on success; every function records its result code for
// `_is6_GetLastError`. Sizes are checked in 64 bits; a null buffer, a zero
// size or a stride shorter than a row answers IS_ERR_BADPARAM.

#include "platform/framework/GlobalMemory.h"
#include "platform/framework/Types.h"

// ---- Depth conversions -----------------------------------------------------

// Palette indices to R, G, B. `colors` entries of `palette` are valid; indices
// past them give black.
BOOL _is6_8BitToRGB(const BYTE* src, UINT width, UINT height, UINT srcRowBytes, BYTE* dst, UINT dstRowBytes,
                    UINT colors, const RGBQUAD* palette, UINT flags);

// Flags for _is6_8BitToRGBA.
#define IS6_8TORGBA_OPAQUE 2 // alpha 255 for every pixel; without it alpha is the palette entry's reserved byte
BOOL _is6_8BitToRGBA(const BYTE* src, UINT width, UINT height, UINT srcRowBytes, BYTE* dst, UINT dstRowBytes,
                     UINT colors, const RGBQUAD* palette, UINT flags);

BOOL _is6_RGBToRGBA(const BYTE* src, UINT width, UINT height, UINT srcRowBytes, BYTE* dst, UINT dstRowBytes,
                    BYTE alpha);

// Maps R, G, B to the nearest of `colors` palette entries. ditherType 0 maps
// plainly; 1 diffuses the error (Floyd-Steinberg) with `ditherLevel` percent
// (0..100) of it carried to the neighbours.
BOOL _is6_RGBTo8BitDithered(const BYTE* src, UINT width, UINT height, UINT srcRowBytes, BYTE* dst,
                            UINT dstRowBytes, UINT colors, const RGBQUAD* palette, UINT ditherType, UINT ditherLevel,
                            UINT flags);

// Builds a palette of at most `colors` entries (2..256) by median cut over a
// 15-bit histogram, fills `paletteOut`, then maps as _is6_RGBTo8BitDithered.
BOOL _is6_QuantizeRGBTo8Bit(const BYTE* src, UINT width, UINT height, UINT srcRowBytes, BYTE* dst,
                            UINT dstRowBytes, UINT colors, RGBQUAD* paletteOut, UINT ditherType, UINT ditherLevel,
                            UINT flags);

// One row of `pixels` values packed at 1, 2 or 4 bits per pixel (first pixel
// in the high bits) unpacked into one byte each.
BOOL _is6_UnpackBufferTo8Bit(const BYTE* src, UINT pixels, UINT bitsPerPixel, BYTE* dst);

// Packs byte values into 1, 2 or 4 bits per pixel. msbFirst 1 puts the first
// pixel in the most significant bits (the only order the image formats use).
BOOL _is6_Pack8BitBuffer(const BYTE* src, UINT width, UINT height, UINT srcRowBytes, BYTE* dst, UINT bitsPerPixel,
                         UINT msbFirst, UINT dstRowBytes, UINT flags);

// Grey value (299 R + 587 G + 114 B) / 1000, rounded, of 3- or 4-byte pixels.
BOOL _is6_ImageToGrayScaleSingle(const BYTE* src, UINT width, UINT height, UINT bytesPerPixel, UINT srcRowBytes,
                                 BYTE* dst, UINT dstRowBytes, UINT flags);

// Grey to 1 bit: method 0 sets a bit where the grey value is at least
// `threshold`; method 1 diffuses the error (Floyd-Steinberg) around the same
// threshold; method 2 uses a 4 x 4 ordered (Bayer) dither; method 8 diffuses
// the error around mid-grey (128) and needs no threshold (the image object's
// choice for 1-bit files); other methods act as 0.
BOOL _is6_GrayscaleTo1Bit(const BYTE* src, UINT width, UINT height, UINT srcRowBytes, BYTE* dst, UINT dstRowBytes,
                          UINT method, UINT threshold, UINT flags);

BOOL _is6_SplitRGBAToRGBPlusA(const BYTE* src, UINT width, UINT height, UINT srcRowBytes, BYTE* rgb,
                              UINT rgbRowBytes, BYTE* alpha, UINT alphaRowBytes, UINT flags);

// TRUE when the colours are equal, or the squared tolerance is nonzero and not
// below the sum of the squared channel differences.
BOOL _is6_ColorCompare(COLORREF a, COLORREF b, UINT squaredTolerance);

typedef struct IsColorMatcher* HISCOLORMATCH;
HISCOLORMATCH _is6_CreateColorMatcher(const RGBQUAD* palette, UINT colors);
// Index of the palette entry nearest (squared distance) to the colour; the lowest index wins a tie.
UINT _is6_FindClosestColor(HISCOLORMATCH matcher, BYTE red, BYTE green, BYTE blue);
BOOL _is6_DestroyColorMatcher(HISCOLORMATCH matcher);

// ---- Resizing and rotation -------------------------------------------------

// Resampling modes (stable numbers; windowed filters widen their support
// when reducing, so reductions average instead of skipping pixels):
//   0 box (radius 0.5)           1 triangle, radius 1         2 Hamming window, radius 1
//   3 Gaussian, radius 1.25      4 bell, radius 1.5           5 cubic B-spline, radius 2
//   6 cubic 2|x|^3-3x^2+1, r 1   7 cubic B-spline, radius 2   8 Lanczos 3, radius 3
//   9 Mitchell B=C=1/3, r 2     10 sinc, radius 4            11 Hermite, radius 1
//  12 Hanning window, radius 1  13 Catmull-Rom, radius 2     14 area average
//  15 area average              16 bilinear interpolation    17 bicubic interpolation
//  18 nearest neighbour         any other number: bilinear (16)
enum {
    IS6_RESIZE_BOX = 0,
    IS6_RESIZE_TRIANGLE = 1,
    IS6_RESIZE_HAMMING = 2,
    IS6_RESIZE_GAUSSIAN = 3,
    IS6_RESIZE_BELL = 4,
    IS6_RESIZE_BSPLINE = 5,
    IS6_RESIZE_CUBIC = 6,
    IS6_RESIZE_BSPLINE2 = 7,
    IS6_RESIZE_LANCZOS3 = 8,
    IS6_RESIZE_MITCHELL = 9,
    IS6_RESIZE_SINC = 10,
    IS6_RESIZE_HERMITE = 11,
    IS6_RESIZE_HANNING = 12,
    IS6_RESIZE_CATROM = 13,
    IS6_RESIZE_AREA = 14,
    IS6_RESIZE_AREA2 = 15,
    IS6_RESIZE_BILINEAR = 16,
    IS6_RESIZE_BICUBIC = 17,
    IS6_RESIZE_NEAREST = 18,
};

// 1..4 bytes a pixel; each channel resampled alike.
BOOL _is6_ResizeImage(const BYTE* src, UINT width, UINT height, UINT srcRowBytes, BYTE* dst, UINT newWidth,
                      UINT newHeight, UINT dstRowBytes, UINT bytesPerPixel, UINT mode, UINT flags);

// Palette images: nearest neighbour picks indices; other modes resample a grey
// palette's indices as values, and any other palette's colours, mapping the
// result to the nearest entry.
BOOL _is6_ResizeImage8(const BYTE* src, UINT width, UINT height, UINT srcRowBytes, BYTE* dst, UINT newWidth,
                       UINT newHeight, UINT dstRowBytes, const RGBQUAD* palette, UINT colors, UINT mode, UINT flags);

// 1-bit images resampled as 0/255 values; a result of at least `threshold` sets the bit.
BOOL _is6_ResizeImage1(const BYTE* src, UINT width, UINT height, UINT srcRowBytes, BYTE* dst, UINT newWidth,
                       UINT newHeight, UINT dstRowBytes, UINT threshold, UINT mode, UINT flags);

// 1-bit to an 8-bit grey image: a set bit is black (0) and a clear bit white (255), the
// 1-bit files' usual reading; invert 1 (palette entry 0 black) makes set bits white.
BOOL _is6_ResizeImage1To8Gray(const BYTE* src, UINT width, UINT height, UINT srcRowBytes, BYTE* dst, UINT newWidth,
                              UINT newHeight, UINT dstRowBytes, UINT mode, UINT invert);

BOOL _is6_GetOneBitHistogram(const BYTE* src, UINT width, UINT height, UINT rowBytes, UINT* zeros, UINT* ones);

// Size of the bounding box of a width x height image turned by `radians`.
BOOL _is6_GetRotatedPixelSize(double radians, UINT width, UINT height, UINT* outWidth, UINT* outHeight);

// Turns the image about its centre by `radians`, positive clockwise on a top-down
// image, into a destination of _is6_GetRotatedPixelSize; destination pixels
// that map outside the source are left as they are (callers fill the
// background first). fast 1 samples the nearest pixel, else bilinear.
// extra1 and extra2 are reserved and must be 0.
BOOL _is6_RotateImage(const BYTE* src, UINT width, UINT height, UINT bytesPerPixel, UINT srcRowBytes, BYTE* dst,
                      UINT dstRowBytes, UINT extra1, UINT extra2, double radians, UINT fast);

// Quarter turns clockwise by 90, 180 or 270 degrees of a picture of packed
// rows (width x bytesPerPixel bytes, 1..4 bytes a pixel), in place: after 90
// or 270 the same bytes hold height x width pixels.
BOOL _is6_QuickRotateImageInPlace(BYTE* pixels, UINT width, UINT height, UINT bytesPerPixel, UINT degrees);

// Mirrors in place: left to right at 1..4 bytes a pixel or at 1 bit; top to bottom by whole rows.
BOOL _is6_FlipHorizontalImage(BYTE* pixels, UINT width, UINT height, UINT bytesPerPixel, UINT rowBytes);
BOOL _is6_FlipHorizontalImage1Bit(BYTE* pixels, UINT width, UINT height, UINT rowBytes);
BOOL _is6_FlipVerticalImage(BYTE* pixels, UINT height, UINT rowBytes);

// ---- Fill and compositing --------------------------------------------------

// 1..4 bytes a pixel: bytes R, G, B from the colour (1 byte: the low byte; 4 bytes: alpha 255).
BOOL _is6_FillSolidRect(BYTE* pixels, UINT width, UINT height, UINT bytesPerPixel, UINT rowBytes, const RECT* rect,
                        COLORREF colour, UINT flags);
// Any nonzero colour sets the bits, zero clears them.
BOOL _is6_FillSolidRect1Bit(BYTE* pixels, UINT width, UINT height, UINT rowBytes, const RECT* rect, COLORREF colour);

// Blends an R, G, B, A source (rows of 4 bytes a pixel; a source stride of
// less than 4 x width means R, G, B, taken as opaque) onto a 3- or 4-byte
// destination at (x, y). mode 0 weighs by source alpha x opacity; mode 1 by
// opacity alone. A 4-byte destination's alpha becomes the union of both.
BOOL _is6_AlphaBlendRGBA(BYTE* dst, UINT width, UINT height, UINT bytesPerPixel, UINT rowBytes, const BYTE* src,
                         UINT srcWidth, UINT srcHeight, UINT srcRowBytes, int x, int y, double opacity, UINT mode,
                         UINT flags);

// Lays a source of the same pixel size over the destination at (x, y) with
// opacity 0..1. With useTransparent set, source pixels equal to
// `transparentColour` are skipped.
BOOL _is6_OverlayImage(BYTE* dst, UINT width, UINT height, UINT bytesPerPixel, UINT rowBytes, const BYTE* src,
                       UINT srcWidth, UINT srcHeight, UINT srcRowBytes, int x, int y, double opacity,
                       UINT useTransparent, COLORREF transparentColour, UINT flags);

// An R, G, B source over an R, G, B, A destination; the destination keeps its alpha.
BOOL _is6_OverlayRGBOnRGBA(BYTE* dst, UINT width, UINT height, UINT rowBytes, const BYTE* src, UINT srcWidth,
                           UINT srcHeight, UINT srcRowBytes, int x, int y, double opacity, UINT flags);

// Palette images: the blended colour maps to the nearest destination entry.
BOOL _is6_Overlay8Bit(BYTE* dst, UINT width, UINT height, UINT rowBytes, UINT colors, const RGBQUAD* palette,
                      const BYTE* src, UINT srcWidth, UINT srcHeight, UINT srcRowBytes, const RGBQUAD* srcPalette,
                      int x, int y, double opacity, UINT useTransparent, UINT transparentIndex);

// 1-bit: mode 0 copies the source bits, 1 ORs, 2 ANDs, 3 XORs them.
BOOL _is6_Overlay1Bit(BYTE* dst, UINT width, UINT height, UINT rowBytes, const BYTE* src, UINT srcWidth,
                      UINT srcHeight, UINT srcRowBytes, int x, int y, UINT mode, UINT flags);

// Writes an 8-bit plane into byte `channel` (0 R, 1 G, 2 B, 3 A) of a 3- or 4-byte image of the same size.
BOOL _is6_SetImageChannel(const BYTE* src, UINT width, UINT height, UINT srcRowBytes, BYTE* dst,
                          UINT bytesPerPixel, UINT dstRowBytes, UINT channel, UINT flags);

// ---- Filters ---------------------------------------------------------------
// `channels` is a mask of the colour bytes filtered: bit 0 the first byte
// (R, or the value of 1-byte pixels), bit 1 G, bit 2 B, bit 3 alpha; 7 filters
// the colour and copies alpha. Source and destination must not overlap.

// A `size` x `size` box blur (size 3..15, odd), mixed with the source by `level` (0..1).
BOOL _is6_BlurImage(const BYTE* src, UINT width, UINT height, UINT bytesPerPixel, UINT srcRowBytes, BYTE* dst,
                    UINT dstRowBytes, UINT size, double level, UINT channels);

// 3 x 3 Laplacian sharpening: v + level x (8 v - sum of the 8 neighbours) / 8 x `size` / 3, clamped.
BOOL _is6_SharpenImage(const BYTE* src, UINT width, UINT height, UINT bytesPerPixel, UINT srcRowBytes, BYTE* dst,
                       UINT dstRowBytes, UINT size, double level, UINT channels);

// v + amount x (v - Gaussian(v, radius)) where |v - blurred| exceeds threshold.
BOOL _is6_UnsharpMaskImage(const BYTE* src, UINT width, UINT height, UINT bytesPerPixel, UINT srcRowBytes,
                           BYTE* dst, UINT dstRowBytes, UINT threshold, double amount, double radius, UINT channels);

// Median filter in place over a `window` x `window` square (odd, 3..15), per colour byte.
BOOL _is6_DespeckleImage(BYTE* pixels, UINT width, UINT height, UINT bytesPerPixel, UINT rowBytes, UINT window);

// Arithmetic mean of the `size` x `size` window centred on each pixel (an
// even size is raised by one; windows past 255 act as 255), window positions
// outside the image taken from the nearest edge pixel, truncated toward zero.
// Bytes outside `channels` are copied from the source.
BOOL _is6_MeanFilter(const BYTE* src, UINT width, UINT height, UINT bytesPerPixel, UINT srcRowBytes, BYTE* dst,
                     UINT dstRowBytes, UINT size, UINT channels);

// Median (the middle of the sorted samples) of the same window, edges
// repeated. Bytes outside `channels` are not written.
BOOL _is6_MedianFilter(const BYTE* src, UINT width, UINT height, UINT bytesPerPixel, UINT srcRowBytes, BYTE* dst,
                       UINT dstRowBytes, UINT size, UINT channels);

// Gaussian-weighted blur along a line at `radians` (0 along the rows,
// positive towards later rows): taps t = -K..K with K = ceil(2.5 radius),
// offsets (int)(t cos + 0.5) and (int)(t sin + 0.5), single-precision weights
// of the normal density with deviation `radius`; taps off the image are left
// out and the rest renormalised, the sum truncated. Nothing is written for a
// radius below 0.2. Bytes outside `channels` are not written.
BOOL _is6_MotionBlurImage(const BYTE* src, UINT width, UINT height, UINT bytesPerPixel, UINT srcRowBytes, BYTE* dst,
                          UINT dstRowBytes, double radius, double radians, UINT channels);

// Tone curve for brightness and contrast, in place on 1, 3 or 4 bytes a
// pixel. brightness -1..1, contrast -0.99..0.99, spread 0.1..0.9 (the curve's
// control-point spacing); variant 0 is the B-spline curve. mode bit 0 leaves
// the fourth byte alone; bit 8 (256) maps the HSL lightness instead of each colour byte.
BOOL is6_AdjustBrightnessContrast(BYTE* pixels, UINT width, UINT height, UINT bytesPerPixel, UINT rowBytes,
                                  double brightness, double contrast, double spread, UINT variant, UINT mode);

// Canny edge detector on an 8-bit plane: Gaussian smoothing with `sigma`,
// Sobel gradients, non-maximum suppression, hysteresis. The high threshold is
// the gradient magnitude below which the fraction `high` of the candidate
// pixels lie, the low threshold `low` x high. Writes 0 on edge pixels and 255
// elsewhere, including a one-pixel frame.
BOOL is6_CannyEdgeDetector(const BYTE* src, UINT width, UINT height, UINT srcRowBytes, BYTE* dst, UINT dstRowBytes,
                           double sigma, double low, double high, UINT flags);

// ---- Packed device-independent bitmaps --------------------------------------
// A packed DIB is a BITMAPINFOHEADER, its colour table, then bottom-up rows
// padded to 4 bytes, in one global memory block.

HGLOBAL _is6_RGBToDIB(const BYTE* rgb, UINT width, UINT height, UINT rowBytes, UINT flags);
// outBits 8 writes an 8-bit DIB with `colors` table entries.
HGLOBAL _is6_8BitToDIB(const BYTE* src, UINT width, UINT height, UINT rowBytes, UINT colors, UINT outBits,
                       const RGBQUAD* palette, UINT flags, UINT reserved);
HGLOBAL _is6_1BitToDIB(const BYTE* src, UINT width, UINT height, UINT rowBytes, const RGBQUAD* palette, UINT flags,
                       UINT reserved);
// The header's width, and its height as stored (negative for top-down rows); 0 for a bad header.
long _is6_DIBWidth(const void* dib);
long _is6_DIBHeight(const void* dib);
// Fills a top-down R, G, B buffer from a packed DIB of 1, 4, 8, 16, 24 or 32
// bits (BI_RGB or BI_BITFIELDS) that is `dibBytes` long; the header, table and
// rows are checked against that length before any pixel is read.
BOOL _is6_DIBToRGB(const void* dib, size_t dibBytes, BYTE* rgb, UINT rgbRowBytes, UINT flags);
