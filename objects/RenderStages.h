#pragma once
// The stages of the render pipeline, in table order (RenderStageTable.cpp).
// Each works on the pass of one render; none is called from anywhere else.

#include "objects/RenderPass.h"

// ---- built (RenderStagesCore.cpp, RenderTextureStage.cpp and the files named below) ----
void RenderStart(CRenderPass& pass);              // clock, wait cursor
void RenderAllocate(CRenderPass& pass);           // mask of 255, image at the render size
void RenderSwatchTest(CRenderPass& pass);         // a colour swatch never takes a pattern
void RenderBuildMask(CRenderPass& pass);          // the coverage mask of the outline
void RenderFillColour(CRenderPass& pass);
void RenderGeneratedTexture(CRenderPass& pass);
void RenderColourSwatch(CRenderPass& pass);
void RenderBumpGrey(CRenderPass& pass);
void RenderTexture(CRenderPass& pass);            // fill source named by sTextureName
void RenderMultiGradient(CRenderPass& pass);
void RenderFeather(CRenderPass& pass);
void RenderEndEarly(CRenderPass& pass);           // modes 1 and 2: alpha from the mask, done
void RenderPainterlySwitch(CRenderPass& pass);
void RenderPainterlyMasks(CRenderPass& pass);     // shadow mask, shaken and blurred masks
void RenderBitmapLayerStep(CRenderPass& pass);    // painterly fill pass, then the bitmap layer
void RenderPaintLayerSharpen(CRenderPass& pass);
void RenderTransparency(CRenderPass& pass);
void RenderSurfaceLookup(CRenderPass& pass);
void RenderMarkRendered(CRenderPass& pass);
void RenderOpacity(CRenderPass& pass);
void RenderCrop(CRenderPass& pass);
void RenderTiming(CRenderPass& pass);
// bitmap alpha, the bitmap layer and the nine-slice (RenderBitmapStages.cpp)
void RenderBitmapAlpha(CRenderPass& pass);        // bitmap objects: image from the bitmap, mask from its alpha
void RenderBitmapLayer(CRenderPass& pass);        // the bitmap blended over the fill, alpha kept
void RenderSliceMask(CRenderPass& pass);          // nine-slice reshaping of the mask
// transparency profiles (RenderTransparencyStages.cpp)
void RenderTransparencyAlpha(CRenderPass& pass);  // transparency profile written into the alpha
void RenderTransparencyWash(CRenderPass& pass);   // transparency profile washed into the colours
void RenderTranspMaskImage(CRenderPass& pass);
// geometric stages (RenderWarpStages.cpp)
void RenderWarpMask(CRenderPass& pass);           // the mask through the warp grid
void RenderWarpImage(CRenderPass& pass);          // bitmap objects: the image through the warp grid
void RenderPerspective(CRenderPass& pass);        // bitmap and package objects
// bevels (RenderBevelStage.cpp)
void RenderBevel(CRenderPass& pass);              // BevelType's relief, over the mask

// outline ridge and glow (RenderOutlineStages.cpp)
void RenderOutlineMask(CRenderPass& pass);        // BEVEL_OUTLINE: the mask becomes its outline
void RenderOutlineGlow(CRenderPass& pass);
// colours reworked (RenderToneStages.cpp)
void Render3DTexture(CRenderPass& pass);          // the textured picture embossed by its brightness
void RenderEnvironment(CRenderPass& pass);        // border lenses' environment
void RenderColorCorrection(CRenderPass& pass);
// drop effects (RenderDropStages.cpp)
void RenderXRayLayer(CRenderPass& pass);          // EFF_XRAY: the bitmap as an X-ray layer
void RenderDropMask(CRenderPass& pass);           // drop effect image from pass.DropMask()
// lights and surface (RenderLightStages.cpp)
void RenderLights(CRenderPass& pass);
void RenderSurface(CRenderPass& pass);            // with pass.surface
// painterly rendering (RenderPainterlyStages.cpp)
void RenderShakeMask(CRenderPass& pass, BYTE* plane);  // painterly jitter of a mask plane
void RenderPainterlyFill(CRenderPass& pass);      // painterly fill pass before the bitmap layer
void RenderPainterly(CRenderPass& pass);          // the painterly pass over the finished image
