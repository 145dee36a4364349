// Edits of the timeline that reach across keyframes or tracks.
#include "animation/AnimTimeline.h"

#include "animation/Easing.h"

#include <algorithm>

// With keyframes at 10 and 25 and frame 25, the distance is 15 and the copy lands on 40. It needs
// a keyframe exactly at the frame and another before it, else nothing changes.
void CAnimTimeline::AddMirrorKeyframe(int objectId, int frame, int lane)
{
    CAnimTrack* track = GetTrack(objectId);
    // INT_MIN is refused because frame - 1 below would overflow.
    if (track == nullptr || frame == INT_MIN) return;
    CKeyFR* before = track->FindKeyframeAtOrBefore(frame - 1, lane);
    const CKeyFR* current = track->FindKeyframe(frame, lane);
    if (before == nullptr || current == nullptr || before == current) return;
    before->marked = 1;
    // Taken in long long, since two int frames can lie further apart than an int holds;
    // OffsetFrame then clamps the target.
    const long long distance = static_cast<long long>(current->frame) - before->frame;
    track->SetKeyframe(CAnimTrack::OffsetFrame(current->frame, distance), *before, lane);
}

// With keyframes at 10 and 30, frame 20 or 30 copies from 10 into 30. Only values change, so the
// lane needs no sort.
void CAnimTimeline::CopyFromLeftKeyframe(int objectId, int frame, int what)
{
    CAnimTrack* track = GetTrack(objectId);
    if (track == nullptr || frame == INT_MIN) return;
    const int lane = what == 1 ? LANE_SIZE : LANE_MOTION;
    const CKeyFR* left = track->FindKeyframeAtOrBefore(frame - 1, lane);
    CKeyFR* right = track->FindKeyframeAtOrAfter(frame, lane);
    if (left == nullptr || right == nullptr) return;
    if (lane == LANE_SIZE) {
        right->width = left->width;
        right->height = left->height;
    } else {
        right->x = left->x;
        right->y = left->y;
    }
}

// Each inner keyframe is compared with the last one kept, not with its neighbour: values A A A B B
// lose the second and third A, and the final B stays as the lane's end.
BOOL CAnimTimeline::RemoveDuplicates(int objectId, int lane)
{
    CAnimTrack* track = GetTrack(objectId);
    if (track == nullptr || lane != LANE_MOTION) return FALSE;
    const int count = track->GetKeyframeCount(LANE_MOTION);
    if (count < 3) return FALSE;
    const CKeyFR* reference = track->GetKeyframe(0, LANE_MOTION);
    // Gathered first and deleted afterwards, because deleting inside the loop would shift the
    // indexes it walks by.
    CKeyFRList doomed;
    for (int i = 1; i < count - 1; ++i) {
        CKeyFR* keyframe = track->GetKeyframe(i, LANE_MOTION);
        if (keyframe->IsEqual(*reference)) {
            doomed.Add(keyframe);
        } else {
            reference = keyframe;
        }
    }
    for (INT_PTR i = 0; i < doomed.GetSize(); ++i) track->DeleteKeyframeObject(doomed[i], LANE_MOTION);
    return !doomed.IsEmpty();
}

void CAnimTimeline::ApplyEasing(CAnimTrack& track, CKeyFR& keyframe, int lane, int easing)
{
    keyframe.profile.Clear();
    keyframe.easing = easing;
    if (lane != LANE_MOTION) return;
    // A new clip starts where the texture has got to, so it plays on without a jump.
    keyframe.clipFrameFileStart = keyframe.TextureFrameAt(keyframe.frame);
    // Must follow the easing change: a Jump keyframe begins a clip, so setting or clearing that
    // easing splits or joins clips.
    track.UpdateClips();
}

BOOL CAnimTimeline::SetEasing(int easing, int objectId, int frame, int lane)
{
    CAnimTrack* track = GetTrack(objectId);
    if (track == nullptr) return FALSE;
    // A segment is eased by its later keyframe, so frame 15 between keyframes at 10 and 20 changes
    // the one at 20.
    CKeyFR* keyframe = track->FindKeyframeAtOrAfter(frame, lane);
    if (keyframe == nullptr) return FALSE;
    // LaneIndex turns an out-of-range lane into Motion, so ApplyEasing's Motion test sees the lane
    // really searched.
    ApplyEasing(*track, *keyframe, CAnimTrack::LaneIndex(lane), easing);
    return TRUE;
}

BOOL CAnimTimeline::SetEasingOfList(int easing, const CKeyFRList& keyframes)
{
    for (INT_PTR i = 0; i < keyframes.GetSize(); ++i) {
        int lane = -1;
        // Keyframes that no track holds are skipped, and the result is still TRUE.
        if (CAnimTrack* track = FindTrackOf(keyframes[i], lane)) ApplyEasing(*track, *keyframes[i], lane, easing);
    }
    return TRUE;
}

void CAnimTimeline::AdjustStartOffset(int objectId, int lane, CKeyFR* keyframe, int oldFrame)
{
    CAnimTrack* track = GetTrack(objectId);
    // Membership is tested before keyframe->frame is read, so a pointer the track does not hold is
    // not dereferenced here.
    if (track == nullptr || oldFrame < 0 || !track->ContainsKeyframe(keyframe, lane) ||
        keyframe->frame == oldFrame) {
        return;
    }
    const long long moved = static_cast<long long>(keyframe->frame) - oldFrame;
    // A move from 10 to 14 raises a start of 3 to 7.
    keyframe->clipFrameFileStart = CAnimTrack::OffsetFrame(keyframe->clipFrameFileStart, moved);
    track->UpdateClips();
}

// Erasing destroys the tracks with their keyframes, so pointers to them become invalid; an empty
// list removes every track.
void CAnimTimeline::RemoveTracksNotIn(const CAnimIdList& objectIds)
{
    // A track with id 0 belongs to no object and goes whatever the list holds.
    tracks.erase(std::remove_if(tracks.begin(), tracks.end(),
                                [&objectIds](const auto& track) {
                                    return track->objectId == 0 || !ListHolds(objectIds, track->objectId);
                                }),
                 tracks.end());
}
