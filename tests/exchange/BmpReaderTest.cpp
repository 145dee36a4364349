// The BMP reader on crafted files: every depth, both row orders, palettes
// shorter than the depth allows, run-length data and its escapes, and damage.

#include "exchange/BmpReader.h"

#include "common/ScratchFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bmp_reader_test {

using Bytes = std::vector<BYTE>;

void Put16(Bytes& out, uint32_t v)
{
    out.push_back(BYTE(v));
    out.push_back(BYTE(v >> 8));
}
void Put32(Bytes& out, uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// A file: headers, `paletteEntries` palette entries (entry i is blue i, green
// 2i, red 3i), then the pixel data.
Bytes Bmp(int width, int height, int bits, int compression, int coloursUsed, int paletteEntries, const Bytes& data)
{
    Bytes out = {'B', 'M'};
    const uint32_t offset = 54 + 4 * uint32_t(paletteEntries);
    Put32(out, offset + uint32_t(data.size()));
    Put32(out, 0);
    Put32(out, offset);
    Put32(out, 40);
    Put32(out, uint32_t(width));
    Put32(out, uint32_t(height));
    Put16(out, 1);
    Put16(out, uint32_t(bits));
    Put32(out, uint32_t(compression));
    Put32(out, uint32_t(data.size()));
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, uint32_t(coloursUsed));
    Put32(out, 0);
    for (int i = 0; i < paletteEntries; ++i) out.insert(out.end(), {BYTE(i), BYTE(2 * i), BYTE(3 * i), 0});
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// The palette colour of entry i as R, G, B.
Bytes Swatch(int i) { return {BYTE(3 * i), BYTE(2 * i), BYTE(i)}; }
Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

Bytes Cut(Bytes bytes, size_t length)
{
    bytes.resize(length);
    return bytes;
}

struct Read {
    Bytes pixels;
    int width = -1, height = -1;
    DWORD status = 99;
};

Read Load(const Bytes& file, bool rle = false)
{
    ScratchFolder folder;
    folder.WriteFile("t.bmp", std::string(file.begin(), file.end()));
    CBmpReader reader;
    Read r;
    r.pixels = rle ? reader.LoadRLE(folder.ChildC("t.bmp"), &r.width, &r.height)
                   : reader.LoadDIB(folder.ChildC("t.bmp"), &r.width, &r.height);
    r.status = reader.m_status;
    return r;
}

TEST(BmpReader, TrueColourRowsPaddedAndTurnedTopDown)
{
    // 24 bits, width 1: each row 3 bytes and one of padding; the file's first row is the bottom one.
    const Read up = Load(Bmp(1, 2, 24, 0, 0, 0, {1, 2, 3, 0, 4, 5, 6, 0}));
    EXPECT_EQ(up.status, 0u);
    EXPECT_EQ(up.width, 1);
    EXPECT_EQ(up.height, 2);
    EXPECT_EQ(up.pixels, (Bytes{6, 5, 4, 3, 2, 1}));
    // A negative height keeps the file's order and comes back positive.
    const Read down = Load(Bmp(1, -2, 24, 0, 0, 0, {1, 2, 3, 0, 4, 5, 6, 0}));
    EXPECT_EQ(down.height, 2);
    EXPECT_EQ(down.pixels, (Bytes{3, 2, 1, 6, 5, 4}));
    // 32 bits drop the fourth byte.
    EXPECT_EQ(Load(Bmp(2, 1, 32, 0, 0, 0, {1, 2, 3, 9, 4, 5, 6, 9})).pixels, (Bytes{3, 2, 1, 6, 5, 4}));
    // 16 bits are 5-5-5: white 0x7FFF gives 255, black 7.
    EXPECT_EQ(Load(Bmp(2, 1, 16, 0, 0, 0, {0xFF, 0x7F, 0, 0})).pixels, (Bytes{255, 255, 255, 7, 7, 7}));
}

// The fourth bytes of a 32-bit file come back as alpha, top-down, unless
// they are all zero (the reserved byte of most writers) or the depth has none.
TEST(BmpReader, AlphaOfThirtyTwoBitFiles)
{
    ScratchFolder folder;
    const auto alphaOf = [&](const Bytes& file) {
        folder.WriteFile("a.bmp", std::string(file.begin(), file.end()));
        CBmpReader reader;
        int w = 0, h = 0;
        std::vector<BYTE> alpha = {42};
        const Bytes rgb = reader.LoadDIB(folder.ChildC("a.bmp"), &w, &h, &alpha);
        EXPECT_EQ(reader.m_status, 0u);
        EXPECT_EQ(rgb.size(), size_t(w) * h * 3);
        return alpha;
    };
    EXPECT_EQ(alphaOf(Bmp(1, 2, 32, 0, 0, 0, {1, 2, 3, 10, 4, 5, 6, 200})), (Bytes{200, 10}));
    EXPECT_EQ(alphaOf(Bmp(1, -2, 32, 0, 0, 0, {1, 2, 3, 10, 4, 5, 6, 200})), (Bytes{10, 200}));
    EXPECT_TRUE(alphaOf(Bmp(2, 1, 32, 0, 0, 0, {1, 2, 3, 0, 4, 5, 6, 0})).empty());
    EXPECT_TRUE(alphaOf(Bmp(1, 1, 24, 0, 0, 0, {1, 2, 3, 0})).empty());
}

TEST(BmpReader, PaletteDepthsAndShortPalettes)
{
    // 1 bit: bit 7 first.
    EXPECT_EQ(Load(Bmp(3, 1, 1, 0, 0, 2, {0xA0, 0, 0, 0})).pixels, Join({Swatch(1), Swatch(0), Swatch(1)}));
    // 4 bits: high nibble first.
    EXPECT_EQ(Load(Bmp(3, 1, 4, 0, 0, 16, {0x3C, 0x50, 0, 0})).pixels, Join({Swatch(3), Swatch(12), Swatch(5)}));
    // 8 bits with colours used 0: all 256 entries.
    EXPECT_EQ(Load(Bmp(1, 1, 8, 0, 0, 256, {255, 0, 0, 0})).pixels, Swatch(255));
    // Colours used 2: two entries read; an index past them is a zero entry.
    EXPECT_EQ(Load(Bmp(2, 1, 8, 0, 2, 2, {1, 5, 0, 0})).pixels, Join({Swatch(1), Bytes{0, 0, 0}}));
}

TEST(BmpReader, DamagedAndUnusualFiles)
{
    struct Case {
        const char* what;
        Bytes file;
        DWORD status;
    };
    Bytes wrongSignature = Bmp(1, 1, 24, 0, 0, 0, {1, 2, 3, 0});
    wrongSignature[1] = 'X';
    Bytes badOffset = Bmp(1, 1, 24, 0, 0, 0, {1, 2, 3, 0});
    badOffset[10] = 0xFF;
    badOffset[11] = 0xFF;
    const Case cases[] = {
        {"second byte not M", wrongSignature, 6},
        {"three bytes", {'B', 'M', 0}, 3},
        {"short info header", Cut(Bmp(1, 1, 24, 0, 0, 0, {}), 30), 3},
        {"width 0", Bmp(0, 1, 24, 0, 0, 0, {}), 0},
        {"negative width", Bmp(-4, 1, 24, 0, 0, 0, {}), 0},
        {"rows cut short", Bmp(2, 2, 24, 0, 0, 0, {1, 2, 3, 4, 5, 6, 0, 0}), 3},
        {"palette cut short", Cut(Bmp(1, 1, 8, 0, 0, 256, {}), 100), 3},
        {"depth 12", Bmp(1, 1, 12, 0, 0, 0, {0, 0, 0, 0}), 6},
        {"depth 64", Bmp(1, 1, 64, 0, 0, 0, {0, 0, 0, 0}), 6},
        {"bit fields", Bmp(1, 1, 16, 3, 0, 0, {0, 0, 0, 0}), 6},
        {"RLE8 at 4 bits", Bmp(1, 1, 4, 1, 0, 16, {0, 1}), 6},
        {"data offset past the end", badOffset, 6},
        {"a huge picture", Bmp(0x7FFFFFFF, 0x7FFFFFFF, 24, 0, 0, 0, {}), 1},
        {"RLE with a negative height", Bmp(2, -1, 8, 1, 0, 2, {0, 1}), 6},
        {"RLE with 300 colours", Bmp(2, 1, 8, 1, 300, 0, {0, 1}), 6},
    };
    for (const Case& c : cases) {
        const Read r = Load(c.file);
        EXPECT_EQ(r.status, c.status) << c.what;
        EXPECT_TRUE(r.pixels.empty()) << c.what;
        EXPECT_EQ(r.width, 0) << c.what;
        EXPECT_EQ(r.height, 0) << c.what;
    }
    CBmpReader reader;
    int w = -1, h = -1;
    EXPECT_TRUE(reader.LoadDIB(CString(), &w, &h).empty());
    EXPECT_EQ(reader.m_status, 5u);
    EXPECT_TRUE(reader.LoadDIB(u"/nonexistent/file.bmp", &w, &h).empty());
    EXPECT_EQ(reader.m_status, 2u);
    // The run-length reader called on an uncompressed file.
    EXPECT_EQ(Load(Bmp(1, 1, 24, 0, 0, 0, {1, 2, 3, 0}), true).status, 7u);
}

TEST(BmpReader, RunLengthEightBits)
{
    // Bottom row: a run of 2 × index 1, a literal run of 3 (1 pad byte); end
    // of line; top row: delta right 1, then index 4 once; end of bitmap; junk after.
    const Bytes data = {2, 1, 0, 3, 7, 8, 9, 0, 0, 0, 0, 2, 1, 0, 1, 4, 0, 1, 0xEE, 0xEE};
    const Read r = Load(Bmp(5, 2, 8, 1, 16, 16, data));
    ASSERT_EQ(r.status, 0u);
    EXPECT_EQ(r.width, 5);
    EXPECT_EQ(r.height, 2);
    const Bytes zero = {0, 0, 0};
    EXPECT_EQ(r.pixels,
              Join({zero, Swatch(4), zero, zero, zero, Swatch(1), Swatch(1), Swatch(7), Swatch(8), Swatch(9)}));

    struct Case {
        const char* what;
        Bytes data;
        DWORD status;
    };
    const Case cases[] = {
        {"no end-of-bitmap code", {2, 1}, 3},
        {"pixels above the top", {0, 0, 0, 0, 1, 1, 0, 1}, 6},
        {"a delta left of the picture", {0, 2, 0xFF, 0, 0, 1}, 6},
        {"a delta below the picture", {0, 2, 0, 0xFF, 0, 1}, 6},
        {"a delta above the top", {0, 2, 0, 2, 0, 1}, 6},
        {"a literal cut short", {0, 4, 1, 2}, 3},
    };
    for (const Case& c : cases) EXPECT_EQ(Load(Bmp(5, 1, 8, 1, 16, 16, c.data)).status, c.status) << c.what;

    // Runs and literals past the row's end (word padding of some writers) are cut at the edge.
    const Bytes five = Join({Swatch(1), Swatch(1), Swatch(1), Swatch(1), Swatch(1)});
    EXPECT_EQ(Load(Bmp(5, 1, 8, 1, 16, 16, {6, 1, 0, 1})).pixels, five);
    EXPECT_EQ(Load(Bmp(5, 1, 8, 1, 16, 16, {4, 1, 0, 3, 1, 2, 3, 0, 0, 1})).pixels, five);
}

TEST(BmpReader, RunLengthFourBits)
{
    // A run of 3 alternating nibbles 1, 2, 1; a literal of 3 (two bytes, padded); end of bitmap.
    const Bytes data = {3, 0x12, 0, 3, 0x34, 0x50, 0, 1};
    const Read r = Load(Bmp(6, 1, 4, 2, 0, 16, data));
    ASSERT_EQ(r.status, 0u);
    EXPECT_EQ(r.pixels, Join({Swatch(1), Swatch(2), Swatch(1), Swatch(3), Swatch(4), Swatch(5)}));
}

}  // namespace bmp_reader_test
