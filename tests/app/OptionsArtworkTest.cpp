// The Options pane's pictures and pointers: every one is there at its size,
// at twice the size too, drawn and not empty, with magenta where it is clear.
#include "view/OptionsArtwork.h"

#include "platform/testsupport/DesktopLook.h"
#include "platform/windowing/Windowing.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace options_artwork_test {

TEST(OptionsArtwork, EveryPictureIsDrawnAtOneAndTwoTimesItsSize)
{
    RegisterOptionsArtwork();
    struct Case {
        UINT id;
        int width, height;
        bool keyed;
    };
    const Case cases[] = {
        {IDB_SAVE_NOW, 16, 16, true},          {IDB_ADD_PRESET, 16, 16, true},       {IDB_REMOVE_PRESET, 16, 16, true},
        {IDB_EFFECT_BORDER, 16, 16, true},     {IDB_EFFECT_SHADOW, 16, 16, true},    {IDB_EFFECT_FRAME, 16, 16, true},
        {IDB_EFFECT_BUTTONIZE, 16, 16, true},  {IDB_EFFECT_FEATHER, 16, 16, true},   {IDB_EFFECT_AUTOCROP, 16, 16, true},
        {IDB_SLIDER_BACK_SHARP, 35, 104, false}, {IDB_SLIDER_BACK_SOFT, 35, 104, false},
    };
    for (const Case& c : cases) {
        for (int scale : {1, 2}) {
            const VsBitmapResource* b = VsFindBitmap(scale == 1 ? c.id : (c.id | kSharpBitmapId));
            ASSERT_NE(b, nullptr) << c.id << " at " << scale;
            EXPECT_EQ(b->width, c.width * scale) << c.id;
            EXPECT_EQ(b->height, c.height * scale) << c.id;
            size_t clear = 0;
            for (DWORD p : b->pixels) clear += (p & 0xFFFFFF) == 0xFF00FF;
            if (c.keyed) {
                EXPECT_GT(clear, 0u) << c.id;
                EXPECT_LT(clear, b->pixels.size() * 9 / 10) << c.id << " is nearly empty";
            } else {
                EXPECT_EQ(clear, 0u) << c.id;
            }
        }
    }
    for (UINT pointer : {UINT(IDC_SWATCH_POINTER), UINT(IDC_FIELD_POINTER)})
        EXPECT_NE(LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(pointer)), nullptr) << pointer;
}

// The pictures' outlines follow the palette: the Auto-Crop picture, all
// outline but a blue square, is drawn dark on a light palette and light on a
// dark one, when the pane asks for the pictures again.
TEST(OptionsArtwork, OutlinesFollowThePalette)
{
    auto brightestOutline = [] {
        RegisterOptionsArtwork();
        const VsBitmapResource* b = VsFindBitmap(IDB_EFFECT_AUTOCROP);
        int brightest = -1;
        if (!b) return brightest;
        for (DWORD p : b->pixels) {
            const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, blue = p & 0xFF;
            if ((p & 0xFFFFFF) == 0xFF00FF || blue > r + 60)  // clear, or the blue square
                continue;
            brightest = std::max(brightest, (r + g + blue) / 3);
        }
        return brightest;
    };
    const int light = brightestOutline();
    VsTestUseDarkPalette();
    const int dark = brightestOutline();
    VsTestRestorePalette();
    EXPECT_LT(light, 128) << "outline on a light palette";
    EXPECT_GT(dark, 160) << "outline on a dark palette";
    EXPECT_EQ(brightestOutline(), light) << "drawn again for the light palette";
}

TEST(OptionsArtwork, PointersAreDrawnAgainAtTwiceTheSizeNotEnlarged)
{
    for (UINT id : {UINT(IDC_SWATCH_POINTER), UINT(IDC_FIELD_POINTER)}) {
        std::vector<BYTE> one, two;
        int side1 = 0, side2 = 0;
        CPoint hot1, hot2;
        ASSERT_TRUE(OptionsPointerPicture(id, 1, one, side1, hot1)) << id;
        ASSERT_TRUE(OptionsPointerPicture(id, 2, two, side2, hot2)) << id;
        EXPECT_EQ(side1, 32);
        EXPECT_EQ(side2, 64);
        EXPECT_EQ(hot2, CPoint(2 * hot1.x, 2 * hot1.y)) << id;
        auto inked = [](const std::vector<BYTE>& p) {
            size_t n = 0;
            for (size_t i = 3; i < p.size(); i += 4) n += p[i] >= 0x80;
            return n;
        };
        // About four times the covered pixels: the same drawing, four times the area.
        const double ratio = double(inked(two)) / double(std::max<size_t>(1, inked(one)));
        EXPECT_GT(inked(one), 20u) << id;
        EXPECT_NEAR(ratio, 4.0, 1.0) << id;
        // Rendered from the vector, not doubled: some 2 x 2 block of the sharp picture is not one colour.
        bool sharper = false;
        for (int y = 0; y < side2 && !sharper; y += 2)
            for (int x = 0; x < side2 && !sharper; x += 2) {
                const BYTE a = two[(size_t(y) * side2 + x) * 4 + 3];
                sharper = a != two[(size_t(y) * side2 + x + 1) * 4 + 3] ||
                          a != two[(size_t(y + 1) * side2 + x) * 4 + 3];
            }
        EXPECT_TRUE(sharper) << id;
    }
    std::vector<BYTE> none;
    int side = 0;
    CPoint hot;
    EXPECT_FALSE(OptionsPointerPicture(132, 1, none, side, hot));
}

}  // namespace options_artwork_test
