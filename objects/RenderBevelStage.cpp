// The bevel stage of the render: the kind of BevelType shades the rendered
// image from the mask; the blurred or replaced mask stays the render's mask
// for the drop effect and the lights.

#include "objects/RenderStages.h"

#include "objects/DrawObject.h"

void RenderBevel(CRenderPass& pass) { pass.object.ApplyBevel(pass.Mask(), pass.object.RenderedImage); }
