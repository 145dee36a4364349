// The drawing exports: the workspace on the host's device context, its
// extent, the whole graph and one node card as pixel buffers, and a label.
// The worker writes the previews, states and times these read and nothing
// locks them, so while a threaded run goes they paint nothing.

#include "engine/TorvaneApi.h"

#include "engine/TorvaneGlobals.h"

using namespace torvane;

namespace {

// The graph when it may be drawn: there is one and no run is going.
CGraphMaster* DrawableGraph()
{
    CGraphMaster* graph = CurrentGraph();
    return graph && !graph->IsRunning() ? graph : nullptr;
}

} // namespace

void torvane_Draw(CDC* dc, int x, int y, CRect clip, float zoom, int plain)
{
    if (CGraphMaster* graph = DrawableGraph())
        graph->DrawWorkspace(dc, x, y, clip, zoom, plain);
}

void torvane_GetDrawSize(int& width, int& height)
{
    const CGraphMaster* graph = CurrentGraph();
    const CSize size = graph ? graph->GetDrawSize() : CSize(0, 0);
    width = size.cx;
    height = size.cy;
}

void torvane_GetDrawFlow(unsigned char* dst, int width, int height)
{
    if (CGraphMaster* graph = DrawableGraph())
        graph->GetDrawFlow(dst, width, height);
}

void torvane_GrabCurrentNode(CDC* dc, unsigned char* dst, int width, int height, unsigned nodeId,
                             unsigned long background, int x, int y)
{
    CGraphMaster* graph = DrawableGraph();
    if (!graph || nodeId > static_cast<unsigned>(CGraphMaster::kMaxNodeId))
        return;
    const int id = nodeId == 0 ? graph->m_mainImageId : static_cast<int>(nodeId);
    graph->GrabNode(dc, dst, width, height, id, static_cast<COLORREF>(background), x, y);
}

void torvane_DrawMessageCHAR(CDC* dc, const wchar_t* text, int x, int y, unsigned long fill, unsigned long textColour)
{
    CGraphMaster::DrawLabel(dc, FromHostText(text), x, y, 0, 0, static_cast<COLORREF>(fill),
                            static_cast<COLORREF>(textColour), 1.0f, 1);
}
