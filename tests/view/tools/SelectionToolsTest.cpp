// Place Inside and the single-click tools, each driven directly: press,
// move and release without the view's mouse messages.

#include "../PlacementDoubles.h"
#include "../ViewFixture.h"
#include "../ViewTestAccess.h"

#include "document/DrawingFixture.h"
#include "view/ToolModeTable.h"
#include "view/tools/PlaceInsideTool.h"
#include "view/tools/SingleClickTool.h"

namespace selection_tools_test {
namespace {

using doctest::Shape;

// A point of a press, move or release, the same in the window and on the canvas.
ToolInput At(CPoint p, UINT flags = 0) { return ToolInput{flags, p, p}; }

class SelectionToolsTest : public viewtest::ViewFixture {
protected:
    template <class Tool>
    Tool Make(int mode)
    {
        ViewTestAccess(*view).SetToolMode(mode);
        return Tool(*view, GetToolModeRow(mode).traits);
    }
};

TEST_F(SelectionToolsTest, PlaceInsideDrawsTheObjectIntoTheOneReleasedOn)
{
    CDrawObject* target = Add(Shape(300, 100, 150, 150, 0x3060C0));
    CDrawObject* source = Add(Shape(60, 100, 80, 80, 0x2020E0));
    auto place = Make<PlaceInsideTool>(38);
    place.Press(At(CPoint(100, 140), MK_LBUTTON));
    EXPECT_EQ(view->currentObject, source);
    place.Move(At(CPoint(370, 170), MK_LBUTTON));
    EXPECT_EQ(view->placeTarget, target);
    place.Release(At(CPoint(370, 170)));
    EXPECT_TRUE(target->HasPaintLayer());
    EXPECT_EQ(view->currentObject, target);
    EXPECT_EQ(view->placeTarget, nullptr);
    EXPECT_EQ(view->toolMode, 0);
}

TEST_F(SelectionToolsTest, ASingleClickToolPlacesItsObjectAndEndsInTheSelector)
{
    viewtest::FakePlacementServices services;
    // The plain tool places nothing; the mouse-cursor tool the library's
    // arrow, below and right of the click.
    for (const int mode : {4, 33}) {
        SCOPED_TRACE(mode);
        auto click = Make<SingleClickTool>(mode);
        click.Press(At(CPoint(120, 90), MK_LBUTTON));
        EXPECT_EQ(view->toolMode, 0);
    }
    ASSERT_EQ(services.objectPoints.size(), 1u);
    EXPECT_EQ(services.objectPoints[0], CPoint(127, 100));
}

}  // namespace
}  // namespace selection_tools_test
