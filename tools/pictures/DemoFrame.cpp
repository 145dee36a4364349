// The program's main window (CMainFrame) in the editing look, for the
// README's screenshot: menu bar, the three tool bars with their fly-outs and
// icons, the four panes, a document in the tab strip and the status bar. Until
// the canvas view exists, the document shows a demonstration drawing.
//
//   vistrel_demo_frame [--seconds N] [--timeline] [--dark] [--section N]
// --seconds N ends it after N seconds (default: on close); --timeline opens
// the Timeline pane on a demonstration animation; --dark draws it all on a
// dark desktop palette; --section N shows the Quick Palette's section N
// (0 colours, 2 bevels, 3 shadows, 6 paint styles, 8 objects, ...).

#include "animation/PaneTimelie.h"
#include "app/CommandTable.h"
#include "app/MainFrame.h"
#include "app/Resource.h"
#include "library/StyleDlg.h"

#include "platform/uikit/Uikit.h"
#include "platform/windowing/DarkPalette.h"
#include "platform/windowing/Windowing.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <unistd.h>


namespace {

// The document's canvas: a page with a few drawn objects.
class CDemoCanvas : public CWnd {
protected:
    afx_msg void OnPaint()
    {
        CPaintDC dc(this);
        CRect client;
        GetClientRect(&client);
        dc.FillSolidRect(&client, RGB(128, 128, 128));
        const CRect page(40, 30, std::max(60L, client.right - 40L), std::max(50L, client.bottom - 30L));
        dc.FillSolidRect(&page, RGB(255, 255, 255));
        CBrush blue(RGB(188, 214, 242));
        CPen outline(PS_SOLID, 2, RGB(47, 120, 196));
        CBrush* oldBrush = dc.SelectObject(&blue);
        CPen* oldPen = dc.SelectObject(&outline);
        dc.Rectangle(page.left + 40, page.top + 40, page.left + 220, page.top + 150);
        CBrush orange(RGB(248, 210, 168));
        dc.SelectObject(&orange);
        dc.Ellipse(page.left + 160, page.top + 100, page.left + 330, page.top + 230);
        dc.SelectObject(oldBrush);
        dc.SelectObject(oldPen);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDemoCanvas, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

// The main window with every command of the table enabled, as it is once the
// views and documents that carry them exist.
class CDemoFrame : public CMainFrame {
public:
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override
    {
        if (CMainFrame::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
            return TRUE;
        if (!FindCommandRow(nID) || pHandlerInfo)
            return FALSE;
        if (nCode == CN_UPDATE_COMMAND_UI)
            static_cast<CCmdUI*>(pExtra)->Enable(TRUE);
        return TRUE;
    }
};

class CDemoApp : public CWinApp {
public:
    CDemoApp() : CWinApp(u"Vistrel demo frame"), m_profile(ProfilePath()) { SetProfile(&m_profile); }

private:
    static CString ProfilePath()
    {
        char pattern[] = "/tmp/vistrel-demo-profile-XXXXXX";
        const int fd = mkstemp(pattern);
        if (fd >= 0)
            close(fd);
        return CString::FromUtf8(pattern);
    }
    CProfile m_profile;
};

// Three objects' tracks: one moving, one also changing size and colour, one
// whose motion is switched off.
void FillDemoAnimation(CAnimTimeline& timeline)
{
    struct Track {
        int id;
        const char16_t* name;
        std::initializer_list<int> frames;
    };
    const Track tracks[] = {{1, u"Rectangle", {0, 12, 30}}, {2, u"Ellipse", {6, 20}}, {3, u"Caption", {3, 24}}};
    for (const Track& t : tracks) {
        timeline.AddTrack(t.id, t.name);
        for (int frame : t.frames) {
            CKeyFR key;
            key.x = frame;
            timeline.AddKeyframe(frame, t.id, t.name, key, LANE_MOTION, 0);
        }
    }
    timeline.EnableLane(2, LANE_SIZE, TRUE);
    timeline.EnableLane(2, LANE_COLOR, TRUE);
    timeline.EnableLane(3, LANE_MOTION, FALSE);
}

}  // namespace

int main(int argc, char** argv)
{
    double seconds = -1;
    bool timelineShown = false;
    int section = -1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
            seconds = std::atof(argv[++i]);
        } else if (std::strcmp(argv[i], "--timeline") == 0) {
            timelineShown = true;
        } else if (std::strcmp(argv[i], "--dark") == 0) {
            VsUseDarkPalette();
        } else if (std::strcmp(argv[i], "--section") == 0 && i + 1 < argc) {
            section = std::atoi(argv[++i]);
        }
    }

    // Outlives the frame that shows it.
    CAnimTimeline animation;
    CDemoApp app;
    RegisterCommandTable();
    auto* frame = new CDemoFrame;
    if (!frame->LoadFrame(IDR_MAINFRAME)) {
        std::fprintf(stderr, "the frame was not made\n");
        return 1;
    }
    app.m_pMainWnd = frame;
    // As a returning user sees it: the first run's start-up question was answered.
    AfxGetApp()->WriteProfileInt(u"Settings", u"AskStartup", 1);
    frame->MoveWindow(0, 0, 1200, 760);
    frame->ShowWindow(SW_SHOW);
    frame->ShowEditingTools(TRUE);

    auto* document = new CMDIChildWnd;
    if (document->Create(nullptr, u"Interf1", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW | WS_MAXIMIZE,
                         CFrameWnd::rectDefault, frame)) {
        auto* canvas = new CDemoCanvas;
        CRect client;
        document->GetClientRect(&client);
        canvas->Create(nullptr, u"", WS_CHILD | WS_VISIBLE, client, document, AFX_IDW_PANE_FIRST);
        document->RecalcLayout();
        frame->MDIMaximize(document);
        frame->GetTabClient()->Refresh();
    }
    frame->SetWindowText(u"Vistrel ZEN - Interf1");
    frame->SetStatusText(1, u"1200 x 760");

    if (section >= 0)
        if (auto* palette = dynamic_cast<CStyleDlg*>(frame->GetPaneContent(ID_PANE_QUICK_PALETTE)))
            palette->SelectTab(section);

    if (timelineShown) {
        frame->ShowTimelinePane(TRUE);
        if (auto* pane = dynamic_cast<CPaneTimelie*>(frame->GetPaneContent(ID_PANE_TIMELINE))) {
            FillDemoAnimation(animation);
            // The timeline edits and shows tracks only for a live canvas window.
            animation.viewWindow = document->GetSafeHwnd();
            CTimelineWnd& timeline = pane->GetTimelineWnd();
            timeline.SetTimeline(&animation);
            timeline.m_nCurTrack = 0;
            timeline.SetCurrentFrame(9);
        }
    }

    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<long>(seconds * 1000));
    MSG msg;
    while (::IsWindow(frame->m_hWnd) && (seconds < 0 || std::chrono::steady_clock::now() < end)) {
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT)
                return 0;
            if (!AfxPreTranslateMessage(&msg)) {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
        }
        if (!PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE))
            app.OnIdle(0);
        VsWaitForMessage(20);
    }
    return 0;
}
