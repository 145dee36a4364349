// The lens-flare renderer behind the drawing objects' flare layer.

#include "objects/LensFlareLayer.h"

#include "objects/FlareFx.h"

#include <utility>

namespace {
// The function-local static is built on first use, so the hook can be set even while other static
// objects are still being initialised. It starts out empty.
LensFlareRenderer& Replacement()
{
    static LensFlareRenderer renderer;
    return renderer;
}

int RenderWithFlareFx(const CLensFlareRequest& request)
{
    CFlareFx fx;
    fx.SetTarget(request.pixels, request.width, request.height);
    fx.m_rayCount = request.rayCount;
    fx.m_raySharpness = request.rayWidth;
    fx.m_rayAngle = request.rayAngle;
    fx.m_intensity = request.intensity;
    fx.m_blendMode = request.lighten ? 1 : 0;
    // The request's colour reaches only the sparkle; the full flare takes none.
    if (request.sparkle) return fx.RenderSparkle(request.centerX, request.centerY, request.radius, request.color);
    return fx.RenderFlare(request.centerX, request.centerY, request.radius);
}
} // namespace

int RenderLensFlareLayer(const CLensFlareRequest& request)
{
    // An empty std::function tests false, which leads to the built-in renderer.
    if (Replacement()) return Replacement()(request);
    return RenderWithFlareFx(request);
}

void SetLensFlareRenderer(LensFlareRenderer renderer) { Replacement() = std::move(renderer); }
