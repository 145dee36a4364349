#include "engine/imaging/Histogram.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace histogram_test {

using torvane::CHistogram;

std::vector<float> Entries(const CHistogram& histogram)
{
    std::vector<float> entries;
    for (int i = 0; i < histogram.GetCount(); ++i) entries.push_back(*histogram.GetEntry(i));
    return entries;
}

CHistogram& Filled(CHistogram& histogram, int count, std::vector<float> weightsAtBinStarts)
{
    histogram.Init(count, 0, 1);
    histogram.Fill(0);
    for (size_t i = 0; i < weightsAtBinStarts.size(); ++i)
        if (weightsAtBinStarts[i] != 0) histogram.Add(float(i) / float(count - 1), weightsAtBinStarts[i]);
    return histogram;
}


TEST(EngineHistogram, BinningAndUsedBins)
{
    CHistogram one;
    one.Init(0, 0, 1);
    one.Fill(0);
    ASSERT_EQ(one.GetCount(), 1);
    one.Add(1.0f, 1);
    EXPECT_EQ(Entries(one), std::vector<float>({1}));

    CHistogram h;
    h.Init(4, 0, 1);
    h.Fill(0);
    EXPECT_EQ(h.GetLowestUsedBin(), 4);
    EXPECT_EQ(h.GetHighestUsedBin(), 0);
    h.Add(1.0f, 2);                                          // exactly high: the last bin
    h.Add(std::nextafter(1.0f, 2.0f), 5);                    // just above: ignored
    h.Add(-0.001f, 5);                                       // below: ignored
    h.Add(std::numeric_limits<float>::quiet_NaN(), 5);       // ignored
    h.Add(0.5f, 1);                                          // trunc(3 × 0.5) = 1
    EXPECT_EQ(Entries(h), std::vector<float>({0, 1, 0, 2}));
    EXPECT_EQ(h.GetLowestUsedBin(), 1);
    EXPECT_EQ(h.GetHighestUsedBin(), 3);
    EXPECT_FLOAT_EQ(h.Sum(), 3);
}

TEST(EngineHistogram, ClipExcessCutsToTheLimitAndSpreadsTheRest)
{
    CHistogram h;
    Filled(h, 10, {100});
    h.ClipExcess(2); // limit trunc(100 × 2 / 10) = 20, excess 80: 8 to each bin, the last 8 one by one
    EXPECT_EQ(Entries(h), std::vector<float>({20, 9, 9, 9, 9, 9, 9, 9, 9, 8}));

    // A fractional remainder is dropped rather than piled onto every bin.
    Filled(h, 10, {100.5f});
    h.ClipExcess(2);
    for (float entry : Entries(h)) EXPECT_LE(entry, 20);
    EXPECT_FLOAT_EQ(h.Sum(), 100);
}

TEST(EngineHistogram, MappingEvaluateAndRamp)
{
    CHistogram source, curve;
    Filled(source, 4, {1, 1, 1, 1});
    EXPECT_FLOAT_EQ(curve.MakeMapping(source, 0, 1), 4);
    EXPECT_EQ(Entries(curve), std::vector<float>({0, 0.25f, 0.5f, 0.75f, 1}));
    EXPECT_FLOAT_EQ(curve.Evaluate(-3), 0);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 0.375f);
    EXPECT_FLOAT_EQ(curve.Evaluate(1), 0.75f); // the last entry is never reached
    EXPECT_FLOAT_EQ(curve.Evaluate(7), 0.75f);

    // No total: every entry is the output low and the range stays.
    Filled(source, 4, {});
    curve.MakeMapping(source, 0.25f, 1);
    EXPECT_EQ(Entries(curve), std::vector<float>(5, 0.25f));

    CHistogram ramp;
    ramp.Init(4, 0, 1);
    ramp.Fill(0.9f);
    ramp.BlendWithRamp(0);
    EXPECT_EQ(Entries(ramp), std::vector<float>({0, 0.25f, 0.5f, 0.75f}));

    // A histogram may be summed into itself.
    Filled(source, 3, {1, 2, 3});
    EXPECT_FLOAT_EQ(source.Cumulate(source), 6);
    EXPECT_EQ(Entries(source), std::vector<float>({0, 1, 3, 6}));

    CHistogram empty;
    EXPECT_EQ(empty.Evaluate(0.5f), 0);
}

}  // namespace histogram_test
