// The program on a real display as it starts: a click on the start page's
// "Change Hot-Keys" button opens the Hot-Keys dialog, one on "Change Start Up
// Options" the start-up settings, whether the page has room to spare or the
// window is smaller than it; the page fits a small window and follows the
// desktop's palette.

#include "StartPageScenario.h"

#include "app/StartupDlg.h"
#include "controls/HotKeysDlg.h"
#include "platform/testsupport/DesktopLook.h"
#include "platform/windowing/ScreenScale.h"

#include <vector>

namespace start_page_scenario_test {

TEST_F(StartPageScenario, ItsButtonsOpenTheHotKeysAndStartUpDialogsAtEveryWindowSize)
{
    std::vector<UINT> opened;
    VsSetDialogHook([&](CDialog& d) {
        opened.push_back(d.m_nIDTemplate);
        d.EndDialog(IDCANCEL);
    });
    const struct {
        CRect CVistrelView::*button;
        UINT dialog;
    } buttons[] = {
        {ViewTestAccess::HotKeyButtonField(), CHotKeysDlg::IDD},
        {ViewTestAccess::StartupButtonField(), CStartupDlg::IDD},
    };
    // As the program opens, where the page is centred in a larger view, then
    // a view smaller than the 600 x 400 page that still shows both buttons.
    for (const CSize wanted : {CSize(0, 0), CSize(520, 340)}) {
        if (wanted.cx) {
            frame->ShowWindow(SW_RESTORE);
            VsTestPumpMessages(300);
            CRect window, view;
            frame->GetWindowRect(&window);
            View()->GetClientRect(&view);
            frame->SetWindowPos(nullptr, 0, 0, window.Width() - view.Width() + wanted.cx,
                                window.Height() - view.Height() + wanted.cy, SWP_NOMOVE | SWP_NOZORDER);
            ASSERT_TRUE(Settled([&] {
                View()->GetClientRect(&view);
                return view.Width() < 600 && view.Height() < 400;
            })) << view.Width() << " x " << view.Height();
            View()->Invalidate();
            VsTestPumpMessages(300);
            ASSERT_TRUE(Ready());
        }
        CRect client;
        View()->GetClientRect(&client);
        for (const auto& b : buttons) {
            SCOPED_TRACE(testing::Message() << "view " << client.Width() << " x " << client.Height() << ", dialog "
                                            << b.dialog);
            opened.clear();
            // The button where the page drew it, on the screen.
            const POINT centre = Screen((View()->*b.button).CenterPoint());
            Act([&] { VsXTestClick(centre); }, [&] { return !opened.empty(); });
            EXPECT_EQ(opened, std::vector<UINT>{b.dialog});
        }
    }
}

TEST_F(StartPageScenario, InA640By480WindowNoPartLiesOnAnother) { ExpectFitsWindowOf(640, 480); }

TEST_F(StartPageScenario, ADarkPaletteTurnsThePageDark)
{
    // The page's ground between its margin and the first row's label; the
    // screen's pixels are twice the view's units at ratio 2.
    auto ground = [&] {
        CPoint corner(3, 3);
        View()->ClientToScreen(&corner);
        const int scale = VsScreenPixelsPerUnit();
        const RECT pixel{corner.x * scale, corner.y * scale, corner.x * scale + 1, corner.y * scale + 1};
        std::vector<DWORD> pixels;
        if (!VsXTestGrabScreen(pixel, pixels) || pixels.empty()) return -1;
        const DWORD p = pixels[0];
        return static_cast<int>(((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF)) / 3;
    };
    ASSERT_TRUE(Settled([&] { return ground() > 160; })) << "light on the desktop's light palette";
    VsTestUseDarkPalette();
    const bool dark = Settled([&] { return ground() >= 0 && ground() < 80; });
    const int shade = ground();
    VsTestRestorePalette();
    EXPECT_TRUE(dark) << "the page's ground stays at grey " << shade;
}

}  // namespace start_page_scenario_test
