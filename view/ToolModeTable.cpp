// The canvas view's tool modes, one row each. Rows without handlers belong to
// tools whose mouse code lives elsewhere or that have none.

#include "view/ToolModeTable.h"

namespace {

using V = CVistrelView;
constexpr int kPointSnap = V::SNAP_ORIGIN | V::SNAP_FAR_EDGE | V::SNAP_GRID | V::SNAP_GUIDES;
constexpr int kMoveSnap = V::SNAP_GRID | V::SNAP_GUIDES;

// Mode, commands, rubber band, snapping, press, move, release, double click, cursor.
const ToolModeRow kRows[kToolModeCount] = {
    {0, {32796, 0}, false, kMoveSnap, &V::SelectorPress, &V::SelectorMove, &V::SelectorRelease, &V::SelectorDoubleClick, -1},
    {1, {32777, 0}, true, 0, nullptr, nullptr, nullptr, nullptr, -1},
    {2, {32771, 0}, true, kPointSnap, nullptr, nullptr, nullptr, nullptr, -1},
    {3, {32808, 0}, true, kPointSnap, nullptr, nullptr, nullptr, nullptr, -1},
    {4, {32779, 0}, false, 0, nullptr, nullptr, nullptr, nullptr, -1},
    {5, {32782, 0}, false, kPointSnap, nullptr, nullptr, nullptr, nullptr, -1},
    {6, {32780, 0}, true, kPointSnap, nullptr, nullptr, nullptr, nullptr, -1},
    {7, {32787, 0}, false, kPointSnap, nullptr, nullptr, nullptr, nullptr, -1},
    {8, {32795, 0}, true, kPointSnap, nullptr, nullptr, nullptr, nullptr, -1},
    {9, {32792, 0}, true, 0, nullptr, nullptr, nullptr, nullptr, -1},
    {10, {32793, 0}, true, kPointSnap, nullptr, nullptr, nullptr, nullptr, -1},
    {11, {32773, 0}, false, 0, nullptr, nullptr, nullptr, nullptr, -1},
    {12, {32797, 0}, false, 0, nullptr, nullptr, nullptr, nullptr, -1},
    {13, {32798, 0}, false, 0, nullptr, nullptr, nullptr, nullptr, -1},
    {14, {32799, 0}, false, 0, nullptr, nullptr, nullptr, nullptr, -1},
    {15, {32807, 0}, false, 0, nullptr, nullptr, nullptr, nullptr, -1},
    {16, {0, 0}, true, 0, nullptr, &V::RubberBandMove, &V::RubberBandRelease, nullptr, -1},
    {17, {32809, 0}, false, 0, nullptr, nullptr, nullptr, nullptr, -1},
    {18, {32810, 33375}, true, kMoveSnap, nullptr, nullptr, nullptr, nullptr, -1},
    {19, {0, 0}, false, 0, nullptr, &V::FrameHandleMove, &V::FrameHandleRelease, nullptr, -1},
    {20, {0, 0}, true, kMoveSnap, nullptr, &V::SelectionDragMove, &V::SelectionDragRelease, nullptr, -1},
    {21, {32775, 0}, false, 0, nullptr, nullptr, nullptr, nullptr, -1},
    {22, {32774, 0}, false, 0, nullptr, nullptr, nullptr, nullptr, -1},
    {23, {32855, 0}, true, 0, nullptr, nullptr, nullptr, nullptr, -1},
    {24, {0, 0}, false, 0, nullptr, nullptr, nullptr, nullptr, -1},
    {25, {0, 0}, true, 0, nullptr, &V::GuideMove, &V::GuideRelease, nullptr, -1},
    {26, {0, 0}, true, 0, nullptr, &V::GuideMove, &V::GuideRelease, nullptr, -1},
    {27, {0, 0}, false, 0, nullptr, nullptr, nullptr, nullptr, -1},
    {28, {33128, 0}, false, 0, nullptr, nullptr, nullptr, nullptr, -1},
    {29, {32997, 0}, false, 0, nullptr, nullptr, nullptr, nullptr, -1},
    {30, {33021, 0}, true, kPointSnap, nullptr, nullptr, nullptr, nullptr, -1},
    {31, {33024, 0}, true, kPointSnap, nullptr, nullptr, nullptr, nullptr, -1},
    {32, {33025, 0}, true, kPointSnap, nullptr, nullptr, nullptr, nullptr, -1},
    {33, {33045, 0}, false, 0, nullptr, nullptr, nullptr, nullptr, -1},
    {34, {33047, 0}, true, kPointSnap, nullptr, nullptr, nullptr, nullptr, -1},
    {35, {33048, 0}, true, kPointSnap, nullptr, nullptr, nullptr, nullptr, -1},
    {36, {33049, 0}, true, kPointSnap, nullptr, nullptr, nullptr, nullptr, -1},
    {37, {33142, 0}, false, 0, nullptr, nullptr, nullptr, nullptr, -1},
    {38, {33144, 0}, false, 0, nullptr, nullptr, nullptr, nullptr, -1},
    {39, {33185, 0}, false, 0, nullptr, nullptr, nullptr, nullptr, -1},
    {40, {33190, 0}, false, 0, nullptr, nullptr, nullptr, nullptr, -1},
    {41, {33223, 0}, false, 0, nullptr, nullptr, nullptr, nullptr, -1},
};

const ToolModeRow kEmptyRow = {-1, {0, 0}, false, 0, nullptr, nullptr, nullptr, nullptr, -1};

}  // namespace

const ToolModeRow& GetToolModeRow(int mode)
{
    return mode >= 0 && mode < kToolModeCount ? kRows[mode] : kEmptyRow;
}
