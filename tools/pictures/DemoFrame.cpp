// A frame built like the program's main window from the UI kit's calls, for
// the README's screenshot until the program builds its own: menu bar, the
// three tool bars with their fly-outs and icons, the four panes, a document
// in the tab strip and the status bar, in the editing look.
//
//   vistrel_demo_frame [--seconds N]     (ends after N seconds; default: on close)

#include "app/CommandTable.h"

#include "platform/uikit/KitIcons.h"
#include "platform/uikit/Uikit.h"
#include "platform/windowing/Windowing.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const UINT kMenu = 128;

struct Command {
    UINT id;
    const char16_t* prompt;  // "prompt\ntooltip"
};
const Command kCommands[] = {
    {57600, u"Create a new project\nNew"}, {57601, u"Open an existing project\nOpen"},
    {57603, u"Save the active project\nSave"}, {57643, u"Undo the last action\nUndo"},
    {57644, u"Redo the previously undone action\nRedo"}, {57635, u"Cut the selection\nCut"},
    {57634, u"Copy the selection\nCopy"}, {57637, u"Insert Clipboard contents\nPaste"},
    {32875, u"Capture Region\nCapture Region"}, {32874, u"Capture Window\nCapture Window"},
    {33117, u"Capture Whole Screen\nCapture Whole Screen"}, {33118, u"Repeat last Capture\nRepeat last Capture"},
    {33098, u"Zoom In\nZoom In"}, {33099, u"Zoom Out\nZoom Out"}, {32796, u"Object Selector\nObject Selector"},
    {32782, u"Shape Tool\nShape Tool"}, {32777, u"Zoom Tool\nZoom Tool"}, {32771, u"Add Rectangle\nAdd Rectangle"},
    {32808, u"Add Ellipse\nAdd Ellipse"}, {32795, u"Add Curve\nAdd Curve"},
    {32855, u"Add Arrow Line\nAdd Arrow Line"}, {32809, u"Add Artistic Text\nAdd Artistic Text"},
    {32773, u"Insert Bitmap\nInsert Bitmap"}, {32905, u"Paint On Object\nPaint On Object"},
    {33339, u"Gradient Properties\nGradient"}, {33047, u"Add Sparkle\nAdd Sparkle"},
    {33185, u"Crop Object\nCrop Object"}, {32817, u"Bring To Front\nBring To Front"},
    {32826, u"Send To Back\nSend To Back"}, {32893, u"Group\nGroup"}, {32894, u"Ungroup\nUngroup"},
    {33002, u"Combine Union\nCombine Union"}, {33003, u"Intersect Objects\nIntersect Objects"},
    {33004, u"Subtract Objects\nSubtract Objects"}, {33154, u"Rotate 90 CCW\nRotate 90 CCW"},
    {33155, u"Rotate 90 CW\nRotate 90 CW"}, {32861, u"Horizontal Flip\nHorizontal Flip"},
    {32862, u"Vertical Flip\nVertical Flip"},
};

struct FlyOut {
    UINT command;
    UINT bar;
    const char16_t* title;
    int columns;
    std::vector<UINT> items;
};
const FlyOut kFlyOuts[] = {
    {32808, 373, u"Ellipse Tools", 2, {32808, 33021}},
    {32905, 375, u"Brush Tools", 2, {32905, 32988}},
    {32771, 377, u"Rectangle Tools", 3, {32771, 32780, 33024}},
    {33339, 379, u"Properties Tools", 2, {33338, 33339, 33341, 33348, 33349, 33350, 33370, 33371}},
    {32795, 380, u"Path Tools", 3, {32787, 32795, 32799, 33223}},
    {32855, 381, u"Arrow Tools", 2, {32855, 33045}},
    {33047, 387, u"Effect Tools", 3, {33047, 33048, 33049}},
};

// A tool bar resource whose strip holds each button's icon, drawn from the
// command's registered icon, for a kit that takes its icons from strips.
void ToolBar(UINT id, std::vector<UINT> items)
{
    VsToolBarResource bar;
    bar.items = std::move(items);
    VsBitmapResource strip;
    strip.hasAlpha = true;
    strip.height = 16;
    for (UINT item : bar.items)
        strip.width += item ? 16 : 0;
    strip.pixels.assign(static_cast<size_t>(std::max(strip.width, 16)) * 16, 0);
    strip.width = std::max(strip.width, 16);
    int x = 0;
    for (UINT item : bar.items) {
        if (!item)
            continue;
        std::vector<DWORD> icon;
        if (KitRenderCommandIcon(item, 16, 1, icon))
            for (int row = 0; row < 16; ++row)
                std::copy(icon.begin() + row * 16, icon.begin() + row * 16 + 16,
                          strip.pixels.begin() + static_cast<size_t>(row) * strip.width + x);
        x += 16;
    }
    VsRegisterToolBar(id, bar);
    VsRegisterBitmap(id, strip);
}

void RegisterResources()
{
    RegisterCommandTable();
    VsRegisterString(kMenu, u"Vistrel ZEN\n\nDrawing\n\n\n\n");
    VsRegisterMenu(
        {kMenu,
         {VsPopupMenu(u"&File", {VsMenuItem(u"&New\tCtrl+N", 57600), VsMenuItem(u"&Open Project...\tCtrl+O", 57601),
                                 VsMenuItem(u"&Save\tCtrl+S", 57603), VsMenuItem(u"Save &As...", 57604),
                                 VsMenuSeparator(), VsMenuItem(u"&Print...", 57607),
                                 VsMenuItem(u"Print Pre&view", 57609), VsMenuSeparator(),
                                 VsMenuItem(u"E&xit", 57665)}),
          VsPopupMenu(u"&Edit", {VsMenuItem(u"&Undo\tCtrl+Z", 57643), VsMenuItem(u"&Redo\tCtrl+Y", 57644),
                                 VsMenuSeparator(), VsMenuItem(u"Cu&t\tCtrl+X", 57635),
                                 VsMenuItem(u"&Copy\tCtrl+C", 57634), VsMenuItem(u"&Paste\tCtrl+V", 57637),
                                 VsMenuItem(u"&Delete\tDel", 32778), VsMenuItem(u"Select &All\tCtrl+A", 32895),
                                 VsMenuSeparator(), VsMenuItem(u"Snap to &Grid", 32962)}),
          VsPopupMenu(u"&View", {VsMenuItem(u"Zoom &In", 33098), VsMenuItem(u"Zoom &Out", 33099),
                                 VsMenuItem(u"&Original Size", 32772), VsMenuSeparator(),
                                 VsMenuItem(u"Show &Timeline", 33351)}),
          VsPopupMenu(u"&Capture", {VsMenuItem(u"&Region", 32875), VsMenuItem(u"Region w/ &Zoom", 33123),
                                    VsMenuItem(u"&Window", 32874), VsMenuItem(u"&Full Screen", 33117),
                                    VsMenuItem(u"Repeat &Last", 33118)}),
          VsPopupMenu(u"&Object", {VsMenuItem(u"Bring To &Front", 32817), VsMenuItem(u"Send To &Back", 32826),
                                   VsMenuSeparator(), VsMenuItem(u"&Group", 32893),
                                   VsMenuItem(u"&Ungroup", 32894)}),
          VsPopupMenu(u"&Settings", {VsMenuItem(u"Office 2003 Interface Theme", 33101),
                                     VsMenuItem(u"Native WinXP Interface Theme", 33103), VsMenuSeparator(),
                                     VsMenuItem(u"&Hot-Keys...", 33126)}),
          VsPopupMenu(u"&Help", {VsMenuItem(u"&About...", 57664)})}});
    for (const Command& c : kCommands)
        VsRegisterString(c.id, c.prompt);
    VsRegisterString(33068, u"Options");
    VsRegisterString(33067, u"Quick Palette");
    VsRegisterString(33087, u"Properties");
    VsRegisterString(33086, u"Timeline");
    ToolBar(128, {57600, 57601, 57603, 0, 57643, 57644, 0, 57635, 57634, 57637, 0, 32875, 32874, 33117, 33118, 0,
                  33084, 33098, 33099});
    ToolBar(130, {32796, 32782, 32777, 0, 32771, 32808, 32795, 32855, 32809, 32773, 0, 32905, 33339, 33047, 33185});
    ToolBar(147, {32817, 32826, 0, 32893, 32894, 0, 33002, 33003, 33004, 0, 33154, 33155, 32861, 32862});
    for (const FlyOut& f : kFlyOuts)
        ToolBar(f.bar, f.items);
}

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

class CDemoFrame : public CKitMDIFrameWnd {
public:
    CKitStatusBar statusBar;
    CKitPaneManager paneManager;
    CKitMDITabClient tabClient;
    std::vector<std::unique_ptr<CWnd>> contents;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs)
    {
        if (CKitMDIFrameWnd::OnCreate(cs) == -1)
            return -1;
        static const UINT indicators[] = {ID_SEPARATOR, ID_SEPARATOR, ID_SEPARATOR, ID_SEPARATOR,
                                          ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
        if (!statusBar.Create(this, 0x56008200, AFX_IDW_STATUS_BAR) || !statusBar.SetIndicators(indicators, 7))
            return -1;
        if (!InitCommandBars() || !tabClient.Attach(this))
            return -1;
        CKitCommandBars* bars = GetCommandBars();
        if (!bars->SetMenu(u"Menu Bar", kMenu))
            return -1;
        CKitCommandBar* standard = bars->Add(u"Standard Tools", kitBarTop, 128);
        CKitCommandBar* tools = bars->Add(u"Tools", 3, 130);
        CKitCommandBar* object = bars->Add(u"Object Tools", kitBarTop, 147);
        if (!standard || !tools || !object)
            return -1;
        RecalcLayout();
        CRect rect = bars->GetBarRect(standard);
        rect.OffsetRect(rect.Width(), 0);
        bars->DockCommandBar(object, rect, kitBarTop);
        if (!paneManager.InstallDockingPanes(this))
            return -1;
        CKitPane* timeline = paneManager.CreatePane(33086, CRect(0, 0, 800, 150), kitPaneDockBottom);
        CKitPane* options = paneManager.CreatePane(33068, CRect(0, 0, 180, 60), kitPaneDockLeft);
        CKitPane* properties = paneManager.CreatePane(33087, CRect(0, 0, 160, 500), kitPaneDockRight);
        CKitPane* palette = paneManager.CreatePane(33067, CRect(0, 0, 160, 200), kitPaneDockBottom, options);
        if (!timeline || !options || !properties || !palette)
            return -1;
        paneManager.ShowPane(33068);
        statusBar.AddIndicator(108);
        statusBar.SetPaneText(0, u"Ready");
        statusBar.SetPaneText(statusBar.CommandToIndex(108), u"Mem: 11.42 GB");
        return 0;
    }
    afx_msg LRESULT OnCreateControl(WPARAM, LPARAM lParam)
    {
        auto* request = reinterpret_cast<KIT_CREATECONTROL*>(lParam);
        if (request->bPopup)
            return FALSE;
        for (const FlyOut& f : kFlyOuts) {
            if (request->nID == f.command) {
                request->pControl = std::make_unique<CKitControl>(kitControlButtonPopup, f.command);
                request->pControl->SetCommandBar(
                    GetCommandBars()->CreatePopupToolBar(f.bar, f.title, f.columns, 23 * f.columns + 6));
                return TRUE;
            }
        }
        return FALSE;
    }
    afx_msg LRESULT OnControlCreated(WPARAM, LPARAM lParam)
    {
        auto* created = reinterpret_cast<KIT_CONTROLCREATED*>(lParam);
        CKitControl* control = created->pControl;
        if (created->pCommandBar->GetBarID() == 130)
            for (const FlyOut& f : kFlyOuts)
                if (control->GetID() == f.command)
                    control->SetType(kitControlSplitButtonPopup);
        if (control->GetID() == 33084) {
            control->SetType(kitControlComboBox);
            control->SetDropDownStyle(kitComboDropDownList);
            for (const char16_t* entry : {u"50%", u"80%", u"100%", u"200%", u"300%", u"400%", u"600%", u"800%"})
                control->AddString(entry);
            control->SetCurSel(2);
            control->SetWidth(55);
        }
        return TRUE;
    }
    afx_msg LRESULT OnPaneNotify(WPARAM code, LPARAM lParam)
    {
        auto* pane = reinterpret_cast<CKitPane*>(lParam);
        if (code == KIT_DPN_SHOWWINDOW && !pane->IsValid()) {
            auto content = std::make_unique<CWnd>();
            content->Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), pane, 1);
            pane->Attach(content.get());
            contents.push_back(std::move(content));
        }
        return TRUE;
    }
    afx_msg void OnCommandRange(UINT) {}
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDemoFrame, CKitMDIFrameWnd)
    ON_WM_CREATE()
    ON_MESSAGE(WM_KIT_CREATECONTROL, &CDemoFrame::OnCreateControl)
    ON_MESSAGE(WM_KIT_CONTROLCREATED, &CDemoFrame::OnControlCreated)
    ON_MESSAGE(WM_KIT_DOCKINGPANENOTIFY, &CDemoFrame::OnPaneNotify)
    ON_COMMAND_RANGE(32700, 33400, &CDemoFrame::OnCommandRange)
    ON_COMMAND_RANGE(57600, 57700, &CDemoFrame::OnCommandRange)
END_MESSAGE_MAP()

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

}  // namespace

int main(int argc, char** argv)
{
    double seconds = -1;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--seconds") == 0)
            seconds = std::atof(argv[i + 1]);

    CDemoApp app;
    RegisterResources();
    auto* frame = new CDemoFrame;
    if (!frame->LoadFrame(kMenu)) {
        std::fprintf(stderr, "the frame was not made\n");
        return 1;
    }
    app.m_pMainWnd = frame;
    frame->SetWindowText(u"Vistrel ZEN - Drawing1");
    frame->MoveWindow(0, 0, 1200, 760);
    frame->ShowWindow(SW_SHOW);

    auto* document = new CMDIChildWnd;
    if (document->Create(nullptr, u"Drawing1", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW | WS_MAXIMIZE,
                         CFrameWnd::rectDefault, frame)) {
        auto* canvas = new CDemoCanvas;
        CRect client;
        document->GetClientRect(&client);
        canvas->Create(nullptr, u"", WS_CHILD | WS_VISIBLE, client, document, AFX_IDW_PANE_FIRST);
        document->RecalcLayout();
        frame->MDIMaximize(document);
        frame->tabClient.Refresh();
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
        VsWaitForMessage(20);
    }
    return 0;
}
