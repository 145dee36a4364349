// The bitmap paint tools driven directly, press, move and release, on a
// picture object of the view's document.

#include "view/ViewFixture.h"

#include "document/DrawingFixture.h"
#include "view/ToolModeTable.h"
#include "view/ViewTestAccess.h"
#include "view/tools/PaintTool.h"
#include "view/tools/ToolDrive.h"

namespace paint_tool_test {

// Runs the brushes and the colour transparency tool on one small picture and judges them by its
// alpha bytes. The picture has an opaque and a transparent half, so rubbing out and bringing back
// can each be tried where a change must show. Undo steps are counted as a difference from just
// before the gesture, so earlier snapshots do not matter.
class PaintToolTest : public viewtest::ViewFixture {
protected:
    // A 100 x 80 picture at (100, 100): its left half opaque, its right half transparent.
    CDrawObject* AddPicture()
    {
        CDrawObject* picture = Add(drawingtest::HalfTransparentBitmap(100, 100, 100, 80));
        view->SetCurrentObject(picture);
        return picture;
    }
    // Turns a canvas point into the alpha byte of a bottom-up image with four bytes per pixel.
    // Canvas (110, 120) is pixel (10, 20), stored in row 59, so the index is (59 × 100 + 10) × 4 +
    // 3 = 23643. It holds only for the unscaled picture at (100, 100), and the point must lie
    // inside it.
    static int PaintToolAlpha(const CDrawObject& object, CPoint canvas)
    {
        const CDIBSection& image = object.Bitmap;
        const int x = canvas.x - 100, y = canvas.y - 100;
        return image.GetBits()[(size_t(image.GetHeight() - 1 - y) * image.GetWidth() + x) * 4 + 3];
    }
};

TEST_F(PaintToolTest, TheBrushesRubOutAndBringBackPixelsAlongTheDragAsOneUndoStep)
{
    struct Case {
        int mode;
        // Dragged across the left (opaque) or the right (transparent) half.
        int y;
        int fromX, toX;
        bool moreOpaque;
    };
    // The picture's halves meet at x = 150: mode 12 must lower alpha between 110 and 140, mode 22
    // must raise it between 160 and 190.
    const Case cases[] = {{12, 120, 110, 140, false}, {22, 150, 160, 190, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        doc->Objects.clear();
        CDrawObject* picture = AddPicture();
        std::unique_ptr<PaintTool> tool;
        if (c.mode == 12)
            tool = std::make_unique<PaintTransparencyTool>(*view, GetToolModeRow(c.mode).traits);
        else
            tool = std::make_unique<PaintOpaqueTool>(*view, GetToolModeRow(c.mode).traits);
        const CPoint from(c.fromX, c.y), to(c.toX, c.y), middle((c.fromX + c.toX) / 2, c.y);
        // One reading serves all three points, since the whole drag stays within one uniform half.
        const int before = PaintToolAlpha(*picture, middle);
        const size_t snapshots = doc->UndoList.size();
        tooldrive::Drag(*tool, from, {middle, to});
        EXPECT_EQ(view->Drag().dragging, 0);
        for (const CPoint p : {from, middle, to}) {
            if (c.moreOpaque)
                EXPECT_GT(PaintToolAlpha(*picture, p), before) << p.x;
            else
                EXPECT_LT(PaintToolAlpha(*picture, p), before) << p.x;
        }
        // A move without the button down paints nothing.
        const int after = PaintToolAlpha(*picture, CPoint(c.fromX, c.y + 20));
        tool->Move(tooldrive::At(CPoint(c.fromX, c.y + 20), 0));
        EXPECT_EQ(PaintToolAlpha(*picture, CPoint(c.fromX, c.y + 20)), after);
        // Counted after the move without a button, so neither that move nor the separate steps of
        // the drag may have added a snapshot.
        EXPECT_EQ(doc->UndoList.size(), snapshots + 1);
    }
}

TEST_F(PaintToolTest, AColourTransparencyClickClearsTheClickedColourAndReturnsToTheSelector)
{
    CDrawObject* picture = AddPicture();
    ViewTestAccess(*view).SetToolMode(21);
    ColorTransparencyTool tool(*view, GetToolModeRow(21).traits);
    const CPoint click(110, 110);
    // Without an opaque start the 0 expected after the click would prove nothing.
    ASSERT_EQ(PaintToolAlpha(*picture, click), 255);
    const size_t snapshots = doc->UndoList.size();
    // There is no release: the tool has to do its work and switch back on the press alone.
    tool.Press(tooldrive::At(click));
    EXPECT_EQ(PaintToolAlpha(*picture, click), 0);
    // Far from the clicked colour the picture stays opaque.
    EXPECT_EQ(PaintToolAlpha(*picture, CPoint(140, 170)), 255);
    EXPECT_EQ(doc->UndoList.size(), snapshots + 1);
    EXPECT_EQ(view->ToolMode(), 0);
}

}  // namespace paint_tool_test
