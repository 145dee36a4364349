// Where a rectangle of the X screen lies in the desktop's screen stream:
// one monitor in the desktop's pixels, twice as many each way at scale 2,
// and of two monitors the one the stream shows.

#include "platform/desktop/ScreenStreamMap.h"

#include <gtest/gtest.h>

#include <vector>

namespace screen_stream_map_test {

TEST(ScreenStreamMap, ColumnsAndRowsFollowTheMonitorAndItsScale)
{
    struct Case {
        const char* name;
        RECT monitor;
        int streamWidth, streamHeight;
        int x, y, width, height;
        std::vector<int> columns, rows;
        // True in the cases where stream and monitor pixels match one to one and no index had to
        // be held at an edge; the clamped cases at scale 1 expect false.
        bool direct;
    };
    // A column is (x - monitor.left) * streamWidth / monitor width, held inside the stream. At
    // scale 2, x = 101 gives 101 * 2560 / 1280 = 202; on the second monitor x = 1281 gives 1 * 2 =
    // 2. Past the right edge, 100 and 101 become 99, and left of the monitor -2 and -1 become 0.
    const Case cases[] = {
        {"scale 1, the hole on the monitor", {0, 0, 1280, 1024}, 1280, 1024, 100, 80, 4, 2, {100, 101, 102, 103}, {80, 81},
         true},
        {"scale 2: every second stream pixel", {0, 0, 1280, 1024}, 2560, 2048, 100, 80, 3, 2, {200, 202, 204}, {160, 162},
         false},
        {"the second monitor, right of the first", {1280, 0, 2560, 1024}, 1280, 1024, 1300, 10, 3, 1, {20, 21, 22}, {10},
         true},
        {"second monitor at scale 2", {1280, 0, 2560, 1024}, 2560, 2048, 1281, 1, 2, 1, {2, 4}, {2}, false},
        {"beyond the monitor: its edge", {0, 0, 100, 50}, 100, 50, 98, 48, 4, 4, {98, 99, 99, 99}, {48, 49, 49, 49},
         false},
        {"left of the monitor", {100, 0, 200, 50}, 100, 50, 98, 0, 3, 1, {0, 0, 0}, {0}, false},
        {"a stream smaller than the monitor", {0, 0, 200, 100}, 100, 50, 0, 0, 4, 2, {0, 0, 1, 1}, {0, 0}, false},
    };
    for (const Case& c : cases) {
        const ScreenStreamMap map =
            ScreenStreamMap::Of(c.monitor, c.streamWidth, c.streamHeight, c.x, c.y, c.width, c.height);
        EXPECT_EQ(map.columns, c.columns) << c.name;
        EXPECT_EQ(map.rows, c.rows) << c.name;
        EXPECT_EQ(map.direct, c.direct) << c.name;
    }
    // A whole 1080p monitor at scale 2 reads inside its 3840 x 2160 frames.
    const ScreenStreamMap whole = ScreenStreamMap::Of(RECT{0, 0, 1920, 1080}, 3840, 2160, 0, 0, 1920, 1080);
    // The last column is 1919 * 2 = 3838 and the last row 1079 * 2 = 2158.
    EXPECT_EQ(whole.columns.back(), 3838);
    EXPECT_EQ(whole.rows.back(), 2158);
    // A stream of size zero gives empty lists, so callers must check before using an index.
    EXPECT_TRUE(ScreenStreamMap::Of(RECT{0, 0, 10, 10}, 0, 0, 0, 0, 5, 5).columns.empty()) << "no frame yet";
}

TEST(ScreenStreamMap, TheMonitorIsTheOneTheStreamShowsElseTheOneTheFrameIsOn)
{
    const std::vector<RECT> two{{0, 0, 1280, 1024}, {1280, 0, 3200, 1080}};
    struct Case {
        const char* name;
        bool placed;
        RECT place;
        RECT hole;
        RECT monitor;
    };
    // A place counts only if it fits a monitor; 640 x 480 fits neither. Otherwise the largest
    // overlap with the hole decides: 1200 to 1300 has 80 columns on the first monitor and 20 on
    // the second. With no overlap at all, the first monitor is taken.
    const Case cases[] = {
        {"the desktop names the second", true, {1280, 0, 3200, 1080}, {10, 10, 100, 100}, two[1]},
        {"no place: the frame's monitor", false, {}, {1500, 10, 1600, 100}, two[1]},
        {"across both: the one with most of it", false, {}, {1200, 10, 1300, 100}, two[0]},
        {"an unknown place: the frame's monitor", true, {0, 0, 640, 480}, {1400, 10, 1500, 100}, two[1]},
        {"off every monitor: the first", false, {}, {5000, 5000, 5100, 5100}, two[0]},
    };
    for (const Case& c : cases) {
        const RECT m = ScreenStreamMap::Monitor(two, c.placed, c.place, c.hole);
        EXPECT_EQ(m.left, c.monitor.left) << c.name;
        EXPECT_EQ(m.right, c.monitor.right) << c.name;
        EXPECT_EQ(m.bottom, c.monitor.bottom) << c.name;
    }
}

}  // namespace screen_stream_map_test
