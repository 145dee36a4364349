// Rendering entry of the drawing object. The stages of the pipeline are not
// here yet: until they are, a render only sizes the rendered image to the
// outer box and marks the object rendered, so every caller already goes
// through the one entry the pipeline will fill.

#include "objects/DrawObject.h"

#include <utility>

namespace {
CDrawObject::RenderObserver& Observer()
{
    static CDrawObject::RenderObserver observer;
    return observer;
}
} // namespace

void CDrawObject::SetRenderObserver(RenderObserver observer) { Observer() = std::move(observer); }

void CDrawObject::Render(int mode, CRenderProgress* progress, int live)
{
    (void)progress;
    (void)live;
    if (Observer()) Observer()(*this, mode);
    const int width = GetOuterWidth(), height = GetOuterHeight();
    const bool sizeDiffers =
        RenderedImage.IsEmpty() || RenderedImage.GetWidth() != width || RenderedImage.GetHeight() != height;
    if (width >= 1 && height >= 1 && sizeDiffers) RenderedImage.Create(width, height);
    if (mode == 0) Rendered = 1;
}

bool CDrawObject::HasPerspective() const
{
    static const float unit[8] = {0, 1, 0, 1, 0, 0, 1, 1};
    for (int i = 0; i < 8; ++i) {
        if (PerspectiveCorners[i] != unit[i]) return true;
    }
    return false;
}
