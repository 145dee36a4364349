// Rendering entry of the drawing object: one pass through the stage table of
// the render pipeline (RenderStageTable.cpp).

#include "objects/DrawObject.h"
#include "objects/RenderPipeline.h"

#include <utility>

namespace {
CDrawObject::RenderObserver& Observer()
{
    static CDrawObject::RenderObserver observer;
    return observer;
}
} // namespace

void CDrawObject::SetRenderObserver(RenderObserver observer) { Observer() = std::move(observer); }

bool CDrawObject::HasRenderObserver() { return static_cast<bool>(Observer()); }

void CDrawObject::Render(int mode, CRenderProgress* progress, int live)
{
    if (Observer()) Observer()(*this, mode);
    CRenderPass pass(*this, mode, progress, live);
    RunRenderStages(pass);
}

bool CDrawObject::HasPerspective() const
{
    static const float unit[8] = {0, 1, 0, 1, 0, 0, 1, 1};
    for (int i = 0; i < 8; ++i) {
        if (PerspectiveCorners[i] != unit[i]) return true;
    }
    return false;
}
