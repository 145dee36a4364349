// Shape makers: the arrow line, built by the node path's arrow builder, and
// the colour swatch's text. The text outline waits for the text maker.

#include "objects/DrawObject.h"

namespace {
// An arrow's shaft is drawn with this open-line size.
constexpr int kArrowLineSize = 4;
} // namespace

int CDrawObject::MakeArrow(POINT start, POINT end, POINT reference)
{
    Type = OBJ_POLYNOME;
    const CRect bounds = Polynome.MakeArrow(start, end, reference);
    if (bounds.IsRectEmpty()) return 0;
    Box.SetRect(bounds, GetOutlineMargin());
    OpenLineSize = kArrowLineSize;
    SetSize(GetOuterWidth(), GetOuterHeight());
    return 1;
}

int CDrawObject::MakeText(POINT point, const CString& text, int interactive)
{
    (void)point;
    (void)text;
    (void)interactive;
    return 0;
}

void CDrawObject::MakeColorSwatch()
{
    if (!IsColorSwatch()) return;
    Text.Format(_T("#SW#RGB( %d, %d, %d )"), GetRValue(FillColor), GetGValue(FillColor), GetBValue(FillColor));
    MakeText(POINT{Box.Left, Box.Top}, Text, 0);
}
