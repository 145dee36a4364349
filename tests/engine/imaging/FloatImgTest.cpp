/*
 * Covers the basics of CFloatImg: shapes, ownership of the buffer, conversion to and from pixels,
 * arithmetic, range scans, histograms and interpolation. An image either owns its values or
 * borrows a caller's buffer, and several tests follow the data pointer to see whether memory was
 * kept, shared or replaced. Values lie plane by plane, one plane for each channel, unlike the
 * interleaved bytes of BGRA pixels. Where an operation may read from the buffer it writes, the
 * expected numbers are those of an unchanged source.
 */
#include "engine/imaging/FloatImg.h"

#include "common/Throws.h"
#include "platform/framework/Exceptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace float_img_test {

using torvane::CFloatImg;

// NaN is unequal even to itself, so it serves as input here, and expected results are ordinary
// numbers or are tested with isnan.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// A width of 0 means one row as long as the list. With explicit sizes their product must not
// exceed the list, because the copy sees no length.
CFloatImg Values(const std::vector<float>& values, int width = 0, int height = 1, int depth = 1, int channels = 1)
{
    CFloatImg image;
    image.AssignFrom(values.data(), width ? width : static_cast<int>(values.size()), height, depth, channels);
    return image;
}

std::vector<float> Contents(const CFloatImg& image)
{
    return {image.GetData(), image.GetData() + image.GetCount()};
}

void ExpectShape(const CFloatImg& image, unsigned w, unsigned h, unsigned d, unsigned c)
{
    EXPECT_EQ(image.GetWidth(), w);
    EXPECT_EQ(image.GetHeight(), h);
    EXPECT_EQ(image.GetDepth(), d);
    EXPECT_EQ(image.GetChannels(), c);
}

TEST(FloatImg, EmptyShapes)
{
    // Empty images do not share one shape: the default and a zero-sized constructor report depth 1
    // and 3 channels, whereas a copy or a zero-sized Assign reports four zeros.
    ExpectShape(CFloatImg(), 0, 0, 1, 3);
    const CFloatImg zero(0, 5, 1, 3);
    // A single zero side also clears the other, so the height of 5 is not kept.
    ExpectShape(zero, 0, 0, 1, 3);
    EXPECT_TRUE(zero.IsEmpty());
    ExpectShape(CFloatImg(zero), 0, 0, 0, 0);
    CFloatImg image(2, 2, 1, 1, 4.0f);
    image.Assign(0, 3, 1, 1);
    ExpectShape(image, 0, 0, 0, 0);
    EXPECT_EQ(image.GetData(), nullptr);

    const CFloatImg filled(3, 2, 2, 2, 1.5f);
    EXPECT_EQ(Contents(filled), std::vector<float>(24, 1.5f));
}

// Counts past 2^31 elements, including ones whose 32-bit product wraps to
// a small number, raise and leave the image as it was.
TEST(FloatImg, OversizedCountsRaiseAndKeepTheImage)
{
    // 65536 × 65536 is 2^32, which is 0 in 32 bits and would pass for an empty image if the
    // product were not checked in a wider type.
    EXPECT_TRUE(ThrowsFrameworkException<CMemoryException>([] { CFloatImg(65536, 65536, 1, 1); }));
    EXPECT_TRUE(ThrowsFrameworkException<CMemoryException>([] { CFloatImg(65536, 65536, 1, 2, 0.0f); }));
    CFloatImg image(2, 1, 1, 1, 7.0f);
    const float* before = image.GetData();
    EXPECT_TRUE(ThrowsFrameworkException<CMemoryException>([&] { image.Assign(65536, 32768, 2, 1); }));
    EXPECT_TRUE(ThrowsFrameworkException<CMemoryException>([&] { image.Assign(65536, 65536, 1, 3); }));
    // Four floats stand in for 2^32, so the size has to be rejected before a value beyond them is
    // read.
    const std::vector<float> block(4, 1.0f);
    EXPECT_TRUE(ThrowsFrameworkException<CMemoryException>(
        [&] { image.AssignFrom(block.data(), 65536, 65536, 1, 1); }));
    ExpectShape(image, 2, 1, 1, 1);
    // The same pointer shows that the old buffer was neither freed nor replaced before the
    // exception.
    EXPECT_EQ(image.GetData(), before);
    EXPECT_EQ(Contents(image), std::vector<float>(2, 7.0f));
}

TEST(FloatImg, AssignKeepsValuesForTheSameCount)
{
    CFloatImg image = Values({1, 2, 3, 4, 5, 6}, 3, 2);
    const float* before = image.GetData();
    // Six values before and after, so the shape changes while buffer and contents stay.
    image.Assign(2, 3, 1, 1);
    EXPECT_EQ(image.GetData(), before);
    ExpectShape(image, 2, 3, 1, 1);
    EXPECT_EQ(Contents(image), (std::vector<float>{1, 2, 3, 4, 5, 6}));
    // For a new count only the size is checked, as the contents after such a call are not promised
    // here.
    image.Assign(4, 4, 1, 1);
    EXPECT_EQ(image.GetCount(), 16u);
}

TEST(FloatImg, AssignFromCopiesOwnedAndOverlappingBlocks)
{
    CFloatImg image = Values({1, 2, 3, 4, 5, 6});
    // The source starts inside the buffer about to be replaced, so its three values must be copied
    // before that buffer is released.
    image.AssignFrom(image.GetData() + 2, 3, 1, 1, 1); // overlaps its own buffer
    EXPECT_EQ(Contents(image), (std::vector<float>{3, 4, 5}));
    EXPECT_FALSE(image.IsBorrowed());
    image.AssignFrom(image.GetData(), 1, 3, 1, 1); // the same block: a reshape
    ExpectShape(image, 1, 3, 1, 1);
    EXPECT_EQ(Contents(image), (std::vector<float>{3, 4, 5}));
    // A null source empties the image whatever the sizes say.
    image.AssignFrom(nullptr, 3, 1, 1, 1);
    ExpectShape(image, 0, 0, 0, 0);
}

TEST(FloatImg, BorrowedImagesShareAndNeverReallocate)
{
    // The vector has to outlive the images that borrow it, since they merely hold its address.
    std::vector<float> theirs = {1, 2, 3, 4};
    CFloatImg borrowed = CFloatImg::Borrowing(theirs.data(), 2, 2, 1, 1);
    EXPECT_TRUE(borrowed.IsBorrowed());
    // Copying a borrowed image shares the address, so a write through either one would reach the
    // lender.
    CFloatImg shared(borrowed);
    EXPECT_EQ(shared.GetData(), theirs.data());
    EXPECT_TRUE(shared.IsBorrowed());

    borrowed.Assign(4, 1, 1, 1); // same count: a reshape
    ExpectShape(borrowed, 4, 1, 1, 1);
    // Nine values do not fit into four, and the request is dropped silently: no exception, and
    // shape and pointer stay.
    borrowed.Assign(3, 3, 1, 1); // refused
    ExpectShape(borrowed, 4, 1, 1, 1);
    EXPECT_EQ(borrowed.GetData(), theirs.data());
    const std::vector<float> other = {9, 8, 7, 6, 5};
    borrowed.AssignFrom(other.data(), 5, 1, 1, 1); // refused
    EXPECT_EQ(borrowed.GetData(), theirs.data());

    // A copy of the same count becomes the image's own; the lender's values stay.
    borrowed.AssignFrom(other.data(), 2, 2, 1, 1);
    // From here on the image has its own buffer with the first four of the five values, and writes
    // no longer reach the lender.
    EXPECT_FALSE(borrowed.IsBorrowed());
    EXPECT_NE(borrowed.GetData(), theirs.data());
    EXPECT_EQ(Contents(borrowed), (std::vector<float>{9, 8, 7, 6}));
    EXPECT_EQ(theirs, (std::vector<float>{1, 2, 3, 4}));
}

TEST(FloatImg, BgraRoundTripKeepsTheFourthByteAndTheLayout)
{
    std::vector<BYTE> pixels(3 * 2 * 4);
    // 37 is odd, so the 24 bytes all differ even after wrapping to 8 bits, and a swapped channel
    // or pixel cannot go unnoticed.
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<BYTE>(i * 37 + 11);
    const std::vector<BYTE> original = pixels;
    CFloatImg image;
    image.FromBGRA(pixels.data(), 3, 2);
    ExpectShape(image, 3, 2, 1, 3);
    // Pixel (2, 1) is the sixth in memory: blue in plane 0, red in plane 2.
    EXPECT_EQ(image.GetData()[image.Index(2, 1, 0, 0)], original[5 * 4 + 0]);
    EXPECT_EQ(image.GetData()[image.Index(2, 1, 0, 2)], original[5 * 4 + 2]);
    // Changes the fourth bytes after the import. They must still be 0xAB after the export, because
    // the image carries three channels and has nothing to write there.
    for (size_t i = 3; i < pixels.size(); i += 4)
        pixels[i] = 0xAB;
    image.ToBGRA(pixels.data(), 3, 2);
    for (size_t i = 0; i < pixels.size(); ++i)
        EXPECT_EQ(pixels[i], i % 4 == 3 ? 0xAB : original[i]) << i;
}

TEST(FloatImg, ToBgraClampsTruncatesAndSkipsMismatches)
{
    const float in[] = {-3.7f, 12.9f, 300.0f, kNaN};
    const BYTE out[] = {0, 12, 255, 0};
    CFloatImg image(4, 1, 1, 3, 1.0f);
    // Fills the first plane only, which is the first byte of each pixel; the other two planes keep
    // 1.
    std::memcpy(image.GetData(), in, sizeof in);
    std::vector<BYTE> pixels(16, 99);
    image.ToBGRA(pixels.data(), 4, 1);
    // The cases are below zero, a fraction that is cut off and not rounded, above 255, and NaN,
    // which becomes 0.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(pixels[i * 4], out[i]) << in[i];
        EXPECT_EQ(pixels[i * 4 + 1], 1);
        EXPECT_EQ(pixels[i * 4 + 3], 99);
    }

    const std::vector<BYTE> untouched(16, 42);
    std::vector<BYTE> buffer = untouched;
    // Four pixels either way, but 2 × 2 is not 4 × 1, so nothing is written: the shape must match
    // and not just the count.
    image.ToBGRA(buffer.data(), 2, 2);
    EXPECT_EQ(buffer, untouched);
    // The size fits this time, but a single channel is not enough for colour output.
    CFloatImg(4, 1, 1, 1, 5.0f).ToBGRA(buffer.data(), 4, 1);
    EXPECT_EQ(buffer, untouched);
}

TEST(FloatImg, AddRepeatsASmallerImageAndCopesWithItself)
{
    CFloatImg image(7, 1, 1, 1, 0.0f);
    // The shorter image starts over, so element i receives value i mod 3 and the seventh receives
    // the first again.
    image.Add(Values({1, 2, 3}));
    EXPECT_EQ(Contents(image), (std::vector<float>{1, 2, 3, 1, 2, 3, 1}));
    // A longer image is cut off instead: 80 and 90 go unused.
    image.Add(Values({10, 20, 30, 40, 50, 60, 70, 80, 90}));
    EXPECT_EQ(Contents(image), (std::vector<float>{11, 22, 33, 41, 52, 63, 71}));
    image.Add(image);
    EXPECT_EQ(Contents(image), (std::vector<float>{22, 44, 66, 82, 104, 126, 142}));
    CFloatImg part = CFloatImg::Borrowing(image.GetData() + 1, 2, 1, 1, 1);
    // The part views elements 1 and 2, 44 and 66, and must be read as they were. Element 2 becomes
    // 66 + 44 = 110; reading live would add the already updated 110 and give 176.
    image.Add(part); // overlapping buffers
    EXPECT_EQ(Contents(image), (std::vector<float>{66, 110, 110, 148, 148, 192, 186}));
}

TEST(FloatImg, ElementWiseOperations)
{
    struct Case {
        const char* name;
        void (*apply)(CFloatImg&);
        std::vector<float> expected;
    };
    // Squares, so that the roots come out exact and results can be compared with ==.
    const std::vector<float> input = {0, 1, 4, 9};
    // Clamp accepts its bounds in either order, 5 and 2 meaning 2 to 5. ClampPercent takes its
    // limits from the maximum of 9 here: 10 % is 0.9 and 50 % is 4.5. The -0.0f from multiplying
    // by -2 equals 0 in the comparison.
    const Case cases[] = {
        {"AddScalar", [](CFloatImg& i) { i.AddScalar(1.5f); }, {1.5f, 2.5f, 5.5f, 10.5f}},
        {"SubtractScalar", [](CFloatImg& i) { i.SubtractScalar(1); }, {-1, 0, 3, 8}},
        {"MultiplyScalar", [](CFloatImg& i) { i.MultiplyScalar(-2); }, {-0.0f, -2, -8, -18}},
        {"Square", [](CFloatImg& i) { i.Square(); }, {0, 1, 16, 81}},
        {"Sqrt", [](CFloatImg& i) { i.Sqrt(); }, {0, 1, 2, 3}},
        {"Pow0", [](CFloatImg& i) { i.Pow(0); }, {1, 1, 1, 1}},
        {"Pow1", [](CFloatImg& i) { i.Pow(1); }, {0, 1, 4, 9}},
        {"Pow3", [](CFloatImg& i) { i.Pow(3); }, {0, 1, 64, 729}},
        {"Pow4", [](CFloatImg& i) { i.Pow(4); }, {0, 1, 256, 6561}},
        {"Pow1.5", [](CFloatImg& i) { i.Pow(1.5); }, {0, 1, 8, 27}},
        {"Invert255", [](CFloatImg& i) { i.Invert255(); }, {255, 254, 251, 246}},
        {"InvertFromMax", [](CFloatImg& i) { i.InvertFromMax(); }, {9, 8, 5, 0}},
        {"Clamp", [](CFloatImg& i) { i.Clamp(5, 2); }, {2, 2, 4, 5}},
        {"ClampPercent", [](CFloatImg& i) { i.ClampPercent(50, 10); }, {0.9f, 1, 4, 4.5f}},
        {"Normalize", [](CFloatImg& i) { i.Normalize(0, 18); }, {0, 2, 8, 18}},
    };
    for (const Case& c : cases) {
        CFloatImg image = Values(input);
        c.apply(image);
        EXPECT_EQ(Contents(image), c.expected) << c.name;
    }

    // Apart from the 2, these are no simple test values, so a power of 0.5 must round exactly as
    // Sqrt does and not just nearly.
    CFloatImg pow = Values({0.3f, 2, 7.7f, 1e6f}), root = pow;
    pow.Pow(0.5);
    root.Sqrt();
    EXPECT_EQ(Contents(pow), Contents(root));

    // NaN goes to the lower bound, 0, even when the bounds are given in reverse.
    CFloatImg nan = Values({kNaN, 300, -1});
    nan.Clamp(255, 0);
    EXPECT_EQ(Contents(nan), (std::vector<float>{0, 255, 0}));

    CFloatImg empty;
    empty.AddScalar(1).Sqrt().Normalize(0, 1).Clamp(0, 1).Pow(2).SumChannels();
    EXPECT_TRUE(empty.IsEmpty());
}

TEST(FloatImg, NormalizeEdgeCases)
{
    CFloatImg sevens(3, 1, 1, 1, 7.0f);
    // With equal minimum and maximum, scaling would divide by zero. The result is the first bound
    // instead, 0 here and 255 below.
    sevens.Normalize(0, 255);
    EXPECT_EQ(Contents(sevens), std::vector<float>(3, 0.0f));
    // The count is unchanged, so this keeps the zeros from the first call, and the sevens have to
    // be filled in again.
    sevens.Assign(3, 1, 1, 1);
    std::fill_n(sevens.GetData(), 3, 7.0f);
    sevens.Normalize(255, 0);
    EXPECT_EQ(Contents(sevens), std::vector<float>(3, 255.0f));

    // 0.1 and 1/3 have no exact float form, so a needless scaling step could alter their last
    // bits. A range that already fits must come back unchanged.
    const std::vector<float> unit = {0.0f, 0.1f, 1.0f / 3, 0.7f, 1.0f};
    CFloatImg image = Values(unit);
    image.Normalize(0, 1);
    EXPECT_EQ(std::memcmp(image.GetData(), unit.data(), unit.size() * sizeof(float)), 0);
}

TEST(FloatImg, MinMaxScansFromTheLastElement)
{
    CFloatImg image = Values({3, 9, 1, 9, 1});
    float min = 0;
    // The maximum 9 stands at 1 and 3, and the one nearer the end is returned.
    EXPECT_EQ(image.MinMax(min), image.GetData() + 3);
    EXPECT_EQ(min, 1);
}

// Bands on the pool scan their values alone: the answer stays that of one
// scan from the end, the later of equal maxima and never a NaN unless first.
TEST(FloatImg, MinMaxOverManyBandsIsTheOneScansAnswer)
{
    const int n = 300000;
    CFloatImg image(n, 1, 1, 1, 1.0f);
    float* v = image.GetData();
    v[5] = 8;
    // Equal maxima far apart: the one at 250000 must win however the bands are split and in
    // whatever order they finish.
    v[40000] = 9;
    v[250000] = 9;
    v[260000] = std::nanf("");
    // -0.0f and 0.0f compare equal, so the one met first from the end is kept, and that is the
    // positive zero at 200000.
    v[70000] = -0.0f;
    v[200000] = 0.0f;
    float min = 1;
    EXPECT_EQ(image.MinMax(min), v + 250000);
    EXPECT_EQ(min, 0.0f);
    EXPECT_FALSE(std::signbit(min)) << "the zero met first, from the end";
    // The scan behaves as if element 0 were its starting value, replaced just by something
    // strictly greater or smaller. A 9 there is not beaten by the equal 9 at 250000, and a NaN
    // there stays because comparisons with it are false.
    v[0] = 9;
    EXPECT_EQ(image.MinMax(min), v);
    v[0] = std::nanf("");
    EXPECT_EQ(image.MinMax(min), v);
    EXPECT_TRUE(std::isnan(min));
}

TEST(FloatImg, SumChannelsOfThreeAndOfFewer)
{
    CFloatImg three = Values({1, 2, 10, 20, 100, 200}, 2, 1, 1, 3);
    three.SumChannels();
    // Pixel 0 sums to 1 + 10 + 100 = 111, and the sum is written back to each plane, so the image
    // keeps its channel count.
    EXPECT_EQ(Contents(three), (std::vector<float>{111, 222, 111, 222, 111, 222}));
    CFloatImg two = Values({1, 2, 10, 20}, 2, 1, 1, 2);
    two.SumChannels();
    EXPECT_EQ(Contents(two), (std::vector<float>{11, 22, 11, 22}));
}

TEST(FloatImg, HistogramBins)
{
    CFloatImg out;
    // Limits of 0 and 0 ask for the image's own range. A constant image has none, and its five
    // values land in bin 0.
    CFloatImg(5, 1, 1, 1, 4.0f).Histogram(out, 256, 0, 0);
    ExpectShape(out, 256, 1, 1, 1);
    EXPECT_EQ(out.GetData()[0], 5);

    // Limits of 0 to 10 drop 11 and -1. Of the rest, 0 falls in bin 0, 5 starts bin 1, and the
    // upper limit 10 is pulled back into the last bin.
    Values({0, 5, 10, 11, -1}).Histogram(out, 2, 0, 10);
    EXPECT_EQ(Contents(out), (std::vector<float>{1, 2}));

    // Its own output.
    CFloatImg self = Values({0, 1, 2, 3});
    // Output and input are one image, so counting must finish before it takes the shape of the
    // result.
    self.Histogram(self, 2, 0, 0);
    EXPECT_EQ(Contents(self), (std::vector<float>{2, 2}));
}

TEST(FloatImg, Equalize)
{
    CFloatImg constant(4, 1, 1, 1, 3.0f);
    constant.Equalize(256, 0, 0);
    EXPECT_EQ(Contents(constant), std::vector<float>(4, 3.0f));

    // Bins by levels, lookup by levels − 1: with 2 levels every value below
    // the top reads bin 0.
    CFloatImg image = Values({0, 1, 2, 3});
    // Two values fall in each bin, so the running counts are 2 and 4. Bin 0 maps to 2/4 × 3 = 1.5
    // and the top value to 4/4 × 3 = 3.
    image.Equalize(2, 0, 0);
    EXPECT_EQ(Contents(image), (std::vector<float>{1.5f, 1.5f, 1.5f, 3}));
}

TEST(FloatImg, LinearAtClampsIntoTheImage)
{
    // 3 × 4, value = 10 × y + x.
    CFloatImg image(3, 4, 1, 1);
    // Steps of 1 in x and 10 in y let the expected result be read from the coordinates: (0.5,
    // 0.25) gives 0.5 + 2.5 = 3.
    for (unsigned y = 0; y < 4; ++y)
        for (unsigned x = 0; x < 3; ++x)
            image.GetData()[image.Index(x, y, 0, 0)] = 10.0f * y + x;
    // Each coordinate is clamped by itself: x = -1 becomes 0 while y = 2.5 still interpolates
    // between 20 and 30.
    EXPECT_FLOAT_EQ(image.LinearAt(-1, 2.5f, 0, 0), 25);
    EXPECT_FLOAT_EQ(image.LinearAt(2, 1.5f, 0, 0), 17);
    // Beyond both ends the last pixel, (2, 3), answers with 32.
    EXPECT_FLOAT_EQ(image.LinearAt(7, 9, 0, 0), 32);
    EXPECT_FLOAT_EQ(image.LinearAt(0.5f, 0.25f, 0, 0), 3);
    EXPECT_FLOAT_EQ(image.LinearAt(kNaN, kNaN, 0, 0), 0);
    EXPECT_EQ(image.LinearAt(0, 0, 0, 1), 0); // no such channel
}

}  // namespace float_img_test
