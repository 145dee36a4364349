// The transparency stages of the render: the object's profile, written into
// the alpha or washed into the colours, and its transparency mask image.

#include "objects/RenderStages.h"

#include "objects/DrawObject.h"

void RenderTransparencyAlpha(CRenderPass& pass) { pass.object.ApplyTransparencyAlpha(pass.Mask()); }

void RenderTransparencyWash(CRenderPass& pass) { pass.object.ApplyTransparencyWash(pass.Mask()); }

void RenderTranspMaskImage(CRenderPass& pass) { pass.object.ApplyTranspMaskImage(pass.Mask()); }
