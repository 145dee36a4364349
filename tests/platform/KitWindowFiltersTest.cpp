// The mean, median and line blur filters against plain reference loops.

#include "platform/imaging/ImagingKit.h"

#include "common/PinnedPictures.h"
#include "platform/framework/WorkerPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace kit_window_filters_test {

// Compares the kit's mean, median and line blur filters with slow loops that compute each output
// byte straight from its definition. All pictures have four channels and tightly packed rows. The
// mean and median references read through a helper that clamps coordinates, which repeats the edge
// pixels, while the line blur reference skips taps outside the picture and divides by the weight
// that is left. A last test compares runs with different thread counts to each other instead of to
// a reference.
BYTE At(const std::vector<BYTE>& p, int w, int h, int x, int y, int k)
{
    x = std::clamp(x, 0, w - 1);
    y = std::clamp(y, 0, h - 1);
    return p[(size_t(y) * w + x) * 4 + k];
}


TEST(KitWindowFiltersTest, MeanAndMedianMatchTheWindowWithEdgesRepeated)
{
    const int w = 37, h = 23;
    const std::vector<BYTE> src = PhotoLikePicture(w, h, 4);
    for (UINT size : {0u, 1u, 3u, 4u, 9u, 30u}) {
        // An even size moves up to the next odd one, so 0 acts as 1, 4 as 5 and 30 as 31. The
        // radius of 15 then reaches past both the top and bottom edge from the middle rows of a
        // 23-row picture.
        const int n = int(size | 1), r = n / 2;
        std::vector<BYTE> mean(src), median(src);
        ASSERT_TRUE(_is6_MeanFilter(src.data(), w, h, 4, w * 4, mean.data(), w * 4, size, 7));
        ASSERT_TRUE(_is6_MedianFilter(src.data(), w, h, 4, w * 4, median.data(), w * 4, size, 7 | 8));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int k = 0; k < 4; ++k) {
                    std::vector<int> window;
                    for (int dy = -r; dy <= r; ++dy)
                        for (int dx = -r; dx <= r; ++dx) window.push_back(At(src, w, h, x + dx, y + dy, k));
                    int sum = 0;
                    for (int v : window) sum += v;
                    // The window has an odd number of values, so there is one middle element:
                    // index 4 of 9 for size 3.
                    std::nth_element(window.begin(), window.begin() + window.size() / 2, window.end());
                    const size_t i = (size_t(y) * w + x) * 4 + k;
                    // The mean leaves alpha as the source has it.
                    ASSERT_EQ(mean[i], k == 3 ? src[i] : sum / (n * n)) << size << " " << x << "," << y;
                    ASSERT_EQ(median[i], window[window.size() / 2]) << size << " " << x << "," << y;
                }
    }
}

TEST(KitWindowFiltersTest, LineBlurFollowsItsTapsAndRenormalisesAtEdges)
{
    const int w = 29, h = 17;
    const std::vector<BYTE> src = PhotoLikePicture(w, h, 4);
    for (double angle : {0.0, 3.14159265358979 / 3, 3.14159265358979}) {
        const double r = 2.6;
        std::vector<BYTE> out(src);
        ASSERT_TRUE(_is6_MotionBlurImage(src.data(), w, h, 4, w * 4, out.data(), w * 4, r, angle, 7));
        // For a radius of 2.6 this is 6.5 rounded up to 7, which gives 15 taps.
        const int reach = int(std::ceil(2.5 * r));
        std::vector<float> weights;
        float total = 0;
        for (int t = -reach; t <= reach; ++t) {
            // Results are compared exactly, so the reference keeps to float and these shortened
            // constants; other precision could move a truncated byte by one.
            weights.push_back(std::pow(2.71828f, -float(t * t) / (2 * float(r) * float(r))) /
                              (2.5066282731988805f * float(r)));
            total += weights.back();
        }
        for (float& v : weights) v /= total;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int k = 0; k < 4; ++k) {
                    const size_t i = (size_t(y) * w + x) * 4 + k;
                    if (k == 3) {
                        ASSERT_EQ(out[i], src[i]);
                        continue;
                    }
                    float sum = 0, used = 0;
                    for (int t = -reach; t <= reach; ++t) {
                        // The conversion to int cuts toward zero, so negative offsets do not round
                        // to nearest. At angle 0, t = -1 gives -0.5 and lands on the pixel itself,
                        // and at x 0 only the taps from -7 to -2 are skipped.
                        const int sx = x + int(t * std::cos(angle) + 0.5), sy = y + int(t * std::sin(angle) + 0.5);
                        if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
                        sum += weights[size_t(t + reach)] * src[(size_t(sy) * w + sx) * 4 + k];
                        used += weights[size_t(t + reach)];
                    }
                    ASSERT_EQ(out[i], BYTE(int(sum / used))) << angle << " " << x << "," << y;
                }
    }
    // Below 0.2 pixels nothing is written.
    std::vector<BYTE> untouched(src.size(), 7);
    // The buffer starts at 7 instead of as a copy of the source, so an unwanted copy would show
    // too. The call still reports success.
    ASSERT_TRUE(_is6_MotionBlurImage(src.data(), w, h, 4, w * 4, untouched.data(), w * 4, 0.19, 0, 7));
    EXPECT_EQ(untouched, std::vector<BYTE>(src.size(), 7));
}

TEST(KitWindowFiltersTest, TheSameBytesOnOneThreadAndOnEight)
{
    const UINT w = 600, h = 400;
    const std::vector<BYTE> src = PhotoLikePicture(w, h, 4);
    std::vector<BYTE> out[2][3];
    const int threads[2] = {1, 8};
    for (int i = 0; i < 2; ++i) {
        CWorkerPool::Shared().SetThreadCount(threads[i]);
        for (auto& o : out[i]) o.assign(src.size(), 0);
        ASSERT_TRUE(_is6_MeanFilter(src.data(), w, h, 4, w * 4, out[i][0].data(), w * 4, 11, 15));
        ASSERT_TRUE(_is6_MedianFilter(src.data(), w, h, 4, w * 4, out[i][1].data(), w * 4, 7, 7));
        ASSERT_TRUE(_is6_MotionBlurImage(src.data(), w, h, 4, w * 4, out[i][2].data(), w * 4, 5.5, 0.7, 7));
    }
    // The pool is shared by the whole process, so the count of 8 must not carry over into later
    // tests.
    CWorkerPool::Shared().SetThreadCount(0);
    for (int f = 0; f < 3; ++f) EXPECT_TRUE(out[0][f] == out[1][f]) << f;
}

}  // namespace kit_window_filters_test
