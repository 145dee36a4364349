// The painterly entries of the render pipeline: the shake of the fill and
// shadow masks, the painterly fill pass before a bitmap layer is laid over
// it, and the painterly pass over the finished picture with the pen.

#include "objects/DrawObject.h"
#include "objects/RenderStages.h"

void RenderShakeMask(CRenderPass& pass, BYTE* plane) { pass.object.ShakeMask(plane, pass.width, pass.height); }

void RenderPainterlyFill(CRenderPass& pass) { pass.object.ApplyPainterly(1, 0); }

void RenderPainterly(CRenderPass& pass)
{
    CDrawObject& o = pass.object;
    // A paint layer already had its fill pass before the bitmap went over it.
    o.ApplyPainterly(o.PaintLayerOn == 0, 1);
}
