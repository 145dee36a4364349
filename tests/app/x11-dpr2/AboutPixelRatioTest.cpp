// The About box on a screen of two pixels per unit (the toolkit's scale
// factor 2 under Xvfb): its picture is the one drawn at twice the size,
// each of its pixels one of the screen's, not the small one enlarged.

#include "app/AboutDlg.h"
#include "exchange/peer/PeerPictures.h"

#include "platform/framework/Paths.h"
#include "platform/testsupport/XTestInput.h"
#include "platform/windowing/Windowing.h"

#include <gtest/gtest.h>

#include <vector>

namespace about_pixel_ratio_test {

TEST(AboutPixelRatio, ThePictureIsTheLargeOneDotForDot)
{
    ASSERT_TRUE(VsXTestAvailable());
    const RgbPicture sharp = ReadPng((VsProgramFolder() + u"/about@2x.png").ToUtf8());
    ASSERT_FALSE(sharp.pixels.empty()) << "the build draws about@2x.png beside the program";
    const int width = sharp.width, height = sharp.height;

    CAboutDlg about;
    ASSERT_TRUE(about.Create(CAboutDlg::IDD, nullptr));
    about.ShowWindow(SW_SHOW);
    CRect client;
    about.GetClientRect(&client);
    EXPECT_EQ(2 * client.Width(), width) << "the box keeps the size of the small picture, in units";
    int wrong = -1;
    const bool dotForDot = VsXTestWaitUntil([&] {
        RECT screen{}, window{};
        POINT origin{0, 0};
        if (!VsXTestScreenRect(about.m_hWnd, screen))
            return false;
        about.GetWindowRect(&window);
        about.ClientToScreen(&origin);
        // The client's corner in the screen's pixels.
        const int left = screen.left + 2 * (origin.x - window.left), top = screen.top + 2 * (origin.y - window.top);
        std::vector<DWORD> shown;
        if (!VsXTestGrabScreen(RECT{left, top, left + width, top + height}, shown))
            return false;
        wrong = 0;
        for (size_t i = 0; i < shown.size(); ++i)
            wrong += (shown[i] & 0xFFFFFF) != sharp.pixels[i];
        return wrong == 0;
    }, 8000);
    EXPECT_TRUE(dotForDot) << wrong << " of " << width * height << " pixels differ from the large picture";
    about.DestroyWindow();
}

}  // namespace about_pixel_ratio_test
