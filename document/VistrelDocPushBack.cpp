// Push-Back objects: their layer is made from the objects below them, with
// the object directly below pushed back, then the object renders over it.

#include "document/ObjectList.h"
#include "document/PushBack.h"
#include "document/VistrelDoc.h"

#include <algorithm>

namespace {

// Builds the layer of each EFF_XRAY object from the objects before it in the list.
// RenderPushBackObject runs the steps in order: PushBackShows picks and reorders the objects,
// ComposePushBackLayer draws them into the object's bitmap, and Render makes the final image from
// it.
bool IsPushBack(const CDrawObject& object) { return object.DropType == EFF_XRAY; }

} // namespace

std::vector<CDrawObject*> PushBackShows(const CDrawObject& pushBack, const std::vector<CDrawObject*>& list)
{
    const CRect area = pushBack.GetOuterRect();
    std::vector<CDrawObject*> candidates;
    for (CDrawObject* object : list) {
        if (object == &pushBack) break;
        CRect overlap;
        const CRect outer = object->GetOuterRect();
        if (!IsPushBack(*object) && overlap.IntersectRect(&outer, &area)) candidates.push_back(object);
    }
    const int n = static_cast<int>(candidates.size());
    if (n < 2 || pushBack.DropOffset <= 0) return {};
    // The topmost candidate moves down by DropOffset places, at least one and at most to the
    // bottom. With A B C D E and an offset of 2, index is 2 and the order A B E C D, so E, C and D
    // are shown.
    const int index = std::max(0, std::min(n - 2, n - pushBack.DropOffset - 1));
    CDrawObject* below = candidates.back();
    candidates.pop_back();
    candidates.insert(candidates.begin() + index, below);
    std::vector<CDrawObject*> shows;
    // Hidden objects are dropped after the reordering, so they still count as places.
    for (int i = index; i < n; ++i)
        if (!candidates[size_t(i)]->Hidden && !IsPushBack(*candidates[size_t(i)])) shows.push_back(candidates[size_t(i)]);
    return shows;
}

void ComposePushBackLayer(CVistrelDoc& document, CDrawObject& pushBack, const std::vector<CDrawObject*>& shows)
{
    const CRect outer = pushBack.GetOuterRect();
    const int width = outer.Width(), height = outer.Height();
    if (width < 1 || height < 1) return;
    pushBack.Bitmap.Create(width, height);
    pushBack.BitmapWidth = width;
    pushBack.BitmapHeight = height;
    pushBack.FlareRect = outer;
    pushBack.FlareDirty = 0;
    for (CDrawObject* shown : shows)
        document.RenderObjectInto(pushBack.Bitmap, shown, outer.left, document.CanvasSize.cy - outer.bottom, width,
                                  height, TRUE);
}

void CVistrelDoc::RenderPushBackObject(CDrawObject* object, const std::vector<CDrawObject*>* objects)
{
    if (!object) return;
    ComposePushBackLayer(*this, *object, PushBackShows(*object, objects ? *objects : ObjectPointers(Objects)));
    object->Render();
}

void CVistrelDoc::RerenderPushBackObjects()
{
    // One pass is enough, as no push-back object enters another's layer.
    for (const auto& object : Objects)
        if (IsPushBack(*object)) RenderPushBackObject(object.get());
}

void CVistrelDoc::RerenderPushBackObjectsIn(const std::vector<CDrawObject*>& objects)
{
    for (CDrawObject* object : objects)
        if (object && IsPushBack(*object)) RenderPushBackObject(object, &objects);
}
