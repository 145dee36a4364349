/*
 * Checks the easing functions that blend a start value into an end value over a time from 0 to 1,
 * for doubles, integers and colours. A type number picks the curve, and the custom type takes its
 * curve from a profile's byte table instead. The tests pin down the value halfway, the exactness
 * of the ends, rounding and clamping, and how the table is looked up between its entries.
 */
#include "animation/Easing.h"

#include "objects/MotionProfile.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <limits>

namespace easing_test {

// An entry of 127 means no deviation from the straight line. Others shift the result by (entry −
// 127) / 255 of the change, so 178 adds 51 / 255 = 0.2.
void SetFlatTable(CMotionProfile& profile, BYTE value)
{
    std::array<BYTE, CMotionProfile::kTableSize> table;
    table.fill(value);
    profile.SetTable(table.data());
}

TEST(EaseTest, EveryTypeHalfwayFromZeroToHundred)
{
    struct Case {
        int type;
        double expected;
    } const cases[] = {
        {EASE_LINEAR, 50},         {EASE_JUMP, 0},
        {EASE_QUAD_IN, 25},        {EASE_QUAD_OUT, 75},          {EASE_QUAD_IN_OUT, 50},
        {EASE_EXPO_IN, 3.125},     {EASE_EXPO_OUT, 96.875},      {EASE_EXPO_IN_OUT, 50},
        {EASE_ELASTIC_IN, -1.5625}, {EASE_ELASTIC_OUT, 101.5625}, {EASE_ELASTIC_IN_OUT, 50},
        {EASE_BOUNCE_IN, 23.4375}, {EASE_BOUNCE_OUT, 76.5625},   {EASE_BOUNCE_IN_OUT, 50},
        {EASE_BACK_IN, -8.7698},   {EASE_BACK_OUT, 108.7698},    {EASE_BACK_IN_OUT, 50},
        {EASE_CUBIC_IN, 12.5},     {EASE_CUBIC_OUT, 87.5},       {EASE_CUBIC_IN_OUT, 50},
        {EASE_CUSTOM, 50},  // without a profile: linear
        {20, 0},           {99, 0}, {-1, 0}, {101, 0},  // unknown types hold the start
    };
    // At half time an out curve mirrors its in curve, so each such pair adds up to 100, and the
    // in-out curves meet at 50. For example, quad in gives 0.5² = 25 percent and quad out 75. The
    // tolerance covers the back values, which are written with four decimals.
    for (const Case& c : cases) {
        EXPECT_NEAR(Ease(c.type, 0, 100, 0.5, nullptr), c.expected, 1e-4) << "type " << c.type;
    }
}

TEST(EaseTest, EndsAreExactExceptJumpBounceAndCustom)
{
    // Rising, falling, negative and fractional pairs, since an end computed as start plus change
    // could miss by a rounding error.
    const double ends[][2] = {{0, 100}, {-37, 250}, {1000, 3}, {0.25, 0.75}};
    for (int type = 0; type <= 19; ++type) {
        for (const auto& end : ends) {
            const double a = end[0], b = end[1];
            const double atStart = Ease(type, a, b, 0.0, nullptr);
            const double atEnd = Ease(type, a, b, 1.0, nullptr);
            if (type >= EASE_BOUNCE_IN && type <= EASE_BOUNCE_IN_OUT) {
                // The single-precision bounce constants miss by about 1e-8 of the change.
                EXPECT_NEAR(atStart, a, 1e-7 * std::fabs(b - a)) << "type " << type;
                EXPECT_NEAR(atEnd, b, 1e-7 * std::fabs(b - a)) << "type " << type;
            } else {
                EXPECT_EQ(atStart, a) << "type " << type << " from " << a;
                EXPECT_EQ(atEnd, b) << "type " << type << " to " << b;
            }
        }
    }

    // Jump holds the start until t is exactly 1.
    EXPECT_EQ(Ease(EASE_JUMP, 10, 20, 0.999999, nullptr), 10);
    EXPECT_EQ(Ease(EASE_JUMP, 10, 20, 1.0, nullptr), 20);

    // Equal ends give the end, whatever the type.
    for (int type : {0, 8, 15, 100, 12345}) EXPECT_EQ(Ease(type, 7.5, 7.5, 0.3, nullptr), 7.5);
}

TEST(EaseTest, CurvesOvershootAndOscillate)
{
    double highest = 0;
    double lowest = 0;
    // Leaves out both ends, where these curves give exactly the start and the end value.
    for (int i = 1; i < 100; ++i) {
        const double t = i / 100.0;
        highest = std::max(highest, Ease(EASE_BACK_OUT, 0, 100, t, nullptr));
        lowest = std::min(lowest, Ease(EASE_ELASTIC_IN, 0, 100, t, nullptr));
    }
    EXPECT_GT(highest, 100);
    EXPECT_LT(lowest, 0);
}

TEST(EaseTest, IntegersTruncateTowardsZeroAndStayInRange)
{
    // 9.99 becomes 9 and -9.99 becomes -9. Rounding down would turn the second into -10.
    EXPECT_EQ(EaseInt(EASE_LINEAR, 0, 10, 0.999, nullptr), 9);
    EXPECT_EQ(EaseInt(EASE_LINEAR, 0, -10, 0.999, nullptr), -9);
    EXPECT_EQ(EaseInt(EASE_QUAD_IN, 0, 100, 0.5, nullptr), 25);
    EXPECT_EQ(EaseInt(EASE_BACK_IN, 0, 100, 0.5, nullptr), -8);
    EXPECT_EQ(EaseInt(12345, 4, 9, 0.5, nullptr), 4);
    EXPECT_EQ(EaseInt(12345, 9, 9, 0.5, nullptr), 9);
    // An overshoot between far-apart values would leave the int range.
    EXPECT_EQ(EaseInt(EASE_BACK_OUT, INT_MIN, INT_MAX, 0.5, nullptr), INT_MAX);
    // Back in first moves away from the target, here above INT_MAX. Converting such a double to
    // int is undefined in C++, so the value has to be clamped before the conversion.
    EXPECT_EQ(EaseInt(EASE_BACK_IN, INT_MAX, INT_MIN, 0.5, nullptr), INT_MAX);
    EXPECT_EQ(EaseInt(EASE_BACK_IN, INT_MIN, INT_MAX, 0.5, nullptr), INT_MIN);
}

TEST(EaseTest, ColoursEaseChannelsApartAndClamp)
{
    // Green is the same in both colours, so no curve may change it.
    const COLORREF from = RGB(10, 200, 30);
    const COLORREF to = RGB(250, 200, 90);
    EXPECT_EQ(EaseColor(EASE_LINEAR, from, to, 0.5, nullptr), RGB(130, 200, 60));
    // Overshooting curves leave 0..255 on the changing channels only.
    EXPECT_EQ(EaseColor(EASE_BACK_OUT, from, to, 0.5, nullptr), RGB(255, 200, 95));
    // Red would be 10 − 240 × 0.0877 = -11 and is clamped to 0. Blue is 30 − 60 × 0.0877 = 24.7
    // and is cut to 24.
    EXPECT_EQ(EaseColor(EASE_BACK_IN, from, to, 0.5, nullptr), RGB(0, 200, 24));
    // Byte 3 is dropped unless the colours are equal.
    EXPECT_EQ(EaseColor(EASE_LINEAR, 0xFF000000u | from, to, 1.0, nullptr), to);
    // Equal colours are returned whole, byte 3 included, without splitting them into channels.
    EXPECT_EQ(EaseColor(EASE_LINEAR, 0xFF000000u | from, 0xFF000000u | from, 0.5, nullptr),
              0xFF000000u | from);
    EXPECT_EQ(EaseColor(12345, from, to, 0.9, nullptr), RGB(10, 200, 30));
}

TEST(EaseTest, CustomTypeFollowsTheProfileInSinglePrecision)
{
    CMotionProfile empty;
    // A profile without a table counts as linear and is computed in double precision, so 0.1 comes
    // back unchanged.
    EXPECT_EQ(Ease(EASE_CUSTOM, 0, 1, 0.1, &empty), 0.1);

    CMotionProfile flat;
    SetFlatTable(flat, 127);
    // With a table the result passes through a float, even where the table is flat, so it equals
    // 0.1f and not 0.1.
    EXPECT_EQ(Ease(EASE_CUSTOM, 0, 1, 0.1, &flat), static_cast<double>(0.1f));
    EXPECT_EQ(Ease(EASE_CUSTOM, 0, 100, 0.0, &flat), 0);
    EXPECT_EQ(Ease(EASE_CUSTOM, 0, 100, 1.0, &flat), 100);

    // Ends are exact only when the table's first and last entries are 127.
    CMotionProfile raised;
    SetFlatTable(raised, 178);
    // The deviation of 0.2 applies at the ends too, so the value starts at 20 and finishes at 120.
    EXPECT_NEAR(Ease(EASE_CUSTOM, 0, 100, 0.0, &raised), 20, 1e-5);
    EXPECT_NEAR(Ease(EASE_CUSTOM, 0, 100, 1.0, &raised), 120, 1e-5);
}

TEST(MotionProfileEvaluateTest, TableLookupExtrapolatesFromTheNearestEntry)
{
    std::array<BYTE, CMotionProfile::kTableSize> table;
    table.fill(127);
    // A single raised entry gives a different slope on each side, which shows which entry a time
    // between two entries is computed from.
    table[128] = 178;  // a deviation of 0.2 at t = 128/255
    CMotionProfile profile;
    profile.SetTable(table.data());

    // With a change of 255, one table step equals one unit of the result and t × 255 is the
    // position in the table. Plain interpolation at 127.6 would give about 158.2, while the rule
    // tested below gives 199.0.
    EXPECT_NEAR(profile.Evaluate(128 / 255.0, 0, 255), 51 + 128, 1e-4);
    // x = 127.6 rounds to entry 128 and follows its slope towards entry 129
    // backwards: 178 + (127 − 178) × (−0.4) = 198.4.
    EXPECT_NEAR(profile.Evaluate(127.6 / 255.0, 0, 255), 198.4 - 127 + 127.6, 1e-3);
    // x = 127.4 rounds to entry 127, which leans towards 128.
    EXPECT_NEAR(profile.Evaluate(127.4 / 255.0, 0, 255), 127 + 51 * 0.4 - 127 + 127.4, 1e-3);

    // Time is clamped to 0..1; NaN counts as the start.
    EXPECT_EQ(profile.Evaluate(1.5, 10, 100), profile.Evaluate(1.0, 10, 100));
    EXPECT_EQ(profile.Evaluate(-2, 10, 100), 10.0f);
    EXPECT_EQ(profile.Evaluate(std::numeric_limits<double>::quiet_NaN(), 10, 100), 10.0f);

    CMotionProfile none;
    // Without a table Evaluate holds the start value, even halfway. The linear fallback belongs to
    // Ease, which has to notice the missing table itself.
    EXPECT_EQ(none.Evaluate(0.5, 10.25, 100), 10.25f);
}

}  // namespace easing_test
