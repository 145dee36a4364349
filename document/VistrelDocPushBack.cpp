// Push-Back objects: their layer is made from the objects below them, with
// the object directly below pushed back, then the object renders over it.

#include "document/PushBack.h"
#include "document/VistrelDoc.h"

#include <algorithm>

namespace {

bool IsPushBack(const CDrawObject& object) { return object.DropType == EFF_XRAY; }

std::vector<CDrawObject*> DrawingOrder(const std::vector<std::unique_ptr<CDrawObject>>& objects)
{
    std::vector<CDrawObject*> list;
    list.reserve(objects.size());
    for (const auto& object : objects) list.push_back(object.get());
    return list;
}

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
    const int index = std::max(0, std::min(n - 2, n - pushBack.DropOffset - 1));
    CDrawObject* below = candidates.back();
    candidates.pop_back();
    candidates.insert(candidates.begin() + index, below);
    std::vector<CDrawObject*> shows;
    for (int i = index; i < n; ++i)
        if (!candidates[size_t(i)]->Hidden && !IsPushBack(*candidates[size_t(i)])) shows.push_back(candidates[size_t(i)]);
    return shows;
}

void CVistrelDoc::RenderPushBackObject(CDrawObject* object, const std::vector<CDrawObject*>* objects)
{
    if (!object) return;
    const CRect outer = object->GetOuterRect();
    const int width = object->GetOuterWidth(), height = object->GetOuterHeight();
    if (width < 1 || height < 1) return;
    object->Bitmap.Create(width, height);
    object->BitmapWidth = width;
    object->BitmapHeight = height;
    object->FlareRect = outer;
    object->FlareDirty = 0;
    const std::vector<CDrawObject*> list = objects ? *objects : DrawingOrder(Objects);
    for (CDrawObject* shown : PushBackShows(*object, list))
        RenderObjectInto(object->Bitmap, shown, outer.left, CanvasSize.cy - outer.bottom, width, height, TRUE);
    object->Render();
}

void CVistrelDoc::RerenderPushBackObjects()
{
    for (const auto& object : Objects)
        if (IsPushBack(*object)) RenderPushBackObject(object.get());
}

void CVistrelDoc::RerenderPushBackObjectsIn(const std::vector<CDrawObject*>& objects)
{
    for (CDrawObject* object : objects)
        if (object && IsPushBack(*object)) RenderPushBackObject(object, &objects);
}
