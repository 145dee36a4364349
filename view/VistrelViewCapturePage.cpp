// CVistrelView: painting in capture mode. The output image when there is
// one; else the start page with the capture hot-keys as key caps and its two
// buttons; or, on "History...", a grid of the recent captures, whose
// thumbnails are loaded once and kept (at most 100).

#include "view/VistrelView.h"

#include "document/DocumentApplication.h"
#include "document/VistrelDoc.h"
#include "platform/gdi/DC.h"
#include "platform/windowing/WinApp.h"
#include "raster/ISImageEx.h"
#include "view/ViewApplication.h"
#include "view/ViewArtwork.h"
#include "view/ViewFrameLink.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kHistoryCell = 130;
constexpr int kHistoryPicture = 120;
constexpr size_t kHistoryCacheLimit = 100;

const char16_t* const kHotKeyLabels[5] = {u"Region", u"Window", u"Full Screen", u"Repeat Last", u"Show Interface"};

bool ClosesToTray()
{
    const int closeToTray = GetViewFrameLink().CloseToTray();
    if (closeToTray >= 0)
        return closeToTray != 0;
    CWinApp* app = AfxGetApp();
    return !app || app->GetProfileInt(u"Settings", u"CloseTray", 1) != 0;
}

// The file's name: what follows the last separator of either kind.
CString FileNameOf(const CString& path)
{
    const int cut = std::max(path.ReverseFind(u'\\'), path.ReverseFind(u'/'));
    return path.Mid(cut + 1);
}

void DrawButton(CDC* dc, const CRect& r, LPCTSTR text)
{
    dc->FillSolidRect(&r, RGB(212, 228, 250));
    dc->Draw3dRect(&r, RGB(80, 80, 80), RGB(80, 80, 80));
    CRect inside(r);
    dc->DrawText(text, -1, &inside, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

}  // namespace

CHistoryThumb* CVistrelView::FindHistoryThumb(const CString& path)
{
    for (CHistoryThumb& thumb : historyThumbs)
        if (thumb.path == path)
            return &thumb;
    return nullptr;
}

void CVistrelView::FreeHistoryThumbs()
{
    historyThumbs.clear();
}

void CVistrelView::RemoveSavedCapture(const CString& path)
{
    CStringList& saved = GetDocumentApplication().RecentCaptures();
    if (POSITION pos = saved.Find(path))
        saved.RemoveAt(pos);
}

void CVistrelView::RemoveRecentCapture(const CString& path)
{
    RemoveSavedCapture(path);
}

void CVistrelView::DrawCaptureMode(CDC* dc)
{
    // The colour wheel is hidden here once its window exists.
    const CRect client = ClientCanvasRect(dc);
    CVistrelDoc* doc = GetDocument();
    if (showHistory) {
        DrawHistoryGrid(dc, client);
    } else if (doc->HasOutputImage()) {
        dc->FillSolidRect(&client, RGB(208, 208, 208));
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
    dc->FillSolidRect(&client, RGB(192, 192, 192));
    IViewApplication& app = GetViewApplication();
    if (app.StartPageHelp() == 0)
        return;
    const int saved = dc->SaveDC();
    dc->SetTextColor(RGB(0, 0, 0));
    dc->SetBkMode(TRANSPARENT);
    DrawBitmapResource(dc, client.right - 280, client.bottom - 280, IDB_START_CAPTURE);
    CRect r(client);
    r.left += 10;
    r.top += 20;
    const int capRow = client.top + 12;
    const CSize widest = dc->GetTextExtent(CString(u"Show Interface XXX"));
    const int line = std::max(40, static_cast<int>(widest.cy));
    const int capColumn = r.left + widest.cx;
    for (int k = 0; k < 5; ++k) {
        CRect row(r);
        row.OffsetRect(0, k * line);
        dc->DrawText(kHotKeyLabels[k], -1, &row, DT_SINGLELINE | DT_NOPREFIX);
        DrawHotKeyCaps(dc, capColumn, capRow + k * line, app.HotKeyText(k));
    }
    CFont* oldFont = dc->SelectObject(&uiFont);
    r.OffsetRect(0, 5 * line);
    dc->DrawText(u"To customize Hot-Keys, use menu 'Capture - Hot-Keys' or click here:", -1, &r,
                 DT_SINGLELINE | DT_NOPREFIX);
    hotKeyButtonRect.SetRect(r.left + 330, r.top - 5, r.left + 430, r.top + 15);
    DrawButton(dc, hotKeyButtonRect, u"Change Hot-Keys");
    CRect next(r);
    if (ClosesToTray()) {
        DrawBitmapResource(dc, r.left + 40, r.top + 30, IDB_START_TRAY);
        next.OffsetRect(0, 180);
        const CString showKey = app.HotKeyText(4);
        dc->DrawText(CString(u"Vistrel is currently set to hide in the system tray and you can open the interface by "
                             u"clicking on the icon or using Show Interface Hot-Key: ") +
                         showKey,
                     &next, DT_SINGLELINE | DT_NOPREFIX);
    } else {
        next.OffsetRect(0, 30);
        dc->DrawText(u"Vistrel is currently set to exit on close instead of hiding in the system tray (Change in menu "
                     u"'Settings-Start Up Settings')",
                     -1, &next, DT_SINGLELINE | DT_NOPREFIX);
    }
    next.OffsetRect(0, 40);
    startupButtonRect.SetRect(next.left, next.top - 5, next.left + 160, next.top + 15);
    DrawButton(dc, startupButtonRect, u"Change Start Up Options");
    dc->SelectObject(oldFont);
    dc->RestoreDC(saved);
}

void CVistrelView::DrawHotKeyCaps(CDC* dc, int x, int y, const CString& hotKey)
{
    const int saved = dc->SaveDC();
    dc->SetTextColor(RGB(0, 0, 0));
    dc->SetBkMode(TRANSPARENT);
    const struct {
        const char16_t* text;
        int picture;
        int advance;
    } modifiers[] = {{u"Ctrl + ", IDB_KEYCAP_CTRL, 70},
                     {u"Shift + ", IDB_KEYCAP_SHIFT, 70},
                     {u"Alt + ", IDB_KEYCAP_ALT, 53},
                     {u"Windows + ", IDB_KEYCAP_WINDOWS, 53}};
    for (const auto& modifier : modifiers) {
        if (hotKey.Find(modifier.text) >= 0) {
            DrawBitmapResource(dc, x, y, modifier.picture);
            x += modifier.advance;
        }
    }
    const int plus = hotKey.ReverseFind(u'+');
    CString key = plus >= 0 ? hotKey.Mid(plus + 1) : hotKey;
    if (key == u"Not assigned")
        key = u"None";
    CRect box;
    if (key.GetLength() < 4) {
        DrawBitmapResource(dc, x, y, IDB_KEYCAP);
        box.SetRect(x, y, x + 30, y + 30);
    } else {
        box.SetRect(x, y, x + 100, y + 30);
    }
    dc->DrawText(key, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    dc->RestoreDC(saved);
}

int CVistrelView::HistoryColumns(int clientWidth)
{
    return std::max(clientWidth / kHistoryCell - 1, 1);
}

int CVistrelView::HistoryRows(int captures, int columns)
{
    return std::max(captures / std::max(columns, 1) + 1, 1);
}

void CVistrelView::DrawHistoryGrid(CDC* dc, const CRect& client)
{
    dc->FillSolidRect(&client, RGB(192, 192, 192));
    CRect device;
    GetClientRect(&device);
    const int columns = HistoryColumns(device.Width());
    // The list may change while the grid is drawn (a file that fails to load leaves it).
    CStringList& saved = GetDocumentApplication().RecentCaptures();
    std::vector<CString> paths;
    for (POSITION pos = saved.GetHeadPosition(); pos;)
        paths.push_back(saved.GetNext(pos));
    const int n = static_cast<int>(paths.size());
    for (int i = 0; i < n; ++i) {
        const int x = kHistoryCell * (i % columns), y = kHistoryCell * (i / columns);
        CRect cell(x, y, x + kHistoryPicture, y + kHistoryPicture);
        if (cell.bottom <= client.top || cell.top >= client.bottom)
            continue;
        dc->FillSolidRect(&cell, RGB(0, 0, 0));
        cell.DeflateRect(1, 1);
        const bool hovered = cell.PtInRect(historyMousePoint) != FALSE;
        dc->FillSolidRect(&cell, hovered ? RGB(255, 128, 128) : RGB(255, 255, 255));
        if (hovered)
            historyPath = paths[static_cast<size_t>(i)];
        cell.DeflateRect(2, 2);
        cell.bottom -= 25;
        if (!DrawHistoryThumbnail(dc, paths[static_cast<size_t>(i)], cell))
            return;
    }
}

int CVistrelView::DrawHistoryThumbnail(CDC* dc, const CString& path, const CRect& area)
{
    CHistoryThumb* thumb = FindHistoryThumb(path);
    if (!thumb) {
        CHistoryThumb record;
        record.image = std::make_unique<CISImageEx>();
        record.path = path;
        record.image->SetPreviewSize(area.Width(), area.Height());
        if (record.image->LoadFile(path, IS_TYPE_UNKNOWN) != 0 || record.image->IsEmpty()) {
            RemoveRecentCapture(path);
            Invalidate(TRUE);
            return 0;
        }
        const CSize loaded = record.image->GetSize();
        const double aspect = loaded.cy > 0 ? double(loaded.cx) / loaded.cy : 1.0;
        int width = area.Width();
        int height = static_cast<int>(area.Width() / aspect);
        if (height > area.Height()) {
            height = area.Height();
            width = static_cast<int>(area.Height() * aspect);
        }
        record.image->Resize(CSize(std::max(width, 1), std::max(height, 1)), 0, false);
        historyThumbs.push_back(std::move(record));
        if (historyThumbs.size() > kHistoryCacheLimit)
            historyThumbs.erase(historyThumbs.begin());
        thumb = &historyThumbs.back();
    }
    const CSize size = thumb->image->GetSize();
    const int saved = dc->SaveDC();
    dc->SetBkMode(TRANSPARENT);
    thumb->image->Draw(dc, CPoint(area.left + (area.Width() - size.cx) / 2, area.top + (area.Height() - size.cy) / 2));
    CRect label(area.left + 2, area.bottom + 2, area.right - 2, area.bottom + 27);
    dc->SelectObject(&uiFont);
    char text[48];
    std::snprintf(text, sizeof text, "%u x %u", thumb->image->loadedWidth, thumb->image->loadedHeight);
    dc->SetTextColor(RGB(128, 128, 128));
    dc->DrawText(CString::FromUtf8(text), &label, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    label.OffsetRect(0, 12);
    dc->SetTextColor(RGB(0, 0, 0));
    dc->DrawText(FileNameOf(path), &label, DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    dc->RestoreDC(saved);
    return 1;
}
