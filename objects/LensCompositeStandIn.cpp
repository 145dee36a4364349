// Stands in for the lens compositor until it is built: the view through a
// lens is the object's plain rendered image.

#include "objects/DrawObject.h"

void CDrawObject::CompositeOnto(CDIBSection& output, const BYTE*, int, int, int, int, int, int, int, int, COLORREF,
                                int, int, int)
{
    output.Assign(RenderedImage);
}
