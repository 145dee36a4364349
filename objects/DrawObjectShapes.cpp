// Shape makers whose builders live elsewhere: the arrow waits for the node
// path's arrow builder and the text outline for the text maker. The colour
// swatch's text is rewritten here already.

#include "objects/DrawObject.h"

int CDrawObject::MakeArrow(POINT start, POINT end, POINT reference)
{
    (void)start;
    (void)end;
    (void)reference;
    return 0;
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
