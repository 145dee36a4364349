// The bitmap stages of the render: a bitmap object's image and mask from its
// bitmap, other objects' bitmap laid over their fill, and the nine-slice remap
// of other objects' masks.

#include "objects/RenderStages.h"

#include "objects/DrawObject.h"

void RenderBitmapAlpha(CRenderPass& pass) { pass.object.ApplyBitmapAlpha(pass.Mask(), pass.live); }

void RenderBitmapLayer(CRenderPass& pass)
{
    pass.object.MapBitmapLayer(pass.Mask(), pass.object.RenderedImage, 0, nullptr);
}

void RenderSliceMask(CRenderPass& pass) { pass.object.SliceMask(pass.width, pass.height, pass.Mask(), pass.live); }
