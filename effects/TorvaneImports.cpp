// The engine library's exports, bound when the program is loaded.

#include "effects/TorvaneImports.h"

#include "engine/TorvaneApi.h"

namespace {

// The entries are matched to the struct's members by position alone. An export added to or moved
// in TorvaneImports must change place here too, as two neighbours of the same signature would swap
// without an error.
const TorvaneImports kLinked = {
    torvane_ReInitGraph,
    torvane_CleanMemory,
    torvane_IsIS6Static,
    torvane_DeInitializeIS6,
    torvane_LoadNodfx,
    torvane_SetMessages,
    torvane_CreateMultiControl,
    torvane_SetMultiControlLabelColor,
    torvane_UpdateMultiControl,
    torvane_MultiControlLock,
    torvane_ProcessQuickImageNoMT,
    torvane_ProcessFullImage,
    torvane_IsRunning,
    torvane_IsFinalImage,
    torvane_Abort,
    torvane_GetOutputSize,
    torvane_GetOutputBuffer,
    torvane_GetVersion,
};

const TorvaneImports* g_active = &kLinked;

} // namespace

const TorvaneImports& LinkedTorvaneImports()
{
    return kLinked;
}

const TorvaneImports& Torvane()
{
    return *g_active;
}

void SetTorvaneImports(const TorvaneImports* imports)
{
    // The table is not copied, so it must outlive its use.
    g_active = imports ? imports : &kLinked;
}
