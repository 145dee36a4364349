// Fonts and text output.

#include "platform/gdi/GdiInternal.h"
#include "platform/gdi/GdiRaster.h"

#include <algorithm>

using namespace vsgdi;

HFONT CreateFontIndirect(const LOGFONT* font)
{
    if (!font) return nullptr;
    auto* f = new FontObj;
    f->logFont = *font;
    f->logFont.lfFaceName[LF_FACESIZE - 1] = 0;
    return static_cast<HFONT>(Register(f));
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                 DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                 DWORD pitchAndFamily, LPCTSTR face)
{
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = static_cast<BYTE>(italic);
    lf.lfUnderline = static_cast<BYTE>(underline);
    lf.lfStrikeOut = static_cast<BYTE>(strikeOut);
    lf.lfCharSet = static_cast<BYTE>(charSet);
    lf.lfOutPrecision = static_cast<BYTE>(outPrecision);
    lf.lfClipPrecision = static_cast<BYTE>(clipPrecision);
    lf.lfQuality = static_cast<BYTE>(quality);
    lf.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    if (face) {
        size_t n = 0;
        while (n < LF_FACESIZE - 1 && face[n]) {
            lf.lfFaceName[n] = face[n];
            ++n;
        }
    }
    return CreateFontIndirect(&lf);
}

namespace {

// The opaque rectangle of ExtTextOut: the background colour, copied.
void FillOpaqueRect(DcObj& d, const RECT& rect)
{
    const POINT a = ToDevice(d.state, rect.left, rect.top);
    const POINT b = ToDevice(d.state, rect.right, rect.bottom);
    QRect r(QPoint(std::min(a.x, b.x), std::min(a.y, b.y)), QPoint(std::max(a.x, b.x) - 1, std::max(a.y, b.y) - 1));
    r = r.intersected(Clipper(d).Bounds());
    Spans spans;
    for (int y = r.top(); y <= r.bottom(); ++y) spans.push_back({y, r.left(), r.right() + 1});
    PaintSpans(d, spans, ColorPaint(d, d.state.bkColor, R2_COPYPEN));
}

}  // namespace

BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, LPCTSTR text, UINT length, const INT* dx)
{
    DcObj* d = LookupDc(dc);
    if (!d) return FALSE;
    if ((options & ETO_OPAQUE) && rect) FillOpaqueRect(*d, *rect);
    if (!text || length == 0) return TRUE;
    (void)x;
    (void)y;
    (void)dx;
    return FALSE;
}

BOOL TextOut(HDC dc, int x, int y, LPCTSTR text, int length)
{
    return length >= 0 && ExtTextOut(dc, x, y, 0, nullptr, text, static_cast<UINT>(length), nullptr);
}

int DrawText(HDC, LPCTSTR, int, LPRECT, UINT) { return 0; }

BOOL GetTextExtentPoint32(HDC, LPCTSTR, int, LPSIZE size)
{
    if (size) *size = SIZE{0, 0};
    return FALSE;
}

BOOL GetTextMetrics(HDC, LPTEXTMETRIC metrics)
{
    if (metrics) *metrics = TEXTMETRIC{};
    return FALSE;
}

int GetTextFace(HDC dc, int size, LPTSTR face)
{
    DcObj* d = LookupDc(dc);
    if (!d || !d->state.font) return 0;
    const WCHAR* name = d->state.font->logFont.lfFaceName;
    const int length = static_cast<int>(std::char_traits<char16_t>::length(name));
    if (!face) return length + 1;
    const int n = std::min(length, size - 1);
    if (n < 0) return 0;
    std::char_traits<char16_t>::copy(face, name, static_cast<size_t>(n));
    face[n] = 0;
    return n;
}

int EnumFontFamiliesEx(HDC, LPLOGFONT, FONTENUMPROC, LPARAM, DWORD) { return 0; }
