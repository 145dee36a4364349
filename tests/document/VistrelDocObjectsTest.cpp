// The object list: creating below a top-most flare, removing, hit tests,
// restacking, groups, sharpening, and the modified flag after each edit.

#include "DrawingFixture.h"

#include "document/ObjectLinks.h"

namespace vistrel_doc_objects_test {

using namespace drawingtest;

// Checks the document's object list, whose order is the stacking order with the bottom object
// first. Tests build a small drawing, then insert, remove, click, restack or group objects and
// compare the order, the locks, the undo list and the modified flag. Groups work through the Lock
// flag of their members, so hit tests and pruning depend on what grouping has set. The Flare
// helper adds the one kind of object that new objects are placed below.
class ObjectListTest : public DrawingTest {
protected:
    CDrawObject* Flare(const CString& id)
    {
        auto o = Shape(0, 0, 40, 40, 0);
        o->DropType = EFF_LENSFLARE;
        return Add(std::move(o), id);
    }
};

TEST_F(ObjectListTest, NewObjectsGoBelowATopMostLensFlareOnly)
{
    struct Case {
        const char16_t* before;  // F a Lens Flare, S a shape, bottom first
        const char16_t* after;   // N the new object
    };
    // Only the top object decides. With "FS" the flare is covered by a shape, so the new object
    // goes on top; with "FF" it slips below the upper flare only.
    for (const Case c : {Case{u"", u"N"}, Case{u"F", u"NF"}, Case{u"FS", u"FSN"}, Case{u"SF", u"SNF"},
                         Case{u"FF", u"FNF"}}) {
        SCOPED_TRACE(CString(c.before).ToUtf8());
        // Each case needs an empty drawing, as the order of the whole list is compared.
        doc = std::make_unique<CVistrelDoc>();
        for (const char16_t* p = c.before; *p; ++p) {
            if (*p == u'F')
                Flare(u"F");
            else
                Add(Shape(0, 0, 10, 10, 0), u"S");
        }
        CDrawObject* added = doc->InsertNewObject();
        added->ObjectId = u"N";
        CString order;
        for (const auto& o : doc->Objects) order += o->ObjectId;
        EXPECT_EQ(order, CString(c.after));
    }
    // AddNewObject always appends.
    doc->AddNewObject()->ObjectId = u"A";
    EXPECT_EQ(doc->Objects.back()->ObjectId, CString(u"A"));
}

TEST_F(ObjectListTest, NewObjectsTakeThePainterlyDefaults)
{
    doc->DefaultPaintStyle.DefaultPaintMode = 1;
    doc->DefaultPaintStyle.DefaultBrushName = u"Brush";
    doc->DefaultPaintStyle.DefaultPaperName = u"Paper";
    doc->DefaultPaintStyle.DefaultPaintFloat3 = 2.5f;
    doc->DefaultPaintStyle.DefaultPaintPair1[0] = 0x123456;
    doc->DefaultPaintStyle.DefaultPaintPair2[1] = 4;
    doc->DefaultPaintStyle.DefaultPaintInt12 = 9;
    const CDrawObject* o = doc->AddNewObject();
    // The single default mode switches on both the painterly fill and the painterly pen.
    EXPECT_EQ(o->NPR_Fill_on, 1);
    EXPECT_EQ(o->NPR_Pen_on, 1);
    EXPECT_EQ(o->NPRPen, CString(u"Brush"));
    EXPECT_EQ(o->NPRPaper, CString(u"Paper"));
    EXPECT_EQ(o->NPRPenSize, 2.5f);
    EXPECT_EQ(o->NPRPenColor, COLORREF(0x123456));
    EXPECT_EQ(o->NPROverlapEnds, 4);
    EXPECT_EQ(o->NPRMultiStageCoef, 9);
}

TEST_F(ObjectListTest, RemovingAStrangerReturnsAnEmptyRectangleAndDeletesNothing)
{
    CDrawObject* kept = Add(Shape(10, 10, 20, 20, 0), u"K");
    CDrawObject stranger;
    // An object outside the list, like a null pointer, gives an empty rectangle, so a caller
    // redrawing the result has nothing to redraw.
    EXPECT_EQ(doc->RemoveObject(&stranger), CRect(0, 0, 0, 0));
    EXPECT_EQ(doc->RemoveObject(nullptr), CRect(0, 0, 0, 0));
    ASSERT_EQ(doc->Objects.size(), 1u);
    EXPECT_EQ(doc->RemoveObject(kept), kept->GetFullBoundRectFrom(kept->GetRedrawRect()));
    EXPECT_TRUE(doc->Objects.empty());
}

TEST_F(ObjectListTest, ClicksPickTheRightObject)
{
    CDrawObject* below = Add(Shape(0, 0, 100, 100, RGB(0, 0, 255)), u"Below");
    CDrawObject* bitmap = Add(HalfTransparentBitmap(10, 10, 60, 40), u"Bitmap");
    // The bitmap spans 10 to 70 across and is opaque in its left half, so x = 20 hits paint and x
    // = 60 hits a clear pixel.
    const CPoint opaque(20, 30), transparent(60, 30);

    EXPECT_EQ(doc->HitTestObjects(opaque, FALSE, TRUE), bitmap);
    // Drops texts from the first click, so the count below belongs to the next one alone.
    shell.statusTexts.clear();
    // A transparent part passes the click to the object below and explains Ctrl.
    EXPECT_EQ(doc->HitTestObjects(transparent, FALSE, TRUE), below);
    ASSERT_EQ(shell.statusTexts.size(), 1u);
    EXPECT_EQ(shell.statusTexts[0], CString(u"Ctrl - to select object by bounding rectangle."));
    // With the second argument TRUE the bounding rectangle is enough, and the clear pixel counts
    // as a hit.
    EXPECT_EQ(doc->HitTestObjects(transparent, TRUE, TRUE), bitmap);
    EXPECT_EQ(doc->HitTestObjects(CPoint(500, 500), FALSE, FALSE), nullptr);

    // Hidden and locked objects are passed over; subpictures while hidden.
    bitmap->Hidden = 1;
    EXPECT_EQ(doc->HitTestObjects(opaque, FALSE, FALSE), below);
    bitmap->Hidden = 0;
    bitmap->Unselectable = 1;
    EXPECT_EQ(doc->HitTestObjects(opaque, FALSE, FALSE), below);
    bitmap->Unselectable = 0;
    // A bevel type counted from BEVEL_SUBPICTURE marks the object as a subpicture, which can be
    // hit only while ShowSubpictures is on.
    bitmap->BevelType = BEVEL_SUBPICTURE + 2;
    doc->ShowSubpictures = 0;
    EXPECT_EQ(doc->HitTestObjects(opaque, FALSE, FALSE), below);
    doc->ShowSubpictures = 1;
    EXPECT_EQ(doc->HitTestObjects(opaque, FALSE, FALSE), bitmap);
    bitmap->BevelType = NOBEVEL;
}

TEST_F(ObjectListTest, AGroupedObjectGivesNoneAndTheGroupIsHit)
{
    CDrawObject* a = Add(Shape(0, 0, 30, 30, 0), u"AAAAAAAAAAAA");
    CDrawObject* b = Add(Shape(50, 0, 30, 30, 0), u"BBBBBBBBBBBB");
    CGroup* group = doc->GroupSelection({b, a});
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(a->Lock, 1);
    // A grouped object ends the search with null instead of passing the click on; the caller then
    // asks HitTestGroup for the group.
    EXPECT_EQ(doc->HitTestObjects(CPoint(10, 10), FALSE, FALSE), nullptr);
    EXPECT_EQ(doc->HitTestGroup(CPoint(10, 10)), group);
    EXPECT_EQ(doc->HitTestGroup(CPoint(200, 10)), nullptr);

    // Removes the group from the list and unlocks its members, which makes them selectable one by
    // one again.
    doc->Ungroup(group);
    EXPECT_TRUE(doc->Groups.empty());
    EXPECT_EQ(a->Lock, 0);
    EXPECT_EQ(b->Lock, 0);
    EXPECT_EQ(doc->HitTestObjects(CPoint(10, 10), FALSE, FALSE), a);
}

TEST_F(ObjectListTest, ALensIsHitInsideItsCircleOnly)
{
    CDrawObject* below = Add(Shape(0, 0, 100, 100, 0), u"Below");
    auto lens = Shape(0, 0, 100, 100, 0, true);
    lens->DropType = EFF_MAGNIF;
    lens->Render();
    CDrawObject* lensObject = Add(std::move(lens), u"Lens");
    const CRect r = lensObject->GetRedrawRect();
    // Three units in from the corner is inside the rectangle but outside the circle: in a 100-unit
    // square it lies about 66 units from the centre, and the radius is 50.
    const CPoint corner(r.left + 3, r.top + 3);
    // Without this the next check could fail for the wrong reason, so the test stops here if the
    // corner is not clear.
    ASSERT_TRUE(lensObject->IsTransparentAt(corner));
    EXPECT_EQ(doc->HitTestObjects(corner, FALSE, FALSE), below);
    EXPECT_EQ(doc->HitTestObjects(r.CenterPoint(), FALSE, FALSE), lensObject);
}

TEST_F(ObjectListTest, RestackingMovesOneStepAndKeepsNeighboursInOrder)
{
    CDrawObject* a = Add(Shape(0, 0, 10, 10, 0), u"A");
    CDrawObject* b = Add(Shape(0, 0, 10, 10, 0), u"B");
    CDrawObject* c = Add(Shape(0, 0, 10, 10, 0), u"C");
    CDrawObject* d = Add(Shape(0, 0, 10, 10, 0), u"D");

    doc->BringForward(d);  // top-most: nothing, no snapshot
    EXPECT_TRUE(doc->UndoList.empty());
    EXPECT_FALSE(doc->IsModified());
    doc->SendBackward(a);
    EXPECT_TRUE(doc->UndoList.empty());

    // From A B C D, moving B gives A C B D and moving A then gives C A B D. Moving A first would
    // only swap it with B and back again. Each of the two moves leaves an undo snapshot.
    doc->BringSelectionForward({b, a});
    EXPECT_EQ(Order(), (std::vector<CDrawObject*>{c, a, b, d}));
    EXPECT_EQ(doc->UndoList.size(), 2u);
    EXPECT_TRUE(doc->IsModified());

    // At the top the pair stays as it is rather than swap.
    doc->BringSelectionForward({d, b});
    EXPECT_EQ(Order(), (std::vector<CDrawObject*>{c, a, b, d}));

    doc->SendBackward(b);
    EXPECT_EQ(Order(), (std::vector<CDrawObject*>{c, b, a, d}));
    // Takes D out and puts it directly below C, however far apart they are.
    doc->MoveObjectBehind(d, c);
    EXPECT_EQ(Order(), (std::vector<CDrawObject*>{d, c, b, a}));
    // Moving an object next to another takes no snapshot of its own, unlike the one-step moves;
    // the count must stay the same.
    const size_t snapshots = doc->UndoList.size();
    doc->MoveObjectInFront(d, a);
    EXPECT_EQ(Order(), (std::vector<CDrawObject*>{c, b, a, d}));
    EXPECT_EQ(doc->UndoList.size(), snapshots);

    // The next object is the one above; the top object and a stranger give themselves back.
    EXPECT_EQ(doc->GetNextObject(c), b);
    EXPECT_EQ(doc->GetNextObject(d), d);
    CDrawObject stranger;
    EXPECT_EQ(doc->GetNextObject(&stranger), &stranger);
    EXPECT_EQ(doc->GetNextObject(nullptr), nullptr);
}

TEST_F(ObjectListTest, GroupingNeedsTwoObjectsOfTheDrawing)
{
    CDrawObject* a = Add(Shape(0, 0, 10, 10, 0), u"AAAAAAAAAAAA");
    CDrawObject stranger;
    EXPECT_EQ(doc->GroupSelection({a}), nullptr);
    // The stranger does not count, which leaves one member, too few for a group.
    EXPECT_EQ(doc->GroupSelection({a, &stranger}), nullptr);
    EXPECT_TRUE(doc->Groups.empty());
    // A refused grouping must not leave the lock behind, or the object could no longer be clicked.
    EXPECT_EQ(a->Lock, 0);
}

TEST_F(ObjectListTest, PruningEmptiesMissingAndUngroupedMembers)
{
    CDrawObject* a = Add(Shape(0, 0, 10, 10, 0), u"AAAAAAAAAAAA");
    CDrawObject* b = Add(Shape(20, 0, 10, 10, 0), u"BBBBBBBBBBBB");
    CDrawObject* c = Add(Shape(40, 0, 10, 10, 0), u"CCCCCCCCCCCC");
    ASSERT_NE(doc->GroupSelection({a, b, c}), nullptr);
    // B stays in the drawing but no longer counts as grouped, while C below keeps its lock and
    // loses its object; pruning handles both alike.
    b->Lock = 0;
    doc->RemoveObject(c);
    doc->PruneGroups();
    ASSERT_EQ(doc->Groups.size(), 1u);
    const CGroup& group = *doc->Groups[0];
    EXPECT_EQ(group.GetName(0), CString(u"AAAAAAAAAAAA"));
    // The names are blanked rather than taken out, so the remaining members keep their index.
    EXPECT_TRUE(group.GetName(1).IsEmpty());
    EXPECT_TRUE(group.GetName(2).IsEmpty());
    // The bounds shrink to the one member left; a group with a single member is still kept.
    EXPECT_EQ(group.Bounds, a->GetRedrawRect());
    // Now no member is left, and pruning removes the whole group.
    a->Lock = 0;
    doc->PruneGroups();
    EXPECT_TRUE(doc->Groups.empty());
}

TEST_F(ObjectListTest, EditsNeverClearTheModifiedFlag)
{
    // Set beforehand, because the test is about edits that might reset the flag, not about edits
    // that set it.
    doc->SetModifiedFlag(TRUE);
    CDrawObject* a = doc->AddNewObject();
    doc->InsertNewObject();
    EXPECT_TRUE(doc->IsModified());
    // The new object gets a box, an outline and a size here so that the click at (5, 5) has
    // something to hit.
    a->Box.Set(0, 0, 30, 30, 0);
    a->Bezier.MakeRectangle();
    a->SetSize(30, 30);
    EXPECT_NE(doc->HitTestObjects(CPoint(5, 5), TRUE, FALSE), nullptr);
    EXPECT_TRUE(doc->IsModified());
    a->ObjectId = u"AAAAAAAAAAAA";
    // The inserted object is at index 1, since the top object is not a flare.
    doc->Objects[1]->ObjectId = u"BBBBBBBBBBBB";
    doc->Objects[1]->Box.Set(40, 0, 30, 30, 0);
    doc->Objects[1]->SetSize(30, 30);
    EXPECT_NE(doc->GroupSelection({a, doc->Objects[1].get()}), nullptr);
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(ObjectListTest, ClonesAreFoundAndUnlinkedByNumber)
{
    CDrawObject* source = Add(Shape(0, 0, 10, 10, 0), u"S");
    CDrawObject* clone = Add(Shape(0, 0, 10, 10, 0), u"C");
    CDrawObject* other = Add(Shape(0, 0, 10, 10, 0), u"O");
    CloneNumber(*source) = 412;
    CloneOfNumber(*clone) = 412;
    CloneNumber(*other) = 9;
    EXPECT_EQ(doc->FindObjectByCloneNumber(412), source);
    EXPECT_EQ(doc->FindObjectByCloneNumber(5), nullptr);
    // Clears the number on the source and on its clone alike; the object with number 9 is not part
    // of the link.
    doc->UnlinkClones(412);
    EXPECT_EQ(CloneNumber(*source), 0);
    EXPECT_EQ(CloneOfNumber(*clone), 0);
    EXPECT_EQ(CloneNumber(*other), 9);
}

TEST_F(ObjectListTest, PathPointsAndShowingAllObjects)
{
    CDrawObject* a = Add(Shape(0, 0, 10, 10, 0), u"A");
    CDrawObject* b = Add(std::make_unique<CDrawObject>(), u"B");
    b->Polynome.AddNode(0, 0, NODE_START);
    b->Polynome.AddNode(1000, 0, NODE_LINE);
    b->Polynome.AddNode(500, 1000, NODE_LINE_CLOSE);
    // The three nodes added above count on top of the bezier points of both objects.
    EXPECT_EQ(doc->CountPathPoints(), a->GetBezierPointCount() + b->GetBezierPointCount() + 3);
    a->Hidden = b->Hidden = 1;
    doc->ShowAllObjects();
    EXPECT_EQ(a->Hidden + b->Hidden, 0);
}

TEST_F(ObjectListTest, SharpeningAndBlurringChangeTheColoursAndKeepTheAlpha)
{
    // A positive amount sharpens and a negative one blurs; both have to alter the colours.
    for (int amount : {20, -10}) {
        CDrawObject* o = Add(HalfTransparentBitmap(0, 0, 24, 16), u"Bitmap");
        // A checker of colours: flat or linear pictures come through both unchanged.
        for (int i = 0; i < 24 * 16; ++i) o->Bitmap.GetBits()[i * 4 + 1] = BYTE((i + i / 24) % 2 * 200);
        // Copied after the checker is painted, so later differences come from the filter alone.
        std::vector<BYTE> before(o->Bitmap.GetBits(), o->Bitmap.GetBits() + 24 * 16 * 4);
        int renders = 0;
        CDrawObject::SetRenderObserver([&](const CDrawObject&, int) { ++renders; });
        doc->SharpenObjectBitmap(o, amount);
        // The observer refers to the counter of this loop turn, so it is removed before that
        // variable goes out of scope.
        CDrawObject::SetRenderObserver(nullptr);
        const BYTE* after = o->Bitmap.GetBits();
        bool changed = false;
        for (size_t i = 0; i < before.size(); ++i) {
            // Every fourth byte is alpha and must match exactly; among the colour bytes one
            // difference is enough.
            if (i % 4 == 3)
                ASSERT_EQ(after[i], before[i]) << "alpha at " << i;
            else
                changed |= after[i] != before[i];
        }
        EXPECT_TRUE(changed) << "amount " << amount;
        // The object is rendered once for the whole filter, not once per row or channel.
        EXPECT_EQ(renders, 1);
    }
    CDrawObject shape;
    doc->SharpenObjectBitmap(&shape, 10);  // no bitmap: nothing
    doc->SharpenObjectBitmap(nullptr, 10);
}

}  // namespace vistrel_doc_objects_test
