// Loading of the engine's image object: type detection, the readers of every
// kit format, the file's resolution and the optional upright turn of JPEGs.

#include "engine/imaging/ISImageEx.h"
#include "engine/imaging/ISImageExFormats.h"
#include "engine/imaging/JpegOrientation.h"

#include <cmath>
#include <cstring>

namespace torvane {

namespace {

// The extension includes its dot, because the lookup compares from the last dot of the path
// onwards.
struct ExtensionType {
    const char16_t* extension;
    int type;
};

// Only the general type of each format appears here; RefineByHeader picks the 8-bit and 1-bit
// ones. Photo CD has no extension entry and is found by content alone.
const ExtensionType kExtensions[] = {
    {u".bmp", CISImageEx::typeBmp},  {u".wbmp", CISImageEx::typeWbmp}, {u".wbm", CISImageEx::typeWbmp},
    {u".tga", CISImageEx::typeTga},  {u".jpeg", CISImageEx::typeJpeg}, {u".jpg", CISImageEx::typeJpeg},
    {u".tif", CISImageEx::typeTiff}, {u".tiff", CISImageEx::typeTiff}, {u".pcx", CISImageEx::typePcx},
    {u".gif", CISImageEx::typeGif},  {u".png", CISImageEx::typePng},   {u".wmf", CISImageEx::typeWmf},
    {u".emf", CISImageEx::typeEmf},  {u".psd", CISImageEx::typePsd},
};

struct GuessType {
    UINT guess;
    int type;
};

// A guess that is not listed leaves the type found from the extension in force.
const GuessType kGuesses[] = {
    {IS6_FILETYPE_BMP, CISImageEx::typeBmp},   {IS6_FILETYPE_GIF, CISImageEx::typeGif},
    {IS6_FILETYPE_JPG, CISImageEx::typeJpeg},  {IS6_FILETYPE_PNG, CISImageEx::typePng},
    {IS6_FILETYPE_PCX, CISImageEx::typePcx},   {IS6_FILETYPE_TIFF, CISImageEx::typeTiff},
    {IS6_FILETYPE_WMF, CISImageEx::typeWmf},   {IS6_FILETYPE_EMF, CISImageEx::typeEmf},
    {IS6_FILETYPE_PSD, CISImageEx::typePsd},   {IS6_FILETYPE_WBMP, CISImageEx::typeWbmp},
    {IS6_FILETYPE_TGA, CISImageEx::typeTga},   {IS6_FILETYPE_PCD, CISImageEx::typePhotoCd},
};

// How to turn a picture stored with an EXIF orientation upright: a clockwise
// quarter turn, then a mirror left to right.
struct UprightTurn {
    // The turn must come before the mirror. For orientation 5, a clockwise turn takes (x, y) to
    // (H-1-y, x) and the mirror then gives (y, x), the transpose. In the opposite order the same
    // pair would produce orientation 7.
    int angle;
    bool mirror;
};

// LoadFile indexes this table directly with the orientation it reads, so that value has to lie in
// 0..8.
const UprightTurn kUpright[9] = {
    {0, false},   // 0: no orientation
    {0, false},   // 1: upright
    {0, true},    // 2: mirrored
    {180, false}, // 3: upside down
    {180, true},  // 4: mirrored top to bottom
    {90, true},   // 5: transposed
    {90, false},  // 6: turned a quarter anticlockwise
    {270, true},  // 7: transversed
    {270, false}, // 8: turned a quarter clockwise
};

using PaletteQuery = BOOL (*)(HISSRC, UINT*, RGBQUAD*, UINT);

// Has to cover each family that InfoOfType marks PaletteFrom::Query, because ReadFromSource calls
// the result without testing it for null.
PaletteQuery PaletteQueryOf(FileFamily family)
{
    switch (family) {
    case FileFamily::Bmp: return _is6_GetBMPPalette;
    case FileFamily::Pcx: return _is6_GetPCXPalette;
    case FileFamily::Png: return _is6_GetPNGPalette;
    case FileFamily::Tga: return _is6_GetTGAPalette;
    case FileFamily::Psd: return _is6_GetPSDPalette;
    default: return nullptr;
    }
}

// Header queries and pixel reads move the source's position, so each further read of the same
// source has to start with this.
void Rewind(HISSRC source)
{
    _is6_Seek(source, 0, 0);
}

// The type with a palette or fewer bits that the header of a file of `type` asks for.
int RefineByHeader(HISSRC source, int type)
{
    // extra receives the colour type for PNG and the colour mode for PSD. A header that cannot be
    // read leaves the type as it came in.
    UINT width = 0, height = 0, bits = 0, extra = 0, more = 0;
    Rewind(source);
    switch (type) {
    case CISImageEx::typeJpeg:
        if (_is6_GetJPGDims(source, &width, &height, &bits, nullptr) && bits <= 8) return CISImageEx::typeJpegGrey;
        break;
    case CISImageEx::typeBmp:
        // Depths between 1 and 8 share the 8-bit type: a 4-bit BMP becomes typeBmp8 and is later
        // read at 8 bits a pixel.
        if (_is6_GetBMPDims(source, &width, &height, &bits, nullptr) && bits <= 8)
            return bits == 1 ? CISImageEx::typeBmp1 : CISImageEx::typeBmp8;
        break;
    case CISImageEx::typePcx:
        if (_is6_GetPCXDims(source, &width, &height, &bits) && bits <= 8) return CISImageEx::typePcx8;
        break;
    case CISImageEx::typePng:
        // Grey and palette pictures have one channel: their depth is the channel's.
        if (_is6_GetPNGDims(source, &width, &height, &bits, &extra, nullptr) &&
            (extra == IS6_PNG_GREY || extra == IS6_PNG_PALETTE)) {
            if (bits == 1) return CISImageEx::typePng1;
            // A 16-bit grey picture passes both tests by and stays typePng, which is read at 24
            // bits.
            if (bits <= 8) return CISImageEx::typePng8;
        }
        break;
    case CISImageEx::typeTiff:
        if (_is6_GetTIFFDims(source, &width, &height, &bits, nullptr) && bits <= 8)
            return bits == 1 ? CISImageEx::typeTiff1 : CISImageEx::typeTiff8;
        break;
    case CISImageEx::typeTga:
        if (_is6_GetTGADims(source, &width, &height, &bits) && bits <= 8) return CISImageEx::typeTga8;
        break;
    case CISImageEx::typePsd:
        // Colour modes bitmap, grey, indexed and duotone.
        if (_is6_GetPSDDims(source, &width, &height, &extra, &more, &bits) && (extra < 3 || extra == 8))
            return CISImageEx::typePsd8;
        break;
    default: break;
    }
    return type;
}

// The pixels of a picture of the family at `bits` (GIF: its own 8-bit indices).
HGLOBAL ReadPixels(HISSRC source, FileFamily family, UINT bits, UINT page, UINT* width, UINT* height,
                   RGBQUAD* palette)
{
    // Returns the global block made by the kit's reader, which the caller must adopt, or null with
    // the reason in the kit's last error. palette is filled only by readers that take it; JPEG and
    // Photo CD do not.
    switch (family) {
    case FileFamily::Jpeg: return _is6_ReadJPG(source, width, height, bits, 0);
    case FileFamily::Bmp: return _is6_ReadBMP(source, width, height, bits, palette, 0);
    case FileFamily::Pcx: return _is6_ReadPCX(source, width, height, bits, palette, 0);
    case FileFamily::Png: return _is6_ReadPNG(source, width, height, bits, palette, 0);
    case FileFamily::Tiff: return _is6_ReadTIFF(source, width, height, bits, palette, page, 0);
    case FileFamily::Tga: return _is6_ReadTGA(source, width, height, bits, palette, 0);
    case FileFamily::Psd: return _is6_ReadPSD(source, width, height, bits, palette, 0);
    case FileFamily::Wbmp: return _is6_ReadWBMP(source, width, height, palette, bits, 0);
    // The Photo CD's resolution number 3 is the kit's own.
    case FileFamily::PhotoCd: return _is6_ReadPCD(source, width, height, 3, 0);
    case FileFamily::Gif: {
        // The table depth is dropped here; ReadFromSource asks the header for it again when it
        // sizes the palette.
        UINT tableBits = 0;
        return _is6_ReadGIF(source, width, height, &tableBits, palette, 0);
    }
    case FileFamily::Metafile: break;
    }
    // Gives callers that look at the last error after a null block a code to find.
    _is6_SetLastError(IS_ERR_BADPARAM);
    return nullptr;
}

} // namespace

// Searches the whole path for the last dot. If that dot sits in a folder name, the rest of the
// path is compared along with it, matches no entry and yields typeUnknown.
int CISImageEx::FileTypeFromExtension(const CString& path)
{
    const int dot = path.ReverseFind(u'.');
    if (dot < 0) return typeUnknown;
    const CString extension = path.Mid(dot);
    for (const ExtensionType& entry : kExtensions)
        if (extension.CompareNoCase(entry.extension) == 0) return entry.type;
    return typeUnknown;
}

// Content wins over the name: a PNG called photo.jpg starts as typeJpeg, is changed to typePng by
// the guess and is then refined by its header. If neither the guess nor the extension is known,
// typeUnknown passes through unchanged. The source's position is not restored.
int CISImageEx::DetectFileType(HISSRC source, const CString& path)
{
    if (!source) return typeUnknown;
    const UINT guess = _is6_GuessFileType(source, path);
    int type = FileTypeFromExtension(path);
    for (const GuessType& entry : kGuesses)
        if (entry.guess == guess) type = entry.type;
    return RefineByHeader(source, type);
}

// The old picture is freed first, so a failed load does not keep it. A given type skips detection;
// typeUnknown asks for it.
int CISImageEx::LoadFile(const CString& path, int type, int page)
{
    FreeImage();
    if (path.IsEmpty()) return resultEmpty;
    if (type == typeUnknown) {
        // This source serves detection only and closes with the block. Reading opens a fresh one,
        // which therefore stands at its start.
        ScopedSource source(_is6_OpenFileSourceW(path));
        if (!source.Get()) return resultBadArgument;
        type = DetectFileType(source.Get(), path);
        if (type == typeUnknown) return resultBadArgument;
    }
    // Keeps a caller's number from indexing past the table in InfoOfType.
    if (!IsFileType(type)) return resultBadArgument;

    int result;
    if (InfoOfType(type).family == FileFamily::Metafile) {
        UINT width = 0, height = 0;
        // Metafiles are read by path, not through a source, and come back as a 24-bit picture.
        // That is why ReadFromSource refuses the family.
        HGLOBAL block = _is6_ReadMetafile(path, &width, &height, 100, 100, RGB(255, 255, 255), 0);
        result = int(_is6_GetLastError());
        if (!block) return result ? result : resultBadArgument;
        if (!AdoptGlobal(block, width, height, 24)) return IS_ERR_INTERNAL;
        m_fileType = type;
        m_tiffPage = 0;
    } else {
        ScopedSource source(_is6_OpenFileSourceW(path));
        if (!source.Get()) return int(_is6_GetLastError());
        result = ReadFromSource(source.Get(), type, page);
    }
    m_sourcePath = path;

    // The pixels are already 24 or 32 bits deep here, so Rotate and Flip work in place, and the
    // source has been closed by its holder. Orientation 6, for instance, gives a turn of 90
    // without a mirror.
    if (result == resultOk && m_turnUpright && type == typeJpeg) {
        const int orientation = CJpegOrientation().ReadOrientation(path);
        const UprightTurn& turn = kUpright[orientation];
        Rotate(turn.angle);
        if (turn.mirror) Flip(1);
    }
    return result;
}

// Chooses the strongest reduction that still leaves the decoded picture larger than the wanted
// size on both sides. For 4000x3000 with 600x400 wanted, 1/8 gives a width of 500, too small, and
// 1/4 gives 1000x750, so the denominator is 4. If no wanted size is set or the header cannot be
// read, it stays 1.
void CISImageEx::SetJpegDecodeScale(HISSRC source)
{
    UINT fullWidth = 0, fullHeight = 0;
    Rewind(source);
    _is6_GetJPGDims(source, &fullWidth, &fullHeight, nullptr, nullptr);
    // The pixel read that follows starts from the current position.
    Rewind(source);
    // Keeps the unreduced size, which the decoded picture no longer shows once a reduction
    // applies.
    m_jpegFullWidth = int(fullWidth);
    m_jpegFullHeight = int(fullHeight);
    UINT denominator = 1;
    if (m_decodeWidth >= 1 && m_decodeHeight >= 1) {
        for (UINT reduction : {8u, 4u, 2u}) {
            // The comparison is strict, so a wanted width of exactly 1000 out of 4000 moves on to
            // 1/2.
            if (UINT(m_decodeWidth) < fullWidth / reduction && UINT(m_decodeHeight) < fullHeight / reduction) {
                denominator = reduction;
                break;
            }
        }
    }
    _is6_SetJPGDCTScaleFactors(1, denominator);
}

// Reads the pixels, then settles palette, resolution and square pixels, and finally converts to 24
// or 32 bits. Apart from JPEGs, which are rewound on the way, the source must stand at its start.
// It stays open and belongs to the caller.
int CISImageEx::ReadFromSource(HISSRC source, int type, int page)
{
    if (!IsFileType(type) || InfoOfType(type).family == FileFamily::Metafile) return resultBadArgument;
    const FileTypeInfo& info = InfoOfType(type);
    // Just these two types are read with their own alpha. With m_readWithAlpha set, the others are
    // read at their table depth and widened by To32Bit at the end.
    const bool alphaKept = m_readWithAlpha && (type == typePng || type == typeTiff);
    const int bits = alphaKept ? 32 : info.readBits;
    // The DCT scale is process-wide: every JPEG read sets its own.
    if (info.family == FileFamily::Jpeg) SetJpegDecodeScale(source);

    UINT width = 0, height = 0;
    RGBQUAD palette[256] = {};
    HGLOBAL block = ReadPixels(source, info.family, bits, UINT(page), &width, &height, palette);
    // Fetched before any further kit call can replace it. It may be an error even though a block
    // came back; the picture is then kept and the code returned at the end.
    const int result = int(_is6_GetLastError());
    if (!block) return result ? result : resultBadArgument;
    if (!AdoptGlobal(block, width, height, bits)) return IS_ERR_INTERNAL;
    m_fileType = type;
    m_tiffPage = page;

    std::memcpy(m_palette, palette, sizeof m_palette);
    // The count implied by the depth, 256 for 8 bits and 2 for 1 bit, holds unless the switch
    // below finds a better one.
    m_paletteEntries = bits <= 8 ? 1 << bits : 0;
    UINT count = 0;
    switch (info.palette) {
    case PaletteFrom::Query:
        Rewind(source);
        // A failed query or a count above 256 leaves the depth's count standing.
        if (PaletteQueryOf(info.family)(source, &count, m_palette, 0) && count <= 256) m_paletteEntries = int(count);
        break;
    case PaletteFrom::Grey: SetGreyPalette(); break;
    case PaletteFrom::GifTable: {
        UINT screenWidth = 0, screenHeight = 0, tableBits = 0;
        Rewind(source);
        // Pixels are 8-bit indices whatever the table's size, so the count comes from the header:
        // 4 table bits mean 16 entries.
        if (_is6_GetGIFDims(source, &screenWidth, &screenHeight, &tableBits) && tableBits >= 1 && tableBits <= 8)
            m_paletteEntries = 1 << tableBits;
        break;
    }
    case PaletteFrom::ReaderTwoEntries: m_paletteEntries = 2; break;
    case PaletteFrom::Reader:
    case PaletteFrom::None: break;
    }

    // Relies on m_tiffPage being set above, as the resolution of a TIFF is that of its page.
    ReadResolution(source, type);
    // Writing starts out with the resolution the file was read with.
    m_writeResX = m_fileResX;
    m_writeResY = m_fileResY;
    m_writeResUnit = m_fileResUnit;

    // Pixels that are not square in the file are made square by rows.
    if ((type == typeTiff || type == typeTiff8) && m_fileResX != m_fileResY && m_fileResX != 0 && m_fileResY != 0 &&
        std::abs(1.0 - m_fileResY / m_fileResX) > 0.25) {
        // A page of 1000 rows at 204 by 98 differs by 0.52 and grows to 1000 * 204 / 98 = 2081
        // rows; the width stays.
        const double rows = m_height * m_fileResX / m_fileResY;
        // The range is tested while rows is still a double, so an extreme ratio leaves the picture
        // as read and never overflows the int.
        if (rows >= 1 && rows <= 65536) Resize(CSize(m_width, int(rows)), 0, FALSE);
    }

    // The palette has to be final by now, because this step replaces indices with colours.
    const int converted = m_readWithAlpha ? To32Bit() : To24Bit();
    if (converted != resultOk) {
        FreeImage();
        return converted;
    }
    return result;
}

// Starts from 300 by 300 with unit 1, which remain when the header cannot be read or the family
// has no case here. Unit 2 means per inch, 3 per centimetre and 1 neither of them.
void CISImageEx::ReadResolution(HISSRC source, int type)
{
    KitResolution resolution;
    Rewind(source);
    m_fileResX = m_fileResY = 300;
    m_fileResUnit = 1;
    switch (InfoOfType(type).family) {
    case FileFamily::Jpeg:
        if (!_is6_GetJPGDims(source, nullptr, nullptr, nullptr, &resolution)) return;
        m_fileResUnit = resolution.unit == IS6_RES_JPG_PER_INCH ? 2 : resolution.unit == IS6_RES_JPG_PER_CM ? 3 : 1;
        break;
    case FileFamily::Bmp:
    case FileFamily::Png: {
        const bool png = InfoOfType(type).family == FileFamily::Png;
        const BOOL read = png ? _is6_GetPNGDims(source, nullptr, nullptr, nullptr, nullptr, &resolution)
                              : _is6_GetBMPDims(source, nullptr, nullptr, nullptr, &resolution);
        if (!read) return;
        // Both formats store pixels per metre when they state a unit.
        if (resolution.unit == (png ? UINT(IS6_RES_PNG_PER_METRE) : UINT(IS6_RES_BMP_PER_METRE))) {
            // Converts to pixels per centimetre: 11811 per metre becomes 118.11, which is 300 per
            // inch. Without a stated unit the values stay as stored, under unit 1.
            resolution.x *= 0.01;
            resolution.y *= 0.01;
            m_fileResUnit = 3;
        }
        break;
    }
    case FileFamily::Tiff:
        if (!_is6_GetTIFFDims(source, nullptr, nullptr, nullptr, &resolution, UINT(m_tiffPage))) return;
        m_fileResUnit = resolution.unit == IS6_RES_TIFF_PER_INCH ? 2 : resolution.unit == IS6_RES_TIFF_PER_CM ? 3 : 1;
        break;
    default: return;
    }
    m_fileResX = resolution.x;
    m_fileResY = resolution.y;
}

// Keeps 16 bits a channel, so it bypasses ReadFromSource and its conversion to 24 or 32 bits.
// Other channel depths are refused. The 48-bit result is not accepted by Resize, Rotate or the
// crops, which check for the depths they handle.
int CISImageEx::LoadPNG16(const CString& path)
{
    FreeImage();
    ScopedSource source(_is6_OpenFileSourceW(path));
    if (!source.Get()) return int(_is6_GetLastError());
    UINT width = 0, height = 0, bitsPerChannel = 0;
    if (!_is6_GetPNGDims(source.Get(), &width, &height, &bitsPerChannel, nullptr, nullptr) || bitsPerChannel != 16)
        return resultBadArgument;
    // The header query above has moved the position.
    Rewind(source.Get());
    HGLOBAL block = _is6_ReadPNG(source.Get(), &width, &height, 48, nullptr, 0);
    const int result = int(_is6_GetLastError());
    if (!block) return result ? result : resultBadArgument;
    return AdoptGlobal(block, width, height, 48) ? result : IS_ERR_INTERNAL;
}

} // namespace torvane
