/*
 * Shows tip text over registered rectangles of windows; the toolkit draws the tip, while this code
 * keeps the tools and the timing. RelayEvent finds the tool under a mouse move, makes it pending
 * and starts the show timer. OnTimer then hands it to Show, which records it as shown and starts
 * the hide timer. Pop clears both states, and runs on a click, on leaving a tool, on deactivation,
 * on time-out and before a tool is removed. Pending and shown point into the tool list, so no tool
 * may be erased while either refers to it.
 */
#include "platform/windowing/ToolTipCtrl.h"

#include "platform/windowing/ControlCore.h"
#include "platform/windowing/WindowApi.h"

#include <QToolTip>

#include <list>

namespace {

const UINT_PTR kShowTimer = 1;
const UINT_PTR kHideTimer = 2;

class ToolTipClass : public VsWindowClass {
public:
    ToolTipClass() : VsWindowClass(CString(TOOLTIPS_CLASS)) {}
    CWnd* NewObject() const override { return new CToolTipCtrl; }
};

const VsClassRegistration<ToolTipClass> g_registration;

QRect ToQRect(const RECT& r)
{
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

}  // namespace

struct CToolTipCtrl::Tool {
    HWND hwnd;
    UINT_PTR id;
    bool wholeClient;
    RECT rect;
    CString text;
};

// The tools are in a list because pending and shown hold element addresses, which stay valid while
// other tools come and go. Delays are in milliseconds.
struct CToolTipCtrl::Data {
    std::list<Tool> tools;
    bool active = true;
    int initial = 500;
    int autoPop = 5000;
    int maxWidth = -1;
    // The tool the pointer rests on and where, waiting for the initial delay.
    Tool* pending = nullptr;
    POINT pendingPoint{0, 0};
    Tool* shown = nullptr;
};

IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)

BEGIN_MESSAGE_MAP(CToolTipCtrl, CWnd)
    ON_WM_TIMER()
END_MESSAGE_MAP()

CToolTipCtrl::CToolTipCtrl() : m_data(new Data) {}

CToolTipCtrl::~CToolTipCtrl()
{
    if (m_data->shown)
        QToolTip::hideText();
    // The window goes before m_data is deleted, because a message handled during its destruction
    // may still use the data.
    DestroyWindow();
    delete m_data;
}

BOOL CToolTipCtrl::Create(CWnd* parent, DWORD style)
{
    // The tip's own window stays hidden; the toolkit shows the text.
    return CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, TOOLTIPS_CLASS, nullptr, WS_POPUP | style, 0, 0,
                    0, 0, parent ? parent->m_hWnd : nullptr, nullptr);
}

BOOL CToolTipCtrl::AddTool(CWnd* wnd, LPCTSTR text, LPCRECT rect, UINT_PTR nIDTool)
{
    if (!wnd || !wnd->m_hWnd)
        return FALSE;
    // Adding the same window and id again replaces the earlier tool.
    DelTool(wnd, nIDTool);
    // Id 0 covers the whole client area even when a rectangle is given; the rectangle is then
    // stored but not used for hits.
    Tool tool{wnd->m_hWnd, nIDTool, rect == nullptr || nIDTool == 0, rect ? *rect : RECT{}, CString(text)};
    m_data->tools.push_back(tool);
    return TRUE;
}

void CToolTipCtrl::DelTool(CWnd* wnd, UINT_PTR nIDTool)
{
    if (!wnd)
        return;
    // Must come before the removal, or pending or shown could be left pointing at an erased
    // element. It also takes down the tip of another tool.
    Pop();
    m_data->tools.remove_if([&](const Tool& t) { return t.hwnd == wnd->m_hWnd && t.id == nIDTool; });
}

void CToolTipCtrl::UpdateTipText(LPCTSTR text, CWnd* wnd, UINT_PTR nIDTool)
{
    for (Tool& t : m_data->tools) {
        if (wnd && t.hwnd == wnd->m_hWnd && t.id == nIDTool)
            t.text = text;
    }
}

int CToolTipCtrl::GetToolCount() const
{
    return static_cast<int>(m_data->tools.size());
}

// Where tools overlap, the one added first wins. Right and bottom edges lie outside: a rectangle
// from 10 to 30 takes x from 10 to 29.
CToolTipCtrl::Tool* CToolTipCtrl::ToolAt(HWND hwnd, POINT clientPoint)
{
    for (Tool& t : m_data->tools) {
        if (t.hwnd != hwnd)
            continue;
        RECT r = t.rect;
        if (t.wholeClient)
            ::GetClientRect(hwnd, &r);
        if (clientPoint.x >= r.left && clientPoint.x < r.right && clientPoint.y >= r.top && clientPoint.y < r.bottom)
            return &t;
    }
    return nullptr;
}

void CToolTipCtrl::RelayEvent(LPMSG msg)
{
    if (!msg || !m_hWnd)
        return;
    switch (msg->message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
        Pop();
        return;
    case WM_MOUSEMOVE: {
        if (!m_data->active)
            return;
        const POINT p{GET_X_LPARAM(msg->lParam), GET_Y_LPARAM(msg->lParam)};
        Tool* tool = ToolAt(msg->hwnd, p);
        if (!tool) {
            Pop();
            return;
        }
        // Moves within the same tool change nothing, so the delay runs from the first move onto
        // it.
        if (tool == m_data->shown || tool == m_data->pending)
            return;
        Pop();
        m_data->pending = tool;
        // Kept in screen coordinates for Show, which runs after OnTimer has already cleared
        // pending.
        m_data->pendingPoint = msg->pt;
        SetTimer(kShowTimer, static_cast<UINT>(m_data->initial), nullptr);
        return;
    }
    default:
        return;
    }
}

void CToolTipCtrl::Show(Tool& tool)
{
    VsWindow* w = VsFindWindow(tool.hwnd);
    if (!w || tool.text.IsEmpty())
        return;
    RECT r = tool.rect;
    if (tool.wholeClient)
        ::GetClientRect(tool.hwnd, &r);
    const QPoint where(m_data->pendingPoint.x, m_data->pendingPoint.y + 20);
    QToolTip::showText(where, VsQ(tool.text), w->client, ToQRect(r), m_data->autoPop);
    m_data->shown = &tool;
    SetTimer(kHideTimer, static_cast<UINT>(m_data->autoPop), nullptr);
}

void CToolTipCtrl::OnTimer(UINT_PTR nIDEvent)
{
    // Window timers repeat until killed; this makes each a single shot.
    KillTimer(nIDEvent);
    if (nIDEvent == kShowTimer && m_data->pending) {
        Tool* tool = m_data->pending;
        m_data->pending = nullptr;
        Show(*tool);
    } else if (nIDEvent == kHideTimer) {
        Pop();
    }
}

void CToolTipCtrl::Activate(BOOL activate)
{
    m_data->active = activate != FALSE;
    if (!m_data->active)
        Pop();
}

void CToolTipCtrl::SetDelayTime(UINT delay)
{
    m_data->initial = static_cast<int>(delay);
}

void CToolTipCtrl::SetDelayTime(DWORD which, int delay)
{
    if (which == TTDT_INITIAL || which == TTDT_AUTOMATIC)
        m_data->initial = delay;
    // Automatic derives both delays from one number: 500 gives 500 before showing and 5000 before
    // hiding.
    if (which == TTDT_AUTOPOP || which == TTDT_AUTOMATIC)
        m_data->autoPop = which == TTDT_AUTOMATIC ? delay * 10 : delay;
}

void CToolTipCtrl::Pop()
{
    m_data->pending = nullptr;
    // Tools can be added and removed before Create, when there is no window to own timers.
    if (m_hWnd) {
        KillTimer(kShowTimer);
        KillTimer(kHideTimer);
    }
    if (m_data->shown) {
        m_data->shown = nullptr;
        QToolTip::hideText();
    }
}

BOOL CToolTipCtrl::GetCurrentTool(LPTOOLINFO info) const
{
    const Tool* t = m_data->shown;
    if (!t)
        return FALSE;
    if (info) {
        info->hwnd = t->hwnd;
        info->uId = t->id;
        info->rect = t->rect;
        // The caller gets a pointer into the tool's own string, to be read only and not kept past
        // a change or removal of the tool.
        info->lpszText = const_cast<LPTSTR>(t->text.GetString());
    }
    return TRUE;
}
