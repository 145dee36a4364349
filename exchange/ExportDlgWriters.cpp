// The export's format writers over the imaging kit and the GIF codec. Each
// writes a new file beside the target and puts it in place only when the
// whole picture was written.

#include "exchange/ExportDlg.h"

#include "platform/imaging/KitFiles.h"
#include "raster/GifCodec.h"

#include <unistd.h>

#include <cstring>
#include <vector>

namespace {

// 72 dots per inch in pixels per metre, and the factor from inches.
constexpr double kDefaultPixelsPerMetre = 2834.64;
// Since 72 × 39.37 = 2834.64, a DpiValue of 72 gives the same resolution as the default above.
constexpr double kMetresPerInchFactor = 39.37;
// Accepted by the PNG writer and not stored: a gamma chunk would change how every viewer shows the file.
constexpr double kPngGamma = 0.345;

// The source holds 256 entries of four bytes, blue first, so it must be 1024 bytes long whatever
// the colour count. The fourth byte is not copied and stays 0 from the clearing. A null palette
// gives a table of zeros, which is black throughout.
void CopyPalette(const BYTE* palette, RGBQUAD out[256])
{
    std::memset(out, 0, sizeof(RGBQUAD) * 256);
    if (!palette) return;
    for (int i = 0; i < 256; ++i) {
        out[i].rgbBlue = palette[4 * i];
        out[i].rgbGreen = palette[4 * i + 1];
        out[i].rgbRed = palette[4 * i + 2];
    }
}

} // namespace

// F_OK asks only whether something is there, so a directory counts too, and a file that cannot be
// read still gives 1.
int CExportDlg::FileExists(const CString& path)
{
    return !path.IsEmpty() && access(path.ToUtf8().c_str(), F_OK) == 0 ? 1 : 0;
}

// Closes the destination and settles LastWriteError for SaveBMP and WritePngFile, which ignore
// what the kit's write call returns and rely on the error read here.
int CExportDlg::FinishWrite(HISDEST dest)
{
    // Read before closing, so that the write's own error is the one reported even when closing
    // fails as well. The close stands first in the condition below because it has to run after a
    // failed write too.
    UINT error = _is6_GetLastError();
    // The file is put in place only on closing: a failure there is the write's failure.
    if (!_is6_CloseDest(dest) && error == IS_ERR_OK) {
        error = _is6_GetLastError();
        // A close that fails without leaving a code must not pass for success.
        if (error == IS_ERR_OK) error = IS_ERR_FILEWRITE;
    }
    LastWriteError = error;
    return error == IS_ERR_OK ? 1 : 0;
}

int CExportDlg::SaveJPG(const CString& path, const BYTE* rgb, int width, int height, int quality, int grey,
                        int progressive)
{
    CISImageEx image;
    // The sizes are tested as signed numbers before the casts, since a negative one would turn
    // into a huge UINT.
    LastWriteError = rgb && width > 0 && height > 0 ? image.FromRGBBuffer(rgb, UINT(width), UINT(height))
                                                    : UINT(IS_ERR_BADPARAM);
    if (LastWriteError != IS_ERR_OK) return 0;
    image.jpegQuality = quality;
    image.progressive = progressive != 0;
    image.fullChroma = Settings.Subsampling ? 1 : 0;
    if (Settings.SetDpi) image.SetDPI(Settings.DpiValue);
    LastWriteError = image.SaveFile(path, grey ? IS_TYPE_JPEG_GREY : IS_TYPE_JPEG);
    return LastWriteError == IS_ERR_OK ? 1 : 0;
}

// With trueColour set, pixels holds three bytes a pixel; otherwise it holds one index a byte, even
// for a 4-bit file, and the packing happens here.
int CExportDlg::SaveBMP(const CString& path, const BYTE* pixels, int width, int height, int trueColour, int bits,
                        int colours, const BYTE* palette)
{
    // Set first, so that the early return below already carries its error.
    LastWriteError = IS_ERR_BADPARAM;
    if (!pixels || width <= 0 || height <= 0) return 0;
    RGBQUAD table[256];
    CopyPalette(palette, table);
    std::vector<BYTE> packed;
    const BYTE* rows = pixels;
    UINT rowBytes = CISImageEx::RowBytes(UINT(width), trueColour ? 24 : 8);
    if (!trueColour && bits == 4) {
        // Two indices a byte, the left pixel in the high nibble; an odd last pixel leaves the low nibble 0.
        rowBytes = UINT((size_t(width) + 1) / 2);
        // The zero fill matters, because the loop ORs each nibble into its byte.
        packed.assign(size_t(rowBytes) * size_t(height), 0);
        for (size_t y = 0; y < size_t(height); ++y) {
            const BYTE* in = pixels + y * size_t(width);
            BYTE* out = packed.data() + y * rowBytes;
            // For a row of indices 1, 2, 3 the bytes become 0x12 and 0x30. The mask keeps an index
            // above 15 from spilling into its neighbour.
            for (size_t x = 0; x < size_t(width); ++x)
                out[x / 2] = BYTE(out[x / 2] | (x % 2 ? in[x] & 0x0F : (in[x] & 0x0F) << 4));
        }
        rows = packed.data();
    }
    HISDEST dest = _is6_OpenFileDestW(path, 0);
    if (!dest) {
        LastWriteError = _is6_GetLastError();
        return 0;
    }
    // True colour needs no table. For indices, a bits value other than 4 is written as 8, matching
    // the row length chosen above.
    if (trueColour) _is6_WriteBMP(dest, rows, UINT(width), UINT(height), 24, rowBytes, 0, nullptr, nullptr, 0);
    else _is6_WriteBMP(dest, rows, UINT(width), UINT(height), UINT(bits == 4 ? 4 : 8), rowBytes, UINT(colours),
                       table, nullptr, 0);
    return FinishWrite(dest);
}

namespace {

// A DpiValue of 300 gives 300 × 39.37 = 11811 pixels per metre, the same on both axes.
KitResolution PngResolution(const CExportSettings& settings)
{
    const double perMetre = settings.SetDpi ? settings.DpiValue * kMetresPerInchFactor : kDefaultPixelsPerMetre;
    KitResolution resolution;
    resolution.x = resolution.y = perMetre;
    resolution.unit = IS6_RES_PNG_PER_METRE;
    return resolution;
}

} // namespace

// Shared end of the three PNG savers. Here bits is the size of a whole pixel (8, 24 or 32) and
// serves only to work out the row length; colourType tells the kit how to read the pixels.
int CExportDlg::WritePngFile(const CString& path, const BYTE* pixels, int width, int height, UINT bits,
                             UINT colours, const RGBQUAD* palette, UINT colourType)
{
    LastWriteError = IS_ERR_BADPARAM;
    if (!pixels || width <= 0 || height <= 0) return 0;
    _is6_ClearPNGOutputText();
    HISDEST dest = _is6_OpenFileDestW(path, 0);
    if (!dest) {
        LastWriteError = _is6_GetLastError();
        return 0;
    }
    const KitResolution resolution = PngResolution(Settings);
    _is6_WritePNG(dest, pixels, UINT(width), UINT(height), CISImageEx::RowBytes(UINT(width), bits), 8, colours,
                  palette, colourType, kPngGamma, &resolution, 0);
    return FinishWrite(dest);
}

int CExportDlg::SavePNG(const CString& path, const BYTE* rgb, int width, int height)
{
    return WritePngFile(path, rgb, width, height, 24, 0, nullptr, IS6_PNG_RGB);
}

int CExportDlg::SavePNG8(const CString& path, const BYTE* indices, int width, int height, int colours,
                         const BYTE* palette)
{
    // Refused here because CopyPalette would accept null and the picture would come out black.
    if (!palette) {
        LastWriteError = IS_ERR_BADPARAM;
        return 0;
    }
    RGBQUAD table[256];
    CopyPalette(palette, table);
    return WritePngFile(path, indices, width, height, 8, UINT(colours), table, IS6_PNG_PALETTE);
}

int CExportDlg::SavePNG32(const CString& path, const BYTE* rgba, int width, int height)
{
    return WritePngFile(path, rgba, width, height, 32, 0, nullptr, IS6_PNG_RGBA);
}

int CExportDlg::SaveGIF(const CString& path, const BYTE* indices, int width, int height, COLORREF background,
                        int transparent, const BYTE* palette)
{
    // In this method LastWriteError carries the GIF codec's codes, not the IS_ERR ones of the
    // other savers.
    LastWriteError = GIF_WRITE_ERROR;
    if (!indices || !palette) return 0;
    int red[256], green[256], blue[256];
    for (int i = 0; i < 256; ++i) {
        blue[i] = palette[4 * i];
        green[i] = palette[4 * i + 1];
        red[i] = palette[4 * i + 2];
    }
    GifDecodeState state;
    // The screen's background index: the palette entry of the background colour, else 0.
    int backgroundIndex = 0;
    // A COLORREF keeps red in its low byte, so 0x0000FF matches an entry of red 255, green 0, blue
    // 0. The mask drops the top byte, and of duplicate entries the first wins.
    for (int i = 0; i < 256; ++i)
        if (COLORREF(red[i] | green[i] << 8 | blue[i] << 16) == (background & 0xFFFFFF)) {
            backgroundIndex = i;
            break;
        }
    const int result = WriteGif(&state, indices, path.ToUtf8().c_str(), width, height, backgroundIndex,
                                transparent, red, green, blue);
    LastWriteError = UINT(state.error);
    return result;
}
