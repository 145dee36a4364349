/*
 * Exercises the edits that reshape an object's path: opening, splitting, combining, deleting and
 * moving nodes, skewing, retracing, converting and fitting to another path. Nodes are held in
 * thousandths of the inner box, so an edit that changes the figure's extent has to refit the box
 * and rescale the nodes together, and the tests look at both. Sizes are often read as the outer
 * rectangle, which includes the border. Moving a node of a text envelope leaves the box alone
 * until a refit is asked for.
 */
#include "objects/DrawObject.h"

#include "DrawObjectFixtures.h"
#include "PolynomeFixtures.h"
#include "platform/framework/MessageBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace draw_object_path_edit_test {

// A closed node-path rectangle whose outer box is (x, y, w, h) at render scale 1.
std::unique_ptr<CDrawObject> NodeRectangle(int x, int y, int w, int h)
{
    auto o = PlacedObject(OBJ_POLYNOME, x, y, w, h, 2);
    // At scale 1 the rendered image is as wide in pixels as the outer box, so tests can compare
    // the two directly.
    o->RenderScale = 1;
    // Type 6 starts the figure and 2 draws a line to the node. The fifth node returns to the
    // start, so a part combined later has its marker at index 5.
    Fill(o->Polynome, {{0, 0, 6}, {1000, 0, 2}, {1000, 1000, 2}, {0, 1000, 2}, {0, 0, 2}});
    return o;
}

int CountMarkers(const CPolynome& path)
{
    return int(std::count_if(path.nodes.begin(), path.nodes.end(),
                             [](const auto& node) { return IsPartMarker(node->type); }));
}

// Takes the place of the message box while it lives and records each text, answering IDOK so that
// no test waits for a user. The handler captures nothing, which is why the texts are static; the
// constructor clears them, so only one recorder may be in use at a time.
class RecordedBoxes {
public:
    RecordedBoxes()
    {
        Texts().clear();
        m_previous = VsSetMessageBoxHandler([](const CString& text, const CString&, UINT) {
            Texts().push_back(text);
            return IDOK;
        });
    }
    ~RecordedBoxes() { VsSetMessageBoxHandler(m_previous); }
    static std::vector<CString>& Texts()
    {
        static std::vector<CString> texts;
        return texts;
    }

private:
    VsMessageBoxHandler m_previous;
};

TEST(DrawObjectPathEdit, OpenAndCloseChangeTheBorderKeepingTheOuterBox)
{
    auto o = NodeRectangle(10, 20, 100, 80);
    const CRect outer = o->GetOuterRect();
    // The outer width stays 100, so the 10 pixels of border gained on each side come out of the
    // inner box, which shrinks from 96 to 76.
    o->OpenPath();
    EXPECT_EQ(o->Box.Border, 12);
    EXPECT_EQ(o->GetOuterRect(), outer);
    EXPECT_EQ(o->Polynome.open, 1);
    o->ClosePath();
    EXPECT_EQ(o->Box.Border, 2);
    EXPECT_EQ(o->GetOuterRect(), outer);
    EXPECT_EQ(o->RenderedImage.GetWidth(), 100);

    // A Bezier object grows around its inner box instead.
    auto b = PlacedObject(OBJ_BEZIER, 0, 0, 54, 44, 2);
    b->RenderScale = 1;
    b->OpenPath();
    EXPECT_EQ(b->Box.Border, 12);
    EXPECT_EQ(b->Bezier.Closed, 0);
}

TEST(DrawObjectPathEdit, SeparateKeepsOneSubpath)
{
    auto o = NodeRectangle(0, 0, 100, 100);
    // Nodes 0 to 2 span 0 to 500 and nodes 3 to 5 span 600 to 1000. Figures are numbered from 1
    // here, so 0 and 3 name none and are refused with 0.
    Fill(o->Polynome, {{0, 0, 6}, {500, 0, 2}, {500, 500, 2}, {600, 600, 6}, {1000, 600, 2}, {1000, 1000, 2}});
    const auto before = Nodes(o->Polynome);
    EXPECT_EQ(o->SeparatePolynome(0), 0) << "nothing lies before the first start node";
    EXPECT_EQ(Nodes(o->Polynome), before);
    EXPECT_EQ(o->SeparatePolynome(3), 0);
    ASSERT_EQ(o->SeparatePolynome(1), 1);
    ASSERT_EQ(o->Polynome.GetCount(), 3);
    EXPECT_EQ(o->Polynome.nodes[0]->type, NODE_START);
    // The kept figure fills the inner box, which took its bounds.
    EXPECT_EQ(o->Polynome.nodes[2]->x, 1000);
    // The first figure covered half of the 100 pixels; keeping the second by mistake would give
    // about 40.
    EXPECT_NEAR(o->Box.WidthD, 50, 1.0);
}

TEST(DrawObjectPathEdit, CombinedPartsCarryTheirMarkerAndUncombineDropsIt)
{
    auto base = NodeRectangle(0, 0, 100, 100);
    auto other = NodeRectangle(40, 40, 100, 100);
    // The base takes this line size over along with the open part, which the check for 9 below
    // relies on.
    other->OpenLineSize = 9;
    other->Polynome.SetOpen();
    base->BooleanCombine(other.get(), 1);
    ASSERT_EQ(CountMarkers(base->Polynome), 1);
    EXPECT_EQ(base->Polynome.nodes[5]->type, 24 + 1) << "an open part is marked 8 + 16 + operation";
    EXPECT_EQ(base->OpenLineSize, 9);
    EXPECT_EQ(base->PathProgress, 1000);
    EXPECT_EQ(base->GetOuterRect(), CRect(0, 0, 140, 140));

    // The copy is made before the split because Uncombine drops the other part; afterwards each
    // object holds a different one of the two.
    CDrawObject copy;
    copy.CopyFrom(base.get());
    ASSERT_EQ(base->Uncombine(0), 1);
    EXPECT_EQ(base->Polynome.GetCount(), 5);
    EXPECT_EQ(CountMarkers(base->Polynome), 0);
    ASSERT_EQ(copy.Uncombine(1), 1);
    EXPECT_EQ(copy.Polynome.GetCount(), 5);
    EXPECT_EQ(CountMarkers(copy.Polynome), 0);
    EXPECT_EQ(copy.Uncombine(2), 0);

    // A closed part is marked 8 + operation; a Bezier is converted first.
    auto target = NodeRectangle(0, 0, 100, 100);
    auto bezier = PlacedObject(OBJ_BEZIER, 20, 20, 50, 50, 2);
    // The conversion is done on the operand itself, so a caller who passes a Bezier finds it
    // changed into a node path.
    target->BooleanCombine(bezier.get(), 5);
    EXPECT_TRUE(bezier->IsPolynome());
    EXPECT_EQ(target->Polynome.nodes[5]->type, 8 + 5);
}

TEST(DrawObjectPathEdit, BreakApartConvertsABezierFirst)
{
    auto o = PlacedObject(OBJ_BEZIER, 0, 0, 104, 104, 2);
    o->RenderScale = 1;
    o->BreakApart(0);
    ASSERT_TRUE(o->IsPolynome());
    EXPECT_EQ(o->Bezier.GetCount(), 0);
    const int converted = o->Polynome.GetCount();
    EXPECT_EQ(converted, 13);  // a start node and four curve triples
    EXPECT_EQ(o->GetOuterRect(), CRect(0, 0, 104, 104));
    EXPECT_EQ(o->PathProgress, 1000);
    // Node 3 ends the first curve triple, so the path can be broken there and the new start node
    // goes in right behind it, at index 4.
    o->BreakApart(3);
    ASSERT_EQ(o->Polynome.GetCount(), converted + 1);
    EXPECT_EQ(o->Polynome.nodes[4]->type, NODE_START);
    o->BreakApart(1);  // inside a curve triple: nothing to break
    EXPECT_EQ(o->Polynome.GetCount(), converted + 1);
}

TEST(DrawObjectPathEdit, IncreasePolyCountSplitsEveryCurve)
{
    auto o = NodeRectangle(0, 0, 100, 100);
    Fill(o->Polynome, {{0, 1000, 6}, {0, 0, 4}, {1000, 0, 4}, {1000, 1000, 4}});
    // Each pass splits every curve in two: one triple becomes two and then four, which makes 1 +
    // 12 nodes, with the last still at the old end point.
    o->IncreasePolyCount();
    o->IncreasePolyCount();
    ASSERT_EQ(o->Polynome.GetCount(), 1 + 4 * 3);
    EXPECT_EQ(o->Polynome.nodes[12]->x, 1000);
    EXPECT_EQ(o->Polynome.nodes[12]->y, 1000);
}

TEST(DrawObjectPathEdit, StartNodeCannotBeDeleted)
{
    RecordedBoxes boxes;
    auto o = NodeRectangle(0, 0, 100, 100);
    const auto before = Nodes(o->Polynome);
    // The last node is 4, yet 5 and 99 are answered just like the start node: a message, a
    // non-empty rectangle and an unchanged path.
    for (int n : {0, 5, 99}) {
        EXPECT_FALSE(o->DeleteNode(n).IsRectEmpty());
        EXPECT_EQ(Nodes(o->Polynome), before);
    }
    ASSERT_EQ(boxes.Texts().size(), 3u);
    EXPECT_EQ(boxes.Texts()[0], CString(u"This is a start point of the Polynome\nIt can't be deleted. Sorry..."));
    EXPECT_TRUE(o->DeleteNode(-1).IsRectEmpty());
    const CRect redraw = o->DeleteNode(2);
    EXPECT_EQ(o->Polynome.GetCount(), 4);
    CRect expected = o->GetOuterRect();
    expected.InflateRect(3, 3);
    EXPECT_EQ(redraw, expected);
}

TEST(DrawObjectPathEdit, ResetShapeToRectangleNeedsAKnownAnimation)
{
    // Neither id belongs to a known animation, so the two-node path has to survive instead of
    // becoming a rectangle.
    for (int id : {0, 12345}) {
        auto o = NodeRectangle(0, 0, 100, 100);
        Fill(o->Polynome, {{0, 0, 6}, {1000, 1000, 2}});
        o->FBFID = id;
        o->ResetShapeToRectangle();
        EXPECT_EQ(o->Polynome.GetCount(), 2) << id;
        EXPECT_EQ(o->GetOuterRect(), CRect(0, 0, 100, 100)) << id;
    }
}

TEST(DrawObjectPathEdit, SkewAndNodeMovesRefitTheBox)
{
    auto o = NodeRectangle(0, 0, 100, 100);
    o->SkewPath(20, 0, 0, 0);  // the top edge moves 20 pixels right
    EXPECT_EQ(o->GetOuterWidth(), 120);

    auto text = NodeRectangle(0, 0, 100, 100);
    text->SubType = OBJ_POLYNOME_TEXT;
    text->Text = u"T";
    // The move bends the envelope but not the box, so the code that ends a drag has to call
    // RefitAfterNodeEdit to make the box follow.
    text->MoveNodeBy(3, 50, 0);  // the top-right corner of the envelope
    EXPECT_TRUE(text->IsEnvelopeMode());
    EXPECT_EQ(text->GetOuterWidth(), 100) << "no refit while dragging";
    text->RefitAfterNodeEdit();
    EXPECT_GT(text->GetOuterWidth(), 140);
    const CRect settled = text->GetOuterRect();
    text->RefitAfterNodeEdit();
    EXPECT_EQ(text->GetOuterRect(), settled) << "nothing changed since the last refit";
}

TEST(DrawObjectPathEdit, RetraceTurnsARingIntoOneOutline)
{
    CDrawObject ring;
    ring.RenderScale = 1;
    // The frame is made of two parts with a marker between them. Retracing has to turn the hole
    // into an ordinary subpath, so that it no longer depends on a combine mode.
    ring.MakeFrame(CRect(0, 0, 100, 100), CRect(30, 30, 70, 70));
    ASSERT_EQ(CountMarkers(ring.Polynome), 1);
    ASSERT_EQ(ring.RetracePolynome(), 1);
    EXPECT_EQ(CountMarkers(ring.Polynome), 0);
    EXPECT_EQ(ring.PathParts, 0);
    EXPECT_GE(ring.Polynome.CountSubpaths(), 2) << "the outer edge and the hole";

    // The size is read after the retrace, which may move the box by a pixel; the mask buffer has
    // to match the size the builder will use.
    const int w = ring.GetOuterWidth(), h = ring.GetOuterHeight();
    std::vector<BYTE> mask(size_t(w) * h);
    ASSERT_EQ(ring.BuildPathMask(mask.data()), 1);
    EXPECT_EQ(mask[size_t(h / 2) * w + w / 2], 0) << "the hole stays open";
    // A sixth of the width is about column 16, well inside the ring's 30 pixel band.
    EXPECT_GT(mask[size_t(h / 2) * w + w / 6], 200) << "the ring is filled";
    EXPECT_NEAR(ring.Box.Width, 100, 1);
    EXPECT_NEAR(ring.Box.Left, 0, 1);

}

TEST(DrawObjectPathEdit, ConversionsChangeTheKind)
{
    auto o = PlacedObject(OBJ_BEZIER, 0, 0, 54, 34, 2);
    o->RenderScale = 1;
    o->ConvertToEnvelope(1);
    EXPECT_TRUE(o->IsPolynomeText());
    EXPECT_FALSE(o->HasText()) << "an envelope path has no text";
    EXPECT_EQ(o->GetOuterRect(), CRect(0, 0, 54, 34));

    // Baking a bent envelope into the nodes leaves it straight and off.
    o->Polynome.envelopeOn = 1;
    o->Polynome.envelope[0].y = -0.5;
    // The bend has to end up in the nodes: the height grows past 34 while the envelope point goes
    // back to 0.
    o->TextToPolynome(1);
    EXPECT_TRUE(o->IsPolynome());
    EXPECT_FALSE(o->IsPolynomeText());
    EXPECT_FALSE(o->IsEnvelopeMode());
    EXPECT_EQ(o->Polynome.envelope[0].y, 0);
    EXPECT_GT(o->GetOuterHeight(), 34);
}

TEST(DrawObjectPathEdit, FitToPathPlacesThePathOnTheGuide)
{
    auto bar = NodeRectangle(0, 0, 104, 24);
    auto guide = NodeRectangle(200, 200, 104, 104);
    // A level line halfway down an inner box that runs from 202 to 302, so the guide lies at y 202
    // + 50 = 252.
    Fill(guide->Polynome, {{0, 500, 6}, {1000, 500, 2}});
    guide->Polynome.SetOpen();
    bar->FitToPath(guide.get(), 1);
    const CRect inner = bar->GetBoxRect();
    // The bar is 100 pixels long inside, just like the guide, so it should cover about 202 to 302;
    // the limits leave some slack.
    EXPECT_GE(inner.left, 195);
    EXPECT_LE(inner.right, 310);
    EXPECT_NEAR((inner.top + inner.bottom) / 2.0, 252, 15);
    EXPECT_EQ(bar->RenderedImage.GetWidth(), bar->GetOuterWidth());
}


TEST(DrawObjectPathEdit, SelectBezierNodeMarksOnePointAtATime)
{
    auto curve = PlacedObject(OBJ_BEZIER, 0, 0, 104, 104, 2);
    ASSERT_GE(curve->Bezier.GetCount(), 6);
    // A flag bit other than the selection survives the marking.
    curve->Bezier.GetItem(2)->Flag = 4;
    // Collects all selected indices instead of stopping at the first, so a mark left on an earlier
    // point shows up.
    const auto selected = [&] {
        std::vector<int> marked;
        for (int i = 0; i < curve->Bezier.GetCount(); ++i)
            if (curve->Bezier.GetItem(i)->Flag & CDrawObject::kSelectedNodeFlag)
                marked.push_back(i);
        return marked;
    };
    // The steps run in order on one curve. The last two, -1 and the count itself, are out of range
    // and must leave node 2 selected.
    const struct {
        int n;
        std::vector<int> marked;
    } steps[] = {{3, {3}}, {0, {0}}, {2, {2}}, {-1, {2}}, {curve->Bezier.GetCount(), {2}}};
    for (const auto& step : steps) {
        curve->SelectBezierNode(step.n);
        EXPECT_EQ(selected(), step.marked) << "after node " << step.n;
    }
    // Moving the selection away takes only its own bit from node 2, so the 4 set at the start is
    // all that remains.
    curve->SelectBezierNode(0);
    EXPECT_EQ(curve->Bezier.GetItem(2)->Flag, 4);

    auto path = NodeRectangle(0, 0, 100, 100);
    auto before = NodeRectangle(0, 0, 100, 100);
    path->SelectBezierNode(1);
    EXPECT_TRUE(path->Polynome.IsEqual(&before->Polynome)) << "node paths are left alone";
}

}  // namespace draw_object_path_edit_test
