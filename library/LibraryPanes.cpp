/*
 * Opens a pane's context menu, stores a pane's place in the profile and decides what a pane
 * answers to a drag. The menu and profile helpers work on the window passed in and keep nothing
 * themselves. The drop target keeps its last decision in accepting, which entering sets and
 * leaving clears.
 */
#include "library/LibraryPanes.h"

#include "library/ClipboardFormats.h"
#include "platform/desktop/Clipboard.h"
#include "platform/uikit/KitCommandBars.h"
#include "platform/windowing/Menu.h"

void ShowLibraryMenu(CWnd& pane, UINT menuId, CPoint point)
{
    if (point.x == -1 && point.y == -1) {
        point = CPoint(0, 0);
        pane.ClientToScreen(&point);
        point.Offset(kKeyboardMenuOffset, kKeyboardMenuOffset);
    }
    CMenu menu;
    if (!menu.LoadMenu(menuId)) return;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup) return;
    // Climbs while the window is a child with a parent, so it stops at the first popup or
    // top-level window.
    CWnd* owner = &pane;
    while (owner->GetParent() && (owner->GetStyle() & WS_CHILD)) owner = owner->GetParent();
    CKitCommandBars::TrackPopupMenu(popup, TPM_RIGHTBUTTON, point.x, point.y, owner);
}

void WindowPlacementToProfile(CWnd& pane, LPCTSTR section, bool withSize)
{
    if (!pane.m_hWnd) return;
    // A child pane's place is in its parent's client coordinates.
    CRect r;
    pane.GetWindowRect(&r);
    if (CWnd* parent = pane.GetParent(); parent && (pane.GetStyle() & WS_CHILD)) parent->ScreenToClient(&r);
    CWinApp* app = AfxGetApp();
    if (!app) return;
    app->WriteProfileInt(section, u"Top", r.top);
    app->WriteProfileInt(section, u"Left", r.left);
    // Without the size, any Width and Height already stored in the section stay as they were.
    if (!withSize) return;
    app->WriteProfileInt(section, u"Width", r.Width());
    app->WriteProfileInt(section, u"Height", r.Height());
}

bool CLibraryDropTarget::OffersObjects(COleDataObject* data)
{
    // Registering a format answers 0 on failure, and 0 must not be asked for as a format.
    const UINT objects = ObjectClipboardFormat();
    return data && objects && data->IsDataAvailable(objects);
}

bool CLibraryDropTarget::OffersText(COleDataObject* data)
{
    return data && (data->IsDataAvailable(CF_TEXT) || data->IsDataAvailable(CF_UNICODETEXT));
}

DROPEFFECT CLibraryDropTarget::OnDragEnter(CWnd* wnd, COleDataObject* data, DWORD, CPoint)
{
    DROPEFFECT effect = DROPEFFECT_NONE;
    // Objects are tested before text, so a drag that carries both is copied, not moved.
    if (OffersObjects(data))
        effect = DROPEFFECT_COPY;
    else if (OffersText(data))
        effect = DROPEFFECT_MOVE;
    accepting = effect != DROPEFFECT_NONE;
    if (accepting && wnd) wnd->SetFocus();
    return effect;
}

void CLibraryDropTarget::OnDragLeave(CWnd*) { accepting = 0; }
