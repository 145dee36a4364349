// The envelope's handles on the node-editing overlay, drawn in the inverting
// not-XOR mode so that drawing them a second time erases them.
#include "objects/CurveMath.h"
#include "objects/Polynome.h"

#include "platform/gdi/Gdi.h"

#include <algorithm>

void CPolynome::DrawEnvelopeHandles(CDC* dc, int left, int top, int width, int height) const
{
    if (dc == nullptr) {
        return;
    }
    const int w = std::max(width, 1);
    const int h = std::max(height, 1);
    POINT p[kEnvelopePoints];
    for (int i = 0; i < kEnvelopePoints; ++i) {
        p[i] = {left + TruncToInt(w * envelope[i].x), top + TruncToInt(h * envelope[i].y)};
    }
    auto square = [&](int i) { dc->Rectangle(p[i].x - 3, p[i].y - 3, p[i].x + 3, p[i].y + 3); };
    auto line = [&](int from, int to) {
        dc->MoveTo(p[from]);
        dc->LineTo(p[to]);
    };

    const int saved = dc->SaveDC();
    {
        CPen blue(PS_SOLID, 1, RGB(0, 128, 255));
        CPen red(PS_SOLID, 1, RGB(255, 0, 0));
        CPen green(PS_SOLID, 1, RGB(0, 192, 0));
        dc->SetROP2(R2_NOTXORPEN);
        dc->SelectStockObject(NULL_BRUSH);

        dc->SelectObject(&blue);
        for (int corner : {0, 3, 4, 7}) {
            square(corner);
        }
        dc->SelectObject(&red);
        for (int control : {1, 2, 5, 6}) {
            square(control);
        }
        line(0, 1);
        line(2, 3);
        line(4, 5);
        line(6, 7);
        dc->SelectObject(&green);
        line(0, 4);
        line(3, 7);
        dc->PolyBezier(p, 4);
        dc->PolyBezier(p + 4, 4);
        // The pens must be deselected before they go.
        dc->RestoreDC(saved);
    }
}
