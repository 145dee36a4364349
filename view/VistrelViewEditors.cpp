// CVistrelView: the on-canvas editors of the current object: the dials and
// sliders of lens-flare, sparkle and lens objects, the light editor, the
// transparency gradient's handles and the perspective editor.
// Each lays out the handle rectangles (canvas units) the mouse hit-tests and
// grows currentBounds by what it drew, so that the next partial repaint
// covers it.

#include "view/VistrelView.h"
#include "platform/framework/Constants.h"
#include "view/tools/EditorHandles.h"

#include "document/VistrelDoc.h"
#include "platform/gdi/DC.h"
#include "platform/windowing/PaintDC.h"

#include <algorithm>
#include <cmath>

namespace {

// COLORREF keeps red in the low byte and blue in the high one, so 0x0000FF is red, 0x00C0FF is
// orange and 0xFF0000 is pure blue.
constexpr COLORREF kGrey = 0x808080;
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kOrange = 0x00C0FF;
constexpr COLORREF kLightBlue = 0xFFC000;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlack = 0x000000;
constexpr COLORREF kPerspectiveFrame = 0xFF0000;
// A light whose position is this far out has none.
constexpr int kNoPosition = 5000;
constexpr int kAmbientLight = 0;
constexpr int kDirectionalLight = 1;
constexpr int kPointLight = 2;
constexpr int kSpotLight = 3;

// The cast drops the fraction toward zero, 3.9 to 3 and -3.9 to -3; the handle positions here rely
// on this rather than on rounding.
int Truncated(double v)
{
    return static_cast<int>(v);
}

// The far edges are the near edges plus size, so an odd size keeps its full width: size 5 around x
// = 100 gives 98 to 103, not 98 to 102.
CRect SquareAround(CPoint p, int size)
{
    return CRect(p.x - size / 2, p.y - size / 2, p.x - size / 2 + size, p.y - size / 2 + size);
}

void Circle(CDC& dc, CPoint c, int radius)
{
    dc.Ellipse(c.x - radius, c.y - radius, c.x + radius, c.y + radius);
}

// Saves the DC, selects a pen and no brush, restores all when it goes.
class EditorPen {
public:
    // SaveDC runs in the initializer list, before anything is selected, so the saved state is the
    // caller's. A rop of 0 leaves the drawing mode alone; the R2_ codes start at 1.
    EditorPen(CDC& dc, int style, COLORREF colour, int rop = 0) : dc(dc), saved(dc.SaveDC())
    {
        pen.CreatePen(style, 1, colour);
        dc.SelectObject(&pen);
        dc.SelectStockObject(NULL_BRUSH);
        if (rop)
            dc.SetROP2(rop);
    }
    // The destructor's body runs before the members die, so the pen is out of the DC by the time
    // CPen deletes it. Whatever else was selected or set since the constructor is undone too.
    ~EditorPen() { dc.RestoreDC(saved); }
    // A copy would restore the same saved state a second time.
    EditorPen(const EditorPen&) = delete;
    EditorPen& operator=(const EditorPen&) = delete;

private:
    CDC& dc;
    int saved;
    CPen pen;
};

}  // namespace

// Turns a value into a point on an arc and returns it, leaving the knob to the caller. The angle
// is 180 - (value / maximum * sweep + start) degrees: with start 90 and sweep 90, value 0 lies on
// the +y side of c and the maximum on the +x side. The value is not clamped, so one above maximum
// runs past the end of the arc.
CPoint CVistrelView::DrawDial(CDC* dc, const CString& label, CPoint c, int r, double value, double maximum,
                              double start, double sweep, BOOL ticks)
{
    // Keeps the division in pointAt defined.
    if (maximum == 0)
        maximum = 1;
    auto pointAt = [&](double v, int radius) {
        const double theta = (180.0 - (v / maximum * sweep + start)) * kObjectAnglePi / 180.0;
        return CPoint(Truncated(c.x + radius * std::cos(theta)), Truncated(c.y + radius * std::sin(theta)));
    };
    // Eleven ticks split the sweep into tenths, the even ones 15 long and the odd ones 10, all
    // starting on the arc.
    if (ticks) {
        for (int i = 0; i <= 10; ++i) {
            const double v = i * maximum / 10.0;
            dc->MoveTo(pointAt(v, r));
            dc->LineTo(pointAt(v, r + (i % 2 ? 10 : 15)));
        }
    }
    const CPoint knob = pointAt(value, r);
    // Callers pass an empty label unless this handle is the hit one. The text already holds its
    // number, hence -1.
    if (!label.IsEmpty())
        DrawValueLabel(dc, label, knob, -1);
    return knob;
}

// Runs from o toward smaller x or y: x0 and y0 are the gaps before the track starts, dx and dy its
// length, and a zero length switches that axis off. With y0 = 50, dy = 100 and value 10 of 20, the
// knob is 50 + 50 = 100 above o. As in DrawDial, the caller draws the knob.
CPoint CVistrelView::DrawSlider(CDC* dc, const CString& label, CPoint o, double value, double maximum, int x0,
                                int dx, int y0, int dy)
{
    if (maximum == 0)
        maximum = 1;
    dc->MoveTo(o.x - x0, o.y - y0);
    dc->LineTo(o.x - (x0 + dx), o.y - (y0 + dy));
    for (int i = 0; i <= 10; ++i) {
        const double t = i / 10.0;
        const int cx = o.x - (dx != 0 ? Truncated(t * dx + x0) : 0);
        const int cy = o.y - (dy != 0 ? Truncated(t * dy + y0) : 0);
        const int reach = i % 2 ? 4 : 8;
        if (dy != 0) {
            dc->MoveTo(cx - reach, cy);
            dc->LineTo(cx + reach, cy);
        }
        if (dx != 0) {
            dc->MoveTo(cx, cy - reach);
            dc->LineTo(cx, cy + reach);
        }
    }
    const CPoint knob(o.x - (dx > 0 ? Truncated(value / maximum * dx + x0) : 0),
                      o.y - (dy > 0 ? Truncated(value / maximum * dy + y0) : 0));
    // Unlike the dial, the slider adds its own number, the value as a percentage of maximum.
    if (!label.IsEmpty())
        DrawValueLabel(dc, label, knob, Truncated(value / maximum * 100));
    return knob;
}

// Puts the text on a white box up and to the right of p, clear of the knob drawn there. A negative
// number means the text stands alone.
void CVistrelView::DrawValueLabel(CDC* dc, const CString& text, CPoint p, int number)
{
    CString shown = text;
    if (number >= 0)
        shown.Format(u"%s %d", static_cast<LPCTSTR>(text), number);
    const int saved = dc->SaveDC();
    // The font has to be selected before GetTextExtent, or the box would be sized for another one.
    if (uiFont.GetSafeHandle())
        dc->SelectObject(&uiFont);
    dc->SetBkMode(OPAQUE);
    dc->SetBkColor(kWhite);
    dc->SetTextColor(kBlack);
    const CSize extent = dc->GetTextExtent(shown);
    CRect box(p.x + 5, p.y - 2 * extent.cy, p.x + 10 + extent.cx, p.y);
    box.InflateRect(4, 0);
    dc->DrawText(shown, &box, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
    dc->SetBkMode(TRANSPARENT);
    dc->RestoreDC(saved);
}

// Paints an 11 by 11 black square with a 9 by 9 coloured centre and registers a 15 by 15 hit area,
// so that a near miss still grabs it. The handle is a number as compared with drag.hitHandle;
// HandleEntry turns it into the index in handleRects.
void CVistrelView::DrawKnob(CDC* dc, CPoint p, COLORREF colour, int handle)
{
    const CRect square(p.x - 5, p.y - 5, p.x + 6, p.y + 6);
    dc->FillSolidRect(&square, kBlack);
    CRect inside = square;
    inside.DeflateRect(1, 1);
    dc->FillSolidRect(&inside, colour);
    CRect hit = square;
    hit.InflateRect(2, 2);
    drag.handleRects[HandleEntry(handle)] = hit;
}

// Everything is measured from the outer width alone: the main circle has radius W / 2, and both
// sliders start at W / 4 and end at three quarters of W from the centre, beyond that circle.
void CVistrelView::DrawRaysEditor(CDC* dc, CDrawObject* object)
{
    if (!object)
        return;
    pendingRedraw.SetRectEmpty();
    // A slot that is not filled again below stays empty and so cannot be hit with a rectangle from
    // an earlier layout.
    for (int entry = 1; entry <= 8; ++entry) drag.handleRects[entry].SetRectEmpty();
    EditorPen pen(*dc, PS_SOLID, kGrey);
    const CRect outer = object->GetOuterRect();
    const CPoint c(outer.left + outer.Width() / 2, outer.top + outer.Height() / 2);
    const int W = outer.Width();
    const int r = W / 2;
    Circle(*dc, c, 4);
    Circle(*dc, c, r);

    // One handle shows both size and direction: its distance is the radius, its angle DropAngle.
    // Subtracting from 360 turns the angle the other way because y grows downward, so DropAngle 90
    // puts the handle straight above the centre.
    const double a = (360 - object->DropAngle) * kObjectAnglePi / 180.0;
    const CPoint size(Truncated(c.x + r * std::cos(a)), Truncated(c.y + r * std::sin(a)));
    dc->MoveTo(c);
    dc->LineTo(size);
    DrawKnob(dc, size, kWhite, 8);
    if (drag.hitHandle == 8) DrawValueLabel(dc, u"Size", size, r);

    CString rays;
    // Maps the 0 to 100 offset to 4 to 28 rays for the label; an offset of 50 gives 50 / 25 * 6 +
    // 4 = 16.
    if (drag.hitHandle == 2) rays.Format(u"Nr. Rays %d", Truncated(object->DropOffset / 25.0 * 6 + 4));
    DrawKnob(dc, DrawDial(dc, rays, c, r, object->DropOffset, 100, 90, 90, TRUE), kRed, 2);

    const CPoint blur = DrawSlider(dc, drag.hitHandle == 3 ? CString(u"Ray Blur") : CString(), c, object->DropWidthD,
                                   20, 0, 0, W / 4, W / 2);
    // The circle passes through the blur knob, so it widens as the knob moves up the slider.
    const int blurRadius = Truncated(std::hypot(blur.x - c.x, blur.y - c.y));
    Circle(*dc, c, blurRadius);
    DrawKnob(dc, blur, kOrange, 3);

    const CPoint intensity = DrawSlider(dc, drag.hitHandle == 4 ? CString(u"Ray Intensity") : CString(), c,
                                        object->DropIntensity, 255, W / 4, W / 2, 0, 0);
    DrawKnob(dc, intensity, kLightBlue, 4);
    currentBounds |= object->GetRedrawRect();
}

// Two dials face each other on one circle, the offset on the right and the width on the left, with
// the intensity slider above the centre. EFF_DEFOCUS relabels the dials and adds an inner angle
// dial.
void CVistrelView::DrawLensEditor(CDC* dc, CDrawObject* object)
{
    if (!object)
        return;
    pendingRedraw.SetRectEmpty();
    for (int entry = 12; entry <= 15; ++entry) drag.handleRects[entry].SetRectEmpty();
    EditorPen pen(*dc, PS_SOLID, kGrey);
    const CRect outer = object->GetOuterRect();
    const int W = outer.Width(), H = outer.Height();
    const CPoint c(outer.left + W / 2, outer.top + H / 2);
    // 15 is the length of the long ticks, which therefore end at the edge of the shorter side: a
    // 300 by 200 object gets radius 85 and ticks out to 100.
    const int rho = std::min(W / 2, H / 2) - 15;
    const bool defocus = object->DropType == EFF_DEFOCUS;
    Circle(*dc, c, 4);
    Circle(*dc, c, rho);

    CString label;
    if (drag.hitHandle == 14) label.Format(defocus ? u"RGB Separation %d" : u"Magnification %d", object->DropOffset);
    DrawKnob(dc, DrawDial(dc, label, c, rho, object->DropOffset, 100, 135, 90, TRUE), kRed, 14);

    label.Empty();
    if (drag.hitHandle == 15) label.Format(defocus ? u"Blur %.1f" : u"Distortion %.1f", object->DropWidthD);
    // The full sweep stands for 6 with the effects from EFF_MAGNIF to EFF_MAGNIFREV and for 20
    // with the others. The test depends on those constants staying next to each other in order.
    const double most = object->DropType >= EFF_MAGNIF && object->DropType <= EFF_MAGNIFREV ? 6 : 20;
    DrawKnob(dc, DrawDial(dc, label, c, rho, object->DropWidthD, most, -45, 90, TRUE), kOrange, 15);

    // The track ends at H / 2 - 20 from the centre; for H = 200 it runs from 10 to 80, just inside
    // a circle of radius 85.
    const CPoint transparency = DrawSlider(dc, drag.hitHandle == 16 ? CString(u"Transparency") : CString(), c,
                                           object->DropIntensity, 255, 0, 0, 10, H / 2 - 30);
    DrawKnob(dc, transparency, kLightBlue, 16);

    if (defocus) {
        // The smaller radius keeps the angle knob off the two outer dials. With a sweep of 360
        // from 0, angle 0 points left, and 0 and 360 fall on the same spot.
        const int inner = Truncated(0.8 * rho);
        label.Empty();
        if (drag.hitHandle == 17) label.Format(u"Angle %d", object->DropAngle);
        const CPoint angle = DrawDial(dc, label, c, inner, object->DropAngle, 360, 0, 360, FALSE);
        Circle(*dc, c, inner);
        dc->MoveTo(c);
        dc->LineTo(angle);
        DrawKnob(dc, angle, kWhite, 17);
    }
    CRect reach = object->GetRedrawRect();
    // Labels and knobs can reach past the object, so each side grows by half the longer one: 200
    // by 100 becomes 400 by 300.
    const int grow = std::max(reach.Width() / 2, reach.Height() / 2);
    reach.InflateRect(grow, grow);
    currentBounds |= reach;
}

// Lays out handles for the light at drag.lightIndex. Entry 2, the point at the light's distance
// and azimuth, exists for directional, point and spot lights; a spot light uses all six entries, a
// point light adds only entry 4. An ambient light has nothing to place.
void CVistrelView::DrawLightEditor(CDC* dc, CDrawObject* object)
{
    if (!object)
        return;
    pendingRedraw.SetRectEmpty();
    const int count = object->GetLightCount();
    if (drag.lightIndex < 0 || count == 0) return;  // the node overlay without markers belongs to the path tools
    // An index past the end falls back to the last light: with 3 lights, 5 becomes 2.
    if (drag.lightIndex >= count) drag.lightIndex = count - 1;
    const int i = drag.lightIndex;
    CPoint P = object->GetLightPosition(i);
    if (P.x >= kNoPosition)
        return;
    const int type = Truncated(object->GetLightValue(i, u"TYPE"));
    if (type == kAmbientLight)
        return;
    const CRect outer = object->GetOuterRect();
    // Light positions are stored relative to the object's outer rectangle.
    P.Offset(outer.left, outer.top);
    // Azimuth is in radians and counts against the direction of canvas angles, where y grows
    // downward; a quarter turn puts the handle above P.
    const double alpha = 2 * kPi - object->GetLightValue(i, u"AZIM");
    const double elevation = object->GetLightValue(i, u"ELEV");
    double d = object->GetLightValue(i, u"DIST");
    // R2_NOTXORPEN combines the pen with what is beneath, so drawing the same shape again brings
    // the old pixels back.
    EditorPen grey(*dc, PS_SOLID, kGrey, R2_NOTXORPEN);
    CPen red;
    red.CreatePen(PS_DOT, 1, kRed);
    CPen solidGrey;
    solidGrey.CreatePen(PS_SOLID, 1, kGrey);
    for (int entry = 1; entry <= 6; ++entry) drag.handleRects[entry].SetRectEmpty();
    auto along = [&](double distance, double angle) {
        return CPoint(Truncated(P.x + distance * std::cos(angle)), Truncated(P.y + distance * std::sin(angle)));
    };

    // DIST is replaced here by half the object's extent in the light's direction: on a 400 by 300
    // object the handle is 200 away horizontally and 150 vertically.
    if (type == kDirectionalLight) {
        const int x = Truncated(std::cos(alpha) * outer.Width());
        const int y = Truncated(std::sin(alpha) * outer.Height());
        d = 0.5 * std::sqrt(static_cast<double>(x * x + y * y));
    }
    if (type == kSpotLight) {
        drag.handleRects[1] = SquareAround(P, 8);
        dc->Ellipse(&drag.handleRects[1]);
        Circle(*dc, P, Truncated(d));
    }
    const CPoint q = along(d, alpha);
    drag.handleRects[2] = SquareAround(q, 10);
    dc->Ellipse(&drag.handleRects[2]);
    // Enlarged only after drawing, so the hit area is a little bigger than the visible circle.
    drag.handleRects[2].InflateRect(1, 1);
    Circle(*dc, q, 10);
    int outerRadius = 10;

    if (type == kSpotLight) {
        // The 10 keeps the cone and focus handles off P when their values are 0. With d = 180,
        // CONE 0.5 and FOCUS 0.5, k is 60 and f is 40. Code that turns a dragged handle back into
        // a value has to invert the same formulas.
        const double k = d / 1.8 * object->GetLightValue(i, u"CONE") + 10;
        drag.handleRects[5] = SquareAround(along(k, alpha), 10);
        dc->Ellipse(&drag.handleRects[5]);
        Circle(*dc, P, Truncated(k));
        const double f = k * object->GetLightValue(i, u"FOCUS") + 10;
        // A quarter turn from the aim, so that it does not cover the cone handle, which lies along
        // it.
        drag.handleRects[6] = SquareAround(along(f, alpha + kPi / 2), 10);
        dc->Ellipse(&drag.handleRects[6]);
        dc->SelectObject(&red);
        Circle(*dc, P, Truncated(f));
        dc->SelectObject(&solidGrey);
        const CPoint back(Truncated(P.x - d), P.y);
        drag.handleRects[3] = SquareAround(back, 8);
        dc->Rectangle(&drag.handleRects[3]);
        // The elevation handle lies opposite the aim, 50 units out for each unit of ELEV.
        const CPoint elevated = along(50 * elevation, alpha + kObjectAnglePi);
        drag.handleRects[4] = SquareAround(elevated, 8);
        dc->Rectangle(&drag.handleRects[4]);
        dc->MoveTo(back);
        dc->LineTo(P);
        dc->LineTo(q);
        dc->SelectObject(&guidePen);
        dc->MoveTo(elevated);
        dc->LineTo(P);
    } else if (type == kPointLight) {
        Circle(*dc, q, 15);
        outerRadius = 15;
        // No elevation would put the handle at infinity.
        const double e = elevation == 0 ? 0.01 : elevation;
        // The handle moves inward as elevation rises: 110 from q at elevation 1, 60 at 2. The
        // substitute 0.01 puts it 10010 away.
        const double s = 100 / e + 10;
        drag.handleRects[4] = SquareAround(CPoint(Truncated(q.x + s), q.y), 8);
        dc->Rectangle(&drag.handleRects[4]);
        dc->SelectObject(&red);
        Circle(*dc, q, Truncated(s));
        currentBounds |= drag.handleRects[1];
    }
    for (int entry = 1; entry <= 6; ++entry)
        if (!drag.handleRects[entry].IsRectEmpty()) currentBounds |= drag.handleRects[entry];
    currentBounds |= CRect(q.x - outerRadius, q.y - outerRadius, q.x + outerRadius, q.y + outerRadius);
}

// A negative index only reselects the current object and keeps the light, tool mode and page as
// they are. Without a current object, a selection takes the new index and waits for the repaint.
void CVistrelView::SelectLight(int index)
{
    if (currentObject) {
        if (index >= 0) {
            drag.lightIndex = index;
            drag.toolMode = 27;
            drag.selectorPage = 0;
            SetCurrentObject(currentObject);
            if (m_hWnd) {
                // The overlay is drawn at once, outside a paint; OnPrepareDC gives this DC the
                // view's mapping so that canvas units land where a paint would put them.
                CClientDC dc(this);
                OnPrepareDC(&dc);
                DrawToolOverlay(&dc);
            }
        } else {
            SetCurrentObject(currentObject);
        }
        UpdatePanes();
    } else if (!selectedObjects.empty() && index >= 0) {
        drag.lightIndex = index;
        drag.toolMode = 27;
        drag.selectorPage = 0;
        if (m_hWnd)
            Invalidate(TRUE);
    }
}

void CVistrelView::DrawGradientHandles(CDC* dc, CDrawObject* object)
{
    if (!object)
        return;
    CRect start, end, middle;
    object->GetTransparencyGradientHandles(start, end, middle);
    if (start.IsRectEmpty() && end.IsRectEmpty())
        return;  // only the linear, radial and bilinear ramps have handles
    pendingRedraw.SetRectEmpty();
    for (int entry = 12; entry <= 15; ++entry) drag.handleRects[entry].SetRectEmpty();
    EditorPen pen(*dc, PS_DOT, kBlack, R2_NOTXORPEN);
    const CRect redraw = object->GetRedrawRect();
    if (drag.selectorPage == 0) dc->Rectangle(&redraw);
    gradientHandlesShown = 1;
    drag.handleRects[HandleEntry(14)] = start;
    drag.handleRects[HandleEntry(15)] = end;
    drag.handleRects[HandleEntry(16)] = middle;
    CPen solid;
    solid.CreatePen(PS_SOLID, 1, kBlack);
    dc->SelectObject(&solid);
    dc->MoveTo(start.left + 4, start.top + 4);
    dc->LineTo(end.left + 4, end.top + 4);
    // Under R2_NOTXORPEN black inverts what is beneath, which keeps the handles visible on dark
    // and light pictures alike. The start is round, the end and middle square, to tell them apart.
    dc->SelectStockObject(BLACK_BRUSH);
    dc->Rectangle(&end);
    dc->Rectangle(&middle);
    dc->Ellipse(&start);
    currentBounds |= redraw;
    currentBounds |= start;
    currentBounds |= end;
}

// Shows the four corners as handles in entries 1 to 4, corner k in entry k + 1, joined by the
// outline of the distorted shape.
void CVistrelView::DrawPerspectiveEditor(CDC* dc, CDrawObject* object)
{
    if (!object)
        return;
    pendingRedraw.SetRectEmpty();
    for (int entry = 1; entry <= 6; ++entry) drag.handleRects[entry].SetRectEmpty();
    EditorPen pen(*dc, PS_DOT, kPerspectiveFrame, R2_NOTXORPEN);
    const CRect redraw = object->GetRedrawRect();
    dc->Rectangle(&redraw);
    const CRect outer = object->GetOuterRect();
    CPoint corners[4];
    for (int k = 0; k < 4; ++k) {
        // Corners are fractions of the outer rectangle, the four x values first and the four y
        // values after them: 0.25 of a width of 200 from left 100 is 150.
        corners[k] = CPoint(Truncated(outer.left + outer.Width() * object->PerspectiveCorners[k]),
                            Truncated(outer.top + outer.Height() * object->PerspectiveCorners[4 + k]));
        drag.handleRects[k + 1] = SquareAround(corners[k], 8);
    }
    CPen black;
    black.CreatePen(PS_SOLID, 1, kBlack);
    dc->SelectObject(&black);
    // The corners are stored row by row, so the outline visits 0, 1, 3, 2; plain order would draw
    // crossing lines.
    const CPoint quad[5] = {corners[0], corners[1], corners[3], corners[2], corners[0]};
    dc->Polyline(quad, 5);
    dc->SelectStockObject(BLACK_BRUSH);
    currentBounds |= redraw;
    for (int k = 1; k <= 4; ++k) {
        dc->Rectangle(&drag.handleRects[k]);
        currentBounds |= drag.handleRects[k];
    }
}
