/*
 * Drives CISImageEx saving and loading through real files in a scratch folder, and checks pixels,
 * detected type, depth, resolution and error codes. Most tests follow one path: a picture is made
 * by ispic::Make, written by SaveFile, read by LoadFile into a fresh object and compared by
 * ispic::Difference. keepAlpha must be set before the call it should affect, since it decides
 * whether a load yields 24 or 32 bits. Where SaveFile or LoadFile would hide what is being tested,
 * the _is6_ kit functions are called directly on the same file, with each opened source or
 * destination closed again.
 */
#include "raster/ISImageEx.h"

#include "ISImageExPictures.h"
#include "common/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace is_image_ex_file_test {

using ispic::Kind;

// One file type with the picture stored in it. The tolerance goes to ispic::Difference: the two
// JPEG types are lossy and get 6 and 3, while the rest must come back exactly.
struct RoundTrip {
    int type;
    Kind kind;
    int tolerance;
};

class ISImageExFileTest : public ::testing::TestWithParam<RoundTrip> {
protected:
    // GoogleTest builds a new fixture for each parameter, so a type never meets a file that
    // another type wrote under the same name.
    ScratchFolder folder;
};

// Every type and depth written, read back by content alone (an extension the
// table does not know), normalised to 24 bits or to 32 under keepAlpha.
TEST_P(ISImageExFileTest, RoundTripKeepsPixelsAndDetectsTheType)
{
    const RoundTrip& c = GetParam();
    // The kind of picture alone decides the alpha path: Rgba sets keepAlpha on both the saving and
    // the loading side and expects 32 bits; other kinds expect 24.
    const bool alpha = c.kind == Kind::Rgba;
    CISImageEx image;
    ispic::Make(image, c.kind);
    image.keepAlpha = alpha;
    const CString path = folder.ChildC("picture.img");
    ASSERT_EQ(image.SaveFile(path, c.type), 0u);
    EXPECT_EQ(image.bitCount, alpha ? 32u : 24u) << "saving never changes the image";

    EXPECT_EQ(CISImageEx::GuessImageFileType(path), c.type);
    CISImageEx loaded;
    loaded.keepAlpha = alpha;
    ASSERT_EQ(loaded.LoadFile(path), 0u);
    // The type is that of the file and not of the pixels in memory: an 8-bit or 1-bit file still
    // reports its own type after its pixels were widened to 24 bits.
    EXPECT_EQ(loaded.fileType, c.type);
    EXPECT_EQ(loaded.hasAlpha, alpha);
    EXPECT_TRUE(loaded.filePath == path);
    EXPECT_EQ(ispic::Difference(loaded, image, c.tolerance), "");
}

// The number in the test name is the type value, and GoogleTest demands unique names, so a type
// can stand in this list only once. The zero tolerance for the 8-bit types holds only while the
// Colours picture fits a palette of 256 entries without loss.
INSTANTIATE_TEST_SUITE_P(
    EveryType, ISImageExFileTest,
    ::testing::Values(RoundTrip{IS_TYPE_JPEG, Kind::Colours, 6}, RoundTrip{IS_TYPE_JPEG_GREY, Kind::Grey, 3},
                      RoundTrip{IS_TYPE_BMP, Kind::Colours, 0}, RoundTrip{IS_TYPE_BMP_8, Kind::Colours, 0},
                      RoundTrip{IS_TYPE_PCX, Kind::Colours, 0}, RoundTrip{IS_TYPE_PCX_8, Kind::Colours, 0},
                      RoundTrip{IS_TYPE_PNG, Kind::Colours, 0}, RoundTrip{IS_TYPE_PNG_RGBA, Kind::Rgba, 0},
                      RoundTrip{IS_TYPE_PNG_8, Kind::Colours, 0}, RoundTrip{IS_TYPE_TIFF, Kind::Colours, 0},
                      RoundTrip{IS_TYPE_TIFF_8, Kind::Colours, 0}, RoundTrip{IS_TYPE_TIFF_32, Kind::Rgba, 0},
                      RoundTrip{IS_TYPE_TGA, Kind::Colours, 0}, RoundTrip{IS_TYPE_TGA_8, Kind::Colours, 0},
                      RoundTrip{IS_TYPE_TGA_32, Kind::Rgba, 0}, RoundTrip{IS_TYPE_PSD, Kind::Colours, 0},
                      RoundTrip{IS_TYPE_PSD_8, Kind::Colours, 0}, RoundTrip{IS_TYPE_WBMP, Kind::BlackWhite, 0},
                      RoundTrip{IS_TYPE_TIFF_1, Kind::BlackWhite, 0}, RoundTrip{IS_TYPE_PNG_1, Kind::BlackWhite, 0},
                      RoundTrip{IS_TYPE_BMP_1, Kind::BlackWhite, 0}, RoundTrip{IS_TYPE_GIF, Kind::Colours, 0}),
    [](const ::testing::TestParamInfo<RoundTrip>& info) { return "Type" + std::to_string(info.param.type); });

class ISImageExFiles : public ::testing::Test {
protected:
    ScratchFolder folder;

    // Looks at the directory itself, so a file left under any name counts, not just the one a test
    // asked for.
    bool FolderIsEmpty() const { return std::filesystem::is_empty(folder.Path()); }
};

// Content is tried first: a PNG named .jpg loads as PNG. For unrecognised bytes the extension
// picks the type, so the same text fails as a bad parameter under .xyz but as a bad JPEG under
// .JPG.
TEST_F(ISImageExFiles, ContentDecidesAndTheExtensionOnlyWhereTheKitKnowsNothing)
{
    CISImageEx image;
    ispic::Make(image, Kind::Colours);
    const CString png = folder.ChildC("really-a-png.jpg");
    ASSERT_EQ(image.SaveFile(png, IS_TYPE_PNG), 0u);
    CISImageEx loaded;
    ASSERT_EQ(loaded.LoadFile(png), 0u);
    EXPECT_EQ(loaded.fileType, IS_TYPE_PNG);

    folder.WriteFile("noise.xyz", "not a picture at all");
    folder.WriteFile("noise.JPG", "not a picture at all");
    EXPECT_EQ(loaded.LoadFile(folder.ChildC("noise.xyz")), UINT(IS_ERR_BADPARAM));
    // The object held the PNG loaded above, so this also shows that a failed load empties the
    // image instead of keeping the earlier picture.
    EXPECT_TRUE(loaded.IsEmpty());
    // The capital extension is taken as JPEG, whose reader then refuses the bytes.
    EXPECT_EQ(CISImageEx::GuessImageFileType(folder.ChildC("noise.JPG")), IS_TYPE_JPEG);
    EXPECT_EQ(loaded.LoadFile(folder.ChildC("noise.JPG")), UINT(IS_ERR_BADJPG));

    EXPECT_EQ(loaded.LoadFile(CString()), UINT(IS_ERR_FILEOPEN));
    // A file that cannot be opened gives the unknown type even though .png is a known extension;
    // the name is not used as a fallback here.
    EXPECT_EQ(CISImageEx::GuessImageFileType(folder.ChildC("missing.png")), IS_TYPE_UNKNOWN);

    // Pure name lookups; none of these files exist. Letter case is ignored and only the last
    // extension counts, so a.jpg.bak gives 27, the answer for names without a known extension. The
    // dot in folder.d/name belongs to the folder and must not be taken for one.
    const struct {
        const char16_t* path;
        int type;
    } extensions[] = {{u"a.BMP", IS_TYPE_BMP},   {u"a.wbm", IS_TYPE_WBMP},  {u"a.Wbmp", IS_TYPE_WBMP},
                      {u"a.tga", IS_TYPE_TGA},   {u"a.JPEG", IS_TYPE_JPEG}, {u"a.tif", IS_TYPE_TIFF},
                      {u"a.TIFF", IS_TYPE_TIFF}, {u"a.pcx", IS_TYPE_PCX},   {u"a.gif", IS_TYPE_GIF},
                      {u"a.png", IS_TYPE_PNG},   {u"a.wmf", IS_TYPE_WMF},   {u"a.emf", IS_TYPE_EMF},
                      {u"a.psd", IS_TYPE_PSD},   {u"a.jpg.bak", 27},        {u"folder.d/name", 27},
                      {u"name", 27}};
    for (const auto& e : extensions)
        EXPECT_EQ(CISImageEx::FileTypeFromExtension(e.path), e.type) << CString(e.path).ToUtf8();
}

TEST_F(ISImageExFiles, AlphaIsDroppedUnlessKept)
{
    CISImageEx image;
    ispic::Make(image, Kind::Rgba);
    image.keepAlpha = true;
    const CString path = folder.ChildC("alpha.png");
    ASSERT_EQ(image.SaveFile(path, IS_TYPE_PNG), 0u); // type 6 under keepAlpha writes RGBA
    EXPECT_EQ(CISImageEx::GuessImageFileType(path), IS_TYPE_PNG_RGBA);

    CISImageEx loaded;
    // keepAlpha is left at its default here, which drops the alpha channel. The same object is
    // then loaded again with it set, so the second load must also replace the depth and the
    // hasAlpha left by the first.
    ASSERT_EQ(loaded.LoadFile(path), 0u);
    EXPECT_EQ(loaded.bitCount, 24u);
    EXPECT_FALSE(loaded.hasAlpha);
    EXPECT_NE(loaded.GetRGBBits(), nullptr);
    loaded.keepAlpha = true;
    ASSERT_EQ(loaded.LoadFile(path), 0u);
    EXPECT_EQ(loaded.bitCount, 32u);
    EXPECT_TRUE(loaded.hasAlpha);
    EXPECT_EQ(ispic::Difference(loaded, image), "");
}

TEST_F(ISImageExFiles, SavingRefusesWhatItCannotWriteAndLeavesNoFile)
{
    CISImageEx image;
    const CString noExtension = folder.ChildC("picture");
    // The image is still empty at this point, so a valid extension does not help. The later calls
    // have a picture and fail on the name or type instead.
    EXPECT_EQ(image.SaveFile(folder.ChildC("empty.png")), UINT(IS_ERR_BADPARAM));
    ispic::Make(image, Kind::Colours);
    EXPECT_EQ(image.SaveFile(noExtension), UINT(IS_ERR_BADPARAM));
    EXPECT_EQ(image.SaveFile(folder.ChildC("photo.pcd"), IS_TYPE_PCD), IS_ERR_UNSUPPORTED);
    EXPECT_EQ(image.SaveFile(folder.ChildC("eight.img"), 8), UINT(IS_ERR_BADPARAM));
    // Must come before drawing.wmf is written below, as that file would make the folder non-empty.
    EXPECT_TRUE(FolderIsEmpty());

    // A placeable header with nothing behind it: damaged as a metafile and as a Photo CD.
    folder.WriteFile("drawing.wmf", std::string("\xD7\xCD\xC6\x9A", 4) + std::string(40, '\0'));
    CISImageEx loaded;
    EXPECT_EQ(loaded.LoadFile(folder.ChildC("drawing.wmf")), UINT(IS_ERR_BADWMF));
    // An explicit type overrides detection: the same bytes now go to the Photo CD reader, and the
    // error changes from a bad metafile to a read failure.
    EXPECT_EQ(loaded.LoadFile(folder.ChildC("drawing.wmf"), IS_TYPE_PCD), UINT(IS_ERR_FILEREAD));
    EXPECT_TRUE(loaded.IsEmpty());
}

// Metafiles written from a picture load back as that picture, at its size.
TEST_F(ISImageExFiles, MetafilesRoundTrip)
{
    CISImageEx image;
    ispic::Make(image, Kind::Colours);
    for (const char* name : {"drawing.wmf", "drawing.emf"}) {
        const CString path = folder.ChildC(name);
        ASSERT_EQ(image.SaveFile(path), 0u) << name;
        CISImageEx loaded;
        ASSERT_EQ(loaded.LoadFile(path), 0u) << name;
        // "drawing." is eight characters long, so name[8] is the first letter of the extension, w
        // or e.
        EXPECT_EQ(loaded.fileType, name[8] == 'w' ? IS_TYPE_WMF : IS_TYPE_EMF);
        EXPECT_EQ(ispic::Difference(loaded, image), "") << name;
    }
}

// Written at the resolution set on the image, read back in the units each format keeps.
TEST_F(ISImageExFiles, ResolutionGoesThroughEachFormatsUnits)
{
    // x is the expected file resolution in the given unit. For PNG and BMP, 150 per inch becomes
    // 5906 whole pixels per metre, which is 59.06 per centimetre.
    const struct {
        int type;
        double x;
        int unit;
    } cases[] = {
        {IS_TYPE_JPEG, 150, IS_UNIT_INCH},
        {IS_TYPE_TIFF, 150, IS_UNIT_INCH},
        {IS_TYPE_PNG, 59.06, IS_UNIT_CM}, // 150 x 39.37 = 5905.5 per metre, kept whole
        {IS_TYPE_BMP, 59.06, IS_UNIT_CM},
        {IS_TYPE_PCX, 300, IS_UNIT_NONE}, // formats without a resolution record
        {IS_TYPE_TGA, 300, IS_UNIT_NONE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        CISImageEx image;
        ispic::Make(image, Kind::Colours);
        image.SetDPI(150);
        const CString path = folder.ChildC("dpi.img");
        ASSERT_EQ(image.SaveFile(path, c.type), 0u);
        CISImageEx loaded;
        ASSERT_EQ(loaded.LoadFile(path), 0u);
        // The margin of 0.006 absorbs floating point error but still tells rounding from
        // truncation: 5905 per metre would read as 59.05, which is 0.01 away.
        EXPECT_NEAR(loaded.fileXResolution, c.x, 0.006);
        EXPECT_NEAR(loaded.fileYResolution, c.x, 0.006);
        EXPECT_EQ(loaded.fileResolutionUnit, c.unit);
        // dpiX holds the file resolution cut to a whole number, so 59.06 gives 59 while
        // fileXResolution keeps the fraction.
        EXPECT_EQ(loaded.dpiX, std::trunc(c.x));
        EXPECT_EQ(loaded.dpiUnit, c.unit);
    }
}

TEST_F(ISImageExFiles, PngKeepsPixelsPerMetreAndCentimetres)
{
    CISImageEx image;
    ispic::Make(image, Kind::Colours);
    image.SetDPI(72);
    const CString tiff = folder.ChildC("at72.tif"), png = folder.ChildC("at72.png");
    ASSERT_EQ(image.SaveFile(tiff), 0u);
    CISImageEx fromTiff;
    ASSERT_EQ(fromTiff.LoadFile(tiff), 0u);
    ASSERT_EQ(fromTiff.SaveFile(png), 0u);

    // Opens the file anew at each call, so it reports the most recent save. It asks the kit for
    // the stored density, before CISImageEx converts it to centimetres.
    auto pngDensity = [&] {
        HISSRC source = _is6_OpenFileSourceW(png);
        KitResolution r;
        _is6_GetPNGDims(source, nullptr, nullptr, nullptr, nullptr, &r);
        _is6_CloseSource(source);
        return r;
    };
    EXPECT_EQ(pngDensity().x, 2835); // 72 x 39.37 = 2834.64
    EXPECT_EQ(pngDensity().unit, UINT(IS6_RES_PNG_PER_METRE));

    CISImageEx fromPng;
    ASSERT_EQ(fromPng.LoadFile(png), 0u);
    EXPECT_DOUBLE_EQ(fromPng.fileXResolution, 28.35);
    EXPECT_EQ(fromPng.fileResolutionUnit, IS_UNIT_CM);
    EXPECT_EQ(fromPng.dpiX, 28);
    ASSERT_EQ(fromPng.SaveFile(png), 0u);
    // Saving uses dpiX and not fileXResolution: 28 per centimetre times 100 gives 2800, so the
    // 0.35 lost on loading does not return.
    EXPECT_EQ(pngDensity().x, 2800);
}

// The height is stretched by the whole part of the ratio of the resolutions. 300 over 150 is 2, so
// 100 rows become 200; 300 over 260 is about 1.15, which counts as 1 and leaves 100 rows instead
// of 115.
TEST_F(ISImageExFiles, TiffPixelsOfUnequalSidesAreMadeSquare)
{
    const struct {
        double yResolution;
        UINT loadedHeight;
    } cases[] = {{150, 200}, {260, 100}};
    for (const auto& c : cases) {
        for (int type : {IS_TYPE_TIFF, IS_TYPE_TIFF_8}) {
            SCOPED_TRACE(type);
            CISImageEx image;
            ispic::Make(image, Kind::Colours, 100, 100);
            image.dpiX = 300;
            image.dpiY = c.yResolution;
            image.dpiUnit = IS_UNIT_INCH;
            const CString path = folder.ChildC("aspect.tif");
            ASSERT_EQ(image.SaveFile(path, type), 0u);
            CISImageEx loaded;
            ASSERT_EQ(loaded.LoadFile(path), 0u);
            EXPECT_EQ(loaded.width, 100u);
            EXPECT_EQ(loaded.height, c.loadedHeight);
            EXPECT_EQ(loaded.bitCount, 24u);
            EXPECT_EQ(loaded.fileType, type);
        }
    }
}

// The decoder takes the smallest of the scales 1/8, 1/4, 1/2 and 1/1 whose result is still larger
// than the preview window. For 400 by 300, half size only equals the window, so the full size is
// used. A zero on either side means no window.
TEST_F(ISImageExFiles, JpegPreviewsDecodeAtAReducedScale)
{
    CISImageEx image;
    ispic::Make(image, Kind::Colours, 800, 600);
    const CString path = folder.ChildC("large.jpg");
    ASSERT_EQ(image.SaveFile(path), 0u);
    const struct {
        int previewWidth, previewHeight;
        UINT width, height;
    } cases[] = {
        {64, 48, 100, 75},    // 1/8
        {150, 100, 200, 150}, // 1/4
        {200, 200, 400, 300}, // 1/2: a quarter is not larger than the window
        {400, 300, 800, 600}, // 1/1
        {0, 0, 800, 600},     // no window
        {0, 48, 800, 600},
    };
    for (const auto& c : cases) {
        CISImageEx loaded;
        loaded.SetPreviewSize(c.previewWidth, c.previewHeight);
        ASSERT_EQ(loaded.LoadFile(path), 0u);
        EXPECT_EQ(loaded.width, c.width) << c.previewWidth;
        EXPECT_EQ(loaded.height, c.height) << c.previewWidth;
        EXPECT_EQ(loaded.loadedWidth, c.width);
    }
    // The scale does not stay behind for the next reader of any JPEG.
    UINT w = 0, h = 0;
    HISSRC source = _is6_OpenFileSourceW(path);
    HGLOBAL block = _is6_ReadJPG(source, &w, &h, 24, 0);
    _is6_CloseSource(source);
    // The pixel block returned by the kit belongs to the caller; only the size written to w is
    // needed here.
    GlobalFree(block);
    EXPECT_EQ(w, 800u);
}

TEST_F(ISImageExFiles, SavingAsAPaletteTypeLeavesTheImageAsItIs)
{
    CISImageEx image;
    ispic::Make(image, Kind::Colours);
    CISImageEx before;
    // The copy is taken before saving, so that a palette reduction done on the image itself would
    // show up as a difference.
    before.CopyFrom(image);
    const CString path = folder.ChildC("eight.bmp");
    ASSERT_EQ(image.SaveFile(path, IS_TYPE_BMP_8), 0u);
    EXPECT_EQ(ispic::Difference(image, before), "");
    HISSRC source = _is6_OpenFileSourceW(path);
    UINT bits = 0;
    // The depth is asked of the file's header through the kit, because LoadFile would widen the
    // pixels to 24 bits and hide it.
    _is6_GetBMPDims(source, nullptr, nullptr, &bits, nullptr);
    _is6_CloseSource(source);
    EXPECT_EQ(bits, 8u);
}


// Under keepAlpha every format that stores alpha keeps it, whichever of its
// types the caller names.
TEST_F(ISImageExFiles, AlphaIsKeptForEveryFormatThatStoresIt)
{
    CISImageEx image;
    ispic::Make(image, Kind::Rgba);
    const struct {
        const char* name;
        int type;
        // Writes the 32-bit file straight through the kit, so the test of loading does not depend
        // on how SaveFile treats alpha. The lambdas capture nothing and therefore convert to this
        // plain function pointer.
        UINT (*write)(HISDEST, const CISImageEx&);
    } formats[] = {
        {"a.bmp", IS_TYPE_BMP, [](HISDEST d, const CISImageEx& i) { return _is6_WriteBMP(d, i.GetRGBABits(), i.width, i.height, 32, i.RowBytes(), 0, nullptr, nullptr, 0); }},
        {"a.tif", IS_TYPE_TIFF, [](HISDEST d, const CISImageEx& i) { return _is6_WriteTIFF(d, i.GetRGBABits(), i.width, i.height, 32, i.RowBytes(), nullptr, 1, nullptr, 0); }},
        {"a.tga", IS_TYPE_TGA, [](HISDEST d, const CISImageEx& i) { return _is6_WriteTGA(d, i.GetRGBABits(), i.width, i.height, 32, i.RowBytes(), nullptr, nullptr, 0); }},
        {"a.psd", IS_TYPE_PSD, [](HISDEST d, const CISImageEx& i) { return _is6_WritePSD(d, i.GetRGBABits(), i.width, i.height, 32, i.RowBytes(), nullptr, 0); }},
    };
    for (const auto& f : formats) {
        const CString path = folder.ChildC(f.name);
        HISDEST dest = _is6_OpenFileDestW(path, 0);
        ASSERT_NE(dest, nullptr);
        EXPECT_GT(f.write(dest, image), 0u) << f.name;
        // The destination has to be closed successfully before the load below reads the same path.
        ASSERT_TRUE(_is6_CloseDest(dest)) << f.name;
        CISImageEx loaded;
        loaded.keepAlpha = true;
        // The type named is the format's plain one, not its 32-bit variant, and the alpha must
        // still arrive.
        ASSERT_EQ(loaded.LoadFile(path, f.type), 0u) << f.name;
        EXPECT_EQ(loaded.bitCount, 32u) << f.name;
        EXPECT_TRUE(loaded.hasAlpha) << f.name;
        EXPECT_EQ(ispic::Difference(loaded, image), "") << f.name;
    }
}

// A bottom-up B, G, R, A picture saved as JPEG goes to the encoder as it
// lies; the file is byte for byte the one its R, G, B copy gives, at every
// size, quality, sampling and scan order.
TEST_F(ISImageExFiles, JpegFromBgraIsTheFileOfItsRgbCopy)
{
    auto bytes = [](const CString& path) {
        std::ifstream in(std::filesystem::u8path(path.ToUtf8()), std::ios::binary);
        return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    struct Case {
        UINT w, h;
        int quality;
        int fullChroma;
        int progressive;
    };
    // The sizes cover a single pixel, whole 16 by 16 JPEG blocks (64 by 48) and sides that end
    // inside a block, such as 17 by 9, where the encoder has to pad. Full chroma and progressive
    // are tried apart and together.
    const Case cases[] = {{1, 1, 98, 0, 0}, {17, 9, 98, 0, 0}, {64, 48, 75, 0, 0},
                          {33, 65, 98, 1, 0}, {40, 30, 90, 0, 1}, {129, 7, 50, 1, 1}};
    for (const Case& c : cases) {
        std::vector<BYTE> bgra(size_t(c.w) * c.h * 4);
        // Seeding from the size keeps the noise repeatable: 17 by 9 starts from 17 x 131 + 9 =
        // 2236. The 32-bit arithmetic wraps, and the top byte is used because the low bits of such
        // a generator repeat quickly. Alpha bytes are noise too, so any influence of alpha on the
        // direct path would change the file.
        uint32_t state = c.w * 131 + c.h;
        for (BYTE& b : bgra) {
            state = state * 1664525u + 1013904223u;
            b = BYTE(state >> 24);
        }
        CISImageEx writer;
        writer.jpegQuality = c.quality;
        writer.fullChroma = c.fullChroma;
        writer.progressive = c.progressive;
        const CString direct = folder.ChildC("direct.jpg"), copied = folder.ChildC("copied.jpg");
        ASSERT_EQ(writer.SaveBGRA(direct, IS_TYPE_JPEG, bgra.data(), c.w, c.h), 0u);
        CISImageEx copy;
        // The encoder settings belong to each object, so they are set on both; a difference here
        // would change the bytes for a reason other than the pixel order.
        copy.jpegQuality = c.quality;
        copy.fullChroma = c.fullChroma;
        copy.progressive = c.progressive;
        ASSERT_EQ(copy.FromBGRA(bgra.data(), c.w, c.h), 0u);
        ASSERT_EQ(copy.bitCount, 24u);
        ASSERT_EQ(copy.SaveFile(copied, IS_TYPE_JPEG), 0u);
        const std::vector<char> a = bytes(direct), b = bytes(copied);
        // Two files that could not be read would both give empty vectors and compare equal.
        EXPECT_FALSE(a.empty());
        EXPECT_TRUE(a == b) << c.w << " x " << c.h << " quality " << c.quality;
    }
}

}  // namespace is_image_ex_file_test
