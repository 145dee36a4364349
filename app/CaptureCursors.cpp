// The pointers of the capture overlay, drawn from strokes and outlines.

#include "app/CaptureDlg.h"

#include "controls/StrokeCursor.h"

#include <algorithm>

namespace {

const std::vector<StrokeCursorShape>& Shapes()
{
    static const std::vector<StrokeCursorShape> shapes = {
        // Cross-hair at (10, 10), tail to the lower right: placing the first corner.
        {CCaptureDlg::IDC_CROSS_FIRST, {10, 10}, {{10, 0, 10, 20}, {0, 10, 20, 10}, {15, 15, 28, 28}, {28, 22, 28, 28}, {22, 28, 28, 28}}, {}},
        // Cross-hair at (21, 21), tail to the upper left: placing the second corner.
        {CCaptureDlg::IDC_CROSS_SECOND, {21, 21}, {{21, 11, 21, 31}, {11, 21, 31, 21}, {16, 16, 3, 3}, {3, 3, 3, 9}, {3, 3, 9, 3}}, {}},
        // The loupe's plain cross-hair.
        {CCaptureDlg::IDC_CROSS_ZOOM, {15, 15}, {{15, 2, 15, 28}, {2, 15, 28, 15}}, {}},
    };
    return shapes;
}

}  // namespace

bool CaptureCursorPicture(UINT id, int scale, std::vector<BYTE>& bgra, int& side, CPoint& hotSpot)
{
    const auto& shapes = Shapes();
    const auto it = std::find_if(shapes.begin(), shapes.end(), [id](const StrokeCursorShape& s) { return s.id == id; });
    return it != shapes.end() && DrawStrokeCursor(*it, scale, bgra, side, hotSpot);
}

void RegisterCaptureCursors()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    RegisterStrokeCursors(Shapes());
}
