#pragma once
// What the targets that load whole projects share: message boxes answer at
// once, and objects render as they load, a large one taking seconds under the
// sanitizers. These targets are about the readers: a render past a megapixel
// ends the input as a refused record would.

#include "fuzz/FuzzSupport.h"
#include "fuzz/RenderCap.h"

#include "app/VistrelApp.h"
#include "objects/DrawObject.h"

namespace fuzz {

inline void PrepareProjectLoading()
{
    static const bool prepared = [] {
        SilenceMessageBoxes();
        fuzz::LimitRenderSize();
        // The preview renders the whole canvas, whose size comes from the file.
        GetVistrelApp()->m_bProjectPreview = 0;
        return true;
    }();
    (void)prepared;
}

} // namespace fuzz
