// The bitmap push button: its picture with the see-through colour left out,
// its size, its text kept for the tip, and its click.
#include "platform/testsupport/TestInput.h"
#include "platform/windowing/Windowing.h"

#include <gtest/gtest.h>

namespace bitmap_button_test {

// The resource number under which the picture is registered; 64999, used below, is not registered
// by this test.
constexpr UINT kPicture = 64001;

// A 12 x 10 picture: a magenta ground with a dark green square in it.
void RegisterPicture()
{
    // Both colours read the same with red and blue exchanged, so the counts in the test do not
    // depend on the channel order.
    VsBitmapResource bitmap;
    bitmap.width = 12;
    bitmap.height = 10;
    bitmap.pixels.assign(12 * 10, 0xFF00FF);
    for (int y = 3; y < 7; ++y)
        for (int x = 4; x < 8; ++x) bitmap.pixels[y * 12 + x] = 0x006000;
    VsRegisterBitmap(kPicture, bitmap);
}

// A visible host window that records the control id of each BN_CLICKED it receives, then lets CWnd
// handle the command as usual. The notification code is in the high word of wParam, the id in the
// low word.
class ClickLog : public CWnd {
public:
    ClickLog() { CreateEx(0, nullptr, u"Host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 120, nullptr, nullptr); }
    std::vector<UINT> clicked;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (HIWORD(wParam) == BN_CLICKED) clicked.push_back(LOWORD(wParam));
        return CWnd::OnCommand(wParam, lParam);
    }
};

TEST(BitmapButton, ItShowsThePictureWithoutItsKeyColourFitsItAndClicks)
{
    RegisterPicture();
    ClickLog host;
    COXBitmapButton button;
    ASSERT_TRUE(button.Create(u"Save Now!", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 90, 40), &host, 1234));
    EXPECT_FALSE(button.LoadBitmap(64999));
    ASSERT_TRUE(button.LoadBitmap(kPicture));
    button.SetToolTip(TRUE);
    EXPECT_EQ(button.GetBitmapSize(), CSize(12, 10));
    CRect rect;
    button.GetWindowRect(&rect);
    // The window rectangle comes in screen coordinates; converted to the host's, it can be
    // compared with the position given to Create.
    host.ScreenToClient(&rect);
    EXPECT_EQ(rect.TopLeft(), CPoint(10, 10));
    EXPECT_GE(rect.Width(), 12);
    EXPECT_GE(rect.Height(), 10);
    CString text;
    button.GetWindowText(text);
    EXPECT_EQ(text, CString(u"Save Now!"));

    // The button has to be painted before its pixels are grabbed.
    button.UpdateWindow();
    VsTestPumpMessages(20);
    std::vector<DWORD> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(VsTestGrabClient(button.m_hWnd, pixels, width, height));
    int green = 0, magenta = 0;
    for (DWORD p : pixels) {
        green += (p & 0xFFFFFF) == 0x006000;
        magenta += (p & 0xFFFFFF) == 0xFF00FF;
    }
    // The square spans x 4 to 7 and y 3 to 6, so 4 * 4 = 16 pixels show that it was drawn once and
    // unscaled.
    EXPECT_EQ(green, 16);
    EXPECT_EQ(magenta, 0);

    VsTestClick(button.m_hWnd, CPoint(rect.Width() / 2, rect.Height() / 2));
    VsTestPumpMessages();
    EXPECT_EQ(host.clicked, (std::vector<UINT>{1234}));
    host.DestroyWindow();
}

}  // namespace bitmap_button_test
