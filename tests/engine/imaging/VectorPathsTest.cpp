/*
 * Checks that the blurs and the float image passes give the same bits whichever way they run: on
 * the AVX2 or the baseline path, and on one thread or eight. Each case copies a noise picture
 * twice, runs one operation on the copies under two settings and compares the results. Both
 * settings are global, a flag in vsvector and the thread count of the shared pool, so they are set
 * before each run and reset afterwards.
 */
#include "engine/imaging/FloatImg.h"
#include "engine/imaging/GaussianRecBlur.h"
#include "platform/framework/VectorClones.h"
#include "platform/framework/WorkerPool.h"

#include "common/NoiseBytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <iterator>
#include <vector>

namespace imaging_vector_paths_test {

using torvane::CFloatImg;
using torvane::CGaussianRecBlur;

// Runs the operation on the AVX2 path (where the processor has it) and on
// the baseline path; both must give the same bits.
template <class Picture>
void ExpectSamePaths(const Picture& original, const std::function<void(Picture&)>& operation, const char* name)
{
    Picture vector = original, baseline = original;
    vsvector::g_forceBaseline = false;
    operation(vector);
    vsvector::g_forceBaseline = true;
    operation(baseline);
    // The flag is global; left at true it would keep later tests on the baseline path.
    vsvector::g_forceBaseline = false;
    EXPECT_TRUE(vector == baseline) << name;
}

TEST(VectorPaths, BlursGiveTheSameBitsOnTheAvx2AndBaselinePaths)
{
    // Without AVX2 both runs would take the baseline path and the comparison would prove nothing.
    if (!__builtin_cpu_supports("avx2"))
        GTEST_SKIP() << "this processor runs the baseline path only";
    // Neither side is a multiple of 8, the number of floats in an AVX2 register, so some lines and
    // columns are left over after whole vectors: 157 = 19 * 8 + 5.
    const int w = 157, h = 93;
    const std::vector<BYTE> bytes = NoiseBytes(size_t(w) * h * 4, 3);
    // The picture type is spelled out because it cannot be deduced from a lambda passed as
    // std::function.
    ExpectSamePaths<std::vector<BYTE>>(bytes, [&](std::vector<BYTE>& p) { CGaussianRecBlur::BlurInterleaved(p.data(), w, h, 6.5, 3.2, 4); }, "Deriche");
    ExpectSamePaths<std::vector<BYTE>>(bytes, [&](std::vector<BYTE>& p) { CGaussianRecBlur::BlurInterleaved(p.data(), w, h, 1, 1, 4); }, "small kernel");
    ExpectSamePaths<std::vector<BYTE>>(bytes, [&](std::vector<BYTE>& p) { CGaussianRecBlur().BlurColour(p.data(), w, h, 4.5, 4); }, "Young");
    ExpectSamePaths<std::vector<BYTE>>(bytes, [&](std::vector<BYTE>& p) { CGaussianRecBlur().StackBlurBGRA(p.data(), w, h, 7, 3); }, "Stack Blur");

    CFloatImg image(61, 47, 1, 2);
    // Dividing by 7 gives many values with no exact binary form, so a difference in rounding shows
    // in the last bits.
    for (size_t i = 0; i < size_t(61) * 47 * 2; ++i)
        image.GetData()[i] = float(bytes[i]) / 7.0f;
    auto sameFloats = [](const CFloatImg& a, const CFloatImg& b) {
        // Comparing bytes is stricter than == on floats: 0 and -0 count as different.
        return std::memcmp(a.GetData(), b.GetData(), size_t(61) * 47 * 2 * sizeof(float)) == 0;
    };
    struct Op {
        const char* name;
        std::function<void(CFloatImg&)> run;
    } ops[] = {
        {"Deriche", [](CFloatImg& f) { f.Deriche(2.5f, 1, 'x', true).Deriche(1.5f, 0, 'y', false); }},
        {"van Vliet", [](CFloatImg& f) { f.VanVliet(3.0f, 2, 'y', true).VanVliet(2.0f, 0, 'x', false); }},
        {"dilate and erode", [](CFloatImg& f) { f.Dilate(5, 4, 1).Erode(3, 6, 1); }},
    };
    for (const Op& op : ops) {
        CFloatImg vector(image), baseline(image);
        vsvector::g_forceBaseline = false;
        op.run(vector);
        vsvector::g_forceBaseline = true;
        op.run(baseline);
        vsvector::g_forceBaseline = false;
        EXPECT_TRUE(sameFloats(vector, baseline)) << op.name;
    }
}

// The line filters run batches of lines on the pool: the same bits at any
// thread count.
TEST(VectorPaths, BlursGiveTheSameBitsOnOneThreadAndOnEight)
{
    const int w = 700, h = 500;
    const std::vector<BYTE> bytes = NoiseBytes(size_t(w) * h * 4, 8);
    const std::function<void(std::vector<BYTE>&)> blurs[] = {
        [&](std::vector<BYTE>& p) { CGaussianRecBlur::BlurInterleaved(p.data(), w, h, 9.5, 4.2, 4); },
        [&](std::vector<BYTE>& p) { CGaussianRecBlur::BlurInterleaved(p.data(), w, h, 1, 1, 3); },
        [&](std::vector<BYTE>& p) { CGaussianRecBlur().BlurColour(p.data(), w, h, 5.5, 4); },
        [&](std::vector<BYTE>& p) { CGaussianRecBlur().StackBlurBGRA(p.data(), w, h, 9, 5); },
    };
    for (size_t i = 0; i < std::size(blurs); ++i) {
        std::vector<BYTE> one = bytes, eight = bytes;
        CWorkerPool::Shared().SetThreadCount(1);
        blurs[i](one);
        CWorkerPool::Shared().SetThreadCount(8);
        blurs[i](eight);
        // The pool is shared by the whole process, so the forced count of 8 is not left in place
        // for other tests.
        CWorkerPool::Shared().SetThreadCount(0);
        EXPECT_TRUE(one == eight) << i;
        // A filter that did nothing would also agree at both thread counts, so the result must
        // differ from the input.
        EXPECT_FALSE(one == bytes) << i;
    }
}

// The float image's passes run on the pool: line batches and bands of
// values, the same bits at any thread count.
TEST(VectorPaths, FloatImagePassesGiveTheSameBitsOnOneThreadAndOnEight)
{
    const int w = 640, h = 480;
    const std::vector<BYTE> bytes = NoiseBytes(size_t(w) * h * 4, 5);
    CFloatImg image, small;
    image.FromBGRA(bytes.data(), w, h);
    // The costlier neighbourhood passes run on a quarter of the picture,
    // still several bands of rows and of values.
    small.FromBGRA(bytes.data(), w / 2, h / 2);
    struct Op {
        const char* name;
        std::function<void(CFloatImg&)> run;
        bool onSmall = false;
    } ops[] = {
        {"Deriche", [](CFloatImg& f) { f.Deriche(4.5f, 1, 'x', true).Deriche(2.5f, 0, 'y', false); }},
        {"van Vliet", [](CFloatImg& f) { f.VanVliet(3.0f, 2, 'y', true).VanVliet(6.0f, 0, 'x', false); }},
        {"dilate and erode", [](CFloatImg& f) { f.Dilate(5, 4, 1).Erode(7, 3, 1); }},
        {"values", [](CFloatImg& f) {
             // The copy keeps the input for the Add further on. The factor 0.02 holds the exponent
             // down: 255 becomes 5.1 and Exp gives about 164, where e^255 would overflow a float.
             CFloatImg other(f);
             f.MultiplyScalar(0.02f).Exp().Sqrt().Pow(1.7).AddScalar(3.0f).Add(other).SumChannels().Clamp(0.0f, 300.0f);
         }},
        {"gradients", [](CFloatImg& f) {
             CFloatImg gx, tensors;
             // Both results are taken from the untouched image, before GradientMagnitude changes
             // it; adding them brings them into the comparison.
             f.GradientAxis(gx, 1, 2);
             f.StructureTensors(tensors, 1);
             f.GradientMagnitude().Add(gx).Add(tensors);
         }, true},
        {"shock and edge", [](CFloatImg& f) {
             CFloatImg edges(f);
             edges.EdgeMask(30.0f);
             f.ShockFilter(0.8f, false, 0, 0, 0).ShockFilter(0.6f, true, 0.7f, 0.5f, 1.2f).Add(edges);
         }, true},
        {"histogram and range", [](CFloatImg& f) {
             CFloatImg counts;
             // The counts are taken before Equalize changes the values, and one of them is added
             // to the image so that a difference in it shows.
             f.Histogram(counts, 64, 0, 0);
             f.Equalize(200, 0, 0).ClampPercent(5, 90).Normalize(-1, 2).AddScalar(counts.GetData()[7]);
         }},
        {"smoothing", [](CFloatImg& f) {
             CFloatImg streamlines(f), tensors;
             f.GetDiffusionTensors(tensors, 0.6f, 0.4f, 0.6f, 1.1f, true);
             streamlines.BlurAnisotropic(tensors, 4.0f, 0.8f, 120.0f, 2.0f, 1, false);
             f.BlurAnisotropic(tensors, 2.0f, 0.8f, 0.0f, 2.0f, 0, false).Add(streamlines);
         }, true},
        {"bytes", [w, h](CFloatImg& f) {
             // This entry uses the w and h of the full picture, so it must not be marked for the
             // small one. The trip to bytes and back brings both conversions into the comparison.
             std::vector<BYTE> out(size_t(w) * h * 4, 77);
             f.MultiplyScalar(1.3f).ToBGRA(out.data(), w, h);
             f.FromBGRA(out.data(), w, h);
         }},
    };
    for (const Op& op : ops) {
        const CFloatImg& input = op.onSmall ? small : image;
        const size_t count = input.GetCount();
        CFloatImg one(input), eight(input);
        CWorkerPool::Shared().SetThreadCount(1);
        op.run(one);
        CWorkerPool::Shared().SetThreadCount(8);
        op.run(eight);
        CWorkerPool::Shared().SetThreadCount(0);
        EXPECT_EQ(std::memcmp(one.GetData(), eight.GetData(), count * sizeof(float)), 0) << op.name;
        EXPECT_NE(std::memcmp(one.GetData(), input.GetData(), count * sizeof(float)), 0) << op.name;
    }
}

}  // namespace imaging_vector_paths_test
