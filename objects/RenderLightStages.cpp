// The lights and surface stages of the render.

#include "objects/RenderStages.h"

#include "objects/DrawObject.h"

void RenderLights(CRenderPass& pass) { pass.object.ApplyLights(pass.Mask()); }

void RenderSurface(CRenderPass& pass)
{
    pass.object.ApplySurface(pass.surface, pass.surfaceWidth, pass.surfaceHeight, pass.Mask());
}
