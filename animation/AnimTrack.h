#pragma once
// The animation of one drawing object: six lanes of keyframes, a switch per
// lane, the object's visibility and lock flags, and the edits that work inside
// one track. The container (CAnimTimeline) owns the tracks and evaluates them.
//
// Where an operation takes a lane id, a value outside 1-5 selects the Motion
// lane unless the operation says otherwise. After every operation that ends
// with a sort, a lane is ordered by frame, holds no negative frame and no two
// keyframes at one frame. A clip is a run of a lane's keyframes that begins at
// its first keyframe or at a Jump keyframe (easing 1) and ends before the next
// such keyframe.
//
// Record (no version):
//   int32 object id, string name, six lane records in the order Motion,
//   Color, Size, Opacity, Transform, Effect, int32 switches Motion,
//   Transform, Size, Color, Opacity, Effect, int32 timeline locked, starts
//   hidden, ends hidden, object kind, int32 255 (read and not checked);
// a lane record: int32 count n, n keyframe records in lane order.
// Lanes are not sorted after a load.

#include "objects/KeyFR.h"
#include "platform/framework/Collections.h"
#include "platform/framework/String.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <vector>

class CArchive;

typedef CArray<CKeyFR*, CKeyFR*> CKeyFRList;

// Whether a list of keyframes or ids holds the value.
template <class T, class Arg>
bool ListHolds(const CArray<T, Arg>& list, const T& value)
{
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        if (list[i] == value) return true;
    }
    return false;
}

enum AnimMoveMode {
    MOVE_LINKED = 0,       // Motion carries every lane, Size and Transform carry each other
    MOVE_ALONE = 1,
    MOVE_WHOLE_FRAME = 2,  // every lane moves with the keyframe
};

class CAnimTrack {
public:
    static constexpr int kEndMarker = 255;
    static constexpr int kNoFrame = 0x7FFFFFFF;
    // Nested clip shifts stop after this many levels.
    static constexpr int kMaxShiftDepth = 100;
    // The smallest track record: an id, a one-byte empty name, six lane counts,
    // six switches, four flags and the end marker.
    static constexpr int kMinRecordBytes = 4 + 1 + 6 * 4 + 6 * 4 + 4 * 4 + 4;
    static constexpr int kTextureTrackKind = 100;

    CAnimTrack();
    ~CAnimTrack();

    // The lane a lane id selects: a value outside 1-5 selects Motion.
    static int LaneIndex(int lane) { return lane >= 1 && lane <= 5 ? lane : LANE_MOTION; }
    // frame + delta kept within int: frames read from a file may lie anywhere.
    static int OffsetFrame(int frame, long long delta)
    {
        return static_cast<int>(std::clamp<long long>(frame + delta, INT_MIN, INT_MAX));
    }
    CAnimTrack(const CAnimTrack&) = delete;
    CAnimTrack& operator=(const CAnimTrack&) = delete;

    // ---- setting keyframes and lane switches (AnimTrackKeys.cpp) ----
    // Captures the source into the lane, or into the Motion lane and every
    // other switched-on lane for LANE_ALL; nothing on a locked track. Returns 0.
    int SetKeyframe(int frame, const CKeyFR& source, int lane);
    // Finds or creates the lane's keyframe at the frame and copies the source
    // into it, keeping its easing. None when the lane is switched off or the
    // value is not a lane; LANE_ALL writes the Motion lane whatever its switch.
    CKeyFR* SetLaneKeyframe(int frame, const CKeyFR& source, int lane, BOOL withProfile);
    // Makes the keyframe after the one at the frame a Jump keyframe, creating
    // it one frame later when there is none there.
    void SplitAt(int frame, int lane);
    BOOL CopyToLane(int frame, int lane);
    BOOL CopyToLanes(const CKeyFRList& keyframes, int frame);
    void RandomizeTextures(int engine);
    void SetTextureEngine(int engine);
    void SetTransformEnvelope(BOOL on);
    // Lends a Transform keyframe without a path a copy of the nearest one's,
    // looking towards the lane's start first.
    void EnsurePath(CKeyFR& keyframe);
    // Switching a lane other than Motion off deletes its keyframes. Returns 1.
    int SetLaneEnabled(int lane, BOOL on);
    void ClearLane(int lane);
    BOOL DeleteKeyframe(int frame, int lane);
    BOOL DeleteKeyframesInRange(int firstFrame, int lastFrame, int lane);
    BOOL DeleteKeyframeObject(const CKeyFR* keyframe, int lane);
    // Kept though nothing calls it: the one-frame range delete, for callers that gather doomed keys on a frame.
    void DeleteKeyframesAtFrame(int frame, int lane);

    // ---- moving, clips and sorting (AnimTrackMove.cpp) ----
    BOOL MoveKeyframe(CKeyFR* keyframe, int frame, int lane, int moveMode, int& counter);
    BOOL MoveKeyframeAt(int from, int to, int lane, int& counter);
    void MoveLinkedKeyframes(int from, int to, int sourceLane, int& counter);
    // Moves the keyframe to the target and the keyframes it passes over just
    // beyond it; the caller sorts.
    void MoveKeyframeTo(CKeyFR* keyframe, int target, int lane);
    BOOL SetKeyframeFrame(CKeyFR* keyframe, int frame, int lane, int& counter);
    BOOL MoveClip(int delta, int from, int to, int lane, int moveMode, int& counter);
    void ShiftClip(int delta, int from, int to, int lane, int& counter, int depth = 0);
    void ShiftClipInLane(int delta, int from, int to, int sourceLane, int targetLane, int& counter);
    void ShiftClipAllLanes(int delta, int from, int to, int sourceLane, int& counter);
    // Orders the lane by frame; keyframes on one frame are pushed apart one
    // frame at a time in the direction d (d > 0 later, else earlier).
    void SortLane(int lane, int direction);
    // Recomputes the clip fields of the Motion lane.
    void UpdateClips();
    // The lane's values in reverse order over the same frames.
    void ReverseLane(int lane);
    void ReverseAllLanes();

    // ---- queries (AnimTrackQuery.cpp) ----
    CKeyFR* FindKeyframe(int frame, int lane) const;
    CKeyFR* FindKeyframeAtOrBefore(int frame, int lane) const;
    CKeyFR* FindKeyframeAtOrAfter(int frame, int lane) const;
    CKeyFR* FindPreviousKeyframe(int frame, int lane) const;
    CKeyFR* FindNextKeyframe(int frame, int lane) const;
    CKeyFR* FindKeyframeNear(int frame, int lane, int tolerance) const;
    CKeyFR* GetKeyframe(int index, int lane) const;
    int GetKeyframeCount(int lane) const;
    // lane -1 looks in every lane.
    BOOL ContainsKeyframe(const CKeyFR* keyframe, int lane) const;
    BOOL IsClipStart(const CKeyFR* keyframe, int lane) const;
    int GetClipStart(int frame, int lane) const;
    int GetClipEnd(int frame, int lane) const;
    int GetLaneFirstFrame(int lane) const;
    int GetFirstFrame() const;
    int GetLastFrame() const;
    int GetEarliestFrame(const CKeyFRList& keyframes) const;
    // What the timeline draws for the segment from keyframe i to i + 1.
    int GetSpanInfo(int index, int lane, int& easing, int& nextEasing, int& nextFrame,
                    int& motionOn, int& nextTextureEngine) const;
    int IsLaneEnabled(int lane) const;
    int GetVisibleLaneCount() const;
    // The lane shown in a timeline row; -1 past the last row.
    int GetLaneName(int row, CString& name) const;
    int GetStartsHidden() const { return startsHidden; }
    int GetEndsHidden() const { return endsHidden; }
    BOOL IsTextureTrack() const { return objectKind == kTextureTrackKind; }
    void GetLaneFlags(CKeyFR& keyframe) const;
    // lane < 0 selects every lane, in lane-id order.
    void SelectKeyframes(CKeyFRList& keyframes, int lane) const;
    // Appends every marked keyframe and clears its mark.
    void CollectMarkedKeyframes(CKeyFRList& keyframes);

    // ---- record (AnimTrackRecord.cpp) ----
    void Serialize(CArchive& ar);

    int objectId = -1;
    CString name;
    int lockedOnCanvas = 0;  // read by the view; not stored
    int timelineLocked = 0;  // refuses SetKeyframe, MoveKeyframe, SetKeyframeFrame, MoveClip
    int startsHidden = 1;    // hidden before the first Motion keyframe
    int endsHidden = 0;      // hidden after the last Motion keyframe and before motion breaks
    int lastFrame = -1;      // of the last keyframe set; not stored
    int lastLane = -1;
    int lastCreatedFrame = -1;
    int objectKind = 0;      // 1 Bézier, 3 bitmap, 4 node path, 100 frame-by-frame texture

private:
    using Lane = std::vector<std::unique_ptr<CKeyFR>>;

    Lane& LaneOf(int lane) { return lanes[LaneIndex(lane)]; }
    const Lane& LaneOf(int lane) const { return lanes[LaneIndex(lane)]; }
    // Finds or creates the keyframe at the frame in lane index laneIndex,
    // copies the source into it keeping its easing, marks it and sorts.
    CKeyFR* PlaceKeyframe(int frame, const CKeyFR& source, int laneIndex, int laneValue,
                          BOOL withProfile);
    void CopyIntoOthers(Lane& lane, const CKeyFR& source);
    // Push-moves the first keyframe at "from" to "to" and sorts; true when it moved.
    BOOL MoveKeyframeWithin(int from, int to, int laneIndex, int direction);
    void SerializeLane(CArchive& ar, int laneIndex);

    Lane lanes[LANE_COUNT];  // by lane id
    int laneOn[LANE_COUNT] = {1, 0, 0, 0, 0, 0};
};
