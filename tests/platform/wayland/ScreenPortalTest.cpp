// The screen through the desktop portal, in a Wayland session of its own
// (tools/wayland-session.sh): the portal's picture is the whole screen at
// Xwayland's size, and a capture of a rectangle is that rectangle of it.

#include "platform/desktop/ScreenPortal.h"
#include "platform/desktop/ScreenSnapshot.h"

#include <gtest/gtest.h>

#include <vector>

TEST(ScreenPortal, ACaptureIsItsRectangleOfThePortalsPictureOfTheWholeScreen)
{
    ASSERT_TRUE(CScreenPortal::IsWaylandSession()) << "run under tools/wayland-session.sh";
    ASSERT_TRUE(CScreenSnapshot::CapturesThroughPortal());
    int screenWidth = 0, screenHeight = 0;
    ASSERT_TRUE(CScreenSnapshot::GetSize(&screenWidth, &screenHeight));

    std::vector<uint32_t> picture;
    int width = 0, height = 0;
    CString reason;
    ASSERT_TRUE(CScreenPortal::Take(&picture, &width, &height, &reason)) << reason.ToUtf8();
    EXPECT_EQ(width, screenWidth);
    EXPECT_EQ(height, screenHeight);
    ASSERT_EQ(picture.size(), size_t(width) * size_t(height));

    // The desktop's background stays put between the two pictures.
    const int left = 37, top = 21, w = 50, h = 30;
    std::vector<uint32_t> part(size_t(w) * h, 0);
    ASSERT_TRUE(CScreenSnapshot::Capture(left, top, w, h, reinterpret_cast<BYTE*>(part.data()), w * 4));
    EXPECT_TRUE(CScreenSnapshot::Refusal().IsEmpty());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            ASSERT_EQ(part[size_t(y) * w + x], picture[size_t(top + y) * width + left + x] | 0xFF000000u) << x << "," << y;

    // Outside the screen nothing is asked.
    EXPECT_FALSE(CScreenSnapshot::Capture(screenWidth - 10, 0, 20, 10, reinterpret_cast<BYTE*>(part.data()), 80));
}
