#pragma once
// Resizing node images through the imaging kit: the filter selector of the
// Scale, Resize and Scale If nodes, the resize of a bitmap in place by a kit
// filter number, and the bicubic resized copy behind node previews.

#include "engine/imaging/QuickBitmap.h"

namespace torvane {

class CGraphNode;

// The kit filter a selector item runs. The table has 17 entries and is
// indexed by the item modulo 17, so item 17 ("Area Average") runs item 0's
// bicubic. The labels sit one place off the filters they run ("Box" runs the
// triangle); stored effects rely on the indices, so both stay as they are.
int KitFilterForItem(int item);
// The item list of the selector, as effect files store it.
extern const char16_t* const kResizeFilterItems;

// Resizes bitmap in place to width × height with a kit filter; nothing when
// the bitmap has no pixels, already has that size, or a side is below 1. A
// windowed filter whose support is wider than the target gives way to
// bilinear interpolation, which always fills the target.
void ResizeBitmapWithFilter(CGraphNode* node, CQuickBitmap* bitmap, int width, int height, int filter);

// destination becomes source at width × height: a plain copy at the same
// size, else a bicubic resize (kit filter 17); nothing when source has no
// pixels or a side is below 1.
void MakeResizedCopy(CGraphNode* node, CQuickBitmap* destination, const CQuickBitmap* source, int width, int height);

} // namespace torvane
