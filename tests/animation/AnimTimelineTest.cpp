/*
 * Checks how a timeline finds an object's track by its id, blends the keyframes around a frame
 * into one result, edits keyframes and stores itself as bytes. The fixture gives its tests a fresh
 * timeline with one track whose values follow from their frame, so a result halfway between two
 * keyframes can be worked out by hand. Tests change keyframes through direct pointers and then
 * evaluate; where such a change touches clip starts, UpdateClips has to run before the result is
 * read. The record tests build timelines of their own and compare stored bytes, reloaded contents
 * and failures.
 */
#include "animation/AnimTimeline.h"

#include "animation/AnimRecordBytes.h"
#include "animation/AnimTrackFixture.h"
#include "animation/Easing.h"
#include "objects/PolynomeFixtures.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <memory>
#include <utility>
#include <vector>

namespace anim_timeline_test {

using Ints = std::vector<int>;

constexpr int kObject = 1;

// A timeline holding the fixture track as object 1.
class AnimTimelineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        timeline.AddTrack(kObject, _T("Shape"), 4);
        track = timeline.GetTrack(kObject);
        FillFixtureTrack(*track);
    }

    // Gives null where the lane has no keyframe at exactly that frame. Callers that use the result
    // at once therefore rely on the fixture's frames 0, 10, 20 and 30 still being there.
    CKeyFR* Key(int frame, int lane) { return track->FindKeyframe(frame, lane); }

    // Each call fills a new keyframe, so no value of an earlier evaluation can show up in a later
    // one. The ghost flag asks for the faint frame after the object's end, and found receives the
    // return value of EvaluateAt when a caller wants it.
    std::unique_ptr<CKeyFR> Evaluate(int frame, BOOL ghost = FALSE, BOOL* found = nullptr)
    {
        auto result = std::make_unique<CKeyFR>();
        const BOOL reported = timeline.EvaluateAt(frame, kObject, *result, ghost);
        if (found != nullptr) *found = reported;
        return result;
    }

    CAnimTimeline timeline;
    // Borrowed from the timeline, which owns the track. It is of use only until the track is
    // removed or another record is loaded.
    CAnimTrack* track = nullptr;
};

// ---- evaluation ----

TEST_F(AnimTimelineTest, LaterKeyframesEasingGovernsTheSegment)
{
    CMotionProfile& profile = Key(20, LANE_MOTION)->profile;
    std::array<BYTE, CMotionProfile::kTableSize> table;
    table.fill(255);
    struct Case {
        int easing;
        bool withProfile;
        int x;  // at frame 15, from 100 at frame 10 to 200 at frame 20
    };
    // Frame 15 is halfway, so the eased fraction can be read off x: quadratic in gives 0.25 and
    // 125, quadratic out 0.75 and 175. Cubic in gives 0.125, and 112.5 is cut to 112. A custom
    // easing without a curve behaves as linear.
    const Case cases[] = {
        {EASE_LINEAR, false, 150},  {EASE_JUMP, false, 100},     {EASE_QUAD_IN, false, 125},
        {EASE_QUAD_OUT, false, 175}, {EASE_CUBIC_IN, false, 112}, {EASE_CUSTOM, false, 150},
        {EASE_CUSTOM, true, 0},  // the value the keyframe's own curve gives
    };
    for (const Case& c : cases) {
        Key(20, LANE_MOTION)->easing = c.easing;
        Key(10, LANE_MOTION)->easing = EASE_BOUNCE_IN;  // the earlier keyframe's easing plays no part
        // The keyframe is shared by all cases, so a curve left by one would otherwise bend the
        // next.
        profile.Clear();
        int expected = c.x;
        if (c.withProfile) {
            profile.SetTable(table.data());
            expected = EaseInt(EASE_CUSTOM, 100, 200, 0.5, &profile);
            // Makes sure the curve differs from the linear fallback; with 150 the case could not
            // tell whether the curve was used at all.
            EXPECT_NE(expected, 150);
        }
        EXPECT_EQ(Evaluate(15)->x, expected) << c.easing;
    }

    // With a Jump every value holds until the later keyframe's frame.
    Key(20, LANE_MOTION)->easing = EASE_JUMP;
    EXPECT_EQ(Evaluate(19)->x, 100);
    EXPECT_EQ(Evaluate(20)->x, 200);
}

TEST_F(AnimTimelineTest, EveryLaneTakesItsOwnValues)
{
    BOOL found = FALSE;
    const auto k = Evaluate(15, FALSE, &found);
    EXPECT_TRUE(found);
    // The fixture switches every lane on and gives each one keyframes, so each has to report
    // itself as taking part.
    for (int lane = 0; lane < LANE_COUNT; ++lane) EXPECT_EQ(k->laneOn[lane], 1) << lane;
    EXPECT_EQ(k->y, -15);
    EXPECT_EQ(k->width, 115);
    EXPECT_EQ(k->height, 215);
    // Each fixture colour varies in a single channel, so a blend that mixed the packed value
    // across channels would show. Here red goes from 10 to 20 and gives 15.
    EXPECT_EQ(k->fillColor, 15);
    EXPECT_EQ(k->backColor, 15 << 8);
    EXPECT_EQ(k->transparency, 15);
    EXPECT_EQ(k->globalOpacity, 240);
    EXPECT_EQ(k->reveal, 985);
    EXPECT_EQ(k->angle, 45);
    EXPECT_EQ(k->dropColor, 15 << 16);
    EXPECT_DOUBLE_EQ(k->dropSoftness, 1.5);
    EXPECT_DOUBLE_EQ(k->focusFactor, 0.15);

    // Past the last keyframe each lane holds its last values.
    const auto after = Evaluate(40);
    EXPECT_EQ(after->x, 300);
    EXPECT_EQ(after->width, 130);
    EXPECT_EQ(after->visible, 1);
}

TEST_F(AnimTimelineTest, VisibilityFollowsTheMotionLane)
{
    struct Case {
        const char* name;
        int startsHidden;
        int endsHidden;
        int breakAt20;  // easing of the Motion keyframe at 20
        BOOL ghost;
        int frame;
        int visible;
        double alpha;
    };
    // The Motion lane runs from 10 to 30 here.
    const Case cases[] = {
        {"before the first, starts hidden", 1, 0, EASE_LINEAR, FALSE, 5, 0, 1.0},
        {"before the first, starts shown", 0, 1, EASE_LINEAR, FALSE, 5, 1, 1.0},
        {"on a keyframe", 1, 1, EASE_JUMP, FALSE, 20, 1, 1.0},
        {"gap before a break, ends hidden", 1, 1, EASE_JUMP, FALSE, 15, 0, 1.0},
        {"gap before a break, ends shown", 1, 0, EASE_JUMP, FALSE, 15, 1, 1.0},
        {"between without a break", 1, 1, EASE_LINEAR, FALSE, 15, 1, 1.0},
        {"one after the last", 0, 1, EASE_LINEAR, FALSE, 31, 0, 1.0},
        {"ghost frame", 0, 1, EASE_LINEAR, TRUE, 31, 1, 0.2},
        {"two after the last, ghost", 0, 1, EASE_LINEAR, TRUE, 32, 0, 1.0},
        {"after the last, ends shown", 1, 0, EASE_LINEAR, TRUE, 31, 1, 1.0},
    };
    // Without the keyframe at 0 there are frames before the first one, which the startsHidden
    // cases need.
    timeline.DeleteKeyframe(0, kObject, LANE_MOTION);
    for (const Case& c : cases) {
        track->startsHidden = c.startsHidden;
        track->endsHidden = c.endsHidden;
        Key(20, LANE_MOTION)->easing = c.breakAt20;
        const auto k = Evaluate(c.frame, c.ghost);
        EXPECT_EQ(k->visible, c.visible) << c.name;
        EXPECT_EQ(k->visibilityAlpha, c.alpha) << c.name;
    }

    // Before the first keyframe the object takes its position.
    EXPECT_EQ(Evaluate(5)->x, 100);
}

TEST_F(AnimTimelineTest, WhatEvaluationReports)
{
    CKeyFR untouched;
    untouched.x = 77;
    // An unknown object id returns FALSE and must leave the caller's keyframe as it was, hence the
    // marker value 77.
    EXPECT_FALSE(timeline.EvaluateAt(0, 99, untouched, FALSE));
    EXPECT_EQ(untouched.x, 77);

    // Lanes without keyframes switch themselves off in the result; a visible
    // track with only an Opacity keyframe still reports.
    timeline.AddTrack(2, _T("Fade"));
    // Tracks start hidden by default, and this one never gets a Motion keyframe, so it has to be
    // told to start shown.
    timeline.SetStartsHidden(2, 0);
    timeline.EnableLane(2, LANE_MOTION, FALSE);
    timeline.EnableLane(2, LANE_OPACITY, TRUE);
    timeline.EnableLane(2, LANE_EFFECT, TRUE);
    CKeyFR source;
    source.transparency = 80;
    timeline.PasteKeyframe(10, 2, source, LANE_OPACITY, FALSE);
    CKeyFR k;
    // Frame 3 lies before the only Opacity keyframe at 10, whose value is used unblended. The
    // Effect lane is switched on but empty, so the result shows it as off.
    EXPECT_TRUE(timeline.EvaluateAt(3, 2, k, FALSE));
    EXPECT_EQ(k.transparency, 80);
    EXPECT_EQ(k.laneOn[LANE_OPACITY], 1);
    EXPECT_EQ(k.laneOn[LANE_EFFECT], 0);
    EXPECT_EQ(k.laneOn[LANE_MOTION], 0);
    EXPECT_EQ(k.visible, 1);

    // Now no switched-on lane has a keyframe left, and evaluation reports that there is nothing to
    // apply, even for a visible track.
    timeline.EnableLane(2, LANE_OPACITY, FALSE);
    CKeyFR nothing;
    EXPECT_FALSE(timeline.EvaluateAt(3, 2, nothing, FALSE));
}

TEST_F(AnimTimelineTest, TextureParametersBlendOnlyTowardsAnEngine)
{
    CKeyFR* from = Key(10, LANE_COLOR);
    CKeyFR* to = Key(20, LANE_COLOR);
    from->textureEngine = 2;
    from->textureP1 = 0;
    to->textureP1 = 200;
    // The later keyframe decides. Engine 3 blends 0 towards 200 and gives 100, although the
    // earlier keyframe has a different engine; engine 0 keeps the earlier parameter, 0. The engine
    // itself is the later keyframe's in both cases.
    for (int engine : {0, 3}) {
        to->textureEngine = engine;
        const auto k = Evaluate(15);
        EXPECT_EQ(k->textureEngine, engine);
        EXPECT_EQ(k->textureP1, engine > 0 ? 100 : 0) << engine;
    }

    // Before the lane's first keyframe every Color value is that keyframe's.
    timeline.DeleteKeyframe(0, kObject, LANE_COLOR);
    const auto before = Evaluate(5);
    EXPECT_EQ(before->fillColor, 10);
    EXPECT_EQ(before->textureEngine, 2);
    EXPECT_EQ(before->textureP1, 0);
}

TEST_F(AnimTimelineTest, PathsBlendNodeByNodeOnlyForEqualNodeCounts)
{
    CKeyFR* from = Key(10, LANE_TRANSFORM);
    CKeyFR* to = Key(20, LANE_TRANSFORM);
    Fill(from->path, {{0, 0, NODE_START}, {100, 200, NODE_LINE}});
    from->hasPath = 1;
    to->hasPath = 1;
    to->path.envelopeOn = 1;
    to->path.envelope[0].x = 0.5;

    struct Case {
        std::vector<NodeSpec> toNodes;
        std::vector<NodeSpec> expected;
    };
    // With two nodes on each side the points are averaged, (100,200) and (300,400) giving
    // (200,300), while the node types stay those of the earlier path. With two against three nodes
    // the earlier path is taken as it is.
    const Case cases[] = {
        {{{100, 100, NODE_START}, {300, 400, NODE_CURVE}}, {{50, 50, NODE_START}, {200, 300, NODE_LINE}}},
        {{{100, 100, NODE_START}, {300, 400, NODE_LINE}, {0, 0, NODE_LINE}}, {{0, 0, NODE_START}, {100, 200, NODE_LINE}}},
    };
    for (const Case& c : cases) {
        // Only the nodes are replaced. The envelope set on this path above has to survive
        // RemoveAll, since both cases expect it to blend from 0 to 0.5.
        to->path.RemoveAll();
        for (const NodeSpec& n : c.toNodes) to->path.AddNode(n.x, n.y, static_cast<BYTE>(n.type));
        const auto k = Evaluate(15);
        EXPECT_EQ(Nodes(k->path), c.expected);
        EXPECT_EQ(k->path.envelopeOn, 1);
        EXPECT_DOUBLE_EQ(k->path.envelope[0].x, 0.25) << "the envelope blends on its own";
        EXPECT_EQ(k->angle, 45);
    }

    // A keyframe without a path borrows its neighbour's, for good.
    CKeyFR* last = Key(30, LANE_TRANSFORM);
    // The keyframe at 30 has no path and takes the one at 20, which holds three nodes since the
    // last case. Evaluating writes the borrowed path into the stored keyframe, so reading a frame
    // can change the track.
    const auto k = Evaluate(30);
    EXPECT_EQ(last->hasPath, 1);
    EXPECT_EQ(last->path.GetCount(), 3);
    EXPECT_EQ(k->path.GetCount(), 3);
}

TEST_F(AnimTimelineTest, FrameFileFramesFollowTheEasedTime)
{
    timeline.DeleteKeyframe(0, kObject, LANE_MOTION);
    Key(10, LANE_MOTION)->clipFrameFileStart = 5;
    // clipFrameFileStart was written directly to the first keyframe; UpdateClips passes the clip's
    // start on to the keyframes after it.
    track->UpdateClips();  // clips start at 10, frame-file frame 5

    // The clip starts at 10 with frame-file frame 5, so frame 15 shows 5 + (15 - 10) = 10.
    EXPECT_EQ(Evaluate(15)->frameFileFrame, 10);
    Key(20, LANE_MOTION)->easing = EASE_QUAD_IN;
    EXPECT_EQ(Evaluate(15)->frameFileFrame, 7) << "eased time 12.5 truncates to 12";
    // After the last keyframe the time stands still at 30, which gives 5 + 20 = 25 however late
    // the frame is.
    EXPECT_EQ(Evaluate(40)->frameFileFrame, 25);
    EXPECT_EQ(Evaluate(5)->frameFileFrame, 5) << "before the first keyframe: its own frame-file frame";
}

// ---- edits of the timeline's own ----

TEST_F(AnimTimelineTest, MirrorKeyframeRepeatsTheDistanceAfter)
{
    Key(20, LANE_MOTION)->marked = 0;
    // The keyframe before 30 is at 20, ten frames away, so its values are repeated ten frames
    // after 30. The source keyframe at 20 is marked as well, which is why its mark was cleared
    // first.
    timeline.AddMirrorKeyframe(kObject, 30, LANE_MOTION);
    EXPECT_EQ(Frames(*track, LANE_MOTION), (Ints{0, 10, 20, 30, 40}));
    EXPECT_EQ(Key(40, LANE_MOTION)->x, 200);
    EXPECT_EQ(Key(20, LANE_MOTION)->marked, 1);
    EXPECT_EQ(Key(40, LANE_COLOR), nullptr);

    // No keyframe lies at 35, and the one at 0 has none before it to measure a distance from, so
    // neither call adds anything.
    timeline.AddMirrorKeyframe(kObject, 35, LANE_MOTION);
    timeline.AddMirrorKeyframe(kObject, 0, LANE_MOTION);
    EXPECT_EQ(track->GetKeyframeCount(LANE_MOTION), 5);
}

TEST_F(AnimTimelineTest, CopyFromLeftTakesPositionOrSize)
{
    // The target is the first keyframe at or after the given frame: 15 finds the one at 20, which
    // takes its values from the one at 10. The last argument picks position (0) or size (1).
    timeline.CopyFromLeftKeyframe(kObject, 15, 0);
    EXPECT_EQ(Key(20, LANE_MOTION)->x, 100);
    EXPECT_EQ(Key(20, LANE_MOTION)->y, -10);
    EXPECT_EQ(Key(20, LANE_MOTION)->width, 120) << "the size stays";
    timeline.CopyFromLeftKeyframe(kObject, 30, 1);
    EXPECT_EQ(Key(30, LANE_SIZE)->width, 120);
    EXPECT_EQ(Key(30, LANE_SIZE)->height, 220);
    EXPECT_EQ(Key(30, LANE_SIZE)->x, 300);
    // The first keyframe has no left neighbour and keeps its values.
    timeline.CopyFromLeftKeyframe(kObject, 0, 0);
    EXPECT_EQ(Key(0, LANE_MOTION)->x, 0);
}

TEST_F(AnimTimelineTest, DuplicatesAreThinnedInTheMotionLaneOnly)
{
    struct Case {
        Ints xs;
        int lane;
        bool removed;
        Ints remaining;
    };
    // A keyframe goes when it equals the one before it and is not the lane's last. In 5, 9, 5, 5,
    // 5 the fourth goes and the fifth stays as the last, leaving 5, 9, 5, 5; in 5, 5 the second is
    // the last, so nothing goes. Lanes other than Motion are not thinned.
    const Case cases[] = {
        {{5, 5, 5, 9}, LANE_MOTION, true, {5, 9}},
        {{5, 9, 9}, LANE_MOTION, false, {5, 9, 9}},
        {{5, 9, 5, 5, 5}, LANE_MOTION, true, {5, 9, 5, 5}},
        {{5, 5}, LANE_MOTION, false, {5, 5}},
        {{5, 5, 5, 9}, LANE_SIZE, false, {5, 5, 5, 9}},
    };
    for (const Case& c : cases) {
        CAnimTimeline thin;
        thin.AddTrack(3, _T("Dots"));
        thin.EnableLane(3, c.lane, TRUE);
        for (size_t i = 0; i < c.xs.size(); ++i) {
            CKeyFR source;
            source.x = c.xs[i];
            thin.PasteKeyframe(static_cast<int>(i), 3, source, c.lane, FALSE);
        }
        EXPECT_EQ(thin.RemoveDuplicates(3, c.lane), c.removed) << ::testing::PrintToString(c.xs);
        Ints xs;
        for (int i = 0; i < thin.GetKeyframeCount(3, c.lane); ++i) xs.push_back(thin.GetTrack(3)->GetKeyframe(i, c.lane)->x);
        EXPECT_EQ(xs, c.remaining) << ::testing::PrintToString(c.xs);
    }
}

TEST_F(AnimTimelineTest, SettingAnEasingRestartsTheClipWhereTheTextureIs)
{
    // The clip begins at frame 0 with frame-file frame 4, so at frame 20 it shows 24. That is the
    // value the new clip has to start from if the texture is not to jump.
    Key(0, LANE_MOTION)->clipFrameFileStart = 4;
    track->UpdateClips();
    CKeyFR* key = Key(20, LANE_MOTION);
    std::array<BYTE, CMotionProfile::kTableSize> table{};
    key->profile.SetTable(table.data());

    // The easing goes to the first keyframe at or after the frame, here 20 for 15. A Jump makes
    // that keyframe start a clip of its own, which the keyframe at 30 then belongs to, and the
    // custom curve is dropped.
    EXPECT_TRUE(timeline.SetEasing(EASE_JUMP, kObject, 15, LANE_MOTION));
    EXPECT_EQ(key->easing, EASE_JUMP);
    EXPECT_FALSE(key->profile.IsSet());
    EXPECT_EQ(key->clipStart, 20);
    EXPECT_EQ(key->clipFrameFileStart, 24);
    EXPECT_EQ(Key(30, LANE_MOTION)->clipStart, 20);
    EXPECT_EQ(Key(30, LANE_MOTION)->clipFrameFileStart, 24);
    // Nothing lies at or after 31, so no keyframe takes the easing.
    EXPECT_FALSE(timeline.SetEasing(EASE_JUMP, kObject, 31, LANE_MOTION));
    EXPECT_FALSE(timeline.SetEasing(EASE_JUMP, 99, 0, LANE_MOTION));

    CKeyFRList list;
    list.Add(Key(10, LANE_COLOR));
    list.Add(Key(30, LANE_OPACITY));
    // A keyframe that no track holds is passed over: its easing stays linear and the call still
    // succeeds for the others.
    CKeyFR stray;
    list.Add(&stray);
    EXPECT_TRUE(timeline.SetEasingOfList(EASE_BACK_OUT, list));
    EXPECT_EQ(Key(10, LANE_COLOR)->easing, EASE_BACK_OUT);
    EXPECT_EQ(Key(30, LANE_OPACITY)->easing, EASE_BACK_OUT);
    EXPECT_EQ(stray.easing, EASE_LINEAR);
}

TEST_F(AnimTimelineTest, StartOffsetFollowsAMovedClipStart)
{
    CKeyFR* key = Key(20, LANE_MOTION);
    key->easing = EASE_JUMP;
    key->clipFrameFileStart = 5;
    track->UpdateClips();

    struct Case {
        int oldFrame;
        int frameFileStart;
    };
    // The cases build on each other, as the keyframe is not reset. An old frame of -1 or the
    // present frame 20 changes nothing; coming from 15 adds 5 and gives 10; coming from 30 takes
    // 10 away and gives 0. The keyframe at 30 shares the clip and follows each time.
    const Case cases[] = {{-1, 5}, {20, 5}, {15, 10}, {30, 0}};
    for (const Case& c : cases) {
        timeline.AdjustStartOffset(kObject, LANE_MOTION, key, c.oldFrame);
        EXPECT_EQ(key->clipFrameFileStart, c.frameFileStart) << c.oldFrame;
        EXPECT_EQ(Key(30, LANE_MOTION)->clipFrameFileStart, c.frameFileStart) << c.oldFrame;
    }
    timeline.AdjustStartOffset(kObject, LANE_SIZE, key, 10);
    EXPECT_EQ(key->clipFrameFileStart, 0) << "not in that lane";
}

TEST_F(AnimTimelineTest, PruningKeepsOnlyListedTracks)
{
    timeline.AddTrack(2, _T("Two"));
    timeline.AddTrack(3, _T("Three"));
    timeline.AddTrack(0, _T("Orphan"));
    CAnimIdList ids;
    ids.Add(0);
    ids.Add(2);
    timeline.RemoveTracksNotIn(ids);
    EXPECT_EQ(timeline.GetTrackCount(), 1);
    EXPECT_EQ(timeline.GetTrackIndex(2), 0) << "a track with id 0 goes whatever the list holds";
    ids.RemoveAll();
    // With an empty list every track goes, and the fixture's track pointer must not be used after
    // either call.
    timeline.RemoveTracksNotIn(ids);
    EXPECT_EQ(timeline.GetTrackCount(), 0);
}

TEST_F(AnimTimelineTest, FrameRateIsClampedWhenSetAndKeptWhenLoaded)
{
    // Setting holds the rate between 24 and 30, so 10 becomes 24 and 60 becomes 30.
    const std::pair<int, int> rates[] = {{10, 24}, {24, 24}, {27, 27}, {30, 30}, {60, 30}};
    for (const auto& [rate, stored] : rates) {
        timeline.SetFPS(rate);
        EXPECT_EQ(timeline.GetFPS(), stored) << rate;
    }
    Bytes bytes;
    // The integers are the track count, the frame rate, the automatic capture switch and the
    // record's closing 255. A stored rate of 15 is kept although SetFPS would raise it.
    for (int v : {0, 15, 0, 255}) PutInt(bytes, v);
    LoadFromBytes(timeline, bytes);
    EXPECT_EQ(timeline.GetFPS(), 15);
    EXPECT_EQ(timeline.GetFPSAsDouble(), 15.0);
    EXPECT_EQ(timeline.autoCaptureKeyframes, 0);
    EXPECT_EQ(timeline.GetTrackCount(), 0);
}

TEST_F(AnimTimelineTest, ForwardedOperationsFindTheTrack)
{
    // A keyframe moved in every lane counts its moves across lanes.
    int counter = -1;
    // The keyframe object lies in the Motion lane alone, so trying every lane gives one move. It
    // passes the keyframe at 20, which is pushed to 26.
    EXPECT_TRUE(timeline.MoveKeyframe(Key(10, LANE_MOTION), 25, LANE_ALL, MOVE_ALONE, counter));
    EXPECT_EQ(counter, 1);
    EXPECT_EQ(Frames(*track, LANE_MOTION), (Ints{0, 25, 26, 30}));
    EXPECT_EQ(Frames(*track, LANE_SIZE), (Ints{0, 10, 20, 30}));

    // New tracks take the defaults; object id 0 is never flagged.
    timeline.defaultStartsHidden = 0;
    timeline.defaultEndsHidden = 1;
    CKeyFR source;
    // Adding a keyframe to an object without a track creates the track, so the defaults have to be
    // set before this call. The keyframe is at frame 7 of object 5.
    timeline.AddKeyframe(7, 5, _T("Late"), source, LANE_MOTION, CAnimTrack::kTextureTrackKind);
    EXPECT_EQ(timeline.GetStartsHidden(5), 0);
    EXPECT_EQ(timeline.GetEndsHidden(5), 1);
    EXPECT_TRUE(timeline.IsTextureTrack(5));
    EXPECT_EQ(timeline.GetKeyframeCount(5, LANE_MOTION), 1);
    EXPECT_FALSE(timeline.AddTrack(5, _T("Again")));
    EXPECT_FALSE(timeline.SetLockedOnCanvas(0, 1));
    EXPECT_FALSE(timeline.SetLockedOnCanvas(99, 1));
    EXPECT_TRUE(timeline.SetLockedOnCanvas(5, 1));
    EXPECT_EQ(timeline.IsLockedOnCanvas(5), 1);

    EXPECT_EQ(timeline.GetLastFrame(), 30);
    EXPECT_EQ(timeline.GetFirstAnimatedFrame(), 0);
    EXPECT_EQ(timeline.GetObjectLastFrame(5), 7);
    CString name;
    EXPECT_EQ(timeline.GetTrackInfo(1, name), 5);
    EXPECT_EQ(name, CString(_T("Late")));
    EXPECT_EQ(timeline.GetTrackInfo(2, name), 0);
    EXPECT_EQ(timeline.GetTrackLaneCount(0), 6);

    int lane = -1;
    EXPECT_TRUE(timeline.FindKeyframeLane(Key(20, LANE_OPACITY), lane));
    EXPECT_EQ(lane, LANE_OPACITY);
    CKeyFR stray;
    // On failure lane is reset to -1 and does not keep the Opacity lane found just before.
    EXPECT_FALSE(timeline.FindKeyframeLane(&stray, lane));
    EXPECT_EQ(lane, -1);
    // Object -1 searches all tracks and lanes, and finds a Color keyframe although lane 0 was
    // passed. With a real object id the lane has to match, so the next call gives -1.
    EXPECT_EQ(timeline.GetKeyframeFrame(-1, 0, Key(20, LANE_COLOR)), 20);
    EXPECT_EQ(timeline.GetKeyframeFrame(kObject, LANE_SIZE, Key(20, LANE_COLOR)), -1);
    EXPECT_TRUE(timeline.DeleteKeyframeObject(Key(20, LANE_COLOR)));
    EXPECT_EQ(timeline.GetKeyframeCount(kObject, LANE_COLOR), 3);

    // Without a track every operation gives its "nothing found" value.
    EXPECT_EQ(timeline.FindKeyframe(0, 99, 0), nullptr);
    EXPECT_EQ(timeline.GetClipStart(0, 99, 0), -1);
    EXPECT_EQ(timeline.GetLaneOfRow(99, 0, name), 0);
    EXPECT_FALSE(timeline.MoveClip(1, 0, 10, 99, 0, 0, counter));
    // The counter is cleared even without a track; it held 1 from the move above.
    EXPECT_EQ(counter, 0);
    EXPECT_FALSE(timeline.DeleteKeyframe(0, 99, 0));
}

// ---- record ----

TEST(AnimTimelineRecordTest, EmptyTimelineGoldenBytes)
{
    Bytes expected;
    // An empty timeline stores no tracks, the default rate of 30, automatic capture on and the
    // closing 255.
    for (int v : {0, 30, 1, 255}) PutInt(expected, v);
    CAnimTimeline timeline;
    EXPECT_EQ(StoredBytes(timeline), expected);
}

TEST(AnimTimelineRecordTest, RoundTripOfAFullTimeline)
{
    CAnimTimeline timeline;
    for (int id : {4, 9}) {
        timeline.AddTrack(id, _T("Object"), 3);
        FillFixtureTrack(*timeline.GetTrack(id));
    }
    timeline.SetFPS(25);
    timeline.autoCaptureKeyframes = 0;
    timeline.SetEndsHidden(9, 1);
    const Bytes stored = StoredBytes(timeline);

    CAnimTimeline loaded;
    // Loading has to replace the contents, not add to them, so this track must be gone afterwards.
    loaded.AddTrack(77, _T("Replaced"));
    LoadFromBytes(loaded, stored);
    EXPECT_EQ(StoredBytes(loaded), stored);
    EXPECT_EQ(loaded.GetTrackCount(), 2);
    EXPECT_EQ(loaded.GetTrackIndex(9), 1);
    EXPECT_EQ(loaded.GetTrack(77), nullptr);
    EXPECT_EQ(loaded.GetEndsHidden(9), 1);
    EXPECT_EQ(loaded.GetFPS(), 25);
    EXPECT_EQ(Frames(*loaded.GetTrack(4), LANE_EFFECT), (Ints{0, 10, 20, 30}));
    CKeyFR a, b;
    // Frame 17 lies between keyframes, so equal results show that easings and neighbouring values
    // came back, beyond what the keyframe positions alone would tell.
    timeline.EvaluateAt(17, 4, a, FALSE);
    loaded.EvaluateAt(17, 4, b, FALSE);
    EXPECT_TRUE(a.IsEqual(b));
}

TEST(AnimTimelineRecordTest, DamagedRecordsRaiseTheArchiveException)
{
    CAnimTimeline timeline;
    CKeyFR source;
    timeline.AddKeyframe(3, 1, _T("One"), source, LANE_MOTION, 1);
    const Bytes good = StoredBytes(timeline);
    // Every cut of the record, down to no bytes at all, has to raise an exception. LoadFailure
    // gives -1 when loading went through, so any other value passes.
    for (size_t length = 0; length < good.size(); ++length) {
        CAnimTimeline loaded;
        EXPECT_NE(LoadFailure(loaded, Bytes(good.begin(), good.begin() + length)), -1) << length;
    }

    // The track count is checked against the bytes that remain.
    for (int32_t count : {-1, 100, 0x7FFFFFFF, INT_MIN}) {
        Bytes damaged;
        PutInt(damaged, count);
        damaged.insert(damaged.end(), good.begin() + 4, good.end());
        CAnimTimeline loaded;
        EXPECT_EQ(LoadFailure(loaded, damaged), CArchiveException::badSchema) << count;
    }
}

}  // namespace anim_timeline_test
