#pragma once
// Tests that start an application with the program's main window, loaded
// from resource 128 as the program loads it, over a private settings file.

#include "app/CommandTable.h"
#include "app/MainFrame.h"
#include "app/Resource.h"
#include "app/VistrelApp.h"
#include "tests/app/ApplicationServices.h"
#include "tests/controls/MiddleServicesDouble.h"
#include "tests/view/ViewServicesDouble.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

// The frame with every command of the table's bars and menus that the frame
// itself does not handle taken and kept, as the later views and documents
// will take them: their buttons and items are enabled and a click is seen.
class CRecordingMainFrame : public CMainFrame {
public:
    std::vector<UINT> commandsRun;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override
    {
        if (CMainFrame::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
            return TRUE;
        if (!FindCommandRow(nID) || pHandlerInfo)
            return FALSE;
        if (nCode == CN_COMMAND)
            commandsRun.push_back(nID);
        else if (nCode == CN_UPDATE_COMMAND_UI)
            static_cast<CCmdUI*>(pExtra)->Enable(TRUE);
        return TRUE;
    }
};

class MainFrameTestApp : public CWinApp {
public:
    // The program's own application object is made first: code that reaches
    // it later would otherwise make it then and take the test's place.
    MainFrameTestApp() : CWinApp((TestVistrelApp(), u"Vistrel ZEN")), profile(CString::FromUtf8(NewProfilePath()))
    {
        m_path = profile.GetPath().ToUtf8();
        SetProfile(&profile);
        // The first-run question was answered: a test that asks it says so.
        profile.WriteProfileInt(u"Settings", u"AskStartup", 1);
    }
    ~MainFrameTestApp() override
    {
        CWnd* main = m_pMainWnd;
        m_pMainWnd = nullptr;
        if (main && main->m_hWnd)
            main->DestroyWindow();
        std::remove(m_path.c_str());
        MSG msg;
        while (PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
    }
    // The frame as the program makes it; shown at 1000 x 700 when asked.
    bool Start(bool show = true)
    {
        RegisterCommandTable();
        // The main window's links, as the start installs them.
        SwapMiddleService(&MiddleServices::mainFrame, &MainFrameLink());
        SwapViewService(&ViewServices::frame, &ViewFrameLink());
        auto* frame = new CRecordingMainFrame;
        if (!frame->LoadFrame(IDR_MAINFRAME)) {
            if (!frame->m_hWnd)
                delete frame;
            return false;
        }
        m_pMainWnd = frame;
        if (show) {
            frame->MoveWindow(0, 0, 1000, 700);
            frame->ShowWindow(SW_SHOW);
        }
        return true;
    }
    CRecordingMainFrame* Frame() const { return static_cast<CRecordingMainFrame*>(m_pMainWnd); }
    CProfile profile;

private:
    static std::string NewProfilePath()
    {
        char pattern[] = "/tmp/vistrel-frame-profile-XXXXXX";
        const int fd = mkstemp(pattern);
        if (fd >= 0)
            close(fd);
        return pattern;
    }
    std::string m_path;
};

inline CString MenuText(HMENU menu, int position)
{
    char16_t text[256] = {};
    ::GetMenuString(menu, static_cast<UINT>(position), text, 256, MF_BYPOSITION);
    return CString(text);
}

// The pop-up of menu whose caption, '&' left out, is caption; null when none.
inline HMENU SubMenuNamed(HMENU menu, const CString& caption)
{
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        CString text = MenuText(menu, i);
        text.Remove(u'&');
        if (text == caption)
            return ::GetSubMenu(menu, i);
    }
    return nullptr;
}

class MainFrameTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(app.Start()); }
    CRecordingMainFrame* Frame() { return app.Frame(); }
    CKitCommandBars* Bars() { return app.Frame()->GetCommandBars(); }
    MainFrameTestApp app;
};
