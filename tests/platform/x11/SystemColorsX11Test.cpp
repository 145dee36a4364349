/*
 * Shows a dialog under a dark test palette and then under the restored one, comparing the reported
 * face colour with the pixel really on the screen. Both screen checks poll, because the repaint
 * follows the palette change with a delay.
 */
#include <gtest/gtest.h>

#include "platform/testsupport/DesktopLook.h"
#include "platform/testsupport/XTestInput.h"
#include "platform/windowing/Windowing.h"

#include <vector>

namespace system_colors_x11_test {

constexpr int kLabel = 1001;

// A failed grab gives 0xFFFFFFFF. The colours compared here have a zero top byte, so a failure
// never counts as a match and polling goes on.
DWORD ScreenPixel(POINT p)
{
    std::vector<DWORD> pixels;
    if (!VsXTestGrabScreen(RECT{p.x, p.y, p.x + 1, p.y + 1}, pixels) || pixels.size() != 1)
        return 0xFFFFFFFF;
    return pixels[0];
}

// Turns a COLORREF, red in the lowest byte, into the grabbed layout with red on top: RGB(1, 2, 3)
// is 0x030201 and becomes 0x010203.
DWORD Pixel(COLORREF c)
{
    return (DWORD(GetRValue(c)) << 16) | (DWORD(GetGValue(c)) << 8) | GetBValue(c);
}

// A dialog on a dark desktop shows a dark face on the screen, the colour the
// program reads as the face colour, and turns light again with the desktop.
TEST(SystemColorsX11, ADialogsFaceIsTheDesktopPalettesWindowColour)
{
    ASSERT_TRUE(VsXTestAvailable());
    VsTestUseDarkPalette();
    static const VsDialogTemplate t{0,       VS_DIALOG_STYLE | DS_CENTER | WS_VISIBLE, 0, 0, 0, 200, 90, u"Dark face",
                                    nullptr, 0,
                                    {VsLText(u"Picture size:", kLabel, 10, 10, 100, 10),
                                     VsDefPushButton(u"OK", IDOK, 143, 69, 50, 14)}};
    CDialog dialog(&t);
    ASSERT_TRUE(dialog.CreateIndirect(&t, nullptr));
    const VsXWindow dialogX = VsXTestWindowOf(dialog.GetSafeHwnd());
    ASSERT_TRUE(VsXTestWaitMapped(dialogX));
    ASSERT_TRUE(VsXTestWaitPlaced(dialog.GetSafeHwnd()));
    CPoint face(6, 60);
    dialog.ClientToScreen(&face);

    // 45 is 0x2D, so this and the pixel test below expect the same grey.
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(45, 45, 45));
    EXPECT_TRUE(VsXTestWaitUntil([&] { return ScreenPixel(face) == 0x2D2D2Du; }))
        << std::hex << ScreenPixel(face);

    VsTestRestorePalette();
    const DWORD light = Pixel(GetSysColor(COLOR_BTNFACE));
    // Without this bound the next check could pass with the palette still dark, as it compares the
    // screen with whatever colour is reported.
    EXPECT_GT(light & 0xFF, 200u);
    EXPECT_TRUE(VsXTestWaitUntil([&] { return ScreenPixel(face) == light; })) << std::hex << ScreenPixel(face);
    dialog.DestroyWindow();
}

}  // namespace system_colors_x11_test
