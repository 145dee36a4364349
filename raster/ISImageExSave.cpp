// CISImageEx: saving picture files. The image itself never changes: a writer
// that needs another depth gets a copy at that depth.

#include "raster/ISImageEx.h"
#include "raster/ISImageExFileTypes.h"

#include <algorithm>
#include <new>
#include <vector>

namespace {

// The kit's 1-bit conversion method used for 1-bit files; it needs no threshold.
constexpr UINT kOneBitFileMethod = 8;

// These kit calls name no destination, so the settings are not tied to one file. Both branches
// therefore set the downsampling factors, and a save does not rely on what an earlier one chose.
void SetJpegOutputForFile(bool fullChroma)
{
    static const UINT kFullResolution[10] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    _is6_ClearJPGOutputMarkers();
    _is6_ClearJPGOutputText();
    if (fullChroma) _is6_SetJPGDownsampleFactors(kFullResolution, kFullResolution);
    else _is6_SetJPGDownsampleFactors(nullptr, nullptr);
}

} // namespace

// Once the destination is open, each way out closes it, since WriteToDest leaves it open. A
// writer's error takes precedence over one from closing.
UINT CISImageEx::SaveFile(const CString& path, int type)
{
    if (IsEmpty()) return IS_ERR_BADPARAM;
    HISDEST dest = _is6_OpenFileDestW(path, workFile ? IS6_DEST_WORK_FILE : 0);
    if (!dest) return _is6_GetLastError();
    if (type == IS_TYPE_UNKNOWN) {
        type = FileTypeFromExtension(path);
        if (type == IS_TYPE_UNKNOWN) {
            _is6_CloseDest(dest);
            return IS_ERR_BADPARAM;
        }
    }
    UINT result = WriteToDest(dest, type);
    // The file is put in place only on closing: a failure there is the save's failure.
    if (!_is6_CloseDest(dest) && result == IS_ERR_OK) {
        result = _is6_GetLastError();
        // A failed close that left no error code must still not be answered as success.
        if (result == IS_ERR_OK) result = IS_ERR_FILEWRITE;
    }
    return result;
}

// The file type's table entry decides both the writer and the depth it is given. The destination
// stays open for the caller to close.
UINT CISImageEx::WriteToDest(HISDEST dest, int type) const
{
    if (keepAlpha && type == IS_TYPE_PNG) type = IS_TYPE_PNG_RGBA;
    const ISFileTypeInfo* info = FindFileType(type);
    // Types without a writer are refused rather than answered with success and no file.
    if (!info) return IS_ERR_BADPARAM;
    if (info->format == ISFormat::Pcd) return IS_ERR_UNSUPPORTED;

    // The copy stays empty when the image already has the right depth; that emptiness later
    // selects the image itself as the writer's input.
    CISImageEx copy;
    UINT converted = IS_ERR_OK;
    // Grey JPEG and WBMP convert even when the depth already matches, because equal depth says
    // nothing of content: 8-bit values can be palette indexes rather than grey levels.
    if (type == IS_TYPE_JPEG_GREY) converted = ToGrey(copy);
    else if (type == IS_TYPE_WBMP) converted = ToBinaryMask(copy, UINT(monoTolerance));
    else if (bitCount != info->bits) {
        switch (info->bits) {
        case 24: converted = To24(copy); break;
        case 32: converted = To32(copy); break;
        case 8: converted = To8(copy, nullptr, 0); break;
        case 1: converted = To1Bit(copy, 0, kOneBitFileMethod); break;
        }
    }
    if (converted != IS_ERR_OK) return converted;
    const CISImageEx& in = copy.IsEmpty() ? *this : copy;
    // The writers below take their row layout from the table's depth, so a mismatch must stop
    // here. It also catches a table depth that has no case in the conversion switch, which leaves
    // the copy empty.
    if (in.IsEmpty() || in.bitCount != info->bits) return IS_ERR_BADPARAM;

    const KitResolution record = ResolutionForWriting(info->resolution, dpiX, dpiY, dpiUnit);
    const UINT bits = info->bits;
    switch (info->format) {
    case ISFormat::Jpeg:
        if (bits == 24) {
            SetJpegOutputForFile(fullChroma != 0);
        } else {
            // Without 24-bit colour there is no chroma to downsample, so the factors are left
            // alone.
            _is6_ClearJPGOutputText();
            _is6_ClearJPGOutputMarkers();
        }
        _is6_WriteJPG(dest, in.pixels, in.width, in.height, bits, in.RowBytes(), jpegQuality, &record, progressive);
        break;
    case ISFormat::Bmp:
        // The argument after the row size is the number of colours: 2^24 at 24 bits, the palette's
        // count at 8 and 2 at 1 bit. Only 8-bit files can be run-length coded.
        if (bits == 24)
            _is6_WriteBMP(dest, in.pixels, in.width, in.height, 24, in.RowBytes(), 16777216, nullptr, &record, 0);
        else if (bits == 8)
            _is6_WriteBMP(dest, in.pixels, in.width, in.height, 8, in.RowBytes(), in.paletteCount, in.palette, &record,
                          bmpFlag8 ? IS6_BMP_RLE : 0);
        else
            _is6_WriteBMP(dest, in.pixels, in.width, in.height, 1, in.RowBytes(), 2, in.palette, &record, 0);
        break;
    case ISFormat::Pcx:
        _is6_WritePCX(dest, in.pixels, in.width, in.height, bits, in.RowBytes(), bits == 8 ? in.palette : nullptr,
                      &record, 0);
        break;
    case ISFormat::Png:
        if (bits == 1) {
            _is6_WritePNG(dest, in.pixels, in.width, in.height, in.RowBytes(), 1, 2, in.palette, IS6_PNG_PALETTE, 0.0,
                          &record, 0);
            break;
        }
        _is6_ClearPNGOutputText();
        // The depth passed here counts bits per channel, so it is 8 for 24- and 32-bit pixels as
        // well as for palette ones.
        if (bits == 8)
            _is6_WritePNG(dest, in.pixels, in.width, in.height, in.RowBytes(), 8, in.paletteCount, in.palette,
                          IS6_PNG_PALETTE, 0.345, &record, 0);
        else
            _is6_WritePNG(dest, in.pixels, in.width, in.height, in.RowBytes(), 8, 0, nullptr,
                          bits == 32 ? IS6_PNG_RGBA : IS6_PNG_RGB, 0.345, &record, 0);
        break;
    case ISFormat::Tiff: {
        UINT flags = 0;
        // A 1-bit TIFF is written without its palette, so this flag has to tell the writer when
        // value 0 is black, as read from palette entry 0.
        if (bits == 1 && _is6_ColorCompare(RGB(in.palette[0].rgbRed, in.palette[0].rgbGreen, in.palette[0].rgbBlue),
                                           RGB(0, 0, 0), 0))
            flags = IS6_TIFF_1BIT_ZERO_IS_BLACK;
        _is6_WriteTIFF(dest, in.pixels, in.width, in.height, bits, in.RowBytes(), bits == 8 ? in.palette : nullptr,
                       UINT(tiffCompression), &record, flags);
        break;
    }
    case ISFormat::Tga:
        if (bits == 8)
            _is6_WriteTGA(dest, in.pixels, in.width, in.height, 8, in.RowBytes(), in.palette, &record, 0);
        else
            _is6_WriteTGA(dest, in.pixels, in.width, in.height, bits, in.RowBytes(), nullptr, nullptr, 0);
        break;
    case ISFormat::Wmf:
    case ISFormat::Emf:
        _is6_WriteRGBToMetafile(dest, in.pixels, in.width, in.height, in.RowBytes(),
                                info->format == ISFormat::Wmf ? 0 : 1, 0);
        break;
    case ISFormat::Psd:
        _is6_WritePSD(dest, in.pixels, in.width, in.height, bits, in.RowBytes(), bits == 8 ? in.palette : nullptr, 0);
        break;
    case ISFormat::Wbmp: _is6_WriteWBMP(dest, in.pixels, in.width, in.height, in.width, 0); break;
    case ISFormat::Gif: _is6_WriteGIF(dest, in.pixels, in.width, in.height, in.RowBytes(), 0, -1, 8, in.palette, 0); break;
    // Pcd was refused before any conversion; the case only completes the switch.
    case ISFormat::Pcd: break;
    }
    // The writers' outcome is read from the kit's last error alone, so no other kit call should
    // come between a writer and this line.
    return _is6_GetLastError();
}

namespace {

// Rows of a bottom-up B, G, R, A picture turned into top-down R, G, B (or
// R, G, B, A) a band at a time, as a writer asks for them in order.
class BgraRowBands {
public:
    static constexpr UINT kBandBytes = 1u << 20;

    BgraRowBands(const BYTE* bgra, UINT width, UINT height, bool withAlpha)
        : m_bgra(bgra), m_width(width), m_height(height), m_outBytes(withAlpha ? 4 : 3)
    {
        const size_t rowBytes = size_t(width) * m_outBytes;
        // The band size is a target, not a limit. RGB rows 4000 pixels wide take 12,000 bytes, so
        // 87 fit in 1,048,576; an RGBA row 400,000 wide exceeds it alone and still gets a band of
        // one row.
        m_bandRows = UINT(std::max<size_t>(1, std::min<size_t>(height, kBandBytes / std::max<size_t>(rowBytes, 1))));
        // The band is allocated once, here, so Row and Fill allocate nothing while the writer is
        // calling back.
        m_band.assign(rowBytes * m_bandRows, 0);
        // The source holds this object's address: the object must outlive the write, and a copied
        // or moved one would still point at the first.
        m_source.context = this;
        m_source.row = [](void* context, UINT y) { return static_cast<BgraRowBands*>(context)->Row(y); };
    }

    const KitRowSource* Source() const { return &m_source; }

private:
    // The pointer holds only until a request outside the current band refills it.
    const BYTE* Row(UINT y)
    {
        // A row past the end repeats the last one, which keeps Fill within the picture.
        if (y >= m_height) y = m_height - 1;
        // Bands start at multiples of m_bandRows: with 87 rows a band, row 200 loads rows 174 to
        // 260. Asking for an earlier row works too, at the cost of a refill.
        if (!m_filled || y < m_first || y >= m_first + m_bandRows) Fill(y - y % m_bandRows);
        return m_band.data() + size_t(y - m_first) * m_width * m_outBytes;
    }

    void Fill(UINT first)
    {
        m_first = first;
        m_filled = true;
        // The last band can be short: of 300 rows, the one from 261 fills 39. Older rows stay
        // behind it, but Row never hands them out.
        const UINT last = std::min(m_height, first + m_bandRows);
        for (UINT y = first; y < last; ++y) {
            // Output row 0 is the last row in memory; source rows are packed, 4 bytes a pixel
            // without padding.
            const BYTE* s = m_bgra + size_t(m_height - 1 - y) * m_width * 4;
            BYTE* d = m_band.data() + size_t(y - first) * m_width * m_outBytes;
            if (m_outBytes == 4) {
                for (UINT x = 0; x < m_width; ++x, s += 4, d += 4) {
                    d[0] = s[2];
                    d[1] = s[1];
                    d[2] = s[0];
                    // Alpha is copied unchanged; the colours are not multiplied by it.
                    d[3] = s[3];
                }
            } else {
                for (UINT x = 0; x < m_width; ++x, s += 4, d += 3) {
                    d[0] = s[2];
                    d[1] = s[1];
                    d[2] = s[0];
                }
            }
        }
    }

    const BYTE* m_bgra;
    UINT m_width, m_height, m_outBytes;
    // At least 1, as Row divides by it.
    UINT m_bandRows = 1;
    UINT m_first = 0;
    // Needed because m_first starts at 0, which would otherwise pass for a loaded first band.
    bool m_filled = false;
    std::vector<BYTE> m_band;
    KitRowSource m_source;
};

} // namespace

// Takes only the settings from this object; the pixels come from the caller's packed, bottom-up
// buffer. JPEG and PNG are written row by row from that buffer, while other types go through a
// temporary image and SaveFile.
UINT CISImageEx::SaveBGRA(const CString& path, int type, const BYTE* bgra, UINT w, UINT h) const
{
    if (!bgra || w == 0 || h == 0) return IS_ERR_BADPARAM;
    if (type == IS_TYPE_UNKNOWN) type = FileTypeFromExtension(path);
    if (keepAlpha && type == IS_TYPE_PNG) type = IS_TYPE_PNG_RGBA;
    // The type must be final by now: IS_TYPE_PNG with keepAlpha has already become
    // IS_TYPE_PNG_RGBA, which decides whether alpha is written.
    const bool banded = type == IS_TYPE_JPEG || type == IS_TYPE_PNG || type == IS_TYPE_PNG_RGBA;
    if (!banded) {
        CISImageEx copy;
        copy.CopyAttributesFrom(*this);
        // SaveFile on the copy reads its own workFile when it opens the destination.
        copy.workFile = workFile;
        if (UINT error = copy.FromBGRA(bgra, w, h)) return error;
        return copy.SaveFile(path, type);
    }
    HISDEST dest = _is6_OpenFileDestW(path, workFile ? IS6_DEST_WORK_FILE : 0);
    if (!dest) return _is6_GetLastError();
    const ISFileTypeInfo* info = FindFileType(type);
    const KitResolution record = ResolutionForWriting(info->resolution, dpiX, dpiY, dpiUnit);
    UINT result = IS_ERR_OK;
    try {
        if (type == IS_TYPE_JPEG) {
            // The encoder takes B, G, R, A rows as they lie, bottom row last:
            // no copy, and the same file as the R, G, B copy would give.
            struct BottomUp {
                const BYTE* bgra;
                size_t stride;
                UINT height;
            } rows{bgra, size_t(w) * 4, h};
            KitRowSource source;
            source.context = &rows;
            source.row = [](void* context, UINT y) -> const BYTE* {
                const BottomUp& r = *static_cast<const BottomUp*>(context);
                // Flips and limits the row: with a height of 3, y = 0 reads stored row 2, and y =
                // 5 is held at 2 and reads stored row 0.
                return r.bgra + size_t(r.height - 1 - std::min(y, r.height - 1)) * r.stride;
            };
            SetJpegOutputForFile(fullChroma != 0);
            _is6_WriteJPGRows(dest, &source, w, h, 32, jpegQuality, &record, progressive);
        } else {
            BgraRowBands bands(bgra, w, h, type == IS_TYPE_PNG_RGBA);
            _is6_ClearPNGOutputText();
            _is6_WritePNGRows(dest, bands.Source(), w, h, type == IS_TYPE_PNG_RGBA ? IS6_PNG_RGBA : IS6_PNG_RGB,
                              &record);
        }
        result = _is6_GetLastError();
    } catch (const std::bad_alloc&) {
        // Control goes on to the close below, so the destination is released here too, and this
        // code is kept whatever closing answers.
        result = IS_ERR_MEM;
    }
    // The file is put in place only on closing: a failure there is the save's failure.
    if (!_is6_CloseDest(dest) && result == IS_ERR_OK) {
        result = _is6_GetLastError();
        if (result == IS_ERR_OK) result = IS_ERR_FILEWRITE;
    }
    return result;
}
