/*
 * Sets up a document window: its icons, its two rulers and its first size. LoadFrame registers the
 * icons, chooses the frame resource and lets the base class build the window, with the rulers made
 * in OnCreateClient. It then applies the stored maximised state if this is the only document
 * window. A global flag stays at 0 during all this, so that OnSize stores only later changes.
 */
#include "app/ChildFrame.h"

#include "app/Resource.h"
#include "app/VistrelApp.h"
#include "platform/uikit/KitIcons.h"
#include "platform/windowing/Resources.h"
#include "platform/windowing/WinApp.h"
#include "platform/windowing/WindowApi.h"

#include <vector>

int g_bChildFrameReady = 0;

namespace {

// The windows' icons: the program's own document and package pictures.
void RegisterFrameIcons()
{
    const struct {
        UINT id;
        LPCTSTR icon;
    } icons[] = {{IDR_DOCUMENT_FRAME, u"document-new"}, {IDR_PACKAGE_FRAME, u"object-group"}};
    for (const auto& entry : icons) {
        // An id that already has an icon is left alone, so later windows do not render the
        // pictures again.
        if (::LoadIcon(nullptr, MAKEINTRESOURCE(entry.id)))
            continue;
        std::vector<DWORD> pixels;
        if (KitRenderOwnIcon(entry.icon, 16, 1, pixels, kitInkForLight))
            VsRegisterIcon(entry.id, reinterpret_cast<const BYTE*>(pixels.data()), 16, 16);
    }
}

bool PackageEditPending()
{
    // A pending edit needs both the parent view and the object; an application of another type
    // counts as none.
    auto* app = dynamic_cast<CVistrelApp*>(AfxGetApp());
    return app && app->m_pPackageParentView && app->m_pPackageObject;
}

}  // namespace

IMPLEMENT_DYNCREATE(CChildFrame, CMDIChildWnd)

BEGIN_MESSAGE_MAP(CChildFrame, CMDIChildWnd)
    ON_WM_SIZE()
END_MESSAGE_MAP()

CChildFrame::CChildFrame() = default;

CChildFrame::~CChildFrame() = default;

BOOL CChildFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    return CMDIChildWnd::PreCreateWindow(cs) ? TRUE : FALSE;
}

BOOL CChildFrame::PreTranslateMessage(MSG* msg)
{
    return CMDIChildWnd::PreTranslateMessage(msg);
}

BOOL CChildFrame::LoadFrame(UINT, DWORD style, CWnd* parent, CCreateContext* context)
{
    RegisterFrameIcons();
    UINT resource = IDR_DOCUMENT_FRAME;
    if (PackageEditPending()) {
        resource = IDR_PACKAGE_FRAME;
        m_wndRulerH.EnableButtons();
    }
    g_bChildFrameReady = 0;
    const BOOL loaded = CMDIChildWnd::LoadFrame(resource, style, parent, context);
    CMDIFrameWnd* mdi = loaded ? GetMDIFrame() : nullptr;
    HWND client = mdi ? mdi->m_hWndMDIClient : nullptr;
    // The first child of the client area is this window and also the last of its siblings, so it
    // is the only one. Further windows skip the stored state.
    if (client && ::GetWindow(client, GW_CHILD) == m_hWnd &&
        ::GetWindow(::GetWindow(client, GW_CHILD), GW_HWNDLAST) == m_hWnd) {
        // Without a stored value the first window opens maximised.
        const int maximize = static_cast<int>(AfxGetApp()->GetProfileInt(u"Window", u"Maximize", 1));
        // Hidden while it is maximised and perhaps restored again: the user
        // sees only where it ends.
        ::ShowWindow(client, SW_HIDE);
        MDIMaximize();
        if (maximize != 1)
            MDIRestore();
        ::ShowWindow(client, SW_SHOW);
    }
    // Set only after maximising and restoring, whose size messages would otherwise overwrite the
    // stored choice.
    g_bChildFrameReady = 1;
    return loaded;
}

BOOL CChildFrame::OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context)
{
    // The horizontal ruler gets its partner before either bar is created, so the link already
    // exists during their creation.
    m_wndRulerH.m_pPartner = &m_wndRulerV;
    if (!m_wndRulerH.Create(this, CBRS_TOP | CBRS_HIDE_INPLACE, ID_RULER_HORIZONTAL))
        return FALSE;
    if (!m_wndRulerV.Create(this, CBRS_LEFT | CBRS_HIDE_INPLACE, ID_RULER_VERTICAL))
        return FALSE;
    return CMDIChildWnd::OnCreateClient(cs, context);
}

void CChildFrame::OnSize(UINT type, int cx, int cy)
{
    CMDIChildWnd::OnSize(type, cx, cy);
    // Minimising is not stored, so the last maximised or restored state survives it.
    if (!g_bChildFrameReady || type == SIZE_MINIMIZED)
        return;
    if (type == SIZE_RESTORED)
        AfxGetApp()->WriteProfileInt(u"Window", u"Maximize", 0);
    else if (type == SIZE_MAXIMIZED)
        AfxGetApp()->WriteProfileInt(u"Window", u"Maximize", 1);
}
