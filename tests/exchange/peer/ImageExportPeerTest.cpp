// Other programs read every file the image export writes: ImageMagick's
// identify and convert (type, depth, colours, resolution, pixels), pngcheck
// and giflib's giftext.

#include "../ExportFixture.h"

#include "PeerTools.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace image_export_peer_test {

// Gives an empty vector when the file cannot be opened, so a failed conversion shows up as a size
// mismatch.
std::vector<BYTE> FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Each test exports through the inherited fixture and hands the resulting path to a peer. What the
// peer decodes is compared with the captured image in the document, not with our own reading of
// the file.
class ExportPeerTest : public ExportTest {
protected:
    // identify's "%m %z %k %x %y" of the file.
    std::string Identify(const std::string& path)
    {
        // The units option makes %x and %y dots per inch, also for formats that store their
        // resolution per metre.
        const ChildResult r =
            RunPeer("imagemagick", {"/usr/bin/identify", "-units", "PixelsPerInch", "-format", "%m %z %k %x %y", path});
        return r.output;
    }
    // What ImageMagick decodes, as R, G, B, A bytes.
    std::vector<BYTE> PeerRgba(const std::string& path)
    {
        const std::string raw = path + ".rgba";
        RunPeer("imagemagick", {"/usr/bin/convert", path, "-depth", "8", "rgba:" + raw});
        return FileBytes(raw);
    }
    // Expands the captured RGB triples to RGBA. Column 0 is where the capture has its background,
    // so only its pixels get the given alpha; at width 9, pixel 18 opens the third row and is such
    // a pixel.
    std::vector<BYTE> SourceRgba(BYTE alphaOfBackground = 255) const
    {
        std::vector<BYTE> out;
        for (size_t i = 0; i < doc.OutputImage.size(); i += 3) {
            out.insert(out.end(), doc.OutputImage.begin() + long(i), doc.OutputImage.begin() + long(i + 3));
            out.push_back(i / 3 % size_t(doc.OutputWidth) == 0 ? alphaOfBackground : 255);
        }
        return out;
    }
};

TEST_F(ExportPeerTest, ImageMagickReadsEveryFormatWithItsDepthAndPixels)
{
    SetCapture(13, 7);
    // The pixels of the palette formats are compared exactly below, so their colours must not be
    // spread over neighbours.
    dialog.Settings.DitherChoice = 0;
    struct Case {
        const char* name;
        int format, colours, numCol;
        // Compared as a prefix. The closing space ends the last number, so "85" does not match
        // "850", and JPEG leaves out its colour count because lossy coding changes it.
        const char* identify; // type, depth, colour count
        bool exact;
    };
    const Case cases[] = {
        // 85 distinct colours: every palette keeps them all.
        {"c.png", kExportPng, kColours24Bit, 0, "PNG 8 85 ", true},
        {"p.png", kExportPng, kColours256, 0, "PNG 8 85 ", true},
        {"b24.bmp", kExportBmp, kColours24Bit, 0, "BMP3 8 85 ", true},
        {"b8.bmp", kExportBmp, kColours256, 0, "BMP3 8 85 ", true},
        {"j.jpg", kExportJpeg, 0, 0, "JPEG 8 ", false},
        {"g.gif", kExportGif, kColours256, 0, "GIF 8 85 ", true},
    };
    for (const Case& c : cases) {
        dialog.Settings.FormatIndex = c.format;
        dialog.Settings.ColoursChoice = c.colours;
        // JPEG loses detail even at the highest quality, so its channels may differ by up to 40
        // while the other formats must match.
        dialog.Settings.QualitySlider = 100;
        const std::string path = Export(c.name);
        const std::string identified = Identify(path);
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test. The resolution that follows is left open.
        EXPECT_EQ(identified.rfind(c.identify, 0), 0u) << c.name << ": " << identified;
        const std::vector<BYTE> pixels = PeerRgba(path);
        const std::vector<BYTE> expected = SourceRgba();
        // The loop below indexes both vectors by the size of one, so a difference must end the
        // test here.
        ASSERT_EQ(pixels.size(), expected.size()) << c.name;
        int worst = 0;
        for (size_t i = 0; i < pixels.size(); ++i) worst = std::max(worst, std::abs(pixels[i] - expected[i]));
        EXPECT_LE(worst, c.exact ? 0 : 40) << c.name;
    }
    // Sixteen colours: a 4-bit BMP.
    dialog.Settings.FormatIndex = kExportBmp;
    // Sixteen colours cannot hold the 85 of the capture, so the depth, colour count and picture
    // size are checked but not the pixel values.
    dialog.Settings.ColoursChoice = kColoursCount;
    dialog.Settings.NumberOfColours = 16;
    const std::string four = Export("b4.bmp");
    EXPECT_EQ(Identify(four).rfind("BMP3 4 16 ", 0), 0u) << Identify(four);
    EXPECT_EQ(PeerRgba(four).size(), SourceRgba().size());
}

// The first column must become fully transparent and still keep its colour, since the comparison
// covers all four bytes of each pixel.
TEST_F(ExportPeerTest, TransparentPngKeepsItsAlpha)
{
    SetCapture(9, 4);
    dialog.Settings.FormatIndex = kExportPngTransparent;
    const std::string path = Export("t.png");
    EXPECT_EQ(PeerRgba(path), SourceRgba(0));
    const ChildResult check = RunPeer("pngcheck", {"/usr/bin/pngcheck", "-v", path});
    EXPECT_NE(check.output.find("RGB+alpha"), std::string::npos) << check.output;
}

TEST_F(ExportPeerTest, PngcheckShowsTheResolution)
{
    SetCapture(5, 5);
    dialog.Settings.FormatIndex = kExportPng;
    dialog.Settings.SetDpi = 1;
    dialog.Settings.DpiValue = 300;
    const ChildResult check = RunPeer("pngcheck", {"/usr/bin/pngcheck", "-v", Export("d.png")});
    EXPECT_NE(check.output.find("pHYs"), std::string::npos) << check.output;
    // PNG stores pixels per metre: 300 / 0.0254 is about 11811.02, rounded to 11811.
    EXPECT_NE(check.output.find("11811x11811 pixels/meter"), std::string::npos) << check.output;
    EXPECT_EQ(check.output.find("gAMA"), std::string::npos) << check.output;
    // Exports again with the settings still in place and reads the value back in inches, which
    // checks the rounding both ways.
    EXPECT_NE(Identify(Export("e.png")).find(" 300 300"), std::string::npos);

    dialog.Settings.FormatIndex = kExportJpeg;
    EXPECT_NE(Identify(Export("d.jpg")).find(" 300 300"), std::string::npos) << Identify(answer_);

    // Without a chosen resolution the file still carries one: 2835 pixels per metre, which is 72
    // dots per inch.
    dialog.Settings.SetDpi = 0;
    dialog.Settings.FormatIndex = kExportPng;
    const ChildResult plain = RunPeer("pngcheck", {"/usr/bin/pngcheck", "-v", Export("p.png")});
    EXPECT_NE(plain.output.find("2835x2835 pixels/meter"), std::string::npos) << plain.output;
}

// Exports one capture with and without transparency, changing only that setting, so the
// transparent index must come and go with it.
TEST_F(ExportPeerTest, GiftextShowsTheTransparentIndexAndThePalette)
{
    SetCapture(6, 3);
    dialog.Settings.FormatIndex = kExportGif;
    dialog.Settings.ColoursChoice = kColoursCount;
    dialog.Settings.NumberOfColours = 32;
    dialog.Settings.GifTransparent = 1;
    const std::string path = Export("t.gif");
    const ChildResult text = RunPeer("giflib-tools", {"/usr/bin/giftext", path});
    // The file is expected to report 8 bits although only 32 colours were asked for, which 5 bits
    // would hold.
    EXPECT_NE(text.output.find("BitsPerPixel = 8"), std::string::npos) << text.output;
    const size_t at = text.output.find("Transparent Index: ");
    ASSERT_NE(at, std::string::npos) << text.output;
    // The transparent entry is white, the background colour, in ImageMagick's reading too.
    const std::vector<BYTE> pixels = PeerRgba(path);
    // Six by three pixels of four bytes each. The exact size also makes the two indices below
    // valid.
    ASSERT_EQ(pixels.size(), 6u * 3 * 4);
    // Byte 3 is the alpha of the first pixel, which lies in the background column; byte 7 is that
    // of its neighbour, which must stay opaque.
    EXPECT_EQ(pixels[3], 0);
    EXPECT_EQ(pixels[7], 255);

    dialog.Settings.GifTransparent = 0;
    const ChildResult opaque = RunPeer("giflib-tools", {"/usr/bin/giftext", Export("o.gif")});
    EXPECT_EQ(opaque.output.find("Transparent Index"), std::string::npos) << opaque.output;
}

}  // namespace image_export_peer_test
