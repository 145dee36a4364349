/*
 * Checks the stored form of a CMotionProfile and the rules that tie its table to its points. A
 * record is a flag, then, only if the flag is not 0, the 256-byte table, a point count and two
 * doubles for each point. The table decides whether a profile is set: without one, copying or
 * loading gives an empty profile. The damaged records are cut and patched at fixed offsets of this
 * layout.
 */
#include "objects/MotionProfile.h"

#include "animation/AnimRecordBytes.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace motion_profile_test {

std::array<BYTE, CMotionProfile::kTableSize> Ramp()
{
    std::array<BYTE, CMotionProfile::kTableSize> table;
    // Every entry has a different value, 0 to 255, so a table that is shifted or cut short cannot
    // compare equal.
    for (int i = 0; i < CMotionProfile::kTableSize; ++i) table[static_cast<size_t>(i)] = static_cast<BYTE>(i);
    return table;
}

TEST(MotionProfileRecordTest, GoldenBytesWithAndWithoutTable)
{
    CMotionProfile profile;
    EXPECT_EQ(StoredBytes(profile), (Bytes{0, 0, 0, 0}));

    const auto table = Ramp();
    profile.SetTable(table.data());
    profile.AddPoint(0, 0.5);
    profile.AddPoint(0.25, -1);
    profile.AddPoint(1, 0.5);

    Bytes expected;
    PutInt(expected, 1);
    expected.insert(expected.end(), table.begin(), table.end());
    PutInt(expected, 3);
    for (double v : {0.0, 0.5, 0.25, -1.0, 1.0, 0.5}) PutDouble(expected, v);
    const Bytes stored = StoredBytes(profile);
    // Flag, table, count, and three points of two 8-byte doubles.
    EXPECT_EQ(stored.size(), 4u + 256 + 4 + 48);
    EXPECT_EQ(stored, expected);

    // Loading replaces the points and takes the table.
    CMotionProfile loaded;
    // A point that must be gone after loading; if points were appended, the count would be 4.
    loaded.AddPoint(9, 9);
    LoadFromBytes(loaded, stored);
    ASSERT_TRUE(loaded.IsSet());
    EXPECT_EQ(std::memcmp(loaded.GetTable(), table.data(), table.size()), 0);
    ASSERT_EQ(loaded.GetPointCount(), 3);
    double x = 0, y = 0;
    EXPECT_TRUE(loaded.GetPoint(1, x, y));
    EXPECT_EQ(x, 0.25);
    EXPECT_EQ(y, -1);
    EXPECT_EQ(StoredBytes(loaded), stored);

    // A flag of 0 clears a profile; any other flag means a table follows.
    LoadFromBytes(loaded, Bytes{0, 0, 0, 0});
    EXPECT_FALSE(loaded.IsSet());
    EXPECT_EQ(loaded.GetPointCount(), 0);
    Bytes otherFlag = stored;
    otherFlag[0] = 7;
    LoadFromBytes(loaded, otherFlag);
    EXPECT_TRUE(loaded.IsSet());
    EXPECT_EQ(loaded.GetPointCount(), 3);
}

TEST(MotionProfileRecordTest, DamagedRecordsRaiseTheArchiveException)
{
    CMotionProfile profile;
    const auto table = Ramp();
    profile.SetTable(table.data());
    profile.AddPoint(0.5, 0.5);
    const Bytes good = StoredBytes(profile);

    struct Case {
        int32_t count;
        int cause;
    } const cases[] = {
        {-1, CArchiveException::badSchema},
        {INT32_MIN, CArchiveException::badSchema},
        {INT32_MAX, CArchiveException::badSchema},
        {2, CArchiveException::badSchema},  // one point's bytes remain
    };
    for (const Case& c : cases) {
        // The count sits at bytes 260 to 263, after the flag and the table. It is replaced there,
        // and the one stored point after it is kept.
        Bytes damaged(good.begin(), good.begin() + 260);
        PutInt(damaged, c.count);
        damaged.insert(damaged.end(), good.begin() + 264, good.end());
        CMotionProfile loaded;
        EXPECT_EQ(LoadFailure(loaded, damaged), c.cause) << c.count;
        // A refused count must leave no points behind.
        EXPECT_EQ(loaded.GetPointCount(), 0);
    }

    // The cuts fall inside the flag, the table, the count and the point in turn, and each has to
    // raise.
    for (size_t length = 1; length < good.size(); ++length) {
        CMotionProfile loaded;
        EXPECT_NE(LoadFailure(loaded, Bytes(good.begin(), good.begin() + length)), -1) << length;
    }
}

TEST(MotionProfileTest, CopyPointsAndClear)
{
    const auto table = Ramp();
    CMotionProfile source;
    source.SetTable(table.data());
    source.AddPoint(0.1, 0.2);

    CMotionProfile target;
    target.AddPoint(5, 6);
    target.AddPoint(7, 8);
    target.CopyFrom(source);
    ASSERT_TRUE(target.IsSet());
    // The copy needs a table of its own, so that clearing or changing the source cannot reach it.
    EXPECT_NE(target.GetTable(), source.GetTable());
    EXPECT_EQ(std::memcmp(target.GetTable(), table.data(), table.size()), 0);
    EXPECT_EQ(target.GetPointCount(), 1);

    // Invalid indexes leave the outputs alone.
    double x = -3, y = -4;
    EXPECT_FALSE(target.GetPoint(1, x, y));
    EXPECT_FALSE(target.GetPoint(-1, x, y));
    EXPECT_EQ(x, -3);
    EXPECT_EQ(y, -4);

    // A source without a table empties the copy, points included.
    CMotionProfile none;
    // Points alone do not make a profile set, so this one counts as empty in spite of its point.
    none.AddPoint(1, 1);
    target.CopyFrom(none);
    EXPECT_FALSE(target.IsSet());
    EXPECT_EQ(target.GetPointCount(), 0);

    // RemovePoints leaves the table in place, while Clear further down drops both.
    source.RemovePoints();
    EXPECT_TRUE(source.IsSet());
    EXPECT_EQ(source.GetPointCount(), 0);
    source.AddPoint(1, 2);
    source.Clear();
    EXPECT_FALSE(source.IsSet());
    EXPECT_EQ(source.GetPointCount(), 0);
    EXPECT_EQ(source.GetTable(), nullptr);
}

}  // namespace motion_profile_test
