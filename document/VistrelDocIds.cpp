// Small services that keep the drawing's cross-references consistent: unique
// object ids (groups and other records name objects by id), group flags and
// rectangles, linked clones that share one bitmap, stored subpictures, the
// other views of the document and the object below another.

#include "document/VistrelDoc.h"

#include "document/ObjectLinks.h"
#include "document/OtherViewsHint.h"

namespace {
// A new id is drawn at most this many times for one object: a generator that
// kept repeating itself must not hang the document.
constexpr int kMaxIdDraws = 1001;
constexpr int kIdLettersAndDigits = 1;
} // namespace

void CVistrelDoc::MakeObjectIdsUnique()
{
    for (size_t i = 0; i < Objects.size(); ++i) {
        CDrawObject& object = *Objects[i];
        int draws = 0;
        for (size_t j = 0; j < Objects.size(); ++j) {
            if (j == i || Objects[j]->ObjectId != object.ObjectId) continue;
            if (++draws > kMaxIdDraws) return;
            object.ObjectId = CDrawObject::MakeRandomId(CDrawObject::kObjectIdLength, kIdLettersAndDigits);
            j = size_t(-1);  // compare the new id with every object again
        }
    }
}

void CVistrelDoc::RecomputeGroups(GroupMembers rule)
{
    for (auto group = Groups.begin(); group != Groups.end();) {
        CRect bounds(0, 0, 0, 0);
        for (int i = 0; i < (*group)->Members.GetSize(); ++i) {
            const CString id = (*group)->GetName(i);
            if (id.IsEmpty()) continue;
            CDrawObject* member = FindObject(id);
            bool drop = false;
            if (rule == GroupMembers::Prune) drop = !member || !member->Lock;
            else if (rule == GroupMembers::Refresh) drop = !member;
            if (drop) {
                (*group)->SetName(i, CString());
                continue;
            }
            if (!member) continue;
            if (rule == GroupMembers::Rebuild) member->Lock = 1;
            const CRect redraw = member->GetRedrawRect();
            bounds.UnionRect(&bounds, &redraw);
        }
        (*group)->Bounds = bounds;
        if (bounds.Width() == 0 || bounds.Height() == 0)
            group = Groups.erase(group);
        else
            ++group;
    }
}

void CVistrelDoc::RebuildGroups() { RecomputeGroups(GroupMembers::Rebuild); }

CRect CVistrelDoc::UpdateClones(CRect& result, CDrawObject* source)
{
    result.SetRectEmpty();
    if (!source || source->Bitmap.IsEmpty() || CloneNumber(*source) == 0) return result;
    for (const auto& each : Objects) {
        CDrawObject& clone = *each;
        if (&clone == source || CloneOfNumber(clone) != CloneNumber(*source)) continue;
        TakeSourceBitmap(clone, *source);
        const CRect covered = clone.GetFullBoundRectFrom(clone.GetRedrawRect());
        result.UnionRect(&result, &covered);
    }
    return result;
}

CRect CVistrelDoc::UpdateAllClones(CRect& result)
{
    result.SetRectEmpty();
    // Sources are collected first: rendering a clone never adds or removes objects,
    // but the walk stays on a list of its own.
    std::vector<CDrawObject*> sources;
    for (const auto& object : Objects) {
        if (CloneNumber(*object) >= 1) sources.push_back(object.get());
    }
    for (CDrawObject* source : sources) {
        CRect covered;
        UpdateClones(covered, source);
        result.UnionRect(&result, &covered);
    }
    return result;
}

void CVistrelDoc::StoreAllSubpictures()
{
    for (const auto& object : Objects) object->StoreCurrentSubpicture();
}

void CVistrelDoc::UpdateOtherViews(CView* sender, CDrawObject* object, const std::vector<CDrawObject*>& objects)
{
    COtherViewsHint hint(object, objects);
    UpdateAllViews(sender, COtherViewsHint::kHint, &hint);
}

CDrawObject* CVistrelDoc::GetObjectBelow(CDrawObject* object) const
{
    if (!object) return nullptr;
    const int index = IndexOf(object);
    if (index <= 0) return object;
    return Objects[size_t(index) - 1].get();
}
