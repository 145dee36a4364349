// The engine's curve editor: the spline table, the mouse editing of points
// and the curve record.

#include "engine/BlackProfile.h"

#include "controls/CurveSpline.h"
#include "platform/framework/Archive.h"
#include "platform/framework/File.h"
#include "platform/windowing/Windowing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace engine_black_profile_test {

using namespace torvane;

// An editor 256 × 256 in a hidden frame, with the points given.
struct Editor {
    // A new profile already holds two points, so they are removed before the given ones go in.
    // AddPoint alone is not relied on to refresh the curve; Rebuild runs once, after the last
    // point.
    explicit Editor(std::vector<CurveEditorPoint> points)
    {
        EXPECT_TRUE(frame.CreateEx(0, nullptr, nullptr, WS_POPUP, 0, 0, 300, 300, nullptr, nullptr));
        EXPECT_TRUE(profile.CreateIn(CRect(0, 0, 256, 256), &frame));
        profile.RemoveAllPoints();
        for (const CurveEditorPoint& p : points)
            profile.AddPoint(p.x, p.y);
        profile.Rebuild();
    }
    ~Editor()
    {
        // The child window goes before the frame that is its parent.
        profile.DestroyWindow();
        frame.DestroyWindow();
    }
    CWnd frame;
    CBlackProfile profile;
};

std::vector<BYTE> Record(CBlackProfile& profile)
{
    CMemFile file;
    {
        // The inner scope ends the archive first: its destructor flushes what is still buffered,
        // and only then are the file's length and bytes complete.
        CArchive ar(&file, CArchive::store);
        profile.Serialize(ar);
    }
    return std::vector<BYTE>(file.GetBufferPtr(), file.GetBufferPtr() + file.GetLength());
}

// The bytes are taken by value because the memory file works on a writable buffer, which has to
// last until loading ends.
void Load(CBlackProfile& profile, std::vector<BYTE> bytes)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    profile.Serialize(ar);
}

// True when loading raised the archive exception (deleted here, as catchers do).
bool Refused(CBlackProfile& profile, std::vector<BYTE> bytes)
{
    try {
        Load(profile, std::move(bytes));
    } catch (CArchiveException* e) {
        e->Delete();
        return true;
    }
    return false;
}

template <class T>
void Append(std::vector<BYTE>& bytes, T v)
{
    // Copies the value as it lies in memory, so an int adds 4 bytes and a double 8. The argument's
    // type therefore decides the record's layout.
    const BYTE* p = reinterpret_cast<const BYTE*>(&v);
    bytes.insert(bytes.end(), p, p + sizeof v);
}


TEST(BlackProfile, DefaultPointsAtSmoothnessPointThreeGiveTheIdentity)
{
    CBlackProfile profile;
    EXPECT_EQ(profile.m_smoothness, 0.3);
    ASSERT_EQ(profile.GetPointCount(), 2);
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(profile.m_table[i], i) << i;
}

TEST(BlackProfile, ALevelSegmentStaysLevelWhereATensedOneWouldOvershoot)
{
    CBlackProfile profile;
    profile.RemoveAllPoints();
    for (auto [x, y] : {std::pair{0.0, 0.0}, {0.5, 0.5}, {0.7, 0.5}, {1.0, 0.0}})
        profile.AddPoint(x, y);
    profile.ComputeTable();
    // The level stretch runs from 0.5 * 256 = 128 to 0.7 * 256 = 179.2, so these entries lie
    // strictly between its two points.
    for (int i = 129; i < 179; ++i)
        EXPECT_EQ(profile.m_table[i], 128) << i;

    // The same hump a hair off level keeps its tension and bulges over both ends.
    BYTE table[256] = {};
    const curvespline::Point tilted[] = {{0, 0}, {0.5, 0.5}, {0.7, 0.505}, {1, 0}};
    curvespline::BuildTable(tilted, 4, curvespline::Style{256.0f, 99, 0.3}, table);
    int above = 0;
    for (int i = 129; i < 179; ++i)
        above += table[i] > 130;
    // The higher end is at 0.505 * 256 = 129.3, so an entry above 130 lies over both ends. More
    // than 10 of the 50 must do so, which shows that the level case above is treated specially.
    EXPECT_GT(above, 10);
}

TEST(BlackProfile, SortingPutsTheEndsAtZeroAndOne)
{
    CBlackProfile profile;
    profile.RemoveAllPoints();
    profile.AddPoint(0.9, 0.2);
    profile.AddPoint(0.1, 0.8);
    profile.AddPoint(0.4, 0.4);
    profile.SortPoints();
    // Only x is moved at the ends: 0.1 becomes 0 and 0.9 becomes 1, while their y values 0.8 and
    // 0.2 stay with them.
    EXPECT_EQ(profile.GetPointX(0), 0.0);
    EXPECT_EQ(profile.GetPointY(0), 0.8);
    EXPECT_EQ(profile.GetPointX(1), 0.4);
    // Index -1 reads the last point; index 3, one past the end, reads as 0.
    EXPECT_EQ(profile.GetPointX(-1), 1.0);
    EXPECT_EQ(profile.GetPointY(-1), 0.2);
    EXPECT_EQ(profile.GetPointX(3), 0.0);
}

TEST(BlackProfile, DraggingAPointOntoItsNeighbourDropsItUnlessItComesBack)
{
    Editor e({{0, 0}, {0.5, 0.5}, {1, 1}});
    CBlackProfile& p = e.profile;
    ASSERT_EQ(p.HitTest(127.5, 127.5), 1);

    // Onto the right neighbour and released: deleted.
    p.OnLButtonDown(0, CPoint(128, 128));
    EXPECT_EQ(p.m_dragIndex, 1);
    // Position 260 is beyond the neighbour at the right edge, so x is held at the neighbour's 1.0.
    // The point is only marked in m_dropIndex here; it leaves the list when the button is
    // released.
    p.OnMouseMove(0, CPoint(260, 1));
    EXPECT_EQ(p.m_dropIndex, 1);
    EXPECT_EQ(p.GetPointX(1), 1.0);
    p.OnLButtonUp(0, CPoint(260, 1));
    EXPECT_EQ(p.GetPointCount(), 2);

    // Onto it and back out before the release: kept where it was left.
    p.OnLButtonDown(0, CPoint(128, 128)); // adds a point on the curve
    ASSERT_EQ(p.GetPointCount(), 3);
    p.OnMouseMove(0, CPoint(260, 1));
    EXPECT_EQ(p.m_dropIndex, 1);
    p.OnMouseMove(0, CPoint(128, 64));
    EXPECT_EQ(p.m_dropIndex, -1);
    p.OnLButtonUp(0, CPoint(128, 64));
    ASSERT_EQ(p.GetPointCount(), 3);
    // The release position gives x = 128 / 256 = 0.5 and y = 1 - 64 / 256 = 0.75, as window y
    // grows downwards and curve y upwards.
    EXPECT_EQ(p.GetPointX(1), 0.5);
    EXPECT_EQ(p.GetPointY(1), 0.75);
    EXPECT_GT(p.m_table[128], 160);
}

TEST(BlackProfile, RightClickDeletesInnerPointsOnly)
{
    Editor e({{0, 0}, {0.5, 0.5}, {1, 1}});
    CBlackProfile& p = e.profile;
    // Window (0, 255) is the curve's first point (0, 0), and (255, 0) is its last, (1, 1). Both
    // ends must survive, since the curve has to span the whole range.
    p.OnRButtonDown(0, CPoint(0, 255));
    EXPECT_EQ(p.GetPointCount(), 3);
    p.OnRButtonDown(0, CPoint(255, 0));
    EXPECT_EQ(p.GetPointCount(), 3);
    p.OnRButtonDown(0, CPoint(128, 128));
    EXPECT_EQ(p.GetPointCount(), 2);
}

TEST(BlackProfile, CurveRecordHoldsSixteenBytesAPointAndRefusesDamage)
{
    CBlackProfile profile;
    profile.AddPoint(0.5, 0.25);
    // AddPoint puts the new point after the two default ones; sorting moves it between them, which
    // is why it is read back at index 1.
    profile.SortPoints();
    const std::vector<BYTE> bytes = Record(profile);
    // A 4-byte count and three points of two doubles: 4 + 3 * 16 = 52.
    EXPECT_EQ(bytes.size(), 52u);

    CBlackProfile copy;
    Load(copy, bytes);
    ASSERT_EQ(copy.GetPointCount(), 3);
    EXPECT_EQ(copy.GetPointX(1), 0.5);
    EXPECT_EQ(copy.GetPointY(1), 0.25);

    // A count past the bytes left, and a negative one.
    for (int count : {4, 1000000, -1}) {
        std::vector<BYTE> damaged(bytes);
        std::memcpy(damaged.data(), &count, 4);
        CBlackProfile reader;
        EXPECT_TRUE(Refused(reader, damaged)) << count;
        // The refused record leaves the reader with its two default points.
        EXPECT_EQ(reader.GetPointCount(), 2);
    }

    // Coordinates outside 0..1 and NaN are held before sorting.
    std::vector<BYTE> wild;
    // The literal is an int, which gives the 4-byte count; the doubles after it are x, y pairs:
    // (0.7, NaN), (-4, 9) and (2, 0.5).
    Append(wild, 3);
    for (double v : {0.7, std::numeric_limits<double>::quiet_NaN(), -4.0, 9.0, 2.0, 0.5})
        Append(wild, v);
    CBlackProfile held;
    Load(held, wild);
    ASSERT_EQ(held.GetPointCount(), 3);
    // Held to the range, the pairs become (0.7, 0), (0, 1) and (1, 0.5), with NaN read as 0.
    // Sorting then puts (0, 1) first and (0.7, 0) in the middle.
    EXPECT_EQ(held.GetPointX(0), 0.0);
    EXPECT_EQ(held.GetPointY(0), 1.0);
    EXPECT_EQ(held.GetPointY(1), 0.0);
    EXPECT_EQ(held.GetPointX(2), 1.0);
    EXPECT_EQ(held.GetPointY(2), 0.5);
}

TEST(BlackProfile, ReadCurveGivesThePointsAndTheTable)
{
    CBlackProfile profile;
    std::vector<CurveEditorPoint> points;
    BYTE table[256] = {};
    profile.ReadCurve(points, table);
    ASSERT_EQ(points.size(), 2u);
    // The table starts as zeros, so 200 at entry 200 shows that ReadCurve filled it.
    EXPECT_EQ(table[200], 200);
}

TEST(BlackProfile, TheLibraryRegistersItAsTheCurvesNodesEditor)
{
    // The cast also gives null when no editor is registered, so this covers both a missing editor
    // and one of another type.
    EXPECT_NE(dynamic_cast<CInplaceCurveEditor*>(GetCurveEditor()), nullptr);
}

}  // namespace engine_black_profile_test
