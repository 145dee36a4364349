#pragma once
// What the targets that load whole projects share: message boxes answer at
// once, and objects render as they load, a large one taking seconds under the
// sanitizers. These targets are about the readers: a render past a megapixel
// ends the input as a refused record would.

#include "fuzz/FuzzSupport.h"

#include "app/VistrelApp.h"
#include "objects/DrawObject.h"

namespace fuzz {

inline void PrepareProjectLoading()
{
    constexpr long long kMaxRenderPixels = 1 << 20;
    static const bool prepared = [] {
        SilenceMessageBoxes();
        CDrawObject::SetRenderObserver([](const CDrawObject& object, int) {
            const CRect box = object.GetOuterRect();
            if (static_cast<long long>(box.Width()) * box.Height() > kMaxRenderPixels) AfxThrowMemoryException();
        });
        // The preview renders the whole canvas, whose size comes from the file.
        GetVistrelApp()->m_bProjectPreview = 0;
        return true;
    }();
    (void)prepared;
}

} // namespace fuzz
