// Depth conversions of the engine's image object. Each ConvertTo… fills a
// target and keeps the file attributes; each To… converts in place through a
// temporary whose block the image then takes over.

#include "engine/imaging/ISImageEx.h"

#include "platform/framework/PixelMemory.h"
#include "platform/imaging/ImagingKit.h"

#include <cstring>

namespace torvane {

namespace {

// Moves pictures between 1, 8, 24 and 32 bits by chaining a few direct steps: 1-bit pixels are
// unpacked to a byte each first, 32 bits reach 8 through 24, and 24 or 32 bits reach 1 through
// grey. A target is refused when it is the source itself, and is otherwise emptied before the
// source is checked. Successful conversions end by copying the file attributes, which the in-place
// forms depend on because the takeover replaces the image's own with the temporary's. For palette
// pictures, a per-colour decision is worked out once for 256 entries and then looked up for each
// pixel.
constexpr COLORREF kWhite = RGB(255, 255, 255);

COLORREF ColourOf(const RGBQUAD& entry)
{
    return RGB(entry.rgbRed, entry.rgbGreen, entry.rgbBlue);
}

BYTE GreyOf(const RGBQUAD& entry)
{
    // The weighted sum is truncated, not rounded: pure red gives 0.299 × 255 = 76.245, stored as
    // 76.
    return BYTE(int(0.587 * entry.rgbGreen + 0.299 * entry.rgbRed + 0.114 * entry.rgbBlue));
}

// Fixes the meaning of the two values the callers write: 0 is black and 1 is white. Entries from 2
// on keep their old content and are excluded by the count.
void SetBlackWhite(CISImageEx& image)
{
    image.m_palette[0] = RGBQUAD{0, 0, 0, 0};
    image.m_palette[1] = RGBQUAD{255, 255, 255, 0};
    image.m_paletteEntries = 2;
}

// A kit call's failure as a result, the target emptied.
int KitFailure(CISImageEx& target)
{
    target.FreeImage();
    const UINT error = _is6_GetLastError();
    // Falls back to a nonzero code, since 0 would tell the caller that the emptied target is a
    // success.
    return error ? int(error) : CISImageEx::resultBadArgument;
}

// One byte a pixel of a 1-bit image.
int Unpack1Bit(const CISImageEx& source, CISImageEx& target)
{
    // Only pixels and sizes are set here. The target's palette colours are left for the caller to
    // fill in, as the bytes written are still indices into the source's palette.
    const int created = target.Create(source.m_width, source.m_height, 8);
    if (created != CISImageEx::resultOk) return created;
    const int sourceRow = source.GetRowBytes();
    // Goes row by row because each packed row starts on a new byte: at width 10 a row takes 2
    // bytes, and its 6 spare bits must not become pixels of the next row. The output has no such
    // gaps, so its rows are simply m_width bytes apart.
    for (int y = 0; y < source.m_height; ++y)
        if (!_is6_UnpackBufferTo8Bit(source.GetPixels() + size_t(y) * sourceRow, source.m_width, 1,
                                     target.GetPixels() + size_t(y) * target.m_width))
            return KitFailure(target);
    return CISImageEx::resultOk;
}

// Packs 8-bit values 0 and 1 of source into target's 1-bit rows.
int Pack1Bit(const BYTE* values, int width, int height, CISImageEx& target)
{
    // Create frees whatever the target held, so values must not point into the target's own
    // pixels.
    const int created = target.Create(width, height, 1);
    if (created != CISImageEx::resultOk) return created;
    if (!_is6_Pack8BitBuffer(values, width, height, width, target.GetPixels(), 1, 1, target.GetRowBytes(), 0))
        return KitFailure(target);
    SetBlackWhite(target);
    return CISImageEx::resultOk;
}

} // namespace

template <class Convert>
int CISImageEx::ConvertInPlace(int bits, Convert convert)
{
    if (!HasPixels()) return resultBadArgument;
    // Equal depth is success without any work, so the other arguments of the conversion, such as a
    // palette or threshold, have no effect then.
    if (m_bits == bits) return resultOk;
    CISImageEx converted;
    const int result = convert(converted);
    // The image changes only after the conversion has succeeded; on failure it keeps its pixels
    // and the temporary is discarded. TakeOver moves the block, so the pixels are not copied
    // again.
    return result == resultOk ? TakeOver(converted) : result;
}

int CISImageEx::ConvertTo24Bit(CISImageEx& target) const
{
    if (&target == this) return resultBadArgument;
    target.FreeImage();
    if (!HasPixels()) return resultBadArgument;
    switch (m_bits) {
    case 24: return target.CopyFrom(*this);
    case 1: {
        // Unpacks to 8-bit indices with the same palette, then takes the 8-bit route below. The
        // file attributes reach the target by way of this temporary.
        CISImageEx indices;
        const int result = ConvertTo8Bit(indices);
        return result == resultOk ? indices.ConvertTo24Bit(target) : result;
    }
    case 8:
    case 32: {
        const int created = target.Create(m_width, m_height, 24);
        if (created != resultOk) return created;
        if (m_bits == 8) {
            if (!_is6_8BitToRGB(GetPixels(), m_width, m_height, m_width, target.GetPixels(), target.GetRowBytes(),
                                m_paletteEntries, m_palette, 0))
                return KitFailure(target);
        } else {
            const BYTE* s = GetPixels();
            BYTE* d = target.GetPixels();
            // Drops the fourth byte without blending it in, so a transparent pixel keeps its
            // stored colour. One run over all pixels is enough because neither depth has row
            // padding; the count is formed in size_t so that large pictures do not overflow int.
            for (size_t i = 0, n = size_t(m_width) * m_height; i < n; ++i, s += 4, d += 3) {
                d[0] = s[0];
                d[1] = s[1];
                d[2] = s[2];
            }
        }
        target.m_paletteEntries = 0;
        target.CopyInfoFrom(*this);
        return resultOk;
    }
    default: return resultBadArgument;
    }
}

int CISImageEx::ConvertTo32Bit(CISImageEx& target) const
{
    if (&target == this) return resultBadArgument;
    target.FreeImage();
    if (!HasPixels()) return resultBadArgument;
    if (m_bits == 32) return target.CopyFrom(*this);
    // Only 24 bits convert directly. To32Bit brings 1-bit and 8-bit images to 24 bits before it
    // comes here.
    if (m_bits != 24) return resultBadArgument;
    const int created = target.Create(m_width, m_height, 32);
    if (created != resultOk) return created;
    if (!_is6_RGBToRGBA(GetPixels(), m_width, m_height, GetRowBytes(), target.GetPixels(), target.GetRowBytes(), 255))
        return KitFailure(target);
    target.CopyInfoFrom(*this);
    return resultOk;
}

// The palette argument shapes the result only for 24-bit pixels, and for 32-bit ones that arrive
// through 24. An 8-bit source is copied and a 1-bit source unpacked, each with its own palette.
int CISImageEx::ConvertTo8Bit(CISImageEx& target, const RGBQUAD* palette, int count) const
{
    if (&target == this) return resultBadArgument;
    target.FreeImage();
    if (!HasPixels()) return resultBadArgument;
    switch (m_bits) {
    case 8: return target.CopyFrom(*this);
    case 32: {
        CISImageEx rgb;
        const int result = ConvertTo24Bit(rgb);
        return result == resultOk ? rgb.ConvertTo8Bit(target, palette, count) : result;
    }
    case 1: {
        const int result = Unpack1Bit(*this, target);
        if (result != resultOk) return result;
        // The unpacked bytes are still 0 and 1, so they need the source's palette to keep their
        // colours.
        std::memcpy(target.m_palette, m_palette, sizeof m_palette);
        break;
    }
    case 24: {
        const int created = target.Create(m_width, m_height, 8);
        if (created != resultOk) return created;
        if (palette) {
            // Limits the count to 2..256, the range a byte index and m_palette can hold: 1 becomes
            // 2, 16 stays 16 and 300 becomes 256. The caller's array must have at least that many
            // entries, as they are copied below.
            const int entries = count < 3 ? 2 : count > 256 ? 256 : count;
            if (!_is6_RGBTo8BitDithered(GetPixels(), m_width, m_height, GetRowBytes(), target.GetPixels(), m_width,
                                        entries, palette, 1, 100, 0))
                return KitFailure(target);
            std::memcpy(target.m_palette, palette, sizeof(RGBQUAD) * entries);
            target.m_paletteEntries = entries;
        } else if (!_is6_QuantizeRGBTo8Bit(GetPixels(), m_width, m_height, GetRowBytes(), target.GetPixels(), m_width,
                                           256, target.m_palette, 0, 0, 0)) {
            return KitFailure(target);
        }
        break;
    }
    default: return resultBadArgument;
    }
    // With a palette the count is already set: by the dithering branch, or to 256 by Create for an
    // unpacked 1-bit source.
    if (!palette) target.m_paletteEntries = 256;
    target.CopyInfoFrom(*this);
    return resultOk;
}

int CISImageEx::ConvertToGrey8(CISImageEx& target) const
{
    if (&target == this) return resultBadArgument;
    target.FreeImage();
    if (!HasPixels()) return resultBadArgument;
    if (m_bits == 1 || m_bits == 8) {
        // A 1-bit source is unpacked straight into the target, which saves a temporary; its
        // indices are then replaced by grey levels in place.
        const int created = m_bits == 1 ? Unpack1Bit(*this, target) : target.Create(m_width, m_height, 8);
        if (created != resultOk) return created;
        BYTE greyOf[256];
        for (int i = 0; i < 256; ++i)
            greyOf[i] = GreyOf(m_palette[i]);
        const BYTE* s = m_bits == 1 ? target.GetPixels() : GetPixels();
        BYTE* d = target.GetPixels();
        // For a 1-bit source s and d are the same buffer. That works because each byte is read
        // before it is overwritten and no other pixel depends on it.
        for (size_t i = 0, n = size_t(m_width) * m_height; i < n; ++i)
            d[i] = greyOf[s[i]];
    } else if (m_bits == 24 || m_bits == 32) {
        const int created = target.Create(m_width, m_height, 8);
        if (created != resultOk) return created;
        if (!_is6_ImageToGrayScaleSingle(GetPixels(), m_width, m_height, m_bits / 8, GetRowBytes(),
                                         target.GetPixels(), m_width, 0))
            return KitFailure(target);
    } else {
        return resultBadArgument;
    }
    // The bytes are now brightness levels and no longer indices into the source's palette, so the
    // target needs the palette in which entry i is grey i.
    target.SetGreyPalette();
    target.CopyInfoFrom(*this);
    return resultOk;
}

int CISImageEx::ConvertToTwoColour(CISImageEx& target, int tolerance) const
{
    if (&target == this) return resultBadArgument;
    target.FreeImage();
    if (!HasPixels() || (m_bits != 1 && m_bits != 8 && m_bits != 24 && m_bits != 32)) return resultBadArgument;
    // Squared once here so that no root is needed per colour: a tolerance of 128 gives 128 × 128 ×
    // 3 = 49152, the squared distance from white of a grey 128 levels below it.
    const UINT squared = UINT(tolerance) * UINT(tolerance) * 3;
    CISImageEx indices;
    const CISImageEx* source = this;
    if (m_bits == 1) {
        const int result = Unpack1Bit(*this, indices);
        if (result != resultOk) return result;
        // From here on only the pixels come from the unpacked copy. Size, depth and palette are
        // still read from this image, so m_bits stays 1 and the table branch below is taken.
        source = &indices;
    }
    const int created = target.Create(m_width, m_height, 8);
    if (created != resultOk) return created;
    const BYTE* s = source->GetPixels();
    BYTE* d = target.GetPixels();
    const size_t count = size_t(m_width) * m_height;
    if (m_bits <= 8) {
        BYTE whiteOf[256];
        for (int i = 0; i < 256; ++i)
            whiteOf[i] = _is6_ColorCompare(ColourOf(m_palette[i]), kWhite, squared) ? 1 : 0;
        for (size_t i = 0; i < count; ++i)
            d[i] = whiteOf[s[i]];
    } else {
        // Steps 3 or 4 bytes a pixel; at 32 bits the fourth byte is skipped and plays no part in
        // the comparison.
        const int step = m_bits / 8;
        for (size_t i = 0; i < count; ++i, s += step)
            d[i] = _is6_ColorCompare(RGB(s[0], s[1], s[2]), kWhite, squared) ? 1 : 0;
    }
    SetBlackWhite(target);
    target.CopyInfoFrom(*this);
    return resultOk;
}

int CISImageEx::ConvertTo1Bit(CISImageEx& target, int threshold, int method) const
{
    if (&target == this) return resultBadArgument;
    target.FreeImage();
    if (!HasPixels()) return resultBadArgument;
    if (m_bits == 1) return target.CopyFrom(*this);
    if (m_bits == 24 || m_bits == 32) {
        // Colour pictures are reduced to grey first and come back in as 8 bits with a grey
        // palette. Method 100 therefore compares their brightness with white, not their original
        // colour.
        CISImageEx grey;
        const int result = ConvertToGrey8(grey);
        return result == resultOk ? grey.ConvertTo1Bit(target, threshold, method) : result;
    }
    if (m_bits != 8) return resultBadArgument;
    int result;
    if (method == 100) {
        // For a grey level g the squared distance from white is 3 × (255 - g)², so a threshold of
        // 55 puts the limit at grey 200: both sides are then 9075.
        const UINT squared = UINT(threshold) * UINT(threshold) * 3;
        BYTE whiteOf[256];
        for (int i = 0; i < 256; ++i)
            whiteOf[i] = _is6_ColorCompare(ColourOf(m_palette[i]), kWhite, squared) ? 1 : 0;
        // Holds one 0 or 1 a pixel until Pack1Bit gathers them into bits. The buffer frees itself
        // on each way out.
        VsPixelBuffer values(size_t(m_width) * m_height);
        if (!values) return resultNoMemory;
        const BYTE* s = GetPixels();
        for (size_t i = 0, n = size_t(m_width) * m_height; i < n; ++i)
            values.Data()[i] = whiteOf[s[i]];
        result = Pack1Bit(values.Data(), m_width, m_height, target);
    } else {
        CISImageEx grey;
        // The kit's methods work on brightness, while 8-bit pixels are palette indices in any
        // order, so the indices are turned into grey levels first.
        result = ConvertToGrey8(grey);
        if (result != resultOk) return result;
        result = target.Create(m_width, m_height, 1);
        if (result != resultOk) return result;
        if (!_is6_GrayscaleTo1Bit(grey.GetPixels(), m_width, m_height, m_width, target.GetPixels(),
                                  target.GetRowBytes(), UINT(method), UINT(threshold), 0))
            return KitFailure(target);
        SetBlackWhite(target);
    }
    // Only the Pack1Bit result can still be a failure here; the other branch has already returned
    // on error.
    if (result == resultOk) target.CopyInfoFrom(*this);
    return result;
}

int CISImageEx::To24Bit()
{
    return ConvertInPlace(24, [this](CISImageEx& t) { return ConvertTo24Bit(t); });
}

int CISImageEx::To32Bit()
{
    // Takes the detour through 24 bits because ConvertTo32Bit accepts nothing lower. An empty
    // image skips it and is refused by ConvertInPlace. If the second step fails, the image stays
    // at 24 bits.
    if (HasPixels() && m_bits != 24 && m_bits != 32) {
        const int result = To24Bit();
        if (result != resultOk) return result;
    }
    return ConvertInPlace(32, [this](CISImageEx& t) { return ConvertTo32Bit(t); });
}

int CISImageEx::To8Bit(const RGBQUAD* palette, int count)
{
    // An image already at 8 bits is left alone, so passing a palette does not remap it.
    return ConvertInPlace(8, [&](CISImageEx& t) { return ConvertTo8Bit(t, palette, count); });
}

int CISImageEx::To1Bit(int threshold, int method)
{
    return ConvertInPlace(1, [&](CISImageEx& t) { return ConvertTo1Bit(t, threshold, method); });
}

} // namespace torvane
