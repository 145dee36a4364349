// The BMP reader on files that other programs write: ImageMagick (BMP3 at
// 1, 4, 8 and 24 bits, and RLE8) and Pillow (1, 8, 24 and 32 bits). Our
// decode equals the writer's own decode pixel for pixel.

#include "exchange/BmpReader.h"

#include "PeerTools.h"
#include "common/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace bmp_reader_peer_test {

using Bytes = std::vector<BYTE>;

// A row of 13 pixels takes 2 bytes at 1 bit, 7 at 4 bits, 13 at 8 bits and 39 at 24 bits, stored
// as 4, 8, 16 and 40. Unequal sides also expose swapped dimensions.
constexpr int kWidth = 13, kHeight = 7; // odd width: every depth pads its rows

// A PPM picture of `colours` distinct colours in a diagonal pattern.
std::string Ppm(int colours)
{
    std::string out = "P6\n" + std::to_string(kWidth) + " " + std::to_string(kHeight) + "\n255\n";
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // The index steps by 3 along a row and by 5 down a column, so a shifted or flipped row
            // does not match its neighbour.
            const int k = (x * 3 + y * 5) % colours;
            // 53 has no factor in common with 256, so different indices give different reds and no
            // two colours coincide.
            out += char(k * 53 % 256);
            out += char(k * 97 % 256);
            // With two colours the blue is 0 or 255, which makes the picture black and (53, 97,
            // 255), two colours far apart.
            out += char(colours == 2 ? k * 255 : k * 31 % 256);
        }
    return out;
}

// A file that cannot be opened gives an empty vector, which the size checks in the tests then
// catch.
Bytes FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Decoded {
    Bytes pixels;
    int width = 0, height = 0;
    // Starts at a value that is not the 0 expected of a good read, so a status that was not filled
    // in cannot pass.
    DWORD status = 99;
};

// Uses a new reader for each file, so no state carries over, and takes the status after the load
// that sets it.
Decoded Ours(const std::string& path)
{
    CBmpReader reader;
    Decoded d;
    d.pixels = reader.LoadDIB(CString::FromUtf8(path), &d.width, &d.height);
    d.status = reader.m_status;
    return d;
}

TEST(BmpReaderPeer, ImageMagickFiles)
{
    ScratchFolder folder;
    struct Case {
        const char* name;
        int colours;
        std::vector<std::string> options;
        int bits, compression;
    };
    // The colour counts steer the depth: 2 fit into 1 bit, 16 into 4 bits, and 40 need 8. The
    // 40-colour palette picture is written both uncompressed and run-length coded, so the two can
    // differ only in their coding.
    const Case cases[] = {
        {"m1.bmp", 2, {"-type", "Palette"}, 1, 0},
        {"m4.bmp", 16, {"-type", "Palette"}, 4, 0},
        {"m8.bmp", 40, {"-type", "Palette", "-compress", "None"}, 8, 0},
        {"m24.bmp", 40, {"-type", "TrueColor"}, 24, 0},
        {"rle8.bmp", 40, {"-type", "Palette", "-compress", "RLE"}, 8, 1},
    };
    for (const Case& c : cases) {
        const std::string source = folder.Child(std::to_string(c.colours) + ".ppm");
        folder.WriteFile(std::to_string(c.colours) + ".ppm", Ppm(c.colours));
        const std::string bmp = folder.Child(c.name);
        // ImageMagick applies its options in order, so they stand between input and output. The
        // BMP3 prefix fixes the header version, on which the offsets checked below depend.
        std::vector<std::string> args = {"/usr/bin/convert", source};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back("BMP3:" + bmp);
        RunPeer("imagemagick", args);
        const Bytes file = FileBytes(bmp);
        // A file header of 14 bytes and an info header of 40 come before any palette or pixels.
        ASSERT_GT(file.size(), 54u) << c.name;
        // Byte 28 is the low byte of the bit count and byte 30 that of the compression, where 1
        // means RLE8. This makes sure the peer wrote the variant that the case is meant to cover.
        EXPECT_EQ(file[28], c.bits) << c.name;
        EXPECT_EQ(file[30], c.compression) << c.name;

        // The raw output has no header and no row padding, just R, G, B from the top row down: 13
        // × 7 × 3 = 273 bytes to compare with ours.
        RunPeer("imagemagick", {"/usr/bin/convert", bmp, "-depth", "8", "rgb:" + bmp + ".rgb"});
        const Decoded ours = Ours(bmp);
        EXPECT_EQ(ours.status, 0u) << c.name;
        EXPECT_EQ(ours.width, kWidth);
        EXPECT_EQ(ours.height, kHeight);
        EXPECT_EQ(ours.pixels, FileBytes(bmp + ".rgb")) << c.name;
    }
}

TEST(BmpReaderPeer, PillowFiles)
{
    ScratchFolder folder;
    folder.WriteFile("source.ppm", Ppm(40));
    // Saves the picture in four modes, then opens each file again and stores its decoded RGB
    // bytes. Comparing with the reopened file matters for the 1-bit picture, whose pixels no
    // longer equal the source.
    static const char kScript[] =
        "import sys\n"
        "from PIL import Image\n"
        "folder = sys.argv[1]\n"
        "source = Image.open(folder + '/source.ppm').convert('RGB')\n"
        "for name, picture in (('p1', source.convert('1')), ('p8', source.quantize(64)),\n"
        "                      ('p24', source), ('p32', source.convert('RGBA'))):\n"
        "    picture.save(folder + '/' + name + '.bmp')\n"
        "    decoded = Image.open(folder + '/' + name + '.bmp').convert('RGB')\n"
        "    open(folder + '/' + name + '.rgb', 'wb').write(decoded.tobytes())\n";
    // With -c the first argument after the script is sys.argv[1], here the folder.
    RunPeer("python3-pil", {"/usr/bin/python3", "-c", kScript, folder.Path()});
    struct Case {
        const char* name;
        int bits;
    };
    for (const Case& c : {Case{"p1", 1}, Case{"p8", 8}, Case{"p24", 24}, Case{"p32", 32}}) {
        const std::string bmp = folder.Child(std::string(c.name) + ".bmp");
        const Bytes file = FileBytes(bmp);
        ASSERT_GT(file.size(), 54u) << c.name;
        // Confirms that the mode chosen in the script led to the intended depth.
        EXPECT_EQ(file[28], c.bits) << c.name;
        const Decoded ours = Ours(bmp);
        EXPECT_EQ(ours.status, 0u) << c.name;
        EXPECT_EQ(ours.pixels, FileBytes(folder.Child(std::string(c.name) + ".rgb"))) << c.name;
    }
}

}  // namespace bmp_reader_peer_test
