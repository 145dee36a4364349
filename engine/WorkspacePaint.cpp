/*
 * Wraps drawing on a device context and supplies an off-screen bitmap to draw on. The painter
 * keeps at most one pen, brush and font of its own selected and remembers what each displaced; a
 * new choice first puts the old object back, and the destructor restores the rest. The canvas owns
 * both its context and its bitmap, whose pixels are read through Bits.
 */
#include "engine/WorkspacePaint.h"

#include "platform/windowing/SystemMetrics.h"

namespace torvane {

namespace {

// The menu font is asked for at every call with a structure of 500 bytes:
// the size the callers of the designed-for system passed.
LOGFONT MenuFace()
{
    union {
        NONCLIENTMETRICS metrics;
        BYTE bytes[500];
    } query{};
    // The union provides the full 500 bytes that the call is told of. If that size is refused, the
    // structure's real size is tried.
    query.metrics.cbSize = 500;
    if (!SystemParametersInfo(SPI_GETNONCLIENTMETRICS, 500, &query.metrics, 0)) {
        query.metrics.cbSize = sizeof query.metrics;
        SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof query.metrics, &query.metrics, 0);
    }
    return query.metrics.lfMenuFont;
}

} // namespace

WorkspacePainter::WorkspacePainter(CDC* dc)
    : m_dc(dc), m_oldMode(dc->SetBkMode(TRANSPARENT)), m_oldTextColour(dc->GetTextColor())
{
}

// Uses the context once more, so the context must outlive the painter.
WorkspacePainter::~WorkspacePainter()
{
    ReleasePen();
    ReleaseBrush();
    ReleaseFont();
    m_dc->SetBkMode(m_oldMode);
    m_dc->SetTextColor(m_oldTextColour);
}

void WorkspacePainter::ReleasePen()
{
    // The earlier pen goes back first, because GDI does not delete a pen that is still selected.
    // Brush and font follow the same order.
    if (m_oldStockPen) {
        m_dc->SelectObject(m_oldStockPen);
        m_oldStockPen = nullptr;
    }
    m_pen.DeleteObject();
}

void WorkspacePainter::ReleaseBrush()
{
    if (m_oldStockBrush) {
        m_dc->SelectObject(m_oldStockBrush);
        m_oldStockBrush = nullptr;
    }
    m_brush.DeleteObject();
}

void WorkspacePainter::ReleaseFont()
{
    if (m_oldStockFont) {
        m_dc->SelectObject(m_oldStockFont);
        m_oldStockFont = nullptr;
    }
    m_font.DeleteObject();
}

void WorkspacePainter::Pen(int style, int width, COLORREF colour)
{
    ReleasePen();
    // Negative widths become 0, which GDI draws one pixel wide at any scale.
    m_pen.CreatePen(style, width < 0 ? 0 : width, colour);
    m_oldStockPen = m_dc->SelectObject(static_cast<HGDIOBJ>(m_pen.m_hObject));
}

void WorkspacePainter::NoPen()
{
    ReleasePen();
    m_oldStockPen = m_dc->SelectObject(GetStockObject(NULL_PEN));
}

void WorkspacePainter::Brush(COLORREF colour)
{
    ReleaseBrush();
    m_brush.CreateSolidBrush(colour);
    m_oldStockBrush = m_dc->SelectObject(static_cast<HGDIOBJ>(m_brush.m_hObject));
}

void WorkspacePainter::NoBrush()
{
    ReleaseBrush();
    m_oldStockBrush = m_dc->SelectObject(GetStockObject(NULL_BRUSH));
}

void WorkspacePainter::Font(int height, int weight)
{
    ReleaseFont();
    LOGFONT face = MenuFace();
    face.lfHeight = height;
    // Width 0 lets the font mapper choose the width that suits the height.
    face.lfWidth = 0;
    if (weight != paint::kSystemWeight)
        face.lfWeight = weight;
    m_font.CreateFontIndirect(&face);
    m_oldStockFont = m_dc->SelectObject(static_cast<HGDIOBJ>(m_font.m_hObject));
}

void WorkspacePainter::TextColour(COLORREF colour)
{
    m_dc->SetTextColor(colour);
}

void WorkspacePainter::Line(int x1, int y1, int x2, int y2)
{
    m_dc->MoveTo(x1, y1);
    m_dc->LineTo(x2, y2);
}

int WorkspacePainter::Text(const CString& text, RECT r, UINT format)
{
    return m_dc->DrawText(text, &r, format);
}

int WorkspacePainter::MeasureWidth(const CString& text)
{
    // DT_CALCRECT only grows this rectangle to fit the text; nothing is drawn.
    RECT r{0, 0, 0, 0};
    m_dc->DrawText(text, &r, DT_CALCRECT | DT_SINGLELINE | DT_VCENTER);
    return r.right - r.left;
}

DibCanvas::DibCanvas(int width, int height)
{
    m_dc.CreateCompatibleDC(nullptr);
    // The sides are checked before the product, which is taken in 64 bits. 16384 × 16384 is
    // exactly 1 << 28 and still passes.
    if (width < 1 || height < 1 || width > 16384 || height > 16384 ||
        static_cast<long long>(width) * height > (1LL << 28))
        return;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A positive height makes the bitmap bottom-up: the first row in memory is the lowest.
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    m_dib = CreateDIBSection(m_dc.GetSafeHdc(), &info, DIB_RGB_COLORS, &m_bits, nullptr, 0);
    if (!m_dib || !m_bits) {
        m_bits = nullptr;
        return;
    }
    m_width = width;
    m_height = height;
    m_old = m_dc.SelectObject(static_cast<HGDIOBJ>(m_dib));
}

DibCanvas::~DibCanvas()
{
    // The bitmap must leave the context before it can be deleted; the context itself goes after
    // this body, as a member.
    if (m_old)
        m_dc.SelectObject(m_old);
    if (m_dib)
        DeleteObject(m_dib);
}

BYTE* DibCanvas::Bits()
{
    if (!m_bits)
        return nullptr;
    // GDI may hold drawing calls back in a batch; without the flush the caller could read pixels
    // that are not yet painted.
    GdiFlush();
    return static_cast<BYTE*>(m_bits);
}

} // namespace torvane
