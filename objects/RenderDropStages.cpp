// The drop-effect stages of the render: the X-ray layer and the drop image.

#include "objects/RenderStages.h"

#include "objects/DrawObject.h"

void RenderXRayLayer(CRenderPass& pass) { pass.object.ApplyBitmapLayer(pass.Mask(), 1); }

// The drop reads the shadow mask when the painterly masks took one.
void RenderDropMask(CRenderPass& pass) { pass.object.CreateDropMask(pass.DropMask(), pass.hasShadowMask ? 1 : 0); }
