// The workspace picture of the graph: background, saved selection, wires,
// ungrouped nodes, groups, the current node on top and the question box, in
// that order, through a double buffer. Groups are in
// GraphMasterDrawGroups.cpp, labels and node cards in GraphMasterDrawLabels.cpp.

#include "engine/GraphMaster.h"

#include "engine/BezierArrow.h"
#include "engine/GraphMasterDrawSupport.h"
#include "engine/WorkspacePaint.h"
#include "raster/MemDC2.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace torvane {

namespace {

// Paints the node graph back to front, to the screen or into a bitmap, through PaintWorkspace.
// Positions stay in graph units: an offset is added for tests against the clip rectangle, and zoom
// is applied where something is drawn. DrawNodeWires works from the receiving node, so a wire
// belongs to the node it enters. The current node is picked up while nodes and groups are drawn
// and then painted a second time on top. RenderGraphToBitmap runs the same path with decorations
// switched off, and GetDrawFlow copies its result into a caller's buffer.
constexpr COLORREF kWorkspace = RGB(102, 107, 121);
constexpr COLORREF kTagYellow = RGB(227, 175, 0);
constexpr COLORREF kBlack = RGB(0, 0, 0);
// Larger pictures of the whole graph are drawn at a lower zoom: a 3 × buffer
// of a graph as wide as the workspace would take hundreds of megabytes.
constexpr long long kMaxFlowPixels = 1LL << 25;

// The right and bottom edges are built from the left and top ones plus the diameter, so an odd
// size keeps its full width: 9 around x = 50 runs from 46 to 55.
void Disc(CDC* dc, int cx, int cy, int diameter, COLORREF colour)
{
    WorkspacePainter paint(dc);
    paint.NoPen();
    paint.Brush(colour);
    dc->Ellipse(cx - diameter / 2, cy - diameter / 2, cx - diameter / 2 + diameter, cy - diameter / 2 + diameter);
}

} // namespace

// Shared geometry -----------------------------------------------------------------------------

RECT NodeBox(const CGraphNode& node)
{
    // Graph units, with neither offset nor zoom applied.
    return RECT{node.m_x, node.m_y, node.m_x + node.m_width, node.m_y + node.m_height};
}

// An empty r adds nothing and an empty acc is replaced, so callers can start from {0,0,0,0}.
// Without that the origin would join the union: a first node spanning 100 to 180 would give 0 to
// 180.
void UnionInto(RECT& acc, const RECT& r)
{
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    if (acc.right <= acc.left || acc.bottom <= acc.top) {
        acc = r;
        return;
    }
    acc.left = std::min(acc.left, r.left);
    acc.top = std::min(acc.top, r.top);
    acc.right = std::max(acc.right, r.right);
    acc.bottom = std::max(acc.bottom, r.bottom);
}

RECT Inflated(RECT r, int by)
{
    r.left -= by;
    r.top -= by;
    r.right += by;
    r.bottom += by;
    return r;
}

// Adds the offset but no zoom, which puts a graph rectangle in the same units as the clip
// rectangle used by IsVisible.
RECT ToView(RECT r, int ox, int oy)
{
    r.left += ox;
    r.right += ox;
    r.top += oy;
    r.bottom += oy;
    return r;
}

// Touching edges count as visible, unlike in IsInside, where a point on the border is outside.
bool IsVisible(const RECT& r, const RECT& clip)
{
    return r.left <= clip.right && r.top <= clip.bottom && r.right >= clip.left && r.bottom >= clip.top;
}

bool IsInside(POINT p, const RECT& clip)
{
    return clip.left < p.x && p.x < clip.right && clip.top < p.y && p.y < clip.bottom;
}

// The workspace ------------------------------------------------------------------------------

void CGraphMaster::DrawWorkspace(CDC* dc, int ox, int oy, const RECT& clip, float zoom, int plain)
{
    PaintWorkspace(dc, ox, oy, clip, zoom, plain, 1.0);
}

void CGraphMaster::PaintWorkspace(CDC* dc, int ox, int oy, const RECT& clip, float zoom, int plain,
                                  double outputScale)
{
    // The comparison with zero alone would let NaN through, and the casts to int below need finite
    // values.
    if (!dc || !std::isfinite(zoom) || zoom <= 0)
        return;
    // The clip is in unzoomed view units and the buffer in pixels: a clip of 0,0,800,600 at zoom 2
    // needs 1600 by 1200.
    const CRect area(clip.left, clip.top, static_cast<int>(clip.right * zoom), static_cast<int>(clip.bottom * zoom));
    CMemDC2 buffer(dc, area);
    buffer.m_scale = outputScale;
    CDC* d = &buffer;
    d->FillSolidRect(&area, plain ? RGB(255, 255, 255) : kWorkspace);

    // The saved selection.
    RECT selection{0, 0, 0, 0};
    int selected = 0;
    for (const auto& node : m_nodes)
        if (node->m_number > 0) {
            // A number above zero marks a node as part of the saved selection.
            ++selected;
            UnionInto(selection, NodeBox(*node));
        }
    if (selected && m_decorations) {
        RECT frame = Inflated(selection, 20);
        // DrawFramedBox raises the frame by 8 and its label band reaches another 8 above that, so
        // the visibility test includes 16 more at the top. The frame here serves the test; the
        // call gets the bare selection and adds the margin itself.
        frame.top -= 16;
        if (IsVisible(ToView(frame, ox, oy), clip))
            DrawFramedBox(d, selection, ox, oy, zoom, u" Selected Objects ", RGB(102, 107, 131), kTagYellow, 0, 1, 0);
    }

    // Wires go first so that the nodes cover their ends.
    for (const auto& node : m_nodes)
        if (node->m_groupId == 0)
            DrawNodeWires(d, ox, oy, zoom, *node, 0, 0, clip);
    CGraphNode* current = nullptr;
    for (const auto& node : m_nodes) {
        if (node->m_groupId != 0)
            continue;
        // Noted before the visibility test. For grouped nodes DrawGroup fills in the same pointer.
        if (node->m_id == m_currentNode)
            current = node.get();
        if (IsVisible(ToView(NodeBox(*node), ox, oy), clip))
            DrawNode(d, *node, ox, oy, zoom);
    }
    for (const auto& group : m_groups)
        DrawGroup(d, *group, ox, oy, clip, zoom, current);
    // The current node lies on top of everything.
    if (current && IsVisible(ToView(NodeBox(*current), ox, oy), clip) && !current->m_deviceItem)
        DrawNode(d, *current, ox, oy, zoom);
    m_questionBox.Draw(d, ox, oy, zoom);
}

// Draws the wires entering the node, one for each input whose source is found. A node with no
// inputs or more than two draws none. The two group flags hide wires that stay inside the group.
void CGraphMaster::DrawNodeWires(CDC* dc, int ox, int oy, float zoom, CGraphNode& node, int minimisedGroup,
                                 int deviceGroup, const RECT& clip)
{
    if (!dc || node.m_numInputs < 1 || node.m_numInputs > 2)
        return;
    for (int k = 1; k <= node.m_numInputs; ++k) {
        const int sourceId = k == 1 ? node.m_input1 : node.m_input2;
        CGraphNode* source = sourceId ? FindNode(sourceId) : nullptr;
        if (!source)
            continue;
        POINT p1 = source->GetOutputPinPos();
        POINT p2 = node.GetInputPinPos(k);
        p1.x += ox;
        p1.y += oy;
        p2.x += ox;
        p2.y += oy;
        // Ungrouped nodes share group id 0, so equal ids alone do not mean a common group.
        const bool sameGroup = source->m_groupId == node.m_groupId && node.m_groupId != 0;
        const bool bothDevice = source->m_deviceItem && node.m_deviceItem;
        COLORREF colour;
        // A colour space on the source decides the colour first. Otherwise a lone input is grey,
        // the first of two reddish and the second bluish, with darker shades inside a group.
        if (source->GetOutputColorSpace() > 0)
            colour = CGraphNode::GetCategoryColor(source->GetOutputColorSpace(), sameGroup ? 1 : 0);
        else if (node.m_numInputs == 1)
            colour = sameGroup ? RGB(72, 72, 72) : RGB(180, 180, 180);
        else if (k == 1)
            colour = sameGroup ? RGB(140, 80, 80) : RGB(220, 180, 180);
        else
            colour = sameGroup ? RGB(80, 80, 140) : RGB(180, 180, 220);
        // Wires between members are dropped for a minimised or device group; wires crossing its
        // border still go on.
        if (sameGroup && (minimisedGroup || deviceGroup || bothDevice))
            continue;
        // One end inside the clip is enough to draw the wire.
        if (!IsInside(p1, clip) && !IsInside(p2, clip))
            continue;
        const int vertical = k == 2 && node.m_numInputs == 2 && node.IsSecondInputAtBottom() ? 1 : 0;
        BezierArrow arrow;
        // The style is read from the source, so wires leaving one node share it.
        if (source->m_linkStyle == 1) {
            const int touchesCurrent = source->m_id == m_currentNode || node.m_id == m_currentNode;
            arrow.DrawNumbered(dc, p1.x, p1.y, p2.x, p2.y, zoom, 1.5f, 0, source->m_id, vertical, touchesCurrent);
        } else {
            arrow.m_headLength = 7;
            arrow.Draw(dc, p1.x, p1.y, p2.x, p2.y, colour, zoom, 1.5f, 0, vertical);
        }
    }
}

void CGraphMaster::DrawNode(CDC* dc, CGraphNode& node, int ox, int oy, float zoom)
{
    if (!dc || node.m_hidden || node.m_deviceItem)
        return;
    const bool current = node.m_id == m_currentNode;
    // A bypassed node has its own look unless its setting is shown. The halo is a filled shape, so
    // in both branches it must come before the node or it would cover it.
    if (node.m_bypass && !node.m_settingShown) {
        if (current && m_decorations)
            DrawNodeHalo(dc, node, ox, oy, zoom);
        node.DrawBypassed(dc, ox, oy, m_currentNode, zoom);
    } else {
        if (current && !node.m_noHighlight && m_decorations)
            DrawNodeHalo(dc, node, ox, oy, zoom);
        node.Draw(dc, ox, oy, m_currentNode, zoom);
    }
    const RECT box = node.GetScreenRect(ox, oy, zoom);
    if (node.m_hasPublished) {
        const int cx = static_cast<int>(box.right - 8 * zoom);
        const int cy = static_cast<int>(box.bottom - 8 * zoom);
        // Two discs on one centre: the smaller coloured one leaves a thin black rim of the larger.
        Disc(dc, cx, cy, ZoomPx(10, zoom), kBlack);
        Disc(dc, cx, cy, ZoomPx(8, zoom), RGB(231, 92, 82));
    }
    if (node.m_id == m_mainImageId && !node.HasValidOutput() && !m_finalRun) {
        node.DrawTag(dc, u"Load Image!", ox, oy, kTagYellow, kBlack, zoom);
        node.DrawErrorTag(dc, u"Err!", ox, oy, zoom);
    }
    if (node.m_number > 0 && m_decorations) {
        CString number;
        number.Format(u"%d", node.m_number);
        // The tag is moved by changing the offsets passed in, here half a width right and one
        // height up.
        node.DrawTag(dc, number, ox + node.m_width / 2, oy - node.m_height, kTagYellow, kBlack, zoom);
    }
    if (node.m_maskChannel == 1 || node.m_maskChannel == 2)
        node.DrawTag(dc, node.m_maskChannel == 1 ? u"Mask" : u"Alpha", ox + 20 + node.m_width / 2,
                     oy + 15 - node.m_height / 2, RGB(64, 64, 65), RGB(220, 220, 220), zoom);
    if (node.GetOutput()->GetChannelTag() > 0) {
        const CString caption = GetChannelCaption(node);
        if (!caption.IsEmpty())
            DrawOutlinedLabel(dc, caption, node.m_x + node.m_width + 12, node.m_y + node.m_height / 2 - 14, ox, oy,
                              RGB(40, 40, 40), zoom, 0);
    }
}

// An empty result tells DrawNode to draw no caption.
CString CGraphMaster::GetChannelCaption(const CGraphNode& node) const
{
    if (node.m_numOutputs <= 0)
        return CString();
    return CGraphNode::GetColorSpaceName(node.GetOutput()->GetColorSpaceTag(), node.GetOutput()->GetChannelTag());
}

CSize CGraphMaster::GetDrawSize() const
{
    if (m_nodes.empty())
        return CSize(0, 0);
    RECT all{0, 0, 0, 0};
    for (const auto& node : m_nodes)
        UnionInto(all, NodeBox(*node));
    // The same margin as in RenderGraphToBitmap, so both give one size: a single node of 100 by 60
    // yields 140 by 100.
    all = Inflated(all, 20);
    return CSize(all.right - all.left, all.bottom - all.top);
}

// Pictures of the whole graph -----------------------------------------------------------------

bool CGraphMaster::RenderGraphToBitmap(CQuickBitmap* picture)
{
    if (!picture || m_nodes.empty())
        return false;
    RECT extent{0, 0, 0, 0};
    for (const auto& node : m_nodes)
        UnionInto(extent, NodeBox(*node));
    extent = Inflated(extent, 20);
    const int width = extent.right - extent.left;
    const int height = extent.bottom - extent.top;
    DibCanvas canvas(width, height);
    if (!canvas.Bits())
        return false;
    // Drawn magnified and shrunk back with smoothing, so the picture shows
    // the whole graph at the extent's size with finer lines and text.
    float zoom = 3.0f;
    // Widened before multiplying, since the product of two ints could overflow.
    const long long pixels = static_cast<long long>(width) * height;
    // Zoom 3 means nine times the pixels. Past the limit the largest whole zoom that fits is
    // taken, but at least 1: 4000 by 2000 is 8,000,000 pixels, the root of 33,554,432 / 8,000,000
    // is about 2.05, so zoom becomes 2.
    if (pixels * 9 > kMaxFlowPixels)
        zoom = std::max(1.0f, static_cast<float>(std::floor(std::sqrt(double(kMaxFlowPixels) / pixels))));
    // A hair above 1 / zoom, so the copy's truncated size is the whole extent.
    const double back = (1.0 / zoom) * (1.0 + 1e-9);
    // Hides the selection frame, halos and number tags. The early returns lie above this line, so
    // the old value is put back on each path that changes it.
    const int decorations = m_decorations;
    m_decorations = 0;
    // The negative offset moves the extent's top left corner to 0,0, where the clip starts.
    PaintWorkspace(canvas.Dc(), -extent.left, -extent.top, RECT{0, 0, width, height}, zoom, 0, back);
    m_decorations = decorations;
    picture->FromBGRA(canvas.Bits(), width, height);
    // GDI drawing does not maintain the alpha bytes, so the picture is made opaque explicitly.
    picture->SetAlpha(255);
    return picture->IsValid();
}

// Crops rather than scales. Pixels beyond the picture, and the fourth byte of each pixel, keep
// what the caller had there; on failure the whole buffer does.
void CGraphMaster::GetDrawFlow(unsigned char* dst, int width, int height)
{
    CQuickBitmap picture;
    if (!dst || width < 1 || height < 1 || !RenderGraphToBitmap(&picture))
        return;
    const int rows = std::min(height, picture.GetHeight());
    const int columns = std::min(width, picture.GetWidth());
    const BYTE* source = picture.GetBits();
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const BYTE* s = source + (static_cast<size_t>(r) * picture.GetWidth() + c) * 4;
            unsigned char* d = dst + (static_cast<size_t>(r) * width + c) * 4;
            d[0] = s[0];
            d[1] = s[1];
            d[2] = s[2];
        }
}

} // namespace torvane
