// The canvas view's tool modes, one row each. Rows without a tool belong to
// modes whose mouse code lives elsewhere or that have none.

#include "view/ToolModeTable.h"

#include "view/VistrelView.h"

#include "view/tools/ArrowLineTool.h"
#include "view/tools/CurveTool.h"
#include "view/tools/FrameHandleTool.h"
#include "view/tools/GradientTool.h"
#include "view/tools/GuideTool.h"
#include "view/tools/LightTool.h"
#include "view/tools/PaintTool.h"
#include "view/tools/PencilTool.h"
#include "view/tools/PerspectiveEditor.h"
#include "view/tools/PlaceInsideTool.h"
#include "view/tools/PointEditor.h"
#include "view/tools/RectHandleEditor.h"
#include "view/tools/RotateTool.h"
#include "view/tools/RubberBandTool.h"
#include "view/tools/SelectionDragTool.h"
#include "view/tools/SelectorTool.h"
#include "view/tools/ShapeDragTool.h"
#include "view/tools/SingleClickTool.h"
#include "view/tools/SkewTool.h"
#include "view/tools/TextureTool.h"
#include "view/tools/TwoStepTool.h"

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

// Mode; rubber band, snapping, cursor and the snapping of press, move and
// release; the tool.
// One row a line reads as the table it is.
// clang-format off
const ToolModeRow kRows[kToolModeCount] = {
    {0, {false, kMoveSnap, -1, kNone, kNone, kNone}, &MakeTool<SelectorTool>},
    {1, {true, 0, -1, kNone, kFarEdge, kNone}, &MakeTool<ShapeDragTool>},
    {2, {true, kPointSnap, -1, kShapePress, kRectMove, kShapeEnd}, &MakeTool<ShapeDragTool>},
    {3, {true, kPointSnap, -1, kShapePress, kShapeEnd, kShapeEnd}, &MakeTool<ShapeDragTool>},
    {4, {false, 0, -1, kNone, kNone, kNone}, &MakeTool<SingleClickTool>},
    {5, {false, kPointSnap, -1, kNone, kGridGuides, kNone}, &MakeTool<NodeTool>},
    {6, {true, kPointSnap, -1, kShapePress, kShapeEnd, kShapeEnd}, &MakeTool<ShapeDragTool>},
    {7, {false, kPointSnap, -1, kGridGuides, kNone, kNone}, &MakeTool<AddPointTool>},
    {8, {true, kPointSnap, -1, kGridGuides, kGridGuides, kGridGuides}, &MakeTool<CurveTool>},
    {9, {true, 0, -1, kNone, kNone, kNone}, &MakeTool<RotateTool>},
    {10, {true, kPointSnap, -1, kShapePress, kShapeEnd, kShapeEnd}, &MakeTool<ShapeDragTool>},
    {11, {false, 0, -1, kNone, kNone, kNone}, &MakeTool<SingleClickTool>},
    {12, {false, 0, -1, kNone, kNone, kNone}, &MakeTool<PaintTransparencyTool>},
    {13, {false, 0, -1, kNone, kNone, kNone}, &MakeTool<TextureTool>},
    {14, {false, 0, -1, kNone, kNone, kNone}, &MakeTool<PencilTool>},
    {15, {false, 0, -1, kNone, kNone, kNone}, &MakeTool<SkewTool>},
    {16, {true, 0, -1, kNone, kNone, kNone}, &MakeTool<RubberBandTool>},
    {17, {false, 0, -1, kNone, kNone, kNone}, &MakeTool<SingleClickTool>},
    {18, {true, kMoveSnap, -1, kGridGuides, kShapeEnd, kShapeEnd}, &MakeTool<ShapeDragTool>},
    {19, {false, 0, -1, kNone, kNone, kNone}, &MakeTool<FrameHandleTool>},
    {20, {true, kMoveSnap, -1, kNone, kNone, kNone}, &MakeTool<SelectionDragTool>},
    {21, {false, 0, -1, kNone, kNone, kNone}, &MakeTool<ColorTransparencyTool>},
    {22, {false, 0, -1, kNone, kNone, kNone}, &MakeTool<PaintOpaqueTool>},
    {23, {true, 0, -1, kNone, kNone, kNone}, &MakeTool<ArrowLineTool>},
    {24, {false, 0, -1, kNone, kNone, kNone}, nullptr},
    {25, {true, 0, -1, kNone, kNone, kNone}, &MakeTool<GuideTool>},
    {26, {true, 0, -1, kNone, kNone, kNone}, &MakeTool<GuideTool>},
    {27, {false, 0, -1, kNone, kNone, kNone}, &MakeTool<LightTool>},
    {28, {false, 0, -1, kNone, kNone, kNone}, &MakeTool<GradientTool>},
    {29, {false, 0, -1, kNone, kNone, kNone}, &MakeTool<PerspectiveEditor>},
    {30, {true, kPointSnap, -1, kShapePress, kShapeEnd, kShapeEnd}, &MakeTool<TwoStepTool>},
    {31, {true, kPointSnap, -1, kShapePress, kRectMove, kShapeEnd}, &MakeTool<TwoStepTool>},
    {32, {true, kPointSnap, -1, kGridGuides, kGridGuides, kGridGuides}, &MakeTool<CurveTool>},
    {33, {false, 0, -1, kNone, kNone, kNone}, &MakeTool<SingleClickTool>},
    {34, {true, kPointSnap, -1, kShapePress, kShapeEnd, kShapeEnd}, &MakeTool<ShapeDragTool>},
    {35, {true, kPointSnap, -1, kShapePress, kShapeEnd, kShapeEnd}, &MakeTool<ShapeDragTool>},
    {36, {true, kPointSnap, -1, kShapePress, kShapeEnd, kShapeEnd}, &MakeTool<ShapeDragTool>},
    {37, {false, 0, -1, kNone, kNone, kNone}, nullptr},
    {38, {true, 0, -1, kNone, kNone, kNone}, &MakeTool<PlaceInsideTool>},
    {39, {false, 0, -1, kNone, kNone, kNone}, &MakeTool<CropEditor>},
    {40, {false, 0, -1, kNone, kNone, kNone}, &MakeTool<SqueezeEditor>},
    {41, {false, 0, -1, kNone, kNone, kNone}, &MakeTool<PencilTool>},
};
// clang-format on

const ToolModeRow kEmptyRow = {-1, {}, nullptr};

}  // namespace

const ToolModeRow& GetToolModeRow(int mode) { return mode >= 0 && mode < kToolModeCount ? kRows[mode] : kEmptyRow; }
