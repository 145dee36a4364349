// Files of the engine's image object: a round trip through every type it
// writes, detection by content and by extension, what a refused save leaves,
// resolution, reduced JPEG decoding, the pictures with alpha and 16-bit PNGs.

#include "ISImageExTestSupport.h"

#include "common/ScratchFolder.h"
#include "platform/imaging/ImagingKit.h"

#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace is_image_ex_files_test {

using namespace isimagetest;

// Blocks is the coloured test picture; Mono holds only black and white, so the one-bit types can
// return it unchanged.
enum class Picture { Blocks, Mono };

// One row per writable type. The type is both passed to the save and expected back from detection
// on load.
struct RoundTrip {
    int type;
    const char* file;
    Picture picture;
    // Largest channel difference allowed; lossy types are compared in the
    // middle of each block only.
    int tolerance;
    // Set when the file holds luminance only, so Expected converts the block colour to grey before
    // comparing.
    bool grey;
};

// Tolerance 0 on the palette types demands that reducing the blocks to a palette loses no colour.
// Only the two JPEG rows allow a difference.
const RoundTrip kRoundTrips[] = {
    {CISImageEx::typeJpeg, "colour.jpg", Picture::Blocks, 24, false},
    {CISImageEx::typeJpegGrey, "grey.jpg", Picture::Blocks, 24, true},
    {CISImageEx::typeBmp, "rgb.bmp", Picture::Blocks, 0, false},
    {CISImageEx::typeBmp8, "palette.bmp", Picture::Blocks, 0, false},
    {CISImageEx::typePcx, "rgb.pcx", Picture::Blocks, 0, false},
    {CISImageEx::typePcx8, "palette.pcx", Picture::Blocks, 0, false},
    {CISImageEx::typePng, "rgb.png", Picture::Blocks, 0, false},
    {CISImageEx::typePng8, "palette.png", Picture::Blocks, 0, false},
    {CISImageEx::typeTiff, "rgb.tif", Picture::Blocks, 0, false},
    {CISImageEx::typeTiff8, "palette.tif", Picture::Blocks, 0, false},
    {CISImageEx::typeTga, "rgb.tga", Picture::Blocks, 0, false},
    {CISImageEx::typeTga8, "palette.tga", Picture::Blocks, 0, false},
    {CISImageEx::typePsd, "rgb.psd", Picture::Blocks, 0, false},
    {CISImageEx::typePsd8, "palette.psd", Picture::Blocks, 0, false},
    {CISImageEx::typeWbmp, "mono.wbmp", Picture::Mono, 0, false},
    {CISImageEx::typeTiff1, "mono.tif", Picture::Mono, 0, false},
    {CISImageEx::typePng1, "mono.png", Picture::Mono, 0, false},
    {CISImageEx::typeBmp1, "mono.bmp", Picture::Mono, 0, false},
    {CISImageEx::typeGif, "palette.gif", Picture::Blocks, 0, false},
};

COLORREF Expected(const RoundTrip& trip, int x, int y)
{
    if (trip.picture == Picture::Mono) return MonoWhiteAt(x, y) ? RGB(255, 255, 255) : RGB(0, 0, 0);
    const COLORREF c = BlockColourAt(x, y);
    if (!trip.grey) return c;
    // The weights add up to 1000 and the 500 rounds to the nearest value: RGB(10, 200, 30) gives
    // 124310 / 1000 = 124.
    const BYTE g = BYTE((299 * GetRValue(c) + 587 * GetGValue(c) + 114 * GetBValue(c) + 500) / 1000);
    return RGB(g, g, g);
}


TEST(ISImageExFilesTest, EveryWrittenTypeComesBackDetectedAndEqual)
{
    ScratchFolder folder;
    for (const RoundTrip& trip : kRoundTrips) {
        SCOPED_TRACE(trip.file);
        CISImageEx original;
        if (trip.picture == Picture::Mono) MakeMono(original);
        else MakeBlocks(original);
        // The type is passed explicitly because several rows share an extension, such as the three
        // kinds of .bmp.
        ASSERT_EQ(original.SaveFile(folder.ChildC(trip.file), trip.type), 0);
        EXPECT_EQ(original.GetBits(), 24) << "saving converts a copy";

        CISImageEx loaded;
        ASSERT_EQ(loaded.LoadFile(folder.ChildC(trip.file)), 0);
        // No type is given to the load, so this checks that detection tells even the variants of
        // one format apart.
        EXPECT_EQ(loaded.m_fileType, trip.type);
        ASSERT_EQ(loaded.GetBits(), 24);
        ASSERT_EQ(loaded.GetWidth(), original.GetWidth());
        ASSERT_EQ(loaded.GetHeight(), original.GetHeight());
        int worst = 0;
        for (int y = 0; y < loaded.GetHeight(); ++y)
            for (int x = 0; x < loaded.GetWidth(); ++x) {
                // Offsets 4 to 11 within a block. JPEG smears colour across block edges, so pixels
                // near them are left out for lossy types.
                const bool middle = x % kBlock >= 4 && x % kBlock < 12 && y % kBlock >= 4 && y % kBlock < 12;
                if (trip.tolerance == 0 || middle)
                    worst = std::max(worst, ChannelDistance(PixelAt(loaded, x, y), Expected(trip, x, y)));
            }
        EXPECT_LE(worst, trip.tolerance);
    }
}

TEST(ISImageExFilesTest, MetafilesComeBackAsTheirPicturesAndPhotoCdIsReadOnly)
{
    ScratchFolder folder;
    CISImageEx image;
    MakeBlocks(image);
    // The neutral extension .out gives no hint of the format, so the load has to recognise the
    // metafile by its content.
    for (int type : {CISImageEx::typeWmf, CISImageEx::typeEmf}) {
        SCOPED_TRACE(type);
        ASSERT_EQ(image.SaveFile(folder.ChildC("picture.out"), type), 0);
        CISImageEx loaded;
        ASSERT_EQ(loaded.LoadFile(folder.ChildC("picture.out")), 0);
        EXPECT_EQ(loaded.GetWidth(), image.GetWidth());
        EXPECT_EQ(loaded.GetHeight(), image.GetHeight());
        for (int y = kBlock / 2; y < image.GetHeight(); y += kBlock)
            for (int x = kBlock / 2; x < image.GetWidth(); x += kBlock)
                EXPECT_EQ(ChannelDistance(PixelAt(loaded, x, y), BlockColourAt(x, y)), 0);
    }
    // The metafile written above must go first, or the check that the refused Photo CD save
    // creates nothing would find the old file.
    std::filesystem::remove(folder.Child("picture.out"));
    EXPECT_EQ(image.SaveFile(folder.ChildC("picture.out"), CISImageEx::typePhotoCd), int(IS_ERR_UNSUPPORTED));
    EXPECT_FALSE(std::filesystem::exists(folder.Child("picture.out")));
    // A file named as a metafile that the kit does not recognise is taken for one, and is damaged.
    folder.WriteFile("drawing.wmf", "not a picture at all");
    EXPECT_EQ(image.LoadFile(folder.ChildC("drawing.wmf")), int(IS_ERR_BADWMF));
    // The blocks made at the start are gone: a failed load leaves the object empty instead of
    // keeping the former picture.
    EXPECT_FALSE(image.HasPixels());
}

TEST(ISImageExFilesTest, ContentWinsOverTheExtensionWhichDecidesOnlyForUnknownContent)
{
    ScratchFolder folder;
    CISImageEx image;
    MakeBlocks(image);
    // The explicit type beats the .JPG extension on saving, which yields the mislabelled file the
    // load below needs.
    ASSERT_EQ(image.SaveFile(folder.ChildC("really-a-png.JPG"), CISImageEx::typePng), 0);
    CISImageEx loaded;
    ASSERT_EQ(loaded.LoadFile(folder.ChildC("really-a-png.JPG")), 0);
    EXPECT_EQ(loaded.m_fileType, CISImageEx::typePng);
    EXPECT_EQ(PixelAt(loaded, 20, 20), BlockColourAt(20, 20));

    folder.WriteFile("broken.png", "not a picture at all");
    // Unrecognised content falls back to the extension, so the PNG reader is tried and its own
    // error comes back.
    EXPECT_EQ(loaded.LoadFile(folder.ChildC("broken.png")), int(IS_ERR_BADPNG));
    EXPECT_FALSE(loaded.HasPixels());
    folder.WriteFile("broken.xyz", "not a picture at all");
    // Neither content nor extension names a type, so no reader is chosen at all.
    EXPECT_EQ(loaded.LoadFile(folder.ChildC("broken.xyz")), CISImageEx::resultBadArgument);
    EXPECT_EQ(loaded.LoadFile(folder.ChildC("missing.png")), CISImageEx::resultBadArgument);
    // With the type given there is nothing to detect, so the load gets as far as opening the file
    // and reports that error; the line above fails already at detection.
    EXPECT_EQ(loaded.LoadFile(folder.ChildC("missing.png"), CISImageEx::typePng), int(IS_ERR_FILEOPEN));
    EXPECT_EQ(loaded.LoadFile(CString()), CISImageEx::resultEmpty);

    // Case does not matter, only the last extension counts, and a dot in a folder name is ignored.
    // A missing or unknown extension gives 22.
    const struct {
        const char* path;
        int type;
    } extensions[] = {{"a.JPEG", 0}, {"dir.png/a.Tiff", 8}, {"b.wbm", 16}, {"c.WBMP", 16}, {"d.gif", 21},
                      {"e.emf", 13}, {"f.psd", 14},         {"g.pcx", 4},   {"noextension", 22}, {"h.jpg.bak", 22}};
    for (const auto& e : extensions)
        EXPECT_EQ(CISImageEx::FileTypeFromExtension(CString(e.path)), e.type) << e.path;
}

TEST(ISImageExFilesTest, ARefusedSaveLeavesTheTargetAsItWas)
{
    ScratchFolder folder;
    CISImageEx image;
    MakeBlocks(image);
    const std::string kept = "precious bytes";
    // With no type passed the extension has to supply one, and neither name does. The refusal must
    // come before the target is opened for writing, or its bytes would be lost.
    for (const char* name : {"target.xyz", "target"}) {
        folder.WriteFile(name, kept);
        EXPECT_EQ(image.SaveFile(folder.ChildC(name)), CISImageEx::resultBadArgument);
        EXPECT_EQ(folder.ReadFile(name), kept);
    }
    folder.WriteFile("target.png", kept);
    // The .png extension would be acceptable alone, so a bad explicit type must be refused and not
    // replaced by the one the extension suggests.
    for (int type : {-1, 23, int(CISImageEx::typePhotoCd)}) {
        EXPECT_NE(image.SaveFile(folder.ChildC("target.png"), type), 0) << type;
        EXPECT_EQ(folder.ReadFile("target.png"), kept) << type;
    }
    CISImageEx empty;
    // Here the name is fine and the picture is missing; the old file must survive that too.
    EXPECT_EQ(empty.SaveFile(folder.ChildC("target.png")), CISImageEx::resultBadArgument);
    EXPECT_EQ(folder.ReadFile("target.png"), kept);
}

TEST(ISImageExFilesTest, GifFromTrueColourIsQuantisedAndPaletteFilesLoadWithAlphaOnRequest)
{
    ScratchFolder folder;
    CISImageEx image;
    MakeBlocks(image);
    ASSERT_EQ(image.SaveFile(folder.ChildC("blocks.gif")), 0);
    // The palette was made for the file only, so the BMP saved next starts again from the 24-bit
    // picture.
    EXPECT_EQ(image.GetBits(), 24);
    ASSERT_EQ(image.SaveFile(folder.ChildC("blocks.bmp"), CISImageEx::typeBmp8), 0);

    CISImageEx loaded;
    // Must be set before loading, since it decides whether the pixels come out at 32 bits or 24.
    loaded.m_readWithAlpha = 1;
    ASSERT_EQ(loaded.LoadFile(folder.ChildC("blocks.bmp")), 0);
    EXPECT_EQ(loaded.m_fileType, CISImageEx::typeBmp8);
    ASSERT_EQ(loaded.GetBits(), 32);
    for (int i = 0; i < loaded.GetWidth() * loaded.GetHeight(); ++i)
        ASSERT_EQ(loaded.GetPixels()[i * 4 + 3], 255);
    EXPECT_EQ(PixelAt(loaded, 40, 20), BlockColourAt(40, 20));
}

TEST(ISImageExFilesTest, ResolutionIsReadBackInTheUnitsOfEachFormat)
{
    // Unit 2 is per inch and 3 per centimetre. The JPEG reader turns centimetres into inches, 100
    // × 2.54 = 254. PNG stores whole pixels per metre: 72 per inch is 2835 per metre, read as
    // 28.35 per centimetre. PCX does not return the resolution set here but 300 with unit 1.
    const struct {
        const char* file;
        int type;
        double x;
        double y;
        int unit;
        double readX;
        double readY;
        int readUnit;
    } cases[] = {
        {"inch.jpg", CISImageEx::typeJpeg, 200, 100, 2, 200, 100, 2},
        {"cm.jpg", CISImageEx::typeJpeg, 100, 100, 3, 254, 254, 2},
        {"cm.bmp", CISImageEx::typeBmp, 40, 40, 3, 40, 40, 3},
        {"inch.png", CISImageEx::typePng, 72, 72, 2, 28.35, 28.35, 3},
        {"inch.tif", CISImageEx::typeTiff, 150, 150, 2, 150, 150, 2},
        {"cm.tif", CISImageEx::typeTiff, 50, 50, 3, 50, 50, 3},
        {"any.pcx", CISImageEx::typePcx, 72, 72, 2, 300, 300, 1},
    };
    ScratchFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        CISImageEx image;
        MakeBlocks(image);
        image.m_writeResX = c.x;
        image.m_writeResY = c.y;
        image.m_writeResUnit = c.unit;
        ASSERT_EQ(image.SaveFile(folder.ChildC(c.file), c.type), 0);
        CISImageEx loaded;
        ASSERT_EQ(loaded.LoadFile(folder.ChildC(c.file)), 0);
        EXPECT_NEAR(loaded.m_fileResX, c.readX, 0.01);
        EXPECT_NEAR(loaded.m_fileResY, c.readY, 0.01);
        EXPECT_EQ(loaded.m_fileResUnit, c.readUnit);
        // Loading also fills the write settings, so a picture loaded and saved again carries on
        // with the resolution of its file.
        EXPECT_EQ(loaded.m_writeResX, loaded.m_fileResX);
        EXPECT_EQ(loaded.m_writeResUnit, loaded.m_fileResUnit);
    }
}

TEST(ISImageExFilesTest, TiffPixelsThatAreNotSquareAreStretchedByRows)
{
    ScratchFolder folder;
    // The horizontal resolution is 300. At 150 vertically each row counts double and 100 rows
    // become 200. At 280 the exact ratio would give 107 rows, yet the height stays 100, as it does
    // for square pixels.
    const struct {
        double y;
        int height;
    } cases[] = {{150, 200}, {280, 100}, {300, 100}};
    for (const auto& c : cases) {
        CISImageEx image;
        MakeBlocks(image, 100, 100);
        image.m_writeResX = 300;
        image.m_writeResY = c.y;
        image.m_writeResUnit = 2;
        ASSERT_EQ(image.SaveFile(folder.ChildC("aspect.tif")), 0);
        CISImageEx loaded;
        ASSERT_EQ(loaded.LoadFile(folder.ChildC("aspect.tif")), 0);
        EXPECT_EQ(loaded.GetWidth(), 100);
        EXPECT_EQ(loaded.GetHeight(), c.height) << c.y;
    }
}

TEST(ISImageExFilesTest, JpegsDecodeAtTheLargestReductionTheRequestedSizeAllows)
{
    ScratchFolder folder;
    CISImageEx image;
    ASSERT_EQ(image.Create(1000, 1000, 24), 0);
    image.FillSolid(RGB(10, 200, 30));
    ASSERT_EQ(image.SaveFile(folder.ChildC("large.jpg")), 0);
    // The decoder can shrink by 2, 4 or 8 and must not fall below the request: 100 allows 1000 / 8
    // = 125, while 300 stops at 500 because 250 would be too small. A request of 0 means full
    // size.
    const struct {
        int requested;
        int side;
    } cases[] = {{100, 125}, {300, 500}, {200, 250}, {600, 1000}, {0, 1000}};
    for (const auto& c : cases) {
        CISImageEx loaded;
        // The wanted size has to be in place before the load, as the reduction happens while
        // decoding.
        loaded.m_decodeWidth = loaded.m_decodeHeight = c.requested;
        ASSERT_EQ(loaded.LoadFile(folder.ChildC("large.jpg")), 0);
        EXPECT_EQ(loaded.GetWidth(), c.side) << c.requested;
        EXPECT_EQ(loaded.GetHeight(), c.side) << c.requested;
        // The full width is reported whatever the reduction, so callers can still learn the size
        // of the stored picture.
        EXPECT_EQ(loaded.m_jpegFullWidth, 1000);
        EXPECT_LE(ChannelDistance(PixelAt(loaded, c.side / 2, c.side / 2), RGB(10, 200, 30)), 4);
    }
}

TEST(ISImageExFilesTest, AlphaPicturesKeepTheirAlphaAndOtherDepthsWriteNothing)
{
    ScratchFolder folder;
    CISImageEx image;
    ASSERT_EQ(image.Create(3, 2, 32), 0);
    // The 24 bytes run from 5 to 235 without repeating, so swapped channels, flipped rows or
    // colours multiplied by alpha would all show.
    for (int i = 0; i < 24; ++i)
        image.GetPixels()[i] = BYTE(i * 10 + 5);
    // These two return 1 for success and 0 for failure, the reverse of SaveFile, where 0 is
    // success.
    EXPECT_EQ(image.SavePNG32(folder.ChildC("alpha.png")), 1);
    EXPECT_EQ(image.SaveTIFF32(folder.ChildC("alpha.tif")), 1);
    for (const char* name : {"alpha.png", "alpha.tif"}) {
        CISImageEx loaded;
        loaded.m_readWithAlpha = 1;
        ASSERT_EQ(loaded.LoadFile(folder.ChildC(name)), 0) << name;
        ASSERT_EQ(loaded.GetBits(), 32);
        EXPECT_EQ(std::vector<BYTE>(loaded.GetPixels(), loaded.GetPixels() + 24),
                  std::vector<BYTE>(image.GetPixels(), image.GetPixels() + 24))
            << name;
        EXPECT_EQ(loaded.m_fileResUnit, std::string(name) == "alpha.png" ? 3 : 2);
        // Both files carry the same resolution in different units: 76 per inch divided by 2.54 is
        // 29.92 per centimetre.
        EXPECT_NEAR(loaded.m_fileResX, std::string(name) == "alpha.png" ? 29.92 : 76.0, 0.01);
    }

    CISImageEx rgb;
    MakeBlocks(rgb);
    // A 24-bit picture has no alpha to keep, so the call reports 0 and creates no file.
    EXPECT_EQ(rgb.SavePNG32(folder.ChildC("none.png")), 0);
    EXPECT_EQ(rgb.SaveTIFF32(folder.ChildC("none.tif")), 0);
    EXPECT_FALSE(std::filesystem::exists(folder.Child("none.png")));
    EXPECT_FALSE(std::filesystem::exists(folder.Child("none.tif")));
}

TEST(ISImageExFilesTest, BottomUpBgraBecomesATopDownRgbaPng)
{
    ScratchFolder folder;
    // 2 × 2, bottom row first: B, G, R, A.
    const BYTE bgra[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    EXPECT_EQ(CISImageEx::SaveBGRAAsPNG(folder.ChildC("bgra.png"), bgra, 2, 2), 1);
    // The refused call uses the same path as the good one, and the load below still has to find
    // the first picture there.
    EXPECT_EQ(CISImageEx::SaveBGRAAsPng(folder.ChildC("bgra.png"), nullptr, 2, 2), 0);
    EXPECT_EQ(CISImageEx::SaveBGRAAsPNG(folder.ChildC("no-such-folder/bgra.png"), bgra, 2, 2), 0);
    CISImageEx loaded;
    loaded.m_readWithAlpha = 1;
    ASSERT_EQ(loaded.LoadFile(folder.ChildC("bgra.png")), 0);
    // The second input row comes first, and B and R change places: 9, 10, 11, 12 turns into 11,
    // 10, 9, 12. Alpha stays fourth.
    const std::vector<BYTE> rgba = {11, 10, 9, 12, 15, 14, 13, 16, 3, 2, 1, 4, 7, 6, 5, 8};
    EXPECT_EQ(std::vector<BYTE>(loaded.GetPixels(), loaded.GetPixels() + 16), rgba);
}


// Appends one PNG chunk: data length, four-letter type, data and checksum. The type must have at
// least four characters, as exactly four are copied.
void AppendChunk(std::string& png, const char* type, const std::string& data)
{
    // PNG integers are big-endian, so the highest byte is pushed first, whatever the machine's own
    // order.
    auto be32 = [&png](uLong v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            png.push_back(char((v >> shift) & 0xFF));
    };
    be32(uLong(data.size()));
    const std::string body = std::string(type, 4) + data;
    png += body;
    // The checksum covers type and data but not the length, which is why both are joined in body
    // first.
    be32(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size())));
}

// A 2 × 1 RGB PNG of 16 bits a channel, made field by field.
std::string Png16()
{
    std::string png = "\x89PNG\r\n\x1A\n";
    // The length 13 is passed because the text contains zero bytes, at the first of which a plain
    // C string would end.
    const std::string header("\0\0\0\x02\0\0\0\x01\x10\x02\0\0\0", 13);
    AppendChunk(png, "IHDR", header);
    // One filter byte, 0 for none, then six samples of two bytes, high byte first: 13 bytes for
    // the single row.
    const std::string row("\0\x12\x34\x56\x78\x9A\xBC\xFF\xFF\0\0\x80\x01", 13);
    std::vector<Bytef> packed(compressBound(uLong(row.size())));
    // Holds the buffer's capacity on the way into compress and the bytes really used afterwards;
    // only those go into the chunk.
    uLongf packedSize = uLongf(packed.size());
    compress(packed.data(), &packedSize, reinterpret_cast<const Bytef*>(row.data()), uLong(row.size()));
    AppendChunk(png, "IDAT", std::string(reinterpret_cast<const char*>(packed.data()), packedSize));
    AppendChunk(png, "IEND", "");
    return png;
}


TEST(ISImageExFilesTest, SixteenBitPngsLoadAt48BitsAndOthersAreRefused)
{
    ScratchFolder folder;
    folder.WriteFile("deep.png", Png16());
    CISImageEx image;
    ASSERT_EQ(image.LoadPNG48(folder.ChildC("deep.png")), 0);
    ASSERT_EQ(image.GetBits(), 48);
    ASSERT_EQ(image.GetWidth(), 2);
    // Two pixels of three 2-byte channels fill 12 bytes, so the six values read below lie together
    // without padding.
    ASSERT_EQ(image.GetRowBytes(), 12);
    const auto* values = reinterpret_cast<const uint16_t*>(image.GetPixels());
    // The samples are in the machine's own order now, not the file's: bytes 12 34 have become the
    // number 0x1234.
    EXPECT_EQ(std::vector<uint16_t>(values, values + 6),
              (std::vector<uint16_t>{0x1234, 0x5678, 0x9ABC, 0xFFFF, 0x0000, 0x8001}));

    CISImageEx eight;
    MakeBlocks(eight);
    ASSERT_EQ(eight.SaveFile(folder.ChildC("eight.png")), 0);
    // An 8-bit PNG is refused, not widened, and the 48-bit picture loaded before is dropped.
    EXPECT_EQ(image.LoadPNG16(folder.ChildC("eight.png")), CISImageEx::resultBadArgument);
    EXPECT_FALSE(image.HasPixels());
    EXPECT_EQ(image.LoadPNG16(folder.ChildC("missing.png")), int(IS_ERR_FILEOPEN));
}

}  // namespace is_image_ex_files_test
