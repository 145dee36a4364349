/*
 * Checks a drawing object's defaults, copying, comparison, predicates and geometry. Many tests
 * walk AllMembers(), a table that describes each member with its label, accessors and group flags,
 * and derive the expected result from flags such as kNotCopied, kCompared and kAppearance. A
 * change to a member's flags therefore changes what the copy and compare tests demand. Members
 * that the table cannot read as numbers or text, such as images, paths and owned blocks, are
 * checked by hand. RenderCounter counts the renders made after it is created, so it is declared
 * once the setup is done.
 */
#include "objects/DrawObject.h"

#include "objects/DrawObjectFixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>

namespace draw_object_test {

// ---------------------------------------------------------------- the table

TEST(DrawObjectMembers, LabelsAreUniqueAndFoundByTheGridNames)
{
    std::set<std::string> labels;
    for (const CDrawObjectMember* m : AllMembers()) {
        // The second value from insert is false for a label already in the set, which catches
        // duplicates. The next check then looks the label up and expects this very entry back.
        EXPECT_TRUE(labels.insert(m->label).second) << m->label;
        EXPECT_EQ(FindDrawObjectMember(m->label), m);
        EXPECT_TRUE(m->copy && m->agree) << m->label;
        // A member that is not numeric must bring its own initialise function; a numeric one may
        // go without.
        EXPECT_TRUE(m->IsNumeric() || m->initialise) << m->label;
    }
    // The label can differ from the field name, so a lookup has to use the label: "Color Fill"
    // with a space leads to the field ColorFill.
    EXPECT_EQ(FindDrawObjectMember("Color Fill")->field, std::string("ColorFill"));
    EXPECT_EQ(FindDrawObjectMember("F-B")->field, std::string("FB"));
    EXPECT_EQ(FindDrawObjectMember("FBF ID")->field, std::string("FBFID"));
    EXPECT_EQ(FindDrawObjectMember("FillColor")->storage, DrawMemberStorage::Color);
    EXPECT_EQ(FindDrawObjectMember("NPRPenStrength")->storage, DrawMemberStorage::Float);
    EXPECT_EQ(FindDrawObjectMember("PerspectiveCorners")->elements, 8);
    // The lookup has no near matches: an unknown spelling gives null, which a caller must check
    // before using the result.
    EXPECT_EQ(FindDrawObjectMember("Colour Fill"), nullptr);
    // Declaration order: first and last members.
    EXPECT_STREQ(AllMembers().front()->label, "WarpGrid");
    EXPECT_STREQ(AllMembers().back()->label, "Box");
}

// Every default that is not 0; every other number starts at 0.
const std::map<std::string, std::vector<double>> kNonZeroDefaults = {
    {"PerspectiveCorners", {0, 1, 0, 1, 0, 0, 1, 1}},
    {"SurfaceStrength", {200}}, {"SurfaceScale", {0.5}}, {"LightMapDepth", {200}}, {"LightMapScale", {0.5}},
    {"FlareDirty", {1}}, {"FBF_stretchy", {1}}, {"FBFLoop", {1}}, {"FBFSpeed", {1.0}},
    {"PathProgress", {1000}}, {"FadeFactor", {1.0}}, {"RenderScale", {1}},
    {"BitmapHeightScale", {1.0}}, {"BitmapWidthScale", {1.0}}, {"BitmapDepth", {1.0}},
    {"ColorCorrection", {1.0, 1.0, 1.0}}, {"OutlineMiddle", {0.5}}, {"OutlineColor2", {0xFFFFFF}},
    {"OutlineColor3", {0xFF0000}}, {"OutlineSize", {20}}, {"GlobalOpacity", {255}}, {"TranspEndX", {1.0}},
    {"TranspMiddle", {0.5}}, {"TranspStartY", {0.5}}, {"TranspEndY", {0.5}}, {"FillColor", {0x0000FF}},
    {"BackColor", {0xFF0000}}, {"EdgeMode", {3}}, {"BevelWidth", {8}}, {"BevelIntensity", {75}},
    {"BevelAngle", {135}}, {"Color Fill", {255}}, {"TTLayerTransp", {1}}, {"TextSize", {20.0}},
    {"BitmapCrop", {0, 0, 1, 1}}, {"SliceRect", {0, 0, 1, 1}}, {"SliceScale", {0.33}}, {"DropOffset", {3}},
    {"DropAngle", {45}}, {"DropWidth", {2}}, {"DropWidthD", {2.0}}, {"DropIntensity", {200}},
    {"DropImageMargin", {10}}, {"LightDirection", {-0.6476, -0.52906, 0.54827}},
    {"GeneratedTextureParams", {2334, 243, 243}}, {"BumpInt", {40}}, {"OpenLineSize", {6}},
    {"TextureScaleX", {1.0}}, {"TextureScaleY", {1.0}}, {"TextureDepth", {1.0}},
    {"NPRPenStrength", {double(0.7f)}}, {"NPRFillStrength", {1.0}}, {"NPRPenSize", {1.0}},
    {"NPRShakeTexture", {1}}, {"NPRShakeShadow", {1}}, {"NPRUsePaperShadow", {1}}, {"NPRTextOn", {1}},
    {"NPRShakeCoef", {100}}, {"m_NPRUseLayertransp", {1}}, {"OriginalCrop", {0, 0, 10000, 10000}},
    {"LastRenderTime", {200.0}}, {"AnchorX", {-1}}, {"AnchorY", {-1}}, {"RenderStat", {1}},
};

TEST(DrawObject, EveryMemberStartsAtItsDefault)
{
    CDrawObject o;
    size_t checked = 0;
    for (const CDrawObjectMember* m : AllMembers()) {
        if (!m->IsNumeric()) continue;
        const auto found = kNonZeroDefaults.find(m->label);
        const std::vector<double> expected =
            found != kNonZeroDefaults.end() ? found->second : std::vector<double>(m->elements, 0.0);
        // The values are compared exactly, as doubles. NPRPenStrength is stored as a float, so its
        // expected value is written double(0.7f); a plain 0.7 would differ in the last digits and
        // fail.
        EXPECT_EQ(Numbers(*m, o), expected) << m->label;
        // Counts the entries of kNonZeroDefaults that matched a member. Without the total checked
        // after the loop, a misspelt or outdated label in that map would simply be ignored.
        checked += found != kNonZeroDefaults.end();
    }
    EXPECT_EQ(checked, kNonZeroDefaults.size());
    for (const CDrawObjectMember* m : AllMembers()) {
        // ObjectId is left out because a new object already has a random id; the other texts start
        // empty.
        if (m->getText && std::string(m->label) != "ObjectId") {
            EXPECT_TRUE(m->getText(o).IsEmpty()) << m->label;
        }
    }
    EXPECT_FALSE(o.WarpGrid || o.NPRJitterTable || o.PackageData);
    EXPECT_FALSE(o.SubpictureNormal || o.SubpictureState1 || o.SubpictureState2);
    EXPECT_TRUE(o.Bitmap.IsEmpty() && o.TranspMaskImage.IsEmpty() && o.DropImage.IsEmpty() && o.RenderedImage.IsEmpty());
    EXPECT_EQ(o.Gradient.stops.size(), 0u);
    EXPECT_EQ(o.Lights.GetCount(), 0);
    EXPECT_EQ(o.Bezier.GetCount(), 0);
    EXPECT_EQ(o.Polynome.GetCount(), 0);
    // The test profile has no "Font" section: the profile's defaults.
    EXPECT_EQ(o.Font.lfHeight, 20);
    EXPECT_EQ(o.Font.lfWeight, 400);
    EXPECT_EQ(o.Font.lfPitchAndFamily, 0x20);
    EXPECT_EQ(CString(o.Font.lfFaceName), CString(_T("Arial")));
    EXPECT_STREQ(o.GetRuntimeClass()->m_lpszClassName, "CDrawObject");
    // Creation by name works only if the class is registered for dynamic creation. The caller owns
    // the new object, hence the unique_ptr.
    std::unique_ptr<CObject> created(CRuntimeClass::CreateObject("CDrawObject"));
    ASSERT_TRUE(created);
    EXPECT_TRUE(created->IsKindOf(RUNTIME_CLASS(CDrawObject)));
}

// ---------------------------------------------------------------- identity

bool IsIdCharacter(char16_t c) { return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'y'); }

TEST(DrawObject, NewIdsHaveTwelveLettersAndDigitsWithoutZ)
{
    std::set<std::u16string> ids;
    for (int n = 0; n < 300; ++n) {
        CDrawObject o;
        ASSERT_EQ(o.ObjectId.GetLength(), 12);
        for (int i = 0; i < 12; ++i) EXPECT_TRUE(IsIdCharacter(o.ObjectId[i])) << int(o.ObjectId[i]);
        ids.insert(o.ObjectId.Str());
    }
    // The ids draw on 10 digits, 26 capitals and 25 small letters, 61 characters in all. Twelve
    // places give about 2.7e21 ids, so a repeat among 300 points to a generator that restarts, not
    // to chance.
    EXPECT_EQ(ids.size(), 300u);
}

TEST(DrawObject, RandomIdKinds)
{
    // Kind 2 gives letters only and kind 3 digits only. The ranges stop one short, at y and at 8,
    // and a length of 2000 makes it very likely that a character outside them would turn up.
    const CString letters = CDrawObject::MakeRandomId(2000, 2);
    const CString digits = CDrawObject::MakeRandomId(2000, 3);
    ASSERT_EQ(letters.GetLength(), 2000);
    ASSERT_EQ(digits.GetLength(), 2000);
    for (int i = 0; i < 2000; ++i) {
        const char16_t c = letters[i];
        EXPECT_TRUE((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'y')) << int(c);
        EXPECT_TRUE(digits[i] >= u'0' && digits[i] <= u'8') << int(digits[i]);
    }
    EXPECT_EQ(CDrawObject::MakeRandomId(0, 1).GetLength(), 0);
}

// ---------------------------------------------------------------- CopyFrom

// A source whose every member, shallow and deep, differs from a new object's.
std::unique_ptr<CDrawObject> RichObject()
{
    auto s = std::make_unique<CDrawObject>();
    // Runs before the setters below, because SetWarpGrid and SetPackageData record sizes that
    // belong to their blocks, here 2 columns and 5 bytes. Filling the numbers afterwards could
    // leave sizes that do not fit the data.
    FillDistinct(*s);
    s->Bitmap.Create(3, 2);
    s->Bitmap.FillOpaque(RGB(1, 2, 3));
    s->TranspMaskImage.Create(2, 2);
    s->TranspMaskImage.FillOpaque(RGB(9, 8, 7));
    s->Gradient.stops.push_back({0.5, 0.5, 10, 20, 30});
    s->Lights.lights.push_back(CSurfaceLightItem());
    s->Bezier.MakeRectangle();
    s->Polynome.AddNode(100, 200, NODE_START);
    // Each grid node takes two floats, so a grid of 2 by 2 needs 8 values and one of 1 by 1 needs
    // 2.
    const float grid[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    s->SetWarpGrid(grid, 2, 2);
    float jitter[CDrawObject::kJitterTableFloats] = {};
    jitter[0] = 42;
    s->SetNPRJitterTable(jitter);
    const BYTE package[5] = {1, 2, 3, 4, 5};
    s->SetPackageData(package, 5);
    s->Box.Set(10, 20, 30, 40, 3);
    // The sizeof includes the closing zero, so the face name is properly ended whatever was in the
    // buffer before.
    std::memcpy(s->Font.lfFaceName, u"Courier", sizeof(u"Courier"));
    return s;
}

TEST(DrawObject, CopyFromCopiesExactlyTheMembersNotExcluded)
{
    const auto source = RichObject();
    CDrawObject target;
    // The render of the state switch frees the jitter table of an object that is not painterly.
    target.ConfigureSubpictures(1, 1, 0, 0);
    float ownJitter[CDrawObject::kJitterTableFloats] = {};
    ownJitter[0] = 7;
    target.SetNPRJitterTable(ownJitter);
    CDrawObject before;
    before.CopyFrom(&target);
    const auto members = AllMembers();
    std::map<std::string, std::vector<double>> old;
    // Keeps the target's values from before the copy; they are what the members marked kNotCopied
    // must still hold afterwards.
    for (const CDrawObjectMember* m : members) old[m->label] = Numbers(*m, target);
    const CString oldId = target.ObjectId;
    // The raw address is kept to show that the copy leaves the target's own snapshot in place and
    // does not swap it for an equal one.
    CDrawObject* oldNormal = target.SubpictureNormal.get();

    EXPECT_EQ(target.CopyFrom(source.get()), &target);

    for (const CDrawObjectMember* m : members) {
        // The bitmap's size is recorded from the copied bitmap (checked below).
        const std::string label = m->label;
        if (label == "BitmapWidth" || label == "BitmapHeight") continue;
        if (m->IsNumeric()) {
            const std::vector<double>& want = m->In(kNotCopied) ? old[m->label] : Numbers(*m, *source);
            EXPECT_EQ(Numbers(*m, target), want) << m->label;
        }
        if (m->getText && !m->In(kNotCopied)) {
            EXPECT_EQ(m->getText(target), m->getText(*source)) << m->label;
        }
    }
    EXPECT_EQ(target.ObjectId, oldId);
    EXPECT_EQ(target.SubpictureNormal.get(), oldNormal);
    EXPECT_TRUE(target.SubpictureState1);
    EXPECT_EQ(target.CurrentSubpicture, 1);
    // The jitter table stays with its object: the target keeps its own 7, not the 42 of the
    // source.
    EXPECT_EQ(target.NPRJitterTable[0], 7.0f);

    // Deep members: equal values in blocks of their own.
    ASSERT_FALSE(target.Bitmap.IsEmpty());
    EXPECT_NE(target.Bitmap.GetBits(), source->Bitmap.GetBits());
    // A pixel takes 4 bytes, so the 3 by 2 image is compared over 24 bytes.
    EXPECT_EQ(0, std::memcmp(target.Bitmap.GetBits(), source->Bitmap.GetBits(), 3 * 2 * 4));
    EXPECT_EQ(target.BitmapWidth, 3);
    EXPECT_EQ(target.BitmapHeight, 2);
    EXPECT_EQ(target.TranspMaskImage.GetWidth(), 2);
    EXPECT_TRUE(target.Gradient.IsEqual(&source->Gradient));
    EXPECT_TRUE(target.Lights.IsEqual(&source->Lights));
    EXPECT_TRUE(target.Bezier.IsEqual(&source->Bezier));
    EXPECT_TRUE(target.Polynome.IsEqual(&source->Polynome));
    ASSERT_TRUE(target.WarpGrid);
    EXPECT_NE(target.WarpGrid.get(), source->WarpGrid.get());
    EXPECT_EQ(target.WarpGridCols, 2);
    EXPECT_EQ(target.WarpGrid[7], 8.0f);
    ASSERT_TRUE(target.PackageData);
    EXPECT_NE(target.PackageData.get(), source->PackageData.get());
    EXPECT_EQ(target.PackageDataSize, 5);
    EXPECT_EQ(target.PackageData[4], 5);
    // Box.Set takes the outer position and the border, while Left is the inner edge: 10 + 3 = 13.
    EXPECT_EQ(target.Box.Left, 13);
    EXPECT_EQ(target.Box.Border, 3);
    EXPECT_EQ(CString(target.Font.lfFaceName), CString(_T("Courier")));

    // Changing the source afterwards leaves the copy alone.
    source->WarpGrid[7] = 0;
    source->PackageData[4] = 0;
    source->Gradient.stops.clear();
    source->Bitmap.FillOpaque(0);
    EXPECT_EQ(target.WarpGrid[7], 8.0f);
    EXPECT_EQ(target.PackageData[4], 5);
    EXPECT_EQ(target.Gradient.stops.size(), 1u);
    // Pixels are stored blue first, so byte 0 of RGB(1, 2, 3) is 3. The source has just been
    // filled with 0, and a shared pixel block would show that here.
    EXPECT_EQ(target.Bitmap.GetBits()[0], 3);
}

TEST(DrawObject, CopyFromDropsTheTargetsWarpGridWhenTheSourceHasNone)
{
    CDrawObject source, target;
    const float grid[2] = {1, 2};
    target.SetWarpGrid(grid, 1, 1);
    target.Bitmap.Create(4, 4);
    target.CopyFrom(&source);
    EXPECT_FALSE(target.WarpGrid);
    EXPECT_EQ(target.WarpGridCols, 0);
    // An empty image is copied as empty: the copy holds no stale pixels.
    EXPECT_TRUE(target.Bitmap.IsEmpty());
    // A null source and the object itself are both accepted, and the call still returns the
    // target.
    EXPECT_EQ(target.CopyFrom(nullptr), &target);
    EXPECT_EQ(target.CopyFrom(&target), &target);
}

// ---------------------------------------------------------------- IsEqual

TEST(DrawObject, IsEqualReactsToExactlyTheComparedSettings)
{
    const auto members = AllMembers();
    for (size_t i = 0; i < members.size(); ++i) {
        const CDrawObjectMember& m = *members[i];
        for (int e = 0; e < m.elements; ++e) {
            // A fresh pair for each element means that only one value differs at a time, so a
            // failure names the member responsible. IsEqual works the other way round from its
            // name: 0 means equal, 1 means different.
            CDrawObject a, b;
            b.CopyFrom(&a);
            ASSERT_EQ(a.IsEqual(&b), 0);
            m.setNumber(b, e, DistinctValue(m, i, e));
            EXPECT_EQ(a.IsEqual(&b), m.In(kCompared) ? 1 : 0) << m.label << "[" << e << "]";
        }
        if (m.setText) {
            CDrawObject a, b;
            b.CopyFrom(&a);
            m.setText(b, _T("different"));
            EXPECT_EQ(a.IsEqual(&b), m.In(kCompared) ? 1 : 0) << m.label;
        }
    }
}

TEST(DrawObject, IsEqualOfObjectsHeldByValue)
{
    struct Case {
        const char* what;
        std::function<void(CDrawObject&)> change;
        int expected;
    };
    // An expected 1 means that IsEqual must notice the change. The font height, the position, the
    // normal snapshot and the package bytes are ignored on purpose of the comparison, so two
    // objects can differ there and still give 0.
    const Case cases[] = {
        {"gradient stop", [](CDrawObject& o) { o.Gradient.stops.push_back({}); }, 1},
        {"light", [](CDrawObject& o) { o.Lights.lights.push_back({}); }, 1},
        {"bezier", [](CDrawObject& o) { o.Bezier.MakeRectangle(); }, 1},
        {"node path", [](CDrawObject& o) { o.Polynome.AddNode(1, 2, NODE_START); }, 1},
        {"face name", [](CDrawObject& o) { o.Font.lfFaceName[0] = u'B'; }, 1},
        {"font height", [](CDrawObject& o) { o.Font.lfHeight = 99; }, 0},
        {"outer width", [](CDrawObject& o) { o.Box.Set(0, 0, 50, 10, 2); }, 1},
        {"position", [](CDrawObject& o) { o.Box.Offset(40, 40); }, 0},
        {"mask image", [](CDrawObject& o) { o.TranspMaskImage.Create(1, 1); }, 1},
        {"state-1 look", [](CDrawObject& o) { o.SubpictureState1 = std::make_unique<CDrawObject>(); }, 1},
        {"state-2 look", [](CDrawObject& o) { o.SubpictureState2 = std::make_unique<CDrawObject>(); }, 1},
        {"normal look", [](CDrawObject& o) { o.SubpictureNormal = std::make_unique<CDrawObject>(); }, 0},
        {"package bytes", [](CDrawObject& o) { o.PackageData.reset(new BYTE[1]); }, 0},
    };
    for (const Case& c : cases) {
        CDrawObject a, b;
        // The box is set before the copy so that both objects start with an outer size of 10 by
        // 10. The "outer width" case then differs by size, and the "position" case by place alone.
        a.Box.Set(0, 0, 10, 10, 2);
        b.CopyFrom(&a);
        c.change(b);
        EXPECT_EQ(a.IsEqual(&b), c.expected) << c.what;
        EXPECT_EQ(b.IsEqual(&a), c.expected) << c.what;
    }
}

TEST(DrawObject, IsEqualEdgeCases)
{
    CDrawObject bitmap;
    bitmap.Type = OBJ_BITMAPC;
    bitmap.Bitmap.Create(2, 2);
    // A bitmap object with an image counts as different even from itself, so a result of 1 for
    // this type does not prove that anything has changed.
    EXPECT_EQ(bitmap.IsEqual(&bitmap), 1);

    CDrawObject path, moved;
    path.Type = OBJ_POLYNOME;
    path.Polynome.AddNode(0, 0, NODE_START);
    path.Polynome.AddNode(1000, 1000, NODE_LINE);
    path.Box.Set(0, 0, 50, 50, 2);
    moved.CopyFrom(&path);
    // Only the box moves; the nodes of the path keep their values, and position is not part of the
    // comparison.
    moved.Box.Offset(100, 7);
    EXPECT_EQ(path.IsEqual(&moved), 0);

    // Only a warp grid on the other object makes a difference.
    CDrawObject plain, warped;
    const float grid[2] = {0, 0};
    warped.SetWarpGrid(grid, 1, 1);
    EXPECT_EQ(plain.IsEqual(&warped), 1);
    EXPECT_EQ(warped.IsEqual(&plain), 0);
    EXPECT_EQ(plain.IsEqual(nullptr), 1);
}

// ---------------------------------------------------------------- CopyAttributesFrom

TEST(DrawObject, CopyAttributesFromTakesTheAppearanceOnlyAndRendersOnce)
{
    const auto source = RichObject();
    // The render empties a surface picture's, relief picture's or
    // transparency texture's name that it cannot find.
    source->SurfaceStrength = 0;
    source->LightMapDepth = 128;
    source->TransparencyValue = 0;
    auto target = PlacedObject(OBJ_BEZIER, 0, 0, 40, 30, 2);
    const float grid[2] = {5, 5};
    target->SetWarpGrid(grid, 1, 1);
    // Holds the target's state before the call and supplies the expected value of every member
    // that must not be taken over.
    CDrawObject before;
    before.CopyFrom(target.get());
    const CString id = target->ObjectId;
    RenderCounter renders;
    target->CopyAttributesFrom(source.get(), 0);
    EXPECT_EQ(renders.calls, 1);

    for (const CDrawObjectMember* m : AllMembers()) {
        // Members with neither numbers nor text have nothing to read here; the gradient, lights,
        // path and image are compared separately below.
        if (!m->IsNumeric() && !m->getText) continue;
        const bool taken = m->In(kAppearance) || m->In(kAttributeTail);
        const CDrawObject& expected = taken ? *source : before;
        // Rendered and Transparency are the render's own results.
        const std::string label = m->label;
        // Members marked kNotCopied are skipped because CopyFrom did not bring them into before,
        // so it has no valid expected value for them.
        if (m->IsNumeric() && label != "Rendered" && label != "Transparency" && !m->In(kNotCopied)) {
            EXPECT_EQ(Numbers(*m, *target), Numbers(*m, expected)) << m->label;
        }
        if (m->getText && !m->In(kNotCopied)) {
            EXPECT_EQ(m->getText(*target), m->getText(expected)) << m->label;
        }
    }
    EXPECT_EQ(target->ObjectId, id);
    EXPECT_TRUE(target->Gradient.IsEqual(&source->Gradient));
    EXPECT_TRUE(target->Lights.IsEqual(&source->Lights));
    // Geometry, pixels and package stay; the mask's pen width is set by every render.
    before.Bezier.SetLineWidth(target->Bezier.LineWidth);
    EXPECT_TRUE(target->Bezier.IsEqual(&before.Bezier));
    EXPECT_TRUE(target->Bitmap.IsEmpty());
    EXPECT_FALSE(target->PackageData);
    // The inner width is still 40 - 2 * 2 = 36, so the new appearance has not resized the target.
    EXPECT_EQ(target->Box.Width, 36);
    EXPECT_EQ(target->WarpGrid[0], 5.0f);

    // The second argument decides about the warp grid: with 0 above the target kept its own 1 by 1
    // grid, with 1 it takes the 2 by 2 grid of the source.
    target->CopyAttributesFrom(source.get(), 1);
    EXPECT_EQ(target->WarpGridCols, 2);
    EXPECT_EQ(target->WarpGrid[7], 8.0f);
}

TEST(DrawObject, CopyAttributesFromCarriesTheButtonStates)
{
    CDrawObject source;
    source.FillColor = RGB(1, 1, 1);
    source.Gradient.stops.push_back({0.1, 0.2, 1, 2, 3});
    source.ConfigureSubpictures(1, 1, 0, 0);  // now showing state 1, a copy of the normal look
    source.FillColor = RGB(200, 0, 0);
    source.Gradient.stops[0].red = 99;
    // Needed before the switch back: ShowSubpicture does not store live edits, so the red fill and
    // the changed gradient stop would be lost.
    source.StoreCurrentSubpicture();
    source.ShowSubpicture(0);
    ASSERT_EQ(source.FillColor, RGB(1, 1, 1));
    ASSERT_EQ(source.SubpictureState1->FillColor, RGB(200, 0, 0));

    auto target = PlacedObject(OBJ_POLYNOME, 0, 0, 20, 20, 2);
    target->Polynome.AddNode(0, 0, NODE_START);
    target->CopyAttributesFrom(&source, 0);
    EXPECT_EQ(target->State1On, 1);
    EXPECT_EQ(target->State2On, 0);
    ASSERT_TRUE(target->SubpictureState1);
    EXPECT_FALSE(target->SubpictureState2);
    const CDrawObject& look = *target->SubpictureState1;
    EXPECT_EQ(look.FillColor, RGB(200, 0, 0));
    // The state look keeps this object's (new) gradient and its geometry.
    ASSERT_EQ(target->Gradient.stops.size(), 1u);
    // The normal look has red 1 and the state-1 look 99. Getting 1 here and an equal gradient in
    // the look shows that the 99 is not carried over.
    EXPECT_EQ(target->Gradient.stops[0].red, 1);
    EXPECT_TRUE(look.Gradient.IsEqual(&target->Gradient));
    // The mask's pen width is set by every render.
    target->Polynome.SetLineWidth(look.Polynome.lineWidth);
    EXPECT_TRUE(look.Polynome.IsEqual(&target->Polynome));
    EXPECT_EQ(target->FillColor, RGB(1, 1, 1));

    // Switched off on the source: nothing is carried.
    CDrawObject off;
    off.State1On = 1;
    off.SubpictureState1 = std::make_unique<CDrawObject>();
    // The flag and a stored look are both present, so this switch is the only thing that can hold
    // back the transfer.
    off.SubpicturesOff = 1;
    CDrawObject plain;
    plain.CopyAttributesFrom(&off, 0);
    EXPECT_FALSE(plain.SubpictureState1);
    EXPECT_EQ(plain.State1On, 0);
}

TEST(DrawObject, CopyAttributesFromRewritesASwatchText)
{
    CDrawObject source;
    source.FillColor = RGB(255, 128, 0);
    CDrawObject swatch;
    swatch.Type = OBJ_POLYNOME;
    swatch.SubType = OBJ_POLYNOME_TEXT;
    swatch.Text = _T("#SW#RGB( 0, 0, 0 )");
    // The prefix #SW# marks the text as a colour swatch, and the copy writes the new fill colour
    // into it. The second object has the same type but no prefix, so its text stays as typed.
    swatch.CopyAttributesFrom(&source, 0);
    EXPECT_EQ(swatch.Text, CString(_T("#SW#RGB( 255, 128, 0 )")));

    CDrawObject text;
    text.Type = OBJ_POLYNOME;
    text.SubType = OBJ_POLYNOME_TEXT;
    text.Text = _T("RGB( 0, 0, 0 )");
    text.CopyAttributesFrom(&source, 0);
    EXPECT_EQ(text.Text, CString(_T("RGB( 0, 0, 0 )")));
}

// ---------------------------------------------------------------- package, jitter, lights

TEST(DrawObject, PackageData)
{
    CDrawObject o;
    const BYTE bytes[3] = {7, 8, 9};
    o.SetPackageData(bytes, 3);
    EXPECT_TRUE(o.IsPackage());
    EXPECT_EQ(o.PackageData[2], 9);
    // A size of 0, a null pointer and a negative size all end with no package. This first case
    // also shows that an existing block is released and its size reset to 0.
    o.SetPackageData(bytes, 0);
    EXPECT_FALSE(o.PackageData);
    EXPECT_EQ(o.PackageDataSize, 0);
    EXPECT_FALSE(o.IsPackage());
    o.SetPackageData(nullptr, 10);
    EXPECT_FALSE(o.PackageData);
    EXPECT_FALSE(o.IsPackage());
    o.SetPackageData(bytes, -4);
    EXPECT_FALSE(o.IsPackage());
}

TEST(DrawObject, JitterTable)
{
    CDrawObject o;
    float table[CDrawObject::kJitterTableFloats];
    for (int i = 0; i < CDrawObject::kJitterTableFloats; ++i) table[i] = float(i);
    o.SetNPRJitterTable(table);
    ASSERT_TRUE(o.NPRJitterTable);
    // The object keeps its own copy of the table, so the caller's array may go out of scope. Each
    // entry holds its own index, which makes a shifted or shortened copy visible at entry 199.
    EXPECT_NE(o.NPRJitterTable.get(), table);
    EXPECT_EQ(o.NPRJitterTable[199], 199.0f);
    o.SetNPRJitterTable(nullptr);
    EXPECT_FALSE(o.NPRJitterTable);
}

TEST(DrawObject, LightAdjustments)
{
    CDrawObject o;
    o.Box.Set(0, 0, 100, 50, 5);
    o.Lights.lights.push_back(CSurfaceLightItem());
    EXPECT_EQ(o.GetLightCount(), 1);
    o.AdjustLight(0, _T("dist"), 5);
    // A distance is entered in hundredths and has a lower limit: 5 would give 0.05 but is raised
    // to 0.1, while 50 gives 0.5. Upper and lower case in the setting's name make no difference.
    EXPECT_DOUBLE_EQ(o.Lights.lights[0].distance, 0.1);
    o.AdjustLight(0, _T("Dist"), 50);
    EXPECT_DOUBLE_EQ(o.Lights.lights[0].distance, 0.5);
    o.AdjustLight(0, _T("AZIM"), 1.5);
    o.AdjustLight(0, _T("elev"), 2.5);
    o.AdjustLight(0, _T("Cone"), 0.25);
    o.AdjustLight(0, _T("FOCUS"), 0.75);
    o.AdjustLight(0, _T("TYPE"), 3);
    // There is only light 0, so index 1 is out of range and the call must leave the existing light
    // as it is.
    o.AdjustLight(1, _T("AZIM"), 9);
    const CSurfaceLightItem& l = o.Lights.lights[0];
    EXPECT_EQ(l.azimuth, 1.5);
    EXPECT_EQ(l.elevation, 2.5);
    EXPECT_EQ(l.cone, 0.25);
    EXPECT_EQ(l.focus, 0.75);
    EXPECT_EQ(l.type, CSurfaceLightItem::AMBIENT);
    o.SetLightPosition(0, 25, 10);
    // The position is stored as a fraction of the outer box: 25 / 100 = 0.25 and 10 / 50 = 0.2.
    // The inner box of 90 by 40 would give other values.
    EXPECT_DOUBLE_EQ(l.x, 0.25);
    EXPECT_DOUBLE_EQ(l.y, 0.2);
    o.SetLightPosition(3, 1, 1);  // no such light: nothing
}

// ---------------------------------------------------------------- predicates

TEST(DrawObject, UsesTextureFileNamesPicturesExactly)
{
    // The built-in names are matched with their exact case, so "linear gradient.tmb" in small
    // letters already counts as a texture file.
    const std::pair<const char16_t*, bool> cases[] = {
        {u"", false},
        {u"No Texture.bmp", false},
        {u"Linear Gradient.tmb", false},
        {u"Radial Gradient.tmb", false},
        {u"Burst Gradient.tmb", false},
        {u"linear gradient.tmb", true},
        {u"Wood.jpg", true},
    };
    for (const auto& c : cases) {
        CDrawObject o;
        o.sTextureName = c.first;
        EXPECT_EQ(o.UsesTextureFile(), c.second) << CString(c.first).ToUtf8();
    }
}

TEST(DrawObject, Predicates)
{
    CDrawObject o;
    EXPECT_FALSE(o.HasOwnPixels());
    o.PaintLayerOn = 1;
    EXPECT_TRUE(o.HasOwnPixels());
    o.Type = OBJ_BITMAPC;
    o.BitmapShared = 1;
    // The shared bitmap wins over PaintLayerOn, which is still 1. Adding a package then makes the
    // answer true again.
    EXPECT_FALSE(o.HasOwnPixels());
    const BYTE byte = 1;
    o.SetPackageData(&byte, 1);
    EXPECT_TRUE(o.HasOwnPixels());

    // NPR_Fill_on acts as two bits: bit 0 turns the effect on and bit 1 keeps the fill, so 3 gives
    // both. Neither has any influence on KeepsNPRPen.
    const std::pair<int, std::pair<bool, bool>> npr[] = {
        {0, {false, false}}, {1, {true, false}}, {2, {false, true}}, {3, {true, true}}};
    for (const auto& c : npr) {
        CDrawObject p;
        p.NPR_Fill_on = c.first;
        EXPECT_EQ(p.UsesNPR(), c.second.first) << c.first;
        EXPECT_EQ(p.KeepsNPRFill(), c.second.second) << c.first;
        EXPECT_FALSE(p.KeepsNPRPen());
    }

    CDrawObject shape;
    EXPECT_TRUE(shape.IsClosedShape());
    shape.Type = OBJ_POLYNOME;
    shape.Polynome.SetOpen();
    EXPECT_FALSE(shape.IsClosedShape());
    shape.SubType = OBJ_POLYNOME_TEXT;
    EXPECT_FALSE(shape.HasText());
    shape.Text = _T("#SW#RGB( 1, 2, 3 )");
    EXPECT_TRUE(shape.HasText());
    EXPECT_TRUE(shape.IsColorSwatch());
    EXPECT_FALSE(shape.HasColorCorrection());
    // No tolerance is applied: a single channel at 1.0001 instead of 1 already counts as a
    // correction.
    shape.ColorCorrection[2] = 1.0001;
    EXPECT_TRUE(shape.HasColorCorrection());
    EXPECT_FALSE(shape.HasAnchor());
    // Anchors start at -1, which stands for none, so 0 is a real position. One of the two
    // coordinates is enough.
    shape.AnchorY = 0;
    EXPECT_TRUE(shape.HasAnchor());
    EXPECT_FALSE(shape.HasPerspective());
    shape.PerspectiveCorners[5] = 0.1f;
    EXPECT_TRUE(shape.HasPerspective());
    // The subpicture number is what BevelType has above 100: 103 gives 3 and 100 gives 0.
    shape.BevelType = 103;
    EXPECT_EQ(shape.GetSubpictureNumber(), 3);
    shape.BevelType = 100;
    EXPECT_EQ(shape.GetSubpictureNumber(), 0);
}

TEST(DrawObject, BitmapAccess)
{
    auto o = PlacedObject(OBJ_POLYNOME, 0, 0, 4, 3, 0);
    int w = 0, h = 0;
    EXPECT_EQ(o->GetBitmapPixels(&w, &h), nullptr);
    EXPECT_EQ(o->GetBitmapBits(), nullptr);
    o->Type = OBJ_BITMAPC;
    o->Bitmap.Create(4, 3);
    EXPECT_EQ(o->GetBitmapBits(), nullptr);  // BitmapWidth not yet recorded
    // More than a query: when the image fits the box this call also records the bitmap's size.
    // GetBitmapBits returns null before it and the pixels after it, so the order of these lines
    // matters.
    EXPECT_TRUE(o->BitmapMatchesBox());
    EXPECT_EQ(o->GetBitmapBits(), o->Bitmap.GetBits());
    EXPECT_EQ(o->GetBitmapPixels(&w, &h), o->Bitmap.GetBits());
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 3);
    o->Box.Set(0, 0, 5, 3, 0);
    EXPECT_FALSE(o->BitmapMatchesBox());
}

TEST(DrawObject, RenderedImageRanges)
{
    CDrawObject o;
    EXPECT_FALSE(o.RenderHasAlphaRange());
    EXPECT_FALSE(o.RenderHasToneRange());
    o.RenderedImage.Create(2, 1);
    BYTE* p = o.RenderedImage.GetBits();
    // Bytes 3 and 7 are the alpha values of the two pixels. From 100 to 119 is a span of 19 and
    // not enough; 120 makes it 20, which is.
    p[3] = 100;
    p[7] = 119;  // alpha spans 19 levels
    EXPECT_FALSE(o.RenderHasAlphaRange());
    p[7] = 120;
    EXPECT_TRUE(o.RenderHasAlphaRange());
    // Tone 255 - (B + G + R) / 3: 255 and 255 - 60 = 195.
    EXPECT_FALSE(o.RenderHasToneRange());
    p[4] = p[5] = p[6] = 60;
    EXPECT_TRUE(o.RenderHasToneRange());
}

TEST(DrawObject, SettersThatRender)
{
    CDrawObject o;
    RenderCounter renders;
    // Setting the fill colour only stores it, so a caller has to render afterwards. The edge mode
    // and the line size each render once by themselves.
    o.SetFillColor(RGB(1, 2, 3));
    EXPECT_EQ(renders.calls, 0);
    o.SetEdgeMode(1);
    o.SetOpenLineSize(9);
    EXPECT_EQ(renders.calls, 2);
    EXPECT_EQ(o.GetEdgeMode(), 1);
    EXPECT_EQ(o.GetOpenLineSize(), 9);
    EXPECT_EQ(o.GetFillColor(), RGB(1, 2, 3));
}

TEST(DrawObject, ArrowBecomesANodePathInItsBounds)
{
    auto o = PlacedObject(OBJ_BEZIER, 0, 0, 20, 20, 2);
    ASSERT_EQ(o->MakeArrow(POINT{10, 20}, POINT{110, 20}, POINT{110, 20}), 1);
    EXPECT_EQ(o->Type, OBJ_POLYNOME);
    EXPECT_EQ(o->GetOpenLineSize(), 4);
    // The barbs at (21.6, 17.03) and (23.4, 22.97) truncate to (21, 17) and (23, 23).
    EXPECT_EQ(o->GetBoxRect(), CRect(10, 17, 110, 23));
    // Changing to a node path also changes the margin, so the border has to match the new outline
    // and the rendered image the new outer width.
    EXPECT_EQ(o->Box.Border, o->GetOutlineMargin());
    EXPECT_EQ(o->RenderedImage.GetWidth(), o->GetOuterWidth());
    EXPECT_EQ(o->Polynome.GetCount(), 5);
}

// ---------------------------------------------------------------- margin and size

TEST(DrawObjectGeometry, OutlineMargin)
{
    auto bitmap = PlacedObject(OBJ_BITMAPC, 0, 0, 100, 100, 0);
    EXPECT_EQ(bitmap->GetOutlineMargin(), 0);
    auto closed = PlacedObject(OBJ_BEZIER, 0, 0, 104, 50, 2);
    EXPECT_EQ(closed->GetOutlineMargin(), 2);
    closed->RenderScale = 3;
    // The margin grows with the render scale: 2 * 3 = 6 for the closed outline. Opening the path
    // then raises it to 36, since an open line needs more room.
    EXPECT_EQ(closed->GetOutlineMargin(), 6);
    closed->Bezier.OpenPath();
    EXPECT_EQ(closed->GetOutlineMargin(), 36);
    closed->Bezier.ClosePath();
    closed->RenderScale = 1;
    const float grid[2] = {0, 0};
    closed->SetWarpGrid(grid, 1, 1);
    EXPECT_EQ(closed->GetOutlineMargin(), 22);  // 2 + 100 / 5
    bitmap->SetWarpGrid(grid, 1, 1);
    // A warp grid widens the margin of a shape only; a bitmap stays at 0.
    EXPECT_EQ(bitmap->GetOutlineMargin(), 0);
}

TEST(DrawObjectGeometry, SetSize)
{
    auto o = PlacedObject(OBJ_BEZIER, 10, 20, 30, 30, 2);
    RenderCounter renders;
    EXPECT_EQ(o->SetSize(0, 50), 1);
    EXPECT_EQ(o->GetOuterWidth(), 4);  // twice the margin, not 0
    EXPECT_EQ(o->GetOuterHeight(), 50);
    // The left edge stays at the outer 10 plus the margin 2, so resizing grows or shrinks the
    // object to the right and downwards.
    EXPECT_EQ(o->Box.Left, 12);
    EXPECT_EQ(o->Box.Top, 22);
    EXPECT_EQ(o->RenderedImage.GetWidth(), 4);
    EXPECT_EQ(o->RenderedImage.GetHeight(), 50);
    EXPECT_EQ(renders.calls, 1);
    EXPECT_EQ(o->Rendered, 1);

    // A bitmap has no margin: an empty size ends the call unchanged.
    auto bitmap = PlacedObject(OBJ_BITMAPC, 0, 0, 30, 30, 0);
    // The 0 returned means that nothing was done: the old size stays, and the counter below shows
    // that no render took place.
    EXPECT_EQ(bitmap->SetSize(0, 10), 0);
    EXPECT_EQ(bitmap->GetOuterWidth(), 30);
    EXPECT_EQ(renders.calls, 1);
}

TEST(DrawObjectGeometry, SetSizeWithAWarpGridSetsTheBorderFromTheWidth)
{
    auto o = PlacedObject(OBJ_BEZIER, 0, 0, 54, 54, 2);
    const float grid[2] = {0, 0};
    o->SetWarpGrid(grid, 1, 1);
    // Margin 2 + 50 / 5 = 12; border (200 - 24) / 5 + 2 = 37; outer 200.
    // The inner box grows to 200 - 74 = 126 with its left edge fixed.
    o->SetSize(200, 100);
    EXPECT_EQ(o->RenderedImage.GetWidth(), 200);
    // Then the border follows the new inner width, 2 + 126 / 5 = 27, and
    // the outer box keeps the rendered image's size.
    EXPECT_EQ(o->Box.Border, 27);
    EXPECT_EQ(o->Box.BorderTwice, 54);
    EXPECT_EQ(o->GetOuterWidth(), 200);
    // The outer left edge stays where the border of 37 put it, at 2 - 37 = -35. With the border
    // now 27 the inner edge moves to -8, and the inner width becomes 200 - 54 = 146 instead of
    // 126.
    EXPECT_EQ(o->Box.Left - o->Box.Border, 2 - 37);
    EXPECT_EQ(o->Box.Width, 200 - 54);
}

}  // namespace draw_object_test
