/*
 * Checks where a popup of a given size lands for an anchor rectangle and a work area. Each case
 * lists the expected left, top, right and bottom, and Corners turns the resulting RECT into a list
 * that can be compared and printed.
 */
#include "platform/windowing/Windowing.h"

#include <gtest/gtest.h>

#include <vector>

namespace popup_placement_test {

std::vector<LONG> Corners(const RECT& r)
{
    return {r.left, r.top, r.right, r.bottom};
}

TEST(PopupPlacement, DropsBelowFlipsAtEdgesAndStaysOnTheWorkArea)
{
    // A work area with a panel of 30 pixels at the top of a 1280 x 1024 monitor.
    const RECT work{0, 30, 1280, 1024};
    // At the right edge 1250 + 200 passes 1280, so the popup ends at the anchor's right: 1280 -
    // 200 = 1080. With 900 pixels of height neither 522 + 900 below nor 500 - 900 above fits, so
    // it slides up to 1024 - 900 = 124. A popup too large for the area keeps its top left corner
    // visible.
    const struct {
        const char* what;
        SIZE size;
        RECT anchor;
        std::vector<LONG> placed;
    } cases[] = {
        {"room below and right", {200, 150}, {100, 100, 130, 122}, {100, 122, 300, 272}},
        {"at a point", {200, 150}, {500, 400, 500, 400}, {500, 400, 700, 550}},
        {"right edge: flipped left", {200, 150}, {1250, 100, 1280, 122}, {1080, 122, 1280, 272}},
        {"point at the right edge", {200, 150}, {1270, 400, 1270, 400}, {1070, 400, 1270, 550}},
        {"bottom edge: flipped up", {200, 150}, {100, 950, 130, 972}, {100, 800, 300, 950}},
        {"bottom right corner: both", {200, 150}, {1275, 1020, 1275, 1020}, {1075, 870, 1275, 1020}},
        {"no room above either: kept on", {200, 900}, {100, 500, 130, 522}, {100, 124, 300, 1024}},
        {"wider than the anchor's left room", {400, 100}, {100, 100, 200, 120}, {100, 120, 500, 220}},
        {"anchor past the left edge", {200, 150}, {-50, 100, -20, 122}, {0, 122, 200, 272}},
        {"under the top panel", {200, 150}, {300, 0, 330, 10}, {300, 30, 500, 180}},
        {"larger than the work area", {2000, 1500}, {10, 10, 20, 20}, {0, 30, 2000, 1530}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Corners(VsPlacePopup(c.size, c.anchor, work)), c.placed);
    }
}

}  // namespace popup_placement_test
