// Groups in the workspace: plain frames, minimised black boxes, device boxes
// with face plates, mask groups with their socket and wire, locked circuits.

#include "engine/GraphMaster.h"

#include "engine/BezierArrow.h"
#include "engine/GraphMasterDrawSupport.h"
#include "engine/WorkspacePaint.h"

#include <algorithm>

namespace torvane {

namespace {

// Draws one group at a time on behalf of the workspace painter, together with the frames, panels,
// halos and badges it is built from. DrawGroup first derives the group's rectangle from its
// members and stores it in m_outerRect, which the mask status then reads. It goes on with the
// frame, the mask wire, the member wires and finally the member nodes, so later parts cover
// earlier ones. Rectangles are passed around in graph units without the 20 unit margin unless a
// caller adds it, and are scaled to pixels just before drawing.
constexpr COLORREF kOutline = RGB(32, 32, 32);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr UINT kOneLineCentred = DT_SINGLELINE | DT_CENTER | DT_VCENTER;

// What a member adds to its group's rectangle: a bridge pin only a strip
// through its middle (nothing while collapsed), so pins on the boundary do
// not widen the frame past their middles.
bool MemberExtent(const CGraphNode& node, RECT* r)
{
    if (!node.m_isPin) {
        *r = NodeBox(node);
        return true;
    }
    if (node.m_collapsed)
        return false;
    // The strip is one or two units wide: a width of 10 gives x + 5 to x + 6. Without the + 1 an
    // even width would give an empty rectangle, which UnionInto ignores.
    const int w = node.m_width;
    *r = RECT{node.m_x + w / 2, node.m_y, node.m_x + w - w / 2 + 1, node.m_y + node.m_height};
    return true;
}

} // namespace

// Hands the current node back through the reference when it finds it among the members of an open
// group, so that the caller can draw it last. For a minimised group the reference stays as it was,
// and the node is not painted over the box.
void CGraphMaster::DrawGroup(CDC* dc, CGraphGroup& group, int ox, int oy, const RECT& clip, float zoom,
                             CGraphNode*& current)
{
    const int g = group.m_id;
    RECT members{0, 0, 0, 0};
    for (const auto& node : m_nodes) {
        RECT r;
        if (node->m_groupId == g && MemberExtent(*node, &r))
            UnionInto(members, r);
    }
    const bool minimised = group.m_minimised != 0;
    const bool device = group.m_deviceBox != 0;
    // Leaves six more units at the bottom of an open mask group, where DrawGroupMaskStatus lays
    // its bar.
    if (group.m_isMask && !minimised)
        members.bottom += 6;
    // A minimised group keeps its top left corner but has a fixed size: 50 by 20, which the margin
    // turns into 90 by 60.
    if (minimised)
        members = RECT{members.left, members.top, members.left + 50, members.top + 20};
    // Refreshed on each draw, also for groups out of view. With no member extents, an open group
    // without a mask gets -20,-20,20,20.
    group.m_outerRect = Inflated(members, 20);

    COLORREF body, label;
    if (minimised) {
        body = RGB(45, 45, 45);
        label = group.GetLabelColor(0);
    } else if (device) {
        body = group.m_bodyColor;
        label = RGB(147, 148, 160);
    } else {
        body = group.m_isMask ? RGB(128, 133, 147) : RGB(132, 137, 151);
        label = group.GetLabelColor(0);
    }

    // The test area includes what sticks out of the frame: a label centred on the bottom edge
    // reaches 8 below it, and an open frame's label band reaches 16 above the margin.
    RECT visibleArea = group.m_outerRect;
    if (minimised)
        visibleArea.bottom += 8;
    else
        visibleArea.top -= 16;
    if (IsVisible(ToView(visibleArea, ox, oy), clip)) {
        if (device && !minimised && group.m_facePlate.IsValid()) {
            // The halo grows by 25 units and the plate by 20, so a rim of about 5 stays visible
            // around the plate. It has to be drawn first.
            DrawGroupHalo(dc, members, ox, oy, RGB(67, 72, 86), 5, zoom);
            const RECT plate = CGraphNode::ScaleRect(Inflated(members, 20), ox, oy, zoom);
            group.m_facePlate.Draw(dc, plate.left, plate.top, plate.right - plate.left, plate.bottom - plate.top);
            CBrush frame(kOutline);
            dc->FrameRect(&plate, &frame);
        } else {
            // A device box gets no band label while open; when minimised, DrawFramedBox labels it
            // whatever this flag says. The label rectangle is kept in graph units, and the face
            // plate branch leaves the old one in place.
            group.m_labelRect = DrawFramedBox(dc, members, ox, oy, zoom, group.m_name, body, label, minimised ? 1 : 0,
                                              device ? 0 : 1, group.m_isMask ? 1 : 0);
        }
        if (group.m_isMask)
            DrawGroupMaskStatus(dc, group, ox, oy, zoom);
        // DrawNode skips device items, so in a plain group a single panel marks the area of those
        // not shown in the device.
        if (!minimised && !device) {
            RECT locked{0, 0, 0, 0};
            for (const auto& node : m_nodes)
                if (node->m_groupId == g && node->m_deviceItem && !node->IsShownInDevice())
                    UnionInto(locked, NodeBox(*node));
            if (locked.right > locked.left && locked.bottom > locked.top) {
                locked = Inflated(locked, 4);
                DrawRoundPanel(dc, locked, ox, oy, RGB(115, 118, 128), RGB(101, 96, 109), zoom);
                DrawTextInRect(dc, u"Locked Circuit", locked, ox, oy, RGB(152, 157, 171), zoom);
            }
        }
    }
    // Outside the visibility test on purpose: the mask node can be in view while the frame is not.
    // The wire has its own test.
    if (group.m_isMask)
        DrawGroupMaskWire(dc, ox, oy, zoom, group, clip);

    // Wires of members after the frame; wires leaving the group once more over it.
    for (const auto& node : m_nodes) {
        if (node->m_groupId == g) {
            // The flags make DrawNodeWires drop the wires between members of a minimised or device
            // group.
            DrawNodeWires(dc, ox, oy, zoom, *node, minimised ? 1 : 0, device ? 1 : 0, clip);
        } else if (!minimised) {
            // An outside node fed by this group has its wires drawn again, because the frame has
            // just been painted over their first part. A minimised group skips this, so its box
            // keeps covering them.
            const CGraphNode* a = node->m_input1 ? FindNode(node->m_input1) : nullptr;
            const CGraphNode* b = node->m_input2 ? FindNode(node->m_input2) : nullptr;
            if ((a && a->m_groupId == g) || (b && b->m_groupId == g))
                DrawNodeWires(dc, ox, oy, zoom, *node, 0, 0, clip);
        }
    }

    bool badgeDrawn = false;
    for (const auto& node : m_nodes) {
        if (node->m_groupId != g)
            continue;
        if (minimised) {
            // One badge per group is enough, however many members have a state above zero.
            if (node->m_state > 0 && !badgeDrawn) {
                DrawGroupErrorBadge(dc, Inflated(members, 20), ox, oy, zoom);
                badgeDrawn = true;
            }
            // Of a minimised group's members the pins alone are drawn, directly and without the
            // extras of DrawNode.
            if (node->m_isPin)
                node->Draw(dc, ox, oy, m_currentNode, zoom);
            continue;
        }
        // Set before the visibility test; the caller tests again before drawing.
        if (node->m_id == m_currentNode)
            current = node.get();
        if (IsVisible(ToView(NodeBox(*node), ox, oy), clip))
            DrawNode(dc, *node, ox, oy, zoom);
    }
}

// Adds the margin itself, so box must come without it. Returns the label's rectangle in graph
// units, or an empty one when no label is drawn.
RECT CGraphMaster::DrawFramedBox(CDC* dc, const RECT& box, int ox, int oy, float zoom, const CString& text,
                                 COLORREF body, COLORREF label, int minimised, int withLabel, int maskGroup)
{
    RECT frame = Inflated(box, 20);
    // Raises the top to make room for the label band: a box top of 100 gives a frame top of 72 and
    // a band from 64 to 80.
    if (!minimised)
        frame.top -= 8;
    // Frames near the top of the workspace keep their label band on it.
    frame.top = std::max<LONG>(frame.top, 8);
    // Without a label the raise is undone, from 72 back to 80 in that case, and a frame clamped to
    // 8 starts at 16.
    if (!withLabel && !minimised)
        frame.top = std::max<LONG>(frame.top + 8, 16);
    const RECT pixels = CGraphNode::ScaleRect(frame, ox, oy, zoom);
    {
        // The inner block ends this painter before the label functions create their own on the
        // same device context.
        WorkspacePainter paint(dc);
        if (minimised)
            paint.Pen(PS_SOLID, ZoomPx(2.5f, zoom), kOutline);
        else
            paint.Pen(PS_DOT, 1, kOutline);
        paint.Brush(body);
        paint.RoundRect(pixels, ZoomPx(15, zoom));
    }
    const int middle = frame.left + (frame.right - frame.left) / 2;
    if (minimised) {
        const int labelY = maskGroup ? frame.top : frame.bottom;
        if (m_libraryIcon.IsValid()) {
            // The icon fills the frame's height less 5 units above and below, and its width
            // follows its proportions: in a frame 60 pixels high at zoom 1 a square icon becomes
            // 50 by 50.
            const int th = static_cast<int>((pixels.bottom - pixels.top) - 10 * zoom);
            const int iw = static_cast<int>(m_libraryIcon.GetWidth() * zoom);
            const int ih = static_cast<int>(m_libraryIcon.GetHeight() * zoom);
            const int tw = ih > 0 ? static_cast<int>(th * (static_cast<double>(iw) / ih)) : 0;
            if (th > 0 && tw > 0)
                m_libraryIcon.Draw(dc, pixels.left + (pixels.right - pixels.left) / 2 - tw / 2,
                                   static_cast<int>(pixels.top + 5 * zoom), tw, th);
        }
        // Reached before withLabel is looked at, so a minimised box is labelled in either case.
        // The label sits on the top edge for mask groups and on the bottom edge for others.
        return DrawLabel(dc, text, middle, labelY, ox, oy, label, kBlack, zoom, 0);
    }
    if (!withLabel)
        return RECT{0, 0, 0, 0};
    const RECT band{frame.left, frame.top - 8, frame.right, frame.top + 8};
    return DrawBandLabel(dc, text, band, ox, oy, label, kBlack, zoom);
}

void CGraphMaster::DrawRoundPanel(CDC* dc, const RECT& rect, int ox, int oy, COLORREF fill, COLORREF penColour,
                                  float zoom)
{
    WorkspacePainter paint(dc);
    paint.Brush(fill);
    paint.Pen(PS_SOLID, ZoomPx(1.5f, zoom), penColour);
    paint.RoundRect(CGraphNode::ScaleRect(rect, ox, oy, zoom), ZoomPx(15, zoom));
}

void CGraphMaster::DrawTextInRect(CDC* dc, const CString& text, const RECT& rect, int ox, int oy, COLORREF colour,
                                  float zoom)
{
    WorkspacePainter paint(dc);
    paint.Font(ZoomPx(-11, zoom), paint::kNormal);
    paint.TextColour(colour);
    // Word breaking lets the text wrap in a narrow panel; it starts at the top, since GDI centres
    // vertically for single lines only.
    paint.Text(text, CGraphNode::ScaleRect(rect, ox, oy, zoom), DT_CENTER | DT_WORDBREAK);
}

void CGraphMaster::DrawNodeHalo(CDC* dc, const CGraphNode& node, int ox, int oy, float zoom)
{
    // Already in pixels, so the growth is scaled separately. The shape is filled and must go under
    // the node.
    RECT halo = node.GetScreenRect(ox, oy, zoom);
    const int grow = ZoomPx(5, zoom);
    halo.left -= grow;
    halo.top -= grow;
    halo.right += grow;
    halo.bottom += grow;
    WorkspacePainter paint(dc);
    paint.Brush(RGB(127, 131, 143));
    paint.Pen(PS_DOT, 1, kOutline);
    paint.RoundRect(halo, ZoomPx(18, zoom));
}

void CGraphMaster::DrawGroupHalo(CDC* dc, const RECT& rect, int ox, int oy, COLORREF fill, int inset, float zoom)
{
    RECT halo = CGraphNode::ScaleRect(rect, ox, oy, zoom);
    // Expects the rectangle without its margin: 20 units for the margin plus the inset beyond it.
    const int grow = ZoomPx(20, zoom) + ZoomPx(static_cast<float>(inset), zoom);
    halo.left -= grow;
    halo.top -= grow;
    halo.right += grow;
    halo.bottom += grow;
    WorkspacePainter paint(dc);
    paint.Brush(fill);
    paint.Pen(PS_DOT, 1, kOutline);
    paint.RoundRect(halo, ZoomPx(18, zoom));
}

// The badge is 24 by 16 units, centred on the top edge. With edges at 100 and 190, zoom 1 and no
// offset, it runs from 133 to 157.
void CGraphMaster::DrawGroupErrorBadge(CDC* dc, const RECT& rect, int ox, int oy, float zoom)
{
    const int left = ViewPx(rect.left, ox, zoom);
    const int centre = left + (ViewPx(rect.right, ox, zoom) - left) / 2;
    RECT badge;
    badge.left = static_cast<int>(centre - 12 * zoom);
    badge.top = static_cast<int>(ViewPx(rect.top, oy, zoom) - 8 * zoom);
    badge.right = static_cast<int>(badge.left + 24 * zoom);
    badge.bottom = static_cast<int>(badge.top + 16 * zoom);
    WorkspacePainter paint(dc);
    paint.Brush(RGB(255, 0, 0));
    paint.Pen(PS_SOLID, static_cast<int>(zoom), kOutline);
    paint.RoundRect(badge, ZoomPx(12, zoom));
    paint.Font(ZoomPx(-11, zoom), paint::kBold);
    paint.TextColour(kWhite);
    paint.Text(u"Err", badge, kOneLineCentred);
}

// Reads m_outerRect, so DrawGroup must have set it first. The socket is drawn for each mask group,
// the bar is left out for an open device box, and the label depends on the mask state.
void CGraphMaster::DrawGroupMaskStatus(CDC* dc, const CGraphGroup& group, int ox, int oy, float zoom)
{
    const RECT outer = group.m_outerRect;
    const POINT socket = group.GetSocketPoint();
    const bool minimised = group.m_minimised != 0;
    {
        WorkspacePainter paint(dc);
        if (minimised || !group.m_deviceBox) {
            // The bar along the frame's bottom, with square top corners.
            paint.NoPen();
            paint.Brush(RGB(48, 48, 48));
            const int left = ViewPx(outer.left, ox, zoom);
            const int right = ViewPx(outer.right, ox, zoom);
            const int bottom = ViewPx(outer.bottom, oy, zoom);
            const int top = static_cast<int>(bottom - 20 * zoom);
            paint.RoundRect(RECT{left, top, right, bottom}, ZoomPx(15, zoom));
            // Covers the upper 9 of the bar's 20 units, which hides the rounding there and leaves
            // round corners at the bottom.
            dc->Rectangle(left, top, right, top + ZoomPx(9, zoom));
        }
        paint.Pen(PS_SOLID, ZoomPx(2.5f, zoom), kOutline);
        paint.Brush(RGB(130, 130, 130));
        RECT ring{ViewPx(socket.x - 3, ox, zoom), ViewPx(socket.y - 3, oy, zoom), ViewPx(socket.x + 3, ox, zoom),
                  ViewPx(socket.y + 3, oy, zoom)};
        dc->Ellipse(&ring);
        paint.Font(ZoomPx(-10, zoom), paint::kSystemWeight);
        paint.TextColour(RGB(190, 190, 190));
        const int wide = ZoomPx(20, zoom), high = ZoomPx(8, zoom), up = ZoomPx(12, zoom);
        // A box around the ring, moved up by 12 units. At zoom 1 a ring from 100 to 106 gives a
        // text box from 80 to 102, centred 12 above the ring.
        paint.Text(u"Mask", RECT{ring.left - wide, ring.top - high - up, ring.right + wide, ring.bottom + high - up},
                   kOneLineCentred);
    }
    // State 1 is an error and 2 a warning; other values get no label.
    if (group.m_maskState != 1 && group.m_maskState != 2)
        return;
    const bool error = group.m_maskState == 1;
    const CString text = minimised ? CString(u"Mask") : CString(error ? u"Mask Error" : u"Mask Warning");
    const COLORREF fill = error ? RGB(188, 55, 18) : RGB(188, 134, 8);
    // DrawLabel centres on x. Minimised, that is the right edge, with a shorter text; open, it is
    // 50 units right of the middle, so 150 for a frame from 0 to 200.
    const int x = minimised ? outer.right : outer.left + (outer.right - outer.left) / 2 + 50;
    DrawLabel(dc, text, x, outer.bottom, ox, oy, fill, kWhite, zoom, 0);
}

void CGraphMaster::DrawGroupMaskWire(CDC* dc, int ox, int oy, float zoom, const CGraphGroup& group, const RECT& clip)
{
    // Id 0 means no mask node; an id that is not found is treated the same way.
    CGraphNode* mask = group.m_maskNodeId ? FindNode(group.m_maskNodeId) : nullptr;
    if (!mask)
        return;
    POINT p1 = mask->GetOutputPinPos();
    POINT p2 = group.GetSocketPoint();
    p1.x += ox;
    p1.y += oy;
    p2.x += ox;
    p2.y += oy;
    if (!IsInside(p1, clip) && !IsInside(p2, clip))
        return;
    BezierArrow arrow;
    arrow.m_headLength = 7;
    arrow.Draw(dc, p1.x, p1.y, p2.x, p2.y, RGB(16, 16, 16), zoom, 1.5f, 1, 1);
}

} // namespace torvane
