// Editing an object's path: open and close, node deletion, breaking, sharp
// and smooth nodes, skew, node moves and the refit after them, the resets,
// the offset copy and curve subdivision. After a change the box is refitted
// to the path's new bounds so that the path keeps filling the inner box.

#include "objects/DrawObject.h"

#include "objects/ObjectServices.h"
#include "objects/TextureServices.h"

namespace {
// IsPolynome is also true for texts, so node edits need this narrower test to keep them off a
// text, which is reshaped through its envelope instead.
bool IsPlainNodePath(const CDrawObject& o) { return o.IsPolynome() && !o.IsPolynomeText(); }

// Texts and bitmaps are edited through their envelope.
bool EditsEnvelope(const CDrawObject& o) { return o.IsPolynomeText() || o.IsBitmap(); }
} // namespace

// ---------------------------------------------------------------- refits

void CDrawObject::RefitNodePath(int w0, int h0)
{
    // Treats the measured bounds as the new outer box, so the border is taken off twice to get the
    // inner size. With w0 = 100, border 5 and inner width 90, bounds of x = 10, w = 60 move the
    // box right by 10 and grow it by 60 - 10 - 90 = -40: inner 50, outer 60. Callers take w0 and
    // h0 before they change the path or border.
    double x = 0, y = 0, w = w0, h = h0;
    Polynome.GetTightBounds(x, y, w, h);
    Box.OffsetD(x, y);
    Box.GrowD(w - 2 * Box.Border - Box.WidthD, h - 2 * Box.Border - Box.HeightD);
}

// Here the bounds become the inner box and the border is added outside them. With outer width 100,
// border 5 and bounds x = 10, w = 60, the shift is only 10 - 5 = 5, which puts the inner left edge
// on the bounds; the inner width becomes 60 and the outer 70.
void CDrawObject::RefitRebuiltNodePath()
{
    double x = 0, y = 0, w = GetOuterWidth(), h = GetOuterHeight();
    Polynome.GetTightBounds(x, y, w, h);
    Box.OffsetD(x - Box.Border, y - Box.Border);
    Box.GrowD(w - Box.WidthD, h - Box.HeightD);
}

// Bezier points are measured against the inner box, so x and y shift it directly and the border
// plays no part.
void CDrawObject::RefitBezierBox()
{
    double x = 0, y = 0, w = Box.Width, h = Box.Height;
    Bezier.FitBoxToCurve(&x, &y, &w, &h);
    Box.OffsetD(x, y);
    Box.GrowD(w - Box.WidthD, h - Box.HeightD);
}

void CDrawObject::RefitEnvelopeBox()
{
    double x = 0, y = 0, w = Box.Width, h = Box.Height;
    Polynome.FitEnvelopeToBounds(x, y, w, h);
    Box.OffsetD(x, y);
    Box.GrowD(w - Box.WidthD, h - Box.HeightD);
}

// ---------------------------------------------------------------- open and close

void CDrawObject::SetPathOpen(bool open)
{
    // Taken before SetBorder below, because the refit needs the outer size the nodes were spread
    // over.
    const int w0 = GetOuterWidth(), h0 = GetOuterHeight();
    // Open paths need room for their stroke, closed ones for edge smoothing:
    // the Bezier form grows around its inner box, the node path keeps its
    // outer edges.
    if (IsBezier()) {
        if (open) Bezier.OpenPath(); else Bezier.ClosePath();
        // The margin is read after the path has switched, since open and closed paths need
        // different room. Writing Border directly leaves the inner box in place, and BorderTwice
        // has to be updated with it.
        Box.Border = GetOutlineMargin();
        Box.BorderTwice = 2 * Box.Border;
        RefitBezierBox();
    } else if (IsPolynome()) {
        if (open) Polynome.SetOpen(); else Polynome.SetClosed();
        Box.SetBorder(GetOutlineMargin());
        RefitNodePath(w0, h0);
    } else {
        return;
    }
    SetSize(GetOuterWidth(), GetOuterHeight());
}

void CDrawObject::OpenPath() { SetPathOpen(true); }

void CDrawObject::ClosePath() { SetPathOpen(false); }

// ---------------------------------------------------------------- nodes

CRect CDrawObject::DeleteNode(int n)
{
    // A negative index changes nothing and yields an empty rectangle, as do kinds without editable
    // nodes.
    if (n < 0) return CRect();
    const int w0 = GetOuterWidth(), h0 = GetOuterHeight();
    if (IsBezier()) {
        Bezier.DeleteNode(n);
        RefitBezierBox();
    } else if (IsPlainNodePath(*this)) {
        // The path refuses the start node and indices past its end with a
        // message; the object then stays as it was.
        if (n < 1 || n >= Polynome.GetCount()) {
            // With 5 nodes, indices 1 to 4 are deleted below, while 0 and 5 end here without a
            // refit or resize.
            Polynome.DeleteNode(n);
            return GetRedrawRect();
        }
        Polynome.DeleteNode(n);
        RefitNodePath(w0, h0);
    } else {
        return CRect();
    }
    SetSize(GetOuterWidth(), GetOuterHeight());
    return GetRedrawRect();
}

CRect CDrawObject::BreakApart(int n)
{
    // A Bezier is only converted to a node path here and n goes unused; breaking at a node takes a
    // further call.
    if (IsBezier()) {
        BezierToPolynome(0);
        return GetRedrawRect();
    }
    if (!IsPlainNodePath(*this)) return CRect();
    const int w0 = GetOuterWidth(), h0 = GetOuterHeight();
    Polynome.BreakAtNode(n);
    RefitNodePath(w0, h0);
    SetSize(GetOuterWidth(), GetOuterHeight());
    return GetRedrawRect();
}

CRect CDrawObject::SetNodeSharp(int n, int sharp)
{
    const int w0 = GetOuterWidth(), h0 = GetOuterHeight();
    if (IsBezier()) {
        Bezier.SetNodeSmooth(n, sharp);
        RefitBezierBox();
    } else if (IsPlainNodePath(*this)) {
        Polynome.SetNodeSharp(n, sharp);
        RefitNodePath(w0, h0);
    } else {
        return CRect();
    }
    SetSize(GetOuterWidth(), GetOuterHeight());
    return GetRedrawRect();
}

void CDrawObject::SkewPath(int topDx, int rightDy, int bottomDx, int leftDy)
{
    const int w0 = GetOuterWidth(), h0 = GetOuterHeight();
    // Tested before IsPolynome because a text passes both tests and would otherwise have its nodes
    // skewed instead of its envelope.
    if (EditsEnvelope(*this)) {
        Polynome.SkewEnvelope(topDx, rightDy, bottomDx, leftDy, w0, h0);
        RefitEnvelopeBox();
    } else if (IsPolynome()) {
        Polynome.Skew(topDx, rightDy, bottomDx, leftDy, w0, h0);
        RefitNodePath(w0, h0);
    } else if (IsBezier()) {
        Bezier.Skew(topDx, rightDy, bottomDx, leftDy, Box.Width, Box.Height);
        RefitBezierBox();
    } else {
        return;
    }
    SetSize(GetOuterWidth(), GetOuterHeight());
}

// Second half of a node move: MoveNodeBy shifts points without touching the box, and this refits
// and resizes only if the path reports a change. The redraw rectangle is returned either way.
CRect CDrawObject::RefitAfterNodeEdit()
{
    const int w0 = GetOuterWidth(), h0 = GetOuterHeight();
    bool changed = false;
    if (IsBezier()) {
        changed = Bezier.TakeModified() != 0;
        if (changed) RefitBezierBox();
    } else if (EditsEnvelope(*this)) {
        changed = Polynome.TakeModified() != 0;
        if (changed) RefitEnvelopeBox();
    } else if (IsPolynome()) {
        changed = Polynome.TakeModified() != 0;
        if (changed) RefitNodePath(w0, h0);
    }
    if (changed) SetSize(GetOuterWidth(), GetOuterHeight());
    return GetRedrawRect();
}

// The box stays as it is until RefitAfterNodeEdit runs. Bezier offsets are scaled by the inner
// size, the others by the outer size.
void CDrawObject::MoveNodeBy(int n, int dx, int dy)
{
    if (IsBezier()) {
        Bezier.MovePoint(n, dx, dy, Box.Width, Box.Height);
    } else if (EditsEnvelope(*this)) {
        Polynome.MoveEnvelopePoint(n, dx, dy, GetOuterWidth(), GetOuterHeight());
    } else if (IsPolynome()) {
        Polynome.MoveNode(n, dx, dy, GetOuterWidth(), GetOuterHeight());
    }
}

// ---------------------------------------------------------------- resets

void CDrawObject::ResetBezierToRectangle() { Bezier.MakeRectangle(); }

void CDrawObject::ResetShapeToRectangle()
{
    // Without a frame file, or when its info can't be read, the shape stays as it was; otherwise
    // the rectangle takes the frame's pixel size.
    if (FBFID == 0) return;
    int width = 0, height = 0, frames = 0, rate = 0;
    if (!GetObjectServices().textures->GetFrameFileInfo(FBFID, width, height, frames, rate)) return;
    MakeAnimationRectangle(CRect(0, 0, width, height));
}

void CDrawObject::ResetPerspective()
{
    // These corner values keep to the 0 to 1 range that ClampPerspectiveCorners enforces. Nothing
    // is resized here.
    static const float straight[8] = {0, 1, 0, 1, 0, 0, 1, 1};
    std::copy(straight, straight + 8, PerspectiveCorners);
}

void CDrawObject::ResetTextEnvelope()
{
    // Bitmaps can have an envelope too, but they are left alone here.
    if (!IsPolynomeText()) return;
    Polynome.ResetEnvelope();
    RefitEnvelopeBox();
    SetSize(GetOuterWidth(), GetOuterHeight());
}

void CDrawObject::RemoveWarpGrid()
{
    if (!WarpGrid) return;
    // The grid goes before the margin is read again, so that the margin no longer counts it. If
    // the margin drops from 20 to 2 around an inner width of 100, the outer width goes from 140 to
    // 104.
    SetWarpGrid(nullptr, 0, 0);
    WarpGridCols = 0;
    WarpGridRows = 0;
    // The inner box stays; the outer box loses the room the warp needed.
    Box.Border = GetOutlineMargin();
    Box.BorderTwice = 2 * Box.Border;
    SetSize(GetOuterWidth(), GetOuterHeight());
}

// ---------------------------------------------------------------- whole-path edits

void CDrawObject::AddOutline()
{
    if (!IsPlainNodePath(*this)) return;
    const int w0 = GetOuterWidth(), h0 = GetOuterHeight();
    // The offset copy can change the path's extent, hence the refit against the size taken before
    // it.
    Polynome.AddOffsetCopy(w0, h0);
    RefitNodePath(w0, h0);
    SetSize(GetOuterWidth(), GetOuterHeight());
}

void CDrawObject::IncreasePolyCount()
{
    if (!IsPlainNodePath(*this)) return;
    const int w0 = GetOuterWidth(), h0 = GetOuterHeight();
    Polynome.SubdivideCurves();
    // The caller re-renders.
    RefitNodePath(w0, h0);
}

// ---------------------------------------------------------------- node selection

void CDrawObject::SelectBezierNode(int n)
{
    // An index out of range keeps the earlier selection instead of clearing it.
    if (!IsBezier() || n < 0 || n >= Bezier.GetCount())
        return;
    // Visiting every point leaves exactly one selected, and masking a single bit preserves the
    // other flags.
    for (int i = 0; i < Bezier.GetCount(); ++i) {
        CBezierItem* point = Bezier.GetItem(i);
        if (i == n)
            point->Flag |= kSelectedNodeFlag;
        else
            point->Flag &= ~kSelectedNodeFlag;
    }
}
