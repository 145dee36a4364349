/*
 * Runs the blurs and sharpeners of CGaussianRecBlur on small generated images. EveryBlur gives a
 * table of calls with one common signature, and the constant image and impulse tests put each
 * entry through the same property check. The remaining tests call the methods directly, to pin
 * exact bytes, the treatment of zero, oversized and unusable arguments, and which bytes must stay
 * untouched. Most of the calls work in place, so a test keeps a copy of its input to compare with.
 */
#include "engine/imaging/GaussianRecBlur.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

namespace gaussian_rec_blur_test {

using Image = std::vector<BYTE>;

// Width × height pixels of `channels` bytes, every byte from a fixed hash.
Image Noise(int width, int height, int channels)
{
    // A byte depends on its index alone, so equal sizes give equal images on every run: byte 0 is
    // 0 and byte 1 is 187.
    Image image(size_t(width) * height * channels);
    for (size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<BYTE>((i * 2654435761u) >> 13);
    return image;
}

// The channel count is the length of pixel.
Image Constant(int width, int height, const std::vector<BYTE>& pixel)
{
    Image image;
    for (int i = 0; i < width * height; ++i)
        image.insert(image.end(), pixel.begin(), pixel.end());
    return image;
}

// The loop follows the size of a, so b must be at least as long. Bytes are promoted to int before
// the subtraction, which lets the difference go below zero without wrapping.
int MaxDifference(const Image& a, const Image& b)
{
    int most = 0;
    for (size_t i = 0; i < a.size(); ++i)
        most = std::max(most, std::abs(a[i] - b[i]));
    return most;
}

// One blur with its arguments bound, leaving buffer, width and height to the test. The buffer must
// hold width × height × channels bytes and is changed in place. The name is more than a label: the
// impulse test skips entries whose name contains "sharp".
struct BlurCase {
    const char* name;
    int channels;
    // Largest change a constant image may see: Stack Blur is exact, the
    // recursive filters lose up to one level to their gain and truncation.
    int tolerance;
    std::function<void(BYTE*, int, int)> blur;
};

std::vector<BlurCase> EveryBlur()
{
    // The lambdas that need an object capture b by value, so each entry owns a copy that outlives
    // this function. They are mutable so that a blur may change that copy.
    CGaussianRecBlur b;
    return {
        {"recursive radius 2", 4, 1,
         [](BYTE* p, int w, int h) { CGaussianRecBlur::BlurInterleaved(p, w, h, 2, 2, 4); }},
        {"recursive radius 20, 1 channel", 1, 1,
         [](BYTE* p, int w, int h) { CGaussianRecBlur::BlurInterleaved(p, w, h, 20, 20, 1); }},
        {"recursive radius 1.01, 3 channels", 3, 1,
         [](BYTE* p, int w, int h) { CGaussianRecBlur::BlurInterleaved(p, w, h, 1.01, 1.01, 3); }},
        {"small kernel 1 and 5", 4, 1,
         [](BYTE* p, int w, int h) { CGaussianRecBlur::BlurInterleaved(p, w, h, 1, 5, 4); }},
        {"small kernel 0.5", 1, 0,
         [](BYTE* p, int w, int h) { CGaussianRecBlur::BlurInterleaved(p, w, h, 0.5, 0.5, 1); }},
        {"grey size 3", 1, 1, [b](BYTE* p, int w, int h) mutable { b.BlurGrey(p, w, h, 3.0); }},
        {"grey size 12", 1, 1, [b](BYTE* p, int w, int h) mutable { b.BlurGrey(p, w, h, 12.0); }},
        {"colour size 4, step 3", 3, 1, [b](BYTE* p, int w, int h) mutable { b.BlurColour(p, w, h, 4.0, 3); }},
        {"colour size 4, step 4", 4, 1, [b](BYTE* p, int w, int h) mutable { b.BlurColour(p, w, h, 4.0, 4); }},
        {"stack 1 byte", 1, 0, [b](BYTE* p, int w, int h) mutable { b.StackBlur(p, w, h, 3, 7); }},
        {"stack step 3", 3, 0, [b](BYTE* p, int w, int h) mutable { b.StackBlurStep(p, w, h, 254, 2, 3); }},
        {"stack BGRA", 4, 0, [b](BYTE* p, int w, int h) mutable { b.StackBlurBGRA(p, w, h, 5, 5); }},
        {"stack RGBA", 4, 0, [b](BYTE* p, int w, int h) mutable { b.StackBlurRGBA(p, w, h, 40, 1); }},
        {"unsharp mask stack", 4, 0, [b](BYTE* p, int w, int h) mutable { b.UnsharpMaskStack(p, w, h, 3, 3, 1.5); }},
        {"sharpen", 4, 0, [](BYTE* p, int w, int h) { CGaussianRecBlur::Sharpen(p, w, h, 4, 60); }},
    };
}


// A case takes as many of the pixel's values as it has channels, so three channels get 0, 77 and
// 200. The values 0 and 255 sit at the ends of the byte range, where a result one level too far
// would wrap and show as a huge difference.
TEST(GaussianRecBlur, ConstantImageStaysConstant)
{
    const std::vector<BYTE> pixel = {0, 77, 200, 255};
    for (const BlurCase& c : EveryBlur()) {
        const Image before = Constant(37, 23, std::vector<BYTE>(pixel.begin(), pixel.begin() + c.channels));
        Image image = before;
        c.blur(image.data(), 37, 23);
        EXPECT_LE(MaxDifference(image, before), c.tolerance) << c.name;
    }
    // UnsharpMask writes to a separate destination and so does not fit the in-place signature of
    // the table. With threshold 0 no difference is held back, yet a flat image has none to
    // amplify.
    Image source = Constant(19, 9, {0, 128, 255}), destination(source.size());
    CGaussianRecBlur::UnsharpMask(source.data(), destination.data(), 19, 9, 4.0, 1.0, 0, 3);
    EXPECT_LE(MaxDifference(destination, source), 1);
}

// The side is odd, so the centre pixel mirrors onto itself (81 - 1 - 40 = 40) and the block is
// symmetric to start with. The points checked two pixels from the centre lie just outside the
// block, within reach even of a blur that spreads by one pixel. Mirrored pixels may differ by one
// level for rounding.
TEST(GaussianRecBlur, ImpulseSpreadsSymmetrically)
{
    const int size = 81, centre = 40;
    for (const BlurCase& c : EveryBlur()) {
        if (std::string(c.name).find("sharp") != std::string::npos)
            continue;
        // A 3 × 3 block, so that the widest blurs still leave something.
        Image image(size * size * c.channels, 0);
        for (int y = centre - 1; y <= centre + 1; ++y)
            for (int x = centre - 1; x <= centre + 1; ++x)
                for (int k = 0; k < std::min(c.channels, 3); ++k)
                    image[(y * size + x) * c.channels + k] = 255;
        c.blur(image.data(), size, size);
        auto at = [&](int x, int y) { return int(image[(y * size + x) * c.channels]); };
        EXPECT_GT(at(centre + 2, centre), 0) << c.name;
        EXPECT_GT(at(centre, centre - 2), 0) << c.name;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                ASSERT_LE(std::abs(at(x, y) - at(size - 1 - x, y)), 1) << c.name << " at " << x << "," << y;
                ASSERT_LE(std::abs(at(x, y) - at(x, size - 1 - y)), 1) << c.name << " at " << x << "," << y;
            }
    }
}

TEST(GaussianRecBlur, WorkedLinesOfTheIntegerBlurs)
{
    // Radius 0.5: taps 21, 255, 21 over the divisor 297, rounded by half of it.
    Image line = {0, 0, 0, 255, 0, 0, 0};
    // Beside the impulse, (255 × 21 + 148) / 297 = 18; on it, (255 × 255 + 148) / 297 = 219. Both
    // divisions drop the fraction.
    CGaussianRecBlur::BlurInterleaved(line.data(), 7, 1, 0.5, 0, 1);
    EXPECT_EQ(line, (Image{0, 0, 18, 219, 18, 0, 0}));

    // Stack Blur radius 1: the triangle 1, 2, 1 over 4, by 512 >> 11.
    line = {0, 0, 0, 255, 0, 0, 0};
    // Beside the impulse, 255 × 512 >> 11 = 63; on it, 510 × 512 >> 11 = 127. Nothing is added for
    // rounding, so 127.5 goes down.
    CGaussianRecBlur().StackBlur(line.data(), 7, 1, 1, 0);
    EXPECT_EQ(line, (Image{0, 0, 63, 127, 63, 0, 0}));
}

TEST(GaussianRecBlur, ZeroRadiusLeavesItsDirectionAlone)
{
    // A vertical line keeps its shape under a vertical blur and spreads under
    // a horizontal one.
    const int w = 9, h = 7;
    Image column(w * h, 10);
    for (int y = 0; y < h; ++y)
        column[y * w + 4] = 250;
    using Blur = std::function<void(BYTE*, double, double)>;
    // Both blurs are brought to one signature. Stack Blur takes unsigned radii, so negative ones
    // must not go through this table; they are tried on BlurInterleaved alone at the end.
    const Blur blurs[] = {
        [&](BYTE* p, double rx, double ry) { CGaussianRecBlur::BlurInterleaved(p, w, h, rx, ry, 1); },
        [&](BYTE* p, double rx, double ry) { CGaussianRecBlur().StackBlur(p, w, h, unsigned(rx), unsigned(ry)); },
    };
    for (const Blur& blur : blurs) {
        Image image = column;
        blur(image.data(), 0, 1);
        EXPECT_EQ(image, column);
        // The vertical blur has just left the image equal to column, so this call starts from the
        // same picture.
        blur(image.data(), 1, 0);
        EXPECT_NE(image, column);
        image = Noise(w, h, 1);
        const Image noise = image;
        blur(image.data(), 0, 0);
        EXPECT_EQ(image, noise);
    }
    Image image = Noise(w, h, 1);
    const Image noise = image;
    // Negative radii count as zero: neither direction is touched.
    CGaussianRecBlur::BlurInterleaved(image.data(), w, h, -3, -0.5, 1);
    EXPECT_EQ(image, noise);
}

// With one pixel there is no neighbour to read, so both directions live on the edge handling
// alone. One level of loss is allowed, while a wrap at 0 or 255 would give a difference near 255.
TEST(GaussianRecBlur, OnePixelLineKeepsItsValueUnderTheRecursiveFilter)
{
    for (int v : {0, 1, 128, 254, 255}) {
        BYTE pixel = static_cast<BYTE>(v);
        CGaussianRecBlur::BlurInterleaved(&pixel, 1, 1, 30, 30, 1);
        EXPECT_LE(std::abs(pixel - v), 1) << v;
    }
}

// A row of 600 is longer than the widest window, 2 × 254 + 1 = 509 pixels, while 40 rows are far
// fewer, so the cap is tried both with and without a window larger than the picture.
TEST(GaussianRecBlur, StackBlurRadiiAbove254CountAs254)
{
    Image wide = Noise(600, 40, 4), capped = wide;
    CGaussianRecBlur().StackBlurRGBA(wide.data(), 600, 40, 300, 1000);
    CGaussianRecBlur().StackBlurRGBA(capped.data(), 600, 40, 254, 254);
    EXPECT_EQ(wide, capped);
}

TEST(GaussianRecBlur, ColourPassesLeaveTheFourthByteAlone)
{
    const Image before = Noise(20, 20, 4);
    Image stack = before, recursive = before;
    CGaussianRecBlur().StackBlurBGRA(stack.data(), 20, 20, 4, 4);
    CGaussianRecBlur().BlurColour(recursive.data(), 20, 20, 5.0, 4);
    for (size_t i = 3; i < before.size(); i += 4) {
        ASSERT_EQ(stack[i], before[i]);
        ASSERT_EQ(recursive[i], before[i]);
    }
    // Without these two checks a blur that did nothing at all would pass the loop above.
    EXPECT_NE(stack, before);
    EXPECT_NE(recursive, before);
}

TEST(GaussianRecBlur, TooSmallArgumentsChangeNothing)
{
    // These 400 bytes cover the largest size named in the calls below, so a call that fails to
    // refuse its arguments still stays inside the buffer.
    const Image before = Noise(10, 10, 4);
    using Call = std::function<void(BYTE*)>;
    // Each call has an argument its method must refuse: a blur size, a side or a step. The last
    // gives a NAN horizontal radius with a valid vertical one, and neither direction may run. NAN
    // compares false with every number, so a plain test for a small radius would not catch it.
    const Call calls[] = {
        [](BYTE* p) { CGaussianRecBlur().BlurGrey(p, 10, 10, 0.6); },
        [](BYTE* p) { CGaussianRecBlur().BlurGrey(p, 2, 10, 5.0); },
        // Fewer than three rows: the column pass would have no room either.
        [](BYTE* p) { CGaussianRecBlur().BlurGrey(p, 10, 2, 5.0); },
        [](BYTE* p) { CGaussianRecBlur().BlurColour(p, 10, 2, 5.0, 4); },
        [](BYTE* p) { CGaussianRecBlur().BlurColour(p, 10, 10, 5.0, 2); },
        [](BYTE* p) { CGaussianRecBlur().UnsharpMaskStack(p, 3, 25, 2, 2, 1.0); },
        [](BYTE* p) { CGaussianRecBlur::Sharpen(p, 10, 2, 4, 50); },
        [](BYTE* p) { CGaussianRecBlur::BlurInterleaved(p, 10, 10, NAN, 3, 4); },
    };
    for (const Call& call : calls) {
        Image image = before;
        call(image.data());
        EXPECT_EQ(image, before);
    }
}

TEST(GaussianRecBlur, UnsharpMaskSharpensDifferencesFromHalfTheThreshold)
{
    const int w = 24, h = 16;
    Image source(w * h);
    // The largest value is 23 × 9 + 3 × 6 = 225, so the cast to a byte never wraps.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            source[y * w + x] = static_cast<BYTE>(x * 9 + (y % 4) * 6);
    Image blurred = source;
    // The expected values rest on this blur, so its radius must equal the one given to UnsharpMask
    // below.
    CGaussianRecBlur::BlurInterleaved(blurred.data(), w, h, 2.5, 2.5, 1);
    Image sharpened(source.size());
    CGaussianRecBlur::UnsharpMask(source.data(), sharpened.data(), w, h, 2.5, 2.0, 10, 1);

    // The threshold of 10 is met by twice the difference, so sharpening begins at 5. A source of
    // 100 over a blurred 96 stays 100; over 95 it becomes 100 + 2 × 5 = 110. The two flags prove
    // that the picture held differences on both sides of that limit.
    bool sawFour = false, sawFive = false;
    for (size_t i = 0; i < source.size(); ++i) {
        const int difference = source[i] - blurred[i];
        sawFour = sawFour || std::abs(difference) == 4;
        sawFive = sawFive || std::abs(difference) == 5;
        const int expected = std::abs(difference) < 5 ? source[i] : std::clamp(source[i] + 2 * difference, 0, 255);
        ASSERT_EQ(sharpened[i], expected) << i;
    }
    EXPECT_TRUE(sawFour && sawFive);
}

TEST(GaussianRecBlur, UnsharpMaskStackSharpensEveryByteAgainstStackBlur)
{
    const Image before = Noise(12, 9, 4);
    Image blurred = before, sharpened = before;
    CGaussianRecBlur().StackBlurRGBA(blurred.data(), 12, 9, 2, 3);
    CGaussianRecBlur().UnsharpMaskStack(sharpened.data(), 12, 9, 2, 3, 0.75);
    for (size_t i = 0; i < before.size(); ++i) {
        // The sum is cut to an int before it is clamped, not rounded: 100 over a blurred 91 gives
        // 106.75, which becomes 106.
        const double value = before[i] + (before[i] - blurred[i]) * 0.75;
        ASSERT_EQ(sharpened[i], std::clamp(int(value), 0, 255)) << i;
    }
}

TEST(GaussianRecBlur, SharpenWorkedValuesBorderAndAlpha)
{
    // Centre 100 among 50s: amount 50 doubles the contrast, 99 and above
    // multiply it by 100.
    Image grey = {50, 50, 50, 50, 100, 50, 50, 50, 50};
    // The centre stands 50 above its neighbours; doubled, that is 100, and 50 + 100 = 150. The
    // other eight pixels are border and stay.
    CGaussianRecBlur::Sharpen(grey.data(), 3, 3, 1, 50);
    EXPECT_EQ(grey, (Image{50, 50, 50, 50, 150, 50, 50, 50, 50}));
    grey = {99, 99, 99, 99, 100, 99, 99, 99, 99};
    // The contrast of 1 becomes 100, so the centre ends at 99 + 100 = 199. An amount of 250 acts
    // as 99 does.
    CGaussianRecBlur::Sharpen(grey.data(), 3, 3, 1, 250);
    EXPECT_EQ(grey[4], 199);

    const int w = 8, h = 6;
    const Image before = Noise(w, h, 4);
    Image image = before;
    // Amount 0 changes nothing, so the next call still starts from the untouched noise.
    CGaussianRecBlur::Sharpen(image.data(), w, h, 4, 0);
    EXPECT_EQ(image, before);
    CGaussianRecBlur::Sharpen(image.data(), w, h, 4, 80);
    EXPECT_NE(image, before);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c) {
                const size_t i = (size_t(y) * w + x) * 4 + c;
                if (c == 3 || x == 0 || y == 0 || x == w - 1 || y == h - 1) {
                    ASSERT_EQ(image[i], before[i]) << x << "," << y << "," << c;
                }
            }
}

}  // namespace gaussian_rec_blur_test
