// The program on a real display as it starts: a click on the start page's
// "Change Hot-Keys" button opens the Hot-Keys dialog, one on "Change Start Up
// Options" the start-up settings; the page fits a small window and follows
// the desktop's palette.

#include "StartPageScenario.h"

#include "app/StartupDlg.h"
#include "controls/HotKeysDlg.h"
#include "platform/windowing/DarkPalette.h"

#include <vector>

namespace {

TEST_F(StartPageScenario, ItsButtonsOpenTheHotKeysAndStartUpDialogs)
{
    std::vector<UINT> opened;
    VsSetDialogHook([&](CDialog& d) {
        opened.push_back(d.m_nIDTemplate);
        d.EndDialog(IDCANCEL);
    });
    const struct {
        CRect CVistrelView::*button;
        UINT dialog;
    } cases[] = {
        {&CVistrelView::hotKeyButtonRect, CHotKeysDlg::IDD},
        {&CVistrelView::startupButtonRect, CStartupDlg::IDD},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dialog);
        opened.clear();
        CPoint centre = (View()->*c.button).CenterPoint();
        View()->ClientToScreen(&centre);
        Act([&] { VsXTestClick(centre); }, [&] { return !opened.empty(); });
        EXPECT_EQ(opened, std::vector<UINT>{c.dialog});
    }
}

TEST_F(StartPageScenario, InA640By480WindowNoPartLiesOnAnother)
{
    ExpectFitsWindowOf(640, 480);
}

TEST_F(StartPageScenario, ADarkPaletteTurnsThePageDark)
{
    // The page's ground between its margin and the first row's label.
    auto ground = [&] {
        CPoint corner(3, 3);
        View()->ClientToScreen(&corner);
        std::vector<DWORD> pixels;
        if (!VsXTestGrabScreen(RECT{corner.x, corner.y, corner.x + 1, corner.y + 1}, pixels) || pixels.empty())
            return -1;
        const DWORD p = pixels[0];
        return static_cast<int>(((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF)) / 3;
    };
    ASSERT_TRUE(Settled([&] { return ground() > 160; })) << "light on the desktop's light palette";
    VsUseDarkPalette();
    const bool dark = Settled([&] { return ground() >= 0 && ground() < 80; });
    const int shade = ground();
    VsUseDesktopPalette();
    EXPECT_TRUE(dark) << "the page's ground stays at grey " << shade;
}

} // namespace
