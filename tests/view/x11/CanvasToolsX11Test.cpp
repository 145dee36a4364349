// The drawing tools driven by the real pointer through the X server's test
// input: each creation tool draws its object, the torroid takes its inner
// ring from a pointer moved without a button, and a double click ends a curve.

#include "ShownViewFixture.h"

#include "platform/testsupport/XTestInput.h"

namespace canvas_tools_x11_test {

using viewtest::ViewFixture;

class CanvasToolsX11 : public viewtest::ShownViewFixture {
protected:
    void PrepareDocument(CVistrelDoc& document) override
    {
        ViewFixture::PrepareDocument(document);
        document.SnapToGuidelines = 0;
    }
    void Settle() { VsTestPumpMessages(150); }
    void Choose(UINT command)
    {
        frame->SendMessage(WM_COMMAND, command, 0);
        Settle();
    }
    void ClickAt(CPoint canvas)
    {
        ASSERT_TRUE(VsXTestClick(Screen(canvas)));
        Settle();
    }
};

TEST_F(CanvasToolsX11, EachCreationToolDrawsItsObjectUnderTheRealPointer)
{
    struct Case {
        UINT command;
        int kind;
    };
    const Case cases[] = {{32771, OBJ_BEZIER}, {32808, OBJ_BEZIER}, {32780, OBJ_BEZIER},
                          {32793, OBJ_BEZIER}, {33047, OBJ_BEZIER}, {33048, OBJ_BEZIER}};
    int x = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        Choose(c.command);
        const size_t before = doc->Objects.size();
        ASSERT_TRUE(VsXTestDrag(Screen(CPoint(x, 60)), Screen(CPoint(x + 70, 140))));
        Settle();
        ASSERT_EQ(doc->Objects.size(), before + 1);
        const CRect box = doc->Objects.back()->GetBoxRect();
        // The pointer lands on whole pixels at the view's zoom.
        EXPECT_NEAR(box.left, x, 2);
        EXPECT_NEAR(box.Width(), 70, 3);
        EXPECT_NEAR(box.Height(), 80, 3);
        EXPECT_EQ(view->ToolMode(), 0);
        x += 90;
    }

    // Two steps: the outer ring dragged, the inner one sized with no button held.
    Choose(33021);
    const size_t before = doc->Objects.size();
    ASSERT_TRUE(VsXTestDrag(Screen(CPoint(100, 200)), Screen(CPoint(260, 360))));
    Settle();
    EXPECT_EQ(view->Drag().linePointCount, 1);
    ASSERT_TRUE(VsXTestMovePointer(Screen(CPoint(140, 280))));
    Settle();
    EXPECT_NEAR(view->Drag().rubberRect.left, 140, 2);
    ClickAt(CPoint(140, 280));
    EXPECT_EQ(doc->Objects.size(), before + 1);
    EXPECT_EQ(view->ToolMode(), 0);

    // Three clicks of the arrow line.
    Choose(32855);
    for (const CPoint p : {CPoint(400, 200), CPoint(480, 260), CPoint(560, 300)})
        ClickAt(p);
    EXPECT_EQ(doc->Objects.size(), before + 2);
    EXPECT_EQ(view->ToolMode(), 0);
}

TEST_F(CanvasToolsX11, ADoubleClickEndsACurveAndAPencilStrokeStaysInItsTool)
{
    Choose(32795);
    const size_t before = doc->Objects.size();
    ClickAt(CPoint(100, 100));
    ClickAt(CPoint(220, 160));
    // A double click at a third point: its first click places the node, the second ends the curve.
    ASSERT_TRUE(VsXTestClick(Screen(CPoint(320, 100))));
    ASSERT_TRUE(VsXTestClick(Screen(CPoint(320, 100))));
    Settle();
    ASSERT_EQ(doc->Objects.size(), before + 1);
    EXPECT_FALSE(doc->Objects.back()->IsClosedShape());
    EXPECT_EQ(view->ToolMode(), 0);

    Choose(32799);
    ASSERT_TRUE(VsXTestDrag(Screen(CPoint(100, 250)), Screen(CPoint(300, 320)), 30));
    Settle();
    EXPECT_EQ(doc->Objects.size(), before + 2);
    EXPECT_EQ(view->ToolMode(), 14);
}

}  // namespace canvas_tools_x11_test
