#include "FrameFixture.h"

#include <gtest/gtest.h>

namespace frame_routing_test {

class FrameRouting : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(app.Start());
        app.OnFileNew();
        ASSERT_NE(app.Main()->MDIGetActive(), nullptr);
    }
    LRESULT Command(UINT id)
    {
        g_commandHandler.clear();
        return app.Main()->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0);
    }

    CFixtureApp app;
};

TEST_F(FrameRouting, CommandsGoViewDocumentChildFrameMainFrameApplication)
{
    // Each level handles its own id and the next level's: the first in the route wins.
    const struct {
        UINT id;
        const char* handler;
    } table[] = {{100, "view"}, {101, "view"}, {102, "doc"}, {103, "child"}, {104, "main"}, {105, "app"}, {106, ""}};
    for (const auto& row : table) {
        Command(row.id);
        EXPECT_EQ(g_commandHandler, row.handler) << row.id;
    }
}

TEST_F(FrameRouting, UpdateHandlersFollowTheSameRouteAndNoHandlerDisables)
{
    const struct {
        UINT id;
        const char* answeredBy;
        int enabled;  // after DoUpdate with disable-if-no-handler
        int checked;
    } table[] = {
        {200, "view", 0, -1},  // the view disables it
        // The view checks 201 and lets the route go on, the document answers. These
        // handlers leave the enabled state alone and no level runs the commands: disabled.
        {201, "doc", 0, 1},
        {202, "doc", 0, -1},
        {203, "child", 0, -1},
        {204, "main", 0, -1},
        {205, "app", 0, -1},
        {105, "", 1, -1},  // no update handler, but the application runs the command
        {106, "", 0, -1},  // nobody anywhere: disabled
    };
    for (const auto& row : table) {
        CRecordingCmdUI state;
        state.m_nID = row.id;
        state.DoUpdate(app.Main(), TRUE);
        EXPECT_EQ(state.text, CString(row.answeredBy)) << row.id;
        EXPECT_EQ(state.enabled, row.enabled) << row.id;
        EXPECT_EQ(state.checked, row.checked) << row.id;
    }
}

TEST_F(FrameRouting, ACommandDisabledByItsUpdateHandlerDoesNotRun)
{
    Command(107);
    EXPECT_EQ(g_commandHandler, "");
}

TEST_F(FrameRouting, IdleUpdateSetsToolBarButtons)
{
    CToolBar& bar = app.Main()->toolBar;
    ASSERT_EQ(bar.GetCount(), 5);
    EXPECT_EQ(bar.GetButtonStyle(1) & TBBS_SEPARATOR, TBBS_SEPARATOR);
    VsIdleUpdateCmdUI(app.Main());
    EXPECT_TRUE(bar.IsButtonEnabled(bar.CommandToIndex(100)));
    EXPECT_FALSE(bar.IsButtonEnabled(bar.CommandToIndex(106)));  // no handler
    EXPECT_FALSE(bar.IsButtonEnabled(bar.CommandToIndex(200)));  // the view says so
    EXPECT_TRUE(bar.IsButtonEnabled(bar.CommandToIndex(105)));
    // With the document gone, the view's and document's commands have no handler any more.
    app.CloseAllDocuments(FALSE);
    VsIdleUpdateCmdUI(app.Main());
    EXPECT_FALSE(bar.IsButtonEnabled(bar.CommandToIndex(100)));
    EXPECT_TRUE(bar.IsButtonEnabled(bar.CommandToIndex(105)));
}

TEST_F(FrameRouting, ToolBarTakesItsRoomAndTheTipAfterTheLineBreak)
{
    CToolBar& bar = app.Main()->toolBar;
    CRect barRect, client;
    bar.GetWindowRect(&barRect);
    CWnd::FromHandle(app.Main()->m_hWndMDIClient)->GetWindowRect(&client);
    EXPECT_EQ(barRect.Height(), bar.CalcFixedLayout(FALSE, TRUE).cy);
    EXPECT_EQ(client.top, barRect.bottom);
    EXPECT_EQ(bar.GetButtonTip(bar.CommandToIndex(100)), u"View command");
    EXPECT_EQ(bar.GetButtonTip(bar.CommandToIndex(106)), u"");  // no line break, no tip
    // The query layout reports what is left without moving anything.
    CRect rest;
    app.Main()->RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, CWnd::reposQuery, &rest);
    CRect mainClient;
    app.Main()->GetClientRect(&mainClient);
    EXPECT_EQ(rest.top, mainClient.top + barRect.Height());
    EXPECT_EQ(rest.bottom, mainClient.bottom);
}

TEST_F(FrameRouting, ClickingAToolBarButtonRunsItsCommand)
{
    CToolBar& bar = app.Main()->toolBar;
    VsIdleUpdateCmdUI(app.Main());
    CRect button;
    bar.GetItemRect(bar.CommandToIndex(105), &button);
    g_commandHandler.clear();
    VsTestClick(bar.m_hWnd, button.CenterPoint());
    VsTestPumpMessages();
    EXPECT_EQ(g_commandHandler, "app");
}

TEST_F(FrameRouting, MenuItemsGetTheirStatesWhenThePopupOpens)
{
    CMenu* popup = CMenu::FromHandle(app.Main()->m_hMenuDefault)->GetSubMenu(1);
    ASSERT_NE(popup, nullptr);
    app.Main()->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup->m_hMenu), MAKELPARAM(1, FALSE));
    EXPECT_EQ(popup->GetMenuState(100, MF_BYCOMMAND) & MF_GRAYED, 0u);
    EXPECT_EQ(popup->GetMenuState(106, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
    EXPECT_EQ(popup->GetMenuState(200, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
    EXPECT_EQ(popup->GetMenuState(201, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
    // The File menu: the application's File New runs, Save has the document's handler.
    CMenu* file = CMenu::FromHandle(app.Main()->m_hMenuDefault)->GetSubMenu(0);
    app.Main()->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(file->m_hMenu), MAKELPARAM(0, FALSE));
    EXPECT_EQ(file->GetMenuState(ID_FILE_NEW, MF_BYCOMMAND) & MF_GRAYED, 0u);
    EXPECT_EQ(file->GetMenuState(ID_FILE_SAVE, MF_BYCOMMAND) & MF_GRAYED, 0u);
    // A pop-up is enabled when any entry inside it is, wherever that entry stands.
    EXPECT_EQ(popup->GetMenuState(4, MF_BYPOSITION) & MF_GRAYED, MF_GRAYED);
    EXPECT_EQ(popup->GetMenuState(5, MF_BYPOSITION) & MF_GRAYED, 0u);
    CMenu* bar = CMenu::FromHandle(app.Main()->m_hMenuDefault);
    app.Main()->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(bar->m_hMenu), 0);
    EXPECT_EQ(bar->GetMenuState(1, MF_BYPOSITION) & MF_GRAYED, 0u) << "its first entry is grey, the second is not";
    EXPECT_EQ(bar->GetMenuState(0, MF_BYPOSITION) & MF_GRAYED, 0u);
}

TEST_F(FrameRouting, AcceleratorsOfTheDocumentWindowReachTheView)
{
    CFrameWnd* child = app.Main()->GetActiveFrame();
    CView* view = child->GetActiveView();
    ASSERT_NE(view, nullptr);
    view->SetFocus();
    g_commandHandler.clear();
    VsTestKey(view->m_hWnd, 'Q', false, true);
    VsTestPumpMessages();
    EXPECT_EQ(g_commandHandler, "view");
    g_commandHandler.clear();
    VsTestKey(view->m_hWnd, VK_F6);
    VsTestPumpMessages();
    EXPECT_EQ(g_commandHandler, "main");
    // Without Ctrl the letter is no accelerator.
    g_commandHandler.clear();
    VsTestKey(view->m_hWnd, 'Q');
    VsTestPumpMessages();
    EXPECT_EQ(g_commandHandler, "");
}

TEST_F(FrameRouting, TitlesShowTheDocumentAndActivationFollowsMDIActivate)
{
    CMDIChildWnd* first = app.Main()->MDIGetActive();
    CString title;
    first->GetWindowText(title);
    EXPECT_EQ(title, u"Sketch1");
    app.Main()->GetWindowText(title);
    EXPECT_EQ(title, u"Fixture App - Sketch1");

    app.OnFileNew();
    CMDIChildWnd* second = app.Main()->MDIGetActive();
    ASSERT_NE(second, first);
    app.Main()->GetWindowText(title);
    EXPECT_EQ(title, u"Fixture App - Sketch2");

    app.Main()->MDIActivate(first);
    EXPECT_EQ(app.Main()->MDIGetActive(), first);
    Command(102);
    EXPECT_EQ(g_commandHandler, "doc");
    EXPECT_EQ(app.Main()->GetActiveFrame()->GetActiveDocument(), first->GetActiveDocument());

    // A maximised document window fills the client window and says so with WM_SIZE.
    auto* child = static_cast<CFixtureChild*>(first);
    child->MDIMaximize();
    BOOL maximized = FALSE;
    app.Main()->MDIGetActive(&maximized);
    EXPECT_TRUE(maximized);
    ASSERT_FALSE(child->sizeTypes.empty());
    EXPECT_EQ(child->sizeTypes.back(), static_cast<UINT>(SIZE_MAXIMIZED));
    app.Main()->GetWindowText(title);
    EXPECT_EQ(title, u"Fixture App - [Sketch1]");
    child->MDIRestore();
    EXPECT_EQ(child->sizeTypes.back(), static_cast<UINT>(SIZE_RESTORED));

    // Closing the active window activates the next one.
    first->SendMessage(WM_CLOSE);
    EXPECT_EQ(app.Main()->MDIGetActive(), second);
    EXPECT_EQ(app.GetOpenDocumentCount(), 1);
}

}  // namespace frame_routing_test
