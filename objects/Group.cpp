/*
 * Builds, saves and loads a list of object ids together with the rectangle around those objects.
 * BuildFromObjects fills both from live objects and changes the objects too, locking them and
 * replacing clashing ids. Serialize writes the list and rectangle or replaces them from an
 * archive. The remaining methods search, read or replace ids by position.
 */
#include "objects/Group.h"

#include "objects/DrawObject.h"
#include "platform/framework/Archive.h"
#include "platform/framework/Exceptions.h"

namespace {
constexpr int kIdLength = 12;
constexpr int kIdLettersAndDigits = 1;
// The shortest stored string: its one-byte length prefix.
constexpr ULONGLONG kMinimumStringBytes = 1;
} // namespace

void CGroup::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(Members.GetSize());
        ar << static_cast<LONG>(Bounds.left) << static_cast<LONG>(Bounds.top) << static_cast<LONG>(Bounds.right)
           << static_cast<LONG>(Bounds.bottom);
        for (INT_PTR i = 0; i < Members.GetSize(); ++i) ar << Members.GetAt(i);
        return;
    }
    Members.RemoveAll();
    LONG count = 0;
    LONG edges[4] = {};
    ar >> count >> edges[0] >> edges[1] >> edges[2] >> edges[3];
    Bounds = CRect(edges[0], edges[1], edges[2], edges[3]);
    // Bounds has been read by now, and an empty group has no ids after it.
    if (count < 1) return;
    // A damaged count must not make the reader allocate or loop beyond the file.
    ar.CheckCount(static_cast<ULONGLONG>(count), kMinimumStringBytes);
    for (LONG i = 0; i < count; ++i) {
        CString id;
        ar >> id;
        Members.Add(id);
    }
}

// Expects a group without members: ids are appended, while Bounds is set from these objects alone.
void CGroup::BuildFromObjects(const std::vector<CDrawObject*>& objects)
{
    CRect united(0, 0, 0, 0);
    for (CDrawObject* object : objects) {
        if (!object) continue;
        // Repeats because a fresh random id could clash as well. The new id is written into the
        // object, so object and list agree.
        while (IsMember(object->ObjectId)) {
            object->ObjectId = CDrawObject::MakeRandomId(kIdLength, kIdLettersAndDigits);
        }
        Members.Add(object->ObjectId);
        object->Lock = 1;
        const CRect redraw = object->GetRedrawRect();
        // While the union is empty the next rectangle replaces it, so the starting point (0, 0)
        // does not stretch the bounds.
        if (united.IsRectEmpty()) {
            united = redraw;
        } else {
            united.UnionRect(&united, &redraw);
        }
    }
    Bounds = united;
}

int CGroup::IsMember(const CString& id) const
{
    for (INT_PTR i = 0; i < Members.GetSize(); ++i) {
        if (Members.GetAt(i) == id) return 1;
    }
    return 0;
}

CString CGroup::GetName(int index) const
{
    if (index < 0 || index >= Members.GetSize()) return CString();
    return Members.GetAt(index);
}

void CGroup::SetName(int index, const CString& id)
{
    if (index < 0 || index >= Members.GetSize()) return;
    Members.SetAt(index, id);
}
