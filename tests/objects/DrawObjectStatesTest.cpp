/*
 * Checks how one drawing object switches between a normal look and two optional state looks. The
 * object's own members hold the look on show, and the snapshots in its Subpicture pointers hold
 * the stored ones. ConfigureSubpictures stores the live look before it switches, while
 * ShowSubpicture only loads a snapshot, so an edit must be stored first or it is lost. The later
 * cases follow the snapshots through copying and destruction.
 */
#include "objects/DrawObject.h"

#include "objects/DrawObjectFixtures.h"

#include <gtest/gtest.h>

namespace draw_object_states_test {

// A closed path with the normal look red and a state-1 look green, showing
// state 0.
std::unique_ptr<CDrawObject> Button()
{
    auto o = PlacedObject(OBJ_BEZIER, 0, 0, 40, 20, 2);
    o->FillColor = RGB(255, 0, 0);
    // The arguments are the state to show, the on flags of states 1 and 2, and the switch that
    // turns all looks off. State 1 is on show after this call, so the green set next belongs to
    // it.
    o->ConfigureSubpictures(1, 1, 0, 0);
    o->FillColor = RGB(0, 255, 0);
    o->ConfigureSubpictures(0, 1, 0, 0);
    return o;
}

TEST(DrawObjectStates, FirstSwitchCopiesTheNormalLook)
{
    auto o = PlacedObject(OBJ_BEZIER, 0, 0, 40, 20, 2);
    o->FillColor = RGB(1, 2, 3);
    RenderCounter renders;
    o->ConfigureSubpictures(1, 1, 0, 0);
    EXPECT_EQ(o->CurrentSubpicture, 1);
    ASSERT_TRUE(o->SubpictureNormal);
    ASSERT_TRUE(o->SubpictureState1);
    EXPECT_FALSE(o->SubpictureState2);
    EXPECT_EQ(o->SubpictureState1->FillColor, RGB(1, 2, 3));
    // IsEqual returns 0 for equal objects, so state 1 starts as an exact copy of the normal look.
    EXPECT_EQ(o->SubpictureNormal->IsEqual(o->SubpictureState1.get()), 0);
    EXPECT_EQ(o->FillColor, RGB(1, 2, 3));
    EXPECT_EQ(renders.calls, 1);  // the size is set once for the new state
}

TEST(DrawObjectStates, ShowSubpictureSwitchesLooks)
{
    auto o = Button();
    ASSERT_EQ(o->CurrentSubpicture, 0);
    EXPECT_EQ(o->FillColor, RGB(255, 0, 0));
    const CString id = o->ObjectId;

    EXPECT_EQ(o->ShowSubpicture(1), 1);
    EXPECT_EQ(o->CurrentSubpicture, 1);
    EXPECT_EQ(o->FillColor, RGB(0, 255, 0));
    EXPECT_EQ(o->ObjectId, id);

    // Already shown: nothing, even though the snapshot now differs.
    o->SubpictureState1->FillColor = RGB(9, 9, 9);
    EXPECT_EQ(o->ShowSubpicture(1), 0);
    EXPECT_EQ(o->FillColor, RGB(0, 255, 0));

    EXPECT_EQ(o->ShowSubpicture(2), 0);  // no state 2
    EXPECT_EQ(o->ShowSubpicture(0), 1);
    EXPECT_EQ(o->FillColor, RGB(255, 0, 0));
    EXPECT_EQ(o->ShowSubpicture(7), 0);
}

TEST(DrawObjectStates, ShowSubpictureNeedsTheStateSwitchedOn)
{
    auto o = Button();
    o->State1On = 0;
    EXPECT_EQ(o->ShowSubpicture(1), 0);
    EXPECT_EQ(o->CurrentSubpicture, 0);
    o->State1On = 1;
    // State 1 is on again here, so SubpicturesOff alone makes the call return 0.
    o->SubpicturesOff = 1;
    EXPECT_EQ(o->ShowSubpicture(1), 0);
}

TEST(DrawObjectStates, TurningOffWhileStateTwoShowsBringsBackTheNormalLook)
{
    auto o = PlacedObject(OBJ_BEZIER, 0, 0, 40, 20, 2);
    o->FillColor = RGB(255, 0, 0);
    o->ConfigureSubpictures(2, 1, 1, 0);
    o->FillColor = RGB(0, 0, 255);
    // With the last argument 1 the blue edit of state 2 is dropped, red returns from the normal
    // snapshot, and all three snapshots are freed.
    o->ConfigureSubpictures(2, 1, 1, 1);
    EXPECT_EQ(o->FillColor, RGB(255, 0, 0));
    EXPECT_EQ(o->CurrentSubpicture, 0);
    EXPECT_FALSE(o->SubpictureNormal || o->SubpictureState1 || o->SubpictureState2);
    EXPECT_EQ(o->SubpicturesOff, 1);
}

TEST(DrawObjectStates, ConfigureKeepsEditsOfTheShownState)
{
    auto o = Button();
    o->ShowSubpicture(1);
    o->FillColor = RGB(7, 7, 7);  // an edit of state 1, not yet stored
    o->ConfigureSubpictures(0, 1, 0, 0);
    EXPECT_EQ(o->FillColor, RGB(255, 0, 0));
    EXPECT_EQ(o->SubpictureState1->FillColor, RGB(7, 7, 7));
    // Neither state on: flags only.
    o->ConfigureSubpictures(1, 0, 0, 0);
    EXPECT_EQ(o->CurrentSubpicture, 0);
    EXPECT_TRUE(o->SubpictureState1);
    // A state that is not on is not shown, but the current look is stored.
    o->FillColor = RGB(5, 5, 5);
    o->ConfigureSubpictures(2, 1, 0, 0);
    EXPECT_EQ(o->CurrentSubpicture, 0);
    EXPECT_EQ(o->SubpictureNormal->FillColor, RGB(5, 5, 5));
}

TEST(DrawObjectStates, StoreCurrentSubpicture)
{
    auto o = Button();
    o->FillColor = RGB(1, 1, 1);
    o->StoreCurrentSubpicture();
    EXPECT_EQ(o->SubpictureNormal->FillColor, RGB(1, 1, 1));
    // With the looks switched off, storing does nothing: the snapshot keeps (1, 1, 1) although the
    // live colour is now (2, 2, 2).
    o->SubpicturesOff = 1;
    o->FillColor = RGB(2, 2, 2);
    o->StoreCurrentSubpicture();
    EXPECT_EQ(o->SubpictureNormal->FillColor, RGB(1, 1, 1));

    CDrawObject plain;
    plain.StoreCurrentSubpicture();
    EXPECT_FALSE(plain.SubpictureNormal);
}

TEST(DrawObjectStates, CopySubpicturesFrom)
{
    auto source = Button();
    source->ShowSubpicture(1);
    source->FillColor = RGB(3, 3, 3);  // the shown look is newer than its snapshot
    auto target = PlacedObject(OBJ_BEZIER, 0, 0, 40, 20, 2);
    target->FillColor = RGB(8, 8, 8);
    target->CopySubpicturesFrom(source.get());
    EXPECT_EQ(target->FillColor, RGB(255, 0, 0));  // the source's normal look
    // The target now shows the normal look itself, so it needs no normal snapshot.
    EXPECT_FALSE(target->SubpictureNormal);
    EXPECT_EQ(target->State1On, 1);
    ASSERT_TRUE(target->SubpictureState1);
    EXPECT_EQ(target->SubpictureState1->FillColor, RGB(3, 3, 3));
    EXPECT_NE(target->SubpictureState1.get(), source->SubpictureState1.get());
    EXPECT_FALSE(target->SubpictureState2);

    // ShowSubpicture does not store the live (3, 3, 3), so the state-1 snapshot is still green. As
    // the source now shows its normal look, the copy leaves the second object's own colour alone.
    source->ShowSubpicture(0);
    CDrawObject second;
    second.FillColor = RGB(8, 8, 8);
    second.CopySubpicturesFrom(source.get());
    EXPECT_EQ(second.FillColor, RGB(8, 8, 8));
    EXPECT_EQ(second.SubpictureState1->FillColor, RGB(0, 255, 0));
}

TEST(DrawObjectStates, SnapshotsLiveAndDieWithTheirObject)
{
    auto o = Button();
    CDrawObject copy;
    // CopyFrom takes neither the snapshots nor the State1On flag, so the two objects never own the
    // same look.
    copy.CopyFrom(o.get());
    EXPECT_FALSE(copy.SubpictureNormal || copy.SubpictureState1);
    EXPECT_EQ(copy.State1On, 0);
    o.reset();  // ASan reports any leak or double free of the snapshots
}

}  // namespace draw_object_states_test
