#pragma once
// What the document hands its other views through the framework's update
// when one view passes its current object and selection on
// (CVistrelDoc::UpdateOtherViews).

#include "platform/framework/Object.h"

#include <vector>

class CDrawObject;

class COtherViewsHint : public CObject {
public:
    // The update's hint number; the objects stay valid, unlike other updates.
    static constexpr LPARAM kHint = 11;

    COtherViewsHint(CDrawObject* object, const std::vector<CDrawObject*>& objects)
        : m_object(object), m_objects(objects)
    {
    }
    CDrawObject* Object() const { return m_object; }
    const std::vector<CDrawObject*>& Objects() const { return m_objects; }

private:
    CDrawObject* m_object;
    // A copy: the list may be a view's own selection, which making the
    // object current in that view clears.
    std::vector<CDrawObject*> m_objects;
};
