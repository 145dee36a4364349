/*
 * Builds, copies and compares canvas objects by walking one member table, and holds the small
 * setters for owned blocks, lights and random ids. The constructor takes each default from the
 * table; the copy and compare operations pick members from it by flag groups, so a member's flags
 * decide where it takes part. Copying attributes also rebuilds the button-state snapshots and ends
 * in a render, while the plain copy and the setters leave rendering to the caller. Block setters
 * keep each buffer and its stored size in step.
 */
#include "objects/DrawObject.h"

#include "objects/DrawObjectMembers.h"
#include "platform/framework/Random.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNCREATE(CDrawObject, CObject)

CDrawObject::CDrawObject()
{
    size_t count = 0;
    const CDrawObjectMember* members = GetDrawObjectMembers(&count);
    for (size_t i = 0; i < count; ++i) {
        const CDrawObjectMember& m = members[i];
        if (m.IsNumeric()) {
            // A numeric member may be an array, so each element gets its own default.
            for (int e = 0; e < m.elements; ++e) m.setNumber(*this, e, m.defaults[e]);
        } else {
            m.initialise(*this);
        }
    }
}

// The owned blocks and snapshots go with their unique pointers.
CDrawObject::~CDrawObject() = default;

CDrawObject* CDrawObject::CopyFrom(const CDrawObject* other)
{
    if (!other || other == this) return this;
    CopyDrawObjectMembers(*this, *other, 0, kNotCopied);
    // The size fields follow the pixels actually held, overriding whatever the member copy left;
    // with an empty bitmap they stay as copied.
    if (!Bitmap.IsEmpty()) {
        BitmapWidth = Bitmap.GetWidth();
        BitmapHeight = Bitmap.GetHeight();
    }
    return this;
}

void CDrawObject::CopyAttributesFrom(const CDrawObject* other, int copyWarp)
{
    if (!other || other == this) return;
    CopyDrawObjectMembers(*this, *other, kAppearance, 0);
    if (other->WarpGrid && copyWarp) SetWarpGrid(other->WarpGrid.get(), other->WarpGridCols, other->WarpGridRows);

    // The other's state looks, each rebuilt from this object's new look with
    // the state's appearance laid over it.
    for (int state = 1; state <= 2; ++state) {
        // A state that is not handed on leaves this object's own snapshot and switch for it
        // untouched.
        const CDrawObject* otherLook = HandedOnLook(*other, state);
        if (!otherLook) continue;
        StateOn(state) = state == 1 ? other->State1On : other->State2On;
        auto look = std::make_unique<CDrawObject>();
        // The clone carries no button states, so snapshots do not nest.
        look->CopyFrom(this);
        CopyDrawObjectMembers(*look, *otherLook, kAppearance, kStateLookSkips);
        SnapshotSlot(state) = std::move(look);
    }

    // Runs after the looks were cloned, so what this pass changes does not reach them.
    CopyDrawObjectMembers(*this, *other, kAttributeTail, 0);
    MakeColorSwatch();
    Render();
}

// The result works like a difference flag: a null other counts as different, and the walk stops at
// the first compared member that disagrees.
int CDrawObject::IsEqual(const CDrawObject* other) const
{
    if (!other) return 1;
    size_t count = 0;
    const CDrawObjectMember* members = GetDrawObjectMembers(&count);
    for (size_t i = 0; i < count; ++i) {
        if (members[i].In(kCompared) && !members[i].agree(*this, *other)) return 1;
    }
    return 0;
}

CString CDrawObject::MakeRandomId(int length, int kind)
{
    CString id;
    for (int i = 0; i < length; ++i) {
        const int r = VsRand();
        int c = r % 122;
        switch (kind) {
        case 1:
            // Shifts values out of the gaps between digits, capitals and small letters: 10 becomes
            // 58, then 65, which is 'A'; 45 becomes 93, then 99, which is 'c'.
            if (c < 48) c += 48;
            if (c >= 58 && c <= 64) c += 7;
            if (c >= 91 && c <= 96) c += 6;
            id += static_cast<char16_t>(c);
            break;
        case 2:
            // Folds low values into the letter range: 30 becomes 95, which the next step moves to
            // 101, 'e'.
            if (c < 65) c = c % 56 + 65;
            if (c >= 91 && c <= 96) c += 6;
            id += static_cast<char16_t>(c);
            break;
        case 3:
            id += static_cast<char16_t>(u'0' + r % 9);
            break;
        default:
            // Bytes from 0x80 up are sign-extended, so 0x80 becomes the code unit 0xFF80.
            id += static_cast<char16_t>(static_cast<signed char>(r & 0xFF));
            break;
        }
    }
    return id;
}

// IsPackage looks at the size alone, so block and size must change together.
void CDrawObject::SetPackageData(const BYTE* bytes, int size)
{
    PackageData.reset();
    // A size without bytes would promise a block that is not there.
    PackageDataSize = bytes && size > 0 ? size : 0;
    if (PackageDataSize == 0) return;
    PackageData.reset(new BYTE[static_cast<size_t>(size)]);
    std::memcpy(PackageData.get(), bytes, static_cast<size_t>(size));
}

void CDrawObject::SetNPRJitterTable(const float* table)
{
    if (!table) {
        NPRJitterTable.reset();
        return;
    }
    if (!NPRJitterTable) NPRJitterTable.reset(new float[kJitterTableFloats]);
    // Passing the object's own table is allowed; memcpy must not run on overlapping memory.
    if (table != NPRJitterTable.get()) std::memcpy(NPRJitterTable.get(), table, sizeof(float) * kJitterTableFloats);
}

void CDrawObject::SetWarpGrid(const float* grid, int cols, int rows)
{
    if (grid && grid == WarpGrid.get() && cols == WarpGridCols && rows == WarpGridRows) return;
    std::unique_ptr<float[]> copy;
    if (grid && cols >= 1 && rows >= 1) {
        // Widened before multiplying so large grids do not overflow int; 10 x 8 pairs take 160
        // floats.
        const size_t floats = size_t(cols) * size_t(rows) * 2;
        copy.reset(new float[floats]);
        std::memcpy(copy.get(), grid, sizeof(float) * floats);
    } else {
        cols = rows = 0;
    }
    // The old grid is released only now, after the copy, so grid may point into it.
    WarpGrid = std::move(copy);
    WarpGridCols = cols;
    WarpGridRows = rows;
}

int CDrawObject::GetLightCount() const { return Lights.GetCount(); }

void CDrawObject::SetLightPosition(int n, int x, int y)
{
    CSurfaceLightItem* light = Lights.GetItem(n);
    const int width = GetOuterWidth(), height = GetOuterHeight();
    if (!light || width < 1 || height < 1) return;
    // Stored as a fraction of the outer size, border included: x 50 in a box 180 wide with border
    // 10 gives 50 / 200 = 0.25. Positions outside the box are not clamped.
    light->x = x / static_cast<double>(width);
    light->y = y / static_cast<double>(height);
}

// Names match in any case, and an unknown one changes nothing. Only the distance is scaled; the
// other values are stored as given.
void CDrawObject::AdjustLight(int n, LPCTSTR name, double value)
{
    CSurfaceLightItem* light = Lights.GetItem(n);
    if (!light || !name) return;
    const CString key(name);
    if (key.CompareNoCase(_T("DIST")) == 0) {
        const int width = GetOuterWidth();
        // A fraction of the outer width with a floor of 0.1: 10 at width 200 would be 0.05 and is
        // stored as 0.1.
        if (width >= 1) light->distance = std::max(value / width, 0.1);
    } else if (key.CompareNoCase(_T("AZIM")) == 0) {
        light->azimuth = value;
    } else if (key.CompareNoCase(_T("ELEV")) == 0) {
        light->elevation = value;
    } else if (key.CompareNoCase(_T("CONE")) == 0) {
        light->cone = value;
    } else if (key.CompareNoCase(_T("FOCUS")) == 0) {
        light->focus = value;
    }
}
