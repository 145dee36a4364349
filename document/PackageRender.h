#pragma once
// A package object's bitmap made from its inner objects (already rendered at
// the scale given): cropped to them, or on the package's own reference canvas
// (times scale) when it keeps a fixed size and has one. The reference size
// takes the size rendered and the package's mirror flags are applied again.
// Answers the rectangle rendered (empty for no objects: the bitmap stays).

#include "platform/framework/Rect.h"
#include "platform/framework/Types.h"

#include <vector>

class CDrawObject;
class CVistrelDoc;

CRect RenderPackageBitmap(CVistrelDoc& document, CDrawObject& package, const std::vector<CDrawObject*>& inner,
                          COLORREF colour, bool fixedSize, bool opaque, int scale);
