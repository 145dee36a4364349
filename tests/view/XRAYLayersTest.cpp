// The Push-Back depth strip beside its object: its cells, where it stands,
// and a pick applied only when the press was on a cell.

#include "ViewFixture.h"
#include "ViewTestAccess.h"

#include "document/VistrelDoc.h"
#include "view/XRAYLayers.h"

namespace xray_layers_test {

// Checks the strip's cell geometry through static functions, then its behaviour as a window
// attached to the view. Making an object with the EFF_XRAY drop type current shows the strip and
// gives it that object's depth. Presses are sent straight to the strip's window, and the object's
// DropOffset changes only at the release.
TEST(XRAYLayersCellsTest, ThePixelRowAboveACellBelongsToIt)
{
    struct Hit {
        CPoint point;
        int cell;
    };
    // Cell n starts at y = 6n + 2 and is 5 high, so cell 1 starts at 8 and the gap row 7 counts as
    // its own. The row above cell 0 (y = 1) hits nothing. Across, x from 2 to 11 hits.
    const Hit hits[] = {
        {{2, 2}, 0},  {{11, 6}, 0}, {{2, 7}, 1},  {{6, 12}, 1},  {{6, 13}, 2},
        {{6, 43}, 7}, {{1, 4}, -1}, {{12, 4}, -1}, {{6, 1}, -1},
    };
    for (const Hit& h : hits)
        EXPECT_EQ(CXRAYLayers::HitCell(h.point), h.cell) << h.point.x << "," << h.point.y;
    EXPECT_EQ(CXRAYLayers::CellRect(3), CRect(2, 20, 12, 25));
    // Six pixels per cell and 4 more: a height of 94 holds 15 cells.
    EXPECT_EQ(CXRAYLayers::CellsFor(6 * 15 + 4), 15);
    EXPECT_LE(CXRAYLayers::CellsFor(9), 0);
}

class XRAYLayersTest : public viewtest::ViewFixture {
protected:
    CDrawObject* AddPushBack(int height, int depth)
    {
        CDrawObject* object = Add(doctest::Shape(100, 50, 80, height, 0xFF));
        object->DropType = EFF_XRAY;
        object->DropOffset = depth;
        return object;
    }
    CXRAYLayers& Strip() { return *ViewTestAccess(*view).LayerStrip(); }
    bool Shown() { return (Strip().GetStyle() & WS_VISIBLE) != 0; }
    // Takes the down or the up message, with a point in the strip's own coordinates. The button
    // flag is absent on release, as Windows reports it.
    void Press(UINT message, CPoint client)
    {
        Strip().SendMessage(message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(client.x, client.y));
    }
};

TEST_F(XRAYLayersTest, StandsBesideAPushBackObjectInTheSelectorOnly)
{
    ASSERT_TRUE(ViewTestAccess(*view).LayerStrip());
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Strip().GetDlgCtrlID(), static_cast<int>(CXRAYLayers::kControlId));

    CDrawObject* object = AddPushBack(100, 4);
    view->SetCurrentObject(object);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(Strip().current, 4);
    const CRect area = view->CanvasToDeviceRect(object->GetRedrawRect());
    CRect placed;
    Strip().GetWindowRect(&placed);
    // The window rectangle is in screen coordinates, while the expected one is in the view's
    // client coordinates.
    view->ScreenToClient(&placed);
    EXPECT_EQ(placed, CRect(area.right + 5, area.top, area.right + 5 + CXRAYLayers::kWidth, area.bottom));
    EXPECT_EQ(Strip().count, CXRAYLayers::CellsFor(area.Height()));

    view->SetCurrentObject(Add(doctest::Shape(300, 50, 40, 40, 0xFF00)));
    EXPECT_FALSE(Shown());
}

TEST_F(XRAYLayersTest, APressBesideTheCellsChangesNothing)
{
    CDrawObject* object = AddPushBack(100, 4);
    view->SetCurrentObject(object);
    // x = 13 lies right of the cells, though y = 22 is level with cell 3.
    Press(WM_LBUTTONDOWN, CPoint(13, 22));
    Press(WM_LBUTTONUP, CPoint(13, 22));
    EXPECT_EQ(object->DropOffset, 4);
    EXPECT_EQ(Strip().current, 4);
    EXPECT_EQ(Strip().dragging, 0);

    // A press on a cell picks it at the release.
    Press(WM_LBUTTONDOWN, CPoint(6, 22));
    EXPECT_EQ(object->DropOffset, 4);
    Press(WM_LBUTTONUP, CPoint(6, 22));
    // The point (6, 22) lies in cell 3, whose rows are 20 to 24, so the depth goes from 4 to 3.
    EXPECT_EQ(object->DropOffset, 3);
}

TEST_F(XRAYLayersTest, AStripWithNoCellsTakesNoPick)
{
    CDrawObject* object = AddPushBack(40, 2);
    view->SetCurrentObject(object);
    // Beside an object under 10 pixels on screen.
    Strip().Place(TRUE, 0, 0, 9);
    EXPECT_LE(Strip().count, 0);
    // By position alone this point is in cell 0, so only the strip's cell count can keep the depth
    // from becoming 0.
    Press(WM_LBUTTONDOWN, CPoint(6, 4));
    Press(WM_LBUTTONUP, CPoint(6, 4));
    EXPECT_EQ(object->DropOffset, 2);
}

}  // namespace xray_layers_test
