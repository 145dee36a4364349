// The framework's wrappers of drawing objects.

#include "platform/gdi/DC.h"
#include "platform/gdi/GdiInternal.h"

#include <cstdlib>

using namespace vsgdi;

// Implements the wrapper classes as thin calls to the global drawing functions of the same names.
// Creation calls hand the new handle to Attach, which turns a null handle into FALSE, and the
// destructor deletes whatever handle is still held. FromHandle goes the other way: it finds the
// object's record and returns the one wrapper stored there, making it on first use under the
// registry lock.
void vsgdi::WrapperDeleter::operator()(CGdiObject* wrapper) const { delete wrapper; }
void vsgdi::WrapperDeleter::operator()(CDC* wrapper) const { delete wrapper; }

// Runs for the derived classes too. With no handle held, DeleteObject returns FALSE and nothing
// happens.
CGdiObject::~CGdiObject() { DeleteObject(); }

CGdiObject* CGdiObject::FromHandle(HGDIOBJ object)
{
    GdiObj* o = LookupObject(object);
    if (!o) return nullptr;
    // Contexts on worker threads select the same stock objects: one wrapper each.
    std::lock_guard<std::recursive_mutex> guard(RegistryLock());
    // Tested under the lock, so a second thread that waited finds the first one's wrapper instead
    // of replacing it.
    if (!o->wrapper) {
        // The wrapper must be of the class that matches the kind, because the derived FromHandle
        // functions downcast the result without a check.
        switch (o->kind) {
        case ObjKind::Pen: o->wrapper.reset(new CPen); break;
        case ObjKind::Brush: o->wrapper.reset(new CBrush); break;
        case ObjKind::Font: o->wrapper.reset(new CFont); break;
        case ObjKind::Bitmap: o->wrapper.reset(new CBitmap); break;
        case ObjKind::Region: o->wrapper.reset(new CRgn); break;
        }
        // The new wrapper was default-constructed and holds no handle until this line.
        o->wrapper->m_hObject = object;
    }
    // The record keeps ownership; callers must not delete the wrapper.
    return o->wrapper.get();
}

// A null handle leaves the current one in place, so a failed creation call does not clear the
// wrapper. A handle already held is overwritten, not deleted: call DeleteObject or Detach before
// attaching another.
BOOL CGdiObject::Attach(HGDIOBJ object)
{
    if (!object) return FALSE;
    m_hObject = object;
    return TRUE;
}

// Passes ownership to the caller; the destructor then finds nothing to delete.
HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ h = m_hObject;
    m_hObject = nullptr;
    return h;
}

BOOL CGdiObject::DeleteObject()
{
    if (!m_hObject) return FALSE;
    // Detach clears m_hObject before the global call, so the wrapper no longer refers to the
    // handle, whatever that call returns. The leading :: is needed because the member of the same
    // name hides the global function.
    return ::DeleteObject(Detach());
}

int CGdiObject::GetObject(int size, LPVOID buffer) const { return ::GetObject(m_hObject, size, buffer); }

UINT CGdiObject::GetObjectType() const { return ::GetObjectType(m_hObject); }

// ---------------------------------------------------------------------- CPen

CPen::CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }

// The result of CreatePen is dropped here, so a failure shows only as a null m_hObject.
CPen::CPen(int style, int width, const LOGBRUSH* brush, int styleCount, const DWORD* styles)
{
    CreatePen(style, width, brush, styleCount, styles);
}

// The handle must belong to a pen, since the cast is unchecked.
CPen* CPen::FromHandle(HPEN pen) { return static_cast<CPen*>(CGdiObject::FromHandle(pen)); }

BOOL CPen::CreatePen(int style, int width, COLORREF color) { return Attach(::CreatePen(style, width, color)); }

BOOL CPen::CreatePen(int style, int width, const LOGBRUSH* brush, int styleCount, const DWORD* styles)
{
    return Attach(::ExtCreatePen(static_cast<DWORD>(style), static_cast<DWORD>(width), brush,
                                 static_cast<DWORD>(styleCount), styles));
}

BOOL CPen::CreatePenIndirect(const LOGPEN* pen) { return Attach(::CreatePenIndirect(pen)); }

// -------------------------------------------------------------------- CBrush

CBrush::CBrush(COLORREF color) { CreateSolidBrush(color); }

CBrush::CBrush(int hatch, COLORREF color) { CreateHatchBrush(hatch, color); }

// A null pattern leaves the brush without a handle.
CBrush::CBrush(CBitmap* pattern) { CreatePatternBrush(pattern); }

CBrush* CBrush::FromHandle(HBRUSH brush) { return static_cast<CBrush*>(CGdiObject::FromHandle(brush)); }

BOOL CBrush::CreateSolidBrush(COLORREF color) { return Attach(::CreateSolidBrush(color)); }

BOOL CBrush::CreateHatchBrush(int hatch, COLORREF color) { return Attach(::CreateHatchBrush(hatch, color)); }

BOOL CBrush::CreatePatternBrush(CBitmap* pattern)
{
    // The global function copies the bitmap's pixels into the brush, so drawing on the bitmap
    // later does not change the copied pattern.
    return pattern ? Attach(::CreatePatternBrush(static_cast<HBITMAP>(pattern->m_hObject))) : FALSE;
}

BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* brush) { return Attach(::CreateBrushIndirect(brush)); }

// Passes the size of the whole structure, so the caller's buffer must be a full LOGBRUSH.
int CBrush::GetLogBrush(LOGBRUSH* brush) const { return ::GetObject(m_hObject, sizeof(LOGBRUSH), brush); }

// --------------------------------------------------------------------- CFont

CFont* CFont::FromHandle(HFONT font) { return static_cast<CFont*>(CGdiObject::FromHandle(font)); }

BOOL CFont::CreateFontIndirect(const LOGFONT* font) { return Attach(::CreateFontIndirect(font)); }

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                       BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                       BYTE quality, BYTE pitchAndFamily, LPCTSTR face)
{
    return Attach(::CreateFont(height, width, escapement, orientation, weight, italic, underline, strikeOut, charSet,
                               outPrecision, clipPrecision, quality, pitchAndFamily, face));
}

int CFont::GetLogFont(LOGFONT* font) const { return ::GetObject(m_hObject, sizeof(LOGFONT), font); }

// ------------------------------------------------------------------- CBitmap

CBitmap* CBitmap::FromHandle(HBITMAP bitmap) { return static_cast<CBitmap*>(CGdiObject::FromHandle(bitmap)); }

BOOL CBitmap::CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits)
{
    return Attach(::CreateBitmap(width, height, planes, bitsPerPixel, bits));
}

BOOL CBitmap::CreateBitmapIndirect(const BITMAP* bitmap) { return Attach(::CreateBitmapIndirect(bitmap)); }

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height)
{
    // Uses the handle inside the given CDC; a null pointer gives FALSE before the global function
    // is reached, and the bitmap keeps the handle it had.
    return dc ? Attach(::CreateCompatibleBitmap(dc->m_hDC, width, height)) : FALSE;
}

int CBitmap::GetBitmap(BITMAP* bitmap) const { return ::GetObject(m_hObject, sizeof(BITMAP), bitmap); }

DWORD CBitmap::GetBitmapBits(DWORD size, LPVOID bits) const
{
    // The size narrows to LONG for the global call, and the result is turned back to DWORD.
    return static_cast<DWORD>(::GetBitmapBits(static_cast<HBITMAP>(m_hObject), static_cast<LONG>(size), bits));
}

DWORD CBitmap::SetBitmapBits(DWORD size, const void* bits)
{
    return static_cast<DWORD>(::SetBitmapBits(static_cast<HBITMAP>(m_hObject), size, bits));
}

// ---------------------------------------------------------------------- CRgn

CRgn* CRgn::FromHandle(HRGN region) { return static_cast<CRgn*>(CGdiObject::FromHandle(region)); }

// Like the other creation calls of this class, makes a new region object; SetRectRgn instead
// reshapes the one already held.
BOOL CRgn::CreateRectRgn(int left, int top, int right, int bottom)
{
    return Attach(::CreateRectRgn(left, top, right, bottom));
}

BOOL CRgn::CreateRectRgnIndirect(LPCRECT rect) { return Attach(::CreateRectRgnIndirect(rect)); }

BOOL CRgn::CreateEllipticRgn(int left, int top, int right, int bottom)
{
    return Attach(::CreateEllipticRgn(left, top, right, bottom));
}

BOOL CRgn::CreateEllipticRgnIndirect(LPCRECT rect) { return Attach(::CreateEllipticRgnIndirect(rect)); }

BOOL CRgn::CreateRoundRectRgn(int left, int top, int right, int bottom, int width, int height)
{
    return Attach(::CreateRoundRectRgn(left, top, right, bottom, width, height));
}

BOOL CRgn::CreatePolygonRgn(const POINT* points, int count, int mode)
{
    return Attach(::CreatePolygonRgn(points, count, mode));
}

BOOL CRgn::CreatePolyPolygonRgn(const POINT* points, const INT* counts, int polygons, int mode)
{
    return Attach(::CreatePolyPolygonRgn(points, counts, polygons, mode));
}

// Writes the result into the region this wrapper already holds, so one must have been created
// first, even if only as an empty rectangle. A null source is passed on as a null handle, which
// suits RGN_COPY, where only the first source is used.
int CRgn::CombineRgn(const CRgn* a, const CRgn* b, int mode)
{
    return ::CombineRgn(static_cast<HRGN>(m_hObject), a ? static_cast<HRGN>(a->m_hObject) : nullptr,
                        b ? static_cast<HRGN>(b->m_hObject) : nullptr, mode);
}

// A null pointer compares as not equal, without calling the global function.
BOOL CRgn::EqualRgn(const CRgn* other) const
{
    return other && ::EqualRgn(static_cast<HRGN>(m_hObject), static_cast<HRGN>(other->m_hObject));
}

int CRgn::OffsetRgn(int dx, int dy) { return ::OffsetRgn(static_cast<HRGN>(m_hObject), dx, dy); }

int CRgn::GetRgnBox(LPRECT box) const { return ::GetRgnBox(static_cast<HRGN>(m_hObject), box); }

BOOL CRgn::PtInRegion(int x, int y) const { return ::PtInRegion(static_cast<HRGN>(m_hObject), x, y); }

BOOL CRgn::RectInRegion(LPCRECT rect) const { return ::RectInRegion(static_cast<HRGN>(m_hObject), rect); }

void CRgn::SetRectRgn(int left, int top, int right, int bottom)
{
    ::SetRectRgn(static_cast<HRGN>(m_hObject), left, top, right, bottom);
}
