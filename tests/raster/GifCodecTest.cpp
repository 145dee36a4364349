/*
 * Checks the GIF writer and reader against each other and the reader against files assembled here
 * byte by byte. The fixture builds a complete file from a few settings and encodes the pixels as
 * uncompressed-style LZW literals, so decoding is tested without relying on the writer. Tests then
 * vary, patch or cut those bytes and compare the decoded RGB, the transparent colour and the error
 * code. A separate code walker counts table resets in written files, and one test limits the file
 * size to make a write fail half way. Pseudo-random data comes from fixed seeds, so each run sees
 * the same bytes.
 */
#include "raster/GifCodec.h"

#include "common/ScratchFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace gif_codec_test {

using Bytes = std::vector<BYTE>;

// The three channels follow different formulas, so exchanged channels show up in a comparison.
// Index 42 gives red 42, green 294 & 0xFF = 38 and blue 213.
struct Palette {
    int red[256], green[256], blue[256];
    Palette()
    {
        for (int i = 0; i < 256; ++i) {
            red[i] = i;
            green[i] = (i * 7) & 0xFF;
            blue[i] = 255 - i;
        }
    }
};

struct Decoded {
    int error = -1;
    bool gotImage = false;
    int width = 0, height = 0;
    COLORREF transparent = 0;
    Bytes rgb;
};

// Runs the reader and copies its result into plain memory, so tests need not handle the global
// block. The block is unlocked and freed here, and the pixels are taken as three bytes each with
// no padding between rows.
Decoded Read(const std::string& path)
{
    Decoded d;
    GifDecodeState state;
    HGLOBAL block = ReadGif(&state, path.c_str(), &d.width, &d.height, &d.transparent);
    d.error = state.error;
    d.gotImage = block != nullptr;
    if (block) {
        auto* pixels = static_cast<const BYTE*>(GlobalLock(block));
        d.rgb.assign(pixels, pixels + size_t(d.width) * d.height * 3);
        GlobalUnlock(block);
        GlobalFree(block);
    }
    return d;
}

// Expands palette indices to the RGB bytes the reader should return for them.
Bytes Rgb(const Bytes& indices, const Palette& p)
{
    Bytes rgb;
    for (BYTE i : indices)
        rgb.insert(rgb.end(), {BYTE(p.red[i]), BYTE(p.green[i]), BYTE(p.blue[i])});
    return rgb;
}

// GIF stores 16-bit numbers low byte first: 300 becomes 2C 01.
void Put16(Bytes& out, int v)
{
    out.push_back(BYTE(v & 0xFF));
    out.push_back(BYTE(v >> 8));
}

// Image data of min code size 8 in plain 9-bit codes: a clear code before
// every 254 literals keeps the code size from growing.
Bytes LiteralLzw(const Bytes& indices)
{
    // With a minimum code size of 8, code 256 clears the table and 257 ends the data.
    std::vector<int> codes{256};
    int run = 0;
    for (BYTE i : indices) {
        codes.push_back(i);
        // After a clear the next free entry is 258, and each literal but the first adds one. 254
        // literals fill entries 258 to 510, so the next free entry is 511, still below the 512 at
        // which codes grow to 10 bits.
        if (++run == 254) {
            codes.push_back(256);
            run = 0;
        }
    }
    codes.push_back(257);
    Bytes packed;
    uint32_t bits = 0;
    int count = 0;
    for (int code : codes) {
        // Codes are packed from the lowest bit up. Code 256 gives a zero byte and leaves one set
        // bit; a following code 10 is shifted by 1 and merged, giving the byte 21. At most 7
        // leftover bits plus 9 new ones are held at once.
        bits |= uint32_t(code) << count;
        for (count += 9; count >= 8; count -= 8, bits >>= 8)
            packed.push_back(BYTE(bits));
    }
    // Leftover bits go out in a last byte padded with zeros.
    if (count > 0)
        packed.push_back(BYTE(bits));
    // The braces make this one byte of value 8, the minimum code size, and not eight bytes.
    Bytes out{8};
    // The data is cut into sub-blocks of at most 255 bytes, each led by its length. A zero length
    // ends the list.
    for (size_t at = 0; at < packed.size(); at += 255) {
        size_t n = std::min<size_t>(255, packed.size() - at);
        out.push_back(BYTE(n));
        out.insert(out.end(), packed.begin() + long(at), packed.begin() + long(at + n));
    }
    out.push_back(0);
    return out;
}

// Entry i does not depend on the table size, so a full table of 256 can serve as the reference for
// shorter ones with the same seed. Seed 100 keeps local tables distinct from global ones, which
// use 0.
Bytes ColorTable(int entries, int seed)
{
    Bytes table;
    for (int i = 0; i < entries; ++i)
        table.insert(table.end(), {BYTE(i + seed), BYTE(i * 3 + seed), BYTE(i * 5 + seed)});
    return table;
}

// A GIF built piece by piece; `extensions` go between the screen and the image.
struct GifFixture {
    int width = 1, height = 1;
    int globalBits = 0; // table of 2 << bits entries, -1 for none
    // Same coding as globalBits: 3 means 2 << 3 = 16 entries, -1 means no local table.
    int localBits = -1;
    bool interlaced = false;
    Bytes extensions;
    // Written exactly as given. Build neither reorders rows for interlacing nor checks the count
    // against width × height, so the caller must supply the indices in file order.
    Bytes rowsInFileOrder;

    Bytes Build() const
    {
        Bytes out{'G', 'I', 'F', '8', '9', 'a'};
        Put16(out, width);
        Put16(out, height);
        // The top bit announces a global table and the low three bits give its size, so globalBits
        // 0 gives 0x80 and two entries.
        out.push_back(globalBits >= 0 ? BYTE(0x80 | globalBits) : 0);
        // The background index and the pixel aspect ratio, both unused here.
        out.insert(out.end(), {0, 0});
        if (globalBits >= 0) {
            Bytes t = ColorTable(2 << globalBits, 0);
            out.insert(out.end(), t.begin(), t.end());
        }
        out.insert(out.end(), extensions.begin(), extensions.end());
        out.push_back(0x2C);
        Put16(out, 0);
        Put16(out, 0);
        Put16(out, width);
        Put16(out, height);
        // In the image descriptor 0x80 announces a local table, which must follow directly, and
        // 0x40 marks interlaced rows.
        out.push_back(BYTE((localBits >= 0 ? 0x80 | localBits : 0) | (interlaced ? 0x40 : 0)));
        if (localBits >= 0) {
            Bytes t = ColorTable(2 << localBits, 100);
            out.insert(out.end(), t.begin(), t.end());
        }
        Bytes data = LiteralLzw(rowsInFileOrder);
        out.insert(out.end(), data.begin(), data.end());
        out.push_back(0x3B);
        return out;
    }
};

Bytes GraphicControl(bool transparentFlag, BYTE index)
{
    // After the block size of 4 come the flags, two bytes of delay, the transparent index and the
    // terminator. The index is written even when the flag is off, which lets a test check that it
    // is then ignored.
    return {0x21, 0xF9, 4, BYTE(transparentFlag ? 1 : 0), 0, 0, index, 0};
}

class GifCodecTest : public ::testing::Test {
protected:
    // Converting through iterators keeps zero bytes in the content, which a C string would cut
    // off.
    std::string Write(const std::string& name, const Bytes& bytes)
    {
        folder.WriteFile(name, std::string(bytes.begin(), bytes.end()));
        return folder.Child(name);
    }
    ScratchFolder folder;
};

// The codes of an image's LZW data, walked with the code size a decoder
// would use: how many clear codes appear.
int ClearCodesIn(const Bytes& file, size_t dataStart)
{
    Bytes data;
    // Joins the sub-blocks by stepping over each length byte. dataStart must point at the first
    // length byte, just past the minimum code size.
    for (size_t at = dataStart; at < file.size() && file[at] != 0; at += file[at] + 1)
        data.insert(data.end(), file.begin() + long(at + 1), file.begin() + long(at + 1 + file[at]));
    // These starting values and the codes 256 and 257 below hold only for a minimum code size of
    // 8.
    int clears = 0, size = 9, nextFree = 258;
    bool first = true;
    size_t bit = 0;
    while (bit + size <= data.size() * 8) {
        int code = 0;
        for (int b = 0; b < size; ++b, ++bit)
            code |= ((data[bit / 8] >> (bit % 8)) & 1) << b;
        if (code == 257)
            break;
        if (code == 256) {
            ++clears;
            size = 9;
            nextFree = 258;
            first = true;
            continue;
        }
        // The first code after a clear adds no table entry; each later one does. When the next
        // free entry reaches 512, codes grow to 10 bits, and so on up to 12. At 4096 the table is
        // full and the counter stops, so the size stays at 12 until a clear code resets it.
        if (!first && nextFree < 4096 && ++nextFree >= (1 << size) && size < 12)
            ++size;
        first = false;
    }
    return clears;
}


TEST_F(GifCodecTest, RoundTripsIndexedImages)
{
    Palette palette;
    const struct {
        int width, height;
        const char* kind;
    } cases[] = {{1, 1, "single"}, {7, 5, "gradient"}, {300, 200, "noise"}, {640, 8, "flat"}};
    // The kinds stress different parts of the encoder: noise seldom repeats and fills the table,
    // while 640 × 8 equal pixels give ever longer matches.
    for (const auto& c : cases) {
        Bytes indices(size_t(c.width) * c.height);
        unsigned seed = 3;
        for (size_t i = 0; i < indices.size(); ++i) {
            // The gradient wraps around at 256, and the last branch handles both constant kinds,
            // with 77 for "single" and 4 for "flat".
            if (std::string(c.kind) == "noise")
                indices[i] = BYTE((seed = seed * 1103515245 + 12345) >> 16);
            else if (std::string(c.kind) == "gradient")
                indices[i] = BYTE(i * 9);
            else
                indices[i] = c.kind[0] == 's' ? 77 : 4;
        }
        std::string path = folder.Child("round.gif");
        GifDecodeState state;
        ASSERT_EQ(WriteGif(&state, indices.data(), path.c_str(), c.width, c.height, 0, -1, palette.red, palette.green,
                           palette.blue),
                  1);
        EXPECT_EQ(state.error, 0);
        Decoded d = Read(path);
        ASSERT_TRUE(d.gotImage) << c.kind << " error " << d.error;
        EXPECT_EQ(d.width, c.width);
        EXPECT_EQ(d.height, c.height);
        // Passing -1 as the transparent index must come back as 0xFFFFFFFF, a value RGB cannot
        // produce.
        EXPECT_EQ(d.transparent, 0xFFFFFFFFu);
        EXPECT_EQ(d.rgb, Rgb(indices, palette)) << c.kind;
    }
}

TEST_F(GifCodecTest, APictureThatFillsTheCodeTableGetsAClearCodeAndReadsBack)
{
    Palette palette;
    const int width = 300, height = 200;
    Bytes indices(size_t(width) * height);
    unsigned seed = 9;
    for (BYTE& i : indices)
        i = BYTE((seed = seed * 1103515245 + 12345) >> 16);
    std::string path = folder.Child("full.gif");
    GifDecodeState state;
    ASSERT_EQ(WriteGif(&state, indices.data(), path.c_str(), width, height, 0, -1, palette.red, palette.green,
                       palette.blue),
              1);
    std::string file = folder.ReadFile("full.gif");
    Bytes bytes(file.begin(), file.end());
    const size_t dataStart = 6 + 7 + 768 + 10 + 1; // header, screen, palette, descriptor, code size
    // Three clear codes mean at least two after the first, so the table was reset more than once
    // within the 60000 noise pixels. Reading back then shows that writer and reader agree on the
    // code size after each reset.
    EXPECT_GE(ClearCodesIn(bytes, dataStart), 3);
    EXPECT_EQ(Read(path).rgb, Rgb(indices, palette));
}

TEST_F(GifCodecTest, WritesTheVersionAndTransparencyAsAsked)
{
    Palette palette;
    BYTE index = 42;
    GifDecodeState state;
    std::string plain = folder.Child("plain.gif"), clear = folder.Child("clear.gif");
    ASSERT_EQ(WriteGif(&state, &index, plain.c_str(), 1, 1, 3, -1, palette.red, palette.green, palette.blue), 1);
    // Index 0 is a valid transparent index; only a negative one, as in the line above, means none.
    ASSERT_EQ(WriteGif(&state, &index, clear.c_str(), 1, 1, 3, 0, palette.red, palette.green, palette.blue), 1);

    std::string a = folder.ReadFile("plain.gif"), b = folder.ReadFile("clear.gif");
    EXPECT_EQ(a.substr(0, 6), "GIF87a");
    EXPECT_EQ(b.substr(0, 6), "GIF89a");
    // The low three bits of 0xE7 are 7, meaning 2 << 7 = 256 entries or 768 bytes. The next byte
    // is the background index 3 passed in.
    EXPECT_EQ(Bytes(a.begin() + 10, a.begin() + 13), (Bytes{0xE7, 3, 0}));
    // Without transparency the image descriptor follows the palette directly, while the other file
    // has its graphic control block at this offset.
    EXPECT_EQ(BYTE(a[6 + 7 + 768]), 0x2C);
    EXPECT_EQ(Bytes(b.begin() + 6 + 7 + 768, b.begin() + 6 + 7 + 768 + 8), (Bytes{0x21, 0xF9, 4, 1, 0, 0, 0, 0}));
    EXPECT_EQ(BYTE(b.back()), 0x3B);

    Decoded d = Read(clear);
    EXPECT_EQ(d.rgb, (Bytes{42, BYTE(42 * 7), 255 - 42}));
    // Transparency is reported as the palette colour of the index and not as the index itself.
    EXPECT_EQ(d.transparent, RGB(palette.red[0], palette.green[0], palette.blue[0]));
}

TEST_F(GifCodecTest, InterlacedImagesDecodeEveryRow)
{
    // Small heights leave some passes without rows: height 1 uses only the first pass, and height
    // 2 the first and the last.
    for (int height : {1, 2, 3, 4, 5, 9}) {
        GifFixture gif;
        gif.width = 3;
        gif.height = height;
        gif.interlaced = true;
        gif.globalBits = 7;
        // Interlaced files store rows in four passes. For height 5 the order is 0, 4, 2, 1, 3.
        // Each row is filled with 10 + row, so a misplaced row shows where it came from.
        const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; ++pass)
            for (int row = start[pass]; row < height; row += step[pass])
                gif.rowsInFileOrder.insert(gif.rowsInFileOrder.end(), 3, BYTE(10 + row));
        Decoded d = Read(Write("interlaced.gif", gif.Build()));
        ASSERT_TRUE(d.gotImage) << height;
        Bytes table = ColorTable(256, 0);
        for (int row = 0; row < height; ++row)
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(Bytes(d.rgb.begin() + (row * 3 + x) * 3, d.rgb.begin() + (row * 3 + x + 1) * 3),
                          Bytes(table.begin() + (10 + row) * 3, table.begin() + (11 + row) * 3))
                    << "height " << height << " row " << row;
    }
}

TEST_F(GifCodecTest, ColourTablesAndTransparencyComeFromTheRightPlace)
{
    // These extensions have no effect on the pixels, so the reader has to skip their sub-blocks up
    // to the zero terminator. The application block has two sub-blocks, of 11 and 3 bytes, so
    // skipping just one would lose the position.
    const Bytes comment{0x21, 0xFE, 3, 'a', 'b', 'c', 0};
    const Bytes application{0x21, 0xFF, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1, 0, 0, 0};
    const Bytes plainText{0x21, 0x01, 2, 9, 9, 0};
    const Bytes unknown{0x21, 0x77, 1, 5, 0};
    auto join = [](std::initializer_list<Bytes> parts) {
        Bytes out;
        for (const Bytes& p : parts)
            out.insert(out.end(), p.begin(), p.end());
        return out;
    };
    const struct {
        const char* name;
        int globalBits, localBits;
        Bytes extensions;
        int tableSeed; // which table the pixels use
        int transparentIndex;
    } cases[] = {
        {"global table, no transparency", 2, -1, join({comment, application}), 0, -1},
        {"global table, transparent 5", 2, -1, join({plainText, GraphicControl(true, 5), unknown}), 0, 5},
        {"local table wins for pixels and transparency", 2, 3, GraphicControl(true, 6), 100, 6},
        {"a later extension without the flag keeps the index", 7, -1,
         join({GraphicControl(true, 2), comment, GraphicControl(false, 9)}), 0, 2},
        {"local table without a global one", -1, 2, {}, 100, -1},
    };
    for (const auto& c : cases) {
        GifFixture gif;
        gif.width = 4;
        gif.height = 2;
        gif.globalBits = c.globalBits;
        gif.localBits = c.localBits;
        gif.extensions = c.extensions;
        // The eight pixels use indices 0 to 7, which the smallest table here, 2 << 2 = 8 entries,
        // just covers. The decoded picture must therefore equal the first eight table entries.
        gif.rowsInFileOrder = {0, 1, 2, 3, 4, 5, 6, 7};
        Decoded d = Read(Write("tables.gif", gif.Build()));
        ASSERT_TRUE(d.gotImage) << c.name;
        Bytes table = ColorTable(256, c.tableSeed);
        EXPECT_EQ(d.rgb, Bytes(table.begin(), table.begin() + 8 * 3)) << c.name;
        COLORREF expected = 0xFFFFFFFF;
        if (c.transparentIndex >= 0)
            expected = RGB(table[c.transparentIndex * 3], table[c.transparentIndex * 3 + 1],
                           table[c.transparentIndex * 3 + 2]);
        EXPECT_EQ(d.transparent, expected) << c.name;
    }
}

TEST_F(GifCodecTest, DamagedFilesGiveTheDecodersErrorAndNoImage)
{
    GifFixture good;
    good.width = 2;
    good.rowsInFileOrder = {1, 2};
    const Bytes valid = good.Build();
    // Offsets from here on: the descriptor mark is at screenEnd, width at +5, height at +7, flags
    // at +9 and the code size at +10.
    const size_t screenEnd = 13 + 6; // global table of 2 entries
    auto prefix = [&](size_t n) { return Bytes(valid.begin(), valid.begin() + long(n)); };
    auto patched = [&](size_t at, BYTE value) {
        Bytes b = valid;
        b[at] = value;
        return b;
    };
    Bytes onlyTrailer = prefix(screenEnd);
    onlyTrailer.push_back(0x3B);
    Bytes huge = valid;
    // Both sides become 65535, which would need 65535 × 65535 × 3 = 12,884,508,675 bytes of
    // pixels.
    huge[screenEnd + 5] = huge[screenEnd + 6] = huge[screenEnd + 7] = huge[screenEnd + 8] = 0xFF;

    // Each entry breaks the file at one point, and the error depends on where. Failures in the
    // header or a colour table give GIF_NOT_A_GIF, and most later ones GIF_READ_ERROR. The short
    // local table announces 2 << 1 = 4 entries, or 12 bytes, and only 4 bytes remain.
    const struct {
        const char* name;
        Bytes bytes;
        int error;
    } cases[] = {
        {"empty file", {}, GIF_NOT_A_GIF},
        {"version 88a", patched(4, '8'), GIF_NOT_A_GIF},
        {"not GIF letters", patched(0, 'J'), GIF_NOT_A_GIF},
        {"short screen descriptor", prefix(10), GIF_NOT_A_GIF},
        {"short global table", prefix(15), GIF_NOT_A_GIF},
        {"only the trailer after the table", onlyTrailer, GIF_READ_ERROR},
        {"extension label missing", [&] { Bytes b = prefix(screenEnd); b.push_back(0x21); return b; }(),
         GIF_READ_ERROR},
        {"short image descriptor", prefix(screenEnd + 5), GIF_READ_ERROR},
        {"zero width", patched(screenEnd + 5, 0), GIF_NOT_A_GIF},
        {"65535 × 65535 is refused", huge, GIF_OUT_OF_MEMORY},
        {"short local table", [&] { Bytes b = patched(screenEnd + 9, 0x81); b.resize(screenEnd + 14); return b; }(),
         GIF_NOT_A_GIF},
        {"code size missing", prefix(screenEnd + 10), GIF_READ_ERROR},
        {"code size 12", patched(screenEnd + 10, 12), GIF_READ_ERROR},
    };
    for (const auto& c : cases) {
        Decoded d = Read(Write("bad.gif", c.bytes));
        EXPECT_FALSE(d.gotImage) << c.name;
        EXPECT_EQ(d.error, c.error) << c.name;
    }

    GifDecodeState state;
    int w = 0, h = 0;
    // An empty path and a missing file have errors of their own, distinct from those for bad
    // content. The same state is used twice, so the second call must replace the first error.
    EXPECT_EQ(ReadGif(&state, "", &w, &h, nullptr), nullptr);
    EXPECT_EQ(state.error, GIF_EMPTY_PATH);
    EXPECT_EQ(ReadGif(&state, folder.Child("missing.gif").c_str(), &w, &h, nullptr), nullptr);
    EXPECT_EQ(state.error, GIF_CANNOT_OPEN);
}

TEST_F(GifCodecTest, TruncatedDataDecodesAsFarAsItReaches)
{
    GifFixture gif;
    gif.width = 100;
    gif.height = 10;
    gif.globalBits = 7;
    gif.rowsInFileOrder.assign(1000, 9);
    Bytes bytes = gif.Build();
    // The first sub-block announces 255 bytes but only 200 are left, enough for 177 whole codes
    // and so fewer than 177 of the 1000 pixels.
    bytes.resize(6 + 7 + 768 + 10 + 1 + 1 + 200); // part of the first sub-block
    Decoded d = Read(Write("cut.gif", bytes));
    ASSERT_TRUE(d.gotImage);
    EXPECT_EQ(d.error, 0);
    EXPECT_EQ(Bytes(d.rgb.begin(), d.rgb.begin() + 3), (Bytes{9, 27, 45}));
    // Pixels the data never reached come out as zeros, and the call still counts as a success.
    EXPECT_EQ(Bytes(d.rgb.end() - 3, d.rgb.end()), (Bytes{0, 0, 0}));
}

TEST_F(GifCodecTest, HostileImageDataNeitherCrashesNorHangs)
{
    unsigned seed = 1;
    auto next = [&] { return (seed = seed * 1103515245 + 12345) >> 16; };
    for (int round = 0; round < 300; ++round) {
        GifFixture gif;
        gif.width = 1 + int(next() % 64);
        gif.height = 1 + int(next() % 64);
        gif.interlaced = next() & 1;
        // The table keeps its default of two entries, so random codes can name indices far beyond
        // it.
        gif.rowsInFileOrder = {0};
        Bytes bytes = gif.Build();
        bytes.resize(bytes.size() - 8); // drop the valid stream: code size, block of 4, terminator, trailer
        // Code sizes 0 to 11 are accepted; 12 is refused, as the damaged-file cases show.
        bytes.push_back(BYTE(next() % 12));
        // Writes one to six sub-blocks of random length. A length of 0 ends the data early, and no
        // terminator or trailer is added.
        for (int block = int(next() % 6); block >= 0; --block) {
            BYTE length = BYTE(next());
            bytes.push_back(length);
            for (int i = 0; i < length; ++i)
                bytes.push_back(BYTE(next()));
        }
        Decoded d = Read(Write("hostile.gif", bytes));
        // Any bytes after a valid code size must still yield an image without an error, however
        // little of it could be decoded.
        EXPECT_TRUE(d.gotImage) << round;
        EXPECT_EQ(d.error, GIF_OK) << round;
    }
}

TEST_F(GifCodecTest, AFailedWriteLeavesTheOldFileAndNoLitter)
{
    Palette palette;
    const std::string old = "the picture that was here";
    folder.WriteFile("keep.gif", old);
    std::string path = folder.Child("keep.gif");
    Bytes indices(1000 * 1000);
    for (size_t i = 0; i < indices.size(); ++i)
        indices[i] = BYTE(i * 31 + i / 1000);

    // Files may not grow past 4 KiB: the write fails part way.
    struct rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    // Exceeding the limit raises SIGXFSZ, which ends the process by default. Ignoring it turns the
    // event into an ordinary failed write, so this must happen before the limit is lowered.
    auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise the
    // soft one again afterwards.
    small.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &small);
    GifDecodeState state;
    int result = WriteGif(&state, indices.data(), path.c_str(), 1000, 1000, 0, -1, palette.red, palette.green,
                          palette.blue);
    // The limit is lifted before the signal handler returns, and before anything else writes a
    // file.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(result, 0);
    EXPECT_EQ(state.error, GIF_WRITE_ERROR);
    // The old content must survive, so the target may not be truncated or overwritten before the
    // new picture is complete.
    EXPECT_EQ(folder.ReadFile("keep.gif"), old);
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        files += entry.is_regular_file();
    // Just keep.gif may remain; a leftover partial file would raise the count.
    EXPECT_EQ(files, 1);

    EXPECT_EQ(WriteGif(&state, indices.data(), folder.Child("no/such/folder.gif").c_str(), 2, 2, 0, -1, palette.red,
                       palette.green, palette.blue),
              0);
    EXPECT_EQ(state.error, GIF_CANNOT_OPEN);
    // A width of 70000 does not fit the 16-bit field, whose largest value is 65535. The call must
    // fail and still leave the existing file as it was.
    EXPECT_EQ(WriteGif(&state, indices.data(), path.c_str(), 70000, 1, 0, -1, palette.red, palette.green,
                       palette.blue),
              0);
    EXPECT_EQ(state.error, GIF_WRITE_ERROR);
    EXPECT_EQ(folder.ReadFile("keep.gif"), old);
}

}  // namespace gif_codec_test
