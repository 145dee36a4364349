/*
 * Pins down four small picture containers: creating and freeing storage, converting to and from
 * 32-bit pixels, and operating on whole planes. Several tests load the shared 2 x 2 picture and
 * run a chain of calls on one object, so later expected values depend on the calls before them.
 * Mismatched sizes and null or empty sources are expected to change nothing, while sizes past the
 * int range are expected to throw CMemoryException.
 */
#include "engine/imaging/IntImage.h"
#include "engine/imaging/PlanarBitmap.h"
#include "engine/imaging/QuickBitmap24.h"
#include "engine/imaging/QuickBitmap8.h"

#include "common/Throws.h"
#include "platform/framework/Exceptions.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <vector>

namespace small_containers_test {

using torvane::CIntImage;
using torvane::CPlanarBitmap;
using torvane::CQuickBitmap24;
using torvane::CQuickBitmap8;

// 2 × 2 BGRA pixels, bottom row first, each byte distinct.
const std::vector<BYTE> kBgra2x2 = {10, 20, 31, 1, 40, 50, 60, 2, 70, 80, 90, 3, 100, 110, 120, 4};

// Copies width * height bytes so that bitmaps compare as vectors; rows are read one after another,
// without padding.
std::vector<BYTE> IndexBytes(const CQuickBitmap8& bitmap)
{
    return {bitmap.GetBits(), bitmap.GetBits() + size_t(bitmap.GetWidth()) * bitmap.GetHeight()};
}


TEST(EngineQuickBitmap8, CreateFreeAndWholePlaneOperations)
{
    CQuickBitmap8 bitmap;
    bitmap.Create(0, 5);
    EXPECT_FALSE(bitmap.IsValid());

    bitmap.Create(3, 1);
    bitmap.FillWhite();
    EXPECT_EQ(IndexBytes(bitmap), (std::vector<BYTE>{255, 255, 255}));
    bitmap.GetBits()[1] = 5;
    // Inversion is 255 - v, so the 5 set above becomes 250 and white becomes 0.
    bitmap.Invert();
    EXPECT_EQ(IndexBytes(bitmap), (std::vector<BYTE>{0, 250, 0}));

    CQuickBitmap8 copy;
    copy.CopyFrom(&bitmap);
    EXPECT_EQ(IndexBytes(copy), IndexBytes(bitmap));
    copy.CopyFrom(nullptr);
    CQuickBitmap8 empty;
    copy.CopyFrom(&empty);
    EXPECT_EQ(IndexBytes(copy), IndexBytes(bitmap));

    copy.Free();
    EXPECT_FALSE(copy.IsValid());
    copy.Invert();
    // 65536 * 32768 is 2^31, one more than an int can hold.
    EXPECT_TRUE(ThrowsFrameworkException<CMemoryException>([&] { copy.Create(65536, 32768); }));
}

TEST(EngineQuickBitmap8, ConversionsFromAndTo32BitPixels)
{
    CQuickBitmap8 bitmap;
    // Blue, green and red are averaged and alpha is left out: (10 + 20 + 31) / 3 is 20.33, stored
    // as 20.
    bitmap.FromBGRAMean(kBgra2x2.data(), 2, 2);
    EXPECT_EQ(IndexBytes(bitmap), (std::vector<BYTE>{20, 50, 80, 110}));

    // Top-down three-byte rows turn bottom-up.
    const std::vector<BYTE> rgb = {0, 0, 3, 0, 0, 6, 0, 0, 9, 0, 0, 12};
    bitmap.FromRGB24Mean(rgb.data(), 2, 2);
    EXPECT_EQ(IndexBytes(bitmap), (std::vector<BYTE>{3, 4, 1, 2}));

    const BYTE* buffer = bitmap.GetBits();
    bitmap.FromAlpha(kBgra2x2.data(), 2, 2);
    EXPECT_EQ(bitmap.GetBits(), buffer) << "the right size keeps the buffer";
    EXPECT_EQ(IndexBytes(bitmap), (std::vector<BYTE>{1, 2, 3, 4}));

    std::vector<BYTE> target(16, 0);
    bitmap.ToAlpha(target.data(), 2, 2);
    bitmap.ToBGRAGrey(target.data(), 2, 2);
    EXPECT_EQ(target, (std::vector<BYTE>{1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4}));

    // Another size writes nothing, through either door.
    std::vector<BYTE> other(16, 0xEE);
    // 1 x 4 and 4 x 1 hold as many pixels as the 2 x 2 bitmap, so the sides have to be compared,
    // not just the count.
    bitmap.ToAlpha(other.data(), 1, 4);
    bitmap.ToBGRAGrey(other.data(), 4, 1);
    EXPECT_EQ(other, std::vector<BYTE>(16, 0xEE));
}

TEST(EngineQuickBitmap8, SampleShapesTheClampedByte)
{
    CQuickBitmap8 bitmap;
    EXPECT_EQ(bitmap.Sample(0, 0, 0), 0.0f);
    bitmap.Create(4, 1);
    const BYTE bytes[4] = {128, 255, 64, 51};
    std::copy(bytes, bytes + 4, bitmap.GetBits());

    // The expected value is 1 - |2v - 1| for v = 128 / 255, which is highest at mid-grey and falls
    // to 0 at 255.
    EXPECT_NEAR(bitmap.Sample(1, 0, 0), 0.996, 0.001);
    EXPECT_EQ(bitmap.Sample(1, 1, 0), 0.0f);
    EXPECT_EQ(bitmap.Sample(2, 1, 0), 1.0f);
    EXPECT_NEAR(bitmap.Sample(3, 2, 0), 0.376, 0.001);
    EXPECT_FLOAT_EQ(bitmap.Sample(3, 1, 0), 1.0f);
    // Column 99 becomes 3 and row -5 becomes 0, so the byte read is 51, and 51 / 255 is 0.2.
    EXPECT_FLOAT_EQ(bitmap.Sample(0, 99, -5), 0.2f) << "clamped to the last column, first row";
    EXPECT_FLOAT_EQ(bitmap.Sample(7, -3, 0), 128 / 255.0f) << "an unknown mode is plain";
}

TEST(EngineQuickBitmap24, CreateClearsAndRefusesPastTheLimit)
{
    CQuickBitmap24 bitmap;
    bitmap.Create(2, 3);
    // Marks the last of 2 * 3 * 3 bytes. The next Create has the same size, so it keeps the buffer
    // but must clear this mark.
    bitmap.GetBits()[17] = 9;
    const BYTE* before = bitmap.GetBits();
    bitmap.Create(2, 3);
    EXPECT_EQ(bitmap.GetBits(), before);
    EXPECT_EQ(bitmap.GetBits()[17], 0);
    // 2^30 pixels fit an int, but three bytes for each do not. The old buffer is gone after the
    // refusal.
    EXPECT_TRUE(ThrowsFrameworkException<CMemoryException>([&] { bitmap.Create(32768, 32768); }));
    EXPECT_EQ(bitmap.GetBits(), nullptr);
}

TEST(EnginePlanarBitmap, BGRARoundTripKeepsColoursAndRowOrder)
{
    CPlanarBitmap image;
    image.FromBGRA(kBgra2x2.data(), 2, 2);
    ASSERT_EQ(image.GetChannels(), 3);
    ASSERT_EQ(image.GetCount(), 12);
    // The top row (memory row 1) comes first, red in channel 0.
    EXPECT_FLOAT_EQ(image.GetData()[0], 90 / 255.0f);
    // Index 2 is the blue of the same pixel as index 0, so a pixel's channels lie side by side in
    // the data.
    EXPECT_FLOAT_EQ(image.GetData()[2], 70 / 255.0f);

    std::vector<BYTE> back(16, 0xEE);
    image.ToBGRA(back.data(), 2, 2);
    for (size_t i = 0; i < back.size(); ++i)
        EXPECT_EQ(back[i], i % 4 == 3 ? 0xEE : kBgra2x2[i]) << i;

    std::vector<BYTE> other(16, 0xEE);
    image.ToBGRA(other.data(), 4, 1);
    EXPECT_EQ(other, std::vector<BYTE>(16, 0xEE));

    // One channel writes grey; values are limited to 0..255 and truncated.
    CPlanarBitmap grey;
    grey.Create(2, 1, 1);
    grey.GetData()[0] = -0.5f;
    // 0.999 * 255 is 254.7, which truncates to 254 where rounding would give 255.
    grey.GetData()[1] = 0.999f;
    std::vector<BYTE> out(8, 0xEE);
    grey.ToBGRA(out.data(), 2, 1);
    EXPECT_EQ(out, (std::vector<BYTE>{0, 0, 0, 0xEE, 254, 254, 254, 0xEE}));
}

TEST(EnginePlanarBitmap, PointOperations)
{
    CPlanarBitmap image;
    image.Create(2, 1, 1);
    image.GetData()[0] = -0.5f;
    image.GetData()[1] = 1.5f;
    image.Scale(1.0f);
    image.Clamp(0.0f, 1.0f);
    EXPECT_EQ(image.GetData()[0], 0.0f);
    EXPECT_EQ(image.GetData()[1], 1.0f);

    // Each value v becomes 3 - v, turning 0 and 1 into 3 and 2; halving then gives 1.5 and 1.
    image.SubtractFrom(3.0f);
    EXPECT_EQ(image.GetData()[0], 3.0f);
    image.Scale(0.5f);
    EXPECT_EQ(image.GetData()[1], 1.0f);

    CPlanarBitmap other;
    other.Create(2, 1, 1);
    other.Fill(0.25f);
    image.Add(other);
    EXPECT_EQ(image.GetData()[0], 1.75f);

    CPlanarBitmap otherShape;
    // This shape also holds two values, but as 1 x 2 instead of 2 x 1: Add goes by the shape, not
    // the count.
    otherShape.Create(1, 2, 1);
    otherShape.Fill(9.0f);
    image.Add(otherShape);
    EXPECT_EQ(image.GetData()[0], 1.75f) << "another shape adds nothing";

    CPlanarBitmap copy;
    copy.CopyFrom(&image);
    EXPECT_EQ(copy.GetData()[1], 1.25f);
    const float* values = image.GetData();
    image.Create(2, 1, 1);
    EXPECT_EQ(image.GetData(), values);
    EXPECT_EQ(image.GetData()[0], 0.0f);
}

TEST(EnginePlanarBitmap, ChannelOperationsNeedMatchingShapes)
{
    CPlanarBitmap colour;
    colour.FromBGRA(kBgra2x2.data(), 2, 2);

    CPlanarBitmap luminance;
    luminance.FromLuminance(colour);
    ASSERT_EQ(luminance.GetChannels(), 1);
    EXPECT_FLOAT_EQ(luminance.GetData()[0], 0.299f * (90 / 255.0f) + 0.587f * (80 / 255.0f) + 0.114f * (70 / 255.0f));

    CPlanarBitmap channel;
    channel.ExtractChannel(colour, 2);
    // Index 3 is the last pixel of the bottom row, whose blue, green and red are 40, 50 and 60.
    // The maximum with red lifts 40 to 60, and the minimum with green brings it down to 50.
    EXPECT_FLOAT_EQ(channel.GetData()[3], 40 / 255.0f);
    channel.MaxChannelInto(colour, 0);
    EXPECT_FLOAT_EQ(channel.GetData()[3], 60 / 255.0f);
    channel.MinChannelInto(colour, 1);
    EXPECT_FLOAT_EQ(channel.GetData()[3], 50 / 255.0f);

    // A channel outside 0..2, or a one-channel source, changes nothing.
    channel.MaxChannelInto(colour, 3);
    channel.MinChannelInto(colour, -1);
    channel.FromLuminance(luminance);
    channel.ExtractChannel(colour, 3);
    EXPECT_FLOAT_EQ(channel.GetData()[3], 50 / 255.0f);

    CPlanarBitmap wider;
    wider.Create(3, 2, 3);
    wider.Fill(1.0f);
    channel.MaxChannelInto(wider, 0);
    EXPECT_FLOAT_EQ(channel.GetData()[3], 50 / 255.0f);

    // The image as its own source.
    colour.ExtractChannel(colour, 0);
    // Source and destination were one object going from three channels to one, so the values had
    // to be read before their storage changed.
    EXPECT_EQ(colour.GetChannels(), 1);
    EXPECT_FLOAT_EQ(colour.GetData()[0], 90 / 255.0f);
}

TEST(EnginePlanarBitmap, ExtremesInARectangle)
{
    CPlanarBitmap image;
    image.Create(3, 2, 1);
    image.Fill(-2.0f);
    image.GetData()[4] = -1.0f;
    // The maximum starts from 0, so an image of negative values gives 0 and not -1. The minimum
    // starts from FLT_MAX, which an empty rectangle returns.
    EXPECT_EQ(image.MaxInRect(RECT{0, 0, 3, 2}), 0.0f);
    EXPECT_EQ(image.MinInRect(RECT{0, 0, 0, 0}), FLT_MAX);
    // Right and bottom are exclusive: only index 4, at column 1 of row 1, is inside. Its neighbour
    // of -2 at index 5 would otherwise be the minimum.
    EXPECT_EQ(image.MinInRect(RECT{1, 1, 2, 2}), -1.0f);
    // The part outside the image is left out.
    image.GetData()[5] = 4.0f;
    EXPECT_EQ(image.MaxInRect(RECT{-10, -10, 100, 100}), 4.0f);
    EXPECT_EQ(image.MinInRect(RECT{2, 1, 100, 100}), 4.0f);
}

TEST(EnginePlanarBitmap, ValueCountsPastAnIntAreRefused)
{
    CPlanarBitmap image;
    EXPECT_TRUE(ThrowsFrameworkException<CMemoryException>([&] { image.Create(65536, 16384, 3); }));
    EXPECT_EQ(image.GetData(), nullptr);
    EXPECT_EQ(image.GetCount(), 0);
    image.Create(0, 3, 3);
    EXPECT_EQ(image.GetData(), nullptr);
}

TEST(EngineIntImage, BGRARoundTripLimitsValuesAndSetsAlpha)
{
    CIntImage image;
    image.FromBGRA(kBgra2x2.data(), 2, 2);
    ASSERT_EQ(image.GetWidth(), 2);
    // The integer image keeps the memory order and drops alpha: index 0 is the first pixel's blue
    // and index 5 the second pixel's red.
    EXPECT_EQ(image.GetData()[0], 10);
    EXPECT_EQ(image.GetData()[5], 60);

    image.GetData()[0] = -12;
    image.GetData()[1] = 300;
    std::vector<BYTE> out(16, 0xEE);
    image.ToBGRA(out.data(), 2, 2);
    EXPECT_EQ(out, (std::vector<BYTE>{0, 255, 31, 255, 40, 50, 60, 255, 70, 80, 90, 255, 100, 110, 120, 255}));

    std::vector<BYTE> other(16, 0xEE);
    image.ToBGRA(other.data(), 1, 4);
    EXPECT_EQ(other, std::vector<BYTE>(16, 0xEE));
}

TEST(EngineIntImage, CreateReportsStorageAndRefusesPastTheLimit)
{
    CIntImage image;
    EXPECT_EQ(image.Create(4, 4), 1);
    // A zero side returns 0 without an exception and also gives up the storage of the first
    // Create.
    EXPECT_EQ(image.Create(0, 4), 0);
    EXPECT_EQ(image.GetData(), nullptr);
    EXPECT_EQ(image.GetWidth(), 0);
    EXPECT_TRUE(ThrowsFrameworkException<CMemoryException>([&] { image.Create(INT32_MAX, 2); }));
    EXPECT_EQ(image.GetData(), nullptr);
}

}  // namespace small_containers_test
