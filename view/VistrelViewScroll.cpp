// CVistrelView: the scroll sizes of the canvas or of the history grid, the
// frame-size status, and following a refitted canvas.

#include "view/VistrelView.h"

#include "document/DocumentApplicationServices.h"
#include "document/DocumentServices.h"
#include "document/DocumentShellServices.h"
#include "document/VistrelDoc.h"
#include "view/CaptureHistoryGrid.h"

#include <algorithm>

namespace {

struct NamedFrame {
    int width;
    int height;
    const char16_t* name;
};

// Video frame sizes named in the status bar. 16:9 PAL is 1023 wide, as the
// status has always shown it.
constexpr NamedFrame kNamedFrames[] = {
    {854, 480, u"16:9"}, {720, 540, u"4:3"},     {720, 480, u"NTSC"},
    {720, 576, u"PAL"},  {768, 576, u"4:3 PAL"}, {1023, 576, u"16:9 PAL"},
};

constexpr int kFrameSizePane = 3;

}  // namespace

// Outside edit mode a shown history grid sets the size, in whole cells: 4 columns and 3 rows give
// 4 by 3 cells. Otherwise the canvas does, and without a document the size is 0 by 0.
void CVistrelView::UpdateScrollSizes()
{
    CVistrelDoc* doc = GetDocument();
    CSize size(0, 0);
    if (doc && !doc->EditMode && historyGrid->Shown()) {
        CRect client;
        if (m_hWnd)
            GetClientRect(&client);
        const int columns = HistoryColumns(client.Width());
        const int rows =
            HistoryRows(static_cast<int>(GetDocumentServices().application->RecentCaptures().GetCount()), columns);
        size = CSize(columns * CaptureHistoryGrid::kCell, rows * CaptureHistoryGrid::kCell);
    } else if (doc) {
        size = doc->GetCanvasSize();
    }
    SetLogicalSizes(MM_ANISOTROPIC, size);
}

// A name needs an exact match of both sides: 720 x 576 gives "PAL", while 720 x 500 is written out
// as "720 x 500".
CString CVistrelView::FrameSizeText(CSize size)
{
    for (const NamedFrame& frame : kNamedFrames) {
        if (frame.width == size.cx && frame.height == size.cy)
            return CString(frame.name);
    }
    CString text;
    text.Format(u"%d x %d", static_cast<int>(size.cx), static_cast<int>(size.cy));
    return text;
}

void CVistrelView::ShowFrameSizeStatus()
{
    if (const CVistrelDoc* doc = GetDocument())
        GetDocumentServices().shell->SetStatusPaneText(kFrameSizePane, FrameSizeText(doc->GetCanvasSize()));
}

// Does nothing more when the fit reports no change.
void CVistrelView::RefitCanvas()
{
    CVistrelDoc* doc = GetDocument();
    if (!doc || !doc->FitCanvasToObjects())
        return;
    ShowFrameSizeStatus();
    // The new sizes must be in place before the scroll bars are worked out from them. The back
    // buffer goes as well, since it was made for the former canvas.
    UpdateScrollSizes();
    RecalcScrollBars();
    rebuildBackBuffer = 1;
    backBuffer.reset();
    ApplyZoomAround(nullptr);
    if (m_hWnd)
        Invalidate(TRUE);
}

void CVistrelView::EditGuidelines()
{
    if (CVistrelDoc* doc = GetDocument())
        doc->EditGuidelines();
}
