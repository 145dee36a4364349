// Style items as files and the groups of settings a style takes and gives.
#include "library/StyleRecord.h"

#include "common/ScratchFolder.h"
#include "objects/DrawObject.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace style_record_test {

// An object whose appearance differs from the defaults in every group.
void Dress(CDrawObject& o)
{
    // The rectangle is 100 by 70 and away from the origin, so the 65 by 65 box at (0, 0) expected
    // of each sample cannot come from the object.
    o.MakeRectangle(RECT{10, 20, 110, 90});
    o.FillColor = 0x0000FF;
    o.BackColor = 0x00FF00;
    o.sTextureName = u"Marble.jpg";
    o.Grain = 7;
    o.GeneratedTextureParams[0] = 11;
    o.TranspType = u"Radial.tmb";
    o.TransparencyValue = 120;
    o.TranspInvert = 1;
    o.BevelType = SMOOTH;
    o.BevelWidth = 14;
    o.BevelIntensity = 60;
    o.DropType = EFF_NORMALDROP;
    o.DropOffset = 9;
    o.DropWidth = 7;
    o.DropImageMargin = 20;
    o.LightsOn = 1;
}

TEST(StyleRecordTest, EachTabMakesItsSampleWithOnlyItsGroup)
{
    CDrawObject current;
    Dress(current);
    const CDrawObject defaults;
    // Where a tab does not take a group, its row expects NOBEVEL, offset 3, width 2, transparency
    // 0 or grain 0; the values set by Dress stand only where the tab takes them.
    struct Row {
        int tab;
        COLORREF fill;
        int bevelType, dropOffset, dropWidth, transparency, grain;
    };
    // Grain travels with the fill on the Color tab. The Transp, Bevel and Effect samples get a
    // fill of their own instead of the object's red.
    for (const Row& r : {Row{kStyleTabColor, 0x0000FF, NOBEVEL, 3, 2, 0, 7},
                         Row{kStyleTabTransp, 0x000000, NOBEVEL, 3, 2, 120, 0},
                         // A Bevel style from a red object is a grey circle that only bevels.
                         Row{kStyleTabBevel, 0x808080, SMOOTH, 3, 2, 0, 0},
                         // DropWidth is not taken: the style keeps the default width.
                         Row{kStyleTabEffect, 0xE0E0E0, NOBEVEL, 9, 2, 0, 0},
                         Row{kStyleTabStyle, 0x0000FF, SMOOTH, 9, 7, 120, 7},
                         Row{kStyleTabLights, 0x0000FF, SMOOTH, 9, 7, 120, 7}}) {
        CDrawObject style;
        MakeStyleObject(style, current, r.tab);
        EXPECT_EQ(style.FillColor, r.fill) << r.tab;
        EXPECT_EQ(style.BevelType, r.bevelType) << r.tab;
        EXPECT_EQ(style.DropOffset, r.dropOffset) << r.tab;
        EXPECT_EQ(style.DropWidth, r.dropWidth) << r.tab;
        EXPECT_EQ(style.TransparencyValue, r.transparency) << r.tab;
        EXPECT_EQ(style.Grain, r.grain) << r.tab;
        EXPECT_TRUE(style.IsBezier()) << r.tab;
        EXPECT_EQ(style.GetBoxRect(), CRect(0, 0, 65, 65)) << r.tab;
    }
}

TEST(StyleRecordTest, TextOnTheStyleTabBecomesTheABSample)
{
    CDrawObject text;
    text.Type = OBJ_POLYNOME;
    text.SubType = OBJ_POLYNOME_TEXT;
    text.Text = u"Hello";
    text.FillColor = 0x123456;
    CDrawObject style;
    // A text does not become the round sample: the style stays a text and keeps the colour, while
    // its words give way to a fixed AB.
    MakeStyleObject(style, text, kStyleTabStyle);
    EXPECT_TRUE(style.IsPolynomeText());
    EXPECT_EQ(style.Text, u"AB");
    EXPECT_EQ(style.FillColor, COLORREF(0x123456));
}

TEST(StyleRecordTest, StyleFileReadsBackWholeAndATruncatedOneNotAtAll)
{
    ScratchFolder scratch;
    CDrawObject current;
    Dress(current);
    CDrawObject style;
    MakeStyleObject(style, current, kStyleTabStyle);
    const CString path = scratch.ChildC("UserStyle0001.sty");
    ASSERT_TRUE(WriteStyleFile(path, style));

    CDrawObject back;
    ASSERT_TRUE(ReadStyleFile(path, back));
    EXPECT_EQ(back.FillColor, style.FillColor);
    EXPECT_EQ(back.BackColor, COLORREF(0x00FF00));
    EXPECT_EQ(back.TranspType, u"Radial.tmb");
    EXPECT_EQ(back.DropOffset, 9);

    const std::string bytes = scratch.ReadFile("UserStyle0001.sty");
    // More than 16 bytes make the four cuts below different lengths: 17 bytes would give 0, 3, 8
    // and 16. The last cut lacks a single byte, so a reader that accepts a file before its end
    // fails here.
    ASSERT_GT(bytes.size(), 16u);
    for (size_t cut : {size_t(0), size_t(3), bytes.size() / 2, bytes.size() - 1}) {
        scratch.WriteFile("cut.sty", bytes.substr(0, cut));
        CDrawObject partial;
        EXPECT_FALSE(ReadStyleFile(scratch.ChildC("cut.sty"), partial)) << cut;
    }
    CDrawObject none;
    EXPECT_FALSE(ReadStyleFile(scratch.ChildC("missing.sty"), none));
}

TEST(StyleRecordTest, FailedWriteLeavesTheOldItem)
{
    ScratchFolder scratch;
    CDrawObject style;
    // The folder does not exist, so the write must report failure; the last check shows that it
    // did not create the path on its way.
    EXPECT_FALSE(WriteStyleFile(scratch.ChildC("no/such/folder/x.sty"), style));
    scratch.WriteFile("old.obj", "old");
    CDrawObject one;
    // Writing over an existing item succeeds and replaces its bytes. The list holds plain pointers
    // and the objects stay with the caller: this one lives on the stack.
    ASSERT_TRUE(WriteLibraryObjectFile(scratch.ChildC("old.obj"), {&one}));
    EXPECT_NE(scratch.ReadFile("old.obj"), "old");
    EXPECT_FALSE(std::filesystem::exists(scratch.Child("no")));
}

TEST(StyleRecordTest, ApplyingAGroupFollowsTheBevelAndLightRules)
{
    struct Row {
        const char* what;
        int tab;
        int targetBevel, targetLights;
        int styleBevel, styleLights;
        int bevelType, bevelIntensity, lane;
    };
    // Intensity tells which rule ran: 33 is the target's own, 50 the style's, 0 goes with lights
    // that are on and 75 with turning them off. A BEVEL_BACKLIGHT target keeps its 33 even then,
    // and a subpicture takes the 50 though its type stays.
    for (const Row& r : {
             // A subpicture's bevel type marks the subpicture and stays.
             Row{"subpicture kept", kStyleTabBevel, BEVEL_SUBPICTURE + 2, 0, FLAT, 0, BEVEL_SUBPICTURE + 2, 50, 0},
             Row{"bevel under lights", kStyleTabBevel, NOBEVEL, 1, FLAT, 0, FLAT, 0, 0},
             Row{"bevel unlit", kStyleTabBevel, NOBEVEL, 0, FLAT, 0, FLAT, 50, 0},
             Row{"lights off", kStyleTabLights, SMOOTH, 1, NOBEVEL, 0, SMOOTH, 75, 0},
             Row{"lights on", kStyleTabLights, SMOOTH, 0, NOBEVEL, 1, SMOOTH, 0, 0},
             Row{"own light bevel", kStyleTabLights, BEVEL_BACKLIGHT, 1, NOBEVEL, 0, BEVEL_BACKLIGHT, 33, 0},
             Row{"effect", kStyleTabEffect, SMOOTH, 0, NOBEVEL, 0, SMOOTH, 33, 5},
         }) {
        CDrawObject target, style;
        target.BevelType = r.targetBevel;
        target.BevelIntensity = 33;
        target.LightsOn = r.targetLights;
        style.BevelType = r.styleBevel;
        style.BevelIntensity = 50;
        style.LightsOn = r.styleLights;
        EXPECT_EQ(ApplyStyleGroup(target, style, r.tab), r.lane) << r.what;
        EXPECT_EQ(target.BevelType, r.bevelType) << r.what;
        EXPECT_EQ(target.BevelIntensity, r.bevelIntensity) << r.what;
    }
}

TEST(StyleRecordTest, ColorGroupRewritesASwatchAndLeavesOtherGroups)
{
    CDrawObject swatch, style;
    swatch.Type = OBJ_POLYNOME;
    swatch.SubType = OBJ_POLYNOME_TEXT;
    // A swatch carries its colour in its text too, so a new fill has to rewrite the numbers, or
    // text and fill would disagree.
    swatch.Text = u"#SW#RGB( 0, 0, 0 )";
    swatch.BevelType = FLAT;
    style.FillColor = RGB(10, 20, 30);
    // Bevel and drop effect differ from the swatch's as well, so a Color group that copied too
    // much would show in the FLAT and NO_EFFECT checks.
    style.BevelType = SMOOTH;
    style.DropType = EFF_GLOW;
    EXPECT_EQ(ApplyStyleGroup(swatch, style, kStyleTabColor), 3);
    EXPECT_EQ(swatch.FillColor, RGB(10, 20, 30));
    EXPECT_EQ(swatch.Text, u"#SW#RGB( 10, 20, 30 )");
    EXPECT_EQ(swatch.BevelType, FLAT);
    EXPECT_EQ(swatch.DropType, NO_EFFECT);
    EXPECT_EQ(ApplyStyleGroup(swatch, style, kStyleTabPaint), 0);
}

}  // namespace style_record_test
