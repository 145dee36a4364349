// The curve editor: its table and evaluation, the hit test, the sort, the
// curve file (and what a damaged one does), and mouse editing through the
// toolkit's own input.
#include "controls/BlackProfile.h"

#include "ControlHost.h"
#include "platform/framework/Archive.h"
#include "platform/framework/File.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace controls_black_profile_test {

using Points = std::vector<CBlackProfile::Point>;

// Replaces the whole curve. Rebuild comes last, when the list is complete, because the tests read
// m_table or call Evaluate straight afterwards.
void SetPoints(CBlackProfile& profile, const Points& points)
{
    profile.RemoveAllPoints();
    for (const CBlackProfile::Point& p : points)
        profile.AddPoint(p.x, p.y);
    profile.Rebuild();
}

// The name is joined on without a separator, so this relies on TempDir ending in one.
std::string TempPath(const char* name)
{
    return ::testing::TempDir() + name;
}

// Binary mode keeps bytes such as 0x0A from being translated. Truncating matters because the
// damaged-file cases reuse one path, and a shorter file must not keep the tail of the one before.
void WriteBytes(const std::string& path, const std::vector<BYTE>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened gives an empty vector, which then fails the comparison with the
// expected bytes.
std::vector<BYTE> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), {});
}

// Appends the number with its lowest byte first: 3 becomes 03 00 00 00. The cast to unsigned comes
// before the shift so that a negative count has a defined pattern: -7 becomes F9 FF FF FF.
void PutInt(std::vector<BYTE>& bytes, int32_t v)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<BYTE>(static_cast<uint32_t>(v) >> (8 * i)));
}

// Copies the bit pattern into an integer and appends it lowest byte first, so the bytes do not
// depend on the machine's own order. 0.5 becomes six zero bytes, then E0 3F.
void PutDouble(std::vector<BYTE>& bytes, double v)
{
    uint64_t u;
    std::memcpy(&u, &v, 8);
    for (int i = 0; i < 8; ++i)
        bytes.push_back(static_cast<BYTE>(u >> (8 * i)));
}

// Evaluate gives the place of v between lo and hi, shifted by how far the table entry lies from
// 127, in 255ths. With the flat curve the shift is 0 and the bare position remains.
TEST(BlackProfileCurve, TheFlatOffsetCurveGivesThePositionInTheRangeAndARaisedCurvePushesItUp)
{
    CBlackProfile profile;
    profile.ResetCurve(TRUE);
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(profile.m_table[i], 127) << i;
    struct Case {
        double v, lo, hi, expected;
    };
    // 2.5 in 0..10 gives 0.25, and 15 in 10..20 gives 0.5. Values outside the range are held at
    // its ends, -3 at 0 and 20 at 1, and a NaN counts as the lower end.
    const Case cases[] = {
        {0, 0, 10, 0},   {5, 0, 10, 0.5},  {10, 0, 10, 1},   {2.5, 0, 10, 0.25},
        {-3, 0, 10, 0},  {20, 0, 10, 1},   {15, 10, 20, 0.5}, {std::nan(""), 0, 10, 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(profile.Evaluate(c.v, c.lo, c.hi), c.expected) << c.v << " in " << c.lo << ".." << c.hi;

    // Raised by 0.2: the table sits at trunc(0.7 × 255) = 178, 51 above the middle.
    SetPoints(profile, {{0, 0.7}, {1, 0.7}});
    // 178 - 127 = 51, and 51 / 255 = 0.2, so the middle of the range comes out at 0.7.
    EXPECT_DOUBLE_EQ(profile.Evaluate(5, 0, 10), 0.5 + 51.0 / 255);
}

// When lo equals hi there is no position to work out. The result is then the raw table entry, 127
// and not 127 / 255, whatever the value is, infinity included.
TEST(BlackProfileCurve, AnEmptyRangeGivesTheFirstEntryWithoutDividing)
{
    CBlackProfile profile;
    profile.ResetCurve(TRUE);
    EXPECT_EQ(profile.Evaluate(3, 4, 4), 127.0);
    EXPECT_EQ(profile.Evaluate(std::numeric_limits<double>::infinity(), 0, 0), 127.0);
    // A curve that starts at 0.9 shows that the result is read from the table and is not a fixed
    // 127.
    SetPoints(profile, {{0, 0.9}, {1, 0.1}});
    EXPECT_EQ(profile.Evaluate(1, 2, 2), static_cast<double>(profile.m_table[0]));
}

// Two inner points share the height 0.6. A spline through the four points could bulge between
// them, so the test asks for one single value across that stretch.
TEST(BlackProfileCurve, ALevelSegmentStaysFlatWhileItsNeighboursCurve)
{
    CBlackProfile profile;
    SetPoints(profile, {{0, 0.1}, {0.5, 0.6}, {0.7, 0.6}, {1, 0.95}});
    // Two entries from each end the smoothing reaches no other segment.
    // (0.6 × 255 lands on 152 or 153 as the spline's single precision has it.)
    EXPECT_NEAR(profile.m_table[131], 153, 1);
    // The level segment runs from 0.5 × 255 = 127.5 to 0.7 × 255 = 178.5. Entries 131 to 175 keep
    // 3.5 entries clear of both ends, where the neighbouring segments may still have an effect.
    for (int i = 131; i <= 175; ++i)
        EXPECT_EQ(profile.m_table[i], profile.m_table[131]) << i;
    // The rising segments do rise, ends included.
    EXPECT_LT(profile.m_table[2], profile.m_table[60]);
    EXPECT_LT(profile.m_table[60], profile.m_table[120]);
    EXPECT_GT(profile.m_table[253], profile.m_table[200]);
}

// HitTest takes both coordinates on a scale of 255, with y counted downwards from the top, and
// gives the index of the point hit or -1.
TEST(BlackProfileCurve, AHitIsDecidedByXWithinTenOf255AndPrefersTheNeighbourNearerInHeight)
{
    CBlackProfile profile;
    // The points are set directly and nothing is rebuilt, so the answers have to come from
    // m_points and not from a matching table.
    profile.m_points = {{0, 0}, {0.5, 0.5}, {0.52, 0.9}, {1, 1}};
    struct Case {
        double x255, y255;
        int hit;
    };
    // On this scale the points stand at x = 0, 127.5, 132.6 and 255. At 127.5 both inner points
    // are within ten, so the height decides: 25.5 from the top is 0.9, the height of point 2, and
    // 127.5 is 0.5, the height of point 1. At x = 60 the nearest point is 60 away, so nothing is
    // hit.
    const Case cases[] = {
        {127.5 - 9.9, 255, 1},  // far below the point: only x counts
        {127.5 - 10.1, 0, -1},  // just outside the tolerance
        {127.5, 25.5, 2},       // both near in x: the one at the height wins
        {127.5, 127.5, 1},
        {255, 0, 3},
        {0, 255, 0},
        {60, 100, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(profile.HitTest(c.x255, c.y255), c.hit) << c.x255 << ", " << c.y255;
}

// The points go in out of order. Sorting has to move each height along with its x, and then the
// outermost points are put at x = 0 and x = 1: 0.1 becomes 0 and 0.8 becomes 1, while their
// heights 0.3 and 0.1 stay.
TEST(BlackProfileCurve, SortingOrdersByXAndPutsTheEndsOnTheEdges)
{
    CBlackProfile profile;
    profile.RemoveAllPoints();
    profile.AddPoint(0.8, 0.1);
    profile.AddPoint(0.3, 0.2);
    profile.AddPoint(0.1, 0.3);
    profile.AddPoint(0.5, 0.4);
    profile.SortPoints();
    const Points expected = {{0, 0.3}, {0.3, 0.2}, {0.5, 0.4}, {1, 0.1}};
    ASSERT_EQ(profile.GetCount(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(profile.GetPoint(i)->x, expected[static_cast<size_t>(i)].x) << i;
        EXPECT_EQ(profile.GetPoint(i)->y, expected[static_cast<size_t>(i)].y) << i;
    }
    // Index -1 stands for the last point. Pointers are compared here, so it has to be the same
    // stored point and not an equal one. Other indexes outside the list give null.
    EXPECT_EQ(profile.GetPoint(-1), profile.GetPoint(3));
    EXPECT_EQ(profile.GetPoint(4), nullptr);
    EXPECT_EQ(profile.GetPoint(-2), nullptr);
    // Deleting ignores the first point and indexes outside the list.
    for (int i : {0, 4, -1})
        profile.DeletePoint(i);
    // GetPoint reads -1 as the last point, but DeletePoint does not: had it done so, the count
    // would have dropped to 3.
    EXPECT_EQ(profile.GetCount(), 4);
}

// Fixes the file format byte by byte: a four-byte count, then x and y of each point as eight-byte
// doubles. Three points make 4 + 3 × 16 = 52 bytes.
TEST(BlackProfileCurve, ACurveFileHoldsTheCountAndThePointsAsDoublesAndLoadsBack)
{
    CBlackProfile profile;
    profile.m_points = {{0, 0.25}, {0.5, 0.75}, {1, 1}};
    const std::string path = TempPath("golden.profile");
    ASSERT_TRUE(profile.SaveToFile(CString(path)));
    std::vector<BYTE> expected;
    PutInt(expected, 3);
    // The values run x, y, x, y in the order of the list.
    for (double v : {0.0, 0.25, 0.5, 0.75, 1.0, 1.0})
        PutDouble(expected, v);
    EXPECT_EQ(ReadBytes(path), expected);

    CBlackProfile again;
    ASSERT_TRUE(again.LoadFromFile(CString(path)));
    ASSERT_EQ(again.GetCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(again.GetPoint(i)->x, profile.GetPoint(i)->x);
        EXPECT_EQ(again.GetPoint(i)->y, profile.GetPoint(i)->y);
    }
    // The table follows the loaded points.
    profile.BuildTable();
    // The saved profile needed BuildTable because its points were set directly. The loaded one
    // gets no such call, so LoadFromFile must have built its table itself.
    EXPECT_EQ(std::vector<BYTE>(again.m_table, again.m_table + 256), std::vector<BYTE>(profile.m_table, profile.m_table + 256));

    // A path that cannot be opened is answered with FALSE and raises no exception, and the points
    // loaded before stay in place.
    EXPECT_FALSE(again.LoadFromFile(CString(TempPath("no-such-folder/none.profile"))));
    EXPECT_FALSE(again.SaveToFile(CString(TempPath("no-such-folder/none.profile"))));
    EXPECT_EQ(again.GetCount(), 3);
}

// A load that fails halfway must leave the old points and the old table as they were, so the new
// points may replace them only after the whole file has been read.
TEST(BlackProfileCurve, ADamagedCurveFileRaisesTheArchiveExceptionAndChangesNothing)
{
    // The count is what the file claims, and pointsWritten is how many whole points follow it.
    // extraHalfPoint adds an x without its y.
    struct Case {
        const char* what;
        int32_t count;
        int pointsWritten;
        bool extraHalfPoint;
    };
    // The first file claims 2 points, or 32 bytes, and holds 24. The second claims 16,000,000
    // bytes and holds 16. In the third, 0x7FFFFFFF × 16 does not fit in 32 bits, so a byte size
    // worked out in an int would wrap.
    const Case cases[] = {
        {"truncated inside a point", 2, 1, true},
        {"a count far past the file", 1000000, 1, false},
        {"a count past int range of bytes", 0x7FFFFFFF, 0, false},
    };
    for (const Case& c : cases) {
        std::vector<BYTE> bytes;
        PutInt(bytes, c.count);
        for (int i = 0; i < c.pointsWritten; ++i) {
            PutDouble(bytes, 0.2);
            PutDouble(bytes, 0.4);
        }
        if (c.extraHalfPoint)
            PutDouble(bytes, 0.9);
        const std::string path = TempPath("damaged.profile");
        WriteBytes(path, bytes);
        CBlackProfile profile;
        // The level 0.5 differs from the 0.2 and 0.4 in the file, so a point taken over before the
        // failure would show in the checks below.
        profile.m_points = {{0, 0.5}, {1, 0.5}};
        profile.BuildTable();
        const std::vector<BYTE> table(profile.m_table, profile.m_table + 256);
        bool raised = false;
        try {
            profile.LoadFromFile(CString(path));
        } catch (CArchiveException* e) {
            raised = true;
            // The exception is thrown as a pointer, and whoever catches it has to release it with
            // Delete.
            e->Delete();
        }
        EXPECT_TRUE(raised) << c.what;
        ASSERT_EQ(profile.GetCount(), 2) << c.what;
        EXPECT_EQ(profile.GetPoint(0)->y, 0.5) << c.what;
        EXPECT_EQ(std::vector<BYTE>(profile.m_table, profile.m_table + 256), table) << c.what;
    }
}

// A count of zero or less is a valid empty curve and not damage: the load succeeds and leaves no
// points, where the damaged files raise an exception.
TEST(BlackProfileCurve, ShortCountsLoadNoPointsAndStrayValuesAreHeldInTheSquare)
{
    for (int32_t count : {0, -7}) {
        std::vector<BYTE> bytes;
        PutInt(bytes, count);
        const std::string path = TempPath("empty.profile");
        WriteBytes(path, bytes);
        CBlackProfile profile;
        EXPECT_TRUE(profile.LoadFromFile(CString(path)));
        EXPECT_EQ(profile.GetCount(), 0) << count;
    }
    std::vector<BYTE> bytes;
    PutInt(bytes, 3);
    // Read as pairs, these are (NaN, 2), (-1, 0.5) and (infinity, 0.25). Held between 0 and 1 they
    // become (0, 1), (0, 0.5) and (1, 0.25).
    const double values[] = {std::nan(""), 2.0, -1.0, 0.5, std::numeric_limits<double>::infinity(), 0.25};
    for (double v : values)
        PutDouble(bytes, v);
    const std::string path = TempPath("stray.profile");
    WriteBytes(path, bytes);
    CBlackProfile profile;
    ASSERT_TRUE(profile.LoadFromFile(CString(path)));
    const Points expected = {{0, 1}, {0, 0.5}, {1, 0.25}};
    ASSERT_EQ(profile.GetCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(profile.GetPoint(i)->x, expected[static_cast<size_t>(i)].x) << i;
        EXPECT_EQ(profile.GetPoint(i)->y, expected[static_cast<size_t>(i)].y) << i;
    }
}

// ---- the window under the toolkit's mouse --------------------------------------------

// An editor 255 × 200 in a recording host: a client x is also x' of the hit test.
class BlackProfileWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host.Ok());
        ASSERT_TRUE(profile.Create(CRect(10, 10, 10 + kW, 10 + kH), &host));
        // Messages left from creating the window are dealt with here, before a test sends its
        // first input.
        VsTestPumpMessages();
    }
    static constexpr int kW = 255;
    static constexpr int kH = 200;
    // Turns curve coordinates into a client pixel. Heights grow upwards and pixel rows downwards,
    // hence 1 - y, and the 0.5 rounds to the nearest pixel: At(0.6, 0.6) is (153, 80).
    static CPoint At(double x, double y) { return CPoint(static_cast<int>(x * kW + 0.5), static_cast<int>((1 - y) * kH + 0.5)); }
    // Presses and moves but does not let go, so a test can look at the state in the middle of a
    // drag. Release has to follow to end the edit.
    void Drag(CPoint from, std::vector<CPoint> through)
    {
        VsTestMouse(profile.m_hWnd, WM_LBUTTONDOWN, from);
        for (CPoint p : through)
            Move(p, MK_LBUTTON);
    }
    // Moves are merged as they wait in the queue: each is heard before the next.
    void Move(CPoint to, UINT keys = 0)
    {
        VsTestMouse(profile.m_hWnd, WM_MOUSEMOVE, to, keys);
        VsTestPumpMessages();
    }
    void Release(CPoint at)
    {
        VsTestMouse(profile.m_hWnd, WM_LBUTTONUP, at);
        VsTestPumpMessages();
    }
    // The scroll codes the parent heard.
    std::vector<UINT> Codes() const
    {
        std::vector<UINT> codes;
        for (const RecordingHost::Heard& h : host.heard) {
            EXPECT_EQ(h.lParam, reinterpret_cast<LPARAM>(profile.m_hWnd));
            // The whole wParam is kept, not just its low word, so comparing with TB_ENDTRACK also
            // demands that the high word is 0.
            codes.push_back(static_cast<UINT>(h.wParam));
        }
        return codes;
    }
    // Declared before the profile, so it is destroyed after it and the parent outlives its child
    // window.
    RecordingHost host{{WM_HSCROLL}};
    CBlackProfile profile;
};

TEST_F(BlackProfileWindowTest, AClickAwayFromThePointsAddsOneOnTheCurveAndEndsTheEditOnce)
{
    // Read before the click, because the new point rebuilds the curve that the expected height
    // comes from.
    const int tableAt100 = profile.m_table[100];
    // x = 100 is more than ten from either end, so the click hits no point and adds one. The row
    // 20 does not matter: the height is taken from the curve.
    VsTestClick(profile.m_hWnd, CPoint(100, 20));
    VsTestPumpMessages();
    ASSERT_EQ(profile.GetCount(), 3);
    EXPECT_DOUBLE_EQ(profile.GetPoint(1)->x, 100.0 / 255);
    EXPECT_DOUBLE_EQ(profile.GetPoint(1)->y, tableAt100 / 255.0);
    EXPECT_EQ(Codes(), std::vector<UINT>{TB_ENDTRACK});
    EXPECT_FALSE(profile.m_buttonDown);
    EXPECT_EQ(profile.m_selected, -1);
}

TEST_F(BlackProfileWindowTest, ADraggedPointStopsAtItsNeighboursAndEndsKeepTheirColumn)
{
    SetPoints(profile, {{0, 0}, {0.3, 0.3}, {0.6, 0.6}, {1, 1}});
    // The second move goes far past the neighbour at 0.3. The point has to stop at exactly 0.3,
    // not at a pixel near it.
    Drag(At(0.6, 0.6), {At(0.45, 0.9), At(0.05, 0.9)});
    EXPECT_EQ(profile.GetPoint(2)->x, 0.3);
    // The dragged point now shares the neighbour's column but is 0.6 above it, and that must not
    // count as dropping it onto the neighbour.
    EXPECT_EQ(profile.m_deleteCandidate, -1);
    Release(At(0.05, 0.9));
    ASSERT_EQ(profile.GetCount(), 4);
    EXPECT_EQ(profile.GetPoint(2)->x, 0.3);
    // The height comes from a pixel row, so it can be off by up to one row, 1 / 200.
    EXPECT_NEAR(profile.GetPoint(2)->y, 0.9, 1.0 / kH);

    // Without offset mode an end moves up and down on its edge.
    host.heard.clear();
    Drag(At(1, 1), {At(0.8, 0.4)});
    Release(At(0.8, 0.4));
    EXPECT_EQ(profile.GetPoint(3)->x, 1.0);
    EXPECT_NEAR(profile.GetPoint(3)->y, 0.4, 1.0 / kH);
    EXPECT_EQ(Codes(), std::vector<UINT>{TB_ENDTRACK});
}

TEST_F(BlackProfileWindowTest, APointDraggedOntoANeighbourShowsTheRedCrossAndGoesOnRelease)
{
    SetPoints(profile, {{0, 0}, {0.3, 0.3}, {0.6, 0.6}, {1, 1}});
    Drag(At(0.6, 0.6), {At(0.45, 0.45), At(0.31, 0.31)});
    // At(0.31, 0.31) is the pixel (79, 138), beside the neighbour at about (76.5, 140). Being near
    // in both directions is what marks the point for deletion.
    EXPECT_EQ(profile.m_deleteCandidate, 2);
    // The picture has to be taken while the button is still down, because the release removes the
    // point and the cross with it.
    const Shown shown = ShownPixels(profile);
    // The cross's arm from (px + 5, py - 5) towards (px - 5, py + 5).
    const CBlackProfile::Point p = *profile.GetPoint(2);
    const int px = static_cast<int>(kW * p.x);
    const int py = static_cast<int>(kH - kH * p.y);
    EXPECT_EQ(shown.At(px + 3, py - 3), 0xFF0000u);
    Release(At(0.31, 0.31));
    // Point 2 is gone, so the old right end has moved down to index 2.
    EXPECT_EQ(profile.GetCount(), 3);
    EXPECT_EQ(profile.GetPoint(1)->x, 0.3);
    EXPECT_EQ(profile.GetPoint(2)->x, 1.0);
    EXPECT_EQ(Codes(), std::vector<UINT>{TB_ENDTRACK});
}

TEST_F(BlackProfileWindowTest, ARightClickDeletesAnInnerPointButNeverAnEnd)
{
    SetPoints(profile, {{0, 0}, {0.5, 0.2}, {1, 1}});
    Move(At(0, 0.5));
    VsTestMouse(profile.m_hWnd, WM_RBUTTONDOWN, At(0, 0.5));
    VsTestPumpMessages();
    EXPECT_EQ(profile.GetCount(), 3);
    EXPECT_TRUE(Codes().empty());
    // The move comes first so that the point is hot when the right button goes down. The mouse is
    // at 0.9 and the point at 0.2: being in its column is enough.
    Move(At(0.5, 0.9));
    EXPECT_EQ(profile.m_hot, 1);
    VsTestMouse(profile.m_hWnd, WM_RBUTTONDOWN, At(0.5, 0.9));
    VsTestPumpMessages();
    ASSERT_EQ(profile.GetCount(), 2);
    EXPECT_EQ(profile.GetPoint(1)->x, 1.0);
    EXPECT_EQ(Codes(), std::vector<UINT>{TB_ENDTRACK});
}

TEST_F(BlackProfileWindowTest, InOffsetModeTheEndsAreNeitherHotNorDraggedNorDeleted)
{
    // Offset mode puts both ends at 0.5 and locks them there.
    profile.ResetCurve(TRUE);
    EXPECT_TRUE(profile.m_endsLocked);
    Move(At(0.01, 0.5));
    EXPECT_EQ(profile.m_hot, -1);
    // The press at x = 3 is within reach of the locked end. It must neither take hold of that end
    // nor add a new point beside it, so the count stays 2.
    Drag(At(0.01, 0.5), {At(0.01, 0.9), At(0.2, 0.9)});
    EXPECT_EQ(profile.m_selected, -1);
    Release(At(0.2, 0.9));
    ASSERT_EQ(profile.GetCount(), 2);
    EXPECT_EQ(profile.GetPoint(0)->y, 0.5);
    EXPECT_EQ(profile.GetPoint(1)->y, 0.5);
    Move(At(1, 0.5));
    VsTestMouse(profile.m_hWnd, WM_RBUTTONDOWN, At(1, 0.5));
    VsTestPumpMessages();
    EXPECT_EQ(profile.GetCount(), 2);
    // The press on the end was still an edit that ended.
    EXPECT_EQ(Codes(), std::vector<UINT>{TB_ENDTRACK});
}

TEST_F(BlackProfileWindowTest, TheCurveIsFilledBelowOverTheGreyCheckerboard)
{
    profile.ResetCurve(FALSE);
    profile.Invalidate();
    const Shown shown = ShownPixels(profile);
    // Below the rising diagonal: grey 114 or 106 blended with red at 160.
    const DWORD below = shown.At(200, 180);
    EXPECT_TRUE(below == 0xC92A2Au || below == 0xC62727u) << std::hex << below;
    const DWORD above = shown.At(30, 30);
    EXPECT_TRUE(above == 0x727272u || above == 0x6A6A6Au) << std::hex << above;
    EXPECT_EQ(shown.At(0, 0), 0u);  // the frame
    // Disabled: no marks, the picture stays.
    EXPECT_FALSE(profile.Enable(FALSE));
    // Enable answers whether the window was disabled before the call: false the first time, true
    // now.
    EXPECT_TRUE(profile.Enable(TRUE));
}

}  // namespace controls_black_profile_test
