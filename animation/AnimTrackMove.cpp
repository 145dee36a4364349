// Moving keyframes and clips, sorting, clips and reversing.
#include "animation/AnimTrack.h"

#include "animation/Easing.h"

#include <algorithm>
#include <utility>

namespace {

// Equal frames count as forward.
int DirectionOf(long long from, long long to) { return to < from ? -1 : 1; }

}  // namespace

// direction decides which of two keyframes on one frame gives way: the later one moves up if it is
// positive, otherwise the earlier one moves down. Going forward, 5, 5, 6 becomes 5, 6, 7; going
// backward, 3, 4, 4 becomes 2, 3, 4.
void CAnimTrack::SortLane(int lane, int direction)
{
    Lane& keys = LaneOf(lane);
    const size_t n = keys.size();
    // A bubble sort whose passes also push keyframes off a shared frame, so
    // the pushes depend on the order of the visits. A pass that changes
    // nothing leaves every later pass nothing to do, so stopping there gives
    // the result of all n − 1 passes.
    for (size_t pass = 1; pass < n; ++pass) {
        bool changed = false;
        for (size_t i = 0; i + 1 < n; ++i) {
            // The strict comparison keeps keyframes that share a frame in their present order.
            if (keys[i + 1]->frame < keys[i]->frame) {
                std::swap(keys[i], keys[i + 1]);
                changed = true;
            }
            CKeyFR* first = keys[i].get();
            CKeyFR* second = keys[i + 1].get();
            // Negative frames are raised after the swap, so their order still counts: -3 and -1
            // both become 0 and are then pushed apart to 0 and 1 when going forward.
            for (CKeyFR* k : {first, second}) {
                if (k->frame < 0) {
                    k->frame = 0;
                    changed = true;
                }
            }
            if (first->frame == second->frame) {
                CKeyFR* pushed = direction > 0 ? second : first;
                const int frame = std::max(0, OffsetFrame(pushed->frame, direction));
                // A push can be stopped, as at frame 0 going backward, where two keyframes then
                // stay together. It must not count as a change, or the early exit would not be
                // reached.
                if (frame != pushed->frame) {
                    pushed->frame = frame;
                    changed = true;
                }
            }
        }
        if (!changed) break;
    }
    UpdateClips();
}

// Carries the start frame and file start of each clip's first keyframe along to the rest of the
// clip, so the lane must be in order. With 0, 10, 20 and 30, where 20 jumps, clipStart becomes 0,
// 0, 20, 20. A clipFrameFileStart set on a later keyframe of a clip is overwritten here.
void CAnimTrack::UpdateClips()
{
    const Lane& motion = lanes[LANE_MOTION];
    if (motion.empty()) return;
    int start = motion.front()->frame;
    int frameFileStart = motion.front()->clipFrameFileStart;
    for (const auto& keyframe : motion) {
        if (keyframe->easing == EASE_JUMP) {
            start = keyframe->frame;
            frameFileStart = keyframe->clipFrameFileStart;
        }
        keyframe->clipStart = start;
        keyframe->clipFrameFileStart = frameFileStart;
    }
}

// Reverses the keyframes but leaves the set of occupied frames alone: A on 0, B on 10 and C on 15
// become C on 0, B on 10 and A on 15. The gaps are not mirrored.
void CAnimTrack::ReverseLane(int lane)
{
    Lane& keys = LaneOf(lane);
    if (keys.size() < 2) return;
    std::vector<int> frames;
    frames.reserve(keys.size());
    for (const auto& keyframe : keys) frames.push_back(std::max(0, keyframe->frame));
    std::reverse(keys.begin(), keys.end());
    for (size_t i = 0; i < keys.size(); ++i) keys[i]->frame = frames[i];
}

void CAnimTrack::ReverseAllLanes()
{
    for (int lane = 0; lane < LANE_COUNT; ++lane) ReverseLane(lane);
}

// Keyframes between the old and the new frame are pushed ahead of the moved one, not jumped over.
// Moving 0 to 12 in a lane with 0, 5 and 10 puts both others on 13, and the SortLane that has to
// follow spreads them to 13 and 14.
void CAnimTrack::MoveKeyframeTo(CKeyFR* keyframe, int target, int lane)
{
    // A negative target is refused without a word; MoveKeyframe notices by comparing the frame
    // afterwards.
    if (keyframe == nullptr || target < 0 || target == keyframe->frame) return;
    const int origin = keyframe->frame;
    Lane& keys = LaneOf(lane);
    for (auto k = keys.rbegin(); k != keys.rend(); ++k) {
        CKeyFR* other = k->get();
        if (other == keyframe) continue;
        if (target < origin) {
            if (other->frame >= target && other->frame <= origin) other->frame = target - 1;
        } else if (other->frame >= origin && other->frame <= target) {
            other->frame = OffsetFrame(target, 1);
        }
    }
    keyframe->frame = target;
}

// TRUE means that a keyframe was found on from, even if MoveKeyframeTo then refused the target.
BOOL CAnimTrack::MoveKeyframeWithin(int from, int to, int laneIndex, int direction)
{
    CKeyFR* keyframe = FindKeyframe(from, laneIndex);
    if (keyframe == nullptr) return FALSE;
    MoveKeyframeTo(keyframe, to, laneIndex);
    SortLane(laneIndex, direction);
    return TRUE;
}

BOOL CAnimTrack::MoveKeyframeAt(int from, int to, int lane, int& counter)
{
    if (from == to) return FALSE;
    if (!MoveKeyframeWithin(from, to, LaneIndex(lane), DirectionOf(from, to))) return FALSE;
    ++counter;
    return TRUE;
}

// Takes the keyframes on from in the other lanes along to the same target. The source lane is left
// out because its keyframe has already moved, and lanes with nothing on from are passed over.
void CAnimTrack::MoveLinkedKeyframes(int from, int to, int sourceLane, int& counter)
{
    const int source = LaneIndex(sourceLane);
    if (source != LANE_MOTION) MoveKeyframeAt(from, to, LANE_MOTION, counter);
    if (from == to) return;
    for (int lane : {LANE_SIZE, LANE_TRANSFORM, LANE_COLOR, LANE_OPACITY, LANE_EFFECT}) {
        if (lane != source && MoveKeyframeWithin(from, to, lane, DirectionOf(from, to))) ++counter;
    }
}

// counter ends as the number of lanes in which a keyframe moved, but is left untouched when the
// timeline is locked. With MOVE_LINKED, Motion takes all lanes along, Transform and Size take each
// other, and the remaining lanes move alone.
BOOL CAnimTrack::MoveKeyframe(CKeyFR* keyframe, int frame, int lane, int moveMode, int& counter)
{
    if (timelineLocked) return FALSE;
    counter = 0;
    const int laneIndex = LaneIndex(lane);
    if (!ContainsKeyframe(keyframe, laneIndex) || keyframe->frame == frame) return FALSE;
    const int origin = keyframe->frame;
    MoveKeyframeTo(keyframe, frame, laneIndex);
    if (keyframe->frame == origin) return FALSE;
    ++counter;
    const int direction = DirectionOf(origin, frame);
    SortLane(laneIndex, direction);

    // Read again after the sort, which may push keyframes, so that the linked lanes follow to
    // where this one really ended up.
    const int moved = keyframe->frame;
    if (moveMode == MOVE_WHOLE_FRAME || (moveMode == MOVE_LINKED && laneIndex == LANE_MOTION)) {
        MoveLinkedKeyframes(origin, moved, laneIndex, counter);
    } else if (moveMode == MOVE_LINKED && (laneIndex == LANE_TRANSFORM || laneIndex == LANE_SIZE)) {
        const int partner = laneIndex == LANE_TRANSFORM ? LANE_SIZE : LANE_TRANSFORM;
        if (MoveKeyframeWithin(origin, moved, partner, direction)) ++counter;
    }
    return TRUE;
}

// Only writes the frame: nothing is pushed, sorted or updated, so the lane can be out of order
// until the next SortLane.
BOOL CAnimTrack::SetKeyframeFrame(CKeyFR* keyframe, int frame, int lane, int& counter)
{
    if (timelineLocked || !ContainsKeyframe(keyframe, LaneIndex(lane)) || keyframe->frame == frame) return FALSE;
    keyframe->frame = frame;
    ++counter;
    return TRUE;
}

// With clips 0 to 10 and 15 to 20 and a delta of 8, the reach is 18, so the second clip goes to 23
// to 28 before the first goes to 8 to 18. kMaxShiftDepth ends the chain of such calls.
void CAnimTrack::ShiftClip(int delta, int from, int to, int lane, int& counter, int depth)
{
    if (delta == 0) return;
    if (++depth > kMaxShiftDepth) return;
    const int laneIndex = LaneIndex(lane);
    Lane& keys = lanes[laneIndex];

    // A clip in the way moves on first, by the same delta.
    int ownCounter = 0;
    if (delta > 0) {
        // Summed as long long so that a large delta cannot overflow int.
        const long long reach = static_cast<long long>(to) + delta;
        for (const auto& k : keys) {
            if (k->frame > to && k->frame <= reach) {
                // GetClipEnd gives -1 when the clip has no keyframe after this one, and the clip
                // then ends on the frame itself.
                const int end = GetClipEnd(k->frame, laneIndex);
                ShiftClip(delta, k->frame, end == -1 ? k->frame : end, laneIndex, ownCounter, depth);
                // The inner call deals with clips further on. It also re-sorts this very lane, so
                // the walk must not go on.
                break;
            }
        }
    } else {
        const long long reach = static_cast<long long>(from) + delta;
        for (const auto& k : keys) {
            if (k->frame >= reach && k->frame < from) {
                const int start = GetClipStart(k->frame, laneIndex);
                ShiftClip(delta, start == -1 ? k->frame : start, k->frame, laneIndex, ownCounter, depth);
                break;
            }
        }
    }

    bool moved = false;
    for (const auto& k : keys) {
        if (k->frame >= from && k->frame <= to) {
            // A backward shift stops at frame 0, and a clip whose keyframes all stay put is not
            // counted as moved.
            const int frame = std::max(OffsetFrame(k->frame, delta), 0);
            moved = moved || frame != k->frame;
            k->frame = frame;
        }
    }
    SortLane(laneIndex, delta < 0 ? -1 : 1);
    if (moved) ++counter;
}

// Finds the matching clip by overlap. For a range of 10 to 20 and a target clip with keyframes on
// 5 and 25, start is 5 and end is 25, so the whole clip shifts. A lane with no keyframe at or
// before to, or no clip end after from, is skipped.
void CAnimTrack::ShiftClipInLane(int delta, int from, int to, int sourceLane, int targetLane, int& counter)
{
    if (LaneIndex(sourceLane) == LaneIndex(targetLane)) return;
    const int start = GetClipStart(to, targetLane);
    const int end = GetClipEnd(from, targetLane);
    if (start == -1 || end == -1) return;
    ShiftClip(delta, start, end, targetLane, counter);
}

void CAnimTrack::ShiftClipAllLanes(int delta, int from, int to, int sourceLane, int& counter)
{
    for (int lane : {LANE_MOTION, LANE_SIZE, LANE_COLOR, LANE_TRANSFORM, LANE_OPACITY, LANE_EFFECT}) {
        ShiftClipInLane(delta, from, to, sourceLane, lane, counter);
    }
}

// The other lanes are matched against the range as it was before the shift. TRUE means that at
// least one lane moved, which may be a linked one.
BOOL CAnimTrack::MoveClip(int delta, int from, int to, int lane, int moveMode, int& counter)
{
    if (timelineLocked) return FALSE;
    counter = 0;
    const int laneIndex = LaneIndex(lane);
    ShiftClip(delta, from, to, laneIndex, counter);
    if (moveMode == MOVE_WHOLE_FRAME || (moveMode == MOVE_LINKED && laneIndex == LANE_MOTION)) {
        ShiftClipAllLanes(delta, from, to, laneIndex, counter);
    } else if (moveMode == MOVE_LINKED && (laneIndex == LANE_TRANSFORM || laneIndex == LANE_SIZE)) {
        const int partner = laneIndex == LANE_TRANSFORM ? LANE_SIZE : LANE_TRANSFORM;
        ShiftClipInLane(delta, from, to, laneIndex, partner, counter);
    }
    return counter > 0;
}
