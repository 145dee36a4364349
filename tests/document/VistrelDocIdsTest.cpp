// Object ids, group bounds, clones and the object below.

#include "DrawingFixture.h"

#include "document/ObjectLinks.h"

namespace vistrel_doc_ids_test {

using namespace drawingtest;

// Checks the links between objects of a drawing: groups name their members by object id, and
// clones point to their source by number. Each test adds objects with chosen ids, bottom first,
// and keeps plain pointers to them while the document holds the list. It then calls one document
// method and looks at the ids, locks, bounds or bitmaps left behind. Strangers, null pointers and
// vanished ids show what happens when a link leads nowhere.
class IdsTest : public DrawingTest {};

TEST_F(IdsTest, TheEarlierOfTwoEqualIdsIsRenewed)
{
    CDrawObject* a = Add(Shape(0, 0, 10, 10, 0), u"SameSameSame");
    CDrawObject* b = Add(Shape(0, 0, 10, 10, 0), u"OtherOtherOt");
    CDrawObject* c = Add(Shape(0, 0, 10, 10, 0), u"SameSameSame");
    // Of the two equal ids the one lower in the list changes; the later object keeps its id, and
    // so do objects whose id is already unique.
    doc->MakeObjectIdsUnique();
    EXPECT_NE(a->ObjectId, CString(u"SameSameSame"));
    EXPECT_EQ(a->ObjectId.GetLength(), CDrawObject::kObjectIdLength);
    EXPECT_EQ(b->ObjectId, CString(u"OtherOtherOt"));
    EXPECT_EQ(c->ObjectId, CString(u"SameSameSame"));
    // Case matters: these differ already.
    a->ObjectId = u"abcabcabcabc";
    b->ObjectId = u"ABCABCABCABC";
    doc->MakeObjectIdsUnique();
    EXPECT_EQ(a->ObjectId, CString(u"abcabcabcabc"));
}

TEST_F(IdsTest, RebuildingFlagsMembersAndDropsGroupsWithoutArea)
{
    CDrawObject* a = Add(Shape(0, 0, 10, 10, 0), u"AAAAAAAAAAAA");
    CDrawObject* b = Add(Shape(30, 20, 10, 10, 0), u"BBBBBBBBBBBB");
    auto live = std::make_unique<CGroup>();
    live->Members.Add(u"AAAAAAAAAAAA");
    // A member whose object does not exist, placed in the middle to show that the names after it
    // are still resolved.
    live->Members.Add(u"Vanished0001");
    live->Members.Add(u"BBBBBBBBBBBB");
    auto gone = std::make_unique<CGroup>();
    gone->Members.Add(u"Vanished0002");
    gone->Members.Add(u"Vanished0003");
    // An area left over from before. The group is dropped all the same, because the bounds are
    // worked out again from the members found, and here there are none.
    gone->Bounds = CRect(0, 0, 50, 50);
    // Goes in ahead of the live group, so removing it moves the live one to index 0.
    doc->Groups.push_back(std::move(gone));
    doc->Groups.push_back(std::move(live));

    doc->RebuildGroups();
    ASSERT_EQ(doc->Groups.size(), 1u);
    const CGroup& group = *doc->Groups[0];
    EXPECT_EQ(group.Members.GetSize(), 3);
    EXPECT_EQ(group.GetName(1), CString(u"Vanished0001"));  // kept, unlike pruning
    // Nothing here locked the shapes; rebuilding sets Lock on each member it finds.
    EXPECT_EQ(a->Lock, 1);
    EXPECT_EQ(b->Lock, 1);
    CRect united;
    const CRect ra = a->GetRedrawRect(), rb = b->GetRedrawRect();
    united.UnionRect(&ra, &rb);
    EXPECT_EQ(group.Bounds, united);
}

TEST_F(IdsTest, ClonesTakeTheSourceBitmapWithTheirOwnMirroring)
{
    CDrawObject* source = Add(HalfTransparentBitmap(0, 0, 40, 20), u"Source");
    CDrawObject* plain = Add(Shape(100, 0, 10, 10, 0), u"Plain");
    CDrawObject* clone = Add(Shape(50, 50, 40, 20, 0), u"Clone");
    clone->Type = OBJ_BITMAPC;
    // The equal numbers, 77 on both sides, make the link; both helpers give access to the object's
    // own field.
    CloneNumber(*source) = 77;
    CloneOfNumber(*clone) = 77;
    MirroredHorizontally(*clone) = 1;

    // Starts with an unrelated area that must be replaced, not united with the clone's.
    CRect result(1, 1, 2, 2);
    const CRect answered = doc->UpdateClones(result, source);
    EXPECT_EQ(answered, result);
    EXPECT_EQ(result, clone->GetFullBoundRectFrom(clone->GetRedrawRect()));
    ASSERT_FALSE(clone->Bitmap.IsEmpty());
    EXPECT_EQ(clone->BitmapWidth, 40);
    EXPECT_EQ(clone->BitmapHeight, 20);
    EXPECT_TRUE(plain->Bitmap.IsEmpty());
    // Mirrored left to right: the source's opaque left half is the clone's right half.
    const BYTE* s = source->Bitmap.GetBits();
    const BYTE* c = clone->Bitmap.GetBits();
    EXPECT_EQ(s[3], 255);
    EXPECT_EQ(c[3], 0);
    // The bitmap is 40 pixels wide, so 39 * 4 + 3 is the alpha of the last pixel in the first row,
    // which mirrors source pixel 0.
    EXPECT_EQ(c[39 * 4 + 3], 255);
    EXPECT_EQ(c[39 * 4 + 0], s[0]);

    CRect all;
    // With a single source in the drawing, updating all clones covers the same area as updating
    // that one.
    EXPECT_EQ(doc->UpdateAllClones(all), result);
}

TEST_F(IdsTest, ACloneSourceWithoutABitmapChangesNothing)
{
    CDrawObject* source = Add(Shape(0, 0, 10, 10, 0), u"Source");
    CDrawObject* clone = Add(Shape(50, 50, 40, 20, 0), u"Clone");
    CloneNumber(*source) = 5;
    CloneOfNumber(*clone) = 5;
    int renders = 0;
    CDrawObject::SetRenderObserver([&](const CDrawObject&, int) { ++renders; });
    // Not empty at first, so the check below shows that the rectangle is cleared even when nothing
    // is updated.
    CRect result(3, 3, 9, 9);
    EXPECT_TRUE(doc->UpdateClones(result, source).IsRectEmpty());
    EXPECT_TRUE(result.IsRectEmpty());
    EXPECT_TRUE(doc->UpdateClones(result, nullptr).IsRectEmpty());
    CRect all(3, 3, 9, 9);
    EXPECT_TRUE(doc->UpdateAllClones(all).IsRectEmpty());
    // Neither the source nor the clone may be rendered merely to find out that there is no bitmap
    // to copy.
    EXPECT_EQ(renders, 0);
    EXPECT_TRUE(clone->Bitmap.IsEmpty());
}

TEST_F(IdsTest, TheObjectBelow)
{
    CDrawObject* a = Add(Shape(0, 0, 10, 10, 0), u"A");
    CDrawObject* b = Add(Shape(0, 0, 10, 10, 0), u"B");
    CDrawObject stranger;
    EXPECT_EQ(doc->GetObjectBelow(b), a);
    // The lowest object, like one outside the drawing, is its own answer, so a caller must compare
    // the result with what it passed in.
    EXPECT_EQ(doc->GetObjectBelow(a), a);
    EXPECT_EQ(doc->GetObjectBelow(&stranger), &stranger);
    EXPECT_EQ(doc->GetObjectBelow(nullptr), nullptr);
}

TEST_F(IdsTest, StoringSubpicturesKeepsEachObjectsCurrentLook)
{
    CDrawObject* a = Add(Shape(0, 0, 10, 10, RGB(1, 2, 3)), u"A");
    a->ConfigureSubpictures(1, 1, 0, 0);
    a->ShowSubpicture(1);
    // Changes the object directly while subpicture 1 is showing; storing has to copy this colour
    // into that subpicture before another one is shown.
    a->FillColor = RGB(9, 8, 7);
    doc->StoreAllSubpictures();
    a->ShowSubpicture(0);
    // Shows that subpicture 0 has its own colour, so the last check cannot pass just because
    // nothing was switched.
    EXPECT_NE(a->FillColor, RGB(9, 8, 7));
    a->ShowSubpicture(1);
    EXPECT_EQ(a->FillColor, RGB(9, 8, 7));
}

}  // namespace vistrel_doc_ids_test
