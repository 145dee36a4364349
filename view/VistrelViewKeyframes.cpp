// CVistrelView: keyframes of what an edit changed, in animation mode. A
// keyframe holds the object's look now; the timeline keeps one track per
// animated object with six lanes (0 Motion, 1 Size, 2 Transform, 3 Color,
// 4 Opacity, 5 Effect).

#include "view/VistrelView.h"

#include "animation/AnimTrack.h"

#include "document/DocumentServices.h"
#include "document/DocumentShellServices.h"
#include "document/VistrelDoc.h"
#include "objects/KeyFR.h"
#include "platform/framework/MessageBox.h"
#include "platform/windowing/Input.h"
#include "platform/windowing/WindowApi.h"

#include <algorithm>

namespace {

constexpr int kMotionLane = 0;
constexpr int kSizeLane = 1;
constexpr int kTransformLane = 2;
constexpr int kEffectLane = 5;
// Passed as a lane, 100 means all lanes at once. The 100 below is a track kind and has nothing to
// do with it.
constexpr int kEveryLane = 100;
constexpr int kFrameByFrameKind = 100;
// "Create Animation Group": packs the selection into one package object.
constexpr UINT kCreateAnimationGroup = 32940;

// Copies every property whatever lane is being written; the lane is chosen later, in AddKeyframe.
// A field left out here would be missing from keyframes of all lanes.
void FillKeyframe(CKeyFR& key, const CDrawObject& object)
{
    const CRect outer = object.GetOuterRect();
    key.x = outer.left;
    key.y = outer.top;
    key.width = outer.Width();
    key.height = outer.Height();
    key.angle = object.IsBitmap() ? object.BitmapAngle : object.RotationAngle;
    key.fillColor = static_cast<int>(object.GetFillColor());
    key.backColor = static_cast<int>(object.BackColor);
    key.gradientAngle = object.GradientAngle;
    key.colorFill = object.ColorFill;
    key.transparency = object.TransparencyValue;
    key.globalOpacity = object.GlobalOpacity;
    key.dropOffset = object.DropOffset;
    key.dropAngle = object.DropAngle;
    key.dropIntensity = object.DropIntensity;
    key.dropColor = static_cast<int>(object.DropColor);
    key.bevelWidth = object.BevelWidth;
    key.bevelIntensity = object.BevelIntensity;
    key.bevelAngle = object.BevelAngle;
}

}  // namespace

// The other methods here write keyframes through this one. It silently does nothing outside
// animation mode, while a package is edited, or for an object without a positive track number;
// giving out numbers is left to the callers.
void CVistrelView::StoreKeyframe(CDrawObject* object, int frame, int lane)
{
    CVistrelDoc* doc = GetDocument();
    if (!doc || !doc->AnimationMode || doc->PackageEditing || !object || object->TimelineTrackId <= 0)
        return;
    // The name labels the track, so an unnamed object gets one first.
    if (object->ObjectName.IsEmpty())
        object->ObjectName = object->IsBitmap() ? CString(u"Bitmap") : CString(u"Object");
    const int id = object->TimelineTrackId;
    // A frame-file object counts as its own kind, whatever its Type.
    const int kind = object->FBFID ? kFrameByFrameKind : object->Type;
    CAnimTimeline& timeline = doc->Timeline;
    if (!timeline.GetTrack(id))
        timeline.AddTrack(id, object->ObjectName, kind);
    // Motion and the all-lanes value always count as on; the other lanes ask the timeline, which
    // is why the track is added first.
    auto laneOn = [&](int n) { return n == kMotionLane || n == kEveryLane || timeline.IsLaneEnabled(id, n) != 0; };
    // A flare or sparkle has no size of its own to animate: its size goes with its effect.
    const bool rays = object->DropType == EFF_LENSFLARE || object->DropType == EFF_SPARKLE;
    int target = lane;
    // With the size lane off, a resize of a flare or sparkle goes to the effect lane; with both
    // off, the check below drops it.
    if (rays && lane == kSizeLane && !laneOn(kSizeLane))
        target = kEffectLane;
    if (!laneOn(target))
        return;
    CKeyFR key;
    FillKeyframe(key, *object);
    // The key is already filled, so it holds the values from before the conversion. This changes
    // the object itself, not just the keyframe.
    if (laneOn(kTransformLane) && (lane == kTransformLane || lane == kEveryLane) && object->Type == OBJ_BEZIER)
        object->BezierToPolynome(0);
    timeline.AddKeyframe(frame, id, object->ObjectName, key, target, kind);
    // With both lanes on, a resize is stored twice, once as size and once as effect.
    if (rays && lane == kSizeLane && target == kSizeLane && laneOn(kEffectLane))
        timeline.AddKeyframe(frame, id, object->ObjectName, key, kEffectLane, kind);
    // Every route to a keyframe (auto-capture after a drag, a nudge or a
    // dialog, an import) shows it at once; the pane keeps its message.
    GetDocumentServices().shell->ShowTimelineLaneChanges();
}

// The automatic route after an edit. A selection takes precedence over the current object, and
// StoreKeyframe skips those without a track number, so an edit alone does not start animating an
// object.
void CVistrelView::RecordKeyframes(int lane, int)
{
    CVistrelDoc* doc = GetDocument();
    if (!doc || !doc->AnimationMode || !doc->Timeline.autoCaptureKeyframes || doc->PackageEditing)
        return;
    const int frame = GetDocumentServices().shell->GetTimelineFrame();
    currentFrame = frame;
    if (selectedObjects.empty()) {
        StoreKeyframe(currentObject, frame, lane);
        return;
    }
    for (CDrawObject* object : selectedObjects)
        StoreKeyframe(object, frame, lane);
}

// Returns 2 when the object was given a new track number and -1 otherwise, so -1 covers both a
// refusal and an object that already had one. With MaxTrackId 7 the new number is 8.
int CVistrelView::AddObjectKeyframe(CDrawObject* object, int frame, int lane)
{
    CVistrelDoc* doc = GetDocument();
    if (!doc || doc->PackageEditing || !object)
        return -1;
    int result = -1;
    if (object->TimelineTrackId <= 0) {
        object->TimelineTrackId = ++doc->MaxTrackId;
        result = 2;
    }
    StoreKeyframe(object, frame, lane);
    return result;
}

void CVistrelView::AddSelectionToTimeline(int frame, int lane)
{
    CVistrelDoc* doc = GetDocument();
    if (!doc)
        return;
    // Holding Ctrl or Shift widens the request to all lanes.
    if (GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_SHIFT) < 0)
        lane = kEveryLane;
    if (!selectedObjects.empty()) {
        // The question comes up only when no selected object has a track; one tracked object is
        // enough to skip it.
        const bool noneTracked = std::none_of(selectedObjects.begin(), selectedObjects.end(),
                                              [](const CDrawObject* o) { return o->TimelineTrackId > 0; });
        if (noneTracked) {
            const int answer = AfxMessageBox(
                u"You are adding GROUP of objects to timeline.\nCreate a single Animated object (Animation Group)?",
                MB_YESNOCANCEL | MB_ICONQUESTION);
            if (answer == IDCANCEL)
                return;
            // SendMessage returns only after the command has run, so the selection and current
            // object must be read after this point, as the code below does.
            if (answer == IDYES && m_hWnd)
                SendMessage(WM_COMMAND, kCreateAnimationGroup, 0);
        }
    }
    // One object gets a keyframe in the lane, or a new track and a keyframe in every lane.
    auto add = [&](CDrawObject* object) {
        if (object->TimelineTrackId > 0) {
            StoreKeyframe(object, frame, lane);
            return false;
        }
        AddObjectKeyframe(object, frame, kEveryLane);
        return true;
    };
    // Remembers whether any object got a new track, which decides the kind of undo state.
    bool newTrack = false;
    if (selectedObjects.empty()) {
        if (!currentObject) {
            GetDocumentServices().shell->SetTimelineText(u"Select Object on Canvas first!");
            return;
        }
        newTrack = add(currentObject);
    } else {
        // add stands first so that it runs for each object; with newTrack first, the short circuit
        // would skip the rest after the first new track.
        for (CDrawObject* object : selectedObjects)
            newTrack = add(object) || newTrack;
    }
    UpdatePanes();
    GetDocumentServices().shell->SetTimelineTarget(doc, currentObject, -1);
    // A new track also changes the object's track number, so the drawing is saved along with the
    // timeline.
    doc->SaveUndoState(newTrack ? CVistrelDoc::UNDO_DRAWING_AND_TIMELINE : CVistrelDoc::UNDO_KEYFRAMES);
    GoToFrame(currentFrame, 0);
}

// When nothing matches, the timeline pane says so and no undo state is saved.
void CVistrelView::DeleteKeyframe(int trackId, int frame, int lane)
{
    CVistrelDoc* doc = GetDocument();
    if (!doc)
        return;
    if (!doc->Timeline.DeleteKeyframe(frame, trackId, lane)) {
        GetDocumentServices().shell->SetTimelineText(u"No Keyframe selected");
        return;
    }
    RefreshAnimatedObjects();
    doc->SaveUndoState(CVistrelDoc::UNDO_KEYFRAMES);
    GetDocumentServices().shell->SetTimelineTarget(doc, currentObject, -1);
}

void CVistrelView::DeleteKeyframes(const CKeyFRList& keyframes)
{
    CVistrelDoc* doc = GetDocument();
    if (!doc)
        return;
    bool removed = false;
    // The deletion stands left of the || so that it is tried for each keyframe, even after one has
    // succeeded.
    for (INT_PTR i = 0; i < keyframes.GetSize(); ++i)
        removed = doc->Timeline.DeleteKeyframeObject(keyframes[i]) || removed;
    doc->Timeline.SortAllLanes(0);
    RefreshAnimatedObjects();
    // Sorting and refreshing happen either way, but a call that removed nothing adds no undo step.
    if (removed)
        doc->SaveUndoState(CVistrelDoc::UNDO_KEYFRAMES);
    GetDocumentServices().shell->SetTimelineTarget(doc, currentObject, -1);
}

// Unlike DeleteKeyframe, a range without keyframes ends quietly, with no message.
void CVistrelView::DeleteKeyframesInRange(int firstFrame, int lastFrame, int trackId, int, int lane)
{
    CVistrelDoc* doc = GetDocument();
    if (!doc || !doc->Timeline.DeleteKeyframesInRange(firstFrame, lastFrame, trackId, lane))
        return;
    RefreshAnimatedObjects();
    doc->SaveUndoState(CVistrelDoc::UNDO_KEYFRAMES);
    GetDocumentServices().shell->SetTimelineTarget(doc, currentObject, -1);
}

// Makes no SaveUndoState call of its own, unlike the deletions above.
void CVistrelView::PruneTracksAndRefresh()
{
    CVistrelDoc* doc = GetDocument();
    if (!doc)
        return;
    doc->PruneAnimationTracks();
    RefreshAnimatedObjects();
    GetDocumentServices().shell->SetTimelineTarget(doc, currentObject, -1);
}
