// The Options pane's pictures and pointers: every one is there at its size,
// at twice the size too, drawn and not empty, with magenta where it is clear.
#include "app/OptionsArtwork.h"

#include "platform/windowing/Windowing.h"

#include <gtest/gtest.h>

namespace {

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

} // namespace
