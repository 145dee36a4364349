#pragma once
// Helpers of the drawing-object tests: objects placed in a box, a render
// counter, and walking the member table.

#include "objects/DrawObject.h"
#include "objects/DrawObjectMembers.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Counts the renders of every object while it lives.
class RenderCounter {
public:
    RenderCounter()
    {
        CDrawObject::SetRenderObserver([this](const CDrawObject& object, int) {
            ++calls;
            rendered.push_back(&object);
        });
    }
    ~RenderCounter() { CDrawObject::SetRenderObserver(nullptr); }
    RenderCounter(const RenderCounter&) = delete;
    RenderCounter& operator=(const RenderCounter&) = delete;

    int calls = 0;
    std::vector<const CDrawObject*> rendered;
};

// An object of the type with its OUTER box at (x, y) of w x h and the border.
inline std::unique_ptr<CDrawObject> PlacedObject(int type, int x, int y, int w, int h, int border)
{
    auto o = std::make_unique<CDrawObject>();
    o->Type = type;
    if (type == OBJ_BEZIER) o->Bezier.MakeRectangle();
    o->Box.Set(x, y, w, h, border);
    return o;
}

inline std::vector<const CDrawObjectMember*> AllMembers()
{
    size_t count = 0;
    const CDrawObjectMember* members = GetDrawObjectMembers(&count);
    std::vector<const CDrawObjectMember*> out;
    for (size_t i = 0; i < count; ++i) out.push_back(&members[i]);
    return out;
}

// A value for element e of the member at table position i that differs
// from every default and from the values of other members.
inline double DistinctValue(const CDrawObjectMember& m, size_t i, int e)
{
    if (m.storage == DrawMemberStorage::Byte) return double((i * 7 + e) % 200 + 1);
    return 1000.0 + double(i) * 16 + e + (m.storage == DrawMemberStorage::Double ? 0.25 : 0);
}

// Sets every numeric and text member to a distinct value.
inline void FillDistinct(CDrawObject& o)
{
    const auto members = AllMembers();
    for (size_t i = 0; i < members.size(); ++i) {
        const CDrawObjectMember& m = *members[i];
        for (int e = 0; e < m.elements; ++e) m.setNumber(o, e, DistinctValue(m, i, e));
        if (m.setText) m.setText(o, CString(std::string("text of ") + m.label));
    }
}

inline std::vector<double> Numbers(const CDrawObjectMember& m, const CDrawObject& o)
{
    std::vector<double> v;
    for (int e = 0; e < m.elements; ++e) v.push_back(m.getNumber(o, e));
    return v;
}
