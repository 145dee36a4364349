// The framework's device-context class: thin calls of the drawing layer.

#include "platform/gdi/DC.h"

#include "platform/gdi/GdiInternal.h"

using vsgdi::DcObj;
using vsgdi::LookupDc;
using vsgdi::RegistryLock;

// Detach runs first, as the argument, so both handle members are already null when ::DeleteDC
// starts. m_hAttribDC needs no deletion of its own because it holds the same handle.
CDC::~CDC()
{
    if (m_hDC) ::DeleteDC(Detach());
}

// The wrapper is made on the first request and kept in the DcObj, so later calls for the same
// handle return the same pointer. A handle LookupDc does not know gives nullptr. Callers must not
// delete the result, because the DcObj owns it.
CDC* CDC::FromHandle(HDC dc)
{
    DcObj* d = LookupDc(dc);
    if (!d) return nullptr;
    // Test and creation share one lock; otherwise two threads could both find no wrapper, and the
    // second reset would destroy the one the first had just returned.
    std::lock_guard<std::recursive_mutex> guard(RegistryLock());
    if (!d->wrapper) {
        d->wrapper.reset(new CDC);
        d->wrapper->m_hDC = d->wrapper->m_hAttribDC = dc;
    }
    return d->wrapper.get();
}

// Overwrites the members without deleting a handle held before, so call it on an empty object or
// after Detach. A null handle is refused and leaves the members as they were.
BOOL CDC::Attach(HDC dc)
{
    if (!dc) return FALSE;
    m_hDC = m_hAttribDC = dc;
    return TRUE;
}

// Hands the handle, and the duty to delete it, to the caller; the destructor then finds nothing to
// do. Returns null when the object was empty.
HDC CDC::Detach()
{
    HDC dc = m_hDC;
    m_hDC = m_hAttribDC = nullptr;
    return dc;
}

// A null dc passes on a null handle, which in GDI asks for a context matching the screen. If
// creation fails, Attach receives null and answers FALSE, so one result covers both steps.
BOOL CDC::CreateCompatibleDC(CDC* dc) { return Attach(::CreateCompatibleDC(dc ? dc->m_hDC : nullptr)); }

// The object is empty afterwards whatever ::DeleteDC answers, so a second call returns FALSE and
// the destructor does not delete the handle again.
BOOL CDC::DeleteDC()
{
    if (!m_hDC) return FALSE;
    return ::DeleteDC(Detach());
}

int CDC::SaveDC() { return ::SaveDC(m_hDC); }
// In GDI a positive value is a level returned by SaveDC and a negative one counts back from the
// present state, so -1 undoes the latest SaveDC.
BOOL CDC::RestoreDC(int saved) { return ::RestoreDC(m_hDC, saved); }
int CDC::GetDeviceCaps(int index) const { return ::GetDeviceCaps(m_hDC, index); }

// ---------------------------------------------------------------- objects

namespace {

// Lets the calls below take a null wrapper and pass it on as a null handle instead of reading
// through it.
HGDIOBJ ObjectHandle(const CGdiObject* o) { return o ? o->m_hObject : nullptr; }

}  // namespace

HGDIOBJ CDC::SelectObject(HGDIOBJ object) { return ::SelectObject(m_hDC, object); }

// Returns the wrapper of the object that was selected before, which the caller keeps in order to
// select it back when done.
CGdiObject* CDC::SelectObject(CGdiObject* object)
{
    return CGdiObject::FromHandle(::SelectObject(m_hDC, ObjectHandle(object)));
}

// The cast to CGdiObject* picks the general overload; without it the call would choose this one
// again and recurse without end. Casting the result back relies on GDI replacing an object by one
// of its own kind, so a pen displaces a pen. The brush, font and bitmap overloads work the same
// way.
CPen* CDC::SelectObject(CPen* pen) { return static_cast<CPen*>(SelectObject(static_cast<CGdiObject*>(pen))); }

CBrush* CDC::SelectObject(CBrush* brush)
{
    return static_cast<CBrush*>(SelectObject(static_cast<CGdiObject*>(brush)));
}

CFont* CDC::SelectObject(CFont* font) { return static_cast<CFont*>(SelectObject(static_cast<CGdiObject*>(font))); }

CBitmap* CDC::SelectObject(CBitmap* bitmap)
{
    return static_cast<CBitmap*>(SelectObject(static_cast<CGdiObject*>(bitmap)));
}

// Unlike the other overloads this sets the clip region and returns its kind, not the former
// object, so there is nothing to select back. A null region removes the clipping.
int CDC::SelectObject(CRgn* region) { return ::SelectClipRgn(m_hDC, static_cast<HRGN>(ObjectHandle(region))); }

// The result wraps the object that was displaced, not the stock object now selected.
CGdiObject* CDC::SelectStockObject(int index)
{
    return CGdiObject::FromHandle(::SelectObject(m_hDC, ::GetStockObject(index)));
}

CPen* CDC::GetCurrentPen() const
{
    return static_cast<CPen*>(CGdiObject::FromHandle(::GetCurrentObject(m_hDC, OBJ_PEN)));
}

// ------------------------------------------------------------- attributes

COLORREF CDC::SetBkColor(COLORREF color) { return ::SetBkColor(m_hDC, color); }
COLORREF CDC::GetBkColor() const { return ::GetBkColor(m_hDC); }
int CDC::SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
int CDC::GetBkMode() const { return ::GetBkMode(m_hDC); }
COLORREF CDC::SetTextColor(COLORREF color) { return ::SetTextColor(m_hDC, color); }
COLORREF CDC::GetTextColor() const { return ::GetTextColor(m_hDC); }
UINT CDC::SetTextAlign(UINT align) { return ::SetTextAlign(m_hDC, align); }
UINT CDC::GetTextAlign() const { return ::GetTextAlign(m_hDC); }
int CDC::SetROP2(int mode) { return ::SetROP2(m_hDC, mode); }
int CDC::GetROP2() const { return ::GetROP2(m_hDC); }
int CDC::SetPolyFillMode(int mode) { return ::SetPolyFillMode(m_hDC, mode); }
int CDC::GetPolyFillMode() const { return ::GetPolyFillMode(m_hDC); }
int CDC::SetStretchBltMode(int mode) { return ::SetStretchBltMode(m_hDC, mode); }
int CDC::GetStretchBltMode() const { return ::GetStretchBltMode(m_hDC); }

CPoint CDC::SetBrushOrg(int x, int y)
{
    // Starting from zero gives the caller a defined point even if the call fails without writing
    // to it. The other methods here that return a point or size start the same way.
    POINT old{0, 0};
    ::SetBrushOrgEx(m_hDC, x, y, &old);
    return old;
}

CPoint CDC::GetCurrentPosition() const
{
    POINT p{0, 0};
    ::GetCurrentPositionEx(m_hDC, &p);
    return p;
}

// ---------------------------------------------------------------- mapping

int CDC::SetMapMode(int mode) { return ::SetMapMode(m_hDC, mode); }
int CDC::GetMapMode() const { return ::GetMapMode(m_hDC); }

// The window origin is the logical point that lands on the viewport origin. With equal extents,
// window origin 100 and viewport origin 20, logical x 130 becomes device x 50.
CPoint CDC::SetWindowOrg(int x, int y)
{
    POINT old{0, 0};
    ::SetWindowOrgEx(m_hDC, x, y, &old);
    return old;
}

// GDI heeds the extents only in the isotropic and anisotropic map modes, so set the map mode
// first; the fixed modes ignore them.
CSize CDC::SetWindowExt(int cx, int cy)
{
    SIZE old{0, 0};
    ::SetWindowExtEx(m_hDC, cx, cy, &old);
    return old;
}

CPoint CDC::SetViewportOrg(int x, int y)
{
    POINT old{0, 0};
    ::SetViewportOrgEx(m_hDC, x, y, &old);
    return old;
}

CSize CDC::SetViewportExt(int cx, int cy)
{
    SIZE old{0, 0};
    ::SetViewportExtEx(m_hDC, cx, cy, &old);
    return old;
}

CPoint CDC::GetWindowOrg() const
{
    POINT p{0, 0};
    ::GetWindowOrgEx(m_hDC, &p);
    return p;
}

CPoint CDC::GetViewportOrg() const
{
    POINT p{0, 0};
    ::GetViewportOrgEx(m_hDC, &p);
    return p;
}

void CDC::LPtoDP(LPPOINT points, int count) const { ::LPtoDP(m_hDC, points, count); }
// A RECT is four LONGs laid out like two POINTs, left/top and right/bottom, hence the cast and the
// count of 2. The corners are not put in order again: a mapping that flips an axis can leave top
// greater than bottom.
void CDC::LPtoDP(LPRECT rect) const { ::LPtoDP(m_hDC, reinterpret_cast<LPPOINT>(rect), 2); }
void CDC::DPtoLP(LPPOINT points, int count) const { ::DPtoLP(m_hDC, points, count); }
void CDC::DPtoLP(LPRECT rect) const { ::DPtoLP(m_hDC, reinterpret_cast<LPPOINT>(rect), 2); }

// Sizes convert without the origins.
void CDC::LPtoDP(LPSIZE size) const
{
    // Converting the point (0,0) as well and subtracting it cancels the origins. With a scale of 2
    // and a viewport origin of 50, a width of 10 gives points 50 and 70, so the result is 20. A
    // flipped axis gives a negative size.
    POINT p[2] = {{0, 0}, {size->cx, size->cy}};
    ::LPtoDP(m_hDC, p, 2);
    size->cx = p[1].x - p[0].x;
    size->cy = p[1].y - p[0].y;
}

void CDC::DPtoLP(LPSIZE size) const
{
    POINT p[2] = {{0, 0}, {size->cx, size->cy}};
    ::DPtoLP(m_hDC, p, 2);
    size->cx = p[1].x - p[0].x;
    size->cy = p[1].y - p[0].y;
}

// ---------------------------------------------------------------- drawing

CPoint CDC::MoveTo(int x, int y)
{
    POINT old{0, 0};
    ::MoveToEx(m_hDC, x, y, &old);
    return old;
}

BOOL CDC::LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
BOOL CDC::Polyline(const POINT* points, int count) { return ::Polyline(m_hDC, points, count); }
// The test comes before the cast because a count of -1 would turn into 4294967295 as a DWORD. An
// empty or negative count therefore returns FALSE without drawing; the two Bezier calls below
// guard themselves alike.
BOOL CDC::PolylineTo(const POINT* points, int count)
{
    return count > 0 && ::PolylineTo(m_hDC, points, static_cast<DWORD>(count));
}
// GDI expects a start point and then three points per curve, so two curves take 7 points.
// PolyBezierTo starts at the current position and takes 6 for the same two.
BOOL CDC::PolyBezier(const POINT* points, int count)
{
    return count > 0 && ::PolyBezier(m_hDC, points, static_cast<DWORD>(count));
}
BOOL CDC::PolyBezierTo(const POINT* points, int count)
{
    return count > 0 && ::PolyBezierTo(m_hDC, points, static_cast<DWORD>(count));
}
BOOL CDC::Polygon(const POINT* points, int count) { return ::Polygon(m_hDC, points, count); }
BOOL CDC::PolyPolygon(const POINT* points, const INT* counts, int polygons)
{
    return ::PolyPolygon(m_hDC, points, counts, polygons);
}
BOOL CDC::Rectangle(int left, int top, int right, int bottom) { return ::Rectangle(m_hDC, left, top, right, bottom); }
BOOL CDC::RoundRect(int left, int top, int right, int bottom, int width, int height)
{
    return ::RoundRect(m_hDC, left, top, right, bottom, width, height);
}
BOOL CDC::Ellipse(int left, int top, int right, int bottom) { return ::Ellipse(m_hDC, left, top, right, bottom); }
BOOL CDC::Arc(int l, int t, int r, int b, int xs, int ys, int xe, int ye)
{
    return ::Arc(m_hDC, l, t, r, b, xs, ys, xe, ye);
}
// The rectangle bounds the whole ellipse; s and e need not lie on it, since GDI uses only their
// directions from its centre. r is read at once and must not be null. Pie and Chord follow the
// same rules.
BOOL CDC::Arc(LPCRECT r, POINT s, POINT e) { return Arc(r->left, r->top, r->right, r->bottom, s.x, s.y, e.x, e.y); }
BOOL CDC::Pie(int l, int t, int r, int b, int xs, int ys, int xe, int ye)
{
    return ::Pie(m_hDC, l, t, r, b, xs, ys, xe, ye);
}
BOOL CDC::Pie(LPCRECT r, POINT s, POINT e) { return Pie(r->left, r->top, r->right, r->bottom, s.x, s.y, e.x, e.y); }
BOOL CDC::Chord(int l, int t, int r, int b, int xs, int ys, int xe, int ye)
{
    return ::Chord(m_hDC, l, t, r, b, xs, ys, xe, ye);
}
BOOL CDC::Chord(LPCRECT r, POINT s, POINT e)
{
    return Chord(r->left, r->top, r->right, r->bottom, s.x, s.y, e.x, e.y);
}

void CDC::FillRect(LPCRECT rect, CBrush* brush) { ::FillRect(m_hDC, rect, static_cast<HBRUSH>(ObjectHandle(brush))); }
void CDC::FrameRect(LPCRECT rect, CBrush* brush) { ::FrameRect(m_hDC, rect, static_cast<HBRUSH>(ObjectHandle(brush))); }
void CDC::InvertRect(LPCRECT rect) { ::InvertRect(m_hDC, rect); }
void CDC::DrawFocusRect(LPCRECT rect) { ::DrawFocusRect(m_hDC, rect); }

// Draws an empty string with ETO_OPAQUE, which fills rect with the background colour, so no brush
// has to be created or selected.
void CDC::FillSolidRect(LPCRECT rect, COLORREF color)
{
    ::SetBkColor(m_hDC, color);
    ::ExtTextOut(m_hDC, 0, 0, ETO_OPAQUE, rect, nullptr, 0, nullptr);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color)
{
    // Right and bottom are exclusive: x 10 with cx 5 covers columns 10 to 14. Negative sizes are
    // kept as swapped edges, which Draw3dRect uses.
    const RECT r{x, y, x + cx, y + cy};
    FillSolidRect(&r, color);
}

void CDC::Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight)
{
    Draw3dRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, topLeft, bottomRight);
}

// The top and left strips stop one pixel short, so the top-right and bottom-left corners take the
// bottomRight colour. For x 10, y 20, cx 5, cy 4 the top strip covers columns 10 to 13 and the
// left one rows 20 to 22.
void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight)
{
    FillSolidRect(x, y, cx - 1, 1, topLeft);
    FillSolidRect(x, y, 1, cy - 1, topLeft);
    // A width of -1 reaches back from the outer edge: with x 10 and cx 5 the rectangle runs from
    // 15 to 14, meaning column 14. The height of -1 below picks the last row likewise.
    FillSolidRect(x + cx, y, -1, cy, bottomRight);
    FillSolidRect(x, y + cy, cx, -1, bottomRight);
}

// A null source is allowed for raster operations that read no source, such as BLACKNESS or
// PATCOPY.
BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* source, int sx, int sy, DWORD rop)
{
    return ::BitBlt(m_hDC, x, y, width, height, source ? source->m_hDC : nullptr, sx, sy, rop);
}

BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* source, int sx, int sy, int sw, int sh, DWORD rop)
{
    return ::StretchBlt(m_hDC, x, y, width, height, source ? source->m_hDC : nullptr, sx, sy, sw, sh, rop);
}

BOOL CDC::PatBlt(int x, int y, int width, int height, DWORD rop) { return ::PatBlt(m_hDC, x, y, width, height, rop); }
COLORREF CDC::GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
COLORREF CDC::SetPixel(int x, int y, COLORREF color) { return ::SetPixel(m_hDC, x, y, color); }
BOOL CDC::SetPixelV(int x, int y, COLORREF color) { return ::SetPixelV(m_hDC, x, y, color); }

// ------------------------------------------------------ regions and clipping

BOOL CDC::FillRgn(CRgn* region, CBrush* brush)
{
    return ::FillRgn(m_hDC, static_cast<HRGN>(ObjectHandle(region)), static_cast<HBRUSH>(ObjectHandle(brush)));
}

// In GDI width is the thickness of the vertical strokes and height that of the horizontal ones.
BOOL CDC::FrameRgn(CRgn* region, CBrush* brush, int width, int height)
{
    return ::FrameRgn(m_hDC, static_cast<HRGN>(ObjectHandle(region)), static_cast<HBRUSH>(ObjectHandle(brush)), width,
                      height);
}

BOOL CDC::PaintRgn(CRgn* region) { return ::PaintRgn(m_hDC, static_cast<HRGN>(ObjectHandle(region))); }
BOOL CDC::InvertRgn(CRgn* region) { return ::InvertRgn(m_hDC, static_cast<HRGN>(ObjectHandle(region))); }
int CDC::SelectClipRgn(CRgn* region) { return ::SelectClipRgn(m_hDC, static_cast<HRGN>(ObjectHandle(region))); }
// GDI accepts a null region only with RGN_COPY, where it resets the clipping; the other modes need
// a region to combine with.
int CDC::SelectClipRgn(CRgn* region, int mode)
{
    return ::ExtSelectClipRgn(m_hDC, static_cast<HRGN>(ObjectHandle(region)), mode);
}
int CDC::GetClipBox(LPRECT box) const { return ::GetClipBox(m_hDC, box); }
int CDC::IntersectClipRect(int l, int t, int r, int b) { return ::IntersectClipRect(m_hDC, l, t, r, b); }
int CDC::ExcludeClipRect(int l, int t, int r, int b) { return ::ExcludeClipRect(m_hDC, l, t, r, b); }
int CDC::OffsetClipRgn(int dx, int dy) { return ::OffsetClipRgn(m_hDC, dx, dy); }
BOOL CDC::PtVisible(int x, int y) const { return ::PtVisible(m_hDC, x, y); }
BOOL CDC::RectVisible(LPCRECT rect) const { return ::RectVisible(m_hDC, rect); }

// ------------------------------------------------------------------ paths

BOOL CDC::BeginPath() { return ::BeginPath(m_hDC); }
// The calls that fill, stroke, flatten or read a path need it closed by EndPath first. Filling,
// stroking or clipping with it also uses it up, so a second use needs a new BeginPath.
BOOL CDC::EndPath() { return ::EndPath(m_hDC); }
BOOL CDC::AbortPath() { return ::AbortPath(m_hDC); }
BOOL CDC::CloseFigure() { return ::CloseFigure(m_hDC); }
BOOL CDC::FillPath() { return ::FillPath(m_hDC); }
BOOL CDC::StrokePath() { return ::StrokePath(m_hDC); }
BOOL CDC::StrokeAndFillPath() { return ::StrokeAndFillPath(m_hDC); }
BOOL CDC::FlattenPath() { return ::FlattenPath(m_hDC); }
BOOL CDC::SelectClipPath(int mode) { return ::SelectClipPath(m_hDC, mode); }
// With a count of 0 GDI writes nothing and returns the number of points, so callers can size both
// arrays and call again.
int CDC::GetPath(LPPOINT points, LPBYTE types, int count) const { return ::GetPath(m_hDC, points, types, count); }

// ------------------------------------------------------------------- text

BOOL CDC::TextOut(int x, int y, LPCTSTR text, int length) { return ::TextOut(m_hDC, x, y, text, length); }
BOOL CDC::TextOut(int x, int y, const CString& text)
{
    return ::TextOut(m_hDC, x, y, text.GetString(), text.GetLength());
}
BOOL CDC::ExtTextOut(int x, int y, UINT options, LPCRECT rect, LPCTSTR text, UINT length, LPINT dx)
{
    return ::ExtTextOut(m_hDC, x, y, options, rect, text, length, dx);
}
BOOL CDC::ExtTextOut(int x, int y, UINT options, LPCRECT rect, const CString& text, LPINT dx)
{
    // Passing the stored length, rather than searching for a terminator, also keeps any embedded
    // null characters in the output.
    return ::ExtTextOut(m_hDC, x, y, options, rect, text.GetString(), static_cast<UINT>(text.GetLength()), dx);
}
int CDC::DrawText(LPCTSTR text, int length, LPRECT rect, UINT format)
{
    return ::DrawText(m_hDC, text, length, rect, format);
}
int CDC::DrawText(const CString& text, LPRECT rect, UINT format)
{
    return ::DrawText(m_hDC, text.GetString(), text.GetLength(), rect, format);
}

CSize CDC::GetTextExtent(LPCTSTR text, int length) const
{
    SIZE s{0, 0};
    ::GetTextExtentPoint32(m_hDC, text, length, &s);
    return s;
}

CSize CDC::GetTextExtent(const CString& text) const { return GetTextExtent(text.GetString(), text.GetLength()); }
BOOL CDC::GetTextMetrics(LPTEXTMETRIC metrics) const { return ::GetTextMetrics(m_hDC, metrics); }

int CDC::GetTextFace(CString& face) const
{
    // Zero-filled, so face becomes an empty string if the call writes nothing. LF_FACESIZE
    // includes the terminator.
    TCHAR buffer[LF_FACESIZE] = {};
    const int n = ::GetTextFace(m_hDC, LF_FACESIZE, buffer);
    face = buffer;
    return n;
}
