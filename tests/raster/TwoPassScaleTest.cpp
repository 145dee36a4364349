#include "raster/TwoPassScale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <vector>

namespace two_pass_scale_test {

template <class Filter, class Data>
std::vector<typename Data::Element> Scaled(const std::vector<typename Data::Element>& source, UINT sw, UINT sh,
                                           UINT tw, UINT th)
{
    std::vector<typename Data::Element> target(size_t(tw) * th * Data::Channels);
    C2PassScale<Filter, Data> scaler;
    EXPECT_EQ(scaler.Scale(source.data(), sw, sh, target.data(), tw, th), target.data());
    return target;
}

template <class Data>
std::vector<typename Data::Element> Image(UINT width, UINT height, unsigned seed, bool constant)
{
    std::vector<typename Data::Element> image(size_t(width) * height * Data::Channels);
    for (size_t i = 0; i < image.size(); ++i) {
        const size_t channel = i % Data::Channels;
        const unsigned value = constant ? unsigned(37 + 71 * channel) : (seed = seed * 1103515245u + 12345u) >> 16;
        if constexpr (sizeof(typename Data::Element) == 1)
            image[i] = static_cast<BYTE>(constant && channel == 3 ? 255 : value);
        else
            image[i] = static_cast<float>(value % 1000) / 7.0f;
    }
    return image;
}

template <class Pair>
class EveryFilterAndData : public ::testing::Test {};

using Combinations = ::testing::Types<
    std::tuple<CBilinearFilter, CDataBYTE>, std::tuple<CBilinearFilter, CDataRGB_UBYTE>,
    std::tuple<CBilinearFilter, CDataRGBA_UBYTE>, std::tuple<CBilinearFilter, CDataFLOAT2>,
    std::tuple<CBoxFilter, CDataBYTE>, std::tuple<CBoxFilter, CDataRGB_UBYTE>, std::tuple<CBoxFilter, CDataRGBA_UBYTE>,
    std::tuple<CHammingFilter, CDataBYTE>, std::tuple<CHammingFilter, CDataRGB_UBYTE>,
    std::tuple<CBlackmanFilter, CDataBYTE>, std::tuple<CBlackmanFilter, CDataRGB_UBYTE>,
    std::tuple<CBlackmanFilter, CDataFLOAT2>>;
TYPED_TEST_SUITE(EveryFilterAndData, Combinations);

TYPED_TEST(EveryFilterAndData, EqualSizesCopyTheImage)
{
    using Filter = std::tuple_element_t<0, TypeParam>;
    using Data = std::tuple_element_t<1, TypeParam>;
    const auto source = Image<Data>(9, 6, 7, false);
    EXPECT_EQ((Scaled<Filter, Data>(source, 9, 6, 9, 6)), source);
}

// Reduction, enlargement by exactly two (the Blackman filter's half positions)
// and by more than two (targets past the last sample of the narrow filters):
// a constant image must stay constant, never go black anywhere.
TYPED_TEST(EveryFilterAndData, ConstantImageStaysConstant)
{
    using Filter = std::tuple_element_t<0, TypeParam>;
    using Data = std::tuple_element_t<1, TypeParam>;
    const auto source = Image<Data>(7, 5, 0, true);
    const UINT sizes[][2] = {{3, 2}, {1, 1}, {14, 10}, {23, 17}, {7, 40}};
    for (const auto& size : sizes) {
        const auto target = Scaled<Filter, Data>(source, 7, 5, size[0], size[1]);
        for (size_t i = 0; i < target.size(); ++i)
            ASSERT_NEAR(target[i], source[i % Data::Channels], 1e-5) << size[0] << "x" << size[1] << " at " << i;
    }
}

TEST(ContributionTable, ShrinkingFourToTwoWidensTheBilinearWindow)
{
    const ContributionTable table = BuildContributions<CBilinearFilter>(2, 4, 0.5);
    EXPECT_EQ(table.WindowSize(), 5u);
    EXPECT_EQ(table[0].first, 0);
    EXPECT_EQ(table[0].last, 2);
    EXPECT_DOUBLE_EQ(table[0].weights[0], 2.0 / 3.0);
    EXPECT_DOUBLE_EQ(table[0].weights[1], 1.0 / 3.0);
    EXPECT_DOUBLE_EQ(table[0].weights[2], 0.0);
    EXPECT_EQ(table[1].first, 0);
    EXPECT_EQ(table[1].last, 3);
    const double expected[] = {0.0, 0.25, 0.5, 0.25};
    for (int k = 0; k < 4; ++k)
        EXPECT_DOUBLE_EQ(table[1].weights[k], expected[k]);
}

TEST(TwoPassScale, WorkedLines)
{
    // Enlarging 0, 255 to four: centres 0, 0.5, 1, 1.5, the last clamped.
    const std::vector<BYTE> ramp = {0, 255};
    EXPECT_EQ((Scaled<CBilinearFilter, CDataBYTE>(ramp, 2, 1, 4, 1)), (std::vector<BYTE>{0, 128, 255, 255}));
    // The box filter takes in both neighbours at distance 0.5.
    const std::vector<BYTE> steps = {10, 20, 40};
    EXPECT_EQ((Scaled<CBoxFilter, CDataBYTE>(steps, 3, 1, 6, 1)), (std::vector<BYTE>{10, 15, 20, 30, 40, 40}));
    // Windows without a positive weight take the nearest sample (the upper
    // one when halfway): Blackman at half positions, the box filter past the
    // last sample.
    EXPECT_EQ((Scaled<CBlackmanFilter, CDataBYTE>(steps, 3, 1, 6, 1)), (std::vector<BYTE>{10, 20, 20, 40, 40, 40}));
    EXPECT_EQ((Scaled<CBoxFilter, CDataBYTE>(steps, 3, 1, 9, 1)),
              (std::vector<BYTE>{10, 10, 20, 20, 20, 40, 40, 40, 40}));
    // The reduction above applied to a line: 30·2/3 + 60/3 = 40; 60/4 + 90/2 + 120/4 = 90.
    const std::vector<BYTE> line = {30, 60, 90, 120};
    EXPECT_EQ((Scaled<CBilinearFilter, CDataBYTE>(line, 4, 1, 2, 1)), (std::vector<BYTE>{40, 90}));
}

TEST(TwoPassScale, TransparentPixelsStillGiveTheirColour)
{
    const std::vector<BYTE> pixels = {200, 100, 50, 0, 0, 0, 0, 255};
    const auto target = Scaled<CBilinearFilter, CDataRGBA_UBYTE>(pixels, 2, 1, 4, 1);
    EXPECT_EQ(target[4], 100);
    EXPECT_EQ(target[7], 128);
}

// Progress: a value before every row of the horizontal pass (source height
// rows, target width wide) and before every column of the vertical pass.
std::vector<int> g_calls;
int g_stopAt = -1;
int Record(BYTE percent)
{
    g_calls.push_back(percent);
    return int(g_calls.size()) - 1 == g_stopAt ? 0 : 1;
}

TEST(TwoPassScale, ProgressRunsRowsThenColumnsAndNeverReaches100)
{
    g_calls.clear();
    g_stopAt = -1;
    const auto source = Image<CDataRGB_UBYTE>(5, 4, 3, false);
    std::vector<BYTE> target(7 * 3 * 3);
    C2PassScale<CBilinearFilter, CDataRGB_UBYTE> scaler(Record);
    EXPECT_EQ(scaler.Scale(source.data(), 5, 4, target.data(), 7, 3), target.data());
    EXPECT_FALSE(scaler.IsAborted());
    EXPECT_EQ(g_calls, (std::vector<int>{0, 12, 25, 37, 50, 57, 64, 71, 78, 85, 92}));
}

TEST(TwoPassScale, StopLeavesFinishedWorkOnly)
{
    const auto source = Image<CDataBYTE>(6, 5, 11, false);
    const auto full = Scaled<CBilinearFilter, CDataBYTE>(source, 6, 5, 4, 3);

    // Stopped at the first call: no result, target untouched.
    g_calls.clear();
    g_stopAt = 0;
    std::vector<BYTE> target(12, 7);
    C2PassScale<CBilinearFilter, CDataBYTE> scaler(Record);
    EXPECT_EQ(scaler.Scale(source.data(), 6, 5, target.data(), 4, 3), nullptr);
    EXPECT_TRUE(scaler.IsAborted());
    EXPECT_EQ(target, std::vector<BYTE>(12, 7));

    // Stopped before the third column: columns 0 and 1 written, 2 and 3 not.
    g_calls.clear();
    g_stopAt = 5 + 2;
    EXPECT_EQ(scaler.Scale(source.data(), 6, 5, target.data(), 4, 3), nullptr);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(target[y * 4 + x], x < 2 ? full[y * 4 + x] : 7) << x << "," << y;
    g_stopAt = -1;
}

// The vertical pass works in strips of columns; every strip, the last one
// partial, must match resampling each column on its own.
TEST(TwoPassScale, VerticalPassMatchesColumnByColumn)
{
    const UINT width = 600, sourceHeight = 7, targetHeight = 11;
    const auto source = Image<CDataRGBA_UBYTE>(width, sourceHeight, 21, false);
    std::vector<BYTE> target(size_t(width) * targetHeight * 4);
    C2PassScale<CBilinearFilter, CDataRGBA_UBYTE>().VertScale(source.data(), width, sourceHeight, target.data(), width,
                                                              targetHeight);
    const ContributionTable table = BuildContributions<CBilinearFilter>(targetHeight, sourceHeight, 11.0 / 7.0);
    std::vector<BYTE> expected(target.size());
    for (UINT x = 0; x < width; ++x)
        ResampleLine<CDataRGBA_UBYTE>(source.data() + x * 4, width * 4, expected.data() + x * 4, width * 4, table);
    EXPECT_EQ(target, expected);
}

// Four-byte pixels go four channels to a vector where the processor has
// AVX2: every filter, reducing and enlarging, gives the plain loops' bytes.
template <class Filter>
void ExpectBothPathsAgree(const char* name)
{
    const auto source = Image<CDataRGBA_UBYTE>(37, 23, 5, false);
    const UINT sizes[][2] = {{11, 7}, {37, 23}, {53, 31}, {80, 9}, {5, 60}, {1, 1}};
    for (const auto& size : sizes) {
        vsvector::g_forceBaseline = true;
        const auto plain = Scaled<Filter, CDataRGBA_UBYTE>(source, 37, 23, size[0], size[1]);
        vsvector::g_forceBaseline = false;
        EXPECT_EQ((Scaled<Filter, CDataRGBA_UBYTE>(source, 37, 23, size[0], size[1])), plain)
            << name << " " << size[0] << "x" << size[1];
    }
}

TEST(TwoPassScale, VectorAndPlainPathsGiveTheSameBytes)
{
    ExpectBothPathsAgree<CBilinearFilter>("bilinear");
    ExpectBothPathsAgree<CBoxFilter>("box");
    ExpectBothPathsAgree<CHammingFilter>("hamming");
    ExpectBothPathsAgree<CBlackmanFilter>("blackman");
}

}  // namespace two_pass_scale_test
