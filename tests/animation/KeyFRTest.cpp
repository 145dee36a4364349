/*
 * Checks what a CKeyFR keeps when it is stored, loaded, copied, compared and given varied
 * textures. FillStoredFields supplies a keyframe with no field left at its default, and
 * ExpectSameStoredFields and ExpectWorkingDefaults then split the result into fields that travel
 * and fields that do not. The record tests work on exact bytes and offsets, so a change to the
 * stored layout has to be followed in their sums. The texture tests seed the generator first,
 * because their expected numbers depend on the order of its draws.
 */
#include "objects/KeyFR.h"

#include "animation/AnimRecordBytes.h"
#include "objects/PolynomeFixtures.h"
#include "platform/framework/Random.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <functional>

namespace key_fr_test {

// The same value in every entry, so that looking at entry 0 is enough to tell whose table a
// keyframe holds.
std::array<BYTE, CMotionProfile::kTableSize> Table(BYTE value)
{
    std::array<BYTE, CMotionProfile::kTableSize> table;
    table.fill(value);
    return table;
}

// A keyframe whose every stored field differs from its default and from the others.
void FillStoredFields(CKeyFR& key)
{
    key.lane = LANE_EFFECT;
    key.frame = 42;
    key.easing = 14;
    key.x = -12;
    key.y = 34;
    key.width = 560;
    key.height = 78;
    key.angle = 270;
    key.fillColor = 0x112233;
    key.backColor = 0x445566;
    key.gradientAngle = 45;
    key.colorFill = 128;
    key.transparency = 30;
    key.globalOpacity = 200;
    key.textureP1 = 0x010203;
    key.textureP2 = 0x040506;
    key.textureP3 = 0x0708;
    key.textureEngine = 3;
    key.dropOffset = 5;
    key.dropAngle = 135;
    key.dropSoftness = 2.5;
    key.dropIntensity = 90;
    key.dropColor = 0x0A0B0C;
    key.bevelWidth = 4;
    key.bevelIntensity = 60;
    key.bevelAngle = 315;
    key.focusLeft = 0.125;
    key.focusTop = 0.25;
    key.focusRight = 0.75;
    key.focusBottom = 0.875;
    key.focusFactor = 0.5;
    // Three nodes: the size and offset sums in the record tests count on them as 3 * 17 bytes.
    Fill(key.path, {{0, 0, 6}, {1000, 0, 2}, {500, 1000, 3}});
    key.path.envelopeOn = 1;
    key.hasPath = 1;
    key.reveal = 640;
    const auto table = Table(140);
    key.profile.SetTable(table.data());
    key.profile.AddPoint(0.5, 0.25);
    key.clipStart = 10;
    key.clipFrameFileStart = 3;
}

// Every stored field but lane: what IsEqual compares and what it leaves out.
void ExpectSameStoredFields(const CKeyFR& actual, const CKeyFR& expected)
{
    // IsEqual alone is not enough, as it passes over placement and focus; those are compared one
    // by one below. The profile is left to the callers, because CopyFrom takes it only on request.
    EXPECT_TRUE(actual.IsEqual(expected));
    EXPECT_EQ(actual.hasPath, expected.hasPath);
    // Compared directly, because IsEqual skips the paths when one of the keyframes has none.
    EXPECT_TRUE(actual.path.IsEqual(&expected.path));
    EXPECT_EQ(actual.textureEngine, expected.textureEngine);
    EXPECT_EQ(actual.focusLeft, expected.focusLeft);
    EXPECT_EQ(actual.focusTop, expected.focusTop);
    EXPECT_EQ(actual.focusRight, expected.focusRight);
    EXPECT_EQ(actual.focusBottom, expected.focusBottom);
    EXPECT_EQ(actual.focusFactor, expected.focusFactor);
    EXPECT_EQ(actual.frame, expected.frame);
    EXPECT_EQ(actual.easing, expected.easing);
    EXPECT_EQ(actual.clipStart, expected.clipStart);
    EXPECT_EQ(actual.clipFrameFileStart, expected.clipFrameFileStart);
}

// The fields that a record does not carry and CopyFrom does not take over: a keyframe that was
// loaded or copied into still has the values of a new one.
void ExpectWorkingDefaults(const CKeyFR& key)
{
    for (int on : key.laneOn) EXPECT_EQ(on, 0);
    EXPECT_EQ(key.visible, 1);
    EXPECT_EQ(key.visibilityAlpha, 1.0);
    EXPECT_EQ(key.frameFileFrame, 0);
    EXPECT_EQ(key.marked, 0);
}

TEST(KeyFRTest, NewKeyframeHasTheDefaults)
{
    CKeyFR key;
    EXPECT_EQ(key.globalOpacity, 255);
    EXPECT_EQ(key.reveal, 1000);
    EXPECT_EQ(key.focusLeft, 0.0);
    EXPECT_EQ(key.focusTop, 0.0);
    EXPECT_EQ(key.focusRight, 1.0);
    EXPECT_EQ(key.focusBottom, 1.0);
    EXPECT_EQ(key.focusFactor, 0.33);
    EXPECT_EQ(key.lane, -1);
    EXPECT_EQ(key.easing, 0);
    ExpectWorkingDefaults(key);
    EXPECT_EQ(key.path.GetCount(), 0);
    EXPECT_FALSE(key.profile.IsSet());
}

TEST(KeyFRRecordTest, DefaultRecordGoldenBytes)
{
    // Built by hand, field by field, so that a changed order or width shows even when saving and
    // loading still agree with each other.
    Bytes expected;
    PutInt(expected, -1);  // lane
    for (int i = 0; i < 12; ++i) PutInt(expected, 0);  // frame .. transparency
    PutInt(expected, 255);  // global opacity
    for (int i = 0; i < 6; ++i) PutInt(expected, 0);  // texture P1-P3, engine, drop offset, angle
    PutBytes(expected, Bytes(8, 0));  // drop softness 0.0
    for (int i = 0; i < 5; ++i) PutInt(expected, 0);  // drop intensity .. bevel angle
    PutBytes(expected, Bytes(16, 0));  // focus left, top
    // 1.0 is 0x3FF0000000000000, stored with the lowest byte first.
    PutBytes(expected, {0, 0, 0, 0, 0, 0, 0xF0, 0x3F, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F});  // 1.0, 1.0
    PutBytes(expected, {0x1F, 0x85, 0xEB, 0x51, 0xB8, 0x1E, 0xD5, 0x3F});  // 0.33
    // 14 ints, 6 ints, a double, 5 ints and 5 doubles: 56 + 24 + 8 + 20 + 40 = 148.
    ASSERT_EQ(expected.size(), 148u);
    CPolynome emptyPath;
    PutBytes(expected, StoredBytes(emptyPath));
    PutInt(expected, 0);     // has path
    PutInt(expected, 1000);  // reveal
    PutInt(expected, 0);     // no profile table
    PutInt(expected, 0);     // clip start
    PutInt(expected, 0);     // clip frame-file start
    PutBytes(expected, {0xFF, 0, 0, 0});

    CKeyFR key;
    const Bytes stored = StoredBytes(key);
    // The 148 added here is the record of the empty path. The fixed part is the bytes before the
    // path and the five ints after it; the 4 is the end marker.
    EXPECT_EQ(stored.size(), static_cast<size_t>(CKeyFR::kFixedRecordBytes) + 148 + 4);
    EXPECT_EQ(stored, expected);
}

TEST(KeyFRRecordTest, RoundTripKeepsStoredFieldsAndLeavesWorkingOnes)
{
    CKeyFR key;
    FillStoredFields(key);
    // Working fields are moved off their defaults, so that the loaded keyframe would give it away
    // if one of them were stored.
    key.laneOn[2] = 1;
    key.visible = 0;
    key.visibilityAlpha = 0.2;
    key.frameFileFrame = 77;
    key.marked = 1;
    const Bytes stored = StoredBytes(key);
    // On top of the empty path's size come 17 bytes for each node, the marker, the 256-byte table,
    // the point count and one point of two doubles.
    EXPECT_EQ(stored.size(), CKeyFR::kFixedRecordBytes + 148 + 3u * 17 + 4 + 256 + 4 + 16);

    CKeyFR loaded;
    LoadFromBytes(loaded, stored);
    EXPECT_EQ(StoredBytes(loaded), stored);
    ExpectSameStoredFields(loaded, key);
    EXPECT_EQ(loaded.lane, LANE_EFFECT);
    ASSERT_TRUE(loaded.profile.IsSet());
    EXPECT_EQ(loaded.profile.GetTable()[0], 140);
    EXPECT_EQ(loaded.profile.GetPointCount(), 1);
    ExpectWorkingDefaults(loaded);

    // The end marker is read and not checked.
    Bytes otherMarker = stored;
    otherMarker[otherMarker.size() - 4] = 7;
    CKeyFR again;
    LoadFromBytes(again, otherMarker);
    // Saving writes the usual marker again, so the bytes match the unchanged record.
    EXPECT_EQ(StoredBytes(again), stored);
}

TEST(KeyFRRecordTest, DamagedRecordsRaiseTheArchiveException)
{
    CKeyFR key;
    FillStoredFields(key);
    const Bytes good = StoredBytes(key);

    // Every cut, however short, ends in the archive exception.
    for (size_t length = 0; length < good.size(); ++length) {
        CKeyFR loaded;
        // -1 stands for a load that raised nothing.
        EXPECT_NE(LoadFailure(loaded, Bytes(good.begin(), good.begin() + length)), -1) << length;
    }

    // Counts of the embedded path and profile larger than the bytes hold.
    const size_t pathCount = CKeyFR::kFixedRecordBytes - 20;
    // Past the path with its three nodes, the has-path and reveal ints (8), the table flag (4) and
    // the table (256).
    const size_t pointCount = pathCount + 148 + 3 * 17 + 8 + 4 + 256;
    for (size_t at : {pathCount, pointCount}) {
        for (unsigned char top : {0x7F, 0xFF}) {
            Bytes damaged = good;
            // Byte 3 is the top byte of a little-endian int: 0x7F makes the count huge, 0xFF makes
            // it negative.
            damaged[at + 3] = top;
            CKeyFR loaded;
            EXPECT_EQ(LoadFailure(loaded, damaged), CArchiveException::badSchema) << at;
        }
    }
}

TEST(KeyFRTest, CopyFromTakesStoredFieldsAndTheProfileOnRequest)
{
    CKeyFR source;
    FillStoredFields(source);
    source.visible = 0;
    source.marked = 1;
    source.frameFileFrame = 9;
    source.laneOn[LANE_COLOR] = 1;
    source.visibilityAlpha = 0.2;

    CKeyFR target;
    const auto own = Table(10);
    target.profile.SetTable(own.data());
    // Differs from the source's LANE_EFFECT, so a lane that was copied by mistake would show.
    target.lane = LANE_MOTION;
    target.CopyFrom(source, FALSE);
    ExpectSameStoredFields(target, source);
    EXPECT_EQ(target.lane, LANE_MOTION);
    ExpectWorkingDefaults(target);
    EXPECT_EQ(target.profile.GetTable()[0], 10) << "without the flag the own curve stays";

    target.CopyFrom(source, TRUE);
    EXPECT_EQ(target.profile.GetTable()[0], 140);
    EXPECT_EQ(target.profile.GetPointCount(), 1);

    CKeyFR plain;
    // A new keyframe as the source brings the target back to the defaults, reveal included.
    target.CopyFrom(plain, TRUE);
    EXPECT_FALSE(target.profile.IsSet()) << "a source without a curve empties it";
    EXPECT_EQ(target.reveal, 1000);
}

TEST(KeyFRTest, EqualityIgnoresPlacementAndFocus)
{
    CKeyFR a;
    FillStoredFields(a);
    CKeyFR b;
    b.CopyFrom(a, TRUE);

    b.textureEngine = 99;
    b.focusLeft = b.focusTop = b.focusRight = b.focusBottom = b.focusFactor = 0.9;
    b.lane = 0;
    b.frame = 1;
    b.easing = 2;
    b.clipStart = b.clipFrameFileStart = 5;
    b.profile.Clear();
    // b now differs in placement, focus, engine and curve, and none of these counts for equality.
    EXPECT_TRUE(a.IsEqual(b));

    const std::function<void(CKeyFR&)> changes[] = {
        [](CKeyFR& k) { k.x++; },            [](CKeyFR& k) { k.y++; },
        [](CKeyFR& k) { k.width++; },        [](CKeyFR& k) { k.height++; },
        [](CKeyFR& k) { k.angle++; },        [](CKeyFR& k) { k.transparency++; },
        [](CKeyFR& k) { k.globalOpacity++; }, [](CKeyFR& k) { k.fillColor++; },
        [](CKeyFR& k) { k.backColor++; },    [](CKeyFR& k) { k.gradientAngle++; },
        [](CKeyFR& k) { k.colorFill++; },    [](CKeyFR& k) { k.textureP1++; },
        [](CKeyFR& k) { k.textureP2++; },    [](CKeyFR& k) { k.textureP3++; },
        [](CKeyFR& k) { k.reveal++; },       [](CKeyFR& k) { k.dropOffset++; },
        [](CKeyFR& k) { k.dropAngle++; },    [](CKeyFR& k) { k.dropSoftness += 0.5; },
        [](CKeyFR& k) { k.dropIntensity++; }, [](CKeyFR& k) { k.dropColor++; },
        [](CKeyFR& k) { k.bevelWidth++; },   [](CKeyFR& k) { k.bevelIntensity++; },
        [](CKeyFR& k) { k.bevelAngle++; },   [](CKeyFR& k) { k.path.nodes[1]->x = 999; },
    };
    // Each copy differs from a in one field only. The node change also needs c to have nodes of
    // its own: were they shared, a would change along with c and the two would stay equal.
    for (size_t i = 0; i < std::size(changes); ++i) {
        CKeyFR c;
        c.CopyFrom(a, FALSE);
        changes[i](c);
        EXPECT_FALSE(a.IsEqual(c)) << "change " << i;
    }

    // Paths count only when both keyframes hold one.
    CKeyFR noPath;
    noPath.CopyFrom(a, FALSE);
    noPath.path.RemoveAll();
    noPath.hasPath = 0;
    // Asked both ways round, because the missing path may be on either side.
    EXPECT_TRUE(a.IsEqual(noPath));
    EXPECT_TRUE(noPath.IsEqual(a));
}

TEST(KeyFRTest, RandomTextureWordsFollowTheGenerator)
{
    VsSrand(1);  // the generator's first values are 41, 18467, 6334
    CKeyFR key;
    key.RandomizeTexture(7);
    EXPECT_EQ(key.textureEngine, 7);
    // Each word lies just above its draw times 512, which spreads a 15-bit draw over 24 bits: 41 *
    // 512 = 20992, 18467 * 512 = 9455104, 6334 * 512 = 3243008.
    EXPECT_EQ(key.textureP1, 20993);
    EXPECT_EQ(key.textureP2, 9455391);
    EXPECT_EQ(key.textureP3, 3243107);
}

TEST(KeyFRTest, VariedTextureBytesStayInRange)
{
    CKeyFR source;
    source.textureP1 = 0x7F80FF00;  // bytes 0x00, 0xFF, 0x80; byte 3 is not a parameter
    source.textureP2 = 0x001000FF;
    source.textureP3 = 0x00AB017F;  // byte 2 is not a parameter
    source.textureEngine = 2;

    // Moves drawn: −50, +6, −31, +30, +8, −3, −15, +39.
    VsSrand(1);
    CKeyFR key;
    key.VaryTexture(source, 5);
    EXPECT_EQ(key.textureEngine, 5);
    // From the low byte up: 0x00 - 50 stops at 0, 0xFF + 6 stops at 0xFF, 0x80 - 31 = 97 = 0x61.
    // The top byte 0x7F is dropped.
    EXPECT_EQ(key.textureP1, 0x61FF00);
    // 0xFF + 30 stops at 0xFF, 0x00 + 8 = 0x08, 0x10 - 3 = 0x0D.
    EXPECT_EQ(key.textureP2, 0x0D08FF);
    // 0x7F - 15 = 0x70 and 0x01 + 39 = 40 = 0x28; the 0xAB in byte 2 is dropped.
    EXPECT_EQ(key.textureP3, 0x2870);

    // Varying a keyframe from itself reads the source bytes before writing.
    VsSrand(1);
    // The same seed gives the same moves, so the result has to match key even though source is
    // overwritten on the way.
    source.VaryTexture(source, 5);
    EXPECT_EQ(source.textureP1, key.textureP1);
    EXPECT_EQ(source.textureP3, key.textureP3);
}

TEST(KeyFRTest, TextureFramesFollowTheClip)
{
    CKeyFR key;
    key.clipStart = 10;
    key.clipFrameFileStart = 2;
    key.frame = 5;
    // Frame less clip start plus frame-file start: 5 - 10 + 2 = -3. TextureFrameAt does the same
    // sum with the frame it is given, 20 - 10 + 2 = 12, and raises a negative result to 0.
    EXPECT_EQ(key.GetTextureFrame(), -3);
    EXPECT_EQ(key.TextureFrameAt(5), 0);
    EXPECT_EQ(key.TextureFrameAt(8), 0);
    EXPECT_EQ(key.TextureFrameAt(20), 12);

    // Values read from a damaged file cannot overflow.
    key.clipStart = INT_MIN;
    key.clipFrameFileStart = INT_MAX;
    // The true sum is close to 2^32, far outside an int, so the result is held at INT_MAX. The
    // reversed values below are held at INT_MIN, and at 0 by TextureFrameAt.
    EXPECT_EQ(key.GetTextureFrame(), INT_MAX);
    EXPECT_EQ(key.TextureFrameAt(INT_MAX), INT_MAX);
    key.clipStart = INT_MAX;
    key.clipFrameFileStart = INT_MIN;
    EXPECT_EQ(key.GetTextureFrame(), INT_MIN);
    EXPECT_EQ(key.TextureFrameAt(INT_MIN), 0);
}

}  // namespace key_fr_test
