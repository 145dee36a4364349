// The geometric stages of the render: the Liquify warp of the mask and of a
// bitmap object's image, and the perspective stage.

#include "objects/RenderStages.h"

#include "objects/DrawObject.h"

namespace {
// The object's grid when it has the render size, else a field resized from
// it for this render only; the object's own grid never changes here.
const float* WarpField(CRenderPass& pass)
{
    const CDrawObject& o = pass.object;
    if (o.WarpGridCols == pass.width && o.WarpGridRows == pass.height) return o.WarpGrid.get();
    if (!pass.warpField) {
        pass.warpField.reset(new float[size_t(pass.width) * size_t(pass.height) * 2]());
        o.WarpByGrid(pass.warpField.get(), pass.width, pass.height);
    }
    return pass.warpField.get();
}
} // namespace

void RenderWarpMask(CRenderPass& pass)
{
    if (pass.width < 1 || pass.height < 1) return;
    CDrawObject::WarpPlaneByGrid(WarpField(pass), pass.Mask(), pass.width, pass.height);
}

void RenderWarpImage(CRenderPass& pass)
{
    if (pass.width < 1 || pass.height < 1) return;
    CDrawObject& o = pass.object;
    o.WarpImageByGrid(WarpField(pass), o.RenderedImage, pass.width, pass.height);
}

void RenderPerspective(CRenderPass& pass) { pass.object.ApplyPerspective(pass.Mask()); }
