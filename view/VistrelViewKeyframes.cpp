// CVistrelView: keyframes of what an edit changed, in animation mode. A
// keyframe holds the object's look now; the timeline keeps one track per
// animated object with six lanes (0 Motion, 1 Size, 2 Transform, 3 Color,
// 4 Opacity, 5 Effect).

#include "view/VistrelView.h"

#include "animation/KeyFR.h"
#include "document/DocumentShell.h"
#include "document/VistrelDoc.h"

namespace {

constexpr int kMotionLane = 0;
constexpr int kSizeLane = 1;
constexpr int kTransformLane = 2;
constexpr int kEffectLane = 5;
constexpr int kEveryLane = 100;
constexpr int kFrameByFrameKind = 100;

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

void CVistrelView::StoreKeyframe(CDrawObject* object, int frame, int lane)
{
    CVistrelDoc* doc = GetDocument();
    if (!doc || !doc->AnimationMode || doc->PackageEditing || !object || object->TimelineTrackId <= 0)
        return;
    if (object->ObjectName.IsEmpty())
        object->ObjectName = object->IsBitmap() ? CString(u"Bitmap") : CString(u"Object");
    const int id = object->TimelineTrackId;
    const int kind = object->FBFID ? kFrameByFrameKind : object->Type;
    CAnimTimeline& timeline = doc->Timeline;
    if (!timeline.GetTrack(id))
        timeline.AddTrack(id, object->ObjectName, kind);
    auto laneOn = [&](int n) { return n == kMotionLane || n == kEveryLane || timeline.IsLaneEnabled(id, n) != 0; };
    // A flare or sparkle has no size of its own to animate: its size goes with its effect.
    const bool rays = object->DropType == EFF_LENSFLARE || object->DropType == EFF_SPARKLE;
    int target = lane;
    if (rays && lane == kSizeLane && !laneOn(kSizeLane))
        target = kEffectLane;
    if (!laneOn(target))
        return;
    CKeyFR key;
    FillKeyframe(key, *object);
    if (laneOn(kTransformLane) && (lane == kTransformLane || lane == kEveryLane) && object->Type == OBJ_BEZIER)
        object->BezierToPolynome(0);
    timeline.AddKeyframe(frame, id, object->ObjectName, key, target, kind);
    if (rays && lane == kSizeLane && target == kSizeLane && laneOn(kEffectLane))
        timeline.AddKeyframe(frame, id, object->ObjectName, key, kEffectLane, kind);
}

void CVistrelView::RecordKeyframes(int lane, int)
{
    CVistrelDoc* doc = GetDocument();
    if (!doc || !doc->AnimationMode || !doc->Timeline.autoCaptureKeyframes || doc->PackageEditing)
        return;
    const int frame = GetDocumentShell().GetTimelineFrame();
    currentFrame = frame;
    if (selectedObjects.empty()) {
        StoreKeyframe(currentObject, frame, lane);
        return;
    }
    for (CDrawObject* object : selectedObjects)
        StoreKeyframe(object, frame, lane);
}
