// The canvas view's tool modes, one row each. Rows without handlers belong to
// tools whose mouse code lives elsewhere or that have none.

#include "view/ToolModeTable.h"

namespace {

using V = CVistrelView;
constexpr int kPointSnap = V::SNAP_ORIGIN | V::SNAP_FAR_EDGE | V::SNAP_GRID | V::SNAP_GUIDES;
constexpr int kMoveSnap = V::SNAP_GRID | V::SNAP_GUIDES;

// Per event: a new shape's first corner lands on the canvas origin, its
// other corner on the far edge; both on the grid and the guidelines. The
// rectangle tools move with guide margin -1 so that their outline, drawn
// inside the rectangle, meets the guideline.
constexpr ToolSnap kNone{0, 0};
constexpr ToolSnap kShapePress{V::SNAP_ORIGIN | V::SNAP_GRID | V::SNAP_GUIDES, 0};
constexpr ToolSnap kShapeEnd{V::SNAP_FAR_EDGE | V::SNAP_GRID | V::SNAP_GUIDES, 0};
constexpr ToolSnap kRectMove{V::SNAP_FAR_EDGE | V::SNAP_GRID | V::SNAP_GUIDES, -1};
constexpr ToolSnap kGridGuides{V::SNAP_GRID | V::SNAP_GUIDES, 0};
constexpr ToolSnap kFarEdge{V::SNAP_FAR_EDGE, 0};

// Mode, rubber band, snapping, press, move, release, double click,
// cursor, and the snapping of press, move and release.
const ToolModeRow kRows[kToolModeCount] = {
    {0, false, kMoveSnap, &V::SelectorPress, &V::SelectorMove, &V::SelectorRelease, &V::SelectorDoubleClick, -1, kNone, kNone, kNone},
    {1, true, 0, &V::RectToolPress, &V::RectToolMove, &V::RectToolRelease, nullptr, -1, kNone, kFarEdge, kNone},
    {2, true, kPointSnap, &V::RectToolPress, &V::RectToolMove, &V::RectToolRelease, nullptr, -1, kShapePress, kRectMove, kShapeEnd},
    {3, true, kPointSnap, &V::RectToolPress, &V::RectToolMove, &V::RectToolRelease, nullptr, -1, kShapePress, kShapeEnd, kShapeEnd},
    {4, false, 0, &V::SingleClickPress, nullptr, nullptr, nullptr, -1, kNone, kNone, kNone},
    {5, false, kPointSnap, &V::ShapeToolPress, &V::ShapeToolMove, &V::ShapeToolRelease, &V::PickObjectDoubleClick, -1, kNone, kGridGuides, kNone},
    {6, true, kPointSnap, &V::RectToolPress, &V::RectToolMove, &V::RectToolRelease, nullptr, -1, kShapePress, kShapeEnd, kShapeEnd},
    {7, false, kPointSnap, &V::AddPointPress, &V::AddPointMove, &V::AddPointRelease, &V::PickObjectDoubleClick, -1, kGridGuides, kNone, kNone},
    {8, true, kPointSnap, &V::CurvePress, &V::CurveMove, &V::CurveRelease, &V::CurveDoubleClick, -1, kGridGuides, kGridGuides, kGridGuides},
    {9, true, 0, &V::RotatePress, &V::RotateMove, &V::RotateRelease, &V::RotateDoubleClick, -1, kNone, kNone, kNone},
    {10, true, kPointSnap, &V::RectToolPress, &V::RectToolMove, &V::RectToolRelease, nullptr, -1, kShapePress, kShapeEnd, kShapeEnd},
    {11, false, 0, &V::SingleClickPress, nullptr, nullptr, nullptr, -1, kNone, kNone, kNone},
    {12, false, 0, &V::PaintPress, &V::PaintMove, &V::PaintRelease, nullptr, -1, kNone, kNone, kNone},
    {13, false, 0, &V::TexturePress, &V::TextureMove, &V::TextureRelease, &V::PickObjectDoubleClick, -1, kNone, kNone, kNone},
    {14, false, 0, &V::PencilPress, &V::PencilMove, &V::PencilRelease, &V::PencilPress, -1, kNone, kNone, kNone},
    {15, false, 0, &V::SkewPress, &V::SkewMove, &V::SkewRelease, &V::PickObjectDoubleClick, -1, kNone, kNone, kNone},
    {16, true, 0, nullptr, &V::RubberBandMove, &V::RubberBandRelease, nullptr, -1, kNone, kNone, kNone},
    {17, false, 0, &V::SingleClickPress, nullptr, nullptr, nullptr, -1, kNone, kNone, kNone},
    {18, true, kMoveSnap, &V::RectToolPress, &V::RectToolMove, &V::RectToolRelease, nullptr, -1, kGridGuides, kShapeEnd, kShapeEnd},
    {19, false, 0, nullptr, &V::FrameHandleMove, &V::FrameHandleRelease, nullptr, -1, kNone, kNone, kNone},
    {20, true, kMoveSnap, nullptr, &V::SelectionDragMove, &V::SelectionDragRelease, nullptr, -1, kNone, kNone, kNone},
    {21, false, 0, &V::ColorTransparencyPress, nullptr, nullptr, nullptr, -1, kNone, kNone, kNone},
    {22, false, 0, &V::PaintPress, &V::PaintMove, &V::PaintRelease, nullptr, -1, kNone, kNone, kNone},
    {23, true, 0, &V::ArrowLinePress, &V::ArrowLineMove, &V::ArrowLineRelease, &V::ArrowLineDoubleClick, -1, kNone, kNone, kNone},
    {24, false, 0, nullptr, nullptr, nullptr, nullptr, -1, kNone, kNone, kNone},
    {25, true, 0, nullptr, &V::GuideMove, &V::GuideRelease, nullptr, -1, kNone, kNone, kNone},
    {26, true, 0, nullptr, &V::GuideMove, &V::GuideRelease, nullptr, -1, kNone, kNone, kNone},
    {27, false, 0, &V::LightPress, &V::LightMove, &V::LightRelease, &V::PickObjectDoubleClick, -1, kNone, kNone, kNone},
    {28, false, 0, &V::GradientPress, &V::GradientMove, &V::GradientRelease, &V::PickObjectDoubleClick, -1, kNone, kNone, kNone},
    {29, false, 0, &V::PerspectivePress, &V::PerspectiveMove, &V::PerspectiveRelease, &V::PickObjectDoubleClick, -1, kNone, kNone, kNone},
    {30, true, kPointSnap, &V::TwoStepPress, &V::TwoStepMove, &V::TwoStepRelease, nullptr, -1, kShapePress, kShapeEnd, kShapeEnd},
    {31, true, kPointSnap, &V::TwoStepPress, &V::TwoStepMove, &V::TwoStepRelease, nullptr, -1, kShapePress, kRectMove, kShapeEnd},
    {32, true, kPointSnap, &V::CurvePress, &V::CurveMove, &V::CurveRelease, &V::CurveDoubleClick, -1, kGridGuides, kGridGuides, kGridGuides},
    {33, false, 0, &V::SingleClickPress, nullptr, nullptr, nullptr, -1, kNone, kNone, kNone},
    {34, true, kPointSnap, &V::RectToolPress, &V::RectToolMove, &V::RectToolRelease, nullptr, -1, kShapePress, kShapeEnd, kShapeEnd},
    {35, true, kPointSnap, &V::RectToolPress, &V::RectToolMove, &V::RectToolRelease, nullptr, -1, kShapePress, kShapeEnd, kShapeEnd},
    {36, true, kPointSnap, &V::RectToolPress, &V::RectToolMove, &V::RectToolRelease, nullptr, -1, kShapePress, kShapeEnd, kShapeEnd},
    {37, false, 0, nullptr, nullptr, nullptr, nullptr, -1, kNone, kNone, kNone},
    {38, true, 0, &V::PlaceInsidePress, &V::PlaceInsideMove, &V::PlaceInsideRelease, nullptr, -1, kNone, kNone, kNone},
    {39, false, 0, &V::CropPress, &V::CropMove, &V::CropRelease, &V::PickObjectDoubleClick, -1, kNone, kNone, kNone},
    {40, false, 0, &V::SqueezePress, &V::SqueezeMove, &V::SqueezeRelease, &V::PickObjectDoubleClick, -1, kNone, kNone, kNone},
    {41, false, 0, &V::PencilPress, &V::PencilMove, &V::PencilRelease, &V::PencilPress, -1, kNone, kNone, kNone},
};

const ToolModeRow kEmptyRow = {-1, false, 0, nullptr, nullptr, nullptr, nullptr, -1, kNone, kNone, kNone};

}  // namespace

const ToolModeRow& GetToolModeRow(int mode)
{
    return mode >= 0 && mode < kToolModeCount ? kRows[mode] : kEmptyRow;
}

CPoint SnapToolPoint(const CVistrelView& view, int mode, ToolEvent event, CPoint point)
{
    const ToolModeRow& row = GetToolModeRow(mode);
    const ToolSnap& snap = event == ToolEvent::Press  ? row.pressSnap
                           : event == ToolEvent::Move ? row.moveSnap
                                                      : row.releaseSnap;
    return snap.rules ? view.SnapPoint(point, snap.rules, snap.margin) : point;
}
