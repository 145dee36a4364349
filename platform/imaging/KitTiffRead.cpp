// TIFF reading over libtiff: pages, resolution, palette and grey pages as
// indices, 8-bit RGB(A) strips directly, everything else through libtiff's RGBA interface.

#include "platform/imaging/ImagingKit.h"
#include "platform/imaging/KitLimits.h"
#include "platform/imaging/KitPicture.h"
#include "platform/imaging/KitTiff.h"

#include <cstring>
#include <utility>
#include <vector>

namespace {

using kit::Layout;
using kit::Picture;

// Holds what decides how a page is decoded. The member types match what libtiff writes through the
// pointers given to TIFFGetField, so they cannot be changed freely.
struct Page {
    uint32_t width = 0;
    uint32_t height = 0;
    uint16_t samples = 1;
    uint16_t bits = 1;
    uint16_t photometric = PHOTOMETRIC_MINISWHITE;
    uint16_t planar = PLANARCONFIG_CONTIG;
    bool tiled = false;

    // Picks pages whose samples become palette indices by unpacking alone. A 16-bit grey or a
    // tiled page fails this and goes through the RGBA interface.
    bool Indexed() const
    {
        const bool kind = photometric == PHOTOMETRIC_MINISWHITE || photometric == PHOTOMETRIC_MINISBLACK ||
                          photometric == PHOTOMETRIC_PALETTE;
        return kind && samples == 1 && (bits == 1 || bits == 2 || bits == 4 || bits == 8) && !tiled;
    }
    // Picks pages whose decoded lines already have the layout of a picture row, so no conversion
    // is needed.
    bool PlainRgb() const
    {
        return photometric == PHOTOMETRIC_RGB && bits == 8 && (samples == 3 || samples == 4) &&
               planar == PLANARCONFIG_CONTIG && !tiled;
    }
};

// Closes the TIFF however the function that opened it ends.
class OpenTiff {
public:
    explicit OpenTiff(KitSource* source) : m_tiff(kit::OpenTiffForReading(m_stream, source)) {}
    ~OpenTiff()
    {
        if (m_tiff) TIFFClose(m_tiff);
    }
    OpenTiff(const OpenTiff&) = delete;
    OpenTiff& operator=(const OpenTiff&) = delete;
    TIFF* get() const { return m_tiff; }

private:
    // Must stay declared before m_tiff: members are initialised in this order, and opening fills
    // m_stream. libtiff keeps its address, so a copied object would not work.
    kit::TiffStream m_stream;
    TIFF* m_tiff;
};

// The photometric value the current directory stores. libtiff reports a
// palette page whose colour map is missing or cut short as grey; the stored
// value tells such a damaged page from a real grey one.
int StoredPhotometric(TIFF* tiff)
{
    // Uses the callbacks libtiff itself holds, so offsets count from the start of the TIFF. The
    // stream position is left where the walk ends.
    const thandle_t client = TIFFClientdata(tiff);
    TIFFReadWriteProc read = TIFFGetReadProc(tiff);
    TIFFSeekProc seek = TIFFGetSeekProc(tiff);
    const bool big = TIFFIsBigTIFF(tiff), swapped = TIFFIsBigEndian(tiff);
    // Assembles a number from the file's byte order on any host: in a big-endian file the bytes 01
    // 06 give 0x0106, or 262, the photometric tag.
    auto number = [swapped](const BYTE* b, int n) {
        uint64_t v = 0;
        for (int i = 0; i < n; ++i) v |= uint64_t(b[swapped ? n - 1 - i : i]) << (8 * i);
        return v;
    };
    BYTE buffer[20];
    // A classic directory has a 2-byte count and 12-byte entries with the value at byte 8; BigTIFF
    // has an 8-byte count and 20-byte entries with the value at byte 12.
    const int countBytes = big ? 8 : 2, entryBytes = big ? 20 : 12;
    const toff_t directory = TIFFCurrentDirOffset(tiff);
    if (seek(client, directory, SEEK_SET) != directory || read(client, buffer, countBytes) != countBytes) return -1;
    const uint64_t entries = number(buffer, countBytes);
    // The cap ends the walk early when a damaged count claims a huge number of entries.
    for (uint64_t i = 0; i < entries && i < 4096; ++i) {
        if (read(client, buffer, entryBytes) != entryBytes) return -1;
        if (number(buffer, 2) == TIFFTAG_PHOTOMETRIC) return int(number(buffer + (big ? 12 : 8), 2));
    }
    return -1;
}

// Selects the page and fills Page from its tags; later libtiff calls on this TIFF work on the page
// selected here. A null tiff, from a failed open, is answered as a bad file.
UINT ReadPage(TIFF* tiff, UINT pageIndex, Page& page)
{
    if (!tiff || pageIndex > 65535 || !TIFFSetDirectory(tiff, tdir_t(pageIndex))) return IS_ERR_BADTIFF;
    if (!TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &page.width) ||
        !TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &page.height)) {
        return IS_ERR_BADTIFF;
    }
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &page.samples);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &page.bits);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &page.planar);
    // A page without the tag is taken as RGB from three samples up, otherwise as grey with 0 as
    // black.
    if (!TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &page.photometric)) {
        page.photometric = page.samples >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK;
    }
    page.tiled = TIFFIsTiled(tiff);
    if (page.photometric != PHOTOMETRIC_PALETTE && StoredPhotometric(tiff) == PHOTOMETRIC_PALETTE) {
        return IS_ERR_BADTIFF;
    }
    if (!kit::SizeAllowed(page.width, page.height) || !page.samples) return IS_ERR_BADTIFF;
    return IS_ERR_OK;
}

// Palette of an indexed page. Bilevel pages are turned so that index 0 is
// white: the callers depend on that whatever the file's photometric says.
UINT IndexedPalette(TIFF* tiff, const Page& page, Picture& picture, bool& invert)
{
    const UINT entries = 1u << page.bits;
    invert = false;
    // A palette page returns from this branch with its stored index order, at 1 bit as well.
    if (page.photometric == PHOTOMETRIC_PALETTE) {
        uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
        // libtiff drops a colour map that is cut short, so a missing map covers both.
        if (!TIFFGetField(tiff, TIFFTAG_COLORMAP, &red, &green, &blue) || !red || !green || !blue) {
            return IS_ERR_BADTIFF;
        }
        // Some writers store 8-bit values in the 16-bit map.
        bool eightBit = true;
        // One level of 256 or more makes the whole map count as 16-bit. An all-black map comes out
        // black either way.
        for (UINT i = 0; i < entries; ++i) eightBit = eightBit && red[i] < 256 && green[i] < 256 && blue[i] < 256;
        auto level = [eightBit](uint16_t v) { return BYTE(eightBit ? v : kit::ScaleLevel(v, 65535)); };
        for (UINT i = 0; i < entries; ++i) picture.palette[i] = RGBQUAD{level(blue[i]), level(green[i]), level(red[i]), 0};
        picture.paletteCount = entries;
        return IS_ERR_OK;
    }
    picture.SetGreyPalette(entries);
    if (page.bits == 1) {
        // In a black-is-zero page a stored 0 means black, so ReadIndexed flips each index to match
        // the palette set below.
        invert = page.photometric == PHOTOMETRIC_MINISBLACK;
        picture.palette[0] = RGBQUAD{255, 255, 255, 0};
        picture.palette[1] = RGBQUAD{0, 0, 0, 0};
    } else if (page.photometric == PHOTOMETRIC_MINISWHITE) {
        // Reverses the palette instead of the pixels: at 2 bits, entries 0 and 3 swap, then 1 and
        // 2.
        for (UINT i = 0; i < entries / 2; ++i) std::swap(picture.palette[i], picture.palette[entries - 1 - i]);
    }
    return IS_ERR_OK;
}

UINT ReadIndexed(TIFF* tiff, const Page& page, Picture& picture)
{
    if (UINT error = picture.Allocate(page.width, page.height, Layout::Indexed8)) return error;
    bool invert = false;
    if (UINT error = IndexedPalette(tiff, page, picture, invert)) return error;
    const tmsize_t lineBytes = TIFFScanlineSize(tiff);
    // Keeps the unpacking loop from reading past the line buffer; a size of 0, libtiff's answer on
    // failure, is refused here too.
    if (lineBytes < tmsize_t(kit::PackedRowBytes(page.width, page.bits))) return IS_ERR_BADTIFF;
    std::vector<BYTE> line(static_cast<size_t>(lineBytes));
    const UINT bits = page.bits, mask = (1u << bits) - 1;
    // Rows go in file order because compressed strips decode only forwards.
    for (uint32_t y = 0; y < page.height; ++y) {
        if (TIFFReadScanline(tiff, line.data(), y, 0) < 0) return IS_ERR_BADTIFF;
        BYTE* out = picture.Row(y);
        for (uint32_t x = 0; x < page.width; ++x) {
            const UINT bit = x * bits;
            // The first pixel sits in the highest bits. At 4 bits, x = 3 gives bit 12, so byte 1
            // with shift 0, its low half.
            const UINT index = (line[bit / 8] >> (8 - bits - bit % 8)) & mask;
            out[x] = BYTE(invert ? index ^ 1 : index);
        }
    }
    return IS_ERR_OK;
}

UINT ReadPlainRgb(TIFF* tiff, const Page& page, Picture& picture)
{
    const bool alpha = page.samples == 4;
    if (UINT error = picture.Allocate(page.width, page.height, alpha ? Layout::Rgba32 : Layout::Rgb24)) return error;
    // Lines are decoded straight into the picture, so the sizes must match exactly; a longer line
    // would run past the row.
    if (TIFFScanlineSize(tiff) != tmsize_t(picture.RowBytes())) return IS_ERR_BADTIFF;
    for (uint32_t y = 0; y < page.height; ++y) {
        if (TIFFReadScanline(tiff, picture.Row(y), y, 0) < 0) return IS_ERR_BADTIFF;
    }
    return IS_ERR_OK;
}

UINT ReadThroughRgba(TIFF* tiff, const Page& page, Picture& picture)
{
    char message[1024];
    if (!TIFFRGBAImageOK(tiff, message)) return IS_ERR_BADTIFF;
    if (UINT error = picture.Allocate(page.width, page.height, Layout::Rgba32)) return error;
    auto* pixels = reinterpret_cast<uint32_t*>(picture.Pixels());
    if (!TIFFReadRGBAImageOriented(tiff, page.width, page.height, pixels, ORIENTATION_TOPLEFT, 1)) {
        return IS_ERR_BADTIFF;
    }
    // libtiff packs each pixel as 0xAABBGGRR; lay the bytes out as R, G, B, A.
    const size_t count = size_t(page.width) * page.height;
    // Rewrites in place: p holds the whole pixel before its four bytes are overwritten. The result
    // is the same on hosts of either byte order.
    for (size_t i = 0; i < count; ++i) {
        const uint32_t p = pixels[i];
        BYTE* out = picture.Pixels() + 4 * i;
        out[0] = BYTE(TIFFGetR(p));
        out[1] = BYTE(TIFFGetG(p));
        out[2] = BYTE(TIFFGetB(p));
        out[3] = BYTE(TIFFGetA(p));
    }
    return IS_ERR_OK;
}

// The most a page's compression expands its data, in decoded bytes for a byte.
// Fax codings spend at least a bit on a row; unknown codecs are not bounded
// here and commit their rows as they arrive.
bool FitsData(TIFF* tiff, const Page& page, uint64_t fileBytes)
{
    uint16_t compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression);
    const uint64_t pixelBytes = (uint64_t(page.bits) * page.samples + 7) / 8;
    kit::Expansion most{1, 1};
    switch (compression) {
    case COMPRESSION_NONE: break;
    case COMPRESSION_PACKBITS: most = kit::kPackBits; break;
    case COMPRESSION_LZW: most = kit::kLzw12; break;
    case COMPRESSION_DEFLATE:
    case COMPRESSION_ADOBE_DEFLATE: most = kit::kDeflate; break;
    case COMPRESSION_JPEG:
    case COMPRESSION_OJPEG: most = kit::JpegBlockBytes(pixelBytes); break;
    // At 1728 pixels of 1 bit a row is 216 bytes, and 8 rows to a byte give 1728 decoded bytes for
    // one.
    case COMPRESSION_CCITTRLE:
    case COMPRESSION_CCITTRLEW:
    case COMPRESSION_CCITTFAX3:
    case COMPRESSION_CCITTFAX4: most = kit::Expansion{8 * kit::PackedRowBytes(page.width, page.bits), 1}; break;
    default: return true;
    }
    // fileBytes covers the whole source, so other pages and tags count too and the test leans
    // towards accepting.
    return kit::DataCanHold(kit::PackedRowBytes(page.width, uint64_t(page.bits) * page.samples) * page.height,
                            fileBytes, most);
}

bool Fail(UINT error)
{
    _is6_SetLastError(error);
    return false;
}

} // namespace

// Reads the tags without decoding pixels. The TIFF is taken to start at the source's position,
// which is not restored, so seek back before the next call.
BOOL _is6_GetTIFFDims(HISSRC source, UINT* width, UINT* height, UINT* bitsPerPixel, KitResolution* resolution,
                      UINT pageIndex)
{
    if (!source) return Fail(IS_ERR_BADPARAM);
    OpenTiff tiff(source);
    Page page;
    if (UINT error = ReadPage(tiff.get(), pageIndex, page)) return Fail(error);
    if (width) *width = page.width;
    if (height) *height = page.height;
    if (bitsPerPixel) *bitsPerPixel = UINT(page.bits) * page.samples;
    if (resolution) {
        float x = 0, y = 0;
        uint16_t unit = RESUNIT_INCH;
        // Both values must be present, else the caller gets zeros and IS6_RES_TIFF_NONE.
        if (TIFFGetField(tiff.get(), TIFFTAG_XRESOLUTION, &x) && TIFFGetField(tiff.get(), TIFFTAG_YRESOLUTION, &y)) {
            TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_RESOLUTIONUNIT, &unit);
            *resolution = KitResolution{double(x), double(y), unit};
        } else {
            *resolution = KitResolution{0, 0, IS6_RES_TIFF_NONE};
        }
    }
    _is6_SetLastError(IS_ERR_OK);
    return TRUE;
}

UINT _is6_GetTIFFPageCount(HISSRC source)
{
    if (!source) {
        _is6_SetLastError(IS_ERR_BADPARAM);
        return 0;
    }
    OpenTiff tiff(source);
    // A count of 0 means failure, with the reason in the last error.
    const UINT pages = tiff.get() ? UINT(TIFFNumberOfDirectories(tiff.get())) : 0;
    _is6_SetLastError(pages ? IS_ERR_OK : IS_ERR_BADTIFF);
    return pages;
}

HGLOBAL _is6_ReadTIFF(HISSRC source, UINT* width, UINT* height, UINT bitsPerPixel, RGBQUAD* palette, UINT pageIndex,
                      UINT flags)
{
    if (!source) return kit::FailNull(IS_ERR_BADPARAM);
    OpenTiff tiff(source);
    Page page;
    Picture picture;
    UINT error = ReadPage(tiff.get(), pageIndex, page);
    // Needs the tags from ReadPage and has to precede the readers, which allocate the full
    // picture.
    if (!error && !FitsData(tiff.get(), page, source->Size())) error = IS_ERR_BADTIFF;
    if (!error) {
        error = page.Indexed() ? ReadIndexed(tiff.get(), page, picture)
                : page.PlainRgb() ? ReadPlainRgb(tiff.get(), page, picture)
                                  : ReadThroughRgba(tiff.get(), page, picture);
    }
    if (error) return kit::FailNull(error);
    return picture.Deliver(bitsPerPixel, width, height, palette);
}
