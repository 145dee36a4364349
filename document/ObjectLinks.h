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
