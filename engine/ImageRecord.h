#pragma once
// The image record of effect-graph files for the engine's 32-bit bitmaps: a
// 24-bit JPEG copy of the pixels (the image object's SerializeAsJpeg).

class CArchive;

namespace torvane {

class CQuickBitmap;

// Storing: the bitmap's pixels, or a record without a picture when it has
// none. Loading: the bitmap takes the decoded picture; a record without one
// leaves it as it was.
void SerializeImageRecord(CArchive& ar, CQuickBitmap& bitmap);

} // namespace torvane
