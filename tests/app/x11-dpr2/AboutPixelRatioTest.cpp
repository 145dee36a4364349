// The About box on a screen of two pixels per unit (the toolkit's scale
// factor 2 under Xvfb): its picture is the one drawn at twice the size,
// each of its pixels one of the screen's, not the small one enlarged.

#include "app/AboutDlg.h"

#include "platform/framework/GlobalMemory.h"
#include "platform/framework/Paths.h"
#include "platform/imaging/ImagingKit.h"
#include "platform/imaging/KitFiles.h"
#include "platform/testsupport/XTestInput.h"
#include "platform/windowing/Windowing.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The build's large picture, 0x00RRGGBB, top row first.
bool ReadSharpPicture(std::vector<DWORD>& pixels, int& width, int& height)
{
    HISSRC source = _is6_OpenFileSourceW(VsProgramFolder() + u"/about@2x.png");
    if (!source)
        return false;
    UINT w = 0, h = 0;
    HGLOBAL block = _is6_ReadPNG(source, &w, &h, 32, nullptr, 0);
    _is6_CloseSource(source);
    if (!block)
        return false;
    width = int(w), height = int(h);
    pixels.resize(size_t(w) * h);
    const auto* rgba = static_cast<const BYTE*>(GlobalLock(block));
    for (size_t i = 0; i < pixels.size(); ++i, rgba += 4)
        pixels[i] = (DWORD(rgba[0]) << 16) | (DWORD(rgba[1]) << 8) | rgba[2];
    GlobalUnlock(block);
    GlobalFree(block);
    return true;
}

TEST(AboutPixelRatio, ThePictureIsTheLargeOneDotForDot)
{
    ASSERT_TRUE(VsXTestAvailable());
    std::vector<DWORD> sharp;
    int width = 0, height = 0;
    ASSERT_TRUE(ReadSharpPicture(sharp, width, height)) << "the build draws about@2x.png beside the program";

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
            wrong += (shown[i] & 0xFFFFFF) != sharp[i];
        return wrong == 0;
    }, 8000);
    EXPECT_TRUE(dotForDot) << wrong << " of " << width * height << " pixels differ from the large picture";
    about.DestroyWindow();
}

}  // namespace
