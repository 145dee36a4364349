// CVistrelView: the "Place Inside" command, which starts tool mode 38's
// rubber line from the selection, and the line's band. The mouse's part is
// PlaceInsideTool (view/tools/).

#include "view/VistrelView.h"

#include "view/BandDC.h"

#include "document/DocumentServices.h"
#include "document/DocumentShellServices.h"
#include "document/VistrelDoc.h"
#include "platform/framework/Constants.h"

#include <algorithm>
#include <cmath>

namespace {

// Starts a rubber line at the centre of the selection and draws it with an arrowhead at the
// pointer. OnPlaceInside switches the tool mode, clears the previous drag and stores the centre as
// the line's single point. DrawReverseArrowBand uses that point as the fixed end and draws nothing
// unless exactly one is stored.
constexpr int kPlaceInsideTool = 38;
constexpr int kObjectPane = 0;
constexpr int kArrowLength = 12;
constexpr double kArrowSpread = 0.25;
constexpr COLORREF kBandColour = 0xFF8000;

}  // namespace

void CVistrelView::DrawReverseArrowBand(CPoint m)
{
    if (!m_hWnd || drag.linePointCount != 1) return;
    const CPoint p0 = drag.linePoints[0];
    // The arrow's tip is at the pointer, its wings point back to the start.
    const double theta = std::atan2(double(m.y - p0.y), double(p0.x - m.x)) + kObjectAnglePi / 2;
    // With the start at (0,0) and the pointer at (100,0), theta is three quarters of a turn and
    // this wing ends at (88,2).
    const CPoint w1(static_cast<int>(m.x + kArrowLength * std::sin(theta + kArrowSpread)),
                    static_cast<int>(m.y + kArrowLength * std::cos(theta + kArrowSpread)));
    const CPoint a(static_cast<int>(m.x + kArrowLength * std::sin(theta)),
                   static_cast<int>(m.y + kArrowLength * std::cos(theta)));
    // Mirrors the first wing through the point 12 units back on the shaft: (88,0) in that example,
    // which gives (88,-2).
    const CPoint w2(2 * a.x - w1.x, 2 * a.y - w1.y);
    {
        BandDC band(*this, PS_SOLID);
        CPen pen;
        pen.CreatePen(PS_SOLID, 1, kBandColour);
        band.dc.SelectObject(&pen);
        const POINT wings[3] = {w1, m, w2};
        band.dc.Polyline(wings, 3);
    }
    BandDC shaft(*this, PS_DOT);
    CPen dotted;
    dotted.CreatePen(PS_DOT, 1, kBandColour);
    shaft.dc.SelectObject(&dotted);
    shaft.dc.MoveTo(m);
    shaft.dc.LineTo(p0);
}

void CVistrelView::OnPlaceInside()
{
    drag.toolMode = kPlaceInsideTool;
    drag.toolStep = 0;
    UpdateToolCursor();
    EndDrag();
    drag.dragState = 0;
    // Cleared first, so with nothing selected the tool is active but no line is drawn.
    drag.linePointCount = 0;
    drag.placeTarget = nullptr;
    if (!selectedObjects.empty()) {
        CRect bounds = GetSelectionRect(false);
        bounds.InflateRect(4, 4);
        const CPoint centre = bounds.CenterPoint();
        drag.dragAnchor = centre;
        drag.linePoints[0] = centre;
        drag.linePointCount = 1;
        drag.rubberRect.SetRect(centre.x, centre.y, centre.x, centre.y);
        DrawReverseArrowBand(centre);
        BeginDrag();
    } else {
        SetCurrentObject(nullptr);
    }
    GetDocumentServices().shell->SetStatusPaneText(kObjectPane, CString(u"Move Bitmap inside object"));
}
