// CVistrelView: the current object, rubber-band selection, resizing a
// selection, handles, poly-line points and what document updates drop.

#include "ViewFixture.h"
#include "ViewTestAccess.h"

#include <memory>
#include <vector>

namespace vistrel_view_selection_test {

using doctest::Shape;
using viewtest::ViewFixture;

// Checks how CVistrelView tracks either one current object or a selection of several. The tests
// add shapes to the document, send the view a band, a resize, a handle hit or a document update,
// and read the result back through the view's queries. A current object and a multiple selection
// exclude each other, so several tests check both. The object pointers are owned by the document,
// so the view has to forget them when its objects go. The repaint tests read the window's pending
// update rectangle, which must be validated before each measurement.
class SelectionTest : public ViewFixture {
protected:
    // Objects at 100, 100 and 300, 100, both 50 x 40.
    void AddTwo()
    {
        first = Add(Shape(100, 100, 50, 40, RGB(255, 0, 0)));
        second = Add(Shape(300, 100, 50, 40, RGB(0, 0, 255)));
    }
    CDrawObject* first = nullptr;
    CDrawObject* second = nullptr;
};

TEST_F(SelectionTest, ABandAroundOneObjectMakesItCurrent)
{
    AddTwo();
    view->SelectInRect(CRect(90, 90, 160, 150));
    EXPECT_EQ(view->CurrentObject(), first);
    // A single hit becomes the current object and not a selection of one, so HasSelection stays
    // false.
    EXPECT_FALSE(view->HasSelection());
}

TEST_F(SelectionTest, ABandAroundTwoSelectsBothWithoutACurrentObject)
{
    AddTwo();
    view->SetCurrentObject(first);
    view->SelectInRect(CRect(0, 0, 600, 400));
    EXPECT_EQ(view->CurrentObject(), nullptr);
    EXPECT_EQ(view->SelectedObjects(), (std::vector<CDrawObject*>{first, second}));
    EXPECT_EQ(panes.panes[0], CString(u" 2 objects selected"));
    // Making one current ends the selection.
    view->SetCurrentObject(second);
    EXPECT_FALSE(view->HasSelection());
    EXPECT_FALSE(view->CurrentBounds().IsRectEmpty());
}

TEST_F(SelectionTest, TheBandSkipsHiddenAndGroupedObjectsButNotUnselectableOnes)
{
    struct Case {
        const char* name;
        void (*mark)(CDrawObject&);
        bool taken;
    };
    const Case cases[] = {
        {"plain", [](CDrawObject&) {}, true},
        {"hidden by animation", [](CDrawObject& o) { o.Hidden = 1; }, false},
        {"locked in a group", [](CDrawObject& o) { o.Lock = 1; }, false},
        {"unselectable", [](CDrawObject& o) { o.Unselectable = 1; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc->Objects.clear();
        // Clearing the list destroys the objects of the previous row. The update with hint 0 makes
        // the view drop its pointers to them, which would otherwise dangle while the next row
        // runs.
        doc->UpdateAllViews(nullptr, 0, nullptr);
        AddTwo();
        c.mark(*first);
        c.mark(*second);
        view->SelectInRect(CRect(0, 0, 600, 400));
        EXPECT_EQ(view->GetSelectedCount(), c.taken ? 2 : 0);
        EXPECT_EQ(view->CurrentObject(), nullptr);
    }
}

// Each side of the band may cut into the outer rectangle by less than three units. With the left
// side at 102 the object at 100 is still taken, at 103 it is not; on the right 148 passes and 147
// fails.
TEST_F(SelectionTest, AnObjectTouchingTheBandWithinThreeUnitsIsTaken)
{
    // The outer rectangle is 100..150 x 100..140.
    struct Case {
        CRect band;
        bool taken;
    };
    const Case cases[] = {
        {CRect(100, 100, 150, 140), true},  {CRect(102, 102, 148, 138), true},
        {CRect(103, 100, 150, 140), false}, {CRect(100, 100, 147, 140), false},
        {CRect(100, 103, 150, 140), false}, {CRect(100, 100, 150, 137), false},
    };
    first = Add(Shape(100, 100, 50, 40, RGB(255, 0, 0)));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.band.left << "," << c.band.top << "," << c.band.right << ","
                                        << c.band.bottom);
        // A band that takes nothing leaves the current object alone, so without this reset a
        // refused row would still show the object of the row before.
        view->SetCurrentObject(nullptr);
        view->SelectInRect(c.band);
        EXPECT_EQ(view->CurrentObject(), c.taken ? first : nullptr);
    }
}

TEST_F(SelectionTest, AClickIsNoBand)
{
    AddTwo();
    view->SetCurrentObject(first);
    // One unit wide counts as a click, so the height of 400 does not matter and the current object
    // survives.
    view->SelectInRect(CRect(0, 0, 1, 400));
    EXPECT_EQ(view->CurrentObject(), first);
    // This band is large enough but covers neither object, and that does not clear the current one
    // either.
    view->SelectInRect(CRect(500, 300, 600, 400));
    EXPECT_EQ(view->CurrentObject(), first);
}

TEST_F(SelectionTest, AGroupInsideTheBandBringsItsMembers)
{
    AddTwo();
    doc->Groups.push_back(std::make_unique<CGroup>());
    doc->Groups.back()->BuildFromObjects({first, second});
    view->SelectInRect(CRect(0, 0, 600, 400));
    EXPECT_EQ(view->GetSelectedCount(), 2);
    // The band encloses the first object but not the second at 300, so the group is not wholly
    // inside and its enclosed member is not selected by itself.
    view->SelectInRect(CRect(0, 0, 200, 200));
    EXPECT_EQ(view->GetSelectedCount(), 0);
}

TEST_F(SelectionTest, ResizingBelowTheEffectMarginsKeepsEveryObjectAUnit)
{
    AddTwo();
    for (CDrawObject* o : {first, second}) {
        o->DropType = EFF_NORMALDROP;
        o->DropOffset = 12;
        o->DropImageMargin = 15;
    }
    view->SelectInRect(CRect(0, 0, 600, 400));
    ASSERT_EQ(view->GetSelectedCount(), 2);
    struct Case {
        CRect target;
    };
    // The targets are 2 x 2, one with its right and bottom before its left and top, and one a
    // single unit high. They run on the same objects, so each resize starts from the sizes the
    // last one left.
    const Case cases[] = {{CRect(10, 10, 12, 12)}, {CRect(40, 40, 20, 20)}, {CRect(5, 5, 500, 6)}};
    for (const Case& c : cases) {
        view->ResizeSelection(c.target);
        for (CDrawObject* o : {first, second}) {
            EXPECT_GE(o->GetOuterRect().Width(), 1);
            EXPECT_GE(o->GetOuterRect().Height(), 1);
        }
    }
    EXPECT_EQ(view->Drag().objectChanged, 1);
}

TEST_F(SelectionTest, ResizingScalesTheSelectionIntoTheTarget)
{
    AddTwo();
    view->SelectInRect(CRect(0, 0, 600, 400));
    const CRect before = view->GetSelectionRect(false);
    CRect target = before;
    // Eight units are kept out of the halving and only the rest is scaled. A selection rectangle
    // 258 wide would get a target of (258 - 8) / 2 + 8 = 133.
    target.right = target.left + (before.Width() - 8) / 2 + 8;
    view->ResizeSelection(target);
    const CRect after = view->GetSelectionRect(false);
    EXPECT_NEAR(after.left, target.left, 1);
    EXPECT_NEAR(after.Width(), target.Width(), 2);
    // The target keeps the old top and bottom, so the height must match exactly, while left and
    // width are allowed a small rounding error.
    EXPECT_EQ(after.Height(), before.Height());
}

// The table entries run without a gap, but the reported numbers skip 9 and 10: entries 1 to 8
// report themselves, and entry 9 reports 11, entry 10 reports 12, up to entry 15 as 17. Code that
// switches on a hit must use the reported number, not the table index.
TEST_F(SelectionTest, HandlesNineAndTenAreNeverReported)
{
    AddTwo();
    for (int entry = 1; entry <= CVistrelView::kHandleCount; ++entry)
        ViewTestAccess(*view).SetHandleRect(entry, CRect(entry * 20, 10, entry * 20 + 8, 18));
    EXPECT_EQ(view->HitTestHandles(CPoint(24, 14)), 0);  // nothing current: no handles
    view->SetCurrentObject(first);
    std::vector<int> found;
    // Entry 9 covers x from 180 to 188, so the probe at 184 hits its middle.
    for (int entry = 1; entry <= CVistrelView::kHandleCount; ++entry)
        found.push_back(view->HitTestHandles(CPoint(entry * 20 + 4, 14)));
    EXPECT_EQ(found, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13, 14, 15, 16, 17}));
    EXPECT_EQ(view->HitTestHandles(CPoint(5, 5)), 0);
}

// The last point is replaced by the new one. With two or more points before it, the nearest is the
// anchor and the one ahead of that becomes the new point's mirror image: anchor (10, 20) and new
// point (50, 70) give 2 * 10 - 50 = -30 and 2 * 20 - 70 = -30. An empty list stays empty.
TEST_F(SelectionTest, PolylinePointsMirrorOnlyWithAHandleBeforeTheLastAnchor)
{
    struct Case {
        std::vector<CPoint> points;
        std::vector<CPoint> expected;
    };
    const CPoint p(50, 70);
    const Case cases[] = {
        {{}, {}},
        {{CPoint(1, 1)}, {p}},
        {{CPoint(1, 1), CPoint(2, 2)}, {CPoint(1, 1), p}},
        {{CPoint(1, 1), CPoint(10, 20), CPoint(0, 0)}, {CPoint(-30, -30), CPoint(10, 20), p}},
        {{CPoint(7, 7), CPoint(1, 1), CPoint(10, 20), CPoint(0, 0)},
         {CPoint(7, 7), CPoint(-30, -30), CPoint(10, 20), p}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points.size());
        // The list holds plain pointers, so each item taken out has to be deleted by hand.
        while (!view->Drag().strokePoints.IsEmpty())
            delete static_cast<CBezierItem*>(view->Drag().strokePoints.RemoveHead());
        // The offsets of 0.4 tell rounding from truncation: 7 - 0.4 = 6.6 has to come back as 7,
        // though the integer cast below would make it 6 on its own.
        for (CPoint point : c.points) view->Drag().strokePoints.AddTail(new CBezierItem(point.x + 0.4, point.y - 0.4));
        view->AddPolylinePoint(p);
        std::vector<CPoint> result;
        for (POSITION pos = view->Drag().strokePoints.GetHeadPosition(); pos;) {
            const auto* item = static_cast<CBezierItem*>(view->Drag().strokePoints.GetNext(pos));
            result.emplace_back(static_cast<int>(item->X), static_cast<int>(item->Y));
        }
        EXPECT_EQ(result, c.expected);
    }
}

TEST_F(SelectionTest, SelectingByAnimationIdOnlyFindsCarriedIds)
{
    AddTwo();
    second->TimelineTrackId = 7;
    view->SetCurrentObject(first);
    // A lookup that finds no object keeps the current one instead of clearing it.
    view->SelectObjectById(0);
    EXPECT_EQ(view->CurrentObject(), first);
    view->SelectObjectById(9);
    EXPECT_EQ(view->CurrentObject(), first);
    view->SelectObjectById(7);
    EXPECT_EQ(view->CurrentObject(), second);
}

// Hint 10 is the one update tried here that may leave the view's pointers in place, so it must not
// be sent after objects have been deleted. Both the current object and the selection are checked
// for each hint.
TEST_F(SelectionTest, EveryDocumentUpdateButHintTenDropsTheObjects)
{
    AddTwo();
    const struct {
        LPARAM hint;
        bool kept;
    } cases[] = {{10, true}, {0, false}, {100, false}, {1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hint);
        view->SetCurrentObject(first);
        doc->UpdateAllViews(nullptr, c.hint, nullptr);
        EXPECT_EQ(view->CurrentObject(), c.kept ? first : nullptr);
        view->SelectInRect(CRect(0, 0, 600, 400));
        doc->UpdateAllViews(nullptr, c.hint, nullptr);
        EXPECT_EQ(view->GetSelectedCount(), c.kept ? 2 : 0);
        view->ClearSelection();
    }
}

TEST_F(SelectionTest, SelectIfInDocumentRefusesAForeignObject)
{
    AddTwo();
    auto foreign = Shape(0, 0, 10, 10, 0);
    view->SetCurrentObject(first);
    view->SelectIfInDocument(foreign.get());
    // The refusal does not fall back to the earlier current object: the view ends up with none.
    EXPECT_EQ(view->CurrentObject(), nullptr);
    view->SelectIfInDocument(second);
    EXPECT_EQ(view->CurrentObject(), second);
}

TEST_F(SelectionTest, CancellingAToolReturnsToTheSelector)
{
    AddTwo();
    view->SetCurrentObject(first);
    ViewTestAccess(*view).SetToolMode(5);
    ViewTestAccess(*view).SetSelectorPage(3);
    view->CancelTool();
    EXPECT_EQ(view->ToolMode(), 0);
    EXPECT_EQ(view->Drag().selectorPage, 0);
    EXPECT_EQ(view->CurrentObject(), first);
    // Choosing a selector page needs no tool change, so it is tried after the cancel has put the
    // page back to 0.
    view->SetSelectorMode(6);
    EXPECT_EQ(view->Drag().selectorPage, 6);
}



class RepaintTest : public SelectionTest {
protected:
    // Reads the pending rectangle and then validates the window, so each call reports just what
    // was invalidated since the last one.
    CRect Pending()
    {
        CRect update;
        view->GetUpdateRect(&update);
        view->ValidateRect(nullptr);
        return update;
    }
};

TEST_F(RepaintTest, AChangeRepaintsOnlyTheWindowPixelsItCovers)
{
    view->ValidateRect(nullptr);
    view->SetZoomPercent(200);
    view->ScrollToPosition(CPoint(0, 0));
    // Anything that zooming and scrolling marked must be cleared first, or it would be counted as
    // part of the change measured below.
    view->ValidateRect(nullptr);
    view->InvalidateCanvasRect(CRect(10, 10, 20, 30));
    const CRect update = Pending();
    const CRect expected = view->CanvasToDeviceRect(CRect(10, 10, 20, 30));
    EXPECT_TRUE(CRect().IntersectRect(&update, &expected));
    EXPECT_LE(update.left, expected.left);
    EXPECT_LE(update.top, expected.top);
    EXPECT_GE(update.right, expected.right);
    EXPECT_GE(update.bottom, expected.bottom);
    // Only the document's repaint margin around it, at the zoom.
    EXPECT_LE(update.Width(), expected.Width() + 40);
    EXPECT_LE(update.Height(), expected.Height() + 40);

    // A rectangle of zero width covers no pixels and must not repaint even the margin around it.
    view->InvalidateCanvasRect(CRect(10, 10, 10, 30));
    EXPECT_TRUE(Pending().IsRectEmpty());
}

TEST_F(RepaintTest, ALensFlareRepaintsTheWholeWindow)
{
    AddTwo();
    view->ValidateRect(nullptr);
    view->InvalidateObject(first);
    const CRect part = Pending();
    CRect client;
    view->GetClientRect(&client);
    EXPECT_FALSE(part.IsRectEmpty());
    EXPECT_LT(part.Width(), client.Width());
    // The same object now needs the whole client area, where before it marked only a part narrower
    // than the window.
    first->DropType = EFF_LENSFLARE;
    view->InvalidateObject(first);
    EXPECT_EQ(Pending(), client);
    view->InvalidateObject(nullptr);
    EXPECT_TRUE(Pending().IsRectEmpty());
}

}  // namespace vistrel_view_selection_test
