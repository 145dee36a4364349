#pragma once
// A group of drawing objects, selected together. It keeps the ids of its
// members, never pointers, and the rectangle they covered when it was made;
// the document finds the members by id.

#include "platform/framework/Collections.h"
#include "platform/framework/Object.h"
#include "platform/framework/Rect.h"
#include "platform/framework/String.h"

#include <vector>

class CArchive;
class CDrawObject;

class CGroup : public CObject {
public:
    CGroup() = default;
    ~CGroup() override = default;

    // Record: int32 member count, the four int32 edges of Bounds, then the ids.
    void Serialize(CArchive& ar) override;

    // Takes the objects in drawing order: their ids (a later object whose id
    // is already a member gets a fresh one), locks them, unites their redraw
    // rectangles.
    void BuildFromObjects(const std::vector<CDrawObject*>& objects);
    int IsMember(const CString& id) const;
    // An index out of range yields an empty id / changes nothing.
    CString GetName(int index) const;
    void SetName(int index, const CString& id);

    CStringArray Members;
    CRect Bounds{0, 0, 0, 0};
};
