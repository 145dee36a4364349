// The Timeline pane's window: its tool bar and timeline window, attaching to
// a document and its canvas view, the timeline window's notifications, the
// context menus and what the main window forwards to the pane.

#include "animation/PaneTimelie.h"

#include "animation/AnimationDocumentServices.h"
#include "animation/TimelineResources.h"
#include "objects/DrawObject.h"
#include "platform/framework/Profile.h"
#include "platform/uikit/KitCommandBars.h"
#include "platform/uikit/KitTheme.h"
#include "platform/windowing/Document.h"

#include <algorithm>

namespace {

// The tool bar's text labels and the command each stands in front of.
struct ToolBarLabel {
    // Command whose button the label is put before; OnCreate drops the label when the bar has no
    // such button.
    UINT before;
    const char16_t* text;
};
const ToolBarLabel kLabels[] = {
    {33231, u"Tools:"},           {33268, u"   Options:"},      {33336, u"   "},
    {33265, u"  Add Lane:"},      {33303, u"      Playback:"},  {33301, u"    Animated Texture:"},
    {33305, u"    Zoom:"},        {33365, u"   Selection:"},
};

// The document's last-click marker for the Timeline window.
constexpr int kTimelineClickedLast = 1;
constexpr int kButtonSize = 22;

int ControlIndex(const CKitCommandBar& bar, UINT id)
{
    for (int i = 0; i < bar.GetControlCount(); ++i) {
        if (bar.GetControl(i)->GetID() == id && bar.GetControl(i)->GetType() != kitControlLabel)
            return i;
    }
    return -1;
}

// The pane's tool bar takes its buttons' states from the pane, which is no
// frame and so is not on the main window's command route.
class CPaneToolBar : public CKitCommandBar {
public:
    // The frame passed in is ignored: the owner, set in OnCreate, is asked instead, and its
    // OnCmdMsg hands requests for pane commands to UpdateCommand. A bar without an owner keeps its
    // states.
    void OnUpdateCmdUI(CFrameWnd*, BOOL disableIfNoHandler) override
    {
        if (CWnd* owner = GetOwner())
            UpdateControls(owner, disableIfNoHandler);
    }
};

}  // namespace

// WM_HSCROLL is no scrolling here: it carries the timeline window's notifications, with the code
// in wParam and the sender's window in lParam.
BEGIN_MESSAGE_MAP(CPaneTimelie, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_CONTEXTMENU()
    ON_WM_MOUSEWHEEL()
    ON_MESSAGE(WM_HSCROLL, &CPaneTimelie::OnTimelineNotify)
    ON_MESSAGE(WM_INITMENUPOPUP, &CPaneTimelie::OnInitMenuPopupMessage)
END_MESSAGE_MAP()

CPaneTimelie::CPaneTimelie() : m_pToolBar(std::make_unique<CPaneToolBar>()) {}

// The window goes in the destructor's body, while the tool bar and timeline members that belong to
// its child windows still exist.
CPaneTimelie::~CPaneTimelie()
{
    if (GetSafeHwnd())
        DestroyWindow();
}

// A second call keeps the existing window and succeeds. OnCreate runs inside CWnd::Create, so a -1
// from there comes back as FALSE. The window starts with an empty size, and LayoutChildren places
// the children when a size arrives.
BOOL CPaneTimelie::Create(CWnd* parent)
{
    if (GetSafeHwnd())
        return TRUE;
    if (!parent)
        return FALSE;
    return CWnd::Create(nullptr, u"Timeline", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                        CRect(0, 0, 0, 0), parent, kWindowId);
}

int CPaneTimelie::OnCreate(LPCREATESTRUCT cs)
{
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    // Comes before the tool bar is loaded by its id; OnContextMenu does the same before it loads a
    // menu.
    RegisterTimelineResources();
    CKitCommandBar& bar = *m_pToolBar;
    if (!bar.CreateBar(this, IDR_TOOLBAR, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | CBRS_TOOLTIPS, AFX_IDW_TOOLBAR) ||
        !bar.LoadToolBar(IDR_TOOLBAR))
        return -1;
    bar.SetOwner(this);
    const int size = KitScaleFromDpi(kButtonSize);
    bar.SetButtonSize(CSize(size, size));
    for (const ToolBarLabel& label : kLabels) {
        // Looked up afresh for each label, because each one inserted moves the controls behind it:
        // a button at 5 gets its label at 5 and stands at 6 from then on.
        const int index = ControlIndex(bar, label.before);
        if (index >= 0)
            bar.AddControl(kitControlLabel, 0, label.text, index);
    }
    // Reads back what ID_SHOW_FRAME_NUMBERS stored, before the window exists, so that its first
    // painting already uses the mode.
    m_wndTimeline.m_nDisplayMode = AfxGetAppProfile().GetProfileInt(u"Settings", u"AniFrames", 0);
    if (!m_wndTimeline.GetSafeHwnd() && !m_wndTimeline.Create(this, CTimelineWnd::kWindowId))
        return -1;
    UpdateToolBar();
    return 0;
}

void CPaneTimelie::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    LayoutChildren();
}

// Each child is tested by itself, so this may run before either exists; without a bar the timeline
// takes the whole client area.
void CPaneTimelie::LayoutChildren()
{
    if (!GetSafeHwnd())
        return;
    CRect client;
    GetClientRect(&client);
    int top = 0;
    CKitCommandBar& bar = *m_pToolBar;
    if (bar.GetSafeHwnd()) {
        // The bar's height depends on the width it is given, so it is asked first and the timeline
        // gets the rest: a pane 300 high with a bar of 60 leaves 240, and one 40 high leaves
        // max(0, -20) = 0.
        top = bar.CalcDynamicLayout(client.Width(), LM_HORZ | LM_HORZDOCK | LM_COMMIT).cy;
        bar.MoveWindow(0, 0, client.Width(), top);
        bar.Invalidate(FALSE);
    }
    if (m_wndTimeline.GetSafeHwnd()) {
        m_wndTimeline.MoveWindow(0, top, client.Width(), std::max(0, client.Height() - top));
        m_wndTimeline.Invalidate(FALSE);
    }
}

BOOL CPaneTimelie::PreTranslateMessage(MSG* msg)
{
    // Enter and Escape reach the timeline's rename box untranslated.
    if (msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE))
        return FALSE;
    return CWnd::PreTranslateMessage(msg);
}

// Tests the window as well as the pointer, since a view object can outlast its window. The pointer
// is followed to get the handle, so the view must be detached through SetDocument before it is
// deleted.
BOOL CPaneTimelie::HasViewWindow() const
{
    return m_pView && m_pView->GetViewHwnd() && ::IsWindow(m_pView->GetViewHwnd());
}

BOOL CPaneTimelie::IsAttached() const
{
    return HasViewWindow() && m_pDocument;
}

BOOL CPaneTimelie::HasCurrentTrack() const
{
    const int object = m_wndTimeline.GetCurrentObjectId();
    return object != 0 && m_pTimeline && m_pTimeline->GetTrack(object);
}

void CPaneTimelie::SetDocument(ITimelineViewServices* view, IAnimationDocumentServices* document, int frame)
{
    if (!GetSafeHwnd()) {
        m_pDocument = nullptr;
        m_pView = nullptr;
        return;
    }
    m_pView = view;
    m_pDocument = document;
    // Set together with the document, so a pane that is attached has a timeline too; the commands
    // follow m_pTimeline after testing IsAttached alone.
    m_pTimeline = document ? &document->AnimationTimeline() : nullptr;
    if (m_pTimeline)
        m_pTimeline->viewWindow = view ? view->GetViewHwnd() : nullptr;
    if (frame >= 0)
        m_wndTimeline.SetCurrentFrame(frame);
    // Both branches are needed, as the pane is reused: the block and its message set for a group
    // must go when the next document is attached.
    if (document && document->EditsInsideGroup()) {
        m_wndTimeline.m_bDisabled = 1;
        m_wndTimeline.m_strMessage = u"Editing inside Group";
    } else {
        m_wndTimeline.m_bDisabled = 0;
        m_wndTimeline.m_strMessage.Empty();
    }
    m_wndTimeline.SetTimeline(m_pTimeline);
    FlashMarkedKeyframes();
    UpdateToolBar();
}

// A null document, or one without the animation services, detaches the pane. The track is selected
// last, once SetDocument has given the window its timeline; track id 0 means the object has none.
void CPaneTimelie::SetTarget(CDocument* document, CDrawObject* object, int frame)
{
    auto* doc = dynamic_cast<IAnimationDocumentServices*>(document);
    ITimelineViewServices* view = nullptr;
    if (doc) {
        POSITION position = document->GetFirstViewPosition();
        while (position && !view) view = dynamic_cast<ITimelineViewServices*>(document->GetNextView(position));
    }
    SetDocument(view, doc, frame);
    if (object && object->TimelineTrackId != 0)
        m_wndTimeline.SelectObjectTrack(object->TimelineTrackId);
}

void CPaneTimelie::SetPlayPosition(int start, int current)
{
    m_wndTimeline.SetPlayStart(start);
    m_wndTimeline.SetCurrentFrame(current);
}

BOOL CPaneTimelie::IsTimelineVisible() const
{
    return GetSafeHwnd() && IsWindowVisible();
}

BOOL CPaneTimelie::ForwardMouseWheel(UINT flags, short delta, CPoint screenPoint)
{
    if (!GetSafeHwnd() || !IsWindowVisible())
        return FALSE;
    return m_wndTimeline.HandleWheel(flags, delta, screenPoint);
}

// On this desktop the wheel goes to the window under the pointer, not to the
// canvas view that has the focus: the timeline window passes it up to here.
BOOL CPaneTimelie::OnMouseWheel(UINT flags, short delta, CPoint screenPoint)
{
    return ForwardMouseWheel(flags, delta, screenPoint);
}

// Operations mark the keyframes they touch, as ID_COPY_KEYFRAME does, and this collects them. The
// list is emptied first unless a flash is running, so new keyframes join those still flashing. 5
// ticks of 50 ms make a quarter of a second.
void CPaneTimelie::FlashMarkedKeyframes()
{
    if (!m_pTimeline)
        return;
    CKeyFRList& list = m_wndTimeline.GetFlashList();
    if (!m_wndTimeline.m_bFlashing)
        list.RemoveAll();
    if (m_pTimeline->CollectMarkedKeyframes(list) > 0)
        m_wndTimeline.StartFlash(kFlashTicks);
}

BOOL CPaneTimelie::DeleteAtCursor()
{
    if (!HasViewWindow() || !m_pDocument)
        return FALSE;
    CTimelineWnd& wnd = m_wndTimeline;
    BOOL deleted = FALSE;
    const BOOL track = HasCurrentTrack();
    // A selection goes first; without one the last mouse mode decides between the keyframe at the
    // cursor and the clip, whose two ends must both be set (0 or more).
    if (!wnd.HasSelection()) {
        if (wnd.m_nLastMouseMode == CTimelineWnd::MODE_KEYFRAME && track) {
            m_pView->DeleteKeyframe(wnd.GetCurrentObjectId(), wnd.GetCurrentFrame(), wnd.GetCurrentLane());
            deleted = TRUE;
        } else if (wnd.m_nLastMouseMode == CTimelineWnd::MODE_CLIP && track && wnd.m_nClipStart >= 0 &&
                   wnd.m_nClipEnd >= 0) {
            m_pView->DeleteKeyframesInRange(wnd.m_nClipStart, wnd.m_nClipEnd, wnd.GetCurrentObjectId(),
                                            wnd.GetCurrentFrame(), wnd.GetCurrentLane());
            deleted = TRUE;
        }
    } else {
        DeleteSelection();
        deleted = TRUE;
    }
    m_pView->GoToFrame(wnd.GetCurrentFrame(), 0);
    return deleted;
}

// Works on a copy, since the window's own list is cleared before the view gets to delete. The
// caller must have tested HasViewWindow.
void CPaneTimelie::DeleteSelection()
{
    CKeyFRList selection;
    selection.Copy(m_wndTimeline.GetSelection());
    m_wndTimeline.ClearSelection();
    m_pView->DeleteKeyframes(selection);
    m_wndTimeline.Invalidate(FALSE);
}

LRESULT CPaneTimelie::OnTimelineNotify(WPARAM wParam, LPARAM lParam)
{
    if (reinterpret_cast<HWND>(lParam) != m_wndTimeline.GetSafeHwnd() || !HasViewWindow())
        return Default();
    ITimelineViewServices* view = m_pView;
    // Taken once, so that the calls below all use the frame and object of the notification, even
    // if one of them moves the timeline.
    const int frame = m_wndTimeline.GetCurrentFrame();
    const int object = m_wndTimeline.GetCurrentObjectId();
    if (m_pDocument)
        m_pDocument->SetLastClickWindow(kTimelineClickedLast);
    auto select = [&] {
        view->StopPlayback();
        view->SelectObjectById(object);
        view->GoToFrame(frame, 0);
        view->ShowColorWheel(1);
    };
    switch (wParam) {
    case CTimelineWnd::kRulerReleased:
        view->StopPlayback();
        view->GoToFrame(frame, 0);
        view->ShowColorWheel(1);
        break;
    case CTimelineWnd::kNamePressed:
        view->SelectObjectById(object);
        break;
    case CTimelineWnd::kClipPressed:
    case CTimelineWnd::kKeyframePressed:
    case CTimelineWnd::kClipReleased:
        select();
        break;
    case CTimelineWnd::kDoubleClicked:
        select();
        AddKeyframe();
        break;
    case CTimelineWnd::kDragChanged:
        SaveTimelineSnapshot();
        break;
    // While dragging, the canvas follows through requests, and not at all when
    // ID_REDRAW_WHEN_MOVING is off; releasing the ruler or a clip goes to the frame directly.
    case CTimelineWnd::kKeyframesMoving:
        if (m_bRedrawWhileMoving)
            view->RequestGoToFrame(frame, 0);
        break;
    case CTimelineWnd::kFrameMoving:
        if (m_bRedrawWhileMoving)
            view->RequestGoToFrame(frame, 1);
        break;
    default:
        break;
    }
    UpdateToolBar();
    return Default();
}

void CPaneTimelie::OnContextMenu(CWnd*, CPoint point)
{
    if (!m_wndTimeline.GetSafeHwnd())
        return;
    CPoint client = point;
    m_wndTimeline.ScreenToClient(&client);
    const int zone = m_wndTimeline.HitTest(client);
    UINT menuId = IDR_RULER_MENU;
    // With a name column of 120, a click on the tracks at x = 80 gives the track menu; at x = 300
    // it gives the keyframe menu if an object is current and the ruler menu if not.
    if (client.x < m_wndTimeline.GetNameColumnWidth() && zone == CTimelineWnd::ZONE_TRACKS)
        menuId = IDR_TRACK_MENU;
    else if (zone != CTimelineWnd::ZONE_RULER && m_wndTimeline.GetCurrentObjectId() != 0)
        menuId = IDR_KEYFRAME_MENU;
    RegisterTimelineResources();
    CMenu menu;
    if (!menu.LoadMenu(menuId))
        return;
    CKitCommandBars::TrackPopupMenu(menu.GetSubMenu(0), TPM_RIGHTBUTTON, point.x, point.y, this);
}

void CPaneTimelie::UpdateMenu(CMenu* menu)
{
    if (!menu)
        return;
    CCmdUI state;
    state.m_pMenu = menu;
    state.m_nIndexMax = menu->GetMenuItemCount();
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        state.m_nID = menu->GetMenuItemID(static_cast<int>(state.m_nIndex));
        // Id 0 is a separator. An item that opens a sub-menu reports -1, seen here as 0xFFFFFFFF,
        // and its own items are updated instead.
        if (state.m_nID == 0)
            continue;
        if (state.m_nID == 0xFFFFFFFFu) {
            UpdateMenu(menu->GetSubMenu(static_cast<int>(state.m_nIndex)));
            continue;
        }
        state.m_pSubMenu = nullptr;
        state.DoUpdate(this, FALSE);
    }
}

LRESULT CPaneTimelie::OnInitMenuPopupMessage(WPARAM wParam, LPARAM)
{
    UpdateMenu(CMenu::FromHandle(reinterpret_cast<HMENU>(wParam)));
    return 0;
}

void CPaneTimelie::UpdateToolBar()
{
    if (m_pToolBar && m_pToolBar->GetSafeHwnd())
        m_pToolBar->UpdateControls(this, FALSE);
}
