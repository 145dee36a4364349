// The track list, the operations handed on to a track, and the record.
#include "animation/AnimTimeline.h"

#include "platform/framework/Archive.h"
#include "platform/framework/Exceptions.h"

#include <algorithm>

CAnimTimeline::CAnimTimeline() = default;
CAnimTimeline::~CAnimTimeline() = default;

// ---- tracks ----

BOOL CAnimTimeline::AddTrack(int objectId, const CString& name, int objectKind)
{
    // An object has at most one track. For a known id the existing track keeps its name, kind and
    // flags, and the hidden defaults below apply to new tracks alone.
    if (GetTrack(objectId) != nullptr) return FALSE;
    auto track = std::make_unique<CAnimTrack>();
    track->objectId = objectId;
    track->objectKind = objectKind;
    track->name = name;
    track->startsHidden = defaultStartsHidden;
    track->endsHidden = defaultEndsHidden;
    tracks.push_back(std::move(track));
    return TRUE;
}

void CAnimTimeline::AddKeyframe(int frame, int objectId, const CString& name, const CKeyFR& source,
                                int lane, int objectKind)
{
    // The result is ignored on purpose: FALSE means the track was there already, so GetTrack finds
    // one on the next line in either case.
    AddTrack(objectId, name, objectKind);
    GetTrack(objectId)->SetKeyframe(frame, source, lane);
}

CAnimTrack* CAnimTimeline::GetTrack(int objectId) const
{
    // A linear search in list order. The pointer returned is still owned by the list and dies with
    // its track in RemoveTrack, RemoveAll or a loading Serialize.
    for (const auto& track : tracks) {
        if (track->objectId == objectId) return track.get();
    }
    return nullptr;
}

int CAnimTimeline::GetTrackIndex(int objectId) const
{
    for (size_t i = 0; i < tracks.size(); ++i) {
        if (tracks[i]->objectId == objectId) return static_cast<int>(i);
    }
    return -1;
}

int CAnimTimeline::GetTrackInfo(int index, CString& name) const
{
    // An index out of range returns 0 and leaves name as it was. SetTrackFlag relies on the same
    // rule, that 0 is not the id of an animated object.
    if (index < 0 || index >= GetTrackCount()) return 0;
    const CAnimTrack& track = *tracks[static_cast<size_t>(index)];
    name = track.name;
    return track.objectId;
}

int CAnimTimeline::GetTrackLaneCount(int index) const
{
    if (index < 0 || index >= GetTrackCount()) return 0;
    return tracks[static_cast<size_t>(index)]->GetVisibleLaneCount();
}

BOOL CAnimTimeline::RemoveTrack(int objectId)
{
    const int index = GetTrackIndex(objectId);
    if (index < 0) return FALSE;
    // Destroys the track and closes the gap, so indexes held by callers shift: after removing
    // index 1, the track that was at 2 is found at 1.
    tracks.erase(tracks.begin() + index);
    return TRUE;
}

void CAnimTimeline::RemoveAll() { tracks.clear(); }

// ---- edits handed on to the track ----

BOOL CAnimTimeline::PasteKeyframe(int frame, int objectId, const CKeyFR& source, int lane, BOOL withProfile)
{
    CAnimTrack* track = GetTrack(objectId);
    // Unlike AddKeyframe, pasting does not create a missing track; the caller gets FALSE and
    // nothing changes.
    if (track == nullptr) return FALSE;
    track->SetLaneKeyframe(frame, source, lane, withProfile);
    return TRUE;
}

BOOL CAnimTimeline::MoveKeyframe(CKeyFR* keyframe, int frame, int lane, int moveMode, int& counter)
{
    // Each track move starts a count of its own; the caller gets the sum, so
    // a lane that does not hold the keyframe cannot wipe out an earlier count.
    counter = 0;
    BOOL moved = FALSE;
    for (const auto& track : tracks) {
        int moves = 0;
        // With one given lane the first track that moves the keyframe ends the search, and its
        // count is the result.
        if (lane != LANE_ALL) {
            if (!track->MoveKeyframe(keyframe, frame, lane, moveMode, moves)) continue;
            counter = moves;
            return TRUE;
        }
        // With LANE_ALL the search goes on after a hit, through all lanes of all tracks. Counts of
        // 2 and 3 from two successful moves give 5; the count of a failed move is not added.
        for (int each = 0; each < LANE_COUNT; ++each) {
            if (!track->MoveKeyframe(keyframe, frame, each, moveMode, moves)) continue;
            counter += moves;
            moved = TRUE;
        }
    }
    return moved;
}

BOOL CAnimTimeline::SetKeyframeFrame(CKeyFR* keyframe, int frame, int& counter)
{
    BOOL changed = FALSE;
    for (const auto& track : tracks) {
        for (int lane = 0; lane < LANE_COUNT; ++lane) {
            // The loop does not stop at a hit. Unlike in MoveKeyframe, counter is not set to 0
            // here but goes to the track calls as the caller left it.
            if (track->SetKeyframeFrame(keyframe, frame, lane, counter)) changed = TRUE;
        }
    }
    return changed;
}

BOOL CAnimTimeline::MoveClip(int delta, int firstFrame, int lastFrame, int objectId, int lane, int moveMode,
                             int& counter)
{
    // Set before the lookup, so the caller reads 0 moves when the object has no track.
    counter = 0;
    CAnimTrack* track = GetTrack(objectId);
    return track != nullptr && track->MoveClip(delta, firstFrame, lastFrame, lane, moveMode, counter);
}

void CAnimTimeline::SplitAt(int objectId, int frame, int lane)
{
    if (CAnimTrack* track = GetTrack(objectId)) track->SplitAt(frame, lane);
}

BOOL CAnimTimeline::CopyToLane(int objectId, int frame, int lane)
{
    CAnimTrack* track = GetTrack(objectId);
    return track != nullptr && track->CopyToLane(frame, lane);
}

BOOL CAnimTimeline::CopyToLanes(const CKeyFRList& keyframes, int frame)
{
    // The list may hold keyframes of several objects, so it is offered to all tracks. The result
    // is TRUE even when there are no tracks.
    for (const auto& track : tracks) track->CopyToLanes(keyframes, frame);
    return TRUE;
}

BOOL CAnimTimeline::DeleteKeyframe(int frame, int objectId, int lane)
{
    CAnimTrack* track = GetTrack(objectId);
    if (track == nullptr) return FALSE;
    // The result is kept in a variable because the lane is sorted afterwards, and the sort runs
    // whether or not a keyframe was deleted.
    const BOOL deleted = track->DeleteKeyframe(frame, lane);
    track->SortLane(lane, 1);
    return deleted;
}

BOOL CAnimTimeline::DeleteKeyframesInRange(int firstFrame, int lastFrame, int objectId, int lane)
{
    CAnimTrack* track = GetTrack(objectId);
    if (track == nullptr) return FALSE;
    const BOOL deleted = track->DeleteKeyframesInRange(firstFrame, lastFrame, lane);
    track->SortLane(lane, 1);
    return deleted;
}

BOOL CAnimTimeline::DeleteKeyframeObject(const CKeyFR* keyframe)
{
    BOOL deleted = FALSE;
    for (const auto& track : tracks) {
        for (int lane = 0; lane < LANE_COUNT; ++lane) {
            // Goes through all lanes of all tracks without stopping at a hit, and reports TRUE
            // when at least one of them deleted something.
            if (track->DeleteKeyframeObject(keyframe, lane)) deleted = TRUE;
        }
    }
    return deleted;
}

void CAnimTimeline::RandomizeTextures(int objectId, int engine)
{
    if (CAnimTrack* track = GetTrack(objectId)) track->RandomizeTextures(engine);
}

void CAnimTimeline::SetTextureEngine(int objectId, int engine)
{
    if (CAnimTrack* track = GetTrack(objectId)) track->SetTextureEngine(engine);
}

void CAnimTimeline::SetTransformEnvelope(int objectId, BOOL on)
{
    if (CAnimTrack* track = GetTrack(objectId)) track->SetTransformEnvelope(on);
}

int CAnimTimeline::EnableLane(int objectId, int lane, BOOL on)
{
    CAnimTrack* track = GetTrack(objectId);
    // The track's own answer is handed back; 0 stands for an object without a track.
    return track != nullptr ? track->SetLaneEnabled(lane, on) : 0;
}

int CAnimTimeline::IsLaneEnabled(int objectId, int lane) const
{
    const CAnimTrack* track = GetTrack(objectId);
    return track != nullptr ? track->IsLaneEnabled(lane) : 0;
}

namespace {

// Sets one flag of the object's track; object id 0 is never an animated object.
BOOL SetTrackFlag(CAnimTrack* track, int objectId, int CAnimTrack::*flag, int value)
{
    // The setters below pass the result of GetTrack unchecked, so a null track is an ordinary case
    // here and ends in FALSE.
    if (objectId == 0 || track == nullptr) return FALSE;
    track->*flag = value;
    return TRUE;
}

// Without a track the answer is 0, the same as for a flag that is not set; a caller who must tell
// them apart has to ask GetTrack.
int TrackFlag(const CAnimTrack* track, int CAnimTrack::*flag) { return track != nullptr ? track->*flag : 0; }

}  // namespace

BOOL CAnimTimeline::SetStartsHidden(int objectId, int value)
{
    // The member pointer names the field to write, so the four setters share one check and differ
    // in this argument alone.
    return SetTrackFlag(GetTrack(objectId), objectId, &CAnimTrack::startsHidden, value);
}

BOOL CAnimTimeline::SetEndsHidden(int objectId, int value)
{
    return SetTrackFlag(GetTrack(objectId), objectId, &CAnimTrack::endsHidden, value);
}

BOOL CAnimTimeline::SetLockedOnCanvas(int objectId, int value)
{
    return SetTrackFlag(GetTrack(objectId), objectId, &CAnimTrack::lockedOnCanvas, value);
}

BOOL CAnimTimeline::SetTimelineLocked(int objectId, int value)
{
    return SetTrackFlag(GetTrack(objectId), objectId, &CAnimTrack::timelineLocked, value);
}

int CAnimTimeline::GetStartsHidden(int objectId) const { return TrackFlag(GetTrack(objectId), &CAnimTrack::startsHidden); }
int CAnimTimeline::GetEndsHidden(int objectId) const { return TrackFlag(GetTrack(objectId), &CAnimTrack::endsHidden); }
int CAnimTimeline::IsLockedOnCanvas(int objectId) const { return TrackFlag(GetTrack(objectId), &CAnimTrack::lockedOnCanvas); }
int CAnimTimeline::IsTimelineLocked(int objectId) const { return TrackFlag(GetTrack(objectId), &CAnimTrack::timelineLocked); }

BOOL CAnimTimeline::IsTextureTrack(int objectId) const
{
    const CAnimTrack* track = GetTrack(objectId);
    return track != nullptr && track->IsTextureTrack();
}

BOOL CAnimTimeline::IsClipStart(const CKeyFR* keyframe, int objectId, int lane) const
{
    const CAnimTrack* track = GetTrack(objectId);
    return track != nullptr && track->IsClipStart(keyframe, lane);
}

void CAnimTimeline::SetTrackName(int objectId, const CString& name)
{
    if (CAnimTrack* track = GetTrack(objectId)) track->name = name;
}

void CAnimTimeline::SetLastEdit(int objectId, int frame, int lane)
{
    if (CAnimTrack* track = GetTrack(objectId)) {
        // Frame and lane describe one edit and are stored together; without a track the edit is
        // not remembered.
        track->lastFrame = frame;
        track->lastLane = lane;
    }
}

void CAnimTimeline::SortAllLanes(int direction)
{
    for (const auto& track : tracks) {
        // The direction is handed on unchanged; the delete methods above sort with 1.
        for (int lane = 0; lane < LANE_COUNT; ++lane) track->SortLane(lane, direction);
    }
}

void CAnimTimeline::ReverseAllKeyframes()
{
    for (const auto& track : tracks) track->ReverseAllLanes();
}

CAnimTrack* CAnimTimeline::FindTrackOf(const CKeyFR* keyframe, int& lane) const
{
    // Set first, so a failed search leaves -1 and not the caller's old value. FindKeyframeLane
    // passes this on to its own callers.
    lane = -1;
    for (const auto& track : tracks) {
        for (int each = 0; each < LANE_COUNT; ++each) {
            // The first match wins, in list order of the tracks and then by lane number.
            if (track->ContainsKeyframe(keyframe, each)) {
                lane = each;
                return track.get();
            }
        }
    }
    return nullptr;
}

BOOL CAnimTimeline::UpdateClipsOf(const CKeyFR* keyframe)
{
    // FindTrackOf needs somewhere to put the lane, but the update covers the whole track, so the
    // value is not used.
    int lane = -1;
    CAnimTrack* track = FindTrackOf(keyframe, lane);
    if (track == nullptr) return FALSE;
    track->UpdateClips();
    return TRUE;
}

// ---- queries handed on to the track ----

CKeyFR* CAnimTimeline::FindKeyframe(int frame, int objectId, int lane) const
{
    const CAnimTrack* track = GetTrack(objectId);
    return track != nullptr ? track->FindKeyframe(frame, lane) : nullptr;
}

CKeyFR* CAnimTimeline::FindKeyframeAtOrBefore(int frame, int objectId, int lane) const
{
    const CAnimTrack* track = GetTrack(objectId);
    return track != nullptr ? track->FindKeyframeAtOrBefore(frame, lane) : nullptr;
}

CKeyFR* CAnimTimeline::FindKeyframeAtOrAfter(int frame, int objectId, int lane) const
{
    const CAnimTrack* track = GetTrack(objectId);
    return track != nullptr ? track->FindKeyframeAtOrAfter(frame, lane) : nullptr;
}

CKeyFR* CAnimTimeline::FindPreviousKeyframe(int frame, int objectId, int lane) const
{
    const CAnimTrack* track = GetTrack(objectId);
    return track != nullptr ? track->FindPreviousKeyframe(frame, lane) : nullptr;
}

CKeyFR* CAnimTimeline::FindNextKeyframe(int frame, int objectId, int lane) const
{
    const CAnimTrack* track = GetTrack(objectId);
    return track != nullptr ? track->FindNextKeyframe(frame, lane) : nullptr;
}

CKeyFR* CAnimTimeline::FindKeyframeNear(int frame, int objectId, int lane, int tolerance) const
{
    const CAnimTrack* track = GetTrack(objectId);
    return track != nullptr ? track->FindKeyframeNear(frame, lane, tolerance) : nullptr;
}

int CAnimTimeline::GetClipStart(int frame, int objectId, int lane) const
{
    const CAnimTrack* track = GetTrack(objectId);
    // No track gives -1 and not 0, because 0 is a frame number that a clip can start at.
    return track != nullptr ? track->GetClipStart(frame, lane) : -1;
}

int CAnimTimeline::GetClipEnd(int frame, int objectId, int lane) const
{
    const CAnimTrack* track = GetTrack(objectId);
    return track != nullptr ? track->GetClipEnd(frame, lane) : -1;
}

int CAnimTimeline::GetKeyframeCount(int objectId, int lane) const
{
    const CAnimTrack* track = GetTrack(objectId);
    return track != nullptr ? track->GetKeyframeCount(lane) : 0;
}

int CAnimTimeline::GetLaneOfRow(int objectId, int row, CString& name) const
{
    const CAnimTrack* track = GetTrack(objectId);
    return track != nullptr ? track->GetLaneName(row, name) : 0;
}

int CAnimTimeline::GetFirstFrame(int objectId) const
{
    const CAnimTrack* track = GetTrack(objectId);
    return track != nullptr ? track->GetFirstFrame() : 0;
}

int CAnimTimeline::GetObjectLastFrame(int objectId) const
{
    const CAnimTrack* track = GetTrack(objectId);
    return track != nullptr ? track->GetLastFrame() : 0;
}

int CAnimTimeline::GetLastFrame() const
{
    // Starting from 0 makes 0 the answer for an empty timeline, and the result cannot be negative.
    int last = 0;
    for (const auto& track : tracks) last = std::max(last, track->GetLastFrame());
    return last;
}

int CAnimTimeline::GetFirstAnimatedFrame() const
{
    if (tracks.empty()) return 0;
    // kNoFrame is the start value that std::min replaces with the first frame of a track. The
    // empty list is answered before, so it does not come out as kNoFrame.
    int first = CAnimTrack::kNoFrame;
    for (const auto& track : tracks) first = std::min(first, track->GetFirstFrame());
    return first;
}

int CAnimTimeline::GetEarliestFrame(const CKeyFRList& keyframes) const
{
    int earliest = CAnimTrack::kNoFrame;
    for (const auto& track : tracks) earliest = std::min(earliest, track->GetEarliestFrame(keyframes));
    // kNoFrame means that no track found any of the keyframes. It is turned into 0, so the caller
    // cannot tell this from a keyframe at frame 0.
    return earliest == CAnimTrack::kNoFrame ? 0 : earliest;
}

int CAnimTimeline::GetKeyframeFrame(int objectId, int lane, const CKeyFR* keyframe) const
{
    // Object id -1 means any object, and the lane argument is then ignored. In both branches
    // keyframe->frame is read only after a track has said it holds the keyframe, so an unknown
    // pointer gives -1 without being followed.
    if (objectId == -1) {
        int anyLane = -1;
        return FindTrackOf(keyframe, anyLane) != nullptr ? keyframe->frame : -1;
    }
    const CAnimTrack* track = GetTrack(objectId);
    return track != nullptr && track->ContainsKeyframe(keyframe, lane) ? keyframe->frame : -1;
}

BOOL CAnimTimeline::FindKeyframeLane(const CKeyFR* keyframe, int& lane) const
{
    return FindTrackOf(keyframe, lane) != nullptr;
}

BOOL CAnimTimeline::SelectKeyframes(CKeyFRList& keyframes, int objectId, int lane) const
{
    // Emptied first, so the list holds this selection alone. An object without a track leaves it
    // empty, and the result is still TRUE.
    keyframes.RemoveAll();
    if (objectId != -1) {
        if (const CAnimTrack* track = GetTrack(objectId)) track->SelectKeyframes(keyframes, lane);
        return TRUE;
    }
    for (const auto& track : tracks) track->SelectKeyframes(keyframes, lane);
    return TRUE;
}

int CAnimTimeline::CollectMarkedKeyframes(CKeyFRList& keyframes)
{
    keyframes.RemoveAll();
    // The tracks append to one list in track order, which is why it is emptied once before the
    // loop and not inside it.
    for (const auto& track : tracks) track->CollectMarkedKeyframes(keyframes);
    return static_cast<int>(keyframes.GetSize());
}

void CAnimTimeline::SetFPS(int rate) { fps = std::clamp(rate, kMinFPS, kMaxFPS); }

// ---- record ----

void CAnimTimeline::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // The loading half below reads in exactly this order: track count, tracks, rate, capture
        // flag, end marker. A change here needs the same change there.
        ar << GetTrackCount();
        for (const auto& track : tracks) track->Serialize(ar);
        ar << fps << autoCaptureKeyframes << kEndMarker;
        return;
    }

    // The old tracks go before anything is read, so pointers from GetTrack are stale after a load,
    // and an exception on the way leaves the tracks read up to then.
    RemoveAll();
    int count = 0;
    ar >> count;
    // A damaged count must not create tracks the bytes cannot hold.
    if (count < 0) AfxThrowArchiveException(CArchiveException::badSchema);
    ar.CheckCount(static_cast<ULONGLONG>(count), CAnimTrack::kMinRecordBytes);
    for (int i = 0; i < count; ++i) {
        // The track joins the list before it is read, so the list already owns it if its Serialize
        // throws.
        tracks.push_back(std::make_unique<CAnimTrack>());
        tracks.back()->Serialize(ar);
    }
    // The rate is kept as stored: files made at other rates play at them.
    ar >> fps >> autoCaptureKeyframes;
    int endMarker = 0;
    // Read so that the archive stands behind this record and whatever follows starts at the right
    // byte.
    ar >> endMarker;
}
