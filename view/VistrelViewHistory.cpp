// CVistrelView: the history grid of recent captures, reopening one of them
// as the document's capture, and the screen recorder's hand-over.

#include "view/VistrelView.h"

#include "document/VistrelDoc.h"
#include "platform/windowing/WinApp.h"
#include "raster/ISImageEx.h"

#include <cstring>

void CVistrelView::ToggleHistory()
{
    showHistory = !showHistory;
    FreeHistoryThumbs();
    UpdateScrollSizes();
    if (showHistory && m_hWnd)
        ScrollToPosition(CPoint(GetScrollPosition().x, historyScrollPos));
    Invalidate(FALSE);
}

void CVistrelView::OpenRecentCapture()
{
    CVistrelDoc* doc = GetDocument();
    if (!doc || doc->EditMode || !showHistory || historyPath.IsEmpty())
        return;
    CISImageEx image;
    // A file that no longer loads leaves the document and the grid as they are.
    if (image.LoadFile(historyPath, IS_TYPE_UNKNOWN) != 0 || image.IsEmpty() || image.ConvertTo24() != 0)
        return;
    const CSize size = image.GetSize();
    const size_t rowBytes = size_t(size.cx) * 3;
    std::vector<BYTE> rgb(rowBytes * size_t(size.cy));
    for (int y = 0; y < size.cy; ++y)
        std::memcpy(rgb.data() + rowBytes * size_t(y), image.GetBits() + size_t(image.RowBytes()) * size_t(y),
                    rowBytes);
    image.FreeImage();
    doc->SetCaptureImage(rgb.data(), size.cx, size.cy);
    historyScrollPos = m_hWnd ? GetScrollPosition().y : historyScrollPos;
    ToggleHistory();
}

void CVistrelView::FinishRecording()
{
    // The recorder and its finishing dialog hand their frames over once they
    // exist; with no recorder open there is nothing to finish.
    if (!screenRecorder)
        return;
    if (CWnd* main = AfxGetMainWnd())
        main->ShowWindow(SW_RESTORE);
    screenRecorder.Reset();
}
