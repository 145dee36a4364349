// Every pane of the main window as it first docks, with the desktop font the
// tests use (ctest runs this at one and at two pixels per unit): what a pane
// shows fits the pane's width, so nothing in it is cut off at the side or
// scrolls sideways.

#include "../app/MainFrameFixture.h"

#include "platform/windowing/ScrollHost.h"

#include <gtest/gtest.h>

namespace pane_layout_test {

void Pump()
{
    MSG msg;
    for (int round = 0; round < 10; ++round) {
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
}

// Every scroll host in the window and under it.
void ScrollHostsOf(HWND window, std::vector<CScrollHost*>& hosts)
{
    if (auto* host = dynamic_cast<CScrollHost*>(CWnd::FromHandlePermanent(window)))
        hosts.push_back(host);
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        ScrollHostsOf(child, hosts);
}

TEST(DialogLayout, EveryPaneShowsItsContentsWholeWidth)
{
    MainFrameTestApp app;
    ASSERT_TRUE(app.Start());
    CKitPaneManager* panes = app.Frame()->GetPaneManager();
    const UINT ids[] = {ID_PANE_OPTIONS, ID_PANE_PROPERTIES, ID_PANE_QUICK_PALETTE, ID_PANE_TIMELINE};
    for (UINT id : ids)
        panes->ShowPane(id);
    Pump();
    int hosts = 0;
    for (UINT id : ids) {
        CWnd* content = app.Frame()->GetPaneContent(id);
        ASSERT_NE(content, nullptr) << id;
        std::vector<CScrollHost*> found;
        ScrollHostsOf(content->m_hWnd, found);
        for (CScrollHost* host : found) {
            ++hosts;
            EXPECT_EQ(host->GetScrollRange().cx, 0) << "pane " << CString(panes->FindPane(id)->GetTitle()).ToUtf8()
                                                    << " scrolls sideways";
        }
    }
    EXPECT_GE(hosts, 2) << "the Options and Properties panes scroll their contents";
}

}  // namespace pane_layout_test
