// Button states: the normal look (state 0) and two alternative looks, each a
// complete snapshot object. The object itself always shows the look of
// CurrentSubpicture; that state's snapshot may be stale until stored.

#include "objects/DrawObject.h"

// Returns a reference so callers can fill or replace the slot itself. Any number other than 1 or 2
// lands on the normal slot, so callers range-check first.
std::unique_ptr<CDrawObject>& CDrawObject::SnapshotSlot(int state)
{
    return state == 1 ? SubpictureState1 : state == 2 ? SubpictureState2 : SubpictureNormal;
}

// Creates the snapshot object on first use and overwrites the same one afterwards.
void CDrawObject::StoreInto(int state)
{
    std::unique_ptr<CDrawObject>& slot = SnapshotSlot(state);
    if (!slot) slot = std::make_unique<CDrawObject>();
    slot->CopyFrom(this);
}

// Gives null unless the state is switched on, subpictures are not off and a snapshot exists.
const CDrawObject* CDrawObject::HandedOnLook(const CDrawObject& other, int state)
{
    const int on = state == 1 ? other.State1On : other.State2On;
    const CDrawObject* look = (state == 1 ? other.SubpictureState1 : other.SubpictureState2).get();
    return on && !other.SubpicturesOff ? look : nullptr;
}

int CDrawObject::SetSizeToOuterBox() { return SetSize(GetOuterWidth(), GetOuterHeight()); }

// The slot must be filled already. The outgoing look is not stored here.
int CDrawObject::TakeSnapshot(int state)
{
    CopyFrom(SnapshotSlot(state).get());
    CurrentSubpicture = state;
    return SetSizeToOuterBox();
}

// Returns 0 when nothing is switched. Edits to the current look need StoreCurrentSubpicture
// beforehand, since this does not save them.
int CDrawObject::ShowSubpicture(int state)
{
    if (state == CurrentSubpicture || SubpicturesOff) return 0;
    const bool available = (state == 0 && SubpictureNormal) || (state == 1 && State1On && SubpictureState1) ||
                           (state == 2 && State2On && SubpictureState2);
    if (!available) return 0;
    return TakeSnapshot(state);
}

void CDrawObject::ConfigureSubpictures(int state, int state1On, int state2On, int off)
{
    SubpicturesOff = off;
    State1On = state1On;
    State2On = state2On;
    if (off) {
        SubpictureState1.reset();
        SubpictureState2.reset();
        // The normal look has to be copied back before its snapshot is released.
        if (SubpictureNormal) {
            CopyFrom(SubpictureNormal.get());
            SetSizeToOuterBox();
        }
        SubpictureNormal.reset();
        CurrentSubpicture = 0;
        return;
    }
    if (!state1On && !state2On) return;
    if (state == CurrentSubpicture) return;

    // The outgoing look is saved even if the requested state is then refused. The range test keeps
    // a stray number from overwriting the normal slot.
    if (CurrentSubpicture >= 0 && CurrentSubpicture <= 2) StoreInto(CurrentSubpicture);
    const bool allowed = state == 0 || (state == 1 && State1On) || (state == 2 && State2On);
    if (!allowed) return;
    if (SnapshotSlot(state)) {
        TakeSnapshot(state);
        return;
    }
    // A state entered for the first time starts as a copy of the look just left.
    StoreInto(state);
    CurrentSubpicture = state;
    SetSizeToOuterBox();
}

void CDrawObject::StoreCurrentSubpicture()
{
    if ((!State1On && !State2On) || SubpicturesOff) return;
    if (CurrentSubpicture == 0 || (CurrentSubpicture == 1 && State1On) || (CurrentSubpicture == 2 && State2On))
        StoreInto(CurrentSubpicture);
}

void CDrawObject::CopySubpicturesFrom(const CDrawObject* other)
{
    if (!other || other == this) return;
    if (other->SubpictureNormal) {
        SubpictureNormal.reset();
        // While the other object shows state 1 or 2, its own fields hold that look, so the normal
        // one comes from its snapshot.
        if (other->CurrentSubpicture != 0) CopyFrom(other->SubpictureNormal.get());
    }
    SubpicturesOff = other->SubpicturesOff;
    for (int state = 1; state <= 2; ++state) {
        const CDrawObject* otherLook = HandedOnLook(*other, state);
        if (!otherLook) continue;
        StateOn(state) = state == 1 ? other->State1On : other->State2On;
        auto look = std::make_unique<CDrawObject>();
        // For the state on display the live object is copied, as its snapshot may lag behind.
        look->CopyFrom(other->CurrentSubpicture == state ? other : otherLook);
        SnapshotSlot(state) = std::move(look);
    }
}

// The number is coded as an offset: BEVEL_SUBPICTURE + 2 gives 2, and BEVEL_SUBPICTURE or less
// gives 0.
int CDrawObject::GetSubpictureNumber() const { return BevelType > BEVEL_SUBPICTURE ? BevelType - BEVEL_SUBPICTURE : 0; }
