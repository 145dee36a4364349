#pragma once
// The program as it starts, on its start page, for the scenarios of the page
// at one and at two pixels per unit.

#include "../../view/ViewTestAccess.h"
#include "ProgramScenario.h"

#include "platform/testsupport/XTestInput.h"

#include <vector>

class StartPageScenario : public ProgramScenario {
protected:
    bool Ready() override { return View() && !ViewTestAccess(*View()).HotKeyButtonRect().IsRectEmpty(); }
    void TearDown() override
    {
        VsSetDialogHook(nullptr);
        ProgramScenario::TearDown();
    }

    // The page painted afresh and laid out for the view as it is now.
    bool Repainted()
    {
        ViewTestAccess(*View()).ForgetStartPage();
        View()->Invalidate();
        return Settled([&] { return !ViewTestAccess(*View()).StartPage().Parts().empty(); });
    }

    // The main window made width x height, as a person drags it there; then
    // the page is laid out for it: no part lies on another, and the hot-keys
    // and both buttons are inside the view.
    void ExpectFitsWindowOf(int width, int height)
    {
        frame->ShowWindow(SW_RESTORE);
        frame->MoveWindow(0, 0, width, height);
        ASSERT_TRUE(Settled([&] {
            CRect r;
            frame->GetWindowRect(&r);
            return r.Width() <= width && r.Height() <= height;
        }));
        ASSERT_TRUE(Repainted());
        const CStartPageLayout& page = ViewTestAccess(*View()).StartPage();
        const std::vector<CRect> parts = page.Parts();
        for (size_t i = 0; i < parts.size(); ++i)
            for (size_t j = i + 1; j < parts.size(); ++j)
                EXPECT_TRUE((parts[i] & parts[j]).IsRectEmpty()) << "part " << i << " lies on part " << j;
        CRect client;
        View()->GetClientRect(&client);
        for (const CRect& part : {page.caps[CStartPageLayout::kRows - 1], page.hotKeyButton, page.startupButton}) {
            const CRect shown(View()->CanvasToDevicePoint(part.TopLeft()),
                              View()->CanvasToDevicePoint(part.BottomRight()));
            EXPECT_EQ(shown & client, shown)
                << "a part leaves the " << client.Width() << " x " << client.Height() << " view";
        }
    }
};
