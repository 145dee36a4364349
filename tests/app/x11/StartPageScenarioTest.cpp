// The program on a real display as it starts: a click on the start page's
// "Change Hot-Keys" button opens the Hot-Keys dialog, one on "Change Start Up
// Options" the start-up settings, whether the page is centred in a larger
// window or the window is smaller than the page.

#include "ProgramScenario.h"

#include "app/StartupDlg.h"
#include "controls/HotKeysDlg.h"

#include <vector>

namespace {

class StartPageScenario : public ProgramScenario {
protected:
    bool Ready() override { return View() && !View()->hotKeyButtonRect.IsRectEmpty(); }
    void TearDown() override
    {
        VsSetDialogHook(nullptr);
        ProgramScenario::TearDown();
    }
};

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
        {&CVistrelView::hotKeyButtonRect, CHotKeysDlg::IDD},
        {&CVistrelView::startupButtonRect, CStartupDlg::IDD},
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

} // namespace
