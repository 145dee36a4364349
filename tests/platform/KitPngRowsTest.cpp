// PNG rows read straight into memory the caller holds: byte for byte the
// values of the 32-bit read, through the kit's own image-data loop for 8-bit
// RGB and RGBA files and libpng's for the rest, and the same answer as that
// read for damaged image data.

#include "KitRowsTarget.h"

#include "platform/imaging/KitPngIdat.h"
#include "platform/imaging/KitPngRows.h"

#include <png.h>
#include <zlib.h>

#include <cstring>
#include <string>

namespace kit_png_rows_test {

using namespace kittest;

// Builds PNG files in memory with libpng, reads each through both the row reader and the 32-bit
// read, and holds the two answers against each other. Test files start as patterned samples that
// libpng filters and deflates; they can then be taken apart into chunks and put together again
// with other chunk sizes, changed rows, a changed stream or a wrong CRC. The 32-bit result is
// reordered to BGRA first, and pixels are compared only where both reads succeed. One further test
// leaves files aside and checks the unfiltering routine against a plain calculation of the PNG
// filters.
struct Target : RowsTarget {
    Target() : RowsTarget(_is6_ReadPNGRows) {}
};

// Pixels with smooth runs, flat patches and sharp steps, so every filter
// and every tie of the Paeth predictor comes up.
Bytes Samples(UINT w, UINT h, int channels, int depth)
{
    const int bytes = depth / 8;
    Bytes out(size_t(w) * h * channels * bytes);
    uint32_t state = 12345;
    for (UINT y = 0; y < h; ++y)
        for (UINT x = 0; x < w; ++x)
            for (int c = 0; c < channels * bytes; ++c) {
                // A fixed seed and unsigned wrap-around make the samples the same on every run.
                // The top byte is used because the low bits of such a generator repeat quickly.
                state = state * 1103515245u + 12345u;
                const unsigned noise = state >> 24;
                unsigned v;
                // Adding c shifts the pattern for each byte of a pixel, so at one spot one channel
                // can be flat while its neighbour is noisy.
                switch ((x / 7 + y / 5 + c) % 4) {
                case 0: v = (x * 3 + y * 5 + c * 40) & 255; break;
                case 1: v = 128; break;
                case 2: v = noise; break;
                default: v = (x & 1) ? 255 : 0; break;
                }
                out[(size_t(y) * w + x) * channels * bytes + c] = BYTE(v);
            }
    return out;
}

// Width, height and colour type come first and have no defaults, so a plain 8-bit case needs just
// those three.
struct PngLayout {
    UINT width, height;
    int colorType;  // PNG_COLOR_TYPE_…
    int depth = 8;
    int filters = PNG_ALL_FILTERS;
    bool interlaced = false;
    bool transparentColour = false;
};

// Samples per pixel as stored in the file: a palette pixel is a single index, however many colours
// its entry has.
int ChannelsOf(int colorType)
{
    switch (colorType) {
    case PNG_COLOR_TYPE_GRAY:
    case PNG_COLOR_TYPE_PALETTE: return 1;
    case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
    case PNG_COLOR_TYPE_RGB: return 3;
    default: return 4;
    }
}

// libpng calls this for each piece it writes; the I/O pointer is the Bytes object handed to
// png_set_write_fn, which must outlive the writing.
void Append(png_structp png, png_bytep data, size_t length)
{
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Memory needs no flushing, but a null callback would make a libpng built with stdio fall back on
// its own flush, which takes the I/O pointer for a FILE.
void NoFlush(png_structp) {}

// A file libpng writes, with the filters asked for.
Bytes WritePng(const PngLayout& layout)
{
    Bytes file;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here, since no error callback was given. The empty
    // result is what callers check for.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        ADD_FAILURE() << "libpng could not write the fixture";
        return {};
    }
    png_set_write_fn(png, &file, Append, NoFlush);
    png_set_IHDR(png, info, layout.width, layout.height, layout.depth, layout.colorType,
                 layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_color palette[256];
    // All 256 indices get an entry, as the 8-bit samples serve as indices and can take any value.
    // The blue value wraps: index 40 gives 280, stored as 24.
    for (int i = 0; i < 256; ++i) palette[i] = png_color{BYTE(i), BYTE(255 - i), BYTE(i * 7)};
    if (layout.colorType == PNG_COLOR_TYPE_PALETTE) png_set_PLTE(png, info, palette, 256);
    if (layout.transparentColour) {
        png_color_16 colour{};
        colour.red = 128;
        colour.green = 128;
        colour.blue = 128;
        colour.gray = 128;
        png_set_tRNS(png, info, nullptr, 0, &colour);
    }
    png_set_filter(png, PNG_FILTER_TYPE_BASE, layout.filters);
    png_write_info(png, info);
    if (layout.depth == 16) png_set_swap(png);
    // For 19 pixels of 16-bit RGBA this is 19 × 4 × 16 / 8 = 152 bytes, without the filter byte
    // that libpng adds itself.
    const size_t rowBytes = size_t(layout.width) * ChannelsOf(layout.colorType) * layout.depth / 8;
    Bytes pixels = Samples(layout.width, layout.height, ChannelsOf(layout.colorType), layout.depth);
    std::vector<png_bytep> rows(layout.height);
    for (UINT y = 0; y < layout.height; ++y) rows[y] = pixels.data() + rowBytes * y;
    // Takes the whole picture at once, because an interlaced file is written in seven passes that
    // go back over the same rows.
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return file;
}

// ---- chunk surgery ----------------------------------------------------------

struct Chunk {
    std::string type;
    Bytes data;
    bool badCrc = false;
};

std::vector<Chunk> Chunks(const Bytes& file)
{
    std::vector<Chunk> chunks;
    // Starts behind the 8-byte signature. Each chunk has 12 bytes around its data: length, type
    // and CRC. The CRC is not kept, as Rebuild works out a new one.
    for (size_t at = 8; at + 12 <= file.size();) {
        const size_t length = size_t(file[at]) << 24 | size_t(file[at + 1]) << 16 | size_t(file[at + 2]) << 8 | file[at + 3];
        chunks.push_back({std::string(file.begin() + at + 4, file.begin() + at + 8),
                          Bytes(file.begin() + at + 8, file.begin() + at + 8 + length)});
        at += 12 + length;
    }
    return chunks;
}

// The file again, its image data split into IDAT chunks of `piece` bytes
// (0: one chunk) after `edit` changed the filtered rows.
Bytes Rebuild(const Bytes& file, size_t piece, const std::function<void(Bytes&)>& editRows = nullptr,
              const std::function<void(Bytes&)>& editStream = nullptr, int badCrcChunk = -1)
{
    std::vector<Chunk> chunks = Chunks(file);
    Bytes stream;
    // The zlib stream runs on across IDAT chunks, so their data has to be joined before it can be
    // inflated or cut up anew.
    for (const Chunk& c : chunks)
        if (c.type == "IDAT") stream.insert(stream.end(), c.data.begin(), c.data.end());
    if (editRows) {
        // uncompress cannot grow its buffer and fails if the rows do not fit, so 64 MiB leaves
        // ample room. A 40 × 600 RGBA picture needs 600 × 161 = 96,600 bytes.
        Bytes rows(64 << 20);
        uLongf length = uLongf(rows.size());
        EXPECT_EQ(uncompress(rows.data(), &length, stream.data(), uLong(stream.size())), Z_OK);
        rows.resize(length);
        editRows(rows);
        // Deflating again gives a valid stream with a matching checksum, so the reader meets the
        // fault in the rows and not in the compression. Faults in the stream itself are made by
        // editStream, which runs afterwards.
        stream.resize(compressBound(uLong(rows.size())));
        uLongf packed = uLongf(stream.size());
        EXPECT_EQ(compress(stream.data(), &packed, rows.data(), uLong(rows.size())), Z_OK);
        stream.resize(packed);
    }
    if (editStream) editStream(stream);
    std::vector<Chunk> out;
    for (const Chunk& c : chunks) {
        if (c.type == "IEND") break;
        if (c.type != "IDAT") {
            out.push_back(c);
            continue;
        }
        // The first IDAT has already been replaced by the whole new stream, so the file's later
        // ones are dropped. The IHDR chunk ahead of them keeps out from being empty here.
        if (out.back().type == "IDAT") continue;
        const size_t step = piece ? piece : stream.size();
        for (size_t at = 0; at < stream.size(); at += step)
            out.push_back({"IDAT", Bytes(stream.begin() + at, stream.begin() + std::min(stream.size(), at + step))});
        // Goes in before the last piece: a stream of 20 bytes in pieces of 7 becomes chunks of 7,
        // 7, 0 and 6.
        if (piece > 1) out.insert(out.end() - 1, Chunk{"IDAT", {}});  // an empty one among them
    }
    out.push_back({"IEND", {}});
    int idat = 0;
    // Counts image data chunks alone, from 0 and with the empty one included. The default of -1
    // matches none, so all CRCs stay right.
    for (Chunk& c : out)
        if (c.type == "IDAT" && idat++ == badCrcChunk) c.badCrc = true;
    Bytes bytes(file.begin(), file.begin() + 8);
    for (const Chunk& c : out) {
        ByteBuilder b;
        b.U32BE(uint32_t(c.data.size())).Text(c.type.c_str());
        b.bytes.insert(b.bytes.end(), c.data.begin(), c.data.end());
        // The CRC covers type and data but not the length, hence the 4 bytes skipped. Flipping one
        // bit is enough to make it wrong.
        const uint32_t crc = Crc32(b.bytes.data() + 4, b.bytes.size() - 4) ^ (c.badCrc ? 1u : 0u);
        b.U32BE(crc);
        bytes.insert(bytes.end(), b.bytes.begin(), b.bytes.end());
    }
    return bytes;
}

Bytes FirstImageData(const Bytes& file)
{
    for (const Chunk& c : Chunks(file))
        if (c.type == "IDAT" && !c.data.empty()) return c.data;
    // One zero byte lets callers look at the first byte without a check, and it differs from the
    // 0x78 they expect.
    return {0};
}

// What the 32-bit read gives, as the rows would hold it.
struct Expected {
    UINT error;
    Bytes bgra;
};

Expected ReadAt32(const Bytes& file)
{
    const Decoded rgba = ReadFromMemory(
        file, [](HISSRC s, UINT* w, UINT* h, RGBQUAD* p) { return _is6_ReadPNG(s, w, h, 32, p, 0); }, 32);
    Expected e{rgba.error, Bytes(rgba.pixels.size())};
    // Swaps red and blue and leaves alpha in place: 10, 20, 30, 40 becomes 30, 20, 10, 40.
    for (size_t i = 0; i + 4 <= rgba.pixels.size(); i += 4) {
        e.bgra[i] = rgba.pixels[i + 2];
        e.bgra[i + 1] = rgba.pixels[i + 1];
        e.bgra[i + 2] = rgba.pixels[i];
        e.bgra[i + 3] = rgba.pixels[i + 3];
    }
    return e;
}

void ExpectSameAsThirtyTwoBitRead(const Bytes& file, const std::string& name)
{
    const Expected expected = ReadAt32(file);
    Target target;
    const UINT error = target.Read(file);
    ASSERT_EQ(error, expected.error) << name;
    // After a shared error there is no promise about the pixels, so only the error codes have to
    // agree.
    if (error == IS_ERR_OK) {
        EXPECT_TRUE(target.bgra == expected.bgra) << name;
    }
}

TEST(KitPngRowsTest, RowsMatchTheThirtyTwoBitReadByteForByte)
{
    const struct {
        const char* name;
        PngLayout layout;
        bool ownLoop;  // a stream with zlib's full window: the kit's own loop reads it
    } cases[] = {
        {"RGBA, every filter", {37, 150, PNG_COLOR_TYPE_RGB_ALPHA}, true},
        {"RGB, every filter", {37, 200, PNG_COLOR_TYPE_RGB}, true},
        {"RGBA, Paeth", {64, 90, PNG_COLOR_TYPE_RGB_ALPHA, 8, PNG_FILTER_PAETH}, true},
        {"RGB, Paeth", {33, 240, PNG_COLOR_TYPE_RGB, 8, PNG_FILTER_PAETH}, true},
        {"RGBA, Sub", {90, 60, PNG_COLOR_TYPE_RGB_ALPHA, 8, PNG_FILTER_SUB}, true},
        {"RGB, Average", {90, 80, PNG_COLOR_TYPE_RGB, 8, PNG_FILTER_AVG}, true},
        {"RGBA, Up", {90, 60, PNG_COLOR_TYPE_RGB_ALPHA, 8, PNG_FILTER_UP}, true},
        {"RGB, none", {90, 80, PNG_COLOR_TYPE_RGB, 8, PNG_FILTER_NONE}, true},
        {"one column", {1, 9000, PNG_COLOR_TYPE_RGB}, true},
        {"one row", {9000, 1, PNG_COLOR_TYPE_RGB_ALPHA}, true},
        {"RGBA, many rows", {300, 900, PNG_COLOR_TYPE_RGB_ALPHA}, true},
        // libpng's own row loop.
        {"one pixel, a small window", {1, 1, PNG_COLOR_TYPE_RGB_ALPHA}, false},
        {"RGB, a small window", {30, 9, PNG_COLOR_TYPE_RGB}, false},
        {"RGB with a transparent colour", {90, 80, PNG_COLOR_TYPE_RGB, 8, PNG_ALL_FILTERS, false, true}, false},
        {"interlaced RGBA", {90, 70, PNG_COLOR_TYPE_RGB_ALPHA, 8, PNG_ALL_FILTERS, true}, false},
        {"16-bit RGBA", {19, 11, PNG_COLOR_TYPE_RGB_ALPHA, 16}, false},
        {"16-bit RGB", {19, 11, PNG_COLOR_TYPE_RGB, 16}, false},
        {"grey with alpha", {19, 11, PNG_COLOR_TYPE_GRAY_ALPHA}, false},
        {"grey", {19, 11, PNG_COLOR_TYPE_GRAY}, false},
        {"palette", {19, 11, PNG_COLOR_TYPE_PALETTE}, false},
    };
    for (const auto& c : cases) {
        const Bytes file = WritePng(c.layout);
        ASSERT_FALSE(file.empty()) << c.name;
        // Without this, a file that both reads reject with the same error would pass the
        // comparison.
        ASSERT_EQ(ReadAt32(file).error, UINT(IS_ERR_OK)) << c.name;
        // 0x78 is deflate with a 32 KiB window. libpng declares a smaller window when the filtered
        // rows fit in 16 KiB, so these pictures must stay larger: 37 × 150 RGBA has 150 × 149 =
        // 22,350 bytes, while 30 × 9 RGB has only 819.
        if (c.ownLoop) {
            EXPECT_EQ(FirstImageData(file)[0], 0x78) << c.name << ": the fixture's stream is meant for the kit's loop";
        }
        ExpectSameAsThirtyTwoBitRead(file, c.name);
        // The image data in small chunks, one of them empty.
        ExpectSameAsThirtyTwoBitRead(Rebuild(file, 7), std::string(c.name) + ", small chunks");
    }
}

// Damaged image data gets the 32-bit read's answer: its error, or its picture
// where libpng lets the fault pass with a warning.
TEST(KitPngRowsTest, DamagedImageDataGetsTheThirtyTwoBitReadsAnswer)
{
    for (const PngLayout& layout : {PngLayout{40, 600, PNG_COLOR_TYPE_RGB_ALPHA}, PngLayout{23, 500, PNG_COLOR_TYPE_RGB}}) {
        const Bytes file = WritePng(layout);
        ASSERT_EQ(FirstImageData(file)[0], 0x78);
        // The extra byte is the filter type that leads each row. At 40 pixels of RGBA a row takes
        // 161 bytes, so the middle one of 600 rows has its filter type at 300 × 161 = 48,300.
        const size_t rowBytes = size_t(layout.width) * ChannelsOf(layout.colorType) + 1;
        // Row edits keep the compression valid; stream edits do not. The stream ends in a 4-byte
        // checksum, so cutting 6 bytes also takes 2 bytes of deflated data, while changing the
        // last byte harms the checksum alone. The surplus row is filled with 1, which makes its
        // filter type Sub.
        const struct {
            const char* name;
            Bytes file;
        } cases[] = {
            {"a CRC in the middle", Rebuild(file, 50, nullptr, nullptr, 3)},
            {"the last CRC", Rebuild(file, 0, nullptr, nullptr, 0)},
            {"a filter type of 5", Rebuild(file, 0, [&](Bytes& rows) { rows[rowBytes * (layout.height / 2)] = 5; })},
            {"rows missing", Rebuild(file, 0, [&](Bytes& rows) { rows.resize(rows.size() - rowBytes * 2); })},
            {"a row too many", Rebuild(file, 0, [&](Bytes& rows) { rows.resize(rows.size() + rowBytes, 1); })},
            {"the stream cut short", Rebuild(file, 0, nullptr, [](Bytes& s) { s.resize(s.size() / 2); })},
            {"the stream's end cut off", Rebuild(file, 0, nullptr, [](Bytes& s) { s.resize(s.size() - 6); })},
            {"a wrong checksum", Rebuild(file, 0, nullptr, [](Bytes& s) { s.back() ^= 0x55; })},
            {"garbage in the stream", Rebuild(file, 0, nullptr, [](Bytes& s) { s[s.size() / 3] ^= 0xFF; })},
            {"bytes past the stream", Rebuild(file, 0, nullptr, [](Bytes& s) { s.insert(s.end(), 40, 0xA5); })},
            {"the file cut in its data", Bytes(file.begin(), file.begin() + file.size() * 3 / 4)},
        };
        for (const auto& c : cases) ExpectSameAsThirtyTwoBitRead(c.file, c.name);
    }
}

TEST(KitPngRowsTest, FailuresAreReported)
{
    const Bytes file = WritePng({40, 40, PNG_COLOR_TYPE_RGB_ALPHA});
    Target refusing;
    refusing.refuse = true;
    EXPECT_EQ(refusing.Read(file), UINT(IS_ERR_MEM));
    Target garbage;
    EXPECT_NE(garbage.Read(Bytes(300, 0x5A)), UINT(IS_ERR_OK));

    // The source is a good file, so the missing callbacks are the one reason for the read to fail.
    KitRowTarget incomplete;  // no callbacks
    HISSRC source = _is6_OpenMemorySource(file.data(), UINT(file.size()));
    EXPECT_FALSE(_is6_ReadPNGRows(source, &incomplete, nullptr, nullptr));
    EXPECT_EQ(_is6_GetLastError(), UINT(IS_ERR_BADPARAM));
    _is6_CloseSource(source);
}

// The vector Paeth and the byte loops against the filters as PNG defines
// them, at every pixel width, on rows full of ties.
TEST(KitPngRowsTest, UnfilteringFollowsTheDefinition)
{
    // Ties go to left, then above, then upper left. With a = 11, b = 8, c = 10, p is 9 and the
    // distances are 2, 1 and 1, so b wins over c.
    auto paeth = [](int a, int b, int c) {
        const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
        return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
    };
    for (int bpp = 1; bpp <= 8; ++bpp) {
        // 61 pixels never fill 16-byte blocks evenly at these widths, 4 bytes a pixel giving 244,
        // so code working in such blocks also has a remainder to handle.
        const size_t bytes = size_t(bpp) * 61;
        const Bytes prior = Samples(UINT(bytes), 1, 1, 8);
        const Bytes two = Samples(UINT(bytes), 2, 1, 8);
        // The second row serves as filtered input as it stands, since any bytes form a valid
        // filtered row.
        const Bytes filtered(two.begin() + bytes, two.end());
        for (BYTE filter = 0; filter <= 4; ++filter) {
            Bytes expected = filtered;
            for (size_t i = 0; i < bytes; ++i) {
                // Left neighbours come from expected, already restored by earlier steps, and not
                // from the filtered input. The first bpp bytes have no left neighbour and use 0.
                const int a = i >= size_t(bpp) ? expected[i - bpp] : 0, b = prior[i];
                const int c = i >= size_t(bpp) ? prior[i - bpp] : 0;
                const int predicted[5] = {0, a, b, (a + b) / 2, paeth(a, b, c)};
                // Addition wraps at 256, so 200 + 100 is stored as 44. The average above is taken
                // in int, where the sum does not wrap.
                expected[i] = BYTE(expected[i] + predicted[filter]);
            }
            Bytes row = filtered;
            ASSERT_TRUE(kit::UnfilterPngRow(filter, row.data(), prior.data(), bytes, bpp));
            EXPECT_TRUE(row == expected) << "filter " << int(filter) << ", " << bpp << " bytes a pixel";
        }
        Bytes row = filtered;
        // Filter types end at 4, so 5 must be refused.
        EXPECT_FALSE(kit::UnfilterPngRow(5, row.data(), prior.data(), bytes, bpp));
    }
}

}  // namespace kit_png_rows_test
