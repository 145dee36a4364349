#pragma once
// The oil-painting filter: every colour byte becomes the most frequent value
// of its channel in the 9 x 9 window around the pixel (pixels outside the
// picture left out), the lowest value winning a tie. Alpha is kept. Works on
// 32-bit B, G, R, A pixels in place; rows run in bands on the worker pool, each
// band sliding its histograms along the row, with the same bytes as scanning
// every window afresh.

#include "platform/framework/Types.h"

class CWorkerPool;

void OilPaintBGRA(BYTE* pixels, int width, int height, CWorkerPool* pool = nullptr);
