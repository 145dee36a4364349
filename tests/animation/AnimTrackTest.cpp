/*
 * Checks a single track: how its lanes accept keyframes, how moves and clips rearrange them, what
 * the searches find, and how the track is stored. Lanes are built in one of two ways, as the
 * regular fixture at frames 0, 10, 20 and 30 or with LaneWithFrames when the stored order must be
 * unsorted. The values of a keyframe tell where it came from, so after a move the frames and the
 * values are compared separately to see which keyframe went where. Moving calls report through a
 * counter the caller passes in, and the record tests compare exact bytes.
 */
#include "animation/AnimTrack.h"

#include "animation/Easing.h"

#include "animation/AnimRecordBytes.h"
#include "animation/AnimTrackFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

namespace anim_track_test {

using Ints = std::vector<int>;

// One lane holding keyframes at the given frames, in that order and unsorted;
// keyframe i has x = i.
void LaneWithFrames(CAnimTrack& track, int lane, const Ints& frames)
{
    track.SetLaneEnabled(lane, TRUE);
    for (size_t i = 0; i < frames.size(); ++i) {
        CKeyFR source;
        source.x = static_cast<int>(i);
        // The frames from 100000 up are placeholders, each different, because setting a keyframe
        // at a frame that is already taken would overwrite it, and lists such as 5, 5, 5 would end
        // up with one keyframe.
        track.SetLaneKeyframe(100000 + static_cast<int>(i), source, lane, FALSE);
    }
    int counter = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
        // SetKeyframeFrame changes the frame without sorting the lane, so index i still names the
        // same keyframe in each round and the requested disorder remains.
        track.SetKeyframeFrame(track.GetKeyframe(static_cast<int>(i), lane), frames[i], lane, counter);
    }
}

Ints Xs(const CAnimTrack& track, int lane)
{
    Ints xs;
    for (int i = 0; i < track.GetKeyframeCount(lane); ++i) xs.push_back(track.GetKeyframe(i, lane)->x);
    return xs;
}

// Compares addresses, not values, so it tells whether the very same keyframe object is meant. A
// null key matches nothing and gives -1, which the search cases use for "none".
int IndexOf(const CAnimTrack& track, const CKeyFR* key, int lane)
{
    for (int i = 0; i < track.GetKeyframeCount(lane); ++i) {
        if (track.GetKeyframe(i, lane) == key) return i;
    }
    return -1;
}

TEST(AnimTrackTest, NewTrackHasTheDefaults)
{
    CAnimTrack track;
    EXPECT_EQ(track.objectId, -1);
    EXPECT_EQ(track.startsHidden, 1);
    EXPECT_EQ(track.endsHidden, 0);
    EXPECT_EQ(track.IsLaneEnabled(LANE_MOTION), 1);
    // Motion is lane 0, so the loop over the lanes that start switched off begins at 1.
    for (int lane = 1; lane < LANE_COUNT; ++lane) EXPECT_EQ(track.IsLaneEnabled(lane), 0) << lane;
    EXPECT_EQ(track.IsLaneEnabled(LANE_ALL), 1);
    EXPECT_EQ(track.IsLaneEnabled(7), 0);
    EXPECT_EQ(track.GetFirstFrame(), 0);
    EXPECT_EQ(track.GetLastFrame(), 0);
    // An empty lane answers kNoFrame, while the whole track answers 0 when it holds no keyframes.
    EXPECT_EQ(track.GetLaneFirstFrame(LANE_COLOR), CAnimTrack::kNoFrame);
}

// ---- setting keyframes ----

TEST(AnimTrackSetTest, ExistingFrameKeepsItsEasingAndNewOnesStartLinear)
{
    CAnimTrack track;
    FillFixtureTrack(track);
    track.GetKeyframe(1, LANE_MOTION)->easing = EASE_BOUNCE_OUT;

    CKeyFR source;
    source.x = 999;
    // The source's easing must not come through: an existing keyframe keeps its own, and a new one
    // starts linear whatever the source says.
    source.easing = EASE_CUBIC_IN;
    track.SetKeyframe(10, source, LANE_MOTION);
    const CKeyFR* at10 = track.FindKeyframe(10, LANE_MOTION);
    EXPECT_EQ(at10->x, 999);
    EXPECT_EQ(at10->easing, EASE_BOUNCE_OUT);
    EXPECT_EQ(at10->marked, 1);
    EXPECT_EQ(track.lastFrame, 10);
    EXPECT_EQ(track.lastLane, LANE_MOTION);
    // lastFrame follows each set, but lastCreatedFrame changes only when a keyframe is really
    // added.
    EXPECT_EQ(track.lastCreatedFrame, -1) << "nothing had to be created";

    track.SetKeyframe(15, source, LANE_MOTION);
    const CKeyFR* at15 = track.FindKeyframe(15, LANE_MOTION);
    ASSERT_NE(at15, nullptr);
    EXPECT_EQ(at15->easing, EASE_LINEAR);
    EXPECT_EQ(at15->lane, LANE_MOTION);
    EXPECT_EQ(track.lastCreatedFrame, 15);
    EXPECT_EQ(Frames(track, LANE_MOTION), (Ints{0, 10, 15, 20, 30}));
}

TEST(AnimTrackSetTest, LaneSwitchesDecideWhichLanesAreSet)
{
    struct Case {
        const char* name;
        Ints switchedOn;  // besides Motion
        int lane;
        Ints expectedCounts;  // by lane id
    };
    // The counts are by lane id: Motion, Size, Transform, Color, Opacity, Effect. Setting
    // Transform also sets Size, provided Size is switched on. LANE_ALL reaches the switched-on
    // lanes only, and an unknown lane id sets nothing.
    const Case cases[] = {
        {"Transform with Size", {LANE_SIZE, LANE_TRANSFORM}, LANE_TRANSFORM, {0, 1, 1, 0, 0, 0}},
        {"Transform without Size", {LANE_TRANSFORM}, LANE_TRANSFORM, {0, 0, 1, 0, 0, 0}},
        {"every lane, only Motion on", {}, LANE_ALL, {1, 0, 0, 0, 0, 0}},
        {"every lane, all on", {1, 2, 3, 4, 5}, LANE_ALL, {1, 1, 1, 1, 1, 1}},
        {"a switched-off lane", {}, LANE_COLOR, {0, 0, 0, 0, 0, 0}},
        {"not a lane", {1, 2, 3, 4, 5}, 7, {0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        CAnimTrack track;
        for (int lane : c.switchedOn) track.SetLaneEnabled(lane, TRUE);
        CKeyFR source;
        track.SetKeyframe(5, source, c.lane);
        Ints counts;
        for (int lane = 0; lane < LANE_COUNT; ++lane) counts.push_back(track.GetKeyframeCount(lane));
        EXPECT_EQ(counts, c.expectedCounts) << c.name;
    }

    CAnimTrack track;
    track.SetLaneEnabled(LANE_COLOR, TRUE);
    CKeyFR source;
    track.SetKeyframe(5, source, LANE_ALL);
    // lastLane keeps the lane that was asked for, here LANE_ALL, while the keyframe stored in the
    // Color lane carries that lane's own id.
    EXPECT_EQ(track.lastLane, LANE_ALL);
    EXPECT_EQ(track.FindKeyframe(5, LANE_COLOR)->lane, LANE_COLOR);
    // The every-lane value writes the Motion lane whatever its switch.
    track.SetLaneEnabled(LANE_MOTION, FALSE);
    EXPECT_EQ(track.SetLaneKeyframe(8, source, LANE_MOTION, FALSE), nullptr);
    CKeyFR* set = track.SetLaneKeyframe(8, source, LANE_ALL, FALSE);
    ASSERT_NE(set, nullptr);
    // The keyframe lies in the Motion lane but its lane field says LANE_ALL, so the field alone
    // does not tell which list holds a keyframe.
    EXPECT_EQ(set->lane, LANE_ALL);
    EXPECT_EQ(track.GetKeyframeCount(LANE_MOTION), 2);
}

TEST(AnimTrackSetTest, SwitchingMotionOffKeepsItsKeyframesOtherLanesLoseTheirs)
{
    CAnimTrack track;
    FillFixtureTrack(track);
    // Switching Motion off is reversible, as its keyframes stay. Switching off another lane
    // deletes its keyframes, and any pointer to one of them is dead from then on.
    EXPECT_EQ(track.SetLaneEnabled(LANE_MOTION, FALSE), 1);
    EXPECT_EQ(track.GetKeyframeCount(LANE_MOTION), 4);
    for (int lane = 1; lane < LANE_COUNT; ++lane) {
        track.SetLaneEnabled(lane, FALSE);
        EXPECT_EQ(track.GetKeyframeCount(lane), 0) << lane;
    }
}

TEST(AnimTrackSetTest, LockedTrackRefusesOnlyCaptureAndMoves)
{
    CAnimTrack track;
    FillFixtureTrack(track);
    track.timelineLocked = 1;
    CKeyFR source;
    source.x = 777;
    int counter = 5;

    track.SetKeyframe(10, source, LANE_MOTION);
    EXPECT_EQ(track.FindKeyframe(10, LANE_MOTION)->x, 100);
    EXPECT_FALSE(track.MoveKeyframe(track.FindKeyframe(10, LANE_MOTION), 25, LANE_MOTION, MOVE_ALONE, counter));
    // The lock is checked before the counter is touched, so the 5 stays. A move refused for
    // another reason, such as an unchanged frame, sets it to 0.
    EXPECT_EQ(counter, 5);
    EXPECT_FALSE(track.SetKeyframeFrame(track.FindKeyframe(10, LANE_MOTION), 12, LANE_MOTION, counter));
    EXPECT_FALSE(track.MoveClip(5, 0, 10, LANE_MOTION, MOVE_ALONE, counter));
    EXPECT_EQ(Frames(track, LANE_MOTION), (Ints{0, 10, 20, 30}));

    // Pasting, copying, splitting, reversing and deleting still work.
    EXPECT_NE(track.SetLaneKeyframe(40, source, LANE_MOTION, FALSE), nullptr);
    // The keyframe at 40 has x = 777, and its values now go to all Motion keyframes. The split
    // after it finds no keyframe at 41 and creates one.
    EXPECT_TRUE(track.CopyToLane(40, LANE_MOTION));
    track.SplitAt(40, LANE_MOTION);
    EXPECT_EQ(Frames(track, LANE_MOTION), (Ints{0, 10, 20, 30, 40, 41}));
    track.ReverseLane(LANE_SIZE);
    EXPECT_EQ(track.GetKeyframe(0, LANE_SIZE)->width, 130);
    EXPECT_TRUE(track.DeleteKeyframe(40, LANE_MOTION));
}

TEST(AnimTrackSetTest, CopiesWithinLanes)
{
    CAnimTrack track;
    FillFixtureTrack(track);
    // Without a keyframe at the frame there is nothing to copy, and the lane stays as it is.
    EXPECT_FALSE(track.CopyToLane(5, LANE_SIZE));
    track.GetKeyframe(2, LANE_SIZE)->easing = EASE_EXPO_IN;
    EXPECT_TRUE(track.CopyToLane(20, LANE_SIZE));
    EXPECT_EQ(Frames(track, LANE_SIZE), (Ints{0, 10, 20, 30}));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(track.GetKeyframe(i, LANE_SIZE)->width, 120);
        EXPECT_EQ(track.GetKeyframe(i, LANE_SIZE)->easing, EASE_EXPO_IN) << "the easing is copied too";
    }

    // Per lane: the listed keyframe at the frame, else the lane's first listed one.
    CAnimTrack other;
    FillFixtureTrack(other);
    CKeyFRList list;
    list.Add(other.FindKeyframe(30, LANE_MOTION));
    list.Add(other.FindKeyframe(10, LANE_MOTION));
    list.Add(other.FindKeyframe(20, LANE_COLOR));
    // For Motion the keyframe at 10 wins although the one at 30 is listed first, so every x
    // becomes 100. Color has no listed keyframe at 10 and falls back to the one at 20.
    EXPECT_TRUE(other.CopyToLanes(list, 10));
    EXPECT_EQ(Xs(other, LANE_MOTION), (Ints{100, 100, 100, 100}));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(other.GetKeyframe(i, LANE_COLOR)->fillColor, 20);
    EXPECT_EQ(other.GetKeyframe(0, LANE_SIZE)->width, 100) << "a lane without a listed keyframe is left alone";
}

TEST(AnimTrackSetTest, TransformEnvelopeAndBorrowedPaths)
{
    CAnimTrack track;
    FillFixtureTrack(track);
    CKeyFR* withPath = track.FindKeyframe(10, LANE_TRANSFORM);
    withPath->path.AddNode(1, 2, NODE_START);
    withPath->hasPath = 1;

    // Nearest towards the start first, else towards the end.
    CKeyFR* later = track.FindKeyframe(30, LANE_TRANSFORM);
    // From 30 the search goes back over 20, which has no path, to 10.
    track.EnsurePath(*later);
    EXPECT_EQ(later->hasPath, 1);
    EXPECT_EQ(later->path.GetCount(), 1);
    CKeyFR* first = track.FindKeyframe(0, LANE_TRANSFORM);
    // Nothing lies before the first keyframe, so the search turns towards the end and again finds
    // the path at 10. The path is stored in the keyframe itself.
    track.EnsurePath(*first);
    EXPECT_EQ(first->path.GetCount(), 1);

    withPath->path.envelopeOn = 1;
    withPath->path.envelope[0].x = 0.5;
    track.SetTransformEnvelope(FALSE);
    EXPECT_EQ(withPath->path.envelopeOn, 0);
    EXPECT_EQ(withPath->path.envelope[0].x, 0.0) << "a switched-off envelope is reset";
    track.SetTransformEnvelope(TRUE);
    // Switching on reaches all four keyframes, including the one at 20 that never had a path.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(track.GetKeyframe(i, LANE_TRANSFORM)->path.envelopeOn, 1);
}

// ---- sorting, moving and clips ----

TEST(AnimTrackMoveTest, SortPushesSharedFramesApartInTheDirectionOfTheMove)
{
    struct Case {
        Ints frames;
        int direction;
        Ints sortedFrames;
        Ints order;  // original index of each sorted keyframe
    };
    // Three keyframes at 5 pushed right end at 5, 6 and 7, with the third one before the second;
    // pushed left they end at 3, 4 and 5 in their old order. A negative frame is raised to 0. At 0
    // and at INT_MAX there is no room to push, so frames may stay shared there, and no frame may
    // overflow.
    const Case cases[] = {
        {{0, 0}, -1, {0, 0}, {0, 1}},  // the earlier one cannot go below 0
        {{0, 0}, 1, {0, 1}, {0, 1}},
        {{5, 5, 5}, 1, {5, 6, 7}, {0, 2, 1}},
        {{5, 5, 5}, -1, {3, 4, 5}, {0, 1, 2}},
        {{30, -4, 10}, 1, {0, 10, 30}, {1, 2, 0}},
        {{1, 0, 0}, -1, {0, 0, 1}, {1, 2, 0}},
        {{INT_MAX, INT_MAX}, 1, {INT_MAX, INT_MAX}, {0, 1}},
    };
    for (const Case& c : cases) {
        CAnimTrack track;
        LaneWithFrames(track, LANE_OPACITY, c.frames);
        track.SortLane(LANE_OPACITY, c.direction);
        EXPECT_EQ(Frames(track, LANE_OPACITY), c.sortedFrames) << ::testing::PrintToString(c.frames);
        EXPECT_EQ(Xs(track, LANE_OPACITY), c.order) << ::testing::PrintToString(c.frames);
    }
}

TEST(AnimTrackMoveTest, MovingAKeyframePushesThoseItPassesAndCarriesLinkedLanes)
{
    struct Case {
        const char* name;
        int lane;
        int mode;
        Ints movedLanes;
    };
    // Motion carries every lane when linked, Size and Transform carry each other, and Color moves
    // alone. MOVE_WHOLE_FRAME moves all lanes, whichever one is dragged.
    const Case cases[] = {
        {"Motion linked", LANE_MOTION, MOVE_LINKED, {0, 1, 2, 3, 4, 5}},
        {"Motion alone", LANE_MOTION, MOVE_ALONE, {0}},
        {"Transform linked", LANE_TRANSFORM, MOVE_LINKED, {1, 2}},
        {"Size linked", LANE_SIZE, MOVE_LINKED, {1, 2}},
        {"Color linked", LANE_COLOR, MOVE_LINKED, {3}},
        {"Size whole frame", LANE_SIZE, MOVE_WHOLE_FRAME, {0, 1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        CAnimTrack track;
        FillFixtureTrack(track);
        CKeyFR* moving = track.FindKeyframe(10, c.lane);
        int counter = -1;
        EXPECT_TRUE(track.MoveKeyframe(moving, 25, c.lane, c.mode, counter)) << c.name;
        // The counter counts the keyframes moved on purpose, one for each lane taking part. The
        // keyframe pushed from 20 to 26 is not included.
        EXPECT_EQ(counter, static_cast<int>(c.movedLanes.size())) << c.name;
        // The same keyframe object is still in the lane after sorting, at index 1, so a caller may
        // keep its pointer across a move.
        EXPECT_EQ(IndexOf(track, moving, c.lane), 1) << c.name;
        for (int lane = 0; lane < LANE_COUNT; ++lane) {
            const bool moved = std::find(c.movedLanes.begin(), c.movedLanes.end(), lane) != c.movedLanes.end();
            const Ints expected = moved ? Ints{0, 25, 26, 30} : Ints{0, 10, 20, 30};
            EXPECT_EQ(Frames(track, lane), expected)
                << c.name << ", lane " << lane;
        }
    }

    CAnimTrack track;
    FillFixtureTrack(track);
    int counter = -1;
    CKeyFR* key = track.FindKeyframe(20, LANE_MOTION);
    // A move to the present frame or below 0, or of a keyframe that lane does not hold, returns
    // FALSE and changes nothing.
    EXPECT_FALSE(track.MoveKeyframe(key, 20, LANE_MOTION, MOVE_ALONE, counter));
    EXPECT_EQ(counter, 0);
    EXPECT_FALSE(track.MoveKeyframe(key, -3, LANE_MOTION, MOVE_ALONE, counter));
    EXPECT_FALSE(track.MoveKeyframe(key, 5, LANE_SIZE, MOVE_ALONE, counter)) << "not in that lane";

    // Moving left pushes the passed keyframes to just before the target.
    EXPECT_TRUE(track.MoveKeyframe(key, 5, LANE_MOTION, MOVE_ALONE, counter));
    // Moving 20 to 5 passes the keyframe at 10, which goes to 4. The values stay in their old
    // order, so only frames have changed.
    EXPECT_EQ(Frames(track, LANE_MOTION), (Ints{0, 4, 5, 30}));
    EXPECT_EQ(MotionValues(track), (Ints{0, 100, 200, 300}));
    // The last keyframe goes to 0 and passes those at 4 and 5, which would need negative frames.
    // The track accepts shared frames at 0 instead, so code may not assume that frames are unique.
    EXPECT_TRUE(track.MoveKeyframeAt(30, 0, LANE_MOTION, counter));
    EXPECT_EQ(Frames(track, LANE_MOTION), (Ints{0, 0, 0, 0})) << "pushed below 0 they all stay at 0";
    EXPECT_FALSE(track.MoveKeyframeAt(7, 8, LANE_MOTION, counter));
}

TEST(AnimTrackMoveTest, ShiftedClipPushesTheNextClip)
{
    CAnimTrack track;
    FillFixtureTrack(track);
    track.FindKeyframe(20, LANE_MOTION)->easing = EASE_JUMP;
    int counter = -1;
    // The Jump at 20 splits the lane into the clips 0 to 10 and 20 to 30. Shifted by 15, the first
    // one ends at 25 and runs into the second, which is moved by the same 15 to 35 and 45.
    EXPECT_TRUE(track.MoveClip(15, 0, 10, LANE_MOTION, MOVE_ALONE, counter));
    EXPECT_EQ(Frames(track, LANE_MOTION), (Ints{15, 25, 35, 45}));
    EXPECT_EQ(MotionValues(track), (Ints{0, 100, 200, 300}));
    EXPECT_EQ(counter, 1) << "the pushed clip is not counted";
    EXPECT_EQ(Frames(track, LANE_COLOR), (Ints{0, 10, 20, 30}));

    // Leftwards into the previous clip.
    EXPECT_TRUE(track.MoveClip(-10, 35, 45, LANE_MOTION, MOVE_ALONE, counter));
    // The clip at 35 and 45 goes to 25 and 35. Its start touches the end of the previous clip at
    // 25, so that one moves by -10 too, to 5 and 15.
    EXPECT_EQ(Frames(track, LANE_MOTION), (Ints{5, 15, 25, 35}));
    // A shift of zero frames is refused.
    EXPECT_FALSE(track.MoveClip(0, 0, 100, LANE_MOTION, MOVE_ALONE, counter));
}

TEST(AnimTrackMoveTest, LinkedLanesShiftTheirWholeClip)
{
    CAnimTrack track;
    FillFixtureTrack(track);
    int counter = -1;
    EXPECT_TRUE(track.MoveClip(5, 0, 10, LANE_MOTION, MOVE_LINKED, counter));
    // In Motion only the keyframes in the given range 0 to 10 move; 15 does not reach 20, so the
    // rest stays.
    EXPECT_EQ(Frames(track, LANE_MOTION), (Ints{5, 15, 20, 30}));
    for (int lane = 1; lane < LANE_COUNT; ++lane) EXPECT_EQ(Frames(track, lane), (Ints{5, 15, 25, 35})) << lane;
    // One for each of the six lanes, although the linked lanes moved four keyframes each.
    EXPECT_EQ(counter, 6);
}

TEST(AnimTrackMoveTest, ClipShiftsStopAfterAHundredLevels)
{
    CAnimTrack track;
    // 150 one-keyframe clips, two frames apart.
    for (int i = 0; i < 150; ++i) {
        CKeyFR source;
        track.SetKeyframe(2 * i, source, LANE_MOTION);
        // New keyframes start linear, so the Jump is set afterwards; it makes each keyframe a clip
        // of its own.
        track.FindKeyframe(2 * i, LANE_MOTION)->easing = EASE_JUMP;
    }
    int counter = 0;
    // Shifting the first clip by 2 lands it on the second, which has to move on to the third, and
    // so on. Each push is one level deeper, and the limit of 100 levels bounds that chain.
    track.ShiftClip(2, 0, 0, LANE_MOTION, counter);
    const Ints frames = Frames(track, LANE_MOTION);
    EXPECT_EQ(frames[0], 2);
    // Clip 99 goes from 198 to 200, where clip 100 already stands. That one is no longer shifted;
    // sorting moves it one frame to 201, and clip 101 keeps its 202.
    EXPECT_EQ(frames[99], 200) << "the hundredth level still moves";
    EXPECT_EQ(frames[100], 201) << "the first clip past the limit stays, pushed apart by the sort";
    EXPECT_EQ(frames[101], 202);
    EXPECT_EQ(frames[149], 298);
    EXPECT_EQ(counter, 1);
}

TEST(AnimTrackMoveTest, SplitMakesAMotionBreakThatKeepsTheTexturePlaying)
{
    CAnimTrack track;
    FillFixtureTrack(track);
    track.GetKeyframe(0, LANE_MOTION)->clipFrameFileStart = 5;
    track.UpdateClips();

    track.SplitAt(30, LANE_MOTION);
    const CKeyFR* created = track.FindKeyframe(31, LANE_MOTION);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->easing, EASE_JUMP);
    EXPECT_EQ(created->x, 300);
    EXPECT_EQ(created->clipStart, 31);
    // The clip started at frame 0 with frame-file frame 5, so at 31 it shows 5 + 31 = 36, and the
    // new clip goes on from there.
    EXPECT_EQ(created->clipFrameFileStart, 36);

    // A keyframe already one frame later becomes the break.
    track.SetKeyframe(11, *track.FindKeyframe(10, LANE_MOTION), LANE_MOTION);
    track.SplitAt(10, LANE_MOTION);
    const CKeyFR* next = track.FindKeyframe(11, LANE_MOTION);
    EXPECT_EQ(next->easing, EASE_JUMP);
    EXPECT_EQ(next->clipStart, 11);
    // Again 5 + 11 = 16. The keyframe at 20 now belongs to the clip that starts at 11, and the
    // frame list shows that no second keyframe was made.
    EXPECT_EQ(next->clipFrameFileStart, 16);
    EXPECT_EQ(track.FindKeyframe(20, LANE_MOTION)->clipStart, 11);
    EXPECT_EQ(Frames(track, LANE_MOTION), (Ints{0, 10, 11, 20, 30, 31}));

    track.SplitAt(12, LANE_MOTION);
    EXPECT_EQ(track.GetKeyframeCount(LANE_MOTION), 6) << "no keyframe at the frame: nothing";
}

TEST(AnimTrackMoveTest, ReversingKeepsFramesAndTurnsValuesAround)
{
    CAnimTrack track;
    // The gaps of 10 and 30 are uneven on purpose: had the frames been mirrored as well, they
    // would read 0, 30, 40.
    LaneWithFrames(track, LANE_COLOR, {0, 10, 40});
    track.ReverseLane(LANE_COLOR);
    EXPECT_EQ(Frames(track, LANE_COLOR), (Ints{0, 10, 40}));
    EXPECT_EQ(Xs(track, LANE_COLOR), (Ints{2, 1, 0}));
}

// ---- queries ----

TEST(AnimTrackQueryTest, FindsWalkTheLaneInItsStoredOrder)
{
    CAnimTrack track;
    // The lane is left unsorted with two keyframes at 10, so the index shows which of them a
    // search picks.
    LaneWithFrames(track, LANE_SIZE, {10, 20, 10});
    struct Case {
        const char* name;
        const CKeyFR* found;
        int expectedIndex;  // -1: none
    };
    // The exact search takes the first match at 10, index 0, while the searches around a frame
    // settle on index 2. Previous and next fall back to a keyframe at the frame itself when
    // nothing lies beyond it: next of 20 is the one at 20. In the last case frame plus distance
    // does not fit an int, yet the search has to answer.
    const Case cases[] = {
        {"at 10", track.FindKeyframe(10, LANE_SIZE), 0},
        {"at 11", track.FindKeyframe(11, LANE_SIZE), -1},
        {"at or before 15", track.FindKeyframeAtOrBefore(15, LANE_SIZE), 2},
        {"at or before 9", track.FindKeyframeAtOrBefore(9, LANE_SIZE), -1},
        {"at or after 5", track.FindKeyframeAtOrAfter(5, LANE_SIZE), 2},
        {"at or after 21", track.FindKeyframeAtOrAfter(21, LANE_SIZE), -1},
        {"previous of 20", track.FindPreviousKeyframe(20, LANE_SIZE), 2},
        {"previous of 10", track.FindPreviousKeyframe(10, LANE_SIZE), 2},
        {"next of 10", track.FindNextKeyframe(10, LANE_SIZE), 1},
        {"next of 20", track.FindNextKeyframe(20, LANE_SIZE), 1},
        {"near 12 by 2", track.FindKeyframeNear(12, LANE_SIZE, 2), 2},
        {"near 15 by 2", track.FindKeyframeNear(15, LANE_SIZE, 2), -1},
        {"near INT_MAX", track.FindKeyframeNear(INT_MAX, LANE_SIZE, INT_MAX), 2},
    };
    for (const Case& c : cases) EXPECT_EQ(IndexOf(track, c.found, LANE_SIZE), c.expectedIndex) << c.name;
    // An index outside the lane gives null at either end.
    EXPECT_EQ(track.GetKeyframe(3, LANE_SIZE), nullptr);
    EXPECT_EQ(track.GetKeyframe(-1, LANE_SIZE), nullptr);
    EXPECT_EQ(track.GetLaneFirstFrame(LANE_SIZE), 10);
    EXPECT_EQ(track.GetFirstFrame(), 10);
    EXPECT_EQ(track.GetLastFrame(), 20);
}

TEST(AnimTrackQueryTest, ClipsRunFromTheFirstKeyframeOrAMotionBreak)
{
    CAnimTrack track;
    FillFixtureTrack(track);
    CKeyFR* jump = track.FindKeyframe(20, LANE_MOTION);
    jump->easing = EASE_JUMP;
    struct Case {
        int frame;
        int start;
        int end;
    };
    // Before the first keyframe there is no start, only an end. Frame 15 has no end because the
    // next keyframe is the break at 20, which belongs to the following clip, and 30 has none
    // because nothing comes after it.
    const Case cases[] = {{-1, -1, 10}, {0, 0, 10}, {15, 0, -1}, {20, 20, 30}, {25, 20, 30}, {30, 20, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(track.GetClipStart(c.frame, LANE_MOTION), c.start) << c.frame;
        EXPECT_EQ(track.GetClipEnd(c.frame, LANE_MOTION), c.end) << c.frame;
    }
    EXPECT_TRUE(track.IsClipStart(jump, LANE_MOTION));
    EXPECT_TRUE(track.IsClipStart(track.GetKeyframe(0, LANE_MOTION), LANE_MOTION));
    EXPECT_FALSE(track.IsClipStart(track.GetKeyframe(1, LANE_MOTION), LANE_MOTION));
    // The keyframe is a clip start only in the lane that holds it, whatever its easing.
    EXPECT_FALSE(track.IsClipStart(jump, LANE_SIZE));

    int easing, nextEasing, nextFrame, motionOn, nextEngine;
    // The index names the span from keyframe 1 at frame 10 to the next at 20, and the return value
    // is the frame where it begins. The last keyframe has no next one and gives nextFrame -1; an
    // index past the end returns -1.
    EXPECT_EQ(track.GetSpanInfo(1, LANE_MOTION, easing, nextEasing, nextFrame, motionOn, nextEngine), 10);
    EXPECT_EQ(nextEasing, EASE_JUMP);
    EXPECT_EQ(nextFrame, 20);
    EXPECT_EQ(track.GetSpanInfo(3, LANE_MOTION, easing, nextEasing, nextFrame, motionOn, nextEngine), 30);
    EXPECT_EQ(nextFrame, -1);
    EXPECT_EQ(track.GetSpanInfo(4, LANE_MOTION, easing, nextEasing, nextFrame, motionOn, nextEngine), -1);
    EXPECT_EQ(motionOn, 1);
}

TEST(AnimTrackQueryTest, TimelineRowsShowMotionThenTheSwitchedOnLanes)
{
    CAnimTrack track;
    track.SetLaneEnabled(LANE_MOTION, FALSE);
    track.SetLaneEnabled(LANE_EFFECT, TRUE);
    track.SetLaneEnabled(LANE_COLOR, TRUE);
    // Motion keeps its row even when switched off, so three rows stand for two switched-on lanes.
    EXPECT_EQ(track.GetVisibleLaneCount(), 3);
    CString name;
    EXPECT_EQ(track.GetLaneName(0, name), LANE_MOTION);
    EXPECT_EQ(name, CString(_T("Motion")));
    // Rows follow the lane order, not the order of switching: Color comes before Effect although
    // it was switched on later.
    EXPECT_EQ(track.GetLaneName(1, name), LANE_COLOR);
    EXPECT_EQ(name, CString(_T("Color")));
    EXPECT_EQ(track.GetLaneName(2, name), LANE_EFFECT);
    EXPECT_EQ(track.GetLaneName(3, name), -1);
    EXPECT_EQ(track.GetLaneName(-1, name), -1);
}

TEST(AnimTrackQueryTest, MarkedKeyframesAreCollectedOnce)
{
    CAnimTrack track;
    FillFixtureTrack(track);
    CKeyFRList list;
    track.CollectMarkedKeyframes(list);
    // Six lanes with four keyframes each, all marked because setting a keyframe marks it.
    EXPECT_EQ(list.GetSize(), 24);
    EXPECT_EQ(list[0], track.GetKeyframe(0, LANE_MOTION));
    EXPECT_EQ(list[4], track.GetKeyframe(0, LANE_SIZE)) << "lanes in lane-id order";
    list.RemoveAll();
    // Collecting clears the marks, so a second call finds nothing until a keyframe is set again.
    track.CollectMarkedKeyframes(list);
    EXPECT_EQ(list.GetSize(), 0);

    track.SelectKeyframes(list, LANE_TRANSFORM);
    EXPECT_EQ(list.GetSize(), 4);
    track.SelectKeyframes(list, -1);
    // Lane -1 selects all 24 keyframes and adds them to the 4 already listed; the list is neither
    // emptied nor checked for repeats.
    EXPECT_EQ(list.GetSize(), 28);
    EXPECT_EQ(track.GetEarliestFrame(list), 0);
    CAnimTrack other;
    // Only keyframes that the asked track holds count, so a list full of another track's keyframes
    // gives kNoFrame.
    EXPECT_EQ(other.GetEarliestFrame(list), CAnimTrack::kNoFrame);
}

// ---- record ----

TEST(AnimTrackRecordTest, EmptyTrackGoldenBytes)
{
    Bytes expected;
    PutInt(expected, -1);                        // object id
    PutBytes(expected, {0xFF, 0xFE, 0xFF, 0});  // empty name
    for (int lane = 0; lane < 6; ++lane) PutInt(expected, 0);
    for (int on : {1, 0, 0, 0, 0, 0}) PutInt(expected, on);
    for (int flag : {0, 1, 0, 0}) PutInt(expected, flag);  // locked, starts hidden, ends hidden, kind
    PutInt(expected, 255);
    // Stored names are always wide; a file may hold the one-byte narrow form.
    ASSERT_EQ(expected.size(), CAnimTrack::kMinRecordBytes + 3u);

    CAnimTrack track;
    EXPECT_EQ(StoredBytes(track), expected);
}

TEST(AnimTrackRecordTest, LanesAndSwitchesAreStoredInTheFileOrder)
{
    CAnimTrack track;
    track.SetLaneEnabled(LANE_TRANSFORM, TRUE);
    // Color is used because its place in the record differs from its lane id, so a mix-up of the
    // two orders would show.
    LaneWithFrames(track, LANE_COLOR, {7});
    const Bytes stored = StoredBytes(track);

    Bytes expected;
    PutInt(expected, -1);
    PutBytes(expected, {0xFF, 0xFE, 0xFF, 0});
    PutInt(expected, 0);  // Motion
    PutInt(expected, 1);  // Color
    PutBytes(expected, StoredBytes(*track.GetKeyframe(0, LANE_COLOR)));
    for (int lane = 0; lane < 4; ++lane) PutInt(expected, 0);  // Size, Opacity, Transform, Effect
    // The switches use another order than the keyframe lists above, where Color comes second.
    // Neither order may change, or existing records would be read into the wrong lanes.
    for (int on : {1, 1, 0, 1, 0, 0}) PutInt(expected, on);     // Motion, Transform, Size, Color, …
    for (int flag : {0, 1, 0, 0, 255}) PutInt(expected, flag);
    EXPECT_EQ(stored, expected);
}

TEST(AnimTrackRecordTest, RoundTripKeepsLanesUnsortedUntilTheNextSort)
{
    CAnimTrack track;
    FillFixtureTrack(track);
    int counter = 0;
    // Leaves the Effect lane as 25, 10, 20, 30. Storing and loading must keep this order, as
    // neither of them sorts.
    track.SetKeyframeFrame(track.GetKeyframe(0, LANE_EFFECT), 25, LANE_EFFECT, counter);
    track.objectId = 12;
    track.name = _T("Ellipse 1");
    track.timelineLocked = 1;
    track.endsHidden = 1;
    track.objectKind = CAnimTrack::kTextureTrackKind;
    // Set only to show that it is lost: the canvas lock and lastFrame belong to the running
    // program and return to their defaults on loading.
    track.lockedOnCanvas = 1;
    const Bytes stored = StoredBytes(track);

    CAnimTrack loaded;
    LoadFromBytes(loaded, stored);
    EXPECT_EQ(StoredBytes(loaded), stored);
    EXPECT_EQ(loaded.objectId, 12);
    EXPECT_EQ(loaded.name, track.name);
    EXPECT_TRUE(loaded.IsTextureTrack());
    EXPECT_EQ(loaded.lockedOnCanvas, 0) << "not stored";
    EXPECT_EQ(loaded.lastFrame, -1) << "not stored";
    for (int lane = 0; lane < LANE_COUNT; ++lane) {
        EXPECT_EQ(Frames(loaded, lane), Frames(track, lane)) << lane;
        EXPECT_EQ(loaded.IsLaneEnabled(lane), 1);
    }
    EXPECT_EQ(Frames(loaded, LANE_EFFECT), (Ints{25, 10, 20, 30}));
    loaded.SortLane(LANE_EFFECT, 1);
    EXPECT_EQ(Frames(loaded, LANE_EFFECT), (Ints{10, 20, 25, 30}));

    // Loading replaces what the track held.
    CAnimTrack empty;
    // An empty record has to clear the lanes too, not leave the old keyframes standing.
    LoadFromBytes(loaded, StoredBytes(empty));
    EXPECT_EQ(loaded.GetKeyframeCount(LANE_MOTION), 0);
}

TEST(AnimTrackRecordTest, DamagedRecordsRaiseTheArchiveException)
{
    CAnimTrack track;
    LaneWithFrames(track, LANE_COLOR, {7});
    const Bytes good = StoredBytes(track);
    // The loop stops one byte short of the full record, so every length tried is incomplete and
    // has to fail.
    for (size_t length = 0; length < good.size(); ++length) {
        CAnimTrack loaded;
        EXPECT_NE(LoadFailure(loaded, Bytes(good.begin(), good.begin() + length)), -1) << length;
    }

    // Lane counts are checked against the bytes that remain before anything is made.
    const size_t colorCount = 4 + 4 + 4;  // id, empty name, Motion count
    for (int32_t count : {-1, 1000, 0x7FFFFFFF, INT_MIN}) {
        Bytes damaged(good.begin(), good.begin() + colorCount);
        PutInt(damaged, count);
        // Skips the four bytes of the original count, so the rest of the record is intact and only
        // the count can be the cause of the failure.
        damaged.insert(damaged.end(), good.begin() + colorCount + 4, good.end());
        CAnimTrack loaded;
        EXPECT_EQ(LoadFailure(loaded, damaged), CArchiveException::badSchema) << count;
    }
}

}  // namespace anim_track_test
