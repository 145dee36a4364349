// CVistrelView: the history grid of recent captures, reopening one of them
// as the document's capture, and the screen recorder's hand-over: its keys
// while it is open, its frames made into a frame file once it stopped.

#include "view/VistrelView.h"

#include "view/CaptureHistoryGrid.h"

#include "document/VistrelDoc.h"
#include "platform/framework/File.h"
#include "platform/windowing/MessageBox.h"
#include "platform/windowing/WinApp.h"
#include "raster/ISImageEx.h"
#include "view/RecorderHandOverServices.h"
#include "view/ViewServices.h"

#include <cstring>
#include <vector>

void CVistrelView::ToggleHistory()
{
    historyGrid->Toggle();
    UpdateScrollSizes();
    if (historyGrid->Shown() && m_hWnd) ScrollToPosition(CPoint(GetScrollPosition().x, historyGrid->ScrollPosition()));
    Invalidate(FALSE);
}

bool CVistrelView::ShowsHistory() const { return historyGrid->Shown(); }

bool CVistrelView::HistoryItemSelected() const { return !historyGrid->HoveredPath().IsEmpty(); }

void CVistrelView::OpenRecentCapture()
{
    CVistrelDoc* doc = GetDocument();
    const CString historyPath = historyGrid->HoveredPath();
    if (!doc || doc->EditMode || !historyGrid->Shown() || historyPath.IsEmpty()) return;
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
    if (m_hWnd) historyGrid->KeepScrollPosition(GetScrollPosition().y);
    ToggleHistory();
}

void CVistrelView::FinishRecording()
{
    if (!screenRecorder)
        return;
    if (CWnd* main = AfxGetMainWnd())
        main->ShowWindow(SW_RESTORE);
    IRecorderHandOverServices& handOver = *GetViewServices().recorderHandOver;
    const std::vector<CString> frames = handOver.FrameFiles(*screenRecorder.get());
    const int recorderRate = handOver.FrameRate(*screenRecorder.get());
    // The recorder goes before the dialog runs: its frames are files by now.
    screenRecorder.Reset();
    if (frames.empty())
        return;
    CVistrelDoc* doc = GetDocument();
    const CString frameFile = handOver.CreateFrameFile(frames, doc ? doc->Timeline.GetFPS() : 0, recorderRate);
    if (!frameFile.IsEmpty())
        InsertFbfObject(frameFile, 0);
}

void CVistrelView::ForwardRecorderCommand(int hotKeyId)
{
    if (screenRecorder) GetViewServices().recorderHandOver->SendCommand(*screenRecorder.get(), UINT(hotKeyId));
}
