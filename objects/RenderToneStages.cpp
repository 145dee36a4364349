// Stages of the render that rework the colours: the 3D texture, a border
// lens's environment and the colour correction.

#include "objects/RenderStages.h"

#include "objects/DrawObject.h"

void Render3DTexture(CRenderPass& pass) { pass.object.Apply3DTexture(); }

void RenderEnvironment(CRenderPass& pass) { pass.object.CalculateEnvironment(pass.Mask(), pass.object.RenderedImage); }

void RenderColorCorrection(CRenderPass& pass) { pass.object.ApplyColorCorrection(); }
