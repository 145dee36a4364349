// CISImageEx: loading picture files. A loaded image is always 24-bit, or
// 32-bit while `keepAlpha` is set.

#include "raster/ISImageEx.h"
#include "raster/ISImageExFileTypes.h"

#include <cmath>
#include <cstring>

namespace {

// The common shape of the kit's palette queries, which lets ReadFromSource call whichever one fits
// through a pointer.
typedef BOOL (*PaletteQuery)(HISSRC, UINT*, RGBQUAD*, UINT);

// Null means the format has no query here, and ReadFromSource has to settle the number of palette
// entries by itself.
PaletteQuery PaletteQueryOf(ISFormat format)
{
    switch (format) {
    case ISFormat::Bmp: return _is6_GetBMPPalette;
    case ISFormat::Pcx: return _is6_GetPCXPalette;
    case ISFormat::Png: return _is6_GetPNGPalette;
    case ISFormat::Tga: return _is6_GetTGAPalette;
    case ISFormat::Psd: return _is6_GetPSDPalette;
    default: return nullptr;
    }
}

// The kit's reader of a format at a depth. GIF reports the bits of its colour table.
HGLOBAL ReadPixels(ISFormat format, HISSRC source, UINT bits, UINT page, RGBQUAD* palette, UINT* w, UINT* h)
{
    // The bit count GIF reports here is dropped; ReadFromSource asks _is6_GetGIFDims for it again.
    // `page` reaches only the TIFF reader, and WBMP, PCD and GIF do not use `bits`.
    UINT gifBits = 0;
    switch (format) {
    case ISFormat::Jpeg: return _is6_ReadJPG(source, w, h, bits, 0);
    case ISFormat::Bmp: return _is6_ReadBMP(source, w, h, bits, palette, 0);
    case ISFormat::Pcx: return _is6_ReadPCX(source, w, h, bits, palette, 0);
    case ISFormat::Png: return _is6_ReadPNG(source, w, h, bits, palette, 0);
    case ISFormat::Tga: return _is6_ReadTGA(source, w, h, bits, palette, 0);
    case ISFormat::Psd: return _is6_ReadPSD(source, w, h, bits, palette, 0);
    case ISFormat::Tiff: return _is6_ReadTIFF(source, w, h, bits, palette, page, 0);
    case ISFormat::Wbmp: return _is6_ReadWBMP(source, w, h, palette, 8, 0);
    case ISFormat::Pcd: return _is6_ReadPCD(source, w, h, 3, 0);
    case ISFormat::Gif: return _is6_ReadGIF(source, w, h, &gifBits, palette, 0);
    // Metafiles are not read from an open source; LoadFile has the kit read them from the path.
    case ISFormat::Wmf:
    case ISFormat::Emf: break;
    }
    return nullptr;
}

} // namespace

// The old picture is released before anything is checked, so a failed load does not bring it back.
// An explicit type is used as given; detection runs only for IS_TYPE_UNKNOWN.
UINT CISImageEx::LoadFile(const CString& path, int type, int page)
{
    FreeImage();
    if (path.IsEmpty()) return IS_ERR_FILEOPEN;
    if (type == IS_TYPE_UNKNOWN) {
        type = GuessImageFileType(path);
        if (type == IS_TYPE_UNKNOWN) return IS_ERR_BADPARAM;
    }
    // Metafiles arrive from the kit as 24-bit pixels, so this branch needs no source handle, no
    // palette and no page.
    if (type == IS_TYPE_WMF || type == IS_TYPE_EMF) {
        UINT w = 0, h = 0;
        if (HGLOBAL block = _is6_ReadMetafile(path, &w, &h, 100, 100, 0, 0)) {
            AdoptKitBlock(block, w, h, 24);
            fileType = type;
            filePath = path;
            pageIndex = 0;
        }
        return _is6_GetLastError();
    }
    HISSRC source = _is6_OpenFileSourceW(path);
    if (!source) return _is6_GetLastError();
    const UINT result = ReadFromSource(source, type, page);
    // The path is recorded even when reading failed. The result was stored first, so closing the
    // source cannot affect it.
    filePath = path;
    _is6_CloseSource(source);
    return result;
}

// Picks the strongest JPEG reduction that still leaves the picture larger than the preview on both
// sides. For 4000 x 3000 and a 600 x 400 preview, 8 gives 500 x 375, which is too small, and 4
// gives 1000 x 750, so 4 is returned. The comparison is strict: a result exactly as large as the
// preview is refused. Without a preview size the answer is 1, full size.
UINT CISImageEx::JpegScaleDenominator(UINT fullWidth, UINT fullHeight) const
{
    if (previewWidth < 1 || previewHeight < 1) return 1;
    for (UINT d : {8u, 4u, 2u})
        if (fullWidth / d > UINT(previewWidth) && fullHeight / d > UINT(previewHeight)) return d;
    return 1;
}

// Reads one picture from a source that the caller opened and will close. The pixels are read at
// the type's depth, then resolution, palette and type are filled in, and at the end the depth is
// normalised. A reader's error takes precedence over one from the normalisation.
UINT CISImageEx::ReadFromSource(HISSRC source, int type, int page)
{
    // Changing the code itself, not just the read depth, makes the picture count as
    // IS_TYPE_PNG_RGBA in `fileType` too. PNG types of 8 bits or 1 bit are left alone.
    if (keepAlpha && type == IS_TYPE_PNG) type = IS_TYPE_PNG_RGBA;
    const ISFileTypeInfo* info = FindFileType(type);
    // A type without a reader is refused rather than answered with success and no picture.
    if (!info || info->format == ISFormat::Wmf || info->format == ISFormat::Emf) return IS_ERR_BADPARAM;

    RGBQUAD readPalette[256] = {};
    UINT readPaletteCount = 0;
    UINT w = 0, h = 0;
    UINT readBits = info->bits;
    HGLOBAL block;
    UINT result;
    if (type == IS_TYPE_JPEG) {
        UINT fullWidth = 0, fullHeight = 0;
        _is6_GetJPGDims(source, &fullWidth, &fullHeight, nullptr, nullptr);
        loadedWidth = fullWidth;
        loadedHeight = fullHeight;
        // The scale factor is a setting of the kit and not of this source, so it is put back to
        // 1/1 after the read; otherwise later JPEG reads would be reduced as well.
        _is6_SetJPGDCTScaleFactors(1, JpegScaleDenominator(fullWidth, fullHeight));
        // The size query has moved the source, and the reader has to start at the beginning.
        _is6_Seek(source, 0, 0);
        block = ReadPixels(info->format, source, 24, 0, nullptr, &w, &h);
        // The error is fetched before the scale is reset, so that the reset cannot replace the
        // reader's result.
        result = _is6_GetLastError();
        _is6_SetJPGDCTScaleFactors(1, 1);
    } else {
        RGBQUAD* paletteToFill = info->bits <= 8 ? readPalette : nullptr;
        // With keepAlpha the 24-bit types of every format that can store
        // alpha are read at 32 bits: an RGBA BMP, TIFF, TGA or PSD keeps it.
        const bool mayHoldAlpha = info->format == ISFormat::Bmp || info->format == ISFormat::Tiff ||
                                  info->format == ISFormat::Tga || info->format == ISFormat::Psd;
        // Only the buffer depth changes. `type`, and with it `fileType`, stays the 24-bit code,
        // while `readBits` is what AdoptKitBlock must be told.
        if (keepAlpha && info->bits == 24 && mayHoldAlpha) readBits = 32;
        block = ReadPixels(info->format, source, readBits, UINT(page), paletteToFill, &w, &h);
        result = _is6_GetLastError();
    }

    if (block) {
        const PaletteQuery query = PaletteQueryOf(info->format);
        // This has to precede ReadFileResolution, which passes `pageIndex` to the TIFF query to
        // get the figures of the right page.
        if (info->format == ISFormat::Tiff) pageIndex = page;
        if (info->format == ISFormat::Gif) {
            // The preset 8 holds if the query leaves it untouched. The entry count is a power of
            // two, so 4 bits give 16 entries; the cap at 8 bits keeps it within the 256 entries of
            // the array.
            UINT gifBits = 8;
            _is6_Seek(source, 0, 0);
            _is6_GetGIFDims(source, nullptr, nullptr, &gifBits);
            readPaletteCount = 1u << (gifBits > 8 ? 8 : gifBits);
        } else if (type == IS_TYPE_TIFF_1) {
            // For 1-bit TIFF the palette is fixed here, 0 white and 1 black, whatever the reader
            // put into it.
            readPalette[0] = RGBQUAD{255, 255, 255, 0};
            readPalette[1] = RGBQUAD{0, 0, 0, 0};
            readPaletteCount = 2;
        } else if (info->format == ISFormat::Wbmp) {
            readPaletteCount = 2;
        } else if (info->bits <= 8 && query) {
            // The reader filled the palette; the query tells how many entries are in use.
            UINT count = 0;
            _is6_Seek(source, 0, 0);
            // A failed query or a count beyond the array falls back to the full 256 entries.
            if (query(source, &count, readPalette, 0) && count <= 256) readPaletteCount = count;
            else readPaletteCount = 256;
        } else if (info->bits == 8) {
            // Reached by the 8-bit types without a palette query: grey JPEG and 8-bit TIFF.
            readPaletteCount = 256;
        }

        ReadFileResolution(source, type);
        dpiUnit = fileResolutionUnit;
        // The dpi settings get whole numbers, while the file's own figures keep their fraction:
        // 118.11 per centimetre gives a setting of 118.
        dpiX = std::trunc(fileXResolution);
        dpiY = std::trunc(fileYResolution);
        AdoptKitBlock(block, w, h, readBits);
        std::memcpy(palette, readPalette, sizeof palette);
        paletteCount = readPaletteCount;
        // ReadPixels hands no palette to the JPEG reader, so the entries copied above are still
        // all zero and the grey ramp has to be set here.
        if (type == IS_TYPE_JPEG_GREY) SetFullGreyPalette();
        fileType = type;
        // This replaces the full JPEG size stored before decoding with the size actually decoded.
        // It is taken before CorrectTiffAspect can change the height.
        loadedWidth = w;
        loadedHeight = h;
        if (type == IS_TYPE_PNG_RGBA) hasAlpha = true;
        // The correction resizes 8-bit pictures through their palette, so it must come after the
        // palette is in place and before the depth is normalised.
        if (type == IS_TYPE_TIFF || type == IS_TYPE_TIFF_8) CorrectTiffAspect();
    }

    const UINT normalised = NormaliseLoadedDepth();
    return result != IS_ERR_OK ? result : normalised;
}

// Fills the three file resolution fields. BMP and PNG figures per metre are turned into dots per
// centimetre, the reverse of ResolutionForWriting: 11811 per metre becomes 118.11. Any other unit
// leaves the raw figures without a unit, and an unknown type is treated as Fixed.
void CISImageEx::ReadFileResolution(HISSRC source, int type)
{
    const ISFileTypeInfo* info = FindFileType(type);
    KitResolution r;
    // The pixel read or an earlier query has moved the source, so it is rewound before the header
    // is queried again.
    _is6_Seek(source, 0, 0);
    double x = 300, y = 300;
    int unit = IS_UNIT_NONE;
    switch (info ? info->resolution : ISResolutionKind::Fixed) {
    case ISResolutionKind::Jpeg:
        _is6_GetJPGDims(source, nullptr, nullptr, nullptr, &r);
        x = r.x;
        y = r.y;
        unit = r.unit == IS6_RES_JPG_PER_INCH ? IS_UNIT_INCH : r.unit == IS6_RES_JPG_PER_CM ? IS_UNIT_CM : IS_UNIT_NONE;
        break;
    case ISResolutionKind::Bmp:
        _is6_GetBMPDims(source, nullptr, nullptr, nullptr, &r);
        if (r.unit == IS6_RES_BMP_PER_METRE) x = r.x / 100, y = r.y / 100, unit = IS_UNIT_CM;
        else x = r.x, y = r.y;
        break;
    case ISResolutionKind::Png:
        _is6_GetPNGDims(source, nullptr, nullptr, nullptr, nullptr, &r);
        if (r.unit == IS6_RES_PNG_PER_METRE) x = r.x / 100, y = r.y / 100, unit = IS_UNIT_CM;
        else x = r.x, y = r.y;
        break;
    case ISResolutionKind::Tiff:
        _is6_GetTIFFDims(source, nullptr, nullptr, nullptr, &r, UINT(pageIndex));
        x = r.x;
        y = r.y;
        unit = r.unit == IS6_RES_TIFF_PER_INCH ? IS_UNIT_INCH : r.unit == IS6_RES_TIFF_PER_CM ? IS_UNIT_CM : IS_UNIT_NONE;
        break;
    case ISResolutionKind::Fixed: break;
    }
    fileXResolution = x;
    fileYResolution = y;
    fileResolutionUnit = unit;
}

// Makes the pixels of a TIFF square by changing its height only. At 204 x 98 dots the ratio is
// 0.48, so 1000 rows become 1000 / 0.4804 = 2081. Ratios within 0.25 of 1 are left as they are. If
// the new image cannot be created or the resize fails, the picture simply stays unstretched.
void CISImageEx::CorrectTiffAspect()
{
    if (fileXResolution == fileYResolution || fileXResolution == 0) return;
    const double r = fileYResolution / fileXResolution;
    // A ratio of zero means a vertical resolution of zero and would divide by zero below.
    if (r == 0 || std::fabs(1 - r) <= 0.25) return;
    const double stretched = std::trunc(height / r);
    // A hostile resolution pair must not ask for a picture the kit could never hold.
    if (stretched < 1 || stretched > 65536 || UINT(stretched) == height) return;
    const UINT newHeight = UINT(stretched);

    CISImageEx stretchedImage;
    if (stretchedImage.Create(width, newHeight, bitCount) != IS_ERR_OK) return;
    BOOL done;
    // A TIFF read with its alpha is 32-bit and resized like true colour.
    if (bitCount >= 24)
        done = _is6_ResizeImage(pixels, width, height, RowBytes(), stretchedImage.pixels, width, newHeight,
                                stretchedImage.RowBytes(), bitCount / 8, IS6_RESIZE_BOX, 0);
    else
        done = _is6_ResizeImage8(pixels, width, height, RowBytes(), stretchedImage.pixels, width, newHeight,
                                 stretchedImage.RowBytes(), palette, paletteCount, IS6_RESIZE_BILINEAR, 0);
    if (!done) return;
    std::memcpy(stretchedImage.palette, palette, sizeof palette);
    stretchedImage.paletteCount = paletteCount;
    stretchedImage.fileType = fileType;
    stretchedImage.fileXResolution = std::trunc(fileXResolution);
    stretchedImage.fileYResolution = std::trunc(fileYResolution);
    stretchedImage.fileResolutionUnit = fileResolutionUnit;
    TakePixelsFrom(stretchedImage);
}

// An empty image counts as success, so after a failed read the reader's own error is what
// ReadFromSource returns.
UINT CISImageEx::NormaliseLoadedDepth()
{
    if (IsEmpty()) return IS_ERR_OK;
    const UINT result = keepAlpha ? ConvertTo32() : ConvertTo24();
    // Decided anew from the final depth, overriding what the reader's branch set: an RGBA PNG
    // loaded without `keepAlpha` ends as 24-bit with no alpha.
    hasAlpha = keepAlpha && bitCount == 32;
    return result;
}
