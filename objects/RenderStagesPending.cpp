// Stages of the render pipeline that are not built yet. Each is called from
// its place in the stage table and does nothing for now; the stage's own
// source takes its function out of this file when it lands. Until then an
// object renders as if the setting that calls the stage were off.

#include "objects/RenderStages.h"

#include "objects/DrawObject.h"

void RenderShakeMask(CRenderPass&, BYTE*) {}

void RenderPainterlyFill(CRenderPass&) {}

void RenderPainterly(CRenderPass&) {}
