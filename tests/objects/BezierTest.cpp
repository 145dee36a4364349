/*
 * Checks a CBezier path's defaults, its stored record, copying and comparing, and the edits that
 * change its point count. Expected records are built by hand with PutInt and PutDouble and
 * compared with what Stored returns; Load feeds the same or altered bytes back into a path. The
 * record holds the closed flag, the point count, X, Y and Flag for each point, the line width and
 * an end marker of -1.
 */
#include "objects/Bezier.h"

#include "BezierTestPaths.h"
#include "common/ArchiveBytes.h"
#include "common/Throws.h"

#include "platform/framework/Archive.h"
#include "platform/framework/Exceptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace bezier_test {

Bytes Stored(CBezier& path) { return StoredBytes(path); }

void Load(CBezier& path, Bytes bytes) { LoadFromBytes(path, std::move(bytes)); }

// Appends the low byte first; the cast to unsigned makes -1 come out as four 0xFF bytes.
void PutInt(Bytes& b, int v)
{
    for (int i = 0; i < 4; ++i) {
        b.push_back(static_cast<unsigned char>(static_cast<unsigned>(v) >> (8 * i)));
    }
}

// Copies the bit pattern, so signed zeros and denormals survive: -0.0 becomes seven zero bytes and
// then 0x80.
void PutDouble(Bytes& b, double v)
{
    unsigned long long bits;
    std::memcpy(&bits, &v, 8);
    for (int i = 0; i < 8; ++i) {
        b.push_back(static_cast<unsigned char>(bits >> (8 * i)));
    }
}

// Tells -0.0 from 0.0, which compare equal as doubles.
unsigned long long Bits(double v)
{
    unsigned long long bits;
    std::memcpy(&bits, &v, 8);
    return bits;
}


TEST(CBezierTest, NewPathAndItsRecord)
{
    CBezier path;
    EXPECT_EQ(path.Closed, 1);
    EXPECT_EQ(path.LineWidth, 2);
    EXPECT_EQ(path.GetCount(), 0);
    EXPECT_EQ(path.GetSegmentPointCount(), 0);
    // Four ints: closed 1, no points, width 2, marker -1.
    EXPECT_EQ(Stored(path), (Bytes{1, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));

    const CRuntimeClass* cls = CRuntimeClass::FromName("CBezier");
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->m_wSchema, 0xFFFFu);
    std::unique_ptr<CObject> made(cls->CreateObject());
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CBezier)));
}

TEST(CBezierTest, RecordBytesAndBitExactRoundTrip)
{
    CBezier path;
    path.Closed = 0;
    path.SetLineWidth(3);
    AppendPoints(path, {{0.5, -1.0}, {-0.0, std::numeric_limits<double>::denorm_min()}});
    path.GetItem(0)->Flag = 7;

    Bytes expected;
    PutInt(expected, 0);
    PutInt(expected, 2);
    PutDouble(expected, 0.5);
    PutDouble(expected, -1.0);
    PutInt(expected, 7);
    PutDouble(expected, -0.0);
    PutDouble(expected, std::numeric_limits<double>::denorm_min());
    PutInt(expected, 0);
    PutInt(expected, 3);
    PutInt(expected, -1);
    const Bytes bytes = Stored(path);
    EXPECT_EQ(bytes, expected);

    CBezier loaded;
    // The record has no field for Modified, so loading must leave this 1 alone.
    loaded.Modified = 1;
    loaded.MakeStar(3, 2); // replaced by the record's points
    Load(loaded, bytes);
    EXPECT_EQ(loaded.IsEqual(&path), 1);
    EXPECT_EQ(Bits(loaded.GetItem(1)->X), Bits(-0.0));
    EXPECT_EQ(loaded.Modified, 1);

    // The end marker is read and ignored.
    Bytes otherMarker = bytes;
    otherMarker.back() = 0x12;
    Load(loaded, otherMarker);
    EXPECT_EQ(loaded.IsEqual(&path), 1);
}

TEST(CBezierTest, DamagedRecordsThrowAndLeaveThePath)
{
    Bytes tooMany;
    PutInt(tooMany, 1);
    PutInt(tooMany, 1000000); // far more points than bytes
    PutDouble(tooMany, 0);
    Bytes negative;
    PutInt(negative, 1);
    PutInt(negative, -1);
    PutInt(negative, 2);
    PutInt(negative, -1);
    // Ends after its single point, so a loader that commits before reading the rest is caught:
    // this record says open, while the rectangle is closed.
    Bytes truncated;
    PutInt(truncated, 0);
    PutInt(truncated, 1);
    PutDouble(truncated, 0.25);
    PutDouble(truncated, 0.75);
    PutInt(truncated, 0); // the line width and marker are missing

    for (const Bytes& bytes : {tooMany, negative, truncated}) {
        CBezier path;
        path.MakeRectangle();
        EXPECT_TRUE(ThrowsFrameworkException<CArchiveException>([&] { Load(path, bytes); }));
        EXPECT_EQ(path.GetCount(), 12);
        EXPECT_EQ(path.Closed, 1);
    }
}

TEST(CBezierTest, CopyAndCompare)
{
    CBezier a;
    a.MakeEllipse();
    a.Closed = 0;
    a.Modified = 1;
    // A width of 0 is raised to 1.
    a.SetLineWidth(0);
    EXPECT_EQ(a.LineWidth, 1);

    CBezier b;
    b.CopyFrom(a);
    EXPECT_EQ(b.IsEqual(&a), 1);
    EXPECT_EQ(b.Modified, 1);
    // TakeModified returns the flag and clears it, so a second call gives 0.
    EXPECT_EQ(b.TakeModified(), 1);
    EXPECT_EQ(b.TakeModified(), 0);
    EXPECT_EQ(b.IsEqual(nullptr), 0);

    b.GetItem(5)->Flag = 1;
    EXPECT_EQ(b.IsEqual(&a), 0);
    b.CopyFrom(a);
    // Both paths get the same NaN at the same point, so comparing raw bytes would wrongly call
    // them equal.
    b.GetItem(5)->X = std::nan("");
    a.GetItem(5)->X = std::nan("");
    EXPECT_EQ(b.IsEqual(&a), 0); // NaN is never equal
}

TEST(CBezierTest, OpenCloseAndInsert)
{
    CBezier path;
    path.MakeRectangle();
    EXPECT_EQ(path.GetSegmentPointCount(), 12);
    // Opening repeats point 0 at the end, because the closing segment needs its own end anchor: 12
    // points become 13, or 1 + 3 * 4. Closing drops that copy again.
    path.OpenPath();
    EXPECT_EQ(path.Closed, 0);
    ASSERT_EQ(path.GetCount(), 13);
    EXPECT_EQ(path.GetItem(12)->X, 0);
    EXPECT_EQ(path.GetItem(12)->Y, 0);
    EXPECT_EQ(path.GetSegmentPointCount(), 13);
    path.ClosePath();
    EXPECT_EQ(path.Closed, 1);
    EXPECT_EQ(path.GetCount(), 12);

    // The last index is 11, so inserting after 12 does nothing.
    path.InsertPointsAfter(12, 1, 1, 2, 2, 3, 3);
    EXPECT_EQ(path.GetCount(), 12);
    // The three new points take indices 2 to 4, and the old point 2 moves to 5.
    path.InsertPointsAfter(1, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6);
    ASSERT_EQ(path.GetCount(), 15);
    EXPECT_EQ(path.GetItem(2)->X, 0.1);
    EXPECT_EQ(path.GetItem(4)->Y, 0.6);
    EXPECT_EQ(path.GetItem(5)->X, 1); // the old point 2
    EXPECT_EQ(path.GetItem(15), nullptr);
    EXPECT_EQ(path.GetItem(-1), nullptr);
}

}  // namespace bezier_test
