// The image export routine: the source from the document, sizes, the BMP
// depths chosen by the colour count, GIF transparency, the save dialog and
// its cancel, resolutions, the negative mask, failures and the colour text.

#include "ExportFixture.h"

#include "exchange/ExportHexText.h"
#include "platform/framework/Profile.h"
#include "platform/imaging/KitFiles.h"

#include <gtest/gtest.h>

#include <fstream>

namespace image_export_test {

using doctest::Messages;

// A file that cannot be opened gives an empty vector, which the tests use to show that nothing was
// written.
std::vector<BYTE> FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Reads four bytes with the lowest first, as BMP headers store them: 36 00 00 00 in hex is 54.
// Each byte is widened before the shift, since a high byte moved by 24 in a plain int would reach
// the sign bit. The caller makes sure that at + 3 lies inside the file.
uint32_t U32(const std::vector<BYTE>& b, size_t at)
{
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

// The file read back through the kit at 24 or 32 bits.
std::vector<BYTE> Decoded(const std::string& path, int type, UINT bits = 24)
{
    CISImageEx image;
    // Set before LoadFile, so that the alpha channel is not lost while loading.
    image.keepAlpha = bits == 32;
    // Any failure gives an empty vector, so a comparison with real pixels fails and a broken file
    // cannot pass.
    if (image.LoadFile(CString::FromUtf8(path), type) != IS_ERR_OK) return {};
    if (image.bitCount != bits && (bits == 24 ? image.ConvertTo24() : image.ConvertTo32()) != IS_ERR_OK) return {};
    // The bits belong to the local image and go with it, so they are copied out.
    return std::vector<BYTE>(image.GetBits(), image.GetBits() + image.ByteCount());
}

TEST_F(ExportTest, SameSizeIsAnExactCopyAndSizeZeroMeansTheSource)
{
    SetCapture(7, 5);
    dialog.Settings.FormatIndex = kExportPng;
    dialog.Settings.OutputWidth = 7;
    dialog.Settings.OutputHeight = 5;
    // PNG loses nothing, so equal bytes mean that the same size bypassed the resize filter.
    EXPECT_EQ(Decoded(Export("same.png"), IS_TYPE_PNG), doc.OutputImage);
    // One zero is enough to drop both sizes: the height of 3 is ignored, and the source's 7 × 5 is
    // written back into the settings.
    dialog.Settings.OutputWidth = 0;
    dialog.Settings.OutputHeight = 3;
    EXPECT_EQ(Decoded(Export("zero.png"), IS_TYPE_PNG), doc.OutputImage);
    EXPECT_EQ(dialog.Settings.OutputWidth, 7);
    EXPECT_EQ(dialog.Settings.OutputHeight, 5);
    // A larger size goes through the filter.
    dialog.Settings.OutputWidth = 10;
    dialog.Settings.OutputHeight = 7;
    for (int filter = 0; filter <= 4; ++filter) {
        dialog.Settings.ResizeFilter = filter;
        // Only the byte count is checked, 10 × 7 × 3 = 210, as the pixel values depend on the
        // filter.
        EXPECT_EQ(Decoded(Export("larger.png"), IS_TYPE_PNG).size(), size_t(10 * 7 * 3)) << filter;
    }
    EXPECT_TRUE(Messages().empty());
}

TEST_F(ExportTest, TheColourCountChoosesTheBmpDepth)
{
    // Fifteen pixels, three of them white, so there are few enough colours for a palette of 16.
    // The odd width leaves half a byte unused in each 4-bit row.
    SetCapture(5, 3); // odd width
    dialog.Settings.FormatIndex = kExportBmp;
    struct Case {
        int choice, numCol, bits, colours;
        const char16_t* title;
    };
    // Choice 1 always takes 256 colours and ignores the 5. Choice 2 goes by the number: 16 is the
    // last that fits 4 bits, 17 needs 8, and 300 is held to 256. The titles are compared letter by
    // letter, "8bit" for choice 1 and "8-bit" for choice 2.
    for (const Case& c : {Case{0, 64, 24, 0, u"Export True Color BMP"}, Case{1, 5, 8, 256, u"Export 8bit BMP"},
                          Case{2, 16, 4, 16, u"Export 4-bit BMP"}, Case{2, 17, 8, 17, u"Export 8-bit BMP"},
                          Case{2, 300, 8, 256, u"Export 8-bit BMP"}}) {
        dialog.Settings.ColoursChoice = c.choice;
        dialog.Settings.NumberOfColours = c.numCol;
        // No dithering, because it could spread colours between pixels and the exact comparison
        // below would not hold.
        dialog.Settings.DitherChoice = 0;
        const std::vector<BYTE> file = FileBytes(Export("c.bmp"));
        // The two BMP headers take 14 + 40 = 54 bytes, so the reads at 28 and 46 are inside the
        // file.
        ASSERT_GT(file.size(), 54u) << c.numCol;
        // Byte 28 holds the bits per pixel, and the four bytes from 46 the number of palette
        // colours, 0 for true colour.
        EXPECT_EQ(file[28], c.bits) << c.numCol;
        EXPECT_EQ(U32(file, 46), uint32_t(c.colours)) << c.numCol;
        EXPECT_EQ(requests.back().title, CString(c.title));
        // Fourteen colours fit every palette: the pixels come back exactly.
        EXPECT_EQ(Decoded(answer_, IS_TYPE_BMP), doc.OutputImage) << c.numCol;
        if (c.bits == 4) {
            // Rows of (5 + 1) / 2 bytes padded to 4 in the file; the last pixel's low nibble is 0.
            const uint32_t offset = U32(file, 10);
            // Five pixels fill two bytes and the high half of a third, so the byte at + 2 carries
            // the unused nibble. The rows lie 4 bytes apart.
            for (int row = 0; row < 3; ++row) EXPECT_EQ(file[offset + row * 4 + 2] & 0x0F, 0) << row;
        }
    }
    // The setting is remembered as it was entered: 300 stays 300 although the palette stopped at
    // 256.
    EXPECT_EQ(AfxGetAppProfile().GetProfileInt(u"Export", u"NumCol", 0), 300u);
}

TEST_F(ExportTest, GifTransparentOnlyWhenThePaletteKeepsTheBackground)
{
    SetCapture(4, 4);
    dialog.Settings.FormatIndex = kExportGif;
    dialog.Settings.ColoursChoice = kColours256;
    dialog.Settings.GifTransparent = 1;
    std::vector<BYTE> file = FileBytes(Export("t.gif"));
    ASSERT_GT(file.size(), 6u);
    // Transparency needs the 89a version of GIF, so the signature alone tells whether a
    // transparent index was written.
    EXPECT_EQ(std::string(file.begin(), file.begin() + 6), "GIF89a");
    // A background the quantiser did not keep: no transparent index.
    dialog.Settings.BackgroundColour = RGB(1, 2, 3);
    dialog.PrepareSource();
    file = FileBytes(Export("n.gif"));
    EXPECT_EQ(std::string(file.begin(), file.begin() + 6), "GIF87a");
    // Without "Transparent" there is none either.
    dialog.Settings.BackgroundColour = 0xFFFFFF;
    dialog.Settings.GifTransparent = 0;
    file = FileBytes(Export("o.gif"));
    EXPECT_EQ(std::string(file.begin(), file.begin() + 6), "GIF87a");
    // GIF with 24 bit writes nothing.
    dialog.Settings.ColoursChoice = kColours24Bit;
    // Neither a file nor a message: the combination is passed over silently.
    EXPECT_TRUE(FileBytes(Export("none.gif")).empty());
    EXPECT_TRUE(Messages().empty());
}

TEST_F(ExportTest, CancelWritesNothingAndKeepsThePaths)
{
    SetCapture(3, 3);
    // A second candidate for the starting folder, so the test can tell that the last export path
    // wins over the stored one.
    AfxGetAppProfile().WriteProfileString(u"Export", u"Path", u"/earlier/folder");
    // The name has two dots to show that only the last extension is exchanged: "old name.v2.png"
    // becomes "old name.v2.jpg".
    dialog.LastExportPath = CString::FromUtf8(folder.Path()) + u"\\old name.v2.png";
    dialog.Settings.FormatIndex = kExportJpeg;
    Cancel();
    dialog.PrepareSource();
    dialog.ExportImage(1);
    ASSERT_EQ(requests.size(), 1u);
    // The last export path's folder exists: it is where the dialog opens, with the name's new extension.
    EXPECT_EQ(requests[0].initialFolder, CString::FromUtf8(folder.Path()));
    EXPECT_EQ(requests[0].fileName, CString(u"old name.v2.jpg"));
    EXPECT_EQ(requests[0].title, CString(u"Export"));
    EXPECT_EQ(AfxGetAppProfile().GetProfileString(u"Export", u"Path", u""), CString(u"/earlier/folder"));
    EXPECT_EQ(dialog.LastExportPath, CString::FromUtf8(folder.Path()) + u"\\old name.v2.png");
    EXPECT_TRUE(Messages().empty());

    // The same dialog now gets an answer. The whole path is kept in LastExportPath, but the
    // profile takes only the folder.
    const std::string path = Export("chosen.jpg");
    EXPECT_EQ(dialog.LastExportPath, CString::FromUtf8(path));
    EXPECT_EQ(AfxGetAppProfile().GetProfileString(u"Export", u"Path", u""), CString::FromUtf8(folder.Path()));
}

TEST_F(ExportTest, DpiSetsPngAndJpegResolutions)
{
    SetCapture(4, 2);
    struct Case {
        int setDpi;
        double pngPerMetre;
    };
    // PNG counts pixels per metre. 300 dpi is 300 / 0.0254 = 11811 rounded, and 2835 is 72 dpi,
    // used when no resolution is set.
    for (const Case& c : {Case{0, 2835}, Case{1, 11811}}) {
        dialog.Settings.SetDpi = c.setDpi;
        dialog.Settings.DpiValue = 300;
        dialog.Settings.FormatIndex = kExportPng;
        HISSRC png = _is6_OpenFileSourceW(CString::FromUtf8(Export("r.png")));
        KitResolution resolution;
        ASSERT_TRUE(_is6_GetPNGDims(png, nullptr, nullptr, nullptr, nullptr, &resolution));
        _is6_CloseSource(png);
        EXPECT_EQ(resolution.x, c.pngPerMetre);
        EXPECT_EQ(resolution.y, c.pngPerMetre);
        EXPECT_EQ(resolution.unit, UINT(IS6_RES_PNG_PER_METRE));
    }
    // SetDpi is still 1 from the last round of the loop, so the JPEG must carry the 300 too, here
    // per inch and without conversion.
    dialog.Settings.FormatIndex = kExportJpeg;
    HISSRC jpeg = _is6_OpenFileSourceW(CString::FromUtf8(Export("r.jpg")));
    KitResolution resolution;
    UINT bits = 0;
    ASSERT_TRUE(_is6_GetJPGDims(jpeg, nullptr, nullptr, &bits, &resolution));
    _is6_CloseSource(jpeg);
    EXPECT_EQ(resolution.x, 300);
    EXPECT_EQ(resolution.unit, UINT(IS6_RES_JPG_PER_INCH));
    EXPECT_EQ(bits, 24u);
    dialog.Settings.Grayscale = 1;
    jpeg = _is6_OpenFileSourceW(CString::FromUtf8(Export("g.jpg")));
    ASSERT_TRUE(_is6_GetJPGDims(jpeg, nullptr, nullptr, &bits, nullptr));
    _is6_CloseSource(jpeg);
    // A grey JPEG has one channel of 8 bits where the colour one has three.
    EXPECT_EQ(bits, 8u);
}

TEST_F(ExportTest, TransparentPngAndItsNegativeMask)
{
    SetCapture(3, 2);
    dialog.Settings.FormatIndex = kExportPngTransparent;
    for (int negative : {0, 1}) {
        dialog.Settings.NegativeMask = negative;
        // Asking for 32 bits keeps the alpha, which 24 would drop.
        const std::vector<BYTE> rgba = Decoded(Export("t.png"), IS_TYPE_PNG, 32);
        ASSERT_EQ(rgba.size(), 3u * 2 * 4);
        // Column 0 is the background colour: transparent, and opaque under the negative mask.
        EXPECT_EQ(rgba[3], negative ? 255 : 0);
        // The second pixel starts at byte 4, so its alpha is byte 7. It is not background and must
        // be the opposite of the first.
        EXPECT_EQ(rgba[4 + 3], negative ? 0 : 255);
        // The mask changes only the alpha: the red of the second pixel is the source's own under
        // both settings.
        EXPECT_EQ(rgba[4], doc.OutputImage[3]);
    }
}

TEST_F(ExportTest, MeasuringWritesThePreviewFileAndShowsItsSize)
{
    SetCapture(6, 4);
    dialog.Settings.FormatIndex = kExportJpeg;
    dialog.Settings.QualitySlider = 80;
    dialog.Settings.SharpenSlider = 40;
    dialog.PrepareSource();
    // With 0 the image is only measured; with 1 it is exported. Hence no save dialog may have been
    // asked for.
    dialog.ExportImage(0);
    EXPECT_TRUE(requests.empty());
    EXPECT_EQ(dialog.JpegQuality, 80);
    // Only the start and the end of the text are compared, as the number between them depends on
    // the encoder.
    EXPECT_EQ(dialog.InfoText.Left(11), CString(u"File Size: "));
    EXPECT_EQ(dialog.InfoText.Right(30), CString(u" kB,   Quality: 80 (Sharpened)"));
    EXPECT_EQ(dialog.Preview.width, 6u);
    EXPECT_EQ(dialog.Preview.height, 4u);
    EXPECT_FALSE(FileBytes(CExportDlg::MeasureFilePath().ToUtf8()).empty());

    dialog.Settings.FormatIndex = kExportGif;
    dialog.Settings.ColoursChoice = kColoursCount;
    dialog.Settings.NumberOfColours = 8;
    dialog.Settings.GifTransparent = 1;
    dialog.Settings.SharpenSlider = 0;
    // The source prepared for the JPEG is used again; the format, palette and sharpening are read
    // afresh from the settings.
    dialog.ExportImage(0);
    EXPECT_EQ(dialog.InfoText.Right(3), CString(u" kB"));
    // The preview needs a fourth channel to show the transparent colour.
    EXPECT_EQ(dialog.Preview.bitCount, 32u);
    EXPECT_EQ(dialog.Preview.GetBits()[3], 0); // the white corner is the transparent colour
    EXPECT_TRUE(Messages().empty());
}

TEST_F(ExportTest, AWriterFailureInExportModeIsShown)
{
    SetCapture(3, 3);
    for (int format : {kExportJpeg, kExportPng, kExportBmp, kExportPngTransparent, kExportGif}) {
        // Emptied for each format, so that exactly one message can be expected every time.
        Messages().clear();
        dialog.Settings.FormatIndex = format;
        // GIF writes nothing with 24 bit and would then report no failure, so a palette is chosen
        // for all formats.
        dialog.Settings.ColoursChoice = kColours256;
        answer_ = folder.Child("missing/folder/x.img");
        dialog.PrepareSource();
        dialog.ExportImage(1);
        ASSERT_EQ(Messages().size(), 1u) << format;
        if (format == kExportGif) EXPECT_EQ(Messages()[0], CString(u"Error saving GIF file"));
        else EXPECT_FALSE(Messages()[0].IsEmpty());
    }
}

TEST_F(ExportTest, NoSourceDoesNothing)
{
    // Without SetCapture the document holds no output picture, and the dialog has to be given the
    // document by hand. The export must then stop before it asks for a file name.
    dialog.Document = &doc;
    doc.EditMode = 0;
    dialog.PrepareSource();
    dialog.ExportImage(1);
    EXPECT_TRUE(requests.empty());
    EXPECT_TRUE(Messages().empty());
}

TEST(ExportHexText, DigitsColoursAndFilter)
{
    struct Digit {
        const char16_t* text;
        int value;
    };
    // Only the capitals count as letters here; a lower-case letter, one past F and an empty text
    // all give 0.
    for (const Digit& d : {Digit{u"A", 10}, Digit{u"F", 15}, Digit{u"7", 7}, Digit{u"a", 0}, Digit{u"G", 0},
                           Digit{u"", 0}})
        EXPECT_EQ(ParseHexDigit(d.text), d.value) << CString(d.text).ToUtf8();
    EXPECT_EQ(HexDigitText(12), CString(u"C"));
    EXPECT_EQ(HexDigitText(9), CString(u"9"));
    // A value too large for one hex digit comes out as its decimal text.
    EXPECT_EQ(HexDigitText(16), CString(u"16"));
    EXPECT_EQ(ParseHexColor(u"12FF34"), RGB(0x12, 0xFF, 0x34));
    // Missing digits count as 0, so the single third digit is the high half of green: F0. The
    // lower-case f counts as F here, although ParseHexDigit alone gives 0 for a lower-case letter.
    EXPECT_EQ(ParseHexColor(u"12f"), RGB(0x12, 0xF0, 0));
    EXPECT_EQ(ParseHexColor(u""), RGB(0, 0, 0));
    // Whatever is not a digit or a capital from A to F turns into F, the lower-case a included.
    // All seven characters stay, so the filter does not limit the length.
    EXPECT_EQ(FilterHexText(u"12zz34a"), CString(u"12FF34F"));
    // Red is written first although it is the lowest byte of the COLORREF.
    EXPECT_EQ(ColorToHex(RGB(0x12, 0xFF, 0x34)), CString(u"12FF34"));
    EXPECT_EQ(ColorToHex(0xFFFFFF), CString(u"FFFFFF"));
}

TEST(ExportSource, EditModeRendersTheDrawingWithItsAlpha)
{
    CVistrelDoc doc;
    // Edit mode makes the source the rendered drawing, not the captured output picture.
    doc.EditMode = 1;
    CExportDlg dialog;
    dialog.Document = &doc;
    // No canvas: no source.
    doc.CanvasSize = CSize(0, 0);
    dialog.PrepareSource();
    EXPECT_EQ(dialog.SourceWidth, 0);
    doc.CanvasSize = CSize(8, 6);
    dialog.Document = &doc;
    dialog.Settings.FormatIndex = kExportPng;
    dialog.Settings.BackgroundColour = RGB(10, 20, 30);
    // The source is worked out only by this call, so it is repeated after each change of settings
    // below.
    dialog.PrepareSource();
    // Both sizes are asserted first, because the checks below read the buffers directly.
    ASSERT_GT(dialog.SourceWidth, 0);
    ASSERT_GT(dialog.SourceHeight, 0);
    // An empty drawing: all background, opaque, or transparent for transparent PNG.
    EXPECT_EQ(dialog.SourceMask.Data()[0], 255);
    EXPECT_EQ(dialog.SourceRGB.Data()[0], 10);
    EXPECT_EQ(dialog.SourceRGB.Data()[2], 30);
    dialog.Settings.FormatIndex = kExportPngTransparent;
    dialog.PrepareSource();
    EXPECT_EQ(dialog.SourceMask.Data()[0], 0);
    // The mask alone, negative: the empty background is 255.
    dialog.Settings.FormatIndex = kExportPng;
    dialog.Settings.AlphaMaskOnly = 1;
    dialog.Settings.NegativeMask = 1;
    dialog.PrepareSource();
    EXPECT_EQ(dialog.SourceRGB.Data()[0], 255);
    // Colour correction maps each channel through its table.
    dialog.Settings.FormatIndex = kExportPng;
    // The mask picture has to go off again, or the source would hold mask values and not the
    // colours to be corrected.
    dialog.Settings.AlphaMaskOnly = 0;
    dialog.Settings.UseColourCorrection = 1;
    // Only red gets a gamma other than 1.0, so red must move away from 10 while green keeps its
    // 20, which shows that the channels have separate tables.
    dialog.ColourTables.SetGamma(2.0, 1.0, 1.0);
    dialog.PrepareSource();
    EXPECT_NE(dialog.SourceRGB.Data()[0], 10);
    EXPECT_EQ(dialog.SourceRGB.Data()[1], 20);
}

}  // namespace image_export_test
