#pragma once
// The document's animation: one track per animated drawing object, found by
// the object's animation id, the frame rate and the auto-capture setting.
// Most operations find the object's track and hand on to it; without a track
// they do nothing and give the "nothing found" value (false, none, 0 or -1).
// Its own work is the evaluation of a track at a frame (AnimTimelineEvaluate.cpp)
// and the edits that reach across keyframes (AnimTimelineEdit.cpp).
//
// Record (no version):
//   int32 track count n, n track records in list order, int32 frame rate,
//   int32 auto capture, int32 255 (read and not checked).
// The defaults for new tracks and the view window are not stored.

#include "animation/AnimTrack.h"
#include "platform/gdi/GdiTypes.h"

#include <memory>
#include <vector>

class CArchive;

typedef CArray<int, int> CAnimIdList;

class CAnimTimeline {
public:
    static constexpr int kEndMarker = 255;
    static constexpr int kMinFPS = 24;
    static constexpr int kMaxFPS = 30;
    // Visibility alpha of the ghost frame just after a track's last keyframe.
    static constexpr double kGhostAlpha = 0.2;

    CAnimTimeline();
    ~CAnimTimeline();
    CAnimTimeline(const CAnimTimeline&) = delete;
    CAnimTimeline& operator=(const CAnimTimeline&) = delete;

    // ---- tracks (AnimTimeline.cpp) ----
    void AddKeyframe(int frame, int objectId, const CString& name, const CKeyFR& source, int lane,
                     int objectKind);
    BOOL AddTrack(int objectId, const CString& name, int objectKind = 0);
    CAnimTrack* GetTrack(int objectId) const;
    int GetTrackIndex(int objectId) const;
    int GetTrackCount() const { return static_cast<int>(tracks.size()); }
    int GetTrackInfo(int index, CString& name) const;
    int GetTrackLaneCount(int index) const;
    BOOL RemoveTrack(int objectId);
    void RemoveAll();
    // Deletes every track whose object id is not listed, and every track with id 0.
    void RemoveTracksNotIn(const CAnimIdList& objectIds);

    // ---- edits handed on to the track (AnimTimeline.cpp) ----
    BOOL PasteKeyframe(int frame, int objectId, const CKeyFR& source, int lane, BOOL withProfile);
    // lane LANE_ALL tries every lane of every track.
    BOOL MoveKeyframe(CKeyFR* keyframe, int frame, int lane, int moveMode, int& counter);
    BOOL SetKeyframeFrame(CKeyFR* keyframe, int frame, int& counter);
    BOOL MoveClip(int delta, int firstFrame, int lastFrame, int objectId, int lane, int moveMode,
                  int& counter);
    void SplitAt(int objectId, int frame, int lane);
    BOOL CopyToLane(int objectId, int frame, int lane);
    BOOL CopyToLanes(const CKeyFRList& keyframes, int frame);
    BOOL DeleteKeyframe(int frame, int objectId, int lane);
    BOOL DeleteKeyframesInRange(int firstFrame, int lastFrame, int objectId, int lane);
    BOOL DeleteKeyframeObject(const CKeyFR* keyframe);
    void RandomizeTextures(int objectId, int engine);
    void SetTextureEngine(int objectId, int engine);
    void SetTransformEnvelope(int objectId, BOOL on);
    int EnableLane(int objectId, int lane, BOOL on);
    int IsLaneEnabled(int objectId, int lane) const;
    BOOL SetStartsHidden(int objectId, int value);
    BOOL SetEndsHidden(int objectId, int value);
    BOOL SetLockedOnCanvas(int objectId, int value);
    BOOL SetTimelineLocked(int objectId, int value);
    int GetStartsHidden(int objectId) const;
    int GetEndsHidden(int objectId) const;
    int IsLockedOnCanvas(int objectId) const;
    int IsTimelineLocked(int objectId) const;
    BOOL IsTextureTrack(int objectId) const;
    BOOL IsClipStart(const CKeyFR* keyframe, int objectId, int lane) const;
    void SetTrackName(int objectId, const CString& name);
    void SetLastEdit(int objectId, int frame, int lane);
    void SortAllLanes(int direction);
    void ReverseAllKeyframes();
    // Kept though nothing calls it: for a caller that holds a keyframe but not its track; easing has its track.
    BOOL UpdateClipsOf(const CKeyFR* keyframe);

    // ---- queries handed on to the track (AnimTimeline.cpp) ----
    CKeyFR* FindKeyframe(int frame, int objectId, int lane) const;
    CKeyFR* FindKeyframeAtOrBefore(int frame, int objectId, int lane) const;
    CKeyFR* FindKeyframeAtOrAfter(int frame, int objectId, int lane) const;
    CKeyFR* FindPreviousKeyframe(int frame, int objectId, int lane) const;
    CKeyFR* FindNextKeyframe(int frame, int objectId, int lane) const;
    CKeyFR* FindKeyframeNear(int frame, int objectId, int lane, int tolerance) const;
    int GetClipStart(int frame, int objectId, int lane) const;
    int GetClipEnd(int frame, int objectId, int lane) const;
    int GetKeyframeCount(int objectId, int lane) const;
    int GetLaneOfRow(int objectId, int row, CString& name) const;
    int GetFirstFrame(int objectId) const;
    int GetObjectLastFrame(int objectId) const;
    // The animation's length: the last frame over all tracks.
    int GetLastFrame() const;
    int GetFirstAnimatedFrame() const;
    int GetEarliestFrame(const CKeyFRList& keyframes) const;
    // objectId -1 looks in every lane of every track.
    int GetKeyframeFrame(int objectId, int lane, const CKeyFR* keyframe) const;
    BOOL FindKeyframeLane(const CKeyFR* keyframe, int& lane) const;
    // objectId -1 selects every track, lane -1 every lane.
    BOOL SelectKeyframes(CKeyFRList& keyframes, int objectId, int lane) const;
    int CollectMarkedKeyframes(CKeyFRList& keyframes);
    int GetFPS() const { return fps; }
    double GetFPSAsDouble() const { return fps; }
    // Kept within 24..30.
    void SetFPS(int rate);

    // ---- evaluation (AnimTimelineEvaluate.cpp) ----
    // Fills the caller's fresh keyframe with the object's state at the frame,
    // lane by lane; false when nothing was found to apply. The ghost flag
    // shows a track that ends hidden faintly one frame after its last keyframe.
    // A Transform keyframe without a path is lent its neighbour's for good.
    BOOL EvaluateAt(int frame, int objectId, CKeyFR& result, BOOL ghost);
    BOOL EvaluateVisibility(const CAnimTrack& track, int frame, CKeyFR& result, BOOL ghost) const;

    // ---- edits across keyframes (AnimTimelineEdit.cpp) ----
    // Sets a copy of the keyframe before the one at the frame as far after it.
    void AddMirrorKeyframe(int objectId, int frame, int lane);
    // what 0: position, 1: size, from the keyframe before the frame into the one at or after it.
    void CopyFromLeftKeyframe(int objectId, int frame, int what);
    // Thins runs of equal Motion keyframes; the first and last always stay.
    BOOL RemoveDuplicates(int objectId, int lane);
    BOOL SetEasing(int easing, int objectId, int frame, int lane);
    BOOL SetEasingOfList(int easing, const CKeyFRList& keyframes);
    // After a keyframe moved from oldFrame: its clip's frame-file start follows it.
    void AdjustStartOffset(int objectId, int lane, CKeyFR* keyframe, int oldFrame);

    void Serialize(CArchive& ar);

    int defaultEndsHidden = 0;
    int defaultStartsHidden = 1;
    int autoCaptureKeyframes = 1;
    HWND viewWindow = nullptr;  // the canvas view's window, tested before the timeline edits

private:
    CAnimTrack* FindTrackOf(const CKeyFR* keyframe, int& lane) const;
    void ApplyEasing(CAnimTrack& track, CKeyFR& keyframe, int lane, int easing);

    std::vector<std::unique_ptr<CAnimTrack>> tracks;
    int fps = 30;
};
