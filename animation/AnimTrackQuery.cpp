// Finding keyframes, clips and the track's extent, and what the timeline shows.
#include "animation/AnimTrack.h"

#include "animation/Easing.h"

#include <algorithm>

namespace {

// Lanes are walked in their stored order, which a loaded file may leave
// unsorted; among keyframes on one frame the later one in that order wins.
template <class Lane, class Better>
CKeyFR* Best(const Lane& keys, Better better)
{
    // better is handed null until it has accepted a keyframe, so each test that looks at best has
    // to allow for that.
    CKeyFR* best = nullptr;
    for (const auto& k : keys) {
        if (better(*k, best)) best = k.get();
    }
    return best;
}

}  // namespace

// Gives the first match in stored order, unlike the searches built on Best, where the last one
// wins.
CKeyFR* CAnimTrack::FindKeyframe(int frame, int lane) const
{
    for (const auto& k : LaneOf(lane)) {
        if (k->frame == frame) return k.get();
    }
    return nullptr;
}

// Keyframes on negative frames are passed over, so a result here is on 0 or later.
CKeyFR* CAnimTrack::FindKeyframeAtOrBefore(int frame, int lane) const
{
    return Best(LaneOf(lane), [frame](const CKeyFR& k, const CKeyFR* best) {
        return k.frame <= frame && k.frame >= 0 && (best == nullptr || k.frame >= best->frame);
    });
}

CKeyFR* CAnimTrack::FindKeyframeAtOrAfter(int frame, int lane) const
{
    return Best(LaneOf(lane), [frame](const CKeyFR& k, const CKeyFR* best) {
        return k.frame >= frame && (best == nullptr || k.frame <= best->frame);
    });
}

// Falls back to the frame itself when nothing lies before it. With keyframes on 0 and 10, asking
// from 10 gives 0 and asking from 0 gives 0 again; null means nothing lies at or before the frame.
CKeyFR* CAnimTrack::FindPreviousKeyframe(int frame, int lane) const
{
    CKeyFR* previous = Best(LaneOf(lane), [frame](const CKeyFR& k, const CKeyFR* best) {
        return k.frame < frame && k.frame >= 0 && (best == nullptr || k.frame >= best->frame);
    });
    return previous != nullptr ? previous : FindKeyframeAtOrBefore(frame, lane);
}

// The mirror of FindPreviousKeyframe: on the last keyframe it returns that same keyframe.
CKeyFR* CAnimTrack::FindNextKeyframe(int frame, int lane) const
{
    CKeyFR* next = Best(LaneOf(lane), [frame](const CKeyFR& k, const CKeyFR* best) {
        return k.frame > frame && (best == nullptr || k.frame <= best->frame);
    });
    return next != nullptr ? next : FindKeyframeAtOrAfter(frame, lane);
}

// The test ignores the best so far, so the last keyframe in the window wins, not the closest. With
// 8 and 11 in the lane, frame 9 and tolerance 2 give 11. The bounds are long long so that they
// cannot overflow.
CKeyFR* CAnimTrack::FindKeyframeNear(int frame, int lane, int tolerance) const
{
    const long long low = static_cast<long long>(frame) - tolerance;
    const long long high = static_cast<long long>(frame) + tolerance;
    return Best(LaneOf(lane), [=](const CKeyFR& k, const CKeyFR*) { return k.frame >= low && k.frame <= high; });
}

// An index out of range gives null, which GetSpanInfo relies on when it asks for the one after the
// last.
CKeyFR* CAnimTrack::GetKeyframe(int index, int lane) const
{
    const Lane& keys = LaneOf(lane);
    if (index < 0 || static_cast<size_t>(index) >= keys.size()) return nullptr;
    return keys[static_cast<size_t>(index)].get();
}

int CAnimTrack::GetKeyframeCount(int lane) const { return static_cast<int>(LaneOf(lane).size()); }

// A negative lane means all lanes. Only addresses are compared, so the keyframe itself is not
// read.
BOOL CAnimTrack::ContainsKeyframe(const CKeyFR* keyframe, int lane) const
{
    if (keyframe == nullptr) return FALSE;
    for (int laneIndex = 0; laneIndex < LANE_COUNT; ++laneIndex) {
        if (lane >= 0 && laneIndex != LaneIndex(lane)) continue;
        for (const auto& k : lanes[laneIndex]) {
            if (k.get() == keyframe) return TRUE;
        }
    }
    return FALSE;
}

BOOL CAnimTrack::IsClipStart(const CKeyFR* keyframe, int lane) const
{
    if (!ContainsKeyframe(keyframe, LaneIndex(lane))) return FALSE;
    // front() needs a lane that is not empty, which the check above has established.
    return LaneOf(lane).front().get() == keyframe || keyframe->easing == EASE_JUMP;
}

// Needs a sorted lane, because it stops at the first keyframe past frame. The first keyframe
// starts a clip whatever its easing. With 0, 10, 20 and 30, where 20 jumps, frame 15 gives 0 and
// frame 25 gives 20; before the first keyframe the result is -1.
int CAnimTrack::GetClipStart(int frame, int lane) const
{
    const Lane& keys = LaneOf(lane);
    int start = -1;
    for (size_t i = 0; i < keys.size(); ++i) {
        if (keys[i]->frame > frame) break;
        if (i == 0 || keys[i]->easing == EASE_JUMP) start = keys[i]->frame;
    }
    return start;
}

// Only looks past frame, so a clip's last keyframe gives -1 for its own frame. With 0, 10, 20 and
// 30, where 20 jumps, frame 0 gives 10 and frame 10 gives -1.
int CAnimTrack::GetClipEnd(int frame, int lane) const
{
    int end = -1;
    for (const auto& k : LaneOf(lane)) {
        if (k->frame <= frame) continue;
        if (k->easing == EASE_JUMP) break;
        end = k->frame;
    }
    return end;
}

// An empty lane gives kNoFrame, which has to be above every real frame for the minimum to work.
int CAnimTrack::GetLaneFirstFrame(int lane) const
{
    int first = kNoFrame;
    for (const auto& k : LaneOf(lane)) first = std::min(first, k->frame);
    return first;
}

int CAnimTrack::GetFirstFrame() const
{
    int first = kNoFrame;
    for (int lane = 0; lane < LANE_COUNT; ++lane) first = std::min(first, GetLaneFirstFrame(lane));
    return first == kNoFrame ? 0 : first;
}

// Starts from 0, so a track without keyframes ends on frame 0.
int CAnimTrack::GetLastFrame() const
{
    int last = 0;
    for (const Lane& keys : lanes) {
        for (const auto& k : keys) last = std::max(last, k->frame);
    }
    return last;
}

int CAnimTrack::GetEarliestFrame(const CKeyFRList& keyframes) const
{
    int earliest = kNoFrame;
    for (INT_PTR i = 0; i < keyframes.GetSize(); ++i) {
        // Entries this track does not own, null among them, are dropped before their frame is
        // read.
        if (ContainsKeyframe(keyframes[i], -1)) earliest = std::min(earliest, keyframes[i]->frame);
    }
    return earliest;
}

// The next values stay -1 for the lane's last keyframe. A bad index returns -1 and leaves
// everything but motionOn at -1.
int CAnimTrack::GetSpanInfo(int index, int lane, int& easing, int& nextEasing, int& nextFrame,
                            int& motionOn, int& nextTextureEngine) const
{
    motionOn = laneOn[LANE_MOTION];
    easing = nextEasing = nextFrame = nextTextureEngine = -1;
    const CKeyFR* keyframe = GetKeyframe(index, lane);
    if (keyframe == nullptr) return -1;
    easing = keyframe->easing;
    if (const CKeyFR* next = GetKeyframe(index + 1, lane)) {
        nextEasing = next->easing;
        nextFrame = next->frame;
        nextTextureEngine = next->textureEngine;
    }
    return keyframe->frame;
}

int CAnimTrack::IsLaneEnabled(int lane) const
{
    if (lane == LANE_ALL) return 1;
    return lane >= 0 && lane < LANE_COUNT ? laneOn[lane] : 0;
}

namespace {

// GetLaneName counts through the table, so its order is the order of the timeline's rows.
struct LaneRow {
    int lane;
    const TCHAR* name;
};

// The timeline's rows below Motion, which is always shown.
const LaneRow kSwitchedRows[] = {
    {LANE_SIZE, _T("Size")},       {LANE_TRANSFORM, _T("Transform")}, {LANE_COLOR, _T("Color")},
    {LANE_OPACITY, _T("Opacity")}, {LANE_EFFECT, _T("Effect")},
};

}  // namespace

int CAnimTrack::GetVisibleLaneCount() const
{
    int count = 1;
    for (const LaneRow& row : kSwitchedRows) count += laneOn[row.lane] ? 1 : 0;
    return count;
}

// Rows are numbered over the lanes that are on. With Size off and Transform and Color on, row 1 is
// Transform and row 2 is Color. A row past the last gives -1 and leaves name alone.
int CAnimTrack::GetLaneName(int row, CString& name) const
{
    if (row == 0) {
        name = _T("Motion");
        return LANE_MOTION;
    }
    int shown = 0;
    for (const LaneRow& lane : kSwitchedRows) {
        if (laneOn[lane.lane] && ++shown == row) {
            name = lane.name;
            return lane.lane;
        }
    }
    return -1;
}

void CAnimTrack::GetLaneFlags(CKeyFR& keyframe) const
{
    std::copy(std::begin(laneOn), std::end(laneOn), std::begin(keyframe.laneOn));
}

// Appends to the list without emptying it. The lanes still own the keyframes, so the pointers last
// only as long as those do.
void CAnimTrack::SelectKeyframes(CKeyFRList& keyframes, int lane) const
{
    for (int laneIndex = 0; laneIndex < LANE_COUNT; ++laneIndex) {
        if (lane >= 0 && laneIndex != LaneIndex(lane)) continue;
        for (const auto& k : lanes[laneIndex]) keyframes.Add(k.get());
    }
}

// Clears each mark as it is collected, so a second call adds only what PlaceKeyframe or
// CopyIntoOthers has marked since.
void CAnimTrack::CollectMarkedKeyframes(CKeyFRList& keyframes)
{
    for (const Lane& keys : lanes) {
        for (const auto& k : keys) {
            if (!k->marked) continue;
            keyframes.Add(k.get());
            k->marked = 0;
        }
    }
}
