// The animated GIF encoder: screen size, learning sample, frames of other
// sizes, single colours, the loop block, local tables, the exact bytes of a
// small file, write errors, and the same bytes at any thread count.

#include "GifFileBlocks.h"

#include "animation/AnimGifEncoder.h"
#include "animation/NeuQuant.h"
#include "common/ScratchFolder.h"
#include "platform/framework/WorkerPool.h"
#include "raster/GifLzwEncoder.h"
#include "raster/ISImageEx.h"

#include <gtest/gtest.h>

#include <memory>

namespace anim_gif_encoder_test {

using namespace gifblocks;

// A 32-bit picture whose pixels come from colour(x, y) as 0xRRGGBB.
template <class Colour>
std::unique_ptr<CISImageEx> Picture(int w, int h, Colour colour)
{
    auto picture = std::make_unique<CISImageEx>();
    picture->Create(UINT(w), UINT(h), 32);
    // The pointer runs on from row to row without a reset, which needs rows of exactly w * 4 bytes
    // with no padding. That holds for the 32 bits per pixel asked for above.
    BYTE* p = picture->GetBits();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x, p += 4) {
            const unsigned c = colour(x, y);
            // Red goes first in memory: 0x3C78B4 becomes the bytes 3C, 78, B4, 255. Code that
            // reads pixels back, such as the cut picture further down, relies on this order.
            p[0] = BYTE(c >> 16), p[1] = BYTE(c >> 8), p[2] = BYTE(c), p[3] = 255;
        }
    return picture;
}

std::unique_ptr<CISImageEx> Solid(int w, int h, unsigned colour)
{
    return Picture(w, h, [colour](int, int) { return colour; });
}

// Gradients with a moving square: a frame of a typical animation.
std::unique_ptr<CISImageEx> Scene(int w, int h, int k)
{
    return Picture(w, h, [=](int x, int y) {
        // Each step of k moves the square 4 pixels right: k = 1 covers x 4 to 15 and y 10 to 21.
        // Pictures of 10 rows or fewer never reach it and show the gradients alone.
        const bool square = x >= 4 * k && x < 4 * k + 12 && y >= 10 && y < 22;
        // The blue part depends on k too, so frames differ even without the square. For w = 40, k
        // = 1 and the pixel (20, 0), the parts are 127, 0 and 27, giving 0x7F001B.
        return square ? 0xE02010u : unsigned((x * 255 / w) << 16 | (y * 255 / h) << 8 | ((x + y + 7 * k) & 0xFF));
    });
}

Bytes WriteFile(const ScratchFolder& folder, const std::string& name,
                const std::vector<const CISImageEx*>& pictures, int repeat = 0, bool batch = false)
{
    CAnimGifEncoder encoder;
    EXPECT_TRUE(encoder.Open(folder.ChildC(name)));
    // Setting this after Open is early enough: the loop block follows the global table, and that
    // is learnt from the first frame.
    encoder.repeat = repeat;
    if (batch) {
        // Both branches pass the same delay of 5, so a file written in a batch can be compared
        // byte for byte with one written frame by frame.
        EXPECT_TRUE(encoder.AddFrames(pictures.data(), pictures.size(), 5));
    } else {
        for (const CISImageEx* picture : pictures) EXPECT_TRUE(encoder.AddFrame(picture, 5));
    }
    // The file may be read only after this call, which adds the trailer; until then bytes can
    // still wait in the stream's buffer.
    EXPECT_TRUE(encoder.Finish());
    return ReadBytes(folder.Child(name));
}

TEST(AnimGifEncoder, AnEmptyFirstFrameGivesA320By240Screen)
{
    ScratchFolder folder;
    CISImageEx empty;
    const File f = Parse(WriteFile(folder, "empty.gif", {&empty}));
    ASSERT_TRUE(f.valid);
    EXPECT_EQ(f.width, 320);
    EXPECT_EQ(f.height, 240);
    ASSERT_EQ(f.images.size(), 1u);
    EXPECT_EQ(f.images[0].width, 320);
    // A picture without pixels still yields a full screen of 76800 indexes, each the filler 255
    // that also pads frames smaller than the screen.
    EXPECT_EQ(f.images[0].indexes, Bytes(320 * 240, 255)); // no pixel of its own
}

TEST(AnimGifEncoder, PicturesUnder503PixelsLearnFromEveryPixel)
{
    // 22 x 22 = 484 pixels: the sampling factor makes no difference.
    auto small = Scene(22, 22, 1);
    CNeuQuant everyPixel, sampled;
    everyPixel.Learn(small->GetBits(), small->ByteCount(), 1);
    sampled.Learn(small->GetBits(), small->ByteCount(), 10);
    BYTE a[CNeuQuant::kPaletteBytes], b[CNeuQuant::kPaletteBytes];
    everyPixel.GetPalette(a);
    sampled.GetPalette(b);
    EXPECT_EQ(Bytes(a, a + sizeof a), Bytes(b, b + sizeof b));

    // 23 x 23 = 529 pixels: from here on the factor samples.
    auto larger = Scene(23, 23, 1);
    // Both networks have learnt the same small picture before and now get the same larger one, so
    // a difference between the palettes comes from the factor.
    everyPixel.Learn(larger->GetBits(), larger->ByteCount(), 1);
    sampled.Learn(larger->GetBits(), larger->ByteCount(), 10);
    everyPixel.GetPalette(a);
    sampled.GetPalette(b);
    EXPECT_NE(Bytes(a, a + sizeof a), Bytes(b, b + sizeof b));
}

TEST(AnimGifEncoder, OneColourMapsToOneIndexNearIt)
{
    ScratchFolder folder;
    auto picture = Solid(16, 16, 0x3C78B4);
    const File f = Parse(WriteFile(folder, "solid.gif", {picture.get()}));
    ASSERT_EQ(f.images.size(), 1u);
    const Bytes& indexes = f.images[0].indexes;
    ASSERT_EQ(indexes.size(), 256u);
    EXPECT_EQ(std::count(indexes.begin(), indexes.end(), indexes[0]), 256);
    // Entries take three bytes, red first, so index i starts at byte 3 * i. The only frame is the
    // first, hence its colours are in the global table.
    const BYTE* entry = &f.globalTable[3 * indexes[0]];
    // A tolerance of 1 is needed because the network moves its entries towards a colour in steps
    // instead of copying it.
    EXPECT_NEAR(entry[0], 0x3C, 1);
    EXPECT_NEAR(entry[1], 0x78, 1);
    EXPECT_NEAR(entry[2], 0xB4, 1);
}

TEST(AnimGifEncoder, FramesOfOtherSizesSitTopLeftOnTheScreen)
{
    ScratchFolder folder;
    auto first = Scene(8, 6, 0);
    auto smaller = Solid(3, 2, 0x00FF00);
    auto larger = Scene(12, 9, 2);
    CISImageEx preview;
    CAnimGifEncoder encoder;
    // The encoder keeps a pointer to the preview, so the preview is declared first: locals are
    // destroyed in reverse order and it outlives the encoder.
    encoder.previewPicture = &preview;
    ASSERT_TRUE(encoder.Open(folder.ChildC("sizes.gif")));
    ASSERT_TRUE(encoder.AddFrame(first.get(), 0));
    ASSERT_TRUE(encoder.AddFrame(smaller.get(), 0));
    // The picture just added is 3 x 2, yet the preview has the size of the screen, which the first
    // frame fixed.
    EXPECT_EQ(preview.GetSize(), CSize(8, 6));
    ASSERT_TRUE(encoder.AddFrame(larger.get(), 0));
    ASSERT_TRUE(encoder.Finish());

    const File f = Parse(ReadBytes(folder.Child("sizes.gif")));
    ASSERT_EQ(f.images.size(), 3u);
    for (const Image& image : f.images) {
        EXPECT_EQ(image.width, 8);
        EXPECT_EQ(image.height, 6);
        EXPECT_EQ(image.indexes.size(), 48u);
    }
    // The smaller frame's pixels keep their rows; the rest is 255.
    const Bytes& small = f.images[1].indexes;
    const BYTE green = small[0];
    // The screen is 8 wide, so pixel (2, 1) is index 10 and must be green, while (3, 1) is index
    // 11 and must be filler.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(small[size_t(y) * 8 + x], x < 3 && y < 2 ? green : 255) << x << "," << y;
    const BYTE* entry = &f.images[1].localTable[3 * green];
    EXPECT_EQ(entry[1], 255);
    // The larger frame is cut: coded as its top-left 8 x 6 pixels alone would be.
    auto cut = Picture(8, 6, [&](int x, int y) {
        // Rows are stepped by the larger picture's own width of 12, not by the 8 being cut: pixel
        // (3, 1) starts at byte (12 + 3) * 4 = 60.
        const BYTE* p = larger->GetBits() + (size_t(y) * 12 + x) * 4;
        return unsigned(p[0]) << 16 | unsigned(p[1]) << 8 | p[2];
    });
    // The cut picture has to come second, since a first frame would put its colours in the global
    // table and leave no local table to compare. Equal results also show that the green frame in
    // between has no influence on the third.
    const File alone = Parse(WriteFile(folder, "cut.gif", {first.get(), cut.get()}));
    ASSERT_EQ(alone.images.size(), 2u);
    EXPECT_EQ(f.images[2].indexes, alone.images[1].indexes);
    EXPECT_EQ(f.images[2].localTable, alone.images[1].localTable);
}

TEST(AnimGifEncoder, OneLoopBlockAfterTheGlobalTableAndLocalTablesFromFrameTwo)
{
    ScratchFolder folder;
    auto a = Scene(40, 30, 0), b = Scene(40, 30, 1), c = Scene(40, 30, 2);
    const Bytes bytes = WriteFile(folder, "loop.gif", {a.get(), b.get(), c.get()}, 0);
    const File f = Parse(bytes);
    ASSERT_TRUE(f.valid);
    // 0xF7 sets the global table flag, and its low three bits, 7, give 2^(7 + 1) = 256 entries, or
    // 768 bytes. The 0x87 of later images says the same of a local table.
    EXPECT_EQ(f.packed, 0xF7);
    ASSERT_EQ(f.applications, std::vector<std::string>{"NETSCAPE2.0"});
    // Six bytes of signature and seven of screen descriptor come before the table, so the loop
    // block starts at byte 781.
    EXPECT_EQ(f.applicationOffsets[0], 13u + 768u);
    EXPECT_EQ(f.loopCount, 0);
    ASSERT_EQ(f.images.size(), 3u);
    EXPECT_EQ(f.images[0].packed, 0x00);
    EXPECT_TRUE(f.images[0].localTable.empty());
    for (size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(f.images[i].packed, 0x87);
        EXPECT_EQ(f.images[i].localTable.size(), 768u);
        // The packed byte follows the separator and four 16-bit values, 1 + 8 = 9 bytes into the
        // image descriptor. Reading it from the raw bytes also checks the parser's offset.
        EXPECT_EQ(bytes[f.images[i].offset + 9], 0x87);
    }
    for (const Image& image : f.images) {
        EXPECT_EQ(image.delay, 5);
        EXPECT_EQ(image.controlPacked, 0); // transparency off, disposal not given
        EXPECT_EQ(image.minCodeSize, 8);
    }

    // No repeat count, no loop block.
    const File once = Parse(WriteFile(folder, "once.gif", {a.get(), b.get()}, -1));
    EXPECT_TRUE(once.applications.empty());
}

// Codes packed least significant bit first, as GIF stores them.
Bytes Pack9(const std::vector<int>& codes)
{
    Bytes out;
    unsigned accumulator = 0;
    int bits = 0;
    for (int code : codes) {
        // Each new code goes above the bits still waiting. Code 256 gives the byte 0x00 and leaves
        // a single 1; a following 5 makes 5 << 1 | 1, the byte 0x0B. At most 7 + 9 = 16 bits are
        // held at once.
        accumulator |= unsigned(code) << bits;
        bits += 9;
        while (bits >= 8) {
            out.push_back(BYTE(accumulator));
            accumulator >>= 8;
            bits -= 8;
        }
    }
    // Leftover bits are padded with zeros to a whole byte. Eight codes make 72 bits, exactly 9
    // bytes, so nothing is left over in that case.
    if (bits > 0) out.push_back(BYTE(accumulator));
    return out;
}

TEST(AnimGifEncoder, TheBytesOfATwoFrameFile)
{
    ScratchFolder folder;
    auto red = Solid(4, 4, 0xFF0000), blue = Solid(4, 4, 0x0000FF);
    const Bytes bytes = WriteFile(folder, "two.gif", {red.get(), blue.get()}, 0);
    const File f = Parse(bytes);
    ASSERT_EQ(f.images.size(), 2u);
    const BYTE k1 = f.images[0].indexes[0], k2 = f.images[1].indexes[0];

    // Sixteen equal indexes k code as: clear, k, then the strings kk, kkk,
    // kkkk, kkkkk, the last k, end; all in 9 bits.
    auto data = [](BYTE k) {
        // 256 is clear and 257 is end, so the first new string gets 258. The codes stand for 1 + 2
        // + 3 + 4 + 5 + 1 = 16 pixels.
        const Bytes codes = Pack9({256, k, 258, 259, 260, 261, k, 257});
        // The minimum code size comes first, then the length of the one sub-block. A length is a
        // single byte, so this layout holds only for up to 255 bytes of codes.
        Bytes out = {8, BYTE(codes.size())};
        out.insert(out.end(), codes.begin(), codes.end());
        out.push_back(0);
        return out;
    };
    Bytes expected = {'G', 'I', 'F', '8', '9', 'a', 4, 0, 4, 0, 0xF7, 0, 0};
    // The tables are learnt, not known beforehand, so they are copied from the parsed file. The
    // comparison therefore proves only their place and length; the two checks at the end look at
    // the colours.
    expected.insert(expected.end(), f.globalTable.begin(), f.globalTable.end());
    const Bytes loop = {0x21, 0xFF, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1, 0, 0, 0};
    expected.insert(expected.end(), loop.begin(), loop.end());
    // The 5, 0 is the delay WriteFile passes, low byte first. Both frames share this block and the
    // image descriptor up to its packed byte, which differs.
    const Bytes control = {0x21, 0xF9, 4, 0, 5, 0, 0, 0};
    const Bytes image = {0x2C, 0, 0, 0, 0, 4, 0, 4, 0};
    expected.insert(expected.end(), control.begin(), control.end());
    expected.insert(expected.end(), image.begin(), image.end());
    expected.push_back(0x00);
    const Bytes first = data(k1);
    expected.insert(expected.end(), first.begin(), first.end());
    expected.insert(expected.end(), control.begin(), control.end());
    expected.insert(expected.end(), image.begin(), image.end());
    expected.push_back(0x87);
    expected.insert(expected.end(), f.images[1].localTable.begin(), f.images[1].localTable.end());
    const Bytes second = data(k2);
    expected.insert(expected.end(), second.begin(), second.end());
    expected.push_back(0x3B);
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(f.globalTable[3 * k1], 255);
    EXPECT_EQ(f.images[1].localTable[3 * k2 + 2], 255);
}

TEST(AnimGifEncoder, TheSameBytesFrameByFrameAndSideBySideOnAnyNumberOfThreads)
{
    ScratchFolder folder;
    std::vector<std::unique_ptr<CISImageEx>> frames;
    std::vector<const CISImageEx*> pictures;
    for (int k = 0; k < 10; ++k) {
        frames.push_back(Scene(64, 48, k));
        // The raw pointer stays valid when the vector grows, because only the unique_ptr moves and
        // not the picture.
        pictures.push_back(frames.back().get());
    }
    CWorkerPool& pool = CWorkerPool::Shared();
    // The pool is shared by the whole process, so its thread count is saved and put back. The
    // checks in between don't end the test early, so the restore is reached.
    const int threads = pool.ThreadCount();
    pool.SetThreadCount(1);
    const Bytes single = WriteFile(folder, "one.gif", pictures, 0, true);
    pool.SetThreadCount(8);
    const Bytes eight = WriteFile(folder, "eight.gif", pictures, 0, true);
    pool.SetThreadCount(threads);
    const Bytes sequential = WriteFile(folder, "seq.gif", pictures, 0, false);
    EXPECT_EQ(single, eight);
    EXPECT_EQ(single, sequential);
    EXPECT_EQ(Parse(single).images.size(), 10u);
}

TEST(AnimGifEncoder, FailuresAnswerFalse)
{
    ScratchFolder folder;
    auto picture = Scene(64, 64, 0);
    CAnimGifEncoder encoder;
    EXPECT_FALSE(encoder.AddFrame(picture.get(), 0)); // not started
    EXPECT_FALSE(encoder.Finish());
    EXPECT_FALSE(encoder.Open(folder.ChildC("no/such/folder/a.gif")));
    // A failed Open must leave the encoder as if never started, so the frame is refused again.
    EXPECT_FALSE(encoder.AddFrame(picture.get(), 0));
    EXPECT_FALSE(encoder.Start(nullptr));

    ASSERT_TRUE(encoder.Open(folder.ChildC("a.gif")));
    EXPECT_FALSE(encoder.AddFrame(nullptr, 0));
    const CISImageEx* withGap[] = {picture.get(), nullptr, picture.get()};
    // The batch stops at the null entry: the third picture is not written, but the first stays and
    // the file can still be finished with one image.
    EXPECT_FALSE(encoder.AddFrames(withGap, 3, 0)); // the first is written
    EXPECT_TRUE(encoder.Finish());
    EXPECT_EQ(Parse(ReadBytes(folder.Child("a.gif"))).images.size(), 1u);

    // A disk that is full: the frame and the end report it.
    unsigned seed = 1;
    // The seed is captured by reference, so every pixel advances it, and the shift leaves a 24-bit
    // colour. Noise hardly compresses, so the frame outgrows the stream's buffer and the write
    // error shows in AddFrame already.
    auto noise = Picture(128, 128, [&](int, int) { return (seed = seed * 1103515245u + 12345u) >> 8; });
    // On Linux this device opens normally but fails every write as if no space were left.
    FILE* full = fopen("/dev/full", "wb");
    ASSERT_NE(full, nullptr);
    EXPECT_TRUE(encoder.Start(full)); // the header waits in the buffer
    EXPECT_FALSE(encoder.AddFrame(noise.get(), 0));
    EXPECT_FALSE(encoder.Finish());
}

TEST(AnimGifEncoder, AFinishedEncoderStartsTheNextFileAfresh)
{
    ScratchFolder folder;
    auto big = Scene(40, 30, 0), small = Scene(20, 10, 0);
    CAnimGifEncoder encoder;
    encoder.repeat = 0;
    ASSERT_TRUE(encoder.Open(folder.ChildC("1.gif")));
    ASSERT_TRUE(encoder.AddFrame(big.get(), 0));
    ASSERT_TRUE(encoder.Finish());
    ASSERT_TRUE(encoder.Open(folder.ChildC("2.gif")));
    ASSERT_TRUE(encoder.AddFrame(small.get(), 0));
    ASSERT_TRUE(encoder.Finish());
    const File second = Parse(ReadBytes(folder.Child("2.gif")));
    ASSERT_TRUE(second.valid);
    EXPECT_EQ(second.width, 20);
    EXPECT_EQ(second.height, 10);
    // An empty local table shows that the first frame of the second file counts as a first frame
    // again, with its colours in a new global table.
    EXPECT_TRUE(second.images[0].localTable.empty());
}

TEST(AnimGifEncoder, TransparencyPicksTheNearestUsedEntry)
{
    ScratchFolder folder;
    auto picture = Picture(16, 16, [](int x, int) { return x < 8 ? 0x00FF00u : 0x804020u; });
    CAnimGifEncoder encoder;
    encoder.transparencyOff = false;
    // This green is not in the picture; the closest colour there is 0x00FF00, so the match has to
    // go by distance.
    encoder.transparentColour = RGB(0, 250, 0);
    ASSERT_TRUE(encoder.Open(folder.ChildC("t.gif")));
    ASSERT_TRUE(encoder.AddFrame(picture.get(), 0));
    ASSERT_TRUE(encoder.Finish());
    const File f = Parse(ReadBytes(folder.Child("t.gif")));
    ASSERT_EQ(f.images.size(), 1u);
    // The value 9 holds disposal 2, restore to background, in bits 2 to 4 and the transparency
    // flag in bit 0.
    EXPECT_EQ(f.images[0].controlPacked, 2 << 2 | 1);
    EXPECT_EQ(f.images[0].transparentIndex, f.images[0].indexes[0]);
}

// The stream the animation writer codes decodes back to the indexes, with
// long runs of index 0 that put the string "0 after 0" on probe chains.
TEST(AnimGifEncoder, TheLzwStreamsOfBothProbeRulesDecode)
{
    Bytes indexes(60000);
    unsigned x = 12345;
    for (size_t i = 0; i < indexes.size(); ++i) {
        x = x * 1103515245u + 12345u;
        // About two thirds of the indexes become 0. The others take the top byte of the generator,
        // whose low bits repeat after short periods.
        indexes[i] = (x >> 16) % 3 == 0 ? BYTE(x >> 24) : 0;
    }
    for (auto rule : {CGifLzwEncoder::StopAtEmptyOrZeroKey, CGifLzwEncoder::StopAtEmpty}) {
        // The stream starts with the minimum code size, as in a file, and the encoder appends to
        // it. Decoding therefore starts at offset 1, and the zero added below ends the sub-blocks.
        Bytes data = {8};
        CGifLzwEncoder encoder(data, rule);
        ASSERT_TRUE(encoder.Compress(indexes.data(), indexes.size()));
        data.push_back(0);
        EXPECT_EQ(DecodeIndexes(data, 1, data.size(), 8, indexes.size()), indexes);
    }
}

}  // namespace anim_gif_encoder_test
