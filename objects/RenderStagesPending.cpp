// Stages of the render pipeline that are not built yet. Each is called from
// its place in the stage table and does nothing for now; the stage's own
// source takes its function out of this file when it lands. Until then an
// object renders as if the setting that calls the stage were off.

#include "objects/RenderStages.h"

#include "objects/DrawObject.h"

void RenderOutlineMask(CRenderPass&) {}

void Render3DTexture(CRenderPass&) {}

void RenderShakeMask(CRenderPass&, BYTE*) {}

void RenderXRayLayer(CRenderPass&) {}

void RenderPainterlyFill(CRenderPass&) {}

void RenderEnvironment(CRenderPass&) {}

void RenderOutlineGlow(CRenderPass&) {}

void RenderDropMask(CRenderPass&) {}

void RenderLights(CRenderPass&) {}

void RenderSurface(CRenderPass&) {}

void RenderColorCorrection(CRenderPass&) {}

void RenderPainterly(CRenderPass&) {}
