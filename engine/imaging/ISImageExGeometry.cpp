// Size and orientation changes of the engine's image object: resizing with
// the kit's modes or the two-pass resampler, crops, quarter turns and mirrors.

#include "engine/imaging/ISImageEx.h"

#include "platform/framework/Exceptions.h"
#include "platform/imaging/ImagingKit.h"
#include "raster/TwoPassScale.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace torvane {

namespace {

// The kit's mode numbers as each depth uses them.
enum ResizeMode : int {
    kArea = IS6_RESIZE_AREA,
    kArea2 = IS6_RESIZE_AREA2,
    kBilinear = IS6_RESIZE_BILINEAR,
    kBicubic = IS6_RESIZE_BICUBIC,
    kNearest = IS6_RESIZE_NEAREST,
    // Not a kit mode: the two-pass bilinear resampler.
    kTwoPass = 20,
};

// Modes of a palette or 1-bit resize: area averaging and bilinear stay (and
// nearest where nearestKept), 15 becomes 14, the rest bilinear; enlarging
// turns area averaging into bilinear.
int PaletteMode(int mode, bool nearestKept, bool enlarging)
{
    // The order of these tests matters. kArea2 first folds into kArea, so when enlarging it falls
    // through to the last test and ends as bilinear, just as kArea does. kTwoPass is not a palette
    // mode and becomes bilinear too.
    if (mode == kArea2) mode = kArea;
    if (mode != kArea && mode != kBilinear && !(nearestKept && mode == kNearest)) mode = kBilinear;
    if (enlarging && mode == kArea) mode = kBilinear;
    return mode;
}

int GreyOfEntry(const RGBQUAD& entry)
{
    // The weights add up to 1000 and are never divided out, so white gives 255000 and black 0. The
    // result is good for comparing two entries, not for use as a grey level.
    return 299 * entry.rgbRed + 587 * entry.rgbGreen + 114 * entry.rgbBlue;
}

template <class Data>
bool TwoPassBilinear(const BYTE* source, int sourceWidth, int sourceHeight, BYTE* target, int width, int height)
{
    try {
        // The scaler gets no row size, only widths, so both buffers must have the layout it
        // derives from them.
        C2PassScale<CBilinearFilter, Data>().Scale(source, sourceWidth, sourceHeight, target, width, height);
        return true;
    } catch (CMemoryException* e) {
        // The exception arrives as a pointer, which the catcher must release through Delete. Other
        // exception types pass through to the caller.
        e->Delete();
        return false;
    }
}

// A fraction of a side as a pixel position within 0..side; false for a value
// that is not a number.
bool FractionToPixel(double fraction, int side, int& pixel)
{
    // std::clamp would hand a NaN straight back, and converting that to int is undefined.
    if (std::isnan(fraction)) return false;
    // Clamping comes before the conversion so that huge or infinite fractions cannot overflow the
    // int. The cast then truncates: 0.5 of a side of 101 is 50.5 and gives 50.
    const double position = std::clamp(side * fraction, 0.0, double(side));
    pixel = static_cast<int>(position);
    return true;
}

} // namespace

// Builds the result in a second object and takes it over only on success, so a failed resize
// leaves this picture as it was.
int CISImageEx::Resize(CSize size, int mode, BOOL toGrey)
{
    if (!HasPixels()) return resultBadArgument;
    CISImageEx resized;
    const int result = resized.ResizeInto(*this, size.cx, size.cy, mode, toGrey);
    return result == resultOk ? TakeOver(resized) : result;
}

// Fills this object with a scaled copy of source at the source's depth, except that toGrey turns a
// 1-bit source into 8-bit grey. Refused arguments leave the object untouched, while a failure from
// Create onwards leaves it empty. An equal size ends in CopyFrom before mode is looked at.
int CISImageEx::ResizeInto(const CISImageEx& source, int width, int height, int mode, BOOL toGrey)
{
    if (&source == this) return resultBadArgument;
    if (!source.HasPixels() || width < 1 || height < 1) return resultBadArgument;
    if (width == source.m_width && height == source.m_height) return CopyFrom(source);
    const int bits = source.m_bits;
    if (bits != 1 && bits != 8 && bits != 24 && bits != 32) return resultBadArgument;
    const bool greyFromMono = toGrey && bits == 1;
    const int created = Create(width, height, greyFromMono ? 8 : bits);
    if (created != resultOk) {
        FreeImage();
        return created;
    }
    // One growing side is enough: 100x100 to 200x50 counts as enlarging.
    const bool enlarging = width > source.m_width || height > source.m_height;
    const BYTE* s = source.GetPixels();
    const UINT sw = source.m_width, sh = source.m_height, sourceRow = source.GetRowBytes();
    BYTE* d = GetPixels();
    const UINT dstRow = GetRowBytes();
    BOOL resized = FALSE;
    if (greyFromMono) {
        if (mode == kArea2) mode = kArea;
        else if (mode < 0 || mode > kBilinear) mode = kBilinear;
        // The kit reads set bits as black unless told otherwise; the palette decides which colour they are.
        const bool setBitsDark = GreyOfEntry(source.m_palette[1]) < GreyOfEntry(source.m_palette[0]);
        resized = _is6_ResizeImage1To8Gray(s, sw, sh, sourceRow, d, width, height, dstRow, mode, setBitsDark ? 0 : 1);
    } else if (bits == 1) {
        UINT zeros = 0, ones = 0;
        _is6_GetOneBitHistogram(s, sw, sh, sourceRow, &zeros, &ones);
        // When shrinking, the threshold follows the majority of bits: 300 ones against 700 zeros
        // give 64, while a tie or more ones give 192. Enlarging takes 192 whatever the counts.
        const UINT threshold = enlarging || ones >= zeros ? 192 : 64;
        resized = _is6_ResizeImage1(s, sw, sh, sourceRow, d, width, height, dstRow, threshold,
                                    PaletteMode(mode, false, enlarging), 0);
    } else if (bits == 8) {
        resized = _is6_ResizeImage8(s, sw, sh, sourceRow, d, width, height, dstRow, source.m_palette,
                                    source.m_paletteEntries, PaletteMode(mode, true, enlarging), 0);
    } else if (mode == kTwoPass) {
        // Depths 1 and 8 were handled above, so anything but 24 here is 32.
        resized = bits == 24 ? TwoPassBilinear<CDataRGB_UBYTE>(s, sw, sh, d, width, height)
                             : TwoPassBilinear<CDataRGBA_UBYTE>(s, sw, sh, d, width, height);
        // The resampler is not a kit call and sets no kit error, so its failure is reported here
        // and not through the common check below.
        if (!resized) {
            FreeImage();
            return resultNoMemory;
        }
    } else {
        // Only 24-bit pictures have area averaging replaced when they grow; 32-bit ones go to the
        // kit with the mode they were given.
        if (bits == 24 && enlarging && (mode == kArea || mode == kArea2)) mode = kBicubic;
        resized = _is6_ResizeImage(s, sw, sh, sourceRow, d, width, height, dstRow, bits / 8, mode, 0);
    }
    if (!resized) {
        // The error is fetched before FreeImage so that nothing done while freeing can replace it.
        // An error of 0 still has to come back as a failure.
        const UINT error = _is6_GetLastError();
        FreeImage();
        return error ? int(error) : resultBadArgument;
    }
    std::memcpy(m_palette, source.m_palette, sizeof m_palette);
    m_paletteEntries = source.m_paletteEntries;
    // Must follow the palette copy, which would otherwise put the two-colour palette of the 1-bit
    // source over the grey ramp.
    if (greyFromMono) SetGreyPalette();
    CopyInfoFrom(source);
    return resultOk;
}

// Copies a rectangle row by row. Nothing is checked here: the rectangle must lie within source,
// source must be another object, and its pixels must be whole bytes, since bytesPerPixel would be
// 0 for 1-bit. With 24-bit pixels and source rows of 300 bytes, x 10 and y 5 start at byte 5 * 300
// + 10 * 3 = 1530.
int CISImageEx::CopyPieceFrom(const CISImageEx& source, int x, int y, int width, int height)
{
    const int created = Create(width, height, source.m_bits);
    if (created != resultOk) return created;
    const size_t bytesPerPixel = source.m_bits / 8;
    const size_t sourceRow = source.GetRowBytes();
    const size_t rowBytes = GetRowBytes();
    for (int row = 0; row < height; ++row)
        std::memcpy(GetPixels() + row * rowBytes, source.GetPixels() + (y + row) * sourceRow + x * bytesPerPixel,
                    rowBytes);
    CopyPaletteAndInfoFrom(source);
    return resultOk;
}

// Right and bottom are exclusive. On a width of 101, 0.25 to 0.75 become 25 and 75, which keeps 50
// columns. Edges that meet or cross after truncation are refused.
int CISImageEx::CropFractions(double left, double top, double right, double bottom)
{
    if (!HasPixels() || (m_bits != 24 && m_bits != 32)) return resultBadArgument;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (!FractionToPixel(left, m_width, x0) || !FractionToPixel(right, m_width, x1) ||
        !FractionToPixel(top, m_height, y0) || !FractionToPixel(bottom, m_height, y1) || x1 <= x0 || y1 <= y0)
        return resultBadArgument;
    CISImageEx piece;
    const int result = piece.CopyPieceFrom(*this, x0, y0, x1 - x0, y1 - y0);
    return result == resultOk ? TakeOver(piece) : result;
}

int CISImageEx::CropTopLeft(int width, int height, BOOL centreRows)
{
    if (!HasPixels()) return resultOk;
    if (m_bits != 24) return resultBadArgument;
    width = std::min(width, m_width);
    height = std::min(height, m_height);
    if (width < 1 || height < 1) return resultEmpty;
    // Both halves are rounded down separately, yet the piece stays inside: 3 rows out of 4 start
    // at 2 - 1 = 1 and end on the last row.
    const int firstRow = centreRows && height < m_height ? m_height / 2 - height / 2 : 0;
    CISImageEx piece;
    if (piece.CopyPieceFrom(*this, 0, firstRow, width, height) != resultOk) return resultBadArgument;
    return TakeOver(piece);
}

int CISImageEx::Flip(int mode)
{
    if (!HasPixels()) return resultBadArgument;
    BOOL flipped = FALSE;
    switch (mode) {
    case 0: return resultOk;
    case 1:
        // Mirroring packed pixels means reversing bits inside bytes too, hence a separate kit call
        // for 1-bit.
        if (m_bits == 1) flipped = _is6_FlipHorizontalImage1Bit(GetPixels(), m_width, m_height, GetRowBytes());
        else if (m_bits == 8 || m_bits == 24 || m_bits == 32)
            flipped = _is6_FlipHorizontalImage(GetPixels(), m_width, m_height, m_bits / 8, GetRowBytes());
        else return resultBadArgument;
        break;
    // Whole rows change places, so the depth plays no part.
    case 2: flipped = _is6_FlipVerticalImage(GetPixels(), m_height, GetRowBytes()); break;
    default: return resultBadArgument;
    }
    return flipped ? resultOk : int(_is6_GetLastError());
}

// Turns whole-byte pixels in place and sends 1-bit pictures through RotateInto, which comes back
// here with an unpacked 8-bit copy. The two call each other but cannot loop.
int CISImageEx::Rotate(int angle)
{
    if (!HasPixels()) return resultBadArgument;
    if (angle == 0) return resultOk;
    if (angle != 90 && angle != 180 && angle != 270) return resultBadArgument;
    if (m_bits == 1) {
        CISImageEx turned;
        const int result = turned.RotateInto(*this, angle);
        return result == resultOk ? TakeOver(turned) : result;
    }
    if (m_bits != 8 && m_bits != 24 && m_bits != 32) return resultBadArgument;
    if (!_is6_QuickRotateImageInPlace(GetPixels(), m_width, m_height, m_bits / 8, angle))
        return int(_is6_GetLastError());
    // A quarter turn makes 100x40 into 40x100; a half turn keeps the sides.
    if (angle != 180) std::swap(m_width, m_height);
    return resultOk;
}

// Empties this object once source is known to be another one, so each later failure leaves it
// without a picture.
int CISImageEx::RotateInto(const CISImageEx& source, int angle)
{
    if (&source == this) return resultBadArgument;
    FreeImage();
    if (!source.HasPixels() || (angle != 0 && angle != 90 && angle != 180 && angle != 270)) return resultBadArgument;
    if (source.m_bits != 1) {
        const int copied = CopyFrom(source);
        return copied == resultOk ? Rotate(angle) : copied;
    }
    // One byte a pixel for the turn, packed again after it.
    CISImageEx values;
    int result = values.Create(source.m_width, source.m_height, 8);
    if (result != resultOk) return result;
    const UINT sourceRow = source.GetRowBytes();
    for (int y = 0; y < source.m_height; ++y)
        _is6_UnpackBufferTo8Bit(source.GetPixels() + size_t(y) * sourceRow, source.m_width, 1,
                                values.GetPixels() + size_t(y) * source.m_width);
    result = values.Rotate(angle);
    if (result != resultOk) return result;
    // The sides are read after the turn, so they are already swapped for 90 and 270.
    result = Create(values.m_width, values.m_height, 1);
    if (result != resultOk) return result;
    if (!_is6_Pack8BitBuffer(values.GetPixels(), m_width, m_height, m_width, GetPixels(), 1, 1, GetRowBytes(), 0)) {
        const UINT error = _is6_GetLastError();
        FreeImage();
        return int(error);
    }
    // The turn moved bit values, not colours, so the source's palette still fits.
    CopyPaletteAndInfoFrom(source);
    return resultOk;
}

} // namespace torvane
