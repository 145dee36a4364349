#pragma once
// Row loops by stored row number on the shared worker pool, for node
// algorithms whose pixels depend on where they lie. Bands are sized from the
// work alone, so results never depend on the thread count.

#include "platform/framework/WorkerPool.h"

#include <cstddef>

namespace torvane {

// body(y) for y = 0 .. height - 1; bytesPerRow is the work of one row, which
// sets the band size.
template <class Body>
void ForEachStoredRow(int height, size_t bytesPerRow, Body body)
{
    if (height <= 0)
        return;
    CWorkerPool::Shared().ForBands(static_cast<size_t>(height), CWorkerPool::RowsPerBand(bytesPerRow),
                                   [&](size_t first, size_t last) {
                                       for (size_t y = first; y < last; ++y)
                                           body(static_cast<int>(y));
                                   });
}

} // namespace torvane
