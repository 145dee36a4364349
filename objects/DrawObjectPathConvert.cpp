// Conversions between object kinds and the operations that bring another
// object's path in: Bezier or text to a node path, a node path to an
// envelope path, bending along another path, combining another path in, and
// keeping one sub-path or one combined part.

#include "objects/DrawObject.h"

#include <vector>

namespace {
bool IsPlainNodePath(const CDrawObject& o) { return o.IsPolynome() && !o.IsPolynomeText(); }

// The other object of a fit or combine as a node path, resized to its new bounds.
bool AsNodePath(CDrawObject& other)
{
    if (other.IsPolynomeText()) {
        other.TextToPolynome(1);
    } else if (other.IsBezier()) {
        other.BezierToPolynome(1);
    }
    return other.IsPolynome();
}
} // namespace

void CDrawObject::BezierToPolynome(int resize)
{
    if (!IsBezier()) return;
    const int w0 = GetOuterWidth(), h0 = GetOuterHeight();
    const bool wasClosed = Bezier.Closed != 0;
    Type = OBJ_POLYNOME;
    SubType = 0;
    // The curve's unit box spread over the outer box; the refit below then
    // leaves the box as it was.
    std::vector<POINT> points(size_t(Bezier.GetCount()));
    Bezier.MapToPoints(points.data(), 0, 0, w0, h0);
    Bezier.RemoveAll();
    PathProgress = 1000;
    Polynome.RemoveAll();
    Polynome.SetFromBezierPoints(points.data(), int(points.size()), 0, 0, w0, h0);
    if (wasClosed) {
        Polynome.SetClosed();
    } else {
        Polynome.SetOpen();
        Box.SetBorder(GetOutlineMargin());
    }
    Polynome.SetLineWidth(Bezier.LineWidth);
    RefitNodePath(w0, h0);
    if (resize) SetSize(GetOuterWidth(), GetOuterHeight());
}

void CDrawObject::TextToPolynome(int resize)
{
    if (!IsPolynomeText()) return;
    const int w0 = GetOuterWidth(), h0 = GetOuterHeight();
    SubType = 0;
    Text.Empty();
    PathProgress = 1000;
    // Baking also leaves the envelope straight and off.
    if (Polynome.envelopeOn) Polynome.ApplyEnvelope();
    Polynome.ResetEnvelope();
    RefitNodePath(w0, h0);
    if (resize) SetSize(GetOuterWidth(), GetOuterHeight());
}

void CDrawObject::ConvertToPolynome()
{
    if (IsPolynomeText()) {
        TextToPolynome(0);
    } else if (IsBezier()) {
        BezierToPolynome(0);
    } else if (IsBitmap()) {
        TraceBitmap(0, COLORREF(-1));
    }
}

void CDrawObject::ConvertToEnvelope(int resize)
{
    if (IsBezier()) BezierToPolynome(1);
    if (IsPlainNodePath(*this)) {
        const int w0 = GetOuterWidth(), h0 = GetOuterHeight();
        SubType = OBJ_POLYNOME_TEXT;
        Text.Empty();
        Polynome.ResetEnvelope();
        RefitNodePath(w0, h0);
        if (resize) SetSize(GetOuterWidth(), GetOuterHeight());
    } else if (IsBitmap() && !IsEnvelopeMode()) {
        EnableBitmapEnvelope();
    }
}

void CDrawObject::FitToPath(CDrawObject* other, int mode)
{
    if (!other || other == this || !IsPlainNodePath(*this) || !AsNodePath(*other)) return;
    const int w0 = GetOuterWidth(), h0 = GetOuterHeight();
    Polynome.FitAlongPath(other->Polynome, 0, 0, other->Box.Width, other->Box.Height, 0, 0, w0, h0, mode, FALSE, 0);
    // The bent path's bounds lie in the guide's inner box.
    double x = 0, y = 0, w = w0, h = h0;
    Polynome.GetTightBounds(x, y, w, h);
    const double left = other->Box.LeftD + x;
    const double top = other->Box.TopD + y;
    Box.SetD(left, top, left + w, top + h, Box.Border);
    SetSize(GetOuterWidth(), GetOuterHeight());
}

void CDrawObject::BooleanCombine(CDrawObject* other, int operation)
{
    if (!other || !IsPlainNodePath(*this)) return;
    if (other != this && !AsNodePath(*other)) return;
    PathProgress = 1000;
    if (other->Polynome.GetCount() < 2) return;
    const int w0 = GetOuterWidth(), h0 = GetOuterHeight();
    const CRect mine = GetOuterRect();
    const CRect theirs = other->GetOuterRect();
    Polynome.AppendCombined(mine.left, mine.top, mine.Width(), mine.Height(), other->Polynome, theirs.left,
                            theirs.top, theirs.Width(), theirs.Height(), operation, other->Polynome.open != 0);
    if (other->OpenLineSize > OpenLineSize) OpenLineSize = other->OpenLineSize;
    RefitNodePath(w0, h0);
    SetSize(GetOuterWidth(), GetOuterHeight());
}

int CDrawObject::SeparatePolynome(int n)
{
    if (!IsPolynome() || !Polynome.KeepSubpath(n)) return 0;
    // The caller re-renders.
    RefitRebuiltNodePath();
    return 1;
}

int CDrawObject::Uncombine(int n)
{
    if (!IsPolynome() || !Polynome.KeepPart(n)) return 0;
    RefitRebuiltNodePath();
    SetSize(GetOuterWidth(), GetOuterHeight());
    return 1;
}
