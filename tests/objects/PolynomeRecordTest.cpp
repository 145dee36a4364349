/*
 * Checks what a path writes to its byte record, what it takes back from one, and which fields
 * belong to it. A record is a 4-byte count, 17 bytes a node (two doubles and a type byte), eight
 * envelope points as 128 bytes, then four 4-byte numbers. The tests store a path, compare the
 * bytes or damage them, and often load them into a path that already holds other values, so that
 * leftovers show. Copying and equality are then held to the same set of fields, with others such
 * as drawnPerMille left out.
 */
#include "objects/Polynome.h"

#include "common/ArchiveBytes.h"
#include "common/Throws.h"
#include "objects/PolynomeFixtures.h"
#include "platform/framework/Archive.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace polynome_record_test {

Bytes Store(CPolynome& path) { return StoredBytes(path); }

void Load(CPolynome& path, Bytes bytes) { LoadFromBytes(path, std::move(bytes)); }

void Append(Bytes& out, std::initializer_list<unsigned char> bytes) { out.insert(out.end(), bytes); }

// Little-endian doubles of the values the records below hold.
const Bytes kZero = {0, 0, 0, 0, 0, 0, 0, 0};
const Bytes kOne = {0, 0, 0, 0, 0, 0, 0xF0, 0x3F};
const Bytes kThird = {0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0xD5, 0x3F};
const Bytes kTwoThirds = {0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0xE5, 0x3F};
const Bytes k500 = {0, 0, 0, 0, 0, 0x40, 0x7F, 0x40};
const Bytes k1000 = {0, 0, 0, 0, 0, 0x40, 0x8F, 0x40};

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The envelope at rest: four points along y 0 at x 0, 1/3, 2/3 and 1, then the same four along y
// 1, 16 doubles in all.
Bytes StraightEnvelope()
{
    return Concat({kZero, kZero, kThird, kZero, kTwoThirds, kZero, kOne, kZero,
                   kZero, kOne, kThird, kOne, kTwoThirds, kOne, kOne, kOne});
}

// 148 bytes are 4 for the count, 128 for the envelope and 16 for the envelope switch, the open
// flag, the width and a closing -1.
TEST(CPolynomeRecordTest, EmptyPathIs148GoldenBytes)
{
    CPolynome path;
    Bytes expected = {0, 0, 0, 0};
    const Bytes envelope = StraightEnvelope();
    expected.insert(expected.end(), envelope.begin(), envelope.end());
    Append(expected, {0, 0, 0, 0, /*open*/ 0, 0, 0, 0, /*width*/ 2, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF});

    const Bytes stored = Store(path);
    ASSERT_EQ(stored.size(), 148u);
    EXPECT_EQ(stored, expected);

    // Width, open flag and envelope are set to differ from the record, so a load that skipped one
    // of them would show.
    CPolynome loaded;
    loaded.SetLineWidth(7);
    loaded.SetOpen();
    loaded.MoveEnvelopePoint(0, 5, 5, 10, 10);
    Load(loaded, stored);
    EXPECT_EQ(loaded.GetCount(), 0);
    EXPECT_EQ(loaded.open, 0);
    EXPECT_EQ(loaded.envelopeOn, 0);
    EXPECT_EQ(loaded.lineWidth, 2);
    EXPECT_TRUE(loaded.IsEqual(&path));
}

TEST(CPolynomeRecordTest, SmallPathGoldenBytesAndRoundTrip)
{
    CPolynome path;
    Fill(path, {{0, 0, 6}, {1000, 0, 2}, {500, 1000, 3}});
    path.SetOpen();
    path.SetLineWidth(5);
    path.envelopeOn = 1;

    Bytes expected = {3, 0, 0, 0};
    const Bytes nodes = Concat({kZero, kZero, {6}, k1000, kZero, {2}, k500, k1000, {3}});
    expected.insert(expected.end(), nodes.begin(), nodes.end());
    const Bytes envelope = StraightEnvelope();
    expected.insert(expected.end(), envelope.begin(), envelope.end());
    Append(expected, {1, 0, 0, 0, 1, 0, 0, 0, 5, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF});

    const Bytes stored = Store(path);
    ASSERT_EQ(stored.size(), 148u + 3 * 17);
    EXPECT_EQ(stored, expected);

    // Loading replaces the nodes; fields outside the record stay.
    CPolynome loaded;
    Fill(loaded, {{1, 2, 6}, {3, 4, 2}, {5, 6, 2}, {7, 8, 2}});
    loaded.drawnPerMille = 500;
    loaded.exportColor = 0x123456;
    Load(loaded, stored);
    EXPECT_TRUE(loaded.IsEqual(&path));
    EXPECT_EQ(Nodes(loaded), Nodes(path));
    EXPECT_EQ(loaded.drawnPerMille, 500);
    EXPECT_EQ(loaded.exportColor, 0x123456u);
}

TEST(CPolynomeRecordTest, DamagedNodeCountIsRefusedBeforeReading)
{
    CPolynome path;
    Fill(path, {{0, 0, 6}, {1000, 0, 2}});
    // 182 bytes: two nodes of 17 on top of 148. Eleven nodes would need 187, more than the whole
    // record.
    const Bytes good = Store(path);

    struct Case {
        unsigned char count[4];
        int cause;
    } const cases[] = {
        {{0xFF, 0xFF, 0xFF, 0x7F}, CArchiveException::badSchema},  // 2^31 - 1 nodes
        {{0xFF, 0xFF, 0xFF, 0xFF}, CArchiveException::badSchema},  // -1
        {{0x00, 0x00, 0x00, 0x80}, CArchiveException::badSchema},  // most negative
        {{0x0B, 0x00, 0x00, 0x00}, CArchiveException::badSchema},  // 11 nodes: more than 182 bytes hold
    };
    for (const Case& c : cases) {
        Bytes damaged = good;
        // The count is the first four bytes, lowest byte first, so the rest of the record stays
        // intact.
        std::copy(c.count, c.count + 4, damaged.begin());
        CPolynome loaded;
        // The node put in beforehand shows that a refused load leaves the path empty and does not
        // keep its old contents.
        Fill(loaded, {{9, 9, 6}});
        int cause = -1;
        EXPECT_TRUE(ThrowsFrameworkException<CArchiveException>(
            [&] { Load(loaded, damaged); }, [&](CArchiveException* e) { cause = e->m_cause; }));
        EXPECT_EQ(cause, c.cause);
        EXPECT_EQ(loaded.GetCount(), 0);
    }

    // A count that fits the bytes but a record cut short ends in end-of-file,
    // keeping the nodes read so far.
    Bytes cut(good.begin(), good.begin() + 4 + 2 * 17 + 10);
    // The 48 bytes hold the count, both nodes and 10 of the 128 envelope bytes, so reading fails
    // inside the envelope.
    CPolynome loaded;
    int cause = -1;
    EXPECT_TRUE(ThrowsFrameworkException<CArchiveException>(
        [&] { Load(loaded, cut); }, [&](CArchiveException* e) { cause = e->m_cause; }));
    EXPECT_EQ(cause, CArchiveException::endOfFile);
    EXPECT_EQ(loaded.GetCount(), 2);
}

// A damaged record may hold any double: the path measures, maps and bakes it
// to pixels held within 2^26 (thousandths within 2^30), never to an undefined value.
TEST(CPolynomeRecordTest, HostileCoordinatesMapWithinTheLimits)
{
    const double huge = 1e300;
    const double nan = std::nan("");
    CPolynome written;
    // Huge values of both signs and NaN stand at a start anchor, a line end and a control point.
    Fill(written, {{huge, nan, 6}, {-huge, 500, 2}, {nan, huge, 4}, {0, 0, 4}, {1000, 1000, 4}});
    written.envelope[0] = {-huge, nan};
    written.envelope[7] = {huge, huge};
    written.envelopeOn = 1;
    CPolynome path;
    Load(path, Store(written));

    const LONG limit = 1 << 26;
    const CRect nodes = path.GetNodeBounds(640, 480);
    EXPECT_EQ(nodes.left, -limit);
    EXPECT_EQ(nodes.right, limit);
    EXPECT_EQ(nodes.bottom, limit);
    const CRect envelope = path.GetEnvelopeBounds(640, 480);
    EXPECT_EQ(envelope.left, -limit);
    EXPECT_EQ(envelope.bottom, limit);
    // GetScaledPoints fills one entry per node, so both arrays need as many slots as the path has
    // nodes.
    POINT points[5];
    BYTE types[5];
    path.GetScaledPoints(points, types, 10, 10, 640, 480);
    EXPECT_EQ(points[0].x, 1 << 30);
    EXPECT_EQ(points[0].y, 0) << "NaN maps to 0";
    EXPECT_EQ(points[1].x, -(1 << 30));
    path.GetDeviceBounds(10, 10, 640, 480);
    path.HitTestEnvelopeHandle(POINT{0, 0}, 10, 10, 640, 480, TRUE);

    path.ApplyEnvelope();
    for (const auto& node : path.nodes) {
        EXPECT_LE(std::fabs(node->x), double(limit));
        EXPECT_LE(std::fabs(node->y), double(limit));
    }
}

TEST(CPolynomeModelTest, CopyTakesTheRecordFieldsOnly)
{
    CPolynome source;
    Fill(source, {{10, 20, 6}, {30, 40, 4}, {50, 60, 4}, {70, 80, 4}});
    source.SetOpen();
    source.SetLineWidth(9);
    source.MoveEnvelopePoint(5, 3, 4, 100, 100);
    source.drawnPerMille = 500;
    source.exportColor = 0xFF;
    source.exportBox = {1, 2, 3, 4};

    // The target gets values of its own first: what assignment must leave alone then differs from
    // the source.
    CPolynome copy;
    Fill(copy, {{1, 1, 6}});
    copy.drawnPerMille = 1000;
    copy.modified = 0;
    copy = source;
    EXPECT_TRUE(copy.IsEqual(&source));
    EXPECT_EQ(Nodes(copy), Nodes(source));
    // The nodes are separate objects, so an edit of the copy's nodes does not reach the source.
    EXPECT_NE(copy.nodes[0].get(), source.nodes[0].get());
    EXPECT_EQ(copy.drawnPerMille, 1000);
    EXPECT_EQ(copy.exportColor, 0u);
    EXPECT_EQ(copy.exportBox.right, 0);
    EXPECT_EQ(copy.modified, 0);
}

TEST(CPolynomeModelTest, EqualityComparesRecordFieldsInOrder)
{
    CPolynome a;
    Fill(a, {{10, 20, 6}, {30, 40, 2}});
    CPolynome b;
    b = a;
    EXPECT_TRUE(a.IsEqual(&b));
    EXPECT_FALSE(a.IsEqual(nullptr));

    b.drawnPerMille = 3;
    b.exportColor = 7;
    b.modified = 1;
    EXPECT_TRUE(a.IsEqual(&b)) << "fields outside the record are not compared";

    // Each change touches one compared item alone, from envelope to node, so equality has to look
    // at all of them.
    const std::function<void(CPolynome&)> changes[] = {
        [](CPolynome& p) { p.envelope[2].x = 0.5; },  // the fifth coordinate
        [](CPolynome& p) { p.envelope[0].y = std::nan(""); },
        [](CPolynome& p) { p.SetOpen(); },
        [](CPolynome& p) { p.envelopeOn = 1; },
        [](CPolynome& p) { p.SetLineWidth(3); },
        [](CPolynome& p) { p.AddNode(0, 0, 2); },
        [](CPolynome& p) { p.nodes[1]->type = 3; },
        [](CPolynome& p) { p.nodes[1]->y = 40.5; },
    };
    for (const auto& change : changes) {
        // A fresh copy for each change keeps earlier differences from hiding one that goes
        // unnoticed.
        CPolynome c;
        c = a;
        change(c);
        EXPECT_FALSE(a.IsEqual(&c));
    }

    CPolynomeItem item(1, 2, 6);
    EXPECT_FALSE(item.IsEqual(nullptr));
}

TEST(CPolynomeModelTest, SmallOperations)
{
    CPolynome path;
    // Widths below 1 are raised to 1.
    for (int width : {0, -3}) {
        path.SetLineWidth(width);
        EXPECT_EQ(path.lineWidth, 1);
    }

    EXPECT_EQ(path.CountSubpaths(), 0);
    EXPECT_EQ(path.CountPartMarkers(), 0);
    // Type 6 begins a subpath and types from 8 up mark parts: three nodes of type 6, and the two
    // markers 9 and 29.
    Fill(path, {{0, 0, 6}, {1, 0, 2}, {0, 0, 6}, {1, 1, 2}, {0, 0, 8 + 1}, {0, 0, 6}, {0, 0, 24 + 5}});
    EXPECT_EQ(path.CountSubpaths(), 3);
    EXPECT_EQ(path.CountPartMarkers(), 2);

    // Emptying a path also puts drawnPerMille back to 1000, so the old value does not carry over
    // to the next nodes.
    path.drawnPerMille = 300;
    path.RemoveAll();
    EXPECT_EQ(path.GetCount(), 0);
    EXPECT_EQ(path.drawnPerMille, 1000);

    path.MoveEnvelopePoint(3, 10, 10, 100, 100);
    path.modified = 1;
    CPolynome other;
    other.CopyEnvelope(path);
    EXPECT_EQ(other.envelope[3].x, path.envelope[3].x);
    EXPECT_EQ(other.envelopeOn, 0) << "copying the envelope leaves its switch";
    // Point 3 rests at x 1. The reset puts it back and turns the envelope off but leaves modified
    // as it was.
    path.ResetEnvelope();
    EXPECT_EQ(path.envelopeOn, 0);
    EXPECT_EQ(path.envelope[3].x, 1.0);
    EXPECT_EQ(path.modified, 1);
}

}  // namespace polynome_record_test
