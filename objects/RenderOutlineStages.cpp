// The outline stages of the render: the BEVEL_OUTLINE ridge made from the
// mask before the texture, and the coloured glow after the transparency.

#include "objects/RenderStages.h"

#include "objects/DrawObject.h"

void RenderOutlineMask(CRenderPass& pass)
{
    pass.object.OutlineMask(pass.Mask(), pass.width, pass.height, pass.object.BevelWidth / 3.0);
}

void RenderOutlineGlow(CRenderPass& pass) { pass.object.ApplyOutlineGlow(pass.Mask(), pass.object.RenderedImage); }
