// A tool bar whose picture strip is drawn at two pixels per unit, on a screen
// of two pixels per unit: every pixel of a picture reaches the screen as it
// is, not a picture of one pixel per unit enlarged.

#include <gtest/gtest.h>

#include "platform/testsupport/XTestInput.h"
#include "platform/windowing/Windowing.h"

#include <vector>

namespace tool_bar_pixel_ratio_test {

constexpr UINT kBar = 61301;
constexpr int kSide = 16;

// Two pictures of a one-pixel checker at twice the bar's size.
void RegisterCheckerBar()
{
    VsToolBarResource bar;
    bar.width = kSide;
    bar.height = kSide;
    bar.items = {61302, 61303};
    VsRegisterToolBar(kBar, bar);
    VsBitmapResource strip;
    strip.width = 2 * kSide * 2;
    strip.height = 2 * kSide;
    strip.hasAlpha = true;
    for (int y = 0; y < strip.height; ++y)
        for (int x = 0; x < strip.width; ++x)
            strip.pixels.push_back((x + y) % 2 ? 0xFFFFFFFFu : 0xFF000000u);
    VsRegisterBitmap(kBar, strip);
}

TEST(ToolBarPixelRatio, PicturesDrawnAtTwoPixelsPerUnitReachTheScreenPixelForPixel)
{
    ASSERT_TRUE(VsXTestAvailable());
    RegisterCheckerBar();
    CWnd host;
    ASSERT_TRUE(host.CreateEx(WS_EX_TOPMOST, nullptr, u"bar", WS_POPUP | WS_VISIBLE, 100, 100, 200, 60, nullptr,
                              nullptr));
    CToolBar bar;
    ASSERT_TRUE(bar.CreateEx(&host));
    ASSERT_TRUE(bar.LoadToolBar(kBar));
    bar.MoveWindow(0, 0, 200, 40);
    bar.ShowWindow(SW_SHOW);
    ASSERT_TRUE(VsXTestWaitPlaced(host.GetSafeHwnd()));
    RECT screen{};
    ASSERT_TRUE(VsXTestScreenRect(host.GetSafeHwnd(), screen));
    ASSERT_EQ(screen.right - screen.left, 400) << "the screen's ratio is 2";

    CRect item;
    bar.GetItemRect(0, &item);
    const CPoint unit(item.left + (item.Width() - kSide) / 2, item.top + (item.Height() - kSide) / 2);
    const RECT picture{screen.left + 2 * unit.x, screen.top + 2 * unit.y, screen.left + 2 * (unit.x + kSide),
                       screen.top + 2 * (unit.y + kSide)};
    std::vector<DWORD> pixels;
    auto checker = [&] {
        if (!VsXTestGrabScreen(picture, pixels))
            return false;
        // Every pixel differs from its right and lower neighbours.
        const int side = 2 * kSide;
        for (int y = 0; y + 1 < side; ++y)
            for (int x = 0; x + 1 < side; ++x) {
                const DWORD p = pixels[size_t(y) * side + x];
                if (p == pixels[size_t(y) * side + x + 1] || p == pixels[size_t(y + 1) * side + x])
                    return false;
            }
        return true;
    };
    EXPECT_TRUE(VsXTestWaitUntil(checker, 5000));
    host.DestroyWindow();
}

}  // namespace tool_bar_pixel_ratio_test
