#pragma once
// Tests that start an application with the program's main window, loaded
// from resource 128 as the program loads it, over a private settings file.

#include "app/CommandTable.h"
#include "app/MainFrame.h"
#include "app/Resource.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

class MainFrameTestApp : public CWinApp {
public:
    MainFrameTestApp() : CWinApp(u"Vistrel ZEN"), profile(CString::FromUtf8(NewProfilePath()))
    {
        m_path = profile.GetPath().ToUtf8();
        SetProfile(&profile);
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
        auto* frame = new CMainFrame;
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
    CMainFrame* Frame() const { return static_cast<CMainFrame*>(m_pMainWnd); }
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

class MainFrameTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(app.Start()); }
    CMainFrame* Frame() { return app.Frame(); }
    CKitCommandBars* Bars() { return app.Frame()->GetCommandBars(); }
    MainFrameTestApp app;
};
