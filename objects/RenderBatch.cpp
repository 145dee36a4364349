#include "objects/RenderBatch.h"

#include "objects/DrawObject.h"
#include "objects/PixelMemo.h"
#include "objects/RenderPipeline.h"
#include "platform/framework/WorkerPool.h"

namespace {
void RenderOne(CDrawObject& object)
{
    CRenderMemoScope memo;  // one per thread: the scope is the thread's own
    object.Render();
}
} // namespace

void CRenderBatch::Add(CDrawObject* object)
{
    if (!object) return;
    if (RendersOnItsOwn(*object)) {
        m_waiting.push_back(object);
        return;
    }
    Flush();
    RenderOne(*object);
}

void CRenderBatch::Flush()
{
    if (m_waiting.empty()) return;
    // One object a band: each render is computed alike wherever it runs, so
    // the pictures never depend on how many threads took part.
    const std::vector<CDrawObject*> waiting = std::move(m_waiting);
    m_waiting.clear();
    CWorkerPool::Shared().ForBands(waiting.size(), 1, [&](size_t first, size_t last) {
        for (size_t i = first; i < last; ++i) RenderOne(*waiting[i]);
    });
}
