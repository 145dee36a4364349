// The grid of recent captures (CaptureHistoryGrid.h).

#include "view/CaptureHistoryGrid.h"

#include "document/DocumentApplicationServices.h"
#include "document/DocumentServices.h"
#include "platform/framework/File.h"
#include "platform/gdi/DC.h"
#include "platform/windowing/DesktopShade.h"
#include "platform/windowing/MessageBox.h"
#include "raster/ISImageEx.h"
#include "view/VistrelView.h"

#include <algorithm>
#include <cstdio>

namespace {

// Ten units less than kCell, so neighbouring frames keep a gap of ten units of ground between
// them.
constexpr int kHistoryPicture = 120;
constexpr size_t kHistoryCacheLimit = 100;

// The file's name: what follows the last separator of either kind.
CString FileNameOf(const CString& path)
{
    // A path without a separator gives -1 from both searches, so the cut lands at 0 and the whole
    // path comes back as the name.
    const int cut = std::max(path.ReverseFind(u'\\'), path.ReverseFind(u'/'));
    return path.Mid(cut + 1);
}

}  // namespace

// These four are defined here because the header only forward-declares CISImageEx, and a
// unique_ptr needs the complete type to destroy what it owns.
CHistoryThumb::CHistoryThumb() = default;
CHistoryThumb::~CHistoryThumb() = default;
CHistoryThumb::CHistoryThumb(CHistoryThumb&&) noexcept = default;
CHistoryThumb& CHistoryThumb::operator=(CHistoryThumb&&) noexcept = default;

void CaptureHistoryGrid::Toggle()
{
    // The thumbnails go in both directions: hiding frees their memory, and showing again loads the
    // files afresh.
    shown = !shown;
    FreeThumbs();
}

CHistoryThumb* CaptureHistoryGrid::FindThumb(const CString& path)
{
    // The pointer found refers into the vector, so adding, erasing or freeing thumbnails makes it
    // invalid.
    for (CHistoryThumb& thumb : thumbs)
        if (thumb.path == path) return &thumb;
    return nullptr;
}

void CaptureHistoryGrid::Draw(CDC* dc, const CRect& client, CFont* font)
{
    // The ground between the framed pictures on the desktop's palette, light or dark.
    dc->FillSolidRect(&client, CDesktopShade()(RGB(192, 192, 192)));
    CRect device;
    view.GetClientRect(&device);
    const int columns = CVistrelView::HistoryColumns(device.Width());
    // The list may change while the grid is drawn (a file that fails to load leaves it).
    CStringList& saved = GetDocumentServices().application->RecentCaptures();
    std::vector<CString> paths;
    for (POSITION pos = saved.GetHeadPosition(); pos;) paths.push_back(saved.GetNext(pos));
    const int n = static_cast<int>(paths.size());
    for (int i = 0; i < n; ++i) {
        // Cells fill row by row: with 4 columns, capture 5 falls in column 1 of row 1, at (130,
        // 130).
        const int x = kCell * (i % columns), y = kCell * (i / columns);
        CRect cell(x, y, x + kHistoryPicture, y + kHistoryPicture);
        // Cells outside the area being painted are skipped before DrawThumbnail, so a file is
        // loaded only once its cell comes into view.
        if (cell.bottom <= client.top || cell.top >= client.bottom) continue;
        dc->FillSolidRect(&cell, RGB(0, 0, 0));
        // Shrinking by one leaves the black fill visible as a thin frame. After the next shrink by
        // 2 and the 25 taken off the bottom, the 120-unit cell leaves 114 x 89 for the picture.
        cell.DeflateRect(1, 1);
        const bool hovered = cell.PtInRect(mousePoint) != FALSE;
        dc->FillSolidRect(&cell, hovered ? RGB(255, 128, 128) : RGB(255, 255, 255));
        if (hovered) hoveredPath = paths[static_cast<size_t>(i)];
        cell.DeflateRect(2, 2);
        cell.bottom -= 25;
        // A failed load has just taken an entry out of the list, so the positions computed from
        // the copied paths no longer hold. The pass stops here and the repaint requested by
        // DrawThumbnail lays the grid out anew.
        if (!DrawThumbnail(dc, paths[static_cast<size_t>(i)], cell, font)) return;
    }
}

int CaptureHistoryGrid::DrawThumbnail(CDC* dc, const CString& path, const CRect& area, CFont* font)
{
    CHistoryThumb* thumb = FindThumb(path);
    if (!thumb) {
        CHistoryThumb record;
        record.image = std::make_unique<CISImageEx>();
        record.path = path;
        record.image->SetPreviewSize(area.Width(), area.Height());
        // The record joins the cache only after a successful load; on failure it dies here with
        // its image.
        if (record.image->LoadFile(path, IS_TYPE_UNKNOWN) != 0 || record.image->IsEmpty()) {
            view.RemoveRecentCapture(path);
            view.Invalidate(TRUE);
            return 0;
        }
        const CSize loaded = record.image->GetSize();
        // Fits the picture to the width first, then to the height if it is still too tall. In a
        // 114 x 89 area, 800 x 600 becomes 114 x 85, while 600 x 800 would be 152 high and so
        // becomes 66 x 89.
        const double aspect = loaded.cy > 0 ? double(loaded.cx) / loaded.cy : 1.0;
        int width = area.Width();
        int height = static_cast<int>(area.Width() / aspect);
        if (height > area.Height()) {
            height = area.Height();
            width = static_cast<int>(area.Height() * aspect);
        }
        // A very flat or narrow picture can round down to 0 on one side; one pixel is the least
        // that is kept.
        record.image->Resize(CSize(std::max(width, 1), std::max(height, 1)), 0, false);
        thumbs.push_back(std::move(record));
        // The thumbnail loaded longest ago goes first. The pointer to the new one is taken only
        // afterwards, since erasing at the front moves the remaining elements.
        if (thumbs.size() > kHistoryCacheLimit) thumbs.erase(thumbs.begin());
        thumb = &thumbs.back();
    }
    const CSize size = thumb->image->GetSize();
    const int saved = dc->SaveDC();
    dc->SetBkMode(TRANSPARENT);
    thumb->image->Draw(dc, CPoint(area.left + (area.Width() - size.cx) / 2, area.top + (area.Height() - size.cy) / 2));
    // The label reaches into the strip that Draw cut off below the picture: the dimensions on the
    // first line, the file name 12 units lower.
    CRect label(area.left + 2, area.bottom + 2, area.right - 2, area.bottom + 27);
    dc->SelectObject(font);
    char text[48];
    // The image itself has been resized to fit its cell, so GetSize would give the thumbnail's
    // dimensions here.
    std::snprintf(text, sizeof text, "%u x %u", thumb->image->loadedWidth, thumb->image->loadedHeight);
    dc->SetTextColor(RGB(128, 128, 128));
    dc->DrawText(CString::FromUtf8(text), &label, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    label.OffsetRect(0, 12);
    dc->SetTextColor(RGB(0, 0, 0));
    dc->DrawText(FileNameOf(path), &label, DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    dc->RestoreDC(saved);
    return 1;
}

void CaptureHistoryGrid::DeleteHovered()
{
    if (!shown || hoveredPath.IsEmpty()) return;
    // A copy, because the grid may be painted while the message box is open, and painting can
    // assign hoveredPath.
    const CString path = hoveredPath;
    if (AfxMessageBox(CString(u"Delete the file \n") + path, MB_YESNO) != IDYES) return;
    try {
        CFile::Remove(path);
    } catch (CFileException* e) {
        // A file already gone leaves the list all the same; one that stays, stays listed.
        const bool gone = e->m_cause == CFileException::fileNotFound;
        // Framework exceptions are caught by pointer and freed with Delete, so the cause has to be
        // read before this.
        e->Delete();
        if (!gone) {
            AfxMessageBox(CString(u"The file could not be deleted:\n") + path, MB_OK | MB_ICONERROR);
            return;
        }
    }
    view.RemoveSavedCapture(path);
    FreeThumbs();
    view.UpdateScrollSizes();
    hoveredPath.Empty();
    // Cells start at (0, 0), so this point lies in none of them: the next paint marks nothing
    // until the position is set again, and a second Delete stops at the empty path.
    mousePoint = CPoint(-1, -1);
    if (view.m_hWnd) view.Invalidate(FALSE);
}
