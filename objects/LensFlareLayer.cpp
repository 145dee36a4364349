// The lens-flare renderer behind the drawing objects' flare layer.

#include "objects/LensFlareLayer.h"

#include <utility>

namespace {
LensFlareRenderer& Replacement()
{
    static LensFlareRenderer renderer;
    return renderer;
}
} // namespace

int RenderLensFlareLayer(const CLensFlareRequest& request)
{
    if (Replacement()) return Replacement()(request);
    // The bitmap effects' flare renderer is not built yet.
    return 0;
}

void SetLensFlareRenderer(LensFlareRenderer renderer) { Replacement() = std::move(renderer); }
