/*
 * Moves a document guideline with the pointer, storing its position at each move and showing it as
 * an inverting band. BeginGuideDrag sets the mode, from which the tool reads the direction, and
 * Start notes the index, old position and pointer. Release returns to mode 0 and repaints the
 * window.
 */
#include "view/tools/GuideTool.h"

#include "document/VistrelDoc.h"
#include "view/VistrelView.h"

namespace {

constexpr int kVerticalGuideDrag = 25;
constexpr int kHorizontalGuideDrag = 26;
// A guideline set this far out is deleted.
constexpr int kDeletedGuide = -5000;

}  // namespace

void BeginGuideDrag(CVistrelView& view, bool vertical, int index, CPoint anchor)
{
    ToolDragState& drag = view.Drag();
    // The mode comes first because Start calls Vertical, which reads it.
    drag.toolMode = vertical ? kVerticalGuideDrag : kHorizontalGuideDrag;
    dynamic_cast<GuideTool&>(view.CurrentTool()).Start(index, anchor);
}

bool GuideTool::Vertical() const { return drag.toolMode == kVerticalGuideDrag; }

void GuideTool::Start(int guide, CPoint anchor)
{
    index = guide;
    if (const CVistrelDoc* doc = view.GetDocument())
        startPosition = Vertical() ? doc->GetVerticalGuide(index) : doc->GetHorizontalGuide(index);
    bandHidden = true;
    last = anchor;
    view.UpdateToolCursor();
    view.BeginDrag();
}

void GuideTool::Move(const ToolInput& in)
{
    if (!drag.dragging) return;
    CVistrelDoc* doc = view.GetDocument();
    if (!doc) return;
    const bool vertical = Vertical();
    const int now = vertical ? in.canvas.x : in.canvas.y;
    const int before = vertical ? last.x : last.y;
    // Movement along the guideline changes nothing; drawing the band again at the same place would
    // only invert it away.
    if (now == before) return;
    // The second drawing at the old position erases the band, so last must hold the spot where it
    // was drawn.
    if (!bandHidden) view.DrawGuideBand(before, vertical);
    bandHidden = false;
    if (vertical)
        doc->SetVerticalGuide(index, now);
    else
        doc->SetHorizontalGuide(index, now);
    view.DrawGuideBand(now, vertical);
    last = in.canvas;
}

void GuideTool::Release(const ToolInput& in)
{
    if (!drag.dragging) return;
    CVistrelDoc* doc = view.GetDocument();
    // Read before the mode is cleared, after which Vertical would return false for either
    // direction.
    const bool vertical = Vertical();
    drag.toolMode = 0;
    drag.selectorPage = 0;
    view.EndDrag();
    CRect client;
    view.GetClientRect(&client);
    // Tested in window coordinates, not canvas ones, so zoom and scrolling do not affect what
    // counts as outside.
    if (doc && !client.PtInRect(in.client)) {
        if (vertical)
            doc->SetVerticalGuide(index, kDeletedGuide);
        else
            doc->SetHorizontalGuide(index, kDeletedGuide);
    }
    view.UpdateToolCursor();
    if (view.m_hWnd) view.Invalidate(TRUE);
}
