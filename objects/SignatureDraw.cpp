/*
 * Implements the canvas window on which strokes are drawn, smoothed and shown. Points are stored
 * as fractions of the client area and turned into pixels for fitting and painting. A button press
 * opens a stroke and each move appends a line point; the release takes the raw points out,
 * simplifies them and puts the smoothed ones back behind the same start. Painting goes through a
 * zoomed memory buffer, with the blueprint under the strokes. PaintTo and RepaintSegment must
 * place points by the same AreaOf result, or the area invalidated during a drag would miss the
 * line.
 */
#include "objects/SignatureDraw.h"

#include "objects/CurveFit.h"
#include "objects/MemDCzoom.h"
#include "raster/LUTfunc.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int kResampleMode = 20;
constexpr int kTemplateContrast = 60;

// The closing kinds are drawn like the plain ones; nothing in this file adds a segment back to the
// start for them.
bool IsLine(BYTE type) { return type == STROKE_LINE || type == STROKE_LINE_CLOSE; }
bool IsCubic(BYTE type) { return type == STROKE_CUBIC || type == STROKE_CUBIC_CLOSE; }

// A stroke's records (from first to last, exclusive) in pixels, Bézier
// pieces flattened into straight segments.
std::vector<StrokePoint> FlattenStroke(const CStrokeList& list, int first, int last, int width, int height)
{
    std::vector<StrokePoint> line;
    auto pixel = [&](int i) { return list.GetPointPixel(i, width, height, 0, 0); };
    for (int i = first; i < last; ++i) {
        const BYTE type = BYTE(list.GetType(i));
        // The first record is taken whatever its kind, so a run that is not empty gives at least
        // one point. RelaxCurves relies on that when it reads line.front().
        if (i == first || IsLine(type)) {
            const CPoint p = pixel(i);
            line.push_back({double(p.x), double(p.y), type});
        } else if (IsCubic(type) && i + 2 < last) {
            // A cubic's start is not stored with it: it is the record just before, the end of the
            // previous piece.
            const POINT piece[4] = {pixel(i - 1), pixel(i), pixel(i + 1), pixel(i + 2)};
            const std::vector<POINT> flat = CStrokeList::Flatten(piece, 4);
            // Starts at 1 because the piece's first point is already the last one in the line.
            for (size_t k = 1; k < flat.size(); ++k)
                line.push_back({double(flat[k].x), double(flat[k].y), STROKE_LINE});
            // Together with the loop's own step this passes all three records of the cubic.
            i += 2;
        }
    }
    return line;
}

// The client rectangle in the buffer's zoomed coordinates, as CMemDCzoom scales it.
CRect Zoomed(const CRect& client)
{
    const double z = CSignatureDraw::kZoom;
    return CRect(static_cast<int>(client.left * z), static_cast<int>(client.top * z),
                 static_cast<int>(client.right * z), static_cast<int>(client.bottom * z));
}

// Where the strokes lie in the zoomed client area: a drawing area of the
// list's aspect (height over width), as wide or as high as fits, centred.
struct StrokeArea {
    int width, height, left, top;
};

// With a zoomed area of 1200 × 600, aspect 0.5 fills it exactly. Aspect 1 would need a height of
// 1200, so the area becomes 600 × 600 with left at 300.
StrokeArea AreaOf(const CRect& zoomed, double aspect)
{
    const int W = zoomed.Width(), H = zoomed.Height();
    int aw = W, ah = static_cast<int>(W * aspect);
    if (ah > H) {
        ah = H;
        aw = aspect != 0.0 ? static_cast<int>(H / aspect) : W;
    }
    return {aw, ah, zoomed.left + (W - aw) / 2, zoomed.top + (H - ah) / 2};
}

// The box of a run of points with room for the pen around it.
CRect PenBox(const POINT* points, int count)
{
    // Right and bottom lie one past the last pixel, so even a single point or a level line has a
    // box that Meets can hit. At least one point is required.
    CRect box(points[0].x, points[0].y, points[0].x + 1, points[0].y + 1);
    for (int i = 1; i < count; ++i) {
        box.left = std::min<int>(box.left, points[i].x);
        box.top = std::min<int>(box.top, points[i].y);
        box.right = std::max<int>(box.right, points[i].x + 1);
        box.bottom = std::max<int>(box.bottom, points[i].y + 1);
    }
    // Grows by the full pen width on each side, more than the half that a stroke spreads from its
    // centre line.
    box.InflateRect(CSignatureDraw::kPenWidth, CSignatureDraw::kPenWidth);
    return box;
}

// Edges are exclusive at the right and bottom, so two boxes that merely touch do not meet.
bool Meets(const CRect& a, const CRect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The part of a 24-bit picture at origin that falls into area, drawn there.
void DrawPictureInside(CDC& dc, const CISImageEx& picture, CPoint origin, const CRect& area)
{
    const CSize size = picture.GetSize();
    CRect part(origin, size);
    if (!part.IntersectRect(&part, &area))
        return;
    const int sx = part.left - origin.x, sy = part.top - origin.y;
    // A picture that lies wholly inside the area is drawn in one go, and so is one that is not
    // 24-bit, because the offset below counts three bytes a pixel.
    if (picture.bitCount != 24 || (sx == 0 && sy == 0 && part.Size() == size)) {
        picture.Draw(&dc, origin);
        return;
    }
    // Rows keep the picture's stride; only the part's pixels are converted.
    const BYTE* first = picture.GetBits() + size_t(sy) * picture.RowBytes() + size_t(sx) * 3;
    // The height passed is what remains from the moved start: a picture of 500 rows entered at row
    // 200 has 300 left.
    CISImageEx::DrawRGBClipped(dc.GetSafeHdc(), first, UINT(size.cx), UINT(size.cy - sy), part.left, part.top,
                               part.Width(), part.Height(), 0);
}

}  // namespace

BEGIN_MESSAGE_MAP(CSignatureDraw, CWnd)
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CSignatureDraw::~CSignatureDraw()
{
    // The window is closed while this object is still whole, since its messages are handled by
    // this class and not by the base.
    if (GetSafeHwnd())
        DestroyWindow();
}

BOOL CSignatureDraw::CreateOver(CWnd* dialog, CWnd* placeholder)
{
    if (!dialog || !placeholder)
        return FALSE;
    CRect rect;
    placeholder->GetWindowRect(&rect);
    // A child window is placed in its parent's client coordinates, while GetWindowRect gives
    // screen ones.
    dialog->ScreenToClient(&rect);
    if (!CWnd::Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, dialog, kControlId))
        return FALSE;
    // Has to follow the creation, because the aspect it sets comes from the size of the window.
    // The placeholder is hidden only once the canvas stands in its place.
    EraseAll();
    placeholder->ShowWindow(SW_HIDE);
    return TRUE;
}

void CSignatureDraw::EraseAll()
{
    Strokes.RemoveAll();
    int width = 0, height = 0;
    GetCanvasSize(width, height);
    // The aspect is taken anew only with an empty list: stored points are laid out by it, so
    // changing it under existing strokes would distort them.
    Strokes.SetAspect(width, height);
}

void CSignatureDraw::GetCanvasSize(int& width, int& height) const
{
    // Without a window the size is 0 × 0, which callers have to expect before they divide by it.
    CRect client(0, 0, 0, 0);
    if (GetSafeHwnd())
        GetClientRect(&client);
    width = client.Width();
    height = client.Height();
}

int CSignatureDraw::AddPoint(CPoint point, BYTE type)
{
    int width = 0, height = 0;
    GetCanvasSize(width, height);
    // On a canvas 600 wide, x = 150 is stored as 0.25. While the mouse is captured the point can
    // lie outside the client area, so fractions below 0 or above 1 occur and are kept.
    const double x = width > 0 ? double(point.x) / width : 0.0;
    const double y = height > 0 ? double(point.y) / height : 0.0;
    return Strokes.AddPoint(x, y, type);
}

void CSignatureDraw::SetBlueprint(const CISImageEx& picture)
{
    const CSize size = picture.GetSize();
    if (size.cy == 0 || size.cx == 0)
        return;
    int cw = 0, ch = 0;
    GetCanvasSize(cw, ch);
    const double ratio = double(size.cx) / size.cy;
    // The picture is fitted into twice the client size because it is drawn into the zoomed buffer.
    // On a 600 × 300 canvas a square picture first gets 1200 × 1200 and is then held to 600 × 600.
    int width = 2 * cw;
    int height = static_cast<int>(width / ratio);
    if (height > 2 * ch) {
        height = 2 * ch;
        width = static_cast<int>(height * ratio);
    }
    CISImageEx copy;
    if (width < 1 || height < 1 || copy.CopyFrom(picture) != 0 || copy.Resize(CSize(width, height), kResampleMode, false) != 0 ||
        copy.ConvertTo24() != 0)
        return;
    CLUTfunc lut;
    lut.SetBrightnessContrast(0, kTemplateContrast);
    const UINT rowBytes = copy.RowBytes();
    for (int y = 0; y < height; ++y) {
        BYTE* row = copy.GetBits() + size_t(y) * rowBytes;
        lut.ApplyToRGB24(row, width, 1);
        for (int x = 0; x < width; ++x, row += 3) {
            // After the contrast step each pixel becomes a pale tint by its mean: black turns into
            // the bytes 175, 183, 255 and white stays 255 throughout, so black strokes stand out
            // on top.
            const double v = ((row[0] + row[1] + row[2]) / 3) / 255.0;
            row[0] = BYTE((1 - v) * 175 + v * 255);
            row[1] = BYTE((1 - v) * 183 + v * 255);
            row[2] = 255;
        }
    }
    // The old blueprint is replaced only now, so a picture that failed to copy, resize or convert
    // leaves it in place.
    Blueprint.TakePixelsFrom(copy);
    Repaint();
}

void CSignatureDraw::RelaxCurves()
{
    if (Strokes.GetCount() < 2)
        return;
    int width = 0, height = 0;
    GetCanvasSize(width, height);
    if (width < 1 || height < 1)
        return;
    // The list is rebuilt in place, so the old records are read from a copy while the new ones are
    // added.
    CStrokeList copy;
    copy.CopyFrom(Strokes);
    Strokes.RemoveAll();
    const int count = copy.GetCount();
    for (int first = 0; first < count;) {
        // A stroke runs up to the next start record or the end of the list.
        int last = first + 1;
        while (last < count && copy.GetType(last) != STROKE_START)
            ++last;
        const std::vector<StrokePoint> line = FlattenStroke(copy, first, last, width, height);
        std::vector<StrokePoint> fitted;
        FitCurve(line, fitted, Smoothing);
        // The start is put back unchanged and the fit supplies only what follows it. A stroke of a
        // single point keeps just this record.
        Strokes.AddPoint(line.front().X / width, line.front().Y / height, STROKE_START);
        if (line.size() > 1) {
            for (const StrokePoint& p : fitted)
                Strokes.AddPoint(p.X / width, p.Y / height, p.Type);
        }
        first = last;
    }
    Repaint();
}

void CSignatureDraw::OnLButtonDown(UINT, CPoint point)
{
    if (!DrawingEnabled)
        return;
    Drawing = 1;
    // With the mouse captured, moves and the release still arrive here when the pointer leaves the
    // canvas; otherwise a stroke could stay open.
    SetCapture();
    // Remembers where the stroke begins in the list, so the release can replace exactly the
    // records after it.
    StrokeStart = AddPoint(point, STROKE_START);
}

void CSignatureDraw::OnMouseMove(UINT, CPoint point)
{
    if (!Drawing || !DrawingEnabled)
        return;
    RepaintSegment(AddPoint(point, STROKE_LINE));
}

void CSignatureDraw::OnLButtonUp(UINT, CPoint)
{
    if (!Drawing || !DrawingEnabled)
        return;
    // The capture and the drawing state are given up before the early returns below, so a release
    // ends the stroke even when there is nothing to smooth.
    ReleaseCapture();
    Drawing = 0;
    const int count = Strokes.GetCount();
    // A click without a move has left only the start record, and there is nothing to fit.
    if (StrokeStart < 0 || StrokeStart + 1 >= count)
        return;
    int width = 0, height = 0;
    GetCanvasSize(width, height);
    if (width < 1 || height < 1)
        return;
    std::vector<StrokePoint> points;
    for (int i = StrokeStart; i < count; ++i) {
        const StrokePoint* p = Strokes.GetRecord(i);
        points.push_back({p->X * width, p->Y * height, p->Type});
    }
    // The raw points are in the pixel copy by now, so everything after the start can go and the
    // start record itself stays in the list.
    Strokes.RemoveFrom(StrokeStart + 1);
    // Works in canvas pixels, so the tolerance is a distance on screen and does not stretch with
    // the canvas's proportions.
    SimplifyPolyline(points, kSimplifyTolerance);
    std::vector<StrokePoint> rest;
    if (AutoSmooth)
        FitCurve(points, rest, Smoothing);
    else
        rest.assign(points.begin() + 1, points.end());
    for (const StrokePoint& p : rest)
        Strokes.AddPoint(p.X / width, p.Y / height, p.Type);
    Repaint();
}

BOOL CSignatureDraw::OnEraseBkgnd(CDC*)
{
    // Claims the background as done: PaintTo fills the whole part itself, and a separate erase
    // would flicker.
    return TRUE;
}

void CSignatureDraw::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    PaintTo(&paint, client, paint.m_ps.rcPaint);
}

void CSignatureDraw::PaintTo(CDC* dc, const CRect& client)
{
    PaintTo(dc, client, client);
}

void CSignatureDraw::PaintTo(CDC* dc, const CRect& client, const CRect& part)
{
    CRect shown;
    if (!shown.IntersectRect(&client, &part))
        return;
    // The buffer keeps the whole canvas's coordinates, so each pixel of the
    // part comes out as a whole paint makes it; only the part is drawn.
    CRect zoomed = client;
    // The rectangle goes in as the client area and is read afterwards in the buffer's zoomed
    // coordinates.
    CMemDCzoom memory(dc, zoomed, kZoom, shown);
    const CRect area = memory.GetPart();
    const int W = zoomed.Width(), H = zoomed.Height();
    memory.FillSolidRect(&area, 0xFFFFFF);
    if (!Blueprint.IsEmpty()) {
        const CSize size = Blueprint.GetSize();
        DrawPictureInside(memory, Blueprint, CPoint(zoomed.left + (W - size.cx) / 2, zoomed.top + (H - size.cy) / 2),
                          area);
    }
    const int count = Strokes.GetCount();
    if (count == 0)
        return;
    CPen pen(PS_SOLID, kPenWidth, RGB(0, 0, 0));
    CPen* oldPen = memory.SelectObject(&pen);
    CGdiObject* oldBrush = memory.SelectStockObject(NULL_BRUSH);
    // Points are placed by the list's own aspect, so the drawing keeps its proportions when the
    // client area has others.
    const StrokeArea a = AreaOf(zoomed, Strokes.Aspect);
    auto at = [&](int i) { return Strokes.GetPointPixel(i, a.width, a.height, a.left, a.top); };
    for (int i = 0; i < count; ++i) {
        const BYTE type = BYTE(Strokes.GetType(i));
        if (type == STROKE_START) {
            memory.MoveTo(at(i));
        } else if (IsLine(type)) {
            // A segment wholly outside the part only moves the pen.
            const POINT ends[2] = {memory.GetCurrentPosition(), at(i)};
            if (Meets(PenBox(ends, 2), area))
                memory.LineTo(ends[1]);
            else
                memory.MoveTo(ends[1]);
        } else if (IsCubic(type) && i > 0) {
            // A cubic cut short at the end of the list has nothing to draw.
            if (i + 2 >= count)
                break;
            const POINT piece[4] = {at(i - 1), at(i), at(i + 1), at(i + 2)};
            // The curve keeps inside its control points' box.
            if (Meets(PenBox(piece, 4), area)) {
                const std::vector<POINT> flat = CStrokeList::Flatten(piece, 4);
                if (flat.size() > 1)
                    memory.Polyline(flat.data(), static_cast<int>(flat.size()));
            }
            // Polyline does not move the current position, so it is set to the curve's end by
            // hand; the next line segment starts from there.
            memory.MoveTo(piece[3]);
            i += 2;
        }
    }
    // The pen is destroyed before the buffer at the end of this method, and a GDI object must not
    // be deleted while it is still selected.
    memory.SelectObject(oldPen);
    memory.SelectObject(oldBrush);
}

void CSignatureDraw::Repaint()
{
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

void CSignatureDraw::RepaintSegment(int index)
{
    if (!GetSafeHwnd())
        return;
    // The first record, or a negative index, has no point before it to form a segment with, so the
    // whole canvas is repainted.
    if (index < 1) {
        Repaint();
        return;
    }
    CRect client;
    GetClientRect(&client);
    const StrokeArea a = AreaOf(Zoomed(client), Strokes.Aspect);
    const POINT ends[2] = {Strokes.GetPointPixel(index - 1, a.width, a.height, a.left, a.top),
                           Strokes.GetPointPixel(index, a.width, a.height, a.left, a.top)};
    // This box is in the buffer's zoomed coordinates and has to be brought back to client pixels
    // before it can be invalidated.
    const CRect box = PenBox(ends, 2);
    // Whole client pixels round the zoomed box: each averages a 2 x 2 block.
    CRect pixels(static_cast<int>(std::floor(box.left / kZoom)), static_cast<int>(std::floor(box.top / kZoom)),
                 static_cast<int>(std::ceil(box.right / kZoom)), static_cast<int>(std::ceil(box.bottom / kZoom)));
    InvalidateRect(&pixels, FALSE);
}
