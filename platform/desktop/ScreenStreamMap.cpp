/*
 * Works out which pixel of a stream frame shows each pixel of an X rectangle. Monitor picks the
 * monitor the stream shows, and Of then builds one column table and one row table relative to it,
 * by nearest pixel without blending.
 */
#include "platform/desktop/ScreenStreamMap.h"

#include <algorithm>
#include <cstdint>

namespace {

// Stream pixel of each X pixel from..from + count - 1 along one axis.
std::vector<int> Axis(int from, int count, int monitorStart, int monitorSize, int streamSize)
{
    std::vector<int> axis(size_t(std::max(count, 0)));
    const int64_t size = std::max(monitorSize, 1);
    for (int i = 0; i < count; ++i) {
        // Pixels outside the monitor repeat its edge. X pixel 2020 on a monitor 1920 wide starting
        // at 1920 is at 100, and a 3840 wide stream gives 200.
        const int64_t at = std::clamp<int64_t>(int64_t(from) + i - monitorStart, 0, size - 1);
        axis[size_t(i)] = int(std::min<int64_t>(at * streamSize / size, streamSize - 1));
    }
    return axis;
}

int64_t Overlap(const RECT& a, const RECT& b)
{
    const int64_t w = int64_t(std::min(a.right, b.right)) - std::max(a.left, b.left);
    const int64_t h = int64_t(std::min(a.bottom, b.bottom)) - std::max(a.top, b.top);
    // Two negative sides would multiply to a positive area, hence both tests.
    return w > 0 && h > 0 ? w * h : 0;
}

}  // namespace

ScreenStreamMap ScreenStreamMap::Of(const RECT& monitor, int streamWidth, int streamHeight, int x, int y, int width,
                                    int height)
{
    ScreenStreamMap map;
    if (streamWidth <= 0 || streamHeight <= 0) return map;
    const int monitorWidth = monitor.right - monitor.left;
    const int monitorHeight = monitor.bottom - monitor.top;
    map.columns = Axis(x, width, monitor.left, monitorWidth, streamWidth);
    map.rows = Axis(y, height, monitor.top, monitorHeight, streamHeight);
    // Columns 80 to 179 for width 100 differ by 99, so a row can be copied straight; 160 to 358
    // cannot.
    map.direct = !map.columns.empty() && map.columns.back() - map.columns.front() == width - 1;
    return map;
}

RECT ScreenStreamMap::Monitor(const std::vector<RECT>& monitors, bool placed, const RECT& streamPlace,
                              const RECT& rect)
{
    if (monitors.empty()) return streamPlace;
    if (placed)
        for (const RECT& m : monitors)
            if (m.left == streamPlace.left && m.top == streamPlace.top && m.right == streamPlace.right &&
                m.bottom == streamPlace.bottom)
                return m;
    const RECT* best = &monitors.front();
    int64_t most = 0;
    for (const RECT& m : monitors) {
        const int64_t overlap = Overlap(m, rect);
        // Strictly greater, so a tie goes to the earlier monitor, and without overlap the first is
        // kept.
        if (overlap > most) {
            most = overlap;
            best = &m;
        }
    }
    return *best;
}
