// The Push-Back depth strip under the real pointer: a drag over the cells
// shows each cell passed and applies the last one when the button goes up;
// a press beside the cells changes nothing.

#include "../ViewTestAccess.h"
#include "ShownViewFixture.h"

#include "document/VistrelDoc.h"
#include "platform/testsupport/XTestInput.h"
#include "view/XRAYLayers.h"

namespace depth_strip_x11_test {

class DepthStripX11 : public viewtest::ShownViewFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(VsXTestAvailable());
        ViewFixture::SetUp();
        ShowFrame(800, 600);
        object = Add(doctest::Shape(100, 50, 80, 150, 0xFF));
        object->DropType = EFF_XRAY;
        object->DropOffset = 1;
        view->SetCurrentObject(object);
        VsTestPumpMessages(150);
        ASSERT_TRUE(ViewTestAccess(*view).LayerStrip() &&
                    (ViewTestAccess(*view).LayerStrip()->GetStyle() & WS_VISIBLE) != 0);
    }
    // The screen point in the middle of a cell, or beside the cells.
    POINT Cell(int index, int x = 6)
    {
        CPoint p(x, CXRAYLayers::CellRect(index).CenterPoint().y);
        ViewTestAccess(*view).LayerStrip()->ClientToScreen(&p);
        return p;
    }
    void Settle() { VsTestPumpMessages(120); }
    CDrawObject* object = nullptr;
};

TEST_F(DepthStripX11, ADragFromCellThreeToSevenAppliesSevenAtTheRelease)
{
    ASSERT_TRUE(VsXTestMovePointer(Cell(3)));
    Settle();
    ASSERT_TRUE(VsXTestButton(1, true));
    Settle();
    EXPECT_EQ(ViewTestAccess(*view).LayerStrip()->current, 3);
    for (int cell = 4; cell <= 7; ++cell) {
        ASSERT_TRUE(VsXTestMovePointer(Cell(cell)));
        Settle();
        EXPECT_EQ(ViewTestAccess(*view).LayerStrip()->current, cell);
        EXPECT_EQ(object->DropOffset, 1) << "nothing applies before the release";
    }
    ASSERT_TRUE(VsXTestButton(1, false));
    Settle();
    EXPECT_EQ(object->DropOffset, 7);
    EXPECT_EQ(ViewTestAccess(*view).LayerStrip()->dragging, 0);
}

TEST_F(DepthStripX11, APressBesideTheCellsChangesNothing)
{
    ASSERT_TRUE(VsXTestClick(Cell(3, 12)));
    Settle();
    EXPECT_EQ(object->DropOffset, 1);
    EXPECT_EQ(ViewTestAccess(*view).LayerStrip()->current, 1);
}

}  // namespace depth_strip_x11_test
