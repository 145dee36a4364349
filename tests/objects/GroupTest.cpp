/*
 * Checks how a group gathers drawing objects into a list of member ids and a bounding rectangle,
 * and how that state survives storing. Groups are built from placed objects or filled by hand,
 * then written to bytes and read back. Damaged bytes must end in an archive exception.
 */
#include "objects/Group.h"

#include "common/ArchiveBytes.h"
#include "common/Throws.h"
#include "objects/DrawObject.h"
#include "platform/framework/Archive.h"
#include "tests/objects/DrawObjectFixtures.h"

#include <gtest/gtest.h>

TEST(CGroupTest, EmptyGroupRecordIsTwentyBytes)
{
    CGroup group;
    group.BuildFromObjects({});
    EXPECT_EQ(group.Members.GetSize(), 0);
    EXPECT_EQ(group.Bounds, CRect(0, 0, 0, 0));
    // Four bytes of member count plus sixteen for the rectangle; with no members, nothing follows.
    EXPECT_EQ(StoredBytes(group).size(), 20u);
}

TEST(CGroupTest, BuildingRepairsRepeatedIdsAndRoundTrips)
{
    auto a1 = PlacedObject(OBJ_BEZIER, 0, 0, 10, 10, 2);
    auto a2 = PlacedObject(OBJ_BEZIER, 20, 5, 10, 10, 2);
    auto b = PlacedObject(OBJ_BEZIER, 40, 0, 10, 30, 2);
    a1->ObjectId = _T("AAAAAAAAAAAA");
    a2->ObjectId = _T("AAAAAAAAAAAA");
    b->ObjectId = _T("BBBBBBBBBBBB");
    CGroup group;
    group.BuildFromObjects({a1.get(), a2.get(), b.get()});
    ASSERT_EQ(group.Members.GetSize(), 3);
    EXPECT_EQ(group.GetName(0), CString(_T("AAAAAAAAAAAA")));
    EXPECT_NE(group.GetName(1), group.GetName(0));
    EXPECT_EQ(group.GetName(1).GetLength(), 12);
    // The replacement id is written back to the object too, so the group's list still matches its
    // objects.
    EXPECT_EQ(group.GetName(1), a2->ObjectId);
    EXPECT_EQ(group.GetName(2), CString(_T("BBBBBBBBBBBB")));
    EXPECT_EQ(a1->Lock + a2->Lock + b->Lock, 3);
    // The boxes together span (0, 0) to (50, 30): b gives the right and bottom edges, 40 + 10 and
    // 0 + 30.
    EXPECT_EQ(group.Bounds, CRect(-3, -3, 53, 33));  // redraw rectangles grow by 3

    CGroup loaded;
    LoadFromBytes(loaded, StoredBytes(group));
    ASSERT_EQ(loaded.Members.GetSize(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(loaded.GetName(i), group.GetName(i));
    EXPECT_EQ(loaded.Bounds, group.Bounds);
}

TEST(CGroupTest, MembershipAndNamesByIndex)
{
    CGroup group;
    group.Members.Add(_T("abcDEF123456"));
    EXPECT_EQ(group.IsMember(_T("abcDEF123456")), 1);
    // Ids differing only in case are different members.
    EXPECT_EQ(group.IsMember(_T("ABCDEF123456")), 0);
    EXPECT_TRUE(group.GetName(1).IsEmpty());
    EXPECT_TRUE(group.GetName(-1).IsEmpty());
    // An index outside the list is ignored; it neither appends nor throws.
    group.SetName(1, _T("x"));
    group.SetName(-1, _T("x"));
    EXPECT_EQ(group.Members.GetSize(), 1);
    group.SetName(0, CString());
    EXPECT_TRUE(group.GetName(0).IsEmpty());
}

TEST(CGroupTest, DamagedRecordsRaiseArchiveErrors)
{
    // A count of a billion members with nothing behind the rectangle.
    Bytes hostile = {0x00, 0xCA, 0x9A, 0x3B};
    hostile.resize(20, 0);
    CGroup group;
    EXPECT_TRUE(ThrowsFrameworkException<CArchiveException>([&] { LoadFromBytes(group, hostile); }));
    // The failed load must leave no members behind.
    EXPECT_EQ(group.Members.GetSize(), 0);
    // A rectangle cut short.
    const Bytes shortRecord = {0, 0, 0, 0, 1, 0, 0, 0};
    EXPECT_TRUE(ThrowsFrameworkException<CArchiveException>([&] { LoadFromBytes(group, shortRecord); }));
}
