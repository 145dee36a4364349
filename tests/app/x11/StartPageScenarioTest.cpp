// The program on a real display as it starts: a click on the start page's
// "Change Hot-Keys" button opens the Hot-Keys dialog, one on "Change Start Up
// Options" the start-up settings.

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

} // namespace
