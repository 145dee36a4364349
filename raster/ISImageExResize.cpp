// Resizing and cropping of CISImageEx.

#include "raster/ISImageEx.h"

#include "raster/TwoPassScale.h"

#include <algorithm>
#include <cstring>

namespace {

// The program's own bilinear resampler; it reports no error of the kit.
const int kOwnBilinearMode = 20;

// `Data` determines how the bytes are viewed as pixels and must match the image's depth. No row
// length is passed, so both buffers need rows without padding.
template <class Data>
void ScaleWithOwnBilinear(const BYTE* source, UINT w, UINT h, BYTE* target, UINT nw, UINT nh)
{
    using Element = typename Data::Element;
    C2PassScale<CBilinearFilter, Data> scaler;
    scaler.Scale(reinterpret_cast<const Element*>(source), w, h, reinterpret_cast<Element*>(target), nw, nh);
}

} // namespace

// Fills this image with a resized copy of `source`. Which `mode` numbers are honoured depends on
// the depth, and the others are replaced case by case below. An image cannot be its own source,
// because Create sets up new pixels here before the old ones would be read.
UINT CISImageEx::ResizeFrom(const CISImageEx& source, UINT w, UINT h, int mode, bool greyFromMono)
{
    if (source.IsEmpty() || &source == this) return IS_ERR_BADPARAM;
    // With an unchanged size this is a plain copy in which neither `mode` nor `greyFromMono` takes
    // part.
    if (w == source.width && h == source.height) return CopyFrom(source);

    const bool monoToGrey = greyFromMono && source.bitCount == 1;
    const UINT created = Create(w, h, monoToGrey ? 8 : source.bitCount);
    if (created != IS_ERR_OK) {
        FreeImage();
        return monoToGrey ? UINT(IS_ERR_MEM) : created;
    }
    if (monoToGrey) paletteCount = 256;
    // Growth on one side is enough: 100 x 100 to 50 x 200 counts as enlarged.
    const bool enlarged = w > source.width || h > source.height;
    const BYTE* src = source.GetBits();
    const UINT srcRow = source.RowBytes();
    BOOL ok = FALSE;

    switch (source.bitCount) {
    case 1:
        if (monoToGrey) {
            // For grey output 15 becomes 14 and anything above 16 becomes 16; lower numbers pass
            // unchanged.
            if (mode == 15) mode = 14;
            else if (mode > 16) mode = 16;
            // Only the red byte of entry 0 is tested: a picture whose 0 bits are black asks for
            // inversion, one whose 0 bits are white does not.
            const UINT invert = source.palette[0].rgbRed == 0 ? 1 : 0;
            ok = _is6_ResizeImage1To8Gray(src, source.width, source.height, srcRow, pixels, w, h, RowBytes(),
                                          static_cast<UINT>(mode), invert);
        } else {
            // 14 and 16 are kept, 15 becomes 14 and everything else 16. Enlarging then turns 14
            // into 16 as well, so 14 survives only when shrinking.
            mode = mode == 14 || mode == 16 ? mode : mode == 15 ? 14 : 16;
            UINT threshold = 192;
            if (!enlarged) {
                UINT zeros = 0, ones = 0;
                // When shrinking, the more frequent bit value picks the threshold: 900 zeros
                // against 100 ones give 64, while a tie or a majority of ones leaves 192.
                _is6_GetOneBitHistogram(src, source.width, source.height, srcRow, &zeros, &ones);
                if (zeros > ones) threshold = 64;
            } else if (mode == 14) {
                mode = 16;
            }
            ok = _is6_ResizeImage1(src, source.width, source.height, srcRow, pixels, w, h, RowBytes(), threshold,
                                   static_cast<UINT>(mode), 0);
        }
        break;
    case 8:
        // 14, 16 and 18 are kept, 15 becomes 14 and the rest 16. As 14 is not used for enlarging,
        // a request for 15 then ends as 16 too.
        mode = mode == 14 || mode == 16 || mode == 18 ? mode : mode == 15 ? 14 : 16;
        if (enlarged && mode == 14) mode = 16;
        ok = _is6_ResizeImage8(src, source.width, source.height, srcRow, pixels, w, h, RowBytes(), source.palette,
                               std::max<UINT>(source.paletteCount, 1), static_cast<UINT>(mode), 0);
        break;
    case 24:
    case 32:
        // The program's own resampler serves only these two depths; at 1 and 8 bits the same mode
        // number has been turned into 16.
        if (mode == kOwnBilinearMode) {
            if (source.bitCount == 24) ScaleWithOwnBilinear<CDataRGB_UBYTE>(src, source.width, source.height, pixels, w, h);
            else ScaleWithOwnBilinear<CDataRGBA_UBYTE>(src, source.width, source.height, pixels, w, h);
            return IS_ERR_OK;
        }
        // Only 24-bit enlargements swap 14 and 15 for 17; 32-bit pictures keep the requested mode.
        if (source.bitCount == 24 && enlarged && (mode == 14 || mode == 15)) mode = 17;
        ok = _is6_ResizeImage(src, source.width, source.height, srcRow, pixels, w, h, RowBytes(), source.bitCount / 8,
                              static_cast<UINT>(mode), 0);
        break;
    default:
        return IS_ERR_DEPTHMISMATCH;
    }
    if (!ok) return _is6_GetLastError();

    if (monoToGrey) {
        SetGreyPalette();
    } else {
        std::memcpy(palette, source.palette, sizeof palette);
        paletteCount = source.paletteCount;
    }
    fileType = source.fileType;
    // The casts drop the fraction, so 118.11 is carried over as 118.
    fileXResolution = static_cast<int>(source.fileXResolution);
    fileYResolution = static_cast<int>(source.fileYResolution);
    fileResolutionUnit = source.fileResolutionUnit;
    return IS_ERR_OK;
}

// Works through a temporary, so a failed resize leaves this picture as it was. Sizes below 1 are
// refused before the casts to unsigned, which would turn negative values into huge ones.
UINT CISImageEx::Resize(CSize size, int mode, bool greyFromMono)
{
    if (IsEmpty()) return IS_ERR_BADPARAM;
    if (size.cx < 1 || size.cy < 1) return IS_ERR_BADPARAM;
    CISImageEx result;
    const UINT code = result.ResizeFrom(*this, UINT(size.cx), UINT(size.cy), mode, greyFromMono);
    if (code != IS_ERR_OK) return code;
    return TakePixelsFrom(result);
}

namespace {

// The top-left w x h part of a 24-bit image, its rows starting at `top`
// (each kept inside the image), into `part`. Code 2 for a crop to less than
// one pixel, 5 when the part cannot be had.
UINT CropRows(const CISImageEx& image, UINT w, UINT h, int top, CISImageEx& part)
{
    // A request larger than the image is cut down to it and does not fail.
    w = std::min(w, image.width);
    h = std::min(h, image.height);
    if (w < 1 || h < 1) return IS_ERR_FILEOPEN;
    if (part.Create(w, h, 24) != IS_ERR_OK) return IS_ERR_BADPARAM;
    for (UINT y = 0; y < h; ++y) {
        // The clamp repeats the first or last row if `top` would lead outside the image, so the
        // copy cannot read beyond the buffer.
        const UINT row = static_cast<UINT>(std::clamp(top + int(y), 0, int(image.height) - 1));
        std::memcpy(part.GetBits() + size_t(y) * part.RowBytes(), image.GetBits() + size_t(row) * image.RowBytes(),
                    size_t(w) * 3);
    }
    return IS_ERR_OK;
}

} // namespace

// Keeps the first `w` columns and the first `h` rows of the pixel buffer, along with the image's
// attributes. Pictures with alpha are refused as a bad parameter, other depths than 24 as a depth
// mismatch.
UINT CISImageEx::Crop(UINT w, UINT h)
{
    if (IsEmpty() || bitCount == 32 || hasAlpha) return IS_ERR_BADPARAM;
    if (bitCount != 24) return IS_ERR_DEPTHMISMATCH;
    CISImageEx part;
    const UINT code = CropRows(*this, w, h, 0, part);
    if (code != IS_ERR_OK) return code;
    part.CopyAttributesFrom(*this);
    return CopyFrom(part);
}

// Only the rows can be centred; columns are taken from the left edge. Unlike Crop, an empty image
// is reported as success.
UINT CISImageEx::CropCentred(UINT w, UINT h, bool centreVertically)
{
    if (IsEmpty()) return IS_ERR_OK;
    if (bitCount != 24) return IS_ERR_DEPTHMISMATCH;
    const UINT rows = std::min(h, height);
    // Each half is rounded down by itself: height 101 with 50 rows gives 50 - 25 = 25. The chosen
    // rows always fit, so the clamp in CropRows does not come into play.
    const int top = centreVertically && height > rows ? int(height / 2) - int(rows / 2) : 0;
    CISImageEx part;
    UINT code = CropRows(*this, w, h, top, part);
    if (code != IS_ERR_OK) return code;
    // The cropped picture carries the attributes of a new image.
    const CISImageEx fresh;
    part.CopyAttributesFrom(fresh);
    part.paletteCount = 0;
    code = TakePixelsFrom(part);
    // The result no longer stands for a page of the loaded file, so path and page are cleared as
    // well.
    filePath.Empty();
    pageIndex = 0;
    return code;
}
