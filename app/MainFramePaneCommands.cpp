// Commands that show or toggle docking panes with their check marks, the
// pane queries of the view, and the thin forwards through which the view and
// the document reach the Timeline pane.

#include "app/MainFrame.h"

#include "app/Resource.h"
#include "platform/windowing/FocusCue.h"

#include <vector>

namespace {

struct PaneCommand {
    UINT command;
    UINT pane;
    // Shows the pane instead of toggling it.
    bool showOnly;
    // The menu shows a check mark while the pane is open.
    bool checked;
};

// The commands of the panes the frame creates. The toggles of the panes it
// never creates (Bevel, Effects, Transparency, Button Object, Layers,
// Dimensions, Wheel, Outline, Lights, Memory, Surface Skin) would do nothing,
// so they have no handler: no menu, bar or key offers them.
const PaneCommand kPaneCommands[] = {
    {ID_TOGGLE_COLOR_AND_TEXTURE_PANE, ID_PANE_OPTIONS, true, true},
    {ID_TOGGLE_STYLES_LIBRARY_PANE, ID_PANE_QUICK_PALETTE, true, true},
    {ID_TOGGLE_PROPERTIES_PANE, ID_PANE_PROPERTIES, true, false},
};

const PaneCommand* FindPaneCommand(UINT command)
{
    for (const PaneCommand& row : kPaneCommands) {
        if (row.command == command)
            return &row;
    }
    return nullptr;
}

}  // namespace

// The table routes its own commands; everything else goes the usual way.
BOOL CMainFrame::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (const PaneCommand* row = FindPaneCommand(nID)) {
        if (nCode == CN_COMMAND) {
            if (!pHandlerInfo)
                OnPaneCommand(nID);
            return TRUE;
        }
        if (nCode == CN_UPDATE_COMMAND_UI) {
            if (row->checked && !pHandlerInfo)
                OnUpdatePaneCommand(static_cast<CCmdUI*>(pExtra));
            return row->checked;
        }
    }
    if (nID == ID_ARRANGE_SCENES) return RouteArrangeScenes(nCode, pExtra, pHandlerInfo);
    return CKitMDIFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CMainFrame::RouteArrangeScenes(int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The Animation menu's "Arrange Scenes" is the Timeline pane's command;
    // chosen before the pane was ever shown, it shows the pane first.
    auto paneMade = [this] { return m_wndTimeline && m_wndTimeline->GetSafeHwnd(); };
    if (nCode == CN_COMMAND && !pHandlerInfo && !paneMade() && GetActiveEditView())
        ShowTimelinePane(TRUE);
    if (paneMade() && m_wndTimeline->OnCmdMsg(ID_ARRANGE_SCENES, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if (nCode == CN_UPDATE_COMMAND_UI && !pHandlerInfo) {
        static_cast<CCmdUI*>(pExtra)->Enable(GetActiveEditView() != nullptr);
        return TRUE;
    }
    return nCode == CN_COMMAND;
}

void CMainFrame::OnPaneCommand(UINT nID)
{
    const PaneCommand* row = FindPaneCommand(nID);
    if (!row)
        return;
    if (row->showOnly)
        ShowPane(row->pane, TRUE);
    else
        TogglePane(row->pane);
}

void CMainFrame::OnUpdatePaneCommand(CCmdUI* cmdUI)
{
    const PaneCommand* row = FindPaneCommand(cmdUI->m_nID);
    cmdUI->SetCheck(row && !IsPaneClosed(row->pane) ? 1 : 0);
}

void CMainFrame::OnNextPane(UINT nID)
{
    // The stops in a fixed order: the canvas, then the panes as created.
    std::vector<CWnd*> stops;
    CView* view = GetActiveEditView();
    if (view)
        stops.push_back(view);
    for (int i = 0; i < m_paneManager.GetPaneCount(); ++i) {
        const CKitPane* pane = m_paneManager.GetPaneAt(i);
        CWnd* content = pane ? pane->GetChild() : nullptr;
        if (content && content->GetSafeHwnd() && !pane->IsClosed() && !pane->IsHidden() &&
            content->IsWindowVisible())
            stops.push_back(content);
    }
    if (stops.empty())
        return;
    const int count = static_cast<int>(stops.size());
    const HWND focus = ::GetFocus();
    int at = -1;
    for (int i = 0; i < count && at < 0; ++i)
        if (focus && (stops[i]->m_hWnd == focus || ::IsChild(stops[i]->m_hWnd, focus)))
            at = i;
    const int step = nID == ID_PREV_PANE ? -1 : 1;
    const int next = at < 0 ? (step > 0 ? 0 : count - 1) : (at + step + count) % count;
    CWnd* target = stops[static_cast<size_t>(next)];
    // A pane's first field takes the keyboard, as Tab would give it.
    CWnd* field = target != view ? FirstFieldOf(target) : nullptr;
    CWnd* keyboard = field ? field : target;
    keyboard->SetFocus();
    // Reached by a key, so the field shows that it has the keyboard.
    ::VsShowFocusCues(keyboard->m_hWnd);
}

CWnd* CMainFrame::FirstFieldOf(CWnd* container)
{
    // A pane's content may hold its dialog in a scrolling host: the first
    // shown, enabled stop inside, looked for through such hosts.
    CWnd* stop = container->GetNextDlgTabItem(nullptr);
    if (stop && stop->GetWindow(GW_CHILD) && dynamic_cast<CDialog*>(stop))
        if (CWnd* inner = FirstFieldOf(stop))
            return inner;
    if (stop)
        return stop;
    for (CWnd* child = container->GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT))
        if (child->IsWindowVisible() && child->IsWindowEnabled() && child->GetWindow(GW_CHILD))
            if (CWnd* inner = FirstFieldOf(child))
                return inner;
    return nullptr;
}

void CMainFrame::ShowPane(UINT id, BOOL show)
{
    if (!m_paneManager.FindPane(id))
        return;
    if (show)
        m_paneManager.ShowPane(id);
    else if (m_paneManager.IsPaneAutoHidden(id))
        m_paneManager.HidePane(id);
    else
        m_paneManager.ClosePane(id);
}

void CMainFrame::TogglePane(UINT id)
{
    if (!m_paneManager.FindPane(id))
        return;
    if (m_paneManager.IsPaneClosed(id))
        m_paneManager.ShowPane(id);
    else if (m_paneManager.IsPaneAutoHidden(id))
        m_paneManager.HidePane(id);
    else
        m_paneManager.ClosePane(id);
}

BOOL CMainFrame::IsPaneClosed(UINT id) const
{
    return !m_paneManager.FindPane(id) || m_paneManager.IsPaneClosed(id);
}

void CMainFrame::ShowTimelinePane(BOOL show)
{
    ShowPane(ID_PANE_TIMELINE, show);
}

void CMainFrame::ShowButtonObjectPane()
{
    ShowPane(ID_PANE_BUTTON_OBJECT, TRUE);
}

ITimelineServices* CMainFrame::TimelineLink() const { return dynamic_cast<ITimelineServices*>(m_wndTimeline.get()); }

int CMainFrame::GetTimelineFrame() const
{
    const ITimelineServices* timeline = TimelineLink();
    return timeline ? timeline->GetCurrentFrame() : 0;
}

void CMainFrame::SetTimelinePlayPosition(int start, int current)
{
    if (ITimelineServices* timeline = TimelineLink()) timeline->SetPlayPosition(start, current);
}

void CMainFrame::SetTimelineText(const CString& text)
{
    if (ITimelineServices* timeline = TimelineLink()) timeline->SetMessageText(text);
}

void CMainFrame::SetTimelineTarget(CDocument* document, CDrawObject* object, int frame)
{
    if (ITimelineServices* timeline = TimelineLink()) timeline->SetTarget(document, object, frame);
}

void CMainFrame::SelectTimelineTrack(int animationId)
{
    if (ITimelineServices* timeline = TimelineLink()) timeline->SelectTrack(animationId);
}

void CMainFrame::ShowTimelineLaneChanges()
{
    if (ITimelineServices* timeline = TimelineLink()) timeline->ShowLaneChanges();
}

BOOL CMainFrame::TimelineHandlesDelete()
{
    ITimelineServices* timeline = TimelineLink();
    return timeline && timeline->HandleDeleteKey();
}

BOOL CMainFrame::ForwardWheelToTimeline(UINT flags, short delta, CPoint point)
{
    ITimelineServices* timeline = TimelineLink();
    return timeline && timeline->IsTimelineVisible() && timeline->OnViewWheel(flags, delta, point);
}
