// The Advanced Properties dialog run modally: its grid filled from the
// object, edited through its items, read back on OK, and written into the
// object by ApplyTo.

#include "objects/AdvancedProperties.h"

#include "DrawObjectFixtures.h"
#include "platform/testsupport/TestInput.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

namespace advanced_properties_test {

// Runs the dialog; the hands edit its grid, then it ends with end.
INT_PTR RunGrid(CAdvancedProperties& dialog, const std::function<void(CKitPropertyGrid&)>& hands, int end)
{
    // The previous hook is kept and put back after DoModal, so a later dialog does not run these
    // hands. The hook casts whatever dialog it is given, so the hands must not open a dialog of
    // another class.
    const VsDialogHook saved = VsSetDialogHook([&](CDialog& d) {
        VsTestPumpMessages();
        hands(static_cast<CAdvancedProperties&>(d).GetGrid());
        // The command carries the button id, so IDOK and IDCANCEL take the same path as a press of
        // that button.
        d.SendMessage(WM_COMMAND, end, 0);
    });
    const INT_PTR result = dialog.DoModal();
    VsSetDialogHook(saved);
    return result;
}

CKitPropertyGridItem& Item(CKitPropertyGrid& grid, const char16_t* caption, int nth = 0)
{
    CKitPropertyGridItem* item = grid.FindItem(caption, nth);
    EXPECT_NE(item, nullptr) << CString(caption).ToUtf8();
    static CKitPropertyGridItem none(KitPropertyKind::Number, u"none");
    return item ? *item : none;
}

// The text followed by a blank when it reads as a name in the code: an
// underscore, words run together ("DropType"), a lone number or capitals
// only ("NOBEVEL"); empty otherwise.
CString Identifier(const CString& text)
{
    // digitsOnly starts true and is only cleared by a character that is not a digit. A text of no
    // length therefore returns a lone blank, which makes a missing caption show up as well.
    bool lower = false, upper = false, digitsOnly = true, joined = false;
    for (int i = 0; i < text.GetLength(); ++i) {
        const char16_t c = text[i];
        const bool isUpper = c >= u'A' && c <= u'Z', isLower = c >= u'a' && c <= u'z';
        // A capital directly after a small letter marks joined words, as the T after the p in
        // "DropType". The test of i comes first so that text[i - 1] is not read at index 0.
        joined = joined || c == u'_' || (isUpper && i > 0 && text[i - 1] >= u'a' && text[i - 1] <= u'z');
        lower = lower || isLower;
        upper = upper || isUpper;
        digitsOnly = digitsOnly && c >= u'0' && c <= u'9';
    }
    // Capitals up to three characters long pass as ordinary abbreviations: "RGB" is accepted,
    // "NOBEVEL" is not.
    const bool capitalsOnly = upper && !lower && text.GetLength() > 3;
    return joined || digitsOnly || capitalsOnly ? text + u" " : CString();
}

TEST(AdvancedProperties, ShowsTheObjectInItsGroupsAndCancelLeavesTheObject)
{
    CDrawObject object;
    object.DropType = EFF_GLOW;
    object.GlobalOpacity = 120;
    object.NPRPenStrength = 0.5f;
    object.TranspType = u"Linear";
    CAdvancedProperties dialog;
    dialog.SetObject(&object);
    // The hands only collect into these variables while the dialog is up; most comparisons follow
    // after it has closed.
    std::vector<CString> groups;
    CString shownDrop, shownTransp, identifiers;
    double shownStrength = 0;
    const INT_PTR result = RunGrid(
        dialog,
        [&](CKitPropertyGrid& grid) {
            EXPECT_EQ(grid.GetTheme(), CAdvancedProperties::kGridTheme);
            for (int i = 0; i < grid.GetCategoryCount(); ++i) {
                groups.push_back(grid.GetCategory(i)->GetCaption());
                EXPECT_TRUE(grid.GetCategory(i)->IsExpanded());
            }
            for (int i = 0; i < grid.GetCategoryCount(); ++i) {
                for (int j = 0; j < grid.GetCategory(i)->GetChildCount(); ++j) {
                    const CKitPropertyGridItem& item = *grid.GetCategory(i)->GetChild(j);
                    // Offending texts are gathered into one string, so a single failure lists them
                    // all, separated by the blank that Identifier adds.
                    identifiers += Identifier(item.GetCaption());
                    for (int k = 0; k < item.GetConstraintCount(); ++k)
                        identifiers += Identifier(item.GetConstraintName(k));
                }
            }
            shownDrop = Item(grid, u"Shadow or Lens").GetValueText();
            shownTransp = Item(grid, u"Transparency Kind").GetText();
            shownStrength = Item(grid, u"Pen Hardness").GetDouble();
            // Typed just before Cancel: the dialog's object must still hold 120 afterwards, not
            // 400.
            Item(grid, u"Opacity").SetNumber(400);
        },
        IDCANCEL);
    EXPECT_EQ(result, IDCANCEL);
    // Both the order and the number of the groups are fixed here, so a new or moved group needs a
    // change in this list.
    EXPECT_EQ(groups, (std::vector<CString>{u"Object Type", u"Color", u"Layers", u"Transparency", u"Bevel", u"Effect",
                                            u"Paint Style", u"Frame File Animation"}));
    EXPECT_EQ(identifiers, CString()) << "captions or list entries that read as names in the code";
    EXPECT_EQ(shownDrop, CString(u"Glow"));
    EXPECT_EQ(shownTransp, CString(u"Linear"));
    EXPECT_DOUBLE_EQ(shownStrength, 0.5);
    EXPECT_EQ(dialog.GetObject().GlobalOpacity, 120);
}

TEST(AdvancedProperties, OkReadsTheItemsBackByTheirRules)
{
    CDrawObject object;
    object.Type = OBJ_POLYNOME;
    object.FBFID = 7;
    object.NPRPenStrength = 0.5f;
    CAdvancedProperties dialog;
    dialog.SetObject(&object);
    bool typeReadOnly = false, fbfReadOnly = false;
    RunGrid(
        dialog,
        [&](CKitPropertyGrid& grid) {
            CKitPropertyGridItem& drop = Item(grid, u"Shadow or Lens");
            // 40 is the effect's value and not a position in the list: DropType reads back as 40
            // below. With an empty list the item gets 0, and the check for Haze fails.
            drop.SetEnum(drop.GetConstraintCount() > 0 ? 40 : 0);
            EXPECT_EQ(drop.GetValueText(), CString(u"Haze"));
            Item(grid, u"Opacity").SetNumber(400);  // written as typed
            // The Color group's item decides over the Transparency group's.
            Item(grid, u"Texture Transparency", 0).SetBool(TRUE);
            // Opposite values in the two items show which one wins: TextureTransp must come out as
            // 1, from the first.
            Item(grid, u"Texture Transparency", 1).SetBool(FALSE);
            // The list decides over the integer item of the same member.
            Item(grid, u"Paper Mode", 0).SetNumber(9);
            // The integer item holds 9 and the list 16, so the expected 16 can only come from the
            // list.
            Item(grid, u"Paper Mode", 1).SetEnum(16);
            Item(grid, u"Transparency Kind").SetText(u"Radial");
            // Shown only, and read-only: none of them is read back.
            Item(grid, u"Pen Hardness").SetDouble(0.9);
            // The flags are noted here and checked after the dialog closes. The writes below go
            // through the items' setters, so the test covers the reading back on OK as well as the
            // flag: the kind stays OBJ_POLYNOME and the file number stays 7, not 99.
            typeReadOnly = Item(grid, u"Object Kind").GetReadOnly();
            fbfReadOnly = Item(grid, u"Frame File Number").GetReadOnly();
            Item(grid, u"Object Kind").SetEnum(OBJ_BITMAPC);
            Item(grid, u"Frame File Number").SetNumber(99);
        },
        IDOK);
    const CDrawObject& edited = dialog.GetObject();
    EXPECT_EQ(edited.DropType, 40);
    EXPECT_EQ(edited.GlobalOpacity, 400);
    EXPECT_EQ(edited.TextureTransp, 1);
    EXPECT_EQ(edited.NPRPaperMode, 16);
    EXPECT_EQ(edited.TranspType, CString(u"Radial"));
    EXPECT_FLOAT_EQ(edited.NPRPenStrength, 0.5f);
    EXPECT_TRUE(typeReadOnly);
    EXPECT_TRUE(fbfReadOnly);
    EXPECT_EQ(edited.Type, OBJ_POLYNOME);
    EXPECT_EQ(edited.FBFID, 7);
}

TEST(AdvancedProperties, ApplyToCopiesExactlyItsMembers)
{
    // These are labels from the member table, which need not be C++ names, such as "F-B" or "Color
    // Fill". A member that ApplyTo starts or stops copying must be added or removed here.
    const std::set<std::string> applied = {
        "NPR_Fill_on", "NPR_Pen_on", "NPRPen", "NPRPaper", "NPRPaperMode", "NPRShakeTexture", "NPRShakeShadow",
        "NPRShadowPaint", "NPRUsePaperShadow", "NPRPenColor", "UseFColor", "NPRFrameSkip", "NPRTextOn",
        "NPROverlapEnds", "NPRShakeCoef", "NPRBlurTexture", "m_NPRUseLayertransp", "NPRChangeWithSize",
        "NPRMultistage", "NPRMultiStageCoef", "GlobalOpacity", "MixingMode", "Transparency", "TextureTransp",
        "TransparencyValue", "TranspType", "TranspAngle", "TTLayerTransp", "BevelType", "BevelWidth",
        "BevelIntensity", "BevelAngle", "DropType", "DropWidth", "DropIntensity", "DropOffset", "DropAngle",
        "DropColor", "Lock", "Unselectable", "FillColor", "BackColor", "sTextureName", "GradientAngle",
        "OpenLineSize", "Grain", "F-B", "Bump3D", "BumpInt", "Color Fill", "FBF_stretchy", "FBFLoop", "FBFReverse",
        "FBFPremultiplied", "FBFSpeed"};
    CDrawObject source;
    // A copy can only be noticed where source and target differ, so the test depends on these
    // values being unlike those of a fresh object.
    FillDistinct(source);
    CAdvancedProperties dialog;
    // The dialog is never shown in this test; ApplyTo works from the object set here.
    dialog.SetObject(&source);
    dialog.ApplyTo(nullptr);  // nothing to write into
    CDrawObject target;
    // What every member of the target holds before.
    std::vector<std::pair<std::vector<double>, CString>> before;
    // A member may hold several numbers, hence a vector for each. Members with neither numbers nor
    // text get an empty entry too, which keeps the positions in step with the second loop.
    for (const CDrawObjectMember* m : AllMembers())
        before.emplace_back(m->IsNumeric() ? Numbers(*m, target) : std::vector<double>(),
                            m->getText ? m->getText(target) : CString());
    dialog.ApplyTo(&target);
    size_t index = 0;
    for (const CDrawObjectMember* m : AllMembers()) {
        // The index must advance before the continue below, or the later members would be compared
        // with the wrong entries.
        const auto& [numbers, text] = before[index++];
        if (!m->IsNumeric() && !m->getText)
            continue;
        SCOPED_TRACE(m->label);
        const bool copied = applied.count(m->label) != 0;
        // Listed members must equal the dialog's object and the others their earlier value, so a
        // forgotten copy fails as well as one too many.
        if (m->IsNumeric())
            EXPECT_EQ(Numbers(*m, target), copied ? Numbers(*m, dialog.GetObject()) : numbers);
        else
            EXPECT_TRUE(m->getText(target) == (copied ? m->getText(dialog.GetObject()) : text));
    }
}

}  // namespace advanced_properties_test
