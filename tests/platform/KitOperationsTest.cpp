/*
 * Checks the kit's operations on raw pixel buffers, from depth conversion and quantizing through
 * resizing, turning, blending and filtering to DIB blocks. Small pictures have results worked out
 * by hand; larger generated ones are reduced to digests and compared with stored constants, or run
 * on one and on eight threads and compared with each other. The thread count and the vector path
 * switches are shared by the whole process, so the tests that change them set them back after
 * their runs. Pictures are passed as a pointer, a size in pixels and a row length in bytes.
 */
#include "platform/imaging/ImagingKit.h"
#include "platform/imaging/KitGif.h"

#include "common/PinnedPictures.h"
#include "platform/framework/VectorClones.h"
#include "platform/framework/WorkerPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

namespace kit_operations_test {

// Here bpp counts bytes in a pixel, not bits, and every channel gets v, alpha included. The cast
// makes the product size_t arithmetic.
std::vector<BYTE> Constant(UINT w, UINT h, UINT bpp, BYTE v)
{
    return std::vector<BYTE>(size_t(w) * h * bpp, v);
}

TEST(KitConversionsTest, RoundTripsBetweenDepths)
{
    // RGBQUAD is laid out blue, green, red, reserved, so these entries are black, red, green and
    // white.
    RGBQUAD palette[4] = {{0, 0, 0, 0}, {0, 0, 255, 0}, {0, 255, 0, 0}, {255, 255, 255, 0}};
    const std::vector<BYTE> indices = {0, 1, 2, 3, 3, 2, 1, 0};
    std::vector<BYTE> rgb(8 * 3), back(8);
    ASSERT_TRUE(_is6_8BitToRGB(indices.data(), 4, 2, 4, rgb.data(), 12, 4, palette, 0));
    EXPECT_EQ(rgb[3], 255); // entry 1 is red
    EXPECT_EQ(rgb[4], 0);
    // Each RGB pixel came from the palette, so the nearest entry is at distance zero and the
    // original indices must return exactly.
    ASSERT_TRUE(_is6_RGBTo8BitDithered(rgb.data(), 4, 2, 12, back.data(), 4, 4, palette, 0, 0, 0));
    EXPECT_EQ(back, indices);

    std::vector<BYTE> rgba(8 * 4), rgb2(8 * 3), alpha(8);
    ASSERT_TRUE(_is6_RGBToRGBA(rgb.data(), 4, 2, 12, rgba.data(), 16, 200));
    // Splitting undoes the step before it: the colours must match the source, and the constant
    // alpha of 200 must land in its own plane.
    ASSERT_TRUE(_is6_SplitRGBAToRGBPlusA(rgba.data(), 4, 2, 16, rgb2.data(), 12, alpha.data(), 4, 0));
    EXPECT_EQ(rgb2, rgb);
    EXPECT_EQ(alpha, std::vector<BYTE>(8, 200));

    // Only entry 2 gets a reserved byte other than zero. Pixel 2 uses that entry, so its alpha at
    // byte 2 * 4 + 3 = 11 shows whether the palette's reserved byte was taken or the opaque flag
    // replaced it with 255.
    palette[2].rgbReserved = 7;
    ASSERT_TRUE(_is6_8BitToRGBA(indices.data(), 4, 2, 4, rgba.data(), 16, 4, palette, 0));
    EXPECT_EQ(rgba[2 * 4 + 3], 7);
    ASSERT_TRUE(_is6_8BitToRGBA(indices.data(), 4, 2, 4, rgba.data(), 16, 4, palette, IS6_8TORGBA_OPAQUE));
    EXPECT_EQ(rgba[2 * 4 + 3], 255);

    // Packing and unpacking at 1, 2 and 4 bits.
    for (UINT bits : {1u, 2u, 4u}) {
        const BYTE mask = static_cast<BYTE>((1u << bits) - 1);
        std::vector<BYTE> values(11);
        // Eleven pixels leave the last byte partly filled at each depth: 11, 22 or 44 bits. At 2
        // bits the values run 1, 2, 3, 0, 1 and so on.
        for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<BYTE>((i * 5 + 1) & mask);
        // Six bytes hold the widest case, 44 bits at 4 bits a pixel. The 0xEE fill makes bits that
        // the packer fails to write show up in the comparison.
        std::vector<BYTE> packed(6, 0xEE), unpacked(11);
        ASSERT_TRUE(_is6_Pack8BitBuffer(values.data(), 11, 1, 11, packed.data(), bits, 1, 6, 0));
        ASSERT_TRUE(_is6_UnpackBufferTo8Bit(packed.data(), 11, bits, unpacked.data()));
        EXPECT_EQ(unpacked, values) << bits;
    }
    const BYTE oneRow[2] = {1, 0};
    BYTE bitsOut[1] = {0};
    ASSERT_TRUE(_is6_Pack8BitBuffer(oneRow, 2, 1, 2, bitsOut, 1, 1, 1, 0));
    EXPECT_EQ(bitsOut[0], 0x80); // first pixel in the most significant bit
}

TEST(KitConversionsTest, GreyAndOneBit)
{
    const BYTE rgb[6] = {255, 0, 0, 10, 200, 30};
    BYTE grey[2];
    ASSERT_TRUE(_is6_ImageToGrayScaleSingle(rgb, 2, 1, 3, 6, grey, 2, 0));
    EXPECT_EQ(grey[0], 76);  // 0.299 x 255
    // The exact sum is 123.81, so this value holds only if the weighted sum is rounded and not cut
    // off.
    EXPECT_EQ(grey[1], 124); // (2990 + 117400 + 3420) / 1000

    const BYTE ramp[8] = {0, 50, 127, 128, 129, 200, 255, 10};
    BYTE bits[1];
    ASSERT_TRUE(_is6_GrayscaleTo1Bit(ramp, 8, 1, 8, bits, 1, 0, 128, 0));
    // A value equal to the threshold counts as set: pixels 3 to 6 give 00011110, while 127 stays
    // clear.
    EXPECT_EQ(bits[0], 0x1E); // 128, 129, 200, 255

    // Method 8 diffuses around mid-grey whatever the threshold: black and
    // white stay, a flat mid-grey becomes half set.
    const BYTE blackWhite[8] = {0, 255, 0, 255, 255, 255, 0, 0};
    ASSERT_TRUE(_is6_GrayscaleTo1Bit(blackWhite, 8, 1, 8, bits, 1, 8, 0, 0));
    EXPECT_EQ(bits[0], 0x5C);
    std::vector<BYTE> grey128(64, 128), half(8);
    ASSERT_TRUE(_is6_GrayscaleTo1Bit(grey128.data(), 64, 1, 64, half.data(), 8, 8, 0, 0));
    int set = 0;
    for (BYTE b : half) set += __builtin_popcount(b);
    // A level of 128 out of 255 over 64 pixels calls for about 32 set bits; the margin of 2 leaves
    // room for how the error runs out at the ends of the row.
    EXPECT_NEAR(set, 32, 2);

    EXPECT_TRUE(_is6_ColorCompare(RGB(1, 2, 3), RGB(1, 2, 3), 0));
    EXPECT_FALSE(_is6_ColorCompare(RGB(1, 2, 3), RGB(1, 2, 4), 0));
    // The tolerance is compared with the squared distance and is inclusive: 3 * 3 + 4 * 4 = 25
    // passes at 25 and fails at 24.
    EXPECT_TRUE(_is6_ColorCompare(RGB(0, 0, 0), RGB(3, 4, 0), 25));
    EXPECT_FALSE(_is6_ColorCompare(RGB(0, 0, 0), RGB(3, 4, 0), 24));
}

TEST(KitQuantizeTest, EveryPixelMapsToItsNearestPaletteEntry)
{
    const UINT w = 64, h = 64;
    std::vector<BYTE> rgb(size_t(w) * h * 3);
    for (UINT y = 0; y < h; ++y)
        for (UINT x = 0; x < w; ++x) {
            // Red follows x and green follows y, so all 64 * 64 = 4096 pixels differ in colour.
            // That is far more than 256, which forces the quantizer to merge colours.
            BYTE* p = &rgb[(size_t(y) * w + x) * 3];
            p[0] = static_cast<BYTE>(x * 4);
            p[1] = static_cast<BYTE>(y * 4);
            p[2] = static_cast<BYTE>((x ^ y) * 4);
        }
    RGBQUAD palette[256];
    std::vector<BYTE> indices(size_t(w) * h);
    ASSERT_TRUE(_is6_QuantizeRGBTo8Bit(rgb.data(), w, h, w * 3, indices.data(), w, 256, palette, 0, 0, 0));
    for (size_t i = 0; i < indices.size(); ++i) {
        const BYTE* p = &rgb[i * 3];
        auto distance = [&](const RGBQUAD& q) {
            const int dr = q.rgbRed - p[0], dg = q.rgbGreen - p[1], db = q.rgbBlue - p[2];
            return dr * dr + dg * dg + db * db;
        };
        // Distances are compared rather than indices, because two entries can be equally near and
        // either one is then a right answer.
        const int chosen = distance(palette[indices[i]]);
        for (const RGBQUAD& q : palette) ASSERT_LE(chosen, distance(q));
    }

    // Fewer colours than asked come back exactly.
    const BYTE few[12] = {1, 2, 3, 250, 0, 9, 1, 2, 3, 7, 7, 7};
    BYTE out[4];
    // The four pixels hold three distinct colours. Dithering is on at level 20, yet it must not
    // show, since an exact match leaves no error to spread.
    ASSERT_TRUE(_is6_QuantizeRGBTo8Bit(few, 4, 1, 12, out, 4, 256, palette, 1, 20, 0));
    for (int i = 0; i < 4; ++i) {
        const RGBQUAD& q = palette[out[i]];
        EXPECT_EQ(q.rgbRed, few[i * 3]);
        EXPECT_EQ(q.rgbGreen, few[i * 3 + 1]);
        EXPECT_EQ(q.rgbBlue, few[i * 3 + 2]);
    }
}

// Palettes and indices as first built, so that faster searches change nothing.
TEST(KitQuantizeTest, PalettesAndIndicesOfPinnedPicturesStayTheSame)
{
    // One pinned run: which generated picture, the arguments of the quantizer, and the digests of
    // its two outputs. The first two rows differ only in dithering and share a palette digest, so
    // dithering may change the indices but not the palette.
    struct Case {
        bool photo;
        UINT colors, dither, level;
        uint64_t indices, palette;
    } cases[] = {
        {true, 256, 0, 0, 0x8ca0425c7facee00ull, 0x8306cd2e4f974287ull},
        {true, 256, 1, 80, 0x32f86eb3057518bcull, 0x8306cd2e4f974287ull},
        {true, 16, 1, 100, 0x9a70bc6e766f348bull, 0xdba273960d545688ull},
        {false, 12, 0, 0, 0xfaa38317a85a3282ull, 0x66f52476ebc5efd5ull},
        {false, 5, 1, 50, 0x5d899ac0df7c96f1ull, 0x7de32a0a265b6b45ull},
    };
    const UINT w = 200, h = 150;
    for (const Case& c : cases) {
        const std::vector<BYTE> rgb = c.photo ? PhotoLikePicture(w, h, 3) : ScreenLikePicture(w, h, 3);
        std::vector<BYTE> indices(size_t(w) * h);
        // The palette has exactly as many entries as colours are asked for, so the quantizer must
        // not write beyond that count.
        std::vector<RGBQUAD> palette(c.colors);
        ASSERT_TRUE(_is6_QuantizeRGBTo8Bit(rgb.data(), w, h, w * 3, indices.data(), w, c.colors, palette.data(),
                                           c.dither, c.level, 0));
        // The digest runs over the raw RGBQUAD bytes, so the reserved byte of an entry is pinned
        // together with its colour.
        const uint64_t paletteDigest =
            Digest(reinterpret_cast<const BYTE*>(palette.data()), palette.size() * sizeof(RGBQUAD));
        EXPECT_EQ(Digest(indices), c.indices) << c.photo << " " << c.colors;
        EXPECT_EQ(paletteDigest, c.palette) << c.photo << " " << c.colors;
    }
}

// Large pictures are mapped on the pool: the same indices at any thread count.
TEST(KitQuantizeTest, LargePicturesComeOutTheSameOnOneThreadAndOnEight)
{
    const UINT w = 1024, h = 1024;
    const std::vector<BYTE> rgb = ScreenLikePicture(w, h, 3);
    std::vector<BYTE> indices[2];
    RGBQUAD palettes[2][64];
    const int threads[2] = {1, 8};
    for (int i = 0; i < 2; ++i) {
        // The pool is shared, so the count is set before the call it is meant for and put back
        // after the loop.
        CWorkerPool::Shared().SetThreadCount(threads[i]);
        indices[i].resize(size_t(w) * h);
        ASSERT_TRUE(_is6_QuantizeRGBTo8Bit(rgb.data(), w, h, w * 3, indices[i].data(), w, 64, palettes[i], 0, 0, 0));
    }
    CWorkerPool::Shared().SetThreadCount(0);
    EXPECT_TRUE(indices[0] == indices[1]);
    // The palette is compared as well: equal indices would mean little if the two runs had chosen
    // different colours for them.
    EXPECT_EQ(std::memcmp(palettes[0], palettes[1], sizeof palettes[0]), 0);
}

// Blends, conversions and turns run in row bands on the pool: the same bytes
// on one thread and on eight, a family to a row of the table.
TEST(KitBandsTest, BlendsConversionsAndTurnsComeOutTheSameOnOneThreadAndOnEight)
{
    const UINT w = 640, h = 480;
    const std::vector<BYTE> rgba = PhotoLikePicture(w, h, 4, 3), rgb = PhotoLikePicture(w, h, 3, 5);
    const std::vector<BYTE> grey = PhotoLikePicture(w, h, 1, 9);
    RGBQUAD palette[256];
    // The reserved byte varies too, which gives the RGBA conversion an alpha that differs between
    // entries. The product i * 7 wraps in a byte: entry 37 gets 259 - 256 = 3.
    for (int i = 0; i < 256; ++i) palette[i] = RGBQUAD{BYTE(i), BYTE(255 - i), BYTE(i * 7), BYTE(i / 2)};
    // Each operation builds its own output from shared constant inputs, so the second run starts
    // from the same bytes as the first.
    typedef std::function<std::vector<BYTE>()> Operation;
    struct Case {
        const char* name;
        Operation run;
    } cases[] = {
        {"blend", [&] {
             std::vector<BYTE> d = PhotoLikePicture(w, h, 4, 1);
             // The offsets push the sources over different edges: -9 cuts rows off the top here,
             // -40 cuts columns on the left in the next call, and there 33 + 480 runs past the
             // bottom. Bands therefore have to agree on clipped areas too.
             _is6_AlphaBlendRGBA(d.data(), w, h, 4, w * 4, rgba.data(), w - 30, h - 20, w * 4, 17, -9, 0.7, 0, 0);
             _is6_OverlayImage(d.data(), w, h, 4, w * 4, rgba.data(), w, h, w * 4, -40, 33, 0.4, 1, RGB(60, 80, 200), 0);
             _is6_OverlayRGBOnRGBA(d.data(), w, h, w * 4, rgb.data(), w, h, w * 3, 5, 7, 0.5, 0);
             _is6_SetImageChannel(grey.data(), w, h, w, d.data(), 4, w * 4, 3, 0);
             const RECT r = {10, 20, 600, 470};
             _is6_FillSolidRect(d.data(), w, h, 4, w * 4, &r, RGB(1, 2, 3), 0);
             std::vector<BYTE> bits(size_t(w / 8) * h);
             // Grey bytes serve as an arbitrary bit pattern, eight pixels to a byte.
             for (size_t i = 0; i < bits.size(); ++i) bits[i] = grey[i];
             // The overlay lands at x = 3, so source and target bits do not line up on bytes, and
             // its width of 631 ends inside a byte.
             _is6_Overlay1Bit(bits.data(), w, h, w / 8, grey.data() + 7, w - 9, h - 3, w / 8, 3, 2, 3, 0);
             const RECT band = {3, 5, 611, 477};
             // Columns 3 to 611 start and end inside a byte, which exercises the partial bytes at
             // both ends of a row.
             _is6_FillSolidRect1Bit(bits.data(), w, h, w / 8, &band, RGB(0, 0, 9));
             d.insert(d.end(), bits.begin(), bits.end());
             return d;
         }},
        {"conversion", [&] {
             // The buffer is sized for the largest result, 4 bytes a pixel, and reused. After each
             // call only the part that call filled is appended, so leftovers from an earlier one
             // do not enter the comparison.
             std::vector<BYTE> out(size_t(w) * h * 4), all;
             _is6_8BitToRGB(grey.data(), w, h, w, out.data(), w * 3, 256, palette, 0);
             all.insert(all.end(), out.begin(), out.begin() + w * h * 3);
             _is6_8BitToRGBA(grey.data(), w, h, w, out.data(), w * 4, 200, palette, 0);
             all.insert(all.end(), out.begin(), out.end());
             _is6_RGBToRGBA(rgb.data(), w, h, w * 3, out.data(), w * 4, 99);
             all.insert(all.end(), out.begin(), out.end());
             _is6_ImageToGrayScaleSingle(rgba.data(), w, h, 4, w * 4, out.data(), w, 0);
             all.insert(all.end(), out.begin(), out.begin() + w * h);
             _is6_Pack8BitBuffer(grey.data(), w, h, w, out.data(), 2, 1, w / 4, 0);
             // At 2 bits a pixel a row takes 640 / 4 = 160 bytes, so the whole picture is a
             // quarter of its pixel count.
             all.insert(all.end(), out.begin(), out.begin() + w * h / 4);
             std::vector<BYTE> alpha(size_t(w) * h);
             _is6_SplitRGBAToRGBPlusA(rgba.data(), w, h, w * 4, out.data(), w * 3, alpha.data(), w, 0);
             all.insert(all.end(), out.begin(), out.begin() + w * h * 3);
             all.insert(all.end(), alpha.begin(), alpha.end());
             return all;
         }},
        {"turn", [&] {
             // Turning 640 x 480 by 0.3 radians needs about 754 x 648 pixels, which fits in 900 x
             // 900. The buffer starts as zeros because a turn leaves the corners outside the
             // picture as they were, and they are compared as well.
             std::vector<BYTE> out(size_t(900) * 900 * 3, 0), all;
             UINT tw = 0, th = 0;
             for (UINT fast : {0u, 1u}) {
                 _is6_GetRotatedPixelSize(0.3, w, h, &tw, &th);
                 _is6_RotateImage(rgb.data(), w, h, 3, w * 3, out.data(), tw * 3, 0, 0, 0.3, fast);
                 all.insert(all.end(), out.begin(), out.begin() + size_t(tw) * th * 3);
             }
             std::vector<BYTE> p = rgba;
             _is6_FlipHorizontalImage(p.data(), w, h, 4, w * 4);
             _is6_FlipVerticalImage(p.data(), h, w * 4);
             // The RGBA rows are read as bits here: w * 8 = 5120 pixels cover the first 640 of the
             // 2560 bytes in a row, and the rest of the row is beyond the stated width.
             _is6_FlipHorizontalImage1Bit(p.data(), w * 8, h, w * 4);
             _is6_QuickRotateImageInPlace(p.data(), w, h, 4, 90);
             // After the quarter turn the picture is h wide and w high, so the sides are swapped
             // in this call. It restores w x h for the half turn that follows.
             _is6_QuickRotateImageInPlace(p.data(), h, w, 4, 270);
             _is6_QuickRotateImageInPlace(p.data(), w, h, 4, 180);
             all.insert(all.end(), p.begin(), p.end());
             return all;
         }},
    };
    // Run each family once per thread count and compare the whole outputs. No digest is kept here,
    // so this checks agreement between the runs and not the values themselves.
    for (const Case& c : cases) {
        std::vector<BYTE> out[2];
        const int threads[2] = {1, 8};
        for (int i = 0; i < 2; ++i) {
            CWorkerPool::Shared().SetThreadCount(threads[i]);
            out[i] = c.run();
        }
        CWorkerPool::Shared().SetThreadCount(0);
        EXPECT_TRUE(out[0] == out[1]) << c.name;
    }
}

// A large photograph maps each distinct colour once through a shared table:
// indices pinned as the per-pixel search made them, through both entry points,
// and its GIF data as the first encoder wrote it.
TEST(KitQuantizeTest, LargePinnedPhotographsStayTheSame)
{
    const UINT w = 1024, h = 1024;
    const std::vector<BYTE> rgb = PhotoLikePicture(w, h, 3, 11);
    std::vector<BYTE> indices(size_t(w) * h);
    RGBQUAD palette[256];
    ASSERT_TRUE(_is6_QuantizeRGBTo8Bit(rgb.data(), w, h, w * 3, indices.data(), w, 256, palette, 0, 0, 0));
    EXPECT_EQ(Digest(indices), 0x480d5f528dff4ea2ull);
    EXPECT_EQ(Digest(reinterpret_cast<const BYTE*>(palette), sizeof palette), 0x34c070c5aa063d72ull);
    std::vector<BYTE> again(indices.size());
    // The second entry point gets the palette the first one made. It only has to map the pixels,
    // and must reach the same indices.
    ASSERT_TRUE(_is6_RGBTo8BitDithered(rgb.data(), w, h, w * 3, again.data(), w, 256, palette, 0, 0, 0));
    EXPECT_TRUE(again == indices);

    // The expected encoder output for one code size, as a length and a digest of the bytes.
    struct Lzw {
        UINT bits;
        size_t size;
        uint64_t digest;
    } lzws[] = {{2, 251794, 0x4c8c7bc8b796b8abull}, {5, 457333, 0x840b6c7c0a4c35e1ull}, {8, 512536, 0xcdd07ba62d6266a3ull}};
    for (const Lzw& c : lzws) {
        // The encoder is told how many bits an index has, so higher bits are masked away first: at
        // 5 bits, index 37 becomes 37 & 31 = 5. At 8 bits nothing changes.
        std::vector<BYTE> narrowed(indices.size());
        for (size_t i = 0; i < indices.size(); ++i)
            narrowed[i] = BYTE(indices[i] & ((1u << c.bits) - 1));
        std::vector<BYTE> data;
        kit::EncodeLzw(narrowed.data(), w, h, w, c.bits, data);
        EXPECT_EQ(data.size(), c.size) << c.bits;
        EXPECT_EQ(Digest(data), c.digest) << c.bits;
    }
}

// Box blur and unsharp mask outputs as first built, so that faster passes
// change nothing.
TEST(KitFiltersTest, BlursAndUnsharpMasksOfPinnedPicturesStayTheSame)
{
    const UINT w = 160, h = 120;
    // The channels field is a bit mask over the bytes of a pixel: 7 takes the three colours, 15
    // takes alpha too, 5 takes the first and third, and 1 suits a single plane.
    struct Blur {
        UINT bpp, size;
        double level;
        UINT channels;
        uint64_t digest;
    } blurs[] = {
        {4, 3, 1.0, 7, 0x7001825278c2e296ull},
        {4, 7, 0.37, 15, 0x04a4813bef328b8bull},
        {3, 15, 1.0, 5, 0xdd02a25792186e58ull},
        {1, 9, 0.8, 1, 0x42cf5e45103809beull},
    };
    for (const Blur& c : blurs) {
        const std::vector<BYTE> src = PhotoLikePicture(w, h, int(c.bpp));
        std::vector<BYTE> out(src.size());
        ASSERT_TRUE(_is6_BlurImage(src.data(), w, h, c.bpp, w * c.bpp, out.data(), w * c.bpp, c.size, c.level, c.channels));
        EXPECT_EQ(Digest(out), c.digest) << c.bpp << " " << c.size;
    }
    // The cases vary threshold, amount and radius together with the pixel size, and one of them
    // includes alpha through mask 15.
    struct Unsharp {
        UINT bpp, threshold;
        double amount, radius;
        UINT channels;
        uint64_t digest;
    } unsharps[] = {
        {4, 0, 0.8, 1.0, 7, 0xbe578c5c32b11a7cull},
        {3, 4, 2.5, 3.5, 7, 0xd27eed60693d4f07ull},
        {4, 2, 1.0, 0.6, 15, 0x3253ac6db6a82636ull},
        {1, 0, 1.5, 2.0, 1, 0x011031924dcce52cull},
    };
    for (const Unsharp& c : unsharps) {
        const std::vector<BYTE> src = PhotoLikePicture(w, h, int(c.bpp));
        std::vector<BYTE> out(src.size());
        ASSERT_TRUE(_is6_UnsharpMaskImage(src.data(), w, h, c.bpp, w * c.bpp, out.data(), w * c.bpp, c.threshold,
                                          c.amount, c.radius, c.channels));
        EXPECT_EQ(Digest(out), c.digest) << c.bpp << " " << c.radius;
    }
}

// Both filters run in bands on the pool: the same bytes at any thread count.
TEST(KitFiltersTest, BlursAndUnsharpMasksComeOutTheSameOnOneThreadAndOnEight)
{
    const UINT w = 700, h = 500;
    const std::vector<BYTE> src = PhotoLikePicture(w, h, 4);
    std::vector<BYTE> blurred[2], sharpened[2], edged[2];
    const int threads[2] = {1, 8};
    for (int i = 0; i < 2; ++i) {
        CWorkerPool::Shared().SetThreadCount(threads[i]);
        blurred[i].resize(src.size());
        sharpened[i].resize(src.size());
        edged[i].resize(src.size());
        ASSERT_TRUE(_is6_BlurImage(src.data(), w, h, 4, w * 4, blurred[i].data(), w * 4, 7, 0.9, 15));
        ASSERT_TRUE(_is6_UnsharpMaskImage(src.data(), w, h, 4, w * 4, sharpened[i].data(), w * 4, 1, 1.2, 2.5, 7));
        ASSERT_TRUE(_is6_SharpenImage(src.data(), w, h, 4, w * 4, edged[i].data(), w * 4, 5, 0.7, 7));
    }
    CWorkerPool::Shared().SetThreadCount(0);
    EXPECT_TRUE(blurred[0] == blurred[1]);
    EXPECT_TRUE(sharpened[0] == sharpened[1]);
    EXPECT_TRUE(edged[0] == edged[1]);
    // Two runs that merely copied the source would also agree with each other, so make sure that
    // the blur changed something.
    EXPECT_FALSE(blurred[0] == src);
}

// Resizes run in bands on the pool: pinned bytes, the same at any thread count.
TEST(KitResizeTest, PinnedPicturesComeOutTheSameOnOneThreadAndOnEight)
{
    const UINT w = 640, h = 480;
    // The sizes mix an exact 4 to 1 reduction, a doubling, uneven ratios, and one case that
    // narrows the width while raising the height (640 x 480 to 333 x 517).
    struct Case {
        UINT bpp, newWidth, newHeight, mode;
        uint64_t digest;
    } cases[] = {
        {3, 160, 120, IS6_RESIZE_LANCZOS3, 0x11f2f92debcfa297ull},
        {4, 1280, 960, IS6_RESIZE_BICUBIC, 0xa891922b3e84577aull},
        {1, 333, 517, IS6_RESIZE_MITCHELL, 0xe8b8b34c46a77fb9ull},
        {3, 400, 300, IS6_RESIZE_AREA, 0x9bff91651316248aull},
        {4, 160, 120, IS6_RESIZE_LANCZOS3, 0x00c88956d5d679afull},
        {4, 213, 157, IS6_RESIZE_LANCZOS3, 0xe7c273630e769d53ull},
        {4, 590, 101, IS6_RESIZE_LANCZOS3, 0x71a02630bdbf3218ull},
    };
    for (const Case& c : cases) {
        const std::vector<BYTE> src = PhotoLikePicture(w, h, int(c.bpp));
        std::vector<BYTE> out[2];
        const int threads[2] = {1, 8};
        for (int i = 0; i < 2; ++i) {
            CWorkerPool::Shared().SetThreadCount(threads[i]);
            out[i].resize(size_t(c.newWidth) * c.newHeight * c.bpp);
            ASSERT_TRUE(_is6_ResizeImage(src.data(), w, h, w * c.bpp, out[i].data(), c.newWidth, c.newHeight,
                                         c.newWidth * c.bpp, c.bpp, c.mode, 0));
        }
        CWorkerPool::Shared().SetThreadCount(0);
        EXPECT_TRUE(out[0] == out[1]) << c.mode;
        // Checking the one-thread output is enough, since the line above has already compared it
        // with the eight-thread output.
        EXPECT_EQ(Digest(out[0]), c.digest) << c.mode;
    }
}

// The vector passes load 16 (AVX-512: 32) bytes past a pixel's first tap and
// pair rows; the edges, odd tap counts and padded rows give the plain passes'
// bytes on every path the processor offers.
TEST(KitResizeTest, VectorPassesGiveThePlainBytes)
{
    const UINT modes[] = {IS6_RESIZE_BILINEAR, IS6_RESIZE_BICUBIC, IS6_RESIZE_LANCZOS3, IS6_RESIZE_AREA,
                          IS6_RESIZE_MITCHELL};
    // Each entry is source width and height, then target width and height. They cover strong
    // reduction, enlargement, a result of a single pixel, and changes by one column, where the
    // taps shift slowly along the row.
    const UINT sizes[][4] = {{401, 299, 97, 75}, {50, 40, 203, 170}, {7, 5, 1, 1}, {33, 17, 32, 18}, {1000, 9, 999, 7}};
    for (UINT bpp = 1; bpp <= 4; ++bpp)
        for (const auto& size : sizes)
            for (UINT mode : modes) {
                // The extra 3 and 1 bytes give rows that are longer than their pixels and mostly
                // unaligned.
                const UINT rowBytes = size[0] * bpp + 3, newRowBytes = size[2] * bpp + 1;
                // The source is generated as one plane of rowBytes width, so its padding holds
                // picture data instead of zeros. A pass that lets padding into a result is then
                // likely to show a difference.
                const std::vector<BYTE> src = PhotoLikePicture(rowBytes, size[1], 1, bpp + mode);
                std::vector<BYTE> out[3];
                for (int i = 0; i < 3; ++i) {
                    // Run 0 takes the path chosen by default, run 1 is held to the baseline and
                    // run 2 to AVX2. Run 1 is the reference for both others.
                    vsvector::g_forceBaseline = i == 1;
                    vsvector::g_forceAvx2 = i == 2;
                    // The output is cleared for each run and compared with its padding, so a
                    // vector store that spills past the end of a row is noticed.
                    out[i].assign(size_t(newRowBytes) * size[3], 0);
                    ASSERT_TRUE(_is6_ResizeImage(src.data(), size[0], size[1], rowBytes, out[i].data(), size[2],
                                                 size[3], newRowBytes, bpp, mode, 0));
                }
                // Both switches are global and have to be off again before the next size or test.
                vsvector::g_forceBaseline = false;
                vsvector::g_forceAvx2 = false;
                EXPECT_TRUE(out[0] == out[1]) << bpp << " " << size[0] << "x" << size[1] << " mode " << mode;
                EXPECT_TRUE(out[2] == out[1]) << bpp << " " << size[0] << "x" << size[1] << " mode " << mode;
            }
}

TEST(KitResizeTest, ConstantImagesStayConstantInEveryModeAndDirection)
{
    // The three entries shrink both sides, enlarge both sides, and keep the width while the height
    // shrinks.
    const UINT sizes[][4] = {{17, 13, 5, 4}, {5, 4, 23, 19}, {9, 9, 9, 3}};
    for (UINT mode = 0; mode <= 19; ++mode)
        for (UINT bpp : {1u, 3u, 4u})
            for (const auto& s : sizes) {
                const std::vector<BYTE> src = Constant(s[0], s[1], bpp, 77);
                std::vector<BYTE> dst(size_t(s[2]) * s[3] * bpp, 0);
                ASSERT_TRUE(_is6_ResizeImage(src.data(), s[0], s[1], s[0] * bpp, dst.data(), s[2], s[3], s[2] * bpp,
                                             bpp, mode, 0));
                // A flat picture stays exactly flat only if the weights of every output pixel add
                // up to one after rounding. Weights adding up to 0.98, for example, would turn 77
                // into 75.
                for (BYTE v : dst) ASSERT_EQ(v, 77) << "mode " << mode << " bpp " << bpp;
            }
}

TEST(KitResizeTest, RampsAndPaletteAndOneBitImages)
{
    // Nearest neighbour doubling repeats each source pixel.
    const BYTE ramp[4] = {0, 100, 200, 250};
    BYTE wide[8];
    ASSERT_TRUE(_is6_ResizeImage(ramp, 4, 1, 4, wide, 8, 1, 8, 1, IS6_RESIZE_NEAREST, 0));
    const BYTE expected[8] = {0, 0, 100, 100, 200, 200, 250, 250};
    EXPECT_EQ(0, std::memcmp(wide, expected, 8));
    // Area average halving averages pairs.
    BYTE half[2];
    ASSERT_TRUE(_is6_ResizeImage(ramp, 4, 1, 4, half, 2, 1, 2, 1, IS6_RESIZE_AREA, 0));
    // The pairs are (0 + 100) / 2 = 50 and (200 + 250) / 2 = 225.
    EXPECT_EQ(half[0], 50);
    EXPECT_EQ(half[1], 225);
    // Bilinear enlargement keeps a ramp increasing.
    BYTE smooth[16];
    ASSERT_TRUE(_is6_ResizeImage(ramp, 4, 1, 4, smooth, 16, 1, 16, 1, IS6_RESIZE_BILINEAR, 0));
    for (int i = 1; i < 16; ++i) EXPECT_GE(smooth[i], smooth[i - 1]);

    // A colour palette image keeps to its palette.
    RGBQUAD palette[2] = {{255, 0, 0, 0}, {0, 0, 255, 0}};
    const BYTE idx[4] = {0, 1, 0, 1};
    BYTE idxOut[16];
    // Bicubic mixing yields colours between and beyond the two entries, but the output holds
    // indices, so each result has to be brought back to 0 or 1.
    ASSERT_TRUE(_is6_ResizeImage8(idx, 2, 2, 2, idxOut, 4, 4, 4, palette, 2, IS6_RESIZE_BICUBIC, 0));
    for (BYTE v : idxOut) EXPECT_LE(v, 1);

    // A 1-bit image of all ones stays all ones; the histogram counts it.
    const BYTE ones[2] = {0xFF, 0xFF};
    BYTE bitsOut[3] = {};
    ASSERT_TRUE(_is6_ResizeImage1(ones, 8, 2, 1, bitsOut, 5, 3, 1, 192, IS6_RESIZE_AREA, 0));
    UINT zeros = 0, set = 0;
    ASSERT_TRUE(_is6_GetOneBitHistogram(bitsOut, 5, 3, 1, &zeros, &set));
    EXPECT_EQ(zeros, 0u);
    // All 5 * 3 = 15 pixels are counted as set, and the three spare bits at the end of each row
    // byte are not counted at all.
    EXPECT_EQ(set, 15u);
    BYTE grey[6];
    // The last argument decides what a set bit means: with 1 it becomes white, with 0 black.
    ASSERT_TRUE(_is6_ResizeImage1To8Gray(ones, 8, 2, 1, grey, 3, 2, 3, IS6_RESIZE_AREA, 1));
    for (BYTE v : grey) EXPECT_EQ(v, 255);
    ASSERT_TRUE(_is6_ResizeImage1To8Gray(ones, 8, 2, 1, grey, 3, 2, 3, IS6_RESIZE_AREA, 0));
    for (BYTE v : grey) EXPECT_EQ(v, 0);

    // Bad arguments answer the kit's parameter error.
    EXPECT_FALSE(_is6_ResizeImage(ramp, 4, 1, 2, wide, 8, 1, 8, 1, 16, 0));
    // The refused call gave 2 bytes as the row length of a row that needs 4.
    EXPECT_EQ(_is6_GetLastError(), UINT(IS_ERR_BADPARAM));
    EXPECT_FALSE(_is6_ResizeImage(ramp, 0, 1, 4, wide, 8, 1, 8, 1, 16, 0));
}

TEST(KitRotateTest, QuarterTurnMovesAMarkedPixelAndSizesMatch)
{
    const UINT w = 5, h = 3;
    std::vector<BYTE> src = Constant(w, h, 3, 0);
    src[0] = 255; // top-left, red
    UINT ow = 0, oh = 0;
    // The constant lies slightly below pi, so the cosine is about 1.6e-15 instead of zero.
    // Rounding 3 plus such a remainder straight up would give 4, but the size has to come out as
    // exactly 3 x 5.
    ASSERT_TRUE(_is6_GetRotatedPixelSize(3.14159265358979 / 2, w, h, &ow, &oh));
    EXPECT_EQ(ow, h);
    EXPECT_EQ(oh, w);
    // The fill of 9 occurs nowhere in the source, so the zero expected at the first pixel proves
    // that the turn wrote there.
    std::vector<BYTE> dst = Constant(ow, oh, 3, 9);
    ASSERT_TRUE(_is6_RotateImage(src.data(), w, h, 3, w * 3, dst.data(), ow * 3, 0, 0, 3.14159265358979 / 2, 0));
    // Clockwise: the top-left corner goes to the top-right.
    EXPECT_EQ(dst[(ow - 1) * 3], 255);
    EXPECT_EQ(dst[0], 0);

    ASSERT_TRUE(_is6_GetRotatedPixelSize(30 * 3.14159265358979 / 180, 100, 50, &ow, &oh));
    EXPECT_EQ(ow, 112u); // ceil(86.6 + 25)
    EXPECT_EQ(oh, 94u);  // ceil(50 + 43.3)
    // Corners outside the turned picture keep the caller's background.
    std::vector<BYTE> big = Constant(100, 50, 4, 200), out = Constant(ow, oh, 4, 1);
    ASSERT_TRUE(_is6_RotateImage(big.data(), 100, 50, 4, 400, out.data(), ow * 4, 0, 0, 30 * 3.14159265358979 / 180, 1));
    EXPECT_EQ(out[0], 1);
    // The centre lies well inside the turned picture, and since the source is flat, interpolation
    // there must return 200 unchanged.
    EXPECT_EQ(out[(size_t(oh / 2) * ow + ow / 2) * 4], 200);
}

TEST(KitCompositeTest, FillsAndBlendsRespectAlpha)
{
    std::vector<BYTE> dst = Constant(4, 1, 3, 0);
    const BYTE src[16] = {200, 200, 200, 0, 200, 200, 200, 255, 200, 200, 200, 128, 200, 200, 200, 255};
    ASSERT_TRUE(_is6_AlphaBlendRGBA(dst.data(), 4, 1, 3, 12, src, 4, 1, 16, 0, 0, 1.0, 0, 0));
    EXPECT_EQ(dst[0], 0);
    EXPECT_EQ(dst[3], 200);
    // Alpha 128 over black gives 200 * 128 / 255 = 100.4, stored as 100.
    EXPECT_EQ(dst[6], 100);
    // Half opacity halves the weight.
    std::vector<BYTE> dst2 = Constant(1, 1, 3, 0);
    ASSERT_TRUE(_is6_AlphaBlendRGBA(dst2.data(), 1, 1, 3, 3, src + 4, 1, 1, 4, 0, 0, 0.5, 0, 0));
    EXPECT_EQ(dst2[0], 100);
    // A source placed partly outside is clipped.
    ASSERT_TRUE(_is6_AlphaBlendRGBA(dst.data(), 4, 1, 3, 12, src, 4, 1, 16, 3, 0, 1.0, 0, 0));
    // With an offset of 3 only the first source pixel still falls inside. It is fully transparent,
    // so the 200 left by the first blend remains.
    EXPECT_EQ(dst[9], 200); // source pixel 0 has alpha 0

    std::vector<BYTE> rgba = Constant(3, 2, 4, 10);
    // The rectangle reaches far past the 3 x 2 picture and must be clipped to it. Its left and top
    // are inside, so pixel (0, 0) keeps its 10.
    RECT r = {1, 1, 99, 99};
    ASSERT_TRUE(_is6_FillSolidRect(rgba.data(), 3, 2, 4, 12, &r, RGB(1, 2, 3), 0));
    EXPECT_EQ(rgba[(3 + 1) * 4 + 0], 1);
    EXPECT_EQ(rgba[(3 + 1) * 4 + 2], 3);
    EXPECT_EQ(rgba[(3 + 1) * 4 + 3], 255);
    EXPECT_EQ(rgba[0], 10);

    BYTE bits[2] = {0, 0};
    RECT all = {0, 0, 10, 1};
    ASSERT_TRUE(_is6_FillSolidRect1Bit(bits, 10, 1, 2, &all, RGB(255, 255, 255)));
    EXPECT_EQ(bits[0], 0xFF);
    // Ten pixels fill one byte and the top two bits of the next; the six bits beyond the width
    // stay zero.
    EXPECT_EQ(bits[1], 0xC0);
    // Spans starting and ending inside, on and across byte edges set exactly
    // their own bits, whole bytes and partial ones alike.
    const LONG edges[][2] = {{3, 5}, {0, 8}, {8, 16}, {3, 20}, {7, 9}, {1, 31}, {16, 40}, {5, 5}};
    // Each span is filled with ones and with zeros over two rows of 40 pixels. The span from 5 to
    // 5 is empty and must change nothing.
    for (const auto& e : edges)
        for (const int value : {0, 1}) {
            std::vector<BYTE> row(10), expected(10);
            // The mixed pattern puts both set and clear bits around a span, so a fill that touches
            // a neighbouring bit in either direction is caught.
            for (size_t i = 0; i < row.size(); ++i) row[i] = expected[i] = BYTE(0x5A ^ (i * 37));
            for (size_t y = 0; y < 2; ++y)
                for (LONG x = e[0]; x < e[1]; ++x) {
                    BYTE& byte = expected[y * 5 + size_t(x) / 8];
                    // The reference is built one bit at a time with pixel 0 in the top bit: x = 9
                    // falls in byte 1 with mask 0x40.
                    const BYTE mask = BYTE(0x80 >> (x & 7));
                    byte = value ? BYTE(byte | mask) : BYTE(byte & ~mask);
                }
            const RECT span = {e[0], 0, e[1], 2};
            // A colour other than black sets the bits, even one as dark as RGB(0, 9, 0), and black
            // clears them.
            ASSERT_TRUE(_is6_FillSolidRect1Bit(row.data(), 40, 2, 5, &span, value ? RGB(0, 9, 0) : RGB(0, 0, 0)));
            EXPECT_EQ(row, expected) << e[0] << "-" << e[1] << " to " << value;
        }

    // Overlay with a transparent key skips those pixels; the RGBA form keeps alpha.
    std::vector<BYTE> base = Constant(2, 1, 3, 50);
    const BYTE over[6] = {0, 0, 0, 90, 90, 90};
    ASSERT_TRUE(_is6_OverlayImage(base.data(), 2, 1, 3, 6, over, 2, 1, 6, 0, 0, 1.0, 1, RGB(0, 0, 0), 0));
    EXPECT_EQ(base[0], 50);
    EXPECT_EQ(base[3], 90);
    std::vector<BYTE> withAlpha = Constant(2, 1, 4, 7);
    // This form takes no key colour, so the black pixel is drawn too. Only the colour bytes
    // change, and the alpha of 7 must survive.
    ASSERT_TRUE(_is6_OverlayRGBOnRGBA(withAlpha.data(), 2, 1, 8, over, 2, 1, 6, 0, 0, 1.0, 0));
    EXPECT_EQ(withAlpha[4], 90);
    EXPECT_EQ(withAlpha[7], 7);

    const BYTE plane[2] = {11, 22};
    // The plane goes into channel 3 of 4-byte pixels, at bytes 3 and 7.
    ASSERT_TRUE(_is6_SetImageChannel(plane, 2, 1, 2, withAlpha.data(), 4, 8, 3, 0));
    EXPECT_EQ(withAlpha[3], 11);
    EXPECT_EQ(withAlpha[7], 22);
}

TEST(KitFiltersTest, ConstantImagesAreUnchangedAndSpecklesGo)
{
    const UINT w = 20, h = 15;
    const std::vector<BYTE> flat = Constant(w, h, 4, 123);
    std::vector<BYTE> out(flat.size());
    ASSERT_TRUE(_is6_BlurImage(flat.data(), w, h, 4, w * 4, out.data(), w * 4, 3, 1.0, 7));
    EXPECT_EQ(out, flat);
    ASSERT_TRUE(_is6_SharpenImage(flat.data(), w, h, 4, w * 4, out.data(), w * 4, 3, 1.0, 7));
    EXPECT_EQ(out, flat);
    ASSERT_TRUE(_is6_UnsharpMaskImage(flat.data(), w, h, 4, w * 4, out.data(), w * 4, 0, 1.0, 2.0, 7));
    EXPECT_EQ(out, flat);

    std::vector<BYTE> speckled = Constant(w, h, 3, 40);
    // This raises the green byte of the single pixel at (9, 7). Its neighbours are all 40, so the
    // despeckled picture must equal a flat one.
    speckled[(7 * w + 9) * 3 + 1] = 255;
    ASSERT_TRUE(_is6_DespeckleImage(speckled.data(), w, h, 3, w * 3, 3));
    EXPECT_EQ(speckled, Constant(w, h, 3, 40));

    // Blur spreads an impulse symmetrically; the alpha byte (mask 7) is untouched.
    std::vector<BYTE> impulse = Constant(9, 9, 4, 0);
    impulse[(4 * 9 + 4) * 4] = 255;
    impulse[3] = 99;
    ASSERT_TRUE(_is6_BlurImage(impulse.data(), 9, 9, 4, 36, out.data(), 36, 3, 1.0, 7));
    // Left and right neighbours must match, and so must those above and below; a window placed one
    // pixel off would break this.
    EXPECT_EQ(out[(4 * 9 + 3) * 4], out[(4 * 9 + 5) * 4]);
    EXPECT_EQ(out[(3 * 9 + 4) * 4], out[(5 * 9 + 4) * 4]);
    EXPECT_GT(out[(3 * 9 + 4) * 4], 0);
    // The buffer still held 123 here from the flat picture, so 99 shows that an unselected channel
    // is copied from the source and not just skipped.
    EXPECT_EQ(out[3], 99);
}

TEST(KitToneTest, BrightnessContrastCurve)
{
    std::vector<BYTE> px = {0, 64, 128, 200, 255, 10};
    const std::vector<BYTE> original = px;
    // With both adjustments at zero the operation must return every byte unchanged.
    ASSERT_TRUE(is6_AdjustBrightnessContrast(px.data(), 2, 1, 3, 6, 0, 0, 0.5, 0, 1));
    EXPECT_EQ(px, original);
    ASSERT_TRUE(is6_AdjustBrightnessContrast(px.data(), 2, 1, 3, 6, 0.5, 0, 0.5, 0, 1));
    // Black stays black although brightness rises, so the adjustment bends a curve between fixed
    // ends and does not add an offset. White stays at 255 for the same reason.
    EXPECT_EQ(px[0], 0);
    EXPECT_GT(px[2], 128);
    EXPECT_EQ(px[4], 255);
    // Contrast pushes values away from the middle.
    std::vector<BYTE> c = {60, 190, 60};
    ASSERT_TRUE(is6_AdjustBrightnessContrast(c.data(), 1, 1, 3, 3, 0, 0.5, 0.5, 0, 1));
    EXPECT_LT(c[0], 60);
    EXPECT_GT(c[1], 190);
}

TEST(KitToneTest, CannyFindsAStepAndNothingOnAFlatPlane)
{
    const UINT w = 32, h = 24;
    std::vector<BYTE> flat(size_t(w) * h, 90), out(flat.size());
    ASSERT_TRUE(is6_CannyEdgeDetector(flat.data(), w, h, w, out.data(), w, 3.5, 0.4, 0.8, 0));
    // In the edge plane 255 means no edge and 0 marks one, so a flat input gives an entirely white
    // output.
    for (BYTE v : out) ASSERT_EQ(v, 255);

    std::vector<BYTE> step(size_t(w) * h);
    for (UINT y = 0; y < h; ++y)
        for (UINT x = 0; x < w; ++x) step[size_t(y) * w + x] = x < w / 2 ? 20 : 220;
    ASSERT_TRUE(is6_CannyEdgeDetector(step.data(), w, h, w, out.data(), w, 1.0, 0.4, 0.8, 0));
    // Every inner row has an edge pixel next to the step, and the frame stays white.
    for (UINT y = 2; y < h - 2; ++y) {
        const BYTE* row = &out[size_t(y) * w];
        // The step lies between columns 15 and 16, and the detector may mark either side of it.
        EXPECT_TRUE(row[w / 2 - 1] == 0 || row[w / 2] == 0) << y;
        EXPECT_EQ(row[0], 255);
        EXPECT_EQ(row[3], 255);
    }
}

// Tone curves and edge detection run in row bands on the pool: bytes pinned
// as the serial passes made them, and the same on one thread and on eight.
TEST(KitToneTest, PinnedPicturesStayTheSameOnOneThreadAndOnEight)
{
    const UINT w = 300, h = 220;
    struct Case {
        const char* name;
        std::function<std::vector<BYTE>()> run;
        uint64_t digest;
    } cases[] = {
        {"brightness and contrast", [&] {
             std::vector<BYTE> rgba = PhotoLikePicture(w, h, 4), rgb = PhotoLikePicture(w, h, 3, 4);
             is6_AdjustBrightnessContrast(rgba.data(), w, h, 4, w * 4, 0.2, 0.35, 0.5, 0, 1);
             is6_AdjustBrightnessContrast(rgb.data(), w, h, 3, w * 3, -0.1, 0.2, 0.3, 0, 256);
             // Both results are joined so that one digest pins the 4-byte and the 3-byte forms.
             rgba.insert(rgba.end(), rgb.begin(), rgb.end());
             return rgba;
         }, 0x235eb87e9b48e3cbull},
        {"edges", [&] {
             const std::vector<BYTE> grey = PhotoLikePicture(w, h, 1, 12);
             std::vector<BYTE> out(grey.size()), wide(grey.size());
             is6_CannyEdgeDetector(grey.data(), w, h, w, out.data(), w, 1.5, 0.4, 0.8, 0);
             is6_CannyEdgeDetector(grey.data(), w, h, w, wide.data(), w, 4.0, 0.3, 0.6, 0);
             // A digest would also accept a blank plane once it was pinned, so require at least
             // one edge pixel.
             EXPECT_NE(std::count(out.begin(), out.end(), 0), 0);
             out.insert(out.end(), wide.begin(), wide.end());
             return out;
         }, 0x9e5433f1c9c10517ull},
    };
    for (const Case& c : cases) {
        std::vector<BYTE> out[2];
        const int threads[2] = {1, 8};
        for (int i = 0; i < 2; ++i) {
            CWorkerPool::Shared().SetThreadCount(threads[i]);
            out[i] = c.run();
        }
        CWorkerPool::Shared().SetThreadCount(0);
        EXPECT_TRUE(out[0] == out[1]) << c.name;
        EXPECT_EQ(Digest(out[0]), c.digest) << c.name;
    }
}

TEST(KitDibTest, BlocksRoundTripAndShortBlocksAreRefused)
{
    const UINT w = 3, h = 2;
    const BYTE rgb[18] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
    HGLOBAL dib = _is6_RGBToDIB(rgb, w, h, 9, 0);
    ASSERT_NE(dib, nullptr);
    // A row has 9 bytes of colour and DIB rows are padded to a multiple of 4, which makes 12. The
    // 40 bytes in front are the header.
    const size_t bytes = 40 + 12 * 2; // rows padded to 12 bytes
    EXPECT_EQ(_is6_DIBWidth(GlobalLock(dib)), 3);
    EXPECT_EQ(_is6_DIBHeight(GlobalLock(dib)), 2);
    BYTE back[18] = {};
    ASSERT_TRUE(_is6_DIBToRGB(GlobalLock(dib), bytes, back, 9, 0));
    EXPECT_EQ(0, std::memcmp(back, rgb, 18));
    // The first stored row is the bottom one, in B, G, R order.
    EXPECT_EQ(static_cast<BYTE*>(GlobalLock(dib))[40], 12);
    // The caller states the block size, and one byte less than the pixels need must be refused.
    // The next call is shorter than the header itself.
    EXPECT_FALSE(_is6_DIBToRGB(GlobalLock(dib), bytes - 1, back, 9, 0));
    EXPECT_FALSE(_is6_DIBToRGB(GlobalLock(dib), 20, back, 9, 0));
    GlobalFree(dib);

    // A top-down 32-bit block from another program.
    std::vector<BYTE> topDown(40 + 2 * 4);
    // A negative height means that the rows are stored from the top down, so the first stored
    // pixel is also the first one out. Its bytes 30, 20, 10 are blue, green and red, which puts 10
    // in front.
    BITMAPINFOHEADER hdr = {40, 1, -2, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    std::memcpy(topDown.data(), &hdr, 40);
    const BYTE px[8] = {30, 20, 10, 0, 60, 50, 40, 0};
    std::memcpy(topDown.data() + 40, px, 8);
    BYTE two[6];
    ASSERT_TRUE(_is6_DIBToRGB(topDown.data(), topDown.size(), two, 3, 0));
    EXPECT_EQ(two[0], 10);
    EXPECT_EQ(two[3], 40);

    // A header claiming a huge picture in a small block.
    hdr.biWidth = 100000;
    hdr.biHeight = 100000;
    std::memcpy(topDown.data(), &hdr, 40);
    // The claimed picture would need 100000 * 100000 * 4 = 40000000000 bytes, more than 32 bits
    // can hold, so the size check must not wrap. The sink has only 3 bytes, so the refusal has to
    // come before anything is written.
    std::vector<BYTE> sink(3);
    EXPECT_FALSE(_is6_DIBToRGB(topDown.data(), topDown.size(), sink.data(), 300000, 0));

    // Palette and 1-bit blocks.
    RGBQUAD palette[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    const BYTE idx[2] = {1, 0};
    HGLOBAL dib8 = _is6_8BitToDIB(idx, 2, 1, 2, 2, 8, palette, 0, 0);
    BYTE rgb8[6];
    // GlobalSize may report more than was asked for, so a block larger than its picture has to be
    // accepted.
    ASSERT_TRUE(_is6_DIBToRGB(GlobalLock(dib8), GlobalSize(dib8), rgb8, 6, 0));
    EXPECT_EQ(rgb8[0], 255);
    EXPECT_EQ(rgb8[3], 0);
    GlobalFree(dib8);
    const BYTE bit[1] = {0x40};
    HGLOBAL dib1 = _is6_1BitToDIB(bit, 2, 1, 1, palette, 0, 0);
    // The size is the 40-byte header, two palette entries of 4 bytes and one row padded to 4. In
    // 0x40 only the second pixel is set, so black comes first and white second, the reverse of the
    // 8-bit result still in the buffer.
    ASSERT_TRUE(_is6_DIBToRGB(GlobalLock(dib1), 40 + 8 + 4, rgb8, 6, 0));
    EXPECT_EQ(rgb8[0], 0);
    EXPECT_EQ(rgb8[3], 255);
    GlobalFree(dib1);
}

}  // namespace kit_operations_test
