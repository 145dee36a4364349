#pragma once
// The working state of one render of a drawing object: what the stages of the
// pipeline (RenderPipeline.h) hand on to each other. A pass lives for one call
// of CDrawObject::Render.

#include "platform/framework/PixelMemory.h"
#include "platform/framework/Types.h"

#include <memory>

class CDrawObject;
class CRenderProgress;
class CWaitCursor;

// Slots of CDrawObject::RenderFlags that the stages share.
enum RenderFlagSlot {
    RENDER_FLAG_READBACK_FAILED = 0,  // an enlarged mask could not be read back
    RENDER_FLAG_TEXTURE_SCALE = 1,    // textures and frames follow RenderScale (the Tx choice)
    RENDER_FLAG_PICTURE_SCALE = 2,    // relief and surface pictures follow RenderScale
    // The other re-render choices of a scaled render (1: made again at the scale).
    RENDER_FLAG_SKIN = 3,             // Sk
    RENDER_FLAG_BUMP = 4,             // Bm
    RENDER_FLAG_TRANSPARENCY = 5,     // Tr
};

struct CRenderPass {
    CRenderPass(CDrawObject& object, int mode, CRenderProgress* progress, int live);
    ~CRenderPass();
    CRenderPass(const CRenderPass&) = delete;
    CRenderPass& operator=(const CRenderPass&) = delete;

    // The coverage mask: width × height bytes, top row first (the rendered
    // image's rows run the other way).
    BYTE* Mask() const { return mask.Data(); }
    // The mask the drop effect starts from: the shadow mask when one was taken.
    BYTE* DropMask() const { return hasShadowMask ? shadowMask.Data() : mask.Data(); }

    CDrawObject& object;
    const int mode;  // 0 full, 1 up to the painterly switch, 2 up to feathering
    CRenderProgress* const progress;
    const int live;

    // The render size: the object's outer box.
    int width = 0;
    int height = 0;
    VsPixelBuffer mask;
    VsPixelBuffer shadowMask;
    bool hasShadowMask = false;

    // A texture picture (still or frame) was found by the texture stage.
    bool textured = false;
    // The multi-point gradient already ran inside the texture stage.
    bool gradientApplied = false;
    // Painterly rendering applies to this object (set by the painterly switch).
    bool painterly = false;
    // The surface picture the surface stage works with: 24-bit R, G, B, top
    // row first, owned by the texture registry.
    const BYTE* surface = nullptr;
    int surfaceWidth = 0;
    int surfaceHeight = 0;

    // The warp grid brought to the render size, when the object's own grid
    // has another size: made once per render by the first warp stage.
    std::unique_ptr<float[]> warpField;

    DWORD startTick = 0;
    std::unique_ptr<CWaitCursor> waitCursor;
    // A render mode ended early (or there is nothing to render): only the
    // timing step remains.
    bool finished = false;
};
