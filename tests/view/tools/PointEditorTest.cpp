// The point editors driven directly, press, move and release, on a square
// path of the view's document.

#include "view/ViewFixture.h"

#include "document/DrawingFixture.h"
#include "view/ToolModeTable.h"
#include "view/ViewTestAccess.h"
#include "view/tools/PointEditor.h"
#include "view/tools/ToolDrive.h"

#include <cmath>

namespace point_editor_test {

// Edits a 100 x 100 square through the node tool and the add-point tool and reads the result back
// from the object's nodes or light direction. Positions are taken from the square's own nodes,
// because the tools find their target by where the press lands. The view's drag state tells which
// node was hit, and the undo list shows whether a gesture was kept.
class PointEditorTest : public viewtest::ViewFixture {
protected:
    CDrawObject* AddSquare()
    {
        CDrawObject* square = Add(drawingtest::Shape(100, 100, 100, 100, 0x3060C0));
        view->SetCurrentObject(square);
        return square;
    }
};

TEST_F(PointEditorTest, TheShapeToolDragsTheNodeUnderThePressAndKeepsOnlyAMovedOne)
{
    CDrawObject* square = AddSquare();
    ViewTestAccess(*view).SetToolMode(5);
    NodeTool tool(*view, GetToolModeRow(5).traits);
    const CPoint corner = square->GetNodePoint(0);
    const size_t snapshots = doc->UndoList.size();
    // A click without a move changes nothing and keeps no undo step.
    tooldrive::Drag(tool, corner, {corner});
    // The hit node can still be read after the release, which shows that the click did find the
    // corner although nothing was changed.
    EXPECT_EQ(view->Drag().hitNode, 0);
    EXPECT_EQ(doc->UndoList.size(), snapshots);
    tooldrive::Drag(tool, corner, {corner + CSize(7, -9)});
    EXPECT_EQ(view->Drag().dragging, 0);
    EXPECT_NEAR(square->GetNodePoint(0).x, corner.x + 7, 1);
    EXPECT_NEAR(square->GetNodePoint(0).y, corner.y - 9, 1);
    EXPECT_EQ(doc->UndoList.size(), snapshots + 1);
    EXPECT_EQ(view->ToolMode(), 5);
}

TEST_F(PointEditorTest, AddPointInsertsANodeOnTheEdgeDragsItAndHandsOverToTheShapeTool)
{
    CDrawObject* square = AddSquare();
    ViewTestAccess(*view).SetToolMode(7);
    AddPointTool tool(*view, GetToolModeRow(7).traits);
    const int nodes = square->GetBezierPointCount();
    // Halfway along the edge through node 0, well away from both corners, so the press meets the
    // line and not an existing node.
    const CPoint edge(150, square->GetNodePoint(0).y);
    const size_t snapshots = doc->UndoList.size();
    tool.Press(tooldrive::At(edge));
    ASSERT_GE(view->Drag().hitNode, 0);
    // The index is kept here, between press and release, to check the same node after the tool has
    // handed over.
    const int node = view->Drag().hitNode;
    EXPECT_GT(square->GetBezierPointCount(), nodes);
    tool.Move(tooldrive::At(edge + CSize(0, -40)));
    tool.Release(tooldrive::At(edge + CSize(0, -40), 0));
    EXPECT_NEAR(square->GetNodePoint(node).y, edge.y - 40, 1);
    // Inserting the node and dragging it count together as one undo step.
    EXPECT_EQ(doc->UndoList.size(), snapshots + 1);
    EXPECT_EQ(view->ToolMode(), 5);
}

TEST_F(PointEditorTest, AShapeToolDragTurnsTheLightOfA3DBall)
{
    CDrawObject* ball = AddSquare();
    ball->BevelType = BEVEL_3DBALL;
    ball->LightDirection[0] = 0;
    ball->LightDirection[1] = 0;
    ball->LightDirection[2] = 1;
    ViewTestAccess(*view).SetToolMode(5);
    NodeTool tool(*view, GetToolModeRow(5).traits);
    // Twenty units up: a radian about the horizontal axis.
    tooldrive::Drag(tool, CPoint(150, 150), {CPoint(150, 130)});
    // Twenty units for one radian is 0.05 radian per unit. Turning (0, 0, 1) by it gives (0,
    // -0.841, 0.540), and with no sideways movement the first component stays 0.
    EXPECT_NEAR(ball->LightDirection[0], 0.0, 1e-9);
    EXPECT_NEAR(ball->LightDirection[1], -std::sin(1.0), 1e-9);
    EXPECT_NEAR(ball->LightDirection[2], std::cos(1.0), 1e-9);
}

}  // namespace point_editor_test
