#pragma once
// The links between drawing objects that the document keeps: clone numbers
// and the mirror flags of packages and clones. The object record has no named
// fields for them; they ride in int32 slots that every record stores and that
// nothing else reads. A clone's clone-of number is its source's clone number;
// 0 is no link.

#include "objects/DrawObject.h"

inline int& CloneNumber(CDrawObject& object) { return object.SpareB; }
inline int CloneNumber(const CDrawObject& object) { return object.SpareB; }
inline int& CloneOfNumber(CDrawObject& object) { return object.SpareC; }
inline int CloneOfNumber(const CDrawObject& object) { return object.SpareC; }
inline int& MirroredHorizontally(CDrawObject& object) { return object.SpareA; }
inline int& MirroredVertically(CDrawObject& object) { return object.OriginalSpare; }

// The clone takes its source's picture, mirrored as the clone is, and is
// rendered again.
inline void TakeSourceBitmap(CDrawObject& clone, const CDrawObject& source)
{
    clone.Bitmap.Assign(source.Bitmap);
    clone.BitmapWidth = clone.Bitmap.GetWidth();
    clone.BitmapHeight = clone.Bitmap.GetHeight();
    if (MirroredHorizontally(clone)) clone.Flip(FALSE);
    if (MirroredVertically(clone)) clone.Flip(TRUE);
    clone.Render();
}
