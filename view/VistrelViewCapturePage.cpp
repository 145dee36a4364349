// CVistrelView: painting in capture mode. The output image when there is
// one; else the start page with the capture hot-keys as key caps and its two
// buttons; or, on "History...", a grid of the recent captures, whose
// thumbnails are loaded once and kept (at most 100).

#include "view/VistrelView.h"

#include "view/CaptureHistoryGrid.h"

#include "controls/RulerBar.h"
#include "document/DocumentApplicationServices.h"
#include "document/DocumentServices.h"
#include "document/VistrelDoc.h"
#include "platform/gdi/DC.h"
#include "platform/windowing/DesktopShade.h"
#include "platform/windowing/FrameWnd.h"
#include "platform/windowing/SystemMetrics.h"
#include "platform/windowing/WinApp.h"
#include "platform/windowing/WindowApi.h"
#include "view/StartPageLayout.h"
#include "view/ViewApplicationServices.h"
#include "view/ViewArtwork.h"
#include "view/ViewFrameServices.h"
#include "view/ViewServices.h"

#include <algorithm>
#include <cstdio>

namespace {

bool ClosesToTray()
{
    const int closeToTray = GetViewServices().frame->CloseToTray();
    if (closeToTray >= 0)
        return closeToTray != 0;
    CWinApp* app = AfxGetApp();
    return !app || app->GetProfileInt(u"Settings", u"CloseTray", 1) != 0;
}

// A push button in the palette's button colours.
void DrawButton(CDC* dc, const CRect& r, LPCTSTR text)
{
    dc->FillSolidRect(&r, GetSysColor(COLOR_3DLIGHT));
    dc->Draw3dRect(&r, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNSHADOW));
    CRect inside(r);
    dc->SetTextColor(GetSysColor(COLOR_BTNTEXT));
    dc->DrawText(text, -1, &inside, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

}  // namespace

void CVistrelView::RemoveSavedCapture(const CString& path)
{
    CStringList& saved = GetDocumentServices().application->RecentCaptures();
    if (POSITION pos = saved.Find(path))
        saved.RemoveAt(pos);
}

void CVistrelView::RemoveRecentCapture(const CString& path)
{
    RemoveSavedCapture(path);
}

void CVistrelView::DrawCaptureMode(CDC* dc)
{
    // No wheel over the capture page or the captured picture.
    SyncColorWheel(false);
    const CRect client = ClientCanvasRect(dc);
    CVistrelDoc* doc = GetDocument();
    if (historyGrid->Shown()) {
        historyGrid->Draw(dc, client, &uiFont);
    } else if (doc->HasOutputImage()) {
        // The grey around the picture on the desktop's palette, light or dark.
        dc->FillSolidRect(&client, CDesktopShade()(RGB(208, 208, 208)));
        doc->DrawOutputImage(dc, CPoint(0, 0), CRect(0, 0, doc->GetOutputWidth(), doc->GetOutputHeight()));
    } else {
        DrawStartPage(dc, client);
    }
}

void CVistrelView::DrawBitmapResource(CDC* dc, int x, int y, int id)
{
    DrawViewArtwork(dc, x, y, static_cast<UINT>(id));
}

void CVistrelView::DrawStartPage(CDC* dc, const CRect& client)
{
    // The page takes the desktop palette's window colours, light or dark.
    dc->FillSolidRect(&client, GetSysColor(COLOR_3DFACE));
    startPage = CStartPageLayout();
    IViewApplicationServices& app = *GetViewServices().application;
    if (app.StartPageHelp() == 0)
        return;
    const int saved = dc->SaveDC();
    dc->SetTextColor(GetSysColor(COLOR_BTNTEXT));
    dc->SetBkMode(TRANSPARENT);
    CString hotKeys[CStartPageLayout::kRows];
    for (int k = 0; k < CStartPageLayout::kRows; ++k) hotKeys[k] = app.HotKeyText(k);
    const bool toTray = ClosesToTray();
    CStartPageLayout& layout = startPage;
    layout.LayOut(dc, &uiFont, client, hotKeys, toTray);
    if (!layout.capturePicture.IsRectEmpty())
        DrawBitmapResource(dc, layout.capturePicture.left, layout.capturePicture.top, IDB_START_CAPTURE);
    for (int k = 0; k < CStartPageLayout::kRows; ++k) {
        CRect label = layout.labels[k];
        dc->DrawText(CStartPageLayout::kRowLabels[k], -1, &label, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        DrawHotKeyCaps(dc, layout.caps[k].left, layout.caps[k].top, hotKeys[k]);
    }
    CFont* oldFont = dc->SelectObject(&uiFont);
    CRect hint = layout.hotKeyHint;
    dc->DrawText(CStartPageLayout::kHotKeyHint, -1, &hint, DT_WORDBREAK | DT_NOPREFIX);
    hotKeyButtonRect = layout.hotKeyButton;
    DrawButton(dc, hotKeyButtonRect, CStartPageLayout::kHotKeyButton);
    if (!layout.trayPicture.IsRectEmpty())
        DrawBitmapResource(dc, layout.trayPicture.left, layout.trayPicture.top, IDB_START_TRAY);
    CRect note = layout.closingNote;
    dc->DrawText(CStartPageLayout::ClosingNote(toTray, hotKeys[CStartPageLayout::kRows - 1]), &note,
                 DT_WORDBREAK | DT_NOPREFIX);
    startupButtonRect = layout.startupButton;
    DrawButton(dc, startupButtonRect, CStartPageLayout::kStartupButton);
    dc->SelectObject(oldFont);
    dc->RestoreDC(saved);
}

void CVistrelView::ShowRulersForMode()
{
    CFrameWnd* frame = m_hWnd ? GetParentFrame() : nullptr;
    CVistrelDoc* doc = GetDocument();
    if (!frame || !doc) return;
    const bool shown = doc->EditMode != 0;
    bool changed = false;
    for (HWND child = ::GetWindow(frame->m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        CWnd* window = CWnd::FromHandlePermanent(child);
        if (!dynamic_cast<CRulerBase*>(window) || ((window->GetStyle() & WS_VISIBLE) != 0) == shown) continue;
        window->ShowWindow(shown ? SW_SHOWNA : SW_HIDE);
        changed = true;
    }
    if (changed) frame->RecalcLayout();
}

void CVistrelView::DrawHotKeyCaps(CDC* dc, int x, int y, const CString& hotKey)
{
    const int saved = dc->SaveDC();
    dc->SetBkMode(TRANSPARENT);
    const CHotKeyCaps caps(hotKey);
    for (const CHotKeyCaps::Picture& picture : caps.modifiers)
        DrawBitmapResource(dc, x + picture.x, y, static_cast<int>(picture.id));
    if (caps.keyCap) DrawBitmapResource(dc, x + caps.keyBox.left, y, IDB_KEYCAP);
    // On a cap the key reads dark on its light face; without one in the page's text colour.
    dc->SetTextColor(caps.keyCap ? RGB(40, 40, 48) : GetSysColor(COLOR_BTNTEXT));
    CRect box = caps.keyBox;
    box.OffsetRect(x, y);
    dc->DrawText(caps.key, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    dc->RestoreDC(saved);
}

int CVistrelView::HistoryColumns(int clientWidth) { return std::max(clientWidth / CaptureHistoryGrid::kCell - 1, 1); }

int CVistrelView::HistoryRows(int captures, int columns)
{
    return std::max(captures / std::max(columns, 1) + 1, 1);
}

CHistoryThumb* CVistrelView::FindHistoryThumb(const CString& path) { return historyGrid->FindThumb(path); }

void CVistrelView::FreeHistoryThumbs() { historyGrid->FreeThumbs(); }

// Kept though nothing calls it: the grid draws its own cells; this draws one for the view.
int CVistrelView::DrawHistoryThumbnail(CDC* dc, const CString& path, const CRect& area)
{
    return historyGrid->DrawThumbnail(dc, path, area, &uiFont);
}
