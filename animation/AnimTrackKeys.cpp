// Setting, copying and deleting keyframes, and the lane switches.
#include "animation/AnimTrack.h"

#include "animation/Easing.h"

#include <algorithm>
#include <iterator>

CAnimTrack::CAnimTrack() = default;
CAnimTrack::~CAnimTrack() = default;

// laneIndex picks where the keyframe is stored, laneValue is what a new one gets as its lane, and
// the two differ when SetLaneKeyframe passes LANE_ALL. The returned pointer stays valid through
// the sort, because lanes hold unique_ptrs and SortLane swaps those, not the keyframes.
CKeyFR* CAnimTrack::PlaceKeyframe(int frame, const CKeyFR& source, int laneIndex, int laneValue,
                                  BOOL withProfile)
{
    Lane& lane = lanes[laneIndex];
    CKeyFR* target = FindKeyframe(frame, laneIndex);
    if (target == nullptr) {
        lane.push_back(std::make_unique<CKeyFR>());
        target = lane.back().get();
        target->lane = laneValue;
        target->frame = frame;
        // Set only on creation, so after SetKeyframe has reset it, -1 means that existing
        // keyframes were at most overwritten.
        lastCreatedFrame = frame;
    }
    // A keyframe that is already there keeps the easing that leads into it;
    // a new one starts Linear.
    const int easing = target->easing;
    target->CopyFrom(source, withProfile);
    target->easing = easing;
    // Written again after the copy because source may sit on another frame, as when SplitAt passes
    // the keyframe before the break.
    target->frame = frame;
    target->marked = 1;
    SortLane(laneIndex, 1);
    return target;
}

// LANE_ALL goes to the Motion lane without looking at its switch; a lane named outright must be in
// range and on. On refusal lastFrame and lastLane keep their values.
CKeyFR* CAnimTrack::SetLaneKeyframe(int frame, const CKeyFR& source, int lane, BOOL withProfile)
{
    int laneIndex;
    if (lane == LANE_ALL) {
        laneIndex = LANE_MOTION;
    } else if (lane >= 0 && lane < LANE_COUNT && laneOn[lane]) {
        laneIndex = lane;
    } else {
        return nullptr;
    }
    CKeyFR* target = PlaceKeyframe(frame, source, laneIndex, lane, withProfile);
    lastFrame = frame;
    lastLane = lane;
    return target;
}

// Returns 0 in every case, so the outcome shows only in lastFrame, lastLane and lastCreatedFrame,
// which all stay -1 when the timeline is locked.
int CAnimTrack::SetKeyframe(int frame, const CKeyFR& source, int lane)
{
    lastFrame = lastLane = lastCreatedFrame = -1;
    if (timelineLocked) return 0;
    if (lane == LANE_ALL) {
        SetLaneKeyframe(frame, source, LANE_MOTION, FALSE);
        for (int other : {LANE_SIZE, LANE_COLOR, LANE_OPACITY, LANE_TRANSFORM, LANE_EFFECT}) {
            if (laneOn[other]) PlaceKeyframe(frame, source, other, other, FALSE);
        }
        lastLane = LANE_ALL;
        return 0;
    }
    SetLaneKeyframe(frame, source, lane, FALSE);
    // The Transform and Size lanes move together.
    if (lane == LANE_TRANSFORM && laneOn[LANE_SIZE]) PlaceKeyframe(frame, source, LANE_SIZE, LANE_SIZE, FALSE);
    return 0;
}

// Makes a clip begin right after frame, which must hold a keyframe. With keyframes on 10 and 20, a
// split at 10 adds a copy on 11 that jumps, leaving one clip on 10 and another from 11 to 20.
void CAnimTrack::SplitAt(int frame, int lane)
{
    const int laneIndex = LaneIndex(lane);
    CKeyFR* at = FindKeyframe(frame, laneIndex);
    if (at == nullptr || frame == kNoFrame) return;
    const int next = frame + 1;
    if (CKeyFR* following = FindKeyframe(next, laneIndex)) {
        following->easing = EASE_JUMP;
        // The frame-by-frame texture carries on across the break without a jump.
        if (laneIndex == LANE_MOTION) following->clipFrameFileStart = following->TextureFrameAt(following->frame);
    } else {
        const int textureFrame = at->TextureFrameAt(next);
        // Yields null when the lane is off, which can happen for Motion since it keeps its
        // keyframes then; nothing is split in that case.
        if (CKeyFR* created = SetLaneKeyframe(next, *at, laneIndex, FALSE)) {
            // PlaceKeyframe does not take over the easing of its source, so the jump has to be set
            // after the insert.
            created->easing = EASE_JUMP;
            if (laneIndex == LANE_MOTION) created->clipFrameFileStart = textureFrame;
        }
    }
    // The update inside SortLane ran before the jump was set, so the clips are worked out once
    // more.
    UpdateClips();
}

// Only the frame is held back from the copy. As no frame changes, the lane keeps its order and
// needs no sort.
void CAnimTrack::CopyIntoOthers(Lane& lane, const CKeyFR& source)
{
    for (const auto& keyframe : lane) {
        if (keyframe.get() == &source) continue;
        const int frame = keyframe->frame;
        keyframe->CopyFrom(source, TRUE);
        keyframe->frame = frame;
        keyframe->marked = 1;
    }
}

BOOL CAnimTrack::CopyToLane(int frame, int lane)
{
    CKeyFR* source = FindKeyframe(frame, lane);
    if (source == nullptr) return FALSE;
    CopyIntoOthers(LaneOf(lane), *source);
    return TRUE;
}

// Each lane chooses its own source: the listed keyframe on frame, or else the first listed one in
// lane order. With 0, 10 and 20 in a lane and 10 and 20 listed, frame 20 picks 20 and frame 5
// picks 10.
BOOL CAnimTrack::CopyToLanes(const CKeyFRList& keyframes, int frame)
{
    const auto listed = [&keyframes](CKeyFR* keyframe) { return ListHolds(keyframes, keyframe); };
    BOOL copied = FALSE;
    for (int laneIndex = 0; laneIndex < LANE_COUNT; ++laneIndex) {
        Lane& lane = lanes[laneIndex];
        CKeyFR* source = FindKeyframe(frame, laneIndex);
        if (source == nullptr || !listed(source)) {
            source = nullptr;
            for (const auto& keyframe : lane) {
                if (listed(keyframe.get())) {
                    source = keyframe.get();
                    break;
                }
            }
        }
        if (source == nullptr) continue;
        // A lane holding only its source has nothing to copy into and does not count as copied.
        if (lane.size() > 1) copied = TRUE;
        CopyIntoOthers(lane, *source);
    }
    return copied;
}

void CAnimTrack::RandomizeTextures(int engine)
{
    for (const auto& keyframe : lanes[LANE_COLOR]) keyframe->RandomizeTexture(engine);
}

void CAnimTrack::SetTextureEngine(int engine)
{
    for (const auto& keyframe : lanes[LANE_COLOR]) keyframe->textureEngine = engine;
}

void CAnimTrack::SetTransformEnvelope(BOOL on)
{
    for (const auto& keyframe : lanes[LANE_TRANSFORM]) {
        // Tested before the flag is overwritten, so the envelope is reset only when it goes from
        // on to off.
        if (keyframe->path.envelopeOn && !on) keyframe->path.ResetEnvelope();
        keyframe->path.envelopeOn = on ? 1 : 0;
    }
}

// Borrows the path of the closest earlier keyframe in lane order that has one, or failing that the
// closest later one. A keyframe outside the Transform lane, or a lane without paths, is left as it
// is.
void CAnimTrack::EnsurePath(CKeyFR& keyframe)
{
    if (keyframe.hasPath) return;
    const Lane& lane = lanes[LANE_TRANSFORM];
    const auto own = std::find_if(lane.begin(), lane.end(),
                                  [&keyframe](const auto& k) { return k.get() == &keyframe; });
    if (own == lane.end()) return;
    const auto hasPath = [](const auto& k) { return k->hasPath != 0; };
    // A reverse iterator made from own points at the element before it, so the search starts with
    // the direct predecessor and runs to the front.
    const auto before = std::find_if(std::make_reverse_iterator(own), lane.rend(), hasPath);
    const CKeyFR* lender = nullptr;
    if (before != lane.rend()) {
        lender = before->get();
    } else {
        const auto after = std::find_if(own + 1, lane.end(), hasPath);
        if (after != lane.end()) lender = after->get();
    }
    if (lender == nullptr) return;
    keyframe.path = lender->path;
    keyframe.hasPath = 1;
}

// Switching off any lane but Motion destroys its keyframes: switching it on again gives an empty
// lane, and pointers into it must be dropped.
int CAnimTrack::SetLaneEnabled(int lane, BOOL on)
{
    const int laneIndex = LaneIndex(lane);
    laneOn[laneIndex] = on ? 1 : 0;
    // The Motion lane keeps its keyframes while it is off.
    if (!on && laneIndex != LANE_MOTION) ClearLane(laneIndex);
    return 1;
}

void CAnimTrack::ClearLane(int lane) { LaneOf(lane).clear(); }

BOOL CAnimTrack::DeleteKeyframe(int frame, int lane)
{
    Lane& keys = LaneOf(lane);
    const auto at = std::find_if(keys.begin(), keys.end(),
                                 [frame](const auto& k) { return k->frame == frame; });
    if (at == keys.end()) return FALSE;
    keys.erase(at);
    return TRUE;
}

// Both ends are included, and the result tells whether anything was removed.
BOOL CAnimTrack::DeleteKeyframesInRange(int first, int last, int lane)
{
    Lane& keys = LaneOf(lane);
    const size_t before = keys.size();
    keys.erase(std::remove_if(keys.begin(), keys.end(),
                              [=](const auto& k) { return k->frame >= first && k->frame <= last; }),
               keys.end());
    return keys.size() != before;
}

// Matches by address without reading the keyframe, so a null pointer or one from another lane just
// gives FALSE.
BOOL CAnimTrack::DeleteKeyframeObject(const CKeyFR* keyframe, int lane)
{
    Lane& keys = LaneOf(lane);
    const auto at = std::find_if(keys.begin(), keys.end(),
                                 [keyframe](const auto& k) { return k.get() == keyframe; });
    if (at == keys.end()) return FALSE;
    keys.erase(at);
    return TRUE;
}

// Removes every keyframe on the frame, where DeleteKeyframe stops at the first.
void CAnimTrack::DeleteKeyframesAtFrame(int frame, int lane)
{
    DeleteKeyframesInRange(frame, frame, lane);
}
