#pragma once
// Targets whose readers render drawing objects: a large object's render
// takes seconds under the sanitizers, and the targets are about the readers,
// so a render past a megapixel ends the input as if the data were refused.

#include "objects/DrawObject.h"
#include "platform/framework/Exceptions.h"

namespace fuzz {

constexpr long long kMaxRenderPixels = 1 << 20;

inline void LimitRenderSize()
{
    static const bool installed = [] {
        CDrawObject::SetRenderObserver([](const CDrawObject& object, int) {
            const CRect box = object.GetOuterRect();
            if (static_cast<long long>(box.Width()) * box.Height() > kMaxRenderPixels) AfxThrowMemoryException();
        });
        return true;
    }();
    (void)installed;
}

} // namespace fuzz
