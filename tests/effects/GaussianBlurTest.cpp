/*
 * Checks the two blur classes pixel by pixel on small synthetic planes and by digest on larger
 * ones. Blurred works on its own copy of a plane, so a test can blur the same input with several
 * settings and compare the results. The classes differ in what lies past the border: GaussianBlur
 * treats it as 0, GaussianBlur2 as 255. The row and column passes are also checked directly
 * against a plain sum over the kernel. The last test changes the shared thread pool and a global
 * switch, so it has to put both back.
 */
#include "effects/GaussianBlur2.h"
#include "platform/framework/Random.h"
#include "raster/GaussianBlur.h"
#include "raster/GenericFilter.h"
#include "raster/PlaneBlurPasses.h"
#include "raster/TwoPassScale.h"

#include "common/PinnedPictures.h"
#include "platform/framework/VectorClones.h"
#include "platform/framework/WorkerPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace gaussian_blur_test {

using Plane = std::vector<BYTE>;

// The bytes depend on the index alone, so two calls with the same size give the same plane and
// expected values can be computed separately.
Plane Noise(int width, int height)
{
    Plane plane(size_t(width) * height);
    for (size_t i = 0; i < plane.size(); ++i)
        plane[i] = static_cast<BYTE>((i * 2654435761u) >> 13);
    return plane;
}

// The plane comes in by value because Apply works in place; the caller's plane stays as it was.
Plane Blurred(Plane plane, int width, int height, double radius, int direction = 0, int profile = 0,
              int downsample = 1)
{
    GaussianBlur blur;
    blur.SetProfile(profile);
    blur.m_downsample = downsample;
    blur.Apply(plane.data(), width, height, radius, direction);
    return plane;
}


TEST(GaussianBlur, RadiusZeroAndEmptyPlanesChangeNothing)
{
    const Plane noise = Noise(9, 7);
    // Radius 0 skips the profile and the downsampling too: profile 8 alone would turn a mean of
    // 100 into 200.
    EXPECT_EQ(Blurred(noise, 9, 7, 0.0, 0, 8, 2), noise);
    // Directions 1 and 2 are one-way blurs and 0 is both; a value outside these, such as 5, leaves
    // the plane alone.
    EXPECT_EQ(Blurred(noise, 9, 7, 2.0, 5), noise);
    Plane plane = noise;
    GaussianBlur2().Apply(plane.data(), 9, 7, 0.0);
    EXPECT_EQ(plane, noise);
    GaussianBlur().Soften(plane.data(), 9, 7, 0.0);
    EXPECT_EQ(plane, noise);
    // A zero or negative side and a null plane must return before a pixel is touched.
    GaussianBlur().Apply(plane.data(), 0, 7, 2.0, 0);
    GaussianBlur().Apply(nullptr, 9, 7, 2.0, 0);
    GaussianBlur2().Apply(plane.data(), 9, -1, 2.0);
    EXPECT_EQ(plane, noise);
}

TEST(GaussianBlur, TheOutsideCountsAsEmptyForOneClassAndFullForTheOther)
{
    const int size = 20;
    Plane full(size * size, 255);
    const Plane faded = Blurred(full, size, size, 2.0);
    EXPECT_GE(faded[10 * size + 10], 254);
    // The left edge loses weight to the empty outside on one side, the corner on two, so
    // brightness falls from inside to edge to corner.
    EXPECT_LT(faded[10 * size + 0], faded[10 * size + 5]);
    EXPECT_LT(faded[0], faded[10 * size + 0]);

    GaussianBlur2().Apply(full.data(), size, size, 2.0);
    EXPECT_EQ(*std::min_element(full.begin(), full.end()), 255);

    Plane empty(size * size, 0);
    // The reverse case: the full outside bleeds into a black plane, most at the corner, while the
    // centre, 10 pixels in, lies beyond the kernel's reach.
    GaussianBlur2().Apply(empty.data(), size, size, 1.6);
    EXPECT_EQ(empty[10 * size + 10], 0);
    EXPECT_GT(empty[10 * size + 0], 0);
    EXPECT_GT(empty[0], empty[10 * size + 0]);
}

TEST(GaussianBlur, ConstantPlanesStayConstantAwayFromTheBorder)
{
    // The float weights add up to 1 only within their rounding; a flat area
    // still keeps its exact level.
    for (double radius : {0.4, 1.0, 1.6, 1.8, 2.0, 3.2, 5.0, 7.5, 20.0}) {
        // An upper bound for how far the border can influence a pixel. Radius 2.0 gives int(7.0) +
        // 1 = 8 and a side of 19, which leaves the 3 × 3 pixels from 8 to 10 to check.
        const int reach = int((radius + 1.5) * 2) + 1;
        const int size = 2 * reach + 3;
        for (int level : {1, 77, 128, 200, 254, 255}) {
            const Plane blurred = Blurred(Plane(size * size, BYTE(level)), size, size, radius);
            for (int y = reach; y < size - reach; ++y)
                for (int x = reach; x < size - reach; ++x)
                    ASSERT_EQ(blurred[y * size + x], level) << radius << " " << level << " at " << x << "," << y;
        }
        // With the outside at 255 as well, a full plane has no border effect, so here every pixel
        // is checked and not just the middle.
        Plane full(size * size, 255);
        GaussianBlur2().Apply(full.data(), size, size, radius);
        ASSERT_EQ(*std::min_element(full.begin(), full.end()), 255) << radius;
    }
}

TEST(GaussianBlur, SigmaHasAFloorOnlyInTheMaskBlur)
{
    // Radius 0.1 and 0.4 make the same kernel (sigma 0.4, half-width 3)
    // for the mask blur; the plain blur keeps sigma 0.1, which leaves an
    // impulse where it is.
    const int size = 9;
    Plane impulse(size * size, 0);
    impulse[4 * size + 4] = 255;
    EXPECT_EQ(Blurred(impulse, size, size, 0.1), Blurred(impulse, size, size, 0.4));
    Plane narrow = impulse, wider = impulse;
    GaussianBlur2().Apply(narrow.data(), size, size, 0.1);
    EXPECT_EQ(narrow, impulse);
    // The control for the narrow case: at 0.4 the plain blur does spread the impulse, so the
    // unchanged plane above comes from the small sigma.
    GaussianBlur2().Apply(wider.data(), size, size, 0.4);
    EXPECT_NE(wider, impulse);
    // A negative radius blurs as its size.
    Plane negative = impulse;
    GaussianBlur2().Apply(negative.data(), size, size, -0.4);
    EXPECT_EQ(negative, wider);
}

TEST(GaussianBlur, OneDirectionNeverMixesTheOther)
{
    const int w = 11, h = 9;
    // Each plane holds a single line along its blur direction. If the other direction were mixed
    // in, light would appear beside the line.
    Plane row(w * h, 0), column(w * h, 0);
    for (int x = 0; x < w; ++x)
        row[4 * w + x] = 200;
    for (int y = 0; y < h; ++y)
        column[y * w + 5] = 200;
    const Plane horizontal = Blurred(row, w, h, 3.0, 1);
    const Plane vertical = Blurred(column, w, h, 3.0, 2);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (y != 4) {
                EXPECT_EQ(horizontal[y * w + x], 0) << x << "," << y;
            }
            if (x != 5) {
                EXPECT_EQ(vertical[y * w + x], 0) << x << "," << y;
            }
        }
    // The line fades towards the ends, where the outside counts as empty.
    EXPECT_LT(horizontal[4 * w], horizontal[4 * w + 5]);
    EXPECT_LT(vertical[5], vertical[4 * w + 5]);
}

TEST(GaussianBlur, ProfileValues)
{
    // The shaped value is not limited to a byte: profile 1 takes 0 to -50 and profile 8 takes 200
    // to 400. Profile numbers without a shape, such as 12 and -1, return the mean unchanged.
    struct Case {
        int profile, mean, shaped;
    };
    const Case cases[] = {
        {0, 77, 77},    {1, 0, -50},    {1, 100, 82},   {1, 128, 127},  {2, 255, 255},  {2, 200, 178},
        {2, 100, 51},   {4, 180, 180},  {4, 181, 179},  {4, 200, 160},  {5, 210, 210},  {5, 211, 208},
        {5, 220, 190},  {5, 229, 172},  {5, 230, 170},  {5, 240, 180},  {6, 33, 33},    {7, 250, 250},
        {8, 100, 200},  {8, 200, 400},  {9, 32, 99},    {9, 50, 62},    {9, 100, -97},  {12, 99, 99},
        {-1, 99, 99},
    };
    for (const Case& c : cases)
        EXPECT_EQ(int(GaussianBlur::ShapeValue(c.profile, c.mean)), c.shaped) << c.profile << " " << c.mean;
    // The random profile draws from the run-time generator: 41 first after seed 1.
    VsSrand(1);
    EXPECT_EQ(int(GaussianBlur::ShapeValue(3, 200)), 72);
}

TEST(GaussianBlur, EveryProfileShapesTheFinalMean)
{
    const int w = 12, h = 9;
    const Plane plane = Noise(w, h);
    const Plane means = Blurred(plane, w, h, 1.5);
    for (int profile = 1; profile <= 10; ++profile) {
        // The random profile consumes numbers as it goes. Seeding alike before the blur and before
        // the loop lets both draw the same sequence, provided both visit the pixels in index
        // order.
        VsSrand(7);
        const Plane shaped = Blurred(plane, w, h, 1.5, 0, profile);
        VsSrand(7);
        for (size_t i = 0; i < means.size(); ++i) {
            // ShapeValue receives the finished mean of the unshaped blur, and clamping comes last.
            // Shaping between the two passes would give other bytes.
            const int expected = std::clamp(int(GaussianBlur::ShapeValue(profile, means[i])), 0, 255);
            ASSERT_EQ(shaped[i], expected) << "profile " << profile << " at " << i;
        }
    }
}

TEST(GaussianBlur, DownsamplingBlursAReducedCopy)
{
    // A 3 × 3 plane cannot shrink below 2 pixels a side: it is blurred at full size.
    const Plane small = Noise(3, 3);
    EXPECT_EQ(Blurred(small, 3, 3, 1.0, 0, 0, 2), Blurred(small, 3, 3, 1.0));

    // A 100 × 3 plane shrinks to 50 × 3 and grows back.
    const int w = 100, h = 3;
    Plane plane(w * h);
    for (int i = 0; i < w * h; ++i)
        plane[i] = static_cast<BYTE>((i % w) * 2 + (i / w) * 30);
    // The expected plane is built by hand from the same steps: scale down, blur, scale up with the
    // same bilinear filter.
    C2PassScale<CBilinearFilter, CDataBYTE> scaler;
    Plane reduced(50 * h), expected(w * h);
    scaler.Scale(plane.data(), w, h, reduced.data(), 50, h);
    // The radius stays 1.0 on the reduced plane; it is not divided by the downsampling factor, so
    // the blur looks wider at full size.
    reduced = Blurred(reduced, 50, h, 1.0);
    scaler.Scale(reduced.data(), 50, h, expected.data(), w, h);
    const Plane downsampled = Blurred(plane, w, h, 1.0, 0, 0, 2);
    EXPECT_EQ(downsampled, expected);
    // Guards against a factor that is silently ignored, which would make the result equal the
    // plain blur.
    EXPECT_NE(downsampled, Blurred(plane, w, h, 1.0));
}

TEST(GaussianBlur, SoftenBlendsTheMean)
{
    const int w = 6, h = 5;
    const Plane plane = Noise(w, h);
    Plane softened = plane, mean = plane;
    // Amounts above 1 count as 1, so 5.0 yields the pure mean.
    GaussianBlur().Soften(softened.data(), w, h, 5.0);
    GaussianBlur().Soften(mean.data(), w, h, 1.0);
    EXPECT_EQ(softened, mean);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int sum = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    sum += plane[std::clamp(y + dy, 0, h - 1) * w + std::clamp(x + dx, 0, w - 1)];
            // The mean covers 3 × 3 pixels, repeats the border pixels instead of counting an empty
            // outside, and drops the remainder of the division by 9.
            ASSERT_EQ(mean[y * w + x], sum / 9) << x << "," << y;
        }

    // Amount 0.1 on a step: 0.1 × mean + 0.9 × value, truncated.
    Plane step = {0, 0, 255, 255};
    // At the second pixel the mean is (0 + 0 + 255) / 3 = 85, so 8.5 becomes 8. At the third it is
    // 170, and 17 + 229.5 = 246.5 becomes 246.
    GaussianBlur().Soften(step.data(), 4, 1, 0.1);
    EXPECT_EQ(step, (Plane{0, 8, 246, 255}));
    // A negative amount overshoots; the bytes stop at 0 and 255.
    Plane spike = {0, 255, 0};
    // The mean is 85 at all three pixels. The middle gets 2 × 255 - 85 = 425, cut to 255, and the
    // sides get -85, raised to 0.
    GaussianBlur().Soften(spike.data(), 3, 1, -1.0);
    EXPECT_EQ(spike, (Plane{0, 255, 0}));
}

// The passes against their definition: every tap of the kernel in order, the
// outside adding its value. A kernel far wider than the plane must give
// exactly the bytes it gives when every tap is summed.
TEST(GaussianBlur, PassesMatchTheFullKernelSumWhateverItsWidth)
{
    const int width = 7, height = 5;
    const Plane source = Noise(width, height);
    for (double sigma : {0.8, 2.0, 50.0}) {
        for (float outside : {0.0f, 255.0f}) {
            std::vector<float> kernel;
            // The returned half-width is the index of the centre tap, so tap k reads the pixel at
            // distance k - half.
            const int half = MakePlaneKernel(sigma, kernel);
            // Conversion to a byte truncates, so a flat 200 summed to 199.9999 would drop to 199.
            // This small surplus, which grows with the number of taps, lifts such sums back over
            // the whole number.
            const float allowance = float(kernel.size() + 1) * (1.0f / 65536);
            for (bool rows : {true, false}) {
                Plane expected(source.size());
                for (int y = 0; y < height; ++y) {
                    for (int x = 0; x < width; ++x) {
                        // Summed in float and in tap order, since float addition depends on order
                        // and the comparison below is exact.
                        float sum = 0.0f;
                        for (int k = 0; k < int(kernel.size()); ++k) {
                            const int sx = rows ? x + k - half : x, sy = rows ? y : y + k - half;
                            const bool inside = sx >= 0 && sx < width && sy >= 0 && sy < height;
                            sum += kernel[k] * (inside ? float(source[size_t(sy) * width + sx]) : outside);
                        }
                        sum += allowance;
                        expected[size_t(y) * width + x] = BYTE(std::clamp(sum, 0.0f, 255.0f));
                    }
                }
                Plane actual(source.size());
                (rows ? BlurPlaneRows : BlurPlaneColumns)(source.data(), actual.data(), width, height, kernel, outside);
                EXPECT_EQ(actual, expected) << "sigma " << sigma << " outside " << outside << " rows " << rows;
            }
        }
    }
}

// A photo-like plane with a black and a white block, so that every case sees
// edges, flat areas and noise; blurred at one thread and at eight, and on the
// baseline path, it gives the bytes this build was checked with.
TEST(GaussianBlur, PinnedBytesAtOneAndEightThreads)
{
    struct Case {
        int width, height;
        double radius;
        int direction, profile, downsample;
        uint64_t digest;
    };
    const Case cases[] = {
        {640, 480, 3.0, 0, 0, 1, 10376222902393018077ull}, {640, 480, 12.5, 0, 1, 1, 15830057203673972476ull},
        {640, 480, 7.0, 1, 8, 1, 16059377448407718315ull}, {640, 480, 7.0, 2, 5, 2, 8637279089038286012ull},
        {640, 480, 0.2, 0, 4, 1, 9717602471068949585ull},  {97, 61, 80.0, 0, 9, 1, 9530514908096759372ull},
        {1, 300, 4.0, 0, 2, 1, 4063290010778015749ull},    {300, 1, 4.0, 0, 6, 1, 4268758809816230709ull},
    };
    for (const Case& c : cases) {
        // The picture is overlaid with a block: at 640 × 480 it covers columns 128 to 319, black
        // in rows 120 to 179 and white in rows 180 to 239.
        Plane plane = PhotoLikePicture(c.width, c.height, 1);
        for (int y = c.height / 4; y < c.height / 2; ++y)
            for (int x = c.width / 5; x < c.width / 2; ++x)
                plane[size_t(y) * c.width + x] = y < c.height * 3 / 8 ? 0 : 255;
        // The sign carries the path: -1 means one thread with the baseline code forced. All three
        // runs must match one digest, so neither splitting the work nor the vector path may change
        // a byte.
        for (int threads : {1, 8, -1}) {
            CWorkerPool::Shared().SetThreadCount(std::abs(threads));
            vsvector::g_forceBaseline = threads < 0;
            const Plane out = Blurred(plane, c.width, c.height, c.radius, c.direction, c.profile, c.downsample);
            // The switch is global; left on, it would send later blurs down the baseline path too.
            vsvector::g_forceBaseline = false;
            EXPECT_EQ(Digest(out), c.digest) << c.width << " x " << c.height << " radius " << c.radius
                                             << " threads " << threads;
        }
    }
    // The plain blur shares the passes, with the outside full.
    for (int threads : {1, 8}) {
        CWorkerPool::Shared().SetThreadCount(threads);
        Plane plane = PhotoLikePicture(640, 480, 1);
        GaussianBlur2().Apply(plane.data(), 640, 480, 3.2);
        EXPECT_EQ(Digest(plane), 16007946745923884744ull) << "threads " << threads;
    }
    // The pool is shared, so the count of eight must not carry over into other tests.
    CWorkerPool::Shared().SetThreadCount(0);
}

}  // namespace gaussian_blur_test
