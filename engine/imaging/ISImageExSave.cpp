// Saving of the engine's image object: every kit format at the depth it
// needs, with the resolution record each writer takes, and the direct PNG and
// TIFF writers of pictures with alpha.

#include "engine/imaging/ISImageEx.h"
#include "engine/imaging/ISImageExFormats.h"

#include "platform/framework/PixelMemory.h"

#include <functional>

namespace torvane {

namespace {

constexpr double kCentimetresPerInch = 2.54;
constexpr double kPngGamma = 0.345;
// Pictures with alpha are written at 76 dots per inch.
constexpr double kAlphaPictureDpi = 76.0;
constexpr double kMetresPerInch = 0.0254;

// The pixels to write at the depth the type needs, and the image whose write
// options apply (the copy made for writing carries none).
struct WriteJob {
    // The handle is borrowed: SaveFile opens and closes it, and a writer just writes to it.
    HISDEST dest;
    // Both references can point at objects local to WriteByType or its caller, so a job must not
    // be kept beyond the writer call.
    const CISImageEx& image;
    const CISImageEx& options;
    KitResolution resolution;

    const BYTE* Pixels() const { return image.GetPixels(); }
    UINT Width() const { return image.m_width; }
    UINT Height() const { return image.m_height; }
    UINT RowBytes() const { return image.GetRowBytes(); }
    const RGBQUAD* Palette() const { return image.m_palette; }
    UINT Entries() const { return image.m_paletteEntries; }
    const KitResolution* Resolution() const { return &resolution; }
};

using Writer = UINT (*)(const WriteJob&);

UINT WriteJpeg(const WriteJob& j, UINT bits)
{
    return _is6_WriteJPG(j.dest, j.Pixels(), j.Width(), j.Height(), bits, j.RowBytes(), j.options.m_jpegQuality,
                         j.Resolution(), j.options.m_progressiveJpeg);
}

UINT WriteTiff(const WriteJob& j, UINT bits, UINT flags)
{
    return _is6_WriteTIFF(j.dest, j.Pixels(), j.Width(), j.Height(), bits, j.RowBytes(), bits <= 8 ? j.Palette() : nullptr,
                          UINT(j.options.m_tiffCompression), j.Resolution(), flags);
}

UINT WritePng(const WriteJob& j, UINT bitsPerChannel, UINT colours, UINT colourType)
{
    _is6_ClearPNGOutputText();
    return _is6_WritePNG(j.dest, j.Pixels(), j.Width(), j.Height(), j.RowBytes(), bitsPerChannel, colours,
                         colourType == IS6_PNG_PALETTE ? j.Palette() : nullptr, colourType, kPngGamma,
                         j.Resolution(), 0);
}

bool IsBlack(const RGBQUAD& entry)
{
    return entry.rgbRed == 0 && entry.rgbGreen == 0 && entry.rgbBlue == 0;
}

// Indexed by the type number; null where nothing writes the type.
const Writer kWriters[CISImageEx::typeUnknown] = {
    [](const WriteJob& j) { return WriteJpeg(j, 24); },
    [](const WriteJob& j) {
        _is6_ClearJPGOutputText();
        _is6_ClearJPGOutputMarkers();
        return WriteJpeg(j, 8);
    },
    [](const WriteJob& j) {
        return _is6_WriteBMP(j.dest, j.Pixels(), j.Width(), j.Height(), 24, j.RowBytes(), 16777216, nullptr,
                             j.Resolution(), 0);
    },
    [](const WriteJob& j) {
        // The run-length flag is offered just here: the 24-bit and 1-bit BMP entries pass 0
        // whatever m_rleBmp says.
        return _is6_WriteBMP(j.dest, j.Pixels(), j.Width(), j.Height(), 8, j.RowBytes(), j.Entries(), j.Palette(),
                             j.Resolution(), j.options.m_rleBmp ? IS6_BMP_RLE : 0);
    },
    [](const WriteJob& j) {
        return _is6_WritePCX(j.dest, j.Pixels(), j.Width(), j.Height(), 24, j.RowBytes(), nullptr, j.Resolution(), 0);
    },
    [](const WriteJob& j) {
        return _is6_WritePCX(j.dest, j.Pixels(), j.Width(), j.Height(), 8, j.RowBytes(), j.Palette(), j.Resolution(),
                             0);
    },
    [](const WriteJob& j) { return WritePng(j, 8, 0, IS6_PNG_RGB); },
    [](const WriteJob& j) { return WritePng(j, 8, j.Entries(), IS6_PNG_PALETTE); },
    [](const WriteJob& j) { return WriteTiff(j, 24, 0); },
    [](const WriteJob& j) { return WriteTiff(j, 8, 0); },
    [](const WriteJob& j) {
        return _is6_WriteTGA(j.dest, j.Pixels(), j.Width(), j.Height(), 24, j.RowBytes(), nullptr, nullptr, 0);
    },
    [](const WriteJob& j) {
        return _is6_WriteTGA(j.dest, j.Pixels(), j.Width(), j.Height(), 8, j.RowBytes(), j.Palette(), nullptr, 0);
    },
    [](const WriteJob& j) { return _is6_WriteRGBToMetafile(j.dest, j.Pixels(), j.Width(), j.Height(), j.RowBytes(), 0, 0); },
    [](const WriteJob& j) { return _is6_WriteRGBToMetafile(j.dest, j.Pixels(), j.Width(), j.Height(), j.RowBytes(), 1, 0); },
    [](const WriteJob& j) { return _is6_WritePSD(j.dest, j.Pixels(), j.Width(), j.Height(), 24, j.RowBytes(), nullptr, 0); },
    [](const WriteJob& j) {
        return _is6_WritePSD(j.dest, j.Pixels(), j.Width(), j.Height(), 8, j.RowBytes(), j.Palette(), 0);
    },
    [](const WriteJob& j) { return _is6_WriteWBMP(j.dest, j.Pixels(), j.Width(), j.Height(), j.RowBytes(), 0); },
    [](const WriteJob& j) { return WriteTiff(j, 1, IsBlack(j.Palette()[0]) ? IS6_TIFF_1BIT_ZERO_IS_BLACK : 0); },
    [](const WriteJob& j) { return WritePng(j, 1, 2, IS6_PNG_PALETTE); },
    [](const WriteJob& j) {
        return _is6_WriteBMP(j.dest, j.Pixels(), j.Width(), j.Height(), 1, j.RowBytes(), 2, j.Palette(), j.Resolution(),
                             0);
    },
    nullptr,
    [](const WriteJob& j) {
        return _is6_WriteGIF(j.dest, j.Pixels(), j.Width(), j.Height(), j.RowBytes(), j.Entries(), -1, 8, j.Palette(), 0);
    },
};

// Opens a file destination, writes, closes: 1 when the file was written, else 0.
int WriteWholeFile(const CString& path, const std::function<UINT(HISDEST)>& write)
{
    ScopedDest dest(_is6_OpenFileDestW(path, 0));
    if (!dest.Get()) return 0;
    const UINT written = write(dest.Get());
    // Close stands first in the condition so that it runs even when the writer returned 0, and a
    // failed close turns a finished write into 0.
    return dest.Close() && written ? 1 : 0;
}

// PNG gets 76 / 0.0254, about 2992.13 pixels per metre; any other family gets plain 76 with the
// TIFF per-inch constant.
KitResolution AlphaPictureResolution(FileFamily family)
{
    if (family == FileFamily::Png)
        return {kAlphaPictureDpi / kMetresPerInch, kAlphaPictureDpi / kMetresPerInch, IS6_RES_PNG_PER_METRE};
    return {kAlphaPictureDpi, kAlphaPictureDpi, IS6_RES_TIFF_PER_INCH};
}

} // namespace

KitResolution CISImageEx::GetWriteResolution(int type) const
{
    // Unit 2 means per inch and 3 per centimetre; any other value leaves both flags false and
    // counts as no unit.
    const double x = m_writeResX, y = m_writeResY;
    const bool perInch = m_writeResUnit == 2, perCentimetre = m_writeResUnit == 3;
    // InfoOfType is asked just about a valid type number. Another number takes the PhotoCd family,
    // which has no case here and so reaches the default.
    switch (IsFileType(type) ? InfoOfType(type).family : FileFamily::PhotoCd) {
    case FileFamily::Jpeg:
        // Centimetre values are turned into inches: 40 per centimetre become 40 × 2.54 = 101.6 per
        // inch.
        if (perCentimetre) return {x * kCentimetresPerInch, y * kCentimetresPerInch, IS6_RES_JPG_PER_INCH};
        return {x, y, perInch ? UINT(IS6_RES_JPG_PER_INCH) : UINT(IS6_RES_JPG_NONE)};
    case FileFamily::Bmp:
        // Pixels per metre, the only unit the format knows.
        if (perInch) return {x * 39.37, y * 39.37, 0};
        if (perCentimetre) return {x * 100, y * 100, 0};
        // Without a unit there is nothing to convert from, so zeros are passed instead of the raw
        // numbers.
        return {0, 0, 0};
    case FileFamily::Png:
        // For 300 per inch this gives 300 × 39.3701 = 11811.03 per metre; the BMP case uses the
        // shorter factor 39.37 and gets 11811.
        if (perInch) return {x * 39.3701, y * 39.3701, IS6_RES_PNG_PER_METRE};
        if (perCentimetre) return {x * 100, y * 100, IS6_RES_PNG_PER_METRE};
        // With the unit unknown the pair still tells the ratio of the two axes, so it is passed on
        // unchanged.
        return {x, y, IS6_RES_PNG_UNKNOWN};
    case FileFamily::Tiff:
        return {x, y, perInch ? UINT(IS6_RES_TIFF_PER_INCH) : perCentimetre ? UINT(IS6_RES_TIFF_PER_CM)
                                                                               : UINT(IS6_RES_TIFF_NONE)};
    default: return {0, 0, 1};
    }
}

int CISImageEx::SaveFile(const CString& path, int type)
{
    if (!HasPixels()) return resultBadArgument;
    // The type is settled before the destination exists, so that a refused
    // type never touches a file already there.
    if (type == typeUnknown) type = FileTypeFromExtension(path);
    // The extension may also yield no valid type, and the check has to come before the number
    // indexes kWriters.
    if (!IsFileType(type)) return resultBadArgument;
    // A valid type number with a null slot gets its own result code, again before the file is
    // opened.
    if (!kWriters[type]) return IS_ERR_UNSUPPORTED;
    ScopedDest dest(_is6_OpenFileDestW(path, 0));
    if (!dest.Get()) return int(_is6_GetLastError());
    int result = WriteByType(dest.Get(), type);
    // The first failure wins: a close error is reported just when the write went well, so that it
    // cannot hide the writer's own code.
    if (!dest.Close() && result == resultOk) {
        // If the kit reports 0 after a failed close, IS_ERR_FILEWRITE is used, as 0 would read as
        // no error.
        const UINT error = _is6_GetLastError();
        result = error ? int(error) : IS_ERR_FILEWRITE;
    }
    return result;
}

// Leaves ready at this object when its depth already fits, and otherwise at scratch, which the
// caller owns and must keep alive while it uses ready. After a failed conversion ready still
// points at scratch, so the result has to be checked before the pixels are used.
int CISImageEx::PrepareForWriting(int type, CISImageEx& scratch, const CISImageEx*& ready) const
{
    const int bits = InfoOfType(type).writeBits;
    ready = this;
    int result = resultOk;
    // These two types are converted even when the depth already matches. An indexed picture can
    // have any colours in its palette, and neither the grey JPEG nor the WBMP writer is given a
    // palette, so the pixel values have to carry the meaning by themselves.
    if (type == typeJpegGrey) result = ConvertToGrey8(scratch);
    else if (type == typeWbmp) result = ConvertToTwoColour(scratch, m_twoColourTolerance);
    else if (m_bits == bits) return resultOk;
    else if (bits == 24) result = ConvertTo24Bit(scratch);
    else if (bits == 8) result = ConvertTo8Bit(scratch);
    // The kit's grey-to-1-bit method 8 diffuses the error; it takes no threshold.
    else if (bits == 1) result = ConvertTo1Bit(scratch, 0, 8);
    else result = resultBadArgument;
    ready = &scratch;
    return result;
}

int CISImageEx::WriteByType(HISDEST dest, int type) const
{
    if (!IsFileType(type) || !kWriters[type]) return resultBadArgument;
    CISImageEx scratch;
    const CISImageEx* ready = nullptr;
    const int prepared = PrepareForWriting(type, scratch, ready);
    if (prepared != resultOk) return prepared;
    // Options and resolution are taken from this object even when the pixels come from scratch.
    // The writer's return value is dropped; the kit's last error decides the result.
    kWriters[type](WriteJob{dest, *ready, *this, GetWriteResolution(type)});
    return int(_is6_GetLastError());
}

int CISImageEx::SavePNG32(const CString& path) const
{
    if (m_bits != 32 || !HasPixels()) return 0;
    const KitResolution resolution = AlphaPictureResolution(FileFamily::Png);
    return WriteWholeFile(path, [&](HISDEST dest) {
        // Pixels go out in their stored channel and row order, without the reordering that
        // SaveBGRAAsPNG does.
        return _is6_WritePNG(dest, GetPixels(), m_width, m_height, GetRowBytes(), 8, 0, nullptr, IS6_PNG_RGBA,
                             kPngGamma, &resolution, 0);
    });
}

int CISImageEx::SaveTIFF32(const CString& path) const
{
    if (m_bits != 32 || !HasPixels()) return 0;
    const KitResolution resolution = AlphaPictureResolution(FileFamily::Tiff);
    return WriteWholeFile(path, [&](HISDEST dest) {
        return _is6_WriteTIFF(dest, GetPixels(), m_width, m_height, 32, GetRowBytes(), nullptr,
                              UINT(m_tiffCompression), &resolution, 0);
    });
}

int CISImageEx::SaveBGRAAsPNG(const CString& path, const BYTE* buffer, int width, int height)
{
    // With a side limit of 65536 a row has at most 262144 bytes, which fits the UINT the kit
    // takes.
    if (!buffer || width < 1 || height < 1 || width > 65536 || height > 65536) return 0;
    const size_t rowBytes = size_t(width) * 4;
    VsPixelBuffer rgba(rowBytes * height);
    if (!rgba) return 0;
    for (int y = 0; y < height; ++y) {
        // The rows are turned over: with height 3, output row 0 is read from input row 2 and
        // output row 2 from input row 0.
        const BYTE* s = buffer + (height - 1 - y) * rowBytes;
        BYTE* d = rgba.Data() + y * rowBytes;
        for (int x = 0; x < width; ++x, s += 4, d += 4) {
            // Blue and red change places while green and alpha stay: the bytes 10, 20, 30, 255
            // become 30, 20, 10, 255.
            d[0] = s[2];
            d[1] = s[1];
            d[2] = s[0];
            d[3] = s[3];
        }
    }
    const KitResolution resolution = AlphaPictureResolution(FileFamily::Png);
    return WriteWholeFile(path, [&](HISDEST dest) {
        return _is6_WritePNG(dest, rgba.Data(), width, height, UINT(rowBytes), 8, 0, nullptr, IS6_PNG_RGBA, kPngGamma,
                             &resolution, 0);
    });
}

} // namespace torvane
