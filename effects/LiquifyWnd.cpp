/*
 * Shows the warped picture in a scrolling, zoomable child window and turns mouse drags into brush
 * strokes or zooms. A window point becomes a field point, the model paints a stroke between two
 * such points, and each visited rectangle is mapped back to window pixels and invalidated, so
 * OnPaint redraws it from the model's output. Zoom and the two offsets, which place the picture's
 * top-left corner in the client area, tie these steps together. Changes of zoom end in CenterOn,
 * which lets UpdateScrollBars correct the offsets before the repaint.
 */
#include "effects/LiquifyWnd.h"

#include "controls/StrokeCursor.h"
#include "platform/framework/Constants.h"
#include "raster/MemDC2.h"

#include <algorithm>
#include <cmath>

namespace {

// The colours around the picture follow the desktop's palette: the ground a
// little from the list colour toward its text, with a blue cast for a bitmap,
// and the captions in the dimmed text colour.
COLORREF Mix(COLORREF from, COLORREF to, int percent)
{
    auto channel = [&](int shift) {
        const int a = (from >> shift) & 0xff, b = (to >> shift) & 0xff;
        // Whole-number arithmetic per channel: from 255 toward 0 at 12 percent is 255 - 30 = 225.
        // For percentages from 0 to 100 the result stays between the two inputs, so it cannot
        // spill into the neighbouring channel.
        return static_cast<COLORREF>(a + (b - a) * percent / 100) << shift;
    };
    return channel(0) | channel(8) | channel(16);
}

COLORREF BlueCast(COLORREF c, int amount)
{
    // The limit matters for light palettes: a blue of 225 plus 31 is 256, which RGB would cut down
    // to 0.
    const int blue = std::min(255, static_cast<int>(GetBValue(c)) + amount);
    return RGB(GetRValue(c), GetGValue(c), blue);
}

COLORREF Ground(bool bitmap)
{
    const COLORREF shape = Mix(GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_WINDOWTEXT), 12);
    return bitmap ? BlueCast(shape, 31) : shape;
}

COLORREF CaptionColor(bool bitmap)
{
    const COLORREF shape = GetSysColor(COLOR_GRAYTEXT);
    return bitmap ? BlueCast(shape, 64) : shape;
}
const int kLineStep = 5, kPageStep = 20;
const double kZoomOutFactor = 0.8, kClickZoomIn = 1.4;
const double kMinZoom = 0.1, kMaxRectZoom = 20;
// Partial repaints below or above 1:1 start and end on whole tens of image
// pixels, so neighbouring repaints meet without seams.
const int kPaintGrain = 10;

// Rounds a positive zoom to one decimal, so 0.64 becomes 0.6. Values that round to 1 become
// exactly 1.0, which OnPaint's comparison for its unscaled path needs.
double RoundTenth(double z) { return std::trunc(z * 10 + 0.5) / 10; }

// The editor's pointers: a ring for the brush, with arrows out for bloat and
// in for pucker, and the magnifiers of the two zoom tools.
const std::vector<StrokeCursorShape>& LiquifyShapes()
{
    static const std::vector<StrokeCursorShape> shapes = [] {
        StrokeCursorShape brush{CLiquifyWnd::IDC_LIQUIFY_BRUSH, {16, 16}, {{14, 16, 18, 16}, {16, 14, 16, 18}}, {}};
        AddArc(brush.strokes, 16, 16, 9, 0, 360);
        StrokeCursorShape bloat{CLiquifyWnd::IDC_LIQUIFY_BLOAT, {16, 16}, {}, {}};
        StrokeCursorShape pucker{CLiquifyWnd::IDC_LIQUIFY_PUCKER, {16, 16}, {}, {}};
        AddArc(bloat.strokes, 16, 16, 7, 0, 360);
        AddArc(pucker.strokes, 16, 16, 11, 0, 360);
        for (int ray = 0; ray < 4; ++ray) {
            // The four rays lie at 45, 135, 225 and 315 degrees, between the axes.
            const float a = ray * kPiFloat / 2 + kPiFloat / 4;
            const float c = std::cos(a), s = std::sin(a);
            // Outwards from the ring for bloat, inwards to the centre for pucker.
            bloat.strokes.push_back({16 + 9 * c, 16 + 9 * s, 16 + 14 * c, 16 + 14 * s});
            pucker.strokes.push_back({16 + 3 * c, 16 + 3 * s, 16 + 8 * c, 16 + 8 * s});
        }
        return std::vector<StrokeCursorShape>{brush, bloat, pucker, Magnifier(CLiquifyWnd::IDC_LIQUIFY_ZOOM_IN, 1),
                                              Magnifier(CLiquifyWnd::IDC_LIQUIFY_ZOOM_OUT, -1)};
    }();
    return shapes;
}

} // namespace

IMPLEMENT_DYNAMIC(CLiquifyWnd, CWnd)

BEGIN_MESSAGE_MAP(CLiquifyWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_SETCURSOR()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
END_MESSAGE_MAP()

CLiquifyWnd::CLiquifyWnd()
{
    m_field.SetBrushRadius(30);
    m_field.SetStrength(0.8);
    m_field.SetBrushKind(CLiquifyField::Push);
    // The static makes the registration run once, when the first editor is built, and it comes
    // before the cursors are loaded by their ids below.
    static const bool registered = (RegisterStrokeCursors(LiquifyShapes()), true);
    (void)registered;
    // The order here fixes the indexes that OnSetCursor uses: 0 brush, 1 pucker, 2 bloat, 3 zoom
    // in, 4 zoom out.
    const UINT ids[5] = {IDC_LIQUIFY_BRUSH, IDC_LIQUIFY_PUCKER, IDC_LIQUIFY_BLOAT, IDC_LIQUIFY_ZOOM_IN,
                         IDC_LIQUIFY_ZOOM_OUT};
    for (int i = 0; i < 5; ++i)
        m_cursors[i] = ::LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(ids[i]));
}

CLiquifyWnd::~CLiquifyWnd()
{
    // The window goes while this class's members still exist, since destroying it sends messages
    // that can reach the handlers here.
    if (GetSafeHwnd())
        DestroyWindow();
}

BOOL CLiquifyWnd::CreateEditor(const RECT& rect, CWnd* parent)
{
    // A first size taken from the requested rectangle. OnSize and ReadClientSize later replace it
    // with the real client area, which is smaller once scroll bars take their share.
    m_clientWidth = rect.right - rect.left;
    m_clientHeight = rect.bottom - rect.top;
    const BOOL made = CWnd::Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL | WS_CLIPCHILDREN,
                                   rect, parent, kChildId);
    if (made)
        ShowWindow(SW_SHOW);
    return made;
}

void CLiquifyWnd::LoadBitmapSource(const BYTE* pixels, int width, int height, const float* field)
{
    m_field.LoadBitmapSource(pixels, width, height, field);
    Loaded(1);
}

void CLiquifyWnd::LoadShapeSource(const BYTE* pixels, int width, int height, const float* field)
{
    m_field.LoadShapeSource(pixels, width, height, field);
    Loaded(0);
}

void CLiquifyWnd::Loaded(int bitmapMode)
{
    m_bitmapMode = bitmapMode;
    // Centres the picture at the current zoom, which a load leaves alone: 300 pixels in a client
    // width of 800 start at 250. A picture of 1000 starts at -100, so its middle shows.
    m_offsetX = static_cast<int>((m_clientWidth - GetImageWidth() * m_zoom) * 0.5);
    m_offsetY = static_cast<int>((m_clientHeight - GetImageHeight() * m_zoom) * 0.5);
    UpdateScrollBars();
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

// Choosing a brush also leaves the zoom tools. An unknown kind still does that, but the model
// keeps its previous kind.
void CLiquifyWnd::SetMode(int kind)
{
    m_field.SetBrushKind(kind);
    m_tool = BrushTool;
}

int CLiquifyWnd::GetTool() const
{
    switch (m_tool) {
    // 100 and 200 lie outside the brush kinds 0 to 5, so one number tells the caller which tool is
    // active.
    case ZoomInTool: return 100;
    case ZoomOutTool: return 200;
    default: return m_field.GetBrushKind();
    }
}

void CLiquifyWnd::DoZoomCommand(int command)
{
    switch (command) {
    case 0: m_tool = ZoomInTool; break;
    case 1: m_tool = ZoomOutTool; break;
    // Returning to 1:1 acts at once and keeps the current tool, while the two commands above only
    // choose one for later clicks.
    case 2: SetZoom(1.0); break;
    default: break;
    }
}

// Takes an image pixel with its row counted from the top, unlike field rows. With a client width
// of 800 and zoom 2, column 300 gives an offset of 400 - 600 = -200. UpdateScrollBars then limits
// the offsets, so a point near the picture's edge may end up off centre.
void CLiquifyWnd::CenterOn(int column, int row)
{
    m_offsetX = static_cast<int>(m_clientWidth / 2 - column * m_zoom);
    m_offsetY = static_cast<int>(m_clientHeight / 2 - row * m_zoom);
    UpdateScrollBars();
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

void CLiquifyWnd::SetZoom(double zoom)
{
    if (!(zoom >= 0.01))
        zoom = 0.01;
    zoom = std::min(zoom, 40.0);
    // The pixel in the middle of the window has to be found with the old zoom, before m_zoom
    // changes. Width 800, offset -200 and zoom 2 give column 300, which CenterOn then puts back in
    // the middle.
    const int column = static_cast<int>((m_clientWidth / 2 - m_offsetX) / m_zoom + 0.5);
    const int row = static_cast<int>((m_clientHeight / 2 - m_offsetY) / m_zoom + 0.5);
    m_zoom = RoundTenth(zoom);
    CenterOn(column, row);
}

// Expects a normalized band in client coordinates; a negative width or height would be taken for a
// click. The band's centre is converted before the zoom changes.
void CLiquifyWnd::ZoomToRect(const CRect& band)
{
    const CPoint centre = band.CenterPoint();
    const int column = static_cast<int>((centre.x - m_offsetX) / m_zoom + 0.5);
    const int row = static_cast<int>((centre.y - m_offsetY) / m_zoom + 0.5);
    if (band.Width() >= 3 && band.Height() >= 3) {
        // The smaller of the two ratios is used so that the whole band fits: a 200 x 200 band in a
        // 799 x 599 client gives min(4, 3) = 3.
        const float factor = std::min(float(m_clientWidth + 1) / float(band.Width()),
                                      float(m_clientHeight + 1) / float(band.Height()));
        m_zoom = std::clamp(RoundTenth(factor * m_zoom), kMinZoom, kMaxRectZoom);
    } else {
        // A band under 3 pixels either way counts as a click. The product is not rounded, because
        // 0.1 * 1.4 = 0.14 would round back to 0.1 and a click at the smallest zoom would change
        // nothing.
        m_zoom = std::clamp(m_zoom * kClickZoomIn, kMinZoom, kMaxRectZoom);
    }
    CenterOn(column, row);
}

void CLiquifyWnd::ReadClientSize()
{
    if (!GetSafeHwnd())
        return;
    CRect client;
    GetClientRect(&client);
    m_clientWidth = client.Width();
    m_clientHeight = client.Height();
}

void CLiquifyWnd::UpdateScrollBars()
{
    // Bars that appear or vanish change the client size: a few passes settle it.
    for (int pass = 0; pass < 3; ++pass) {
        const CSize before(m_clientWidth, m_clientHeight);
        // Built anew in each pass because client is a copy of the size just read, while offset
        // refers to the member and is corrected in place. One bar can call for the other: a width
        // of 790 fits in 800, but not once a vertical bar has taken 17.
        struct Axis {
            int bar, image, client;
            int& offset;
        } axes[] = {{SB_HORZ, GetImageWidth(), m_clientWidth, m_offsetX},
                    {SB_VERT, GetImageHeight(), m_clientHeight, m_offsetY}};
        for (Axis& axis : axes) {
            const int overflow = static_cast<int>(axis.image * m_zoom - axis.client);
            int range = 0;
            if (overflow < 0) {
                axis.offset = static_cast<int>((axis.client - axis.image * m_zoom) * 0.5);
            } else {
                // A picture of 1000 in a client of 800 overflows by 200, so its offset may run
                // from -200, showing the far edge, to 0. A picture that fits is centred instead,
                // and its range of 0 hides the bar.
                axis.offset = std::clamp(axis.offset, -overflow, 0);
                range = overflow;
            }
            if (GetSafeHwnd()) {
                SCROLLINFO info = {};
                info.cbSize = sizeof(info);
                info.fMask = SIF_RANGE | SIF_POS | SIF_PAGE;
                info.nMin = 0;
                info.nMax = range;
                // With a page of 0 the bar can reach nMax itself, so its position and the negated
                // offset cover the same values.
                info.nPage = 0;
                info.nPos = -axis.offset;
                SetScrollInfo(axis.bar, &info, TRUE);
            }
        }
        ReadClientSize();
        if (CSize(m_clientWidth, m_clientHeight) == before)
            break;
    }
}

void CLiquifyWnd::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    m_clientWidth = cx;
    m_clientHeight = cy;
    UpdateScrollBars();
}

// Serves both bars, since the left and right scroll codes have the same values as the up and down
// ones. The bar's position and the offset are opposites and must change together.
void CLiquifyWnd::Scroll(int bar, UINT code, UINT pos)
{
    SCROLLINFO info = {};
    info.cbSize = sizeof(info);
    GetScrollInfo(bar, &info, SIF_ALL);
    int position = info.nPos;
    switch (code) {
    case SB_LINEUP: position -= kLineStep; break;
    case SB_LINEDOWN: position += kLineStep; break;
    case SB_PAGEUP: position -= kPageStep; break;
    case SB_PAGEDOWN: position += kPageStep; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: position = static_cast<int>(pos); break;
    // Other codes, such as the end-of-scroll notice, leave the position alone and cause no
    // repaint.
    default: return;
    }
    position = std::clamp(position, 0, std::max(0, info.nMax));
    SetScrollPos(bar, position, TRUE);
    (bar == SB_HORZ ? m_offsetX : m_offsetY) = -position;
    Invalidate(FALSE);
}

void CLiquifyWnd::OnHScroll(UINT code, UINT pos, CScrollBar*) { Scroll(SB_HORZ, code, pos); }

void CLiquifyWnd::OnVScroll(UINT code, UINT pos, CScrollBar*) { Scroll(SB_VERT, code, pos); }

CRect CLiquifyWnd::ScreenRectOfField(const CRect& field) const
{
    // Field rows count from the bottom, window rows from the top.
    const int height = GetImageHeight();
    // Rounds outwards, down at the left and top and up at the right and bottom, so partly covered
    // window pixels are repainted too. With height 100, zoom 2 and no offset, field rows 10 to 20
    // become window rows 160 to 180.
    const int left = static_cast<int>(std::floor(field.left * m_zoom)) + m_offsetX;
    const int right = static_cast<int>(std::ceil(field.right * m_zoom)) + m_offsetX;
    const int top = static_cast<int>(std::floor((height - field.bottom) * m_zoom)) + m_offsetY;
    const int bottom = static_cast<int>(std::ceil((height - field.top) * m_zoom)) + m_offsetY;
    return CRect(left, top, right, bottom);
}

CPoint CLiquifyWnd::FieldPointAt(CPoint window) const
{
    const double column = std::trunc(window.x / m_zoom + 0.5) - m_offsetX / m_zoom;
    // Turns a window row into a field row counted from the bottom. With height 100, zoom 2 and
    // offset -40, y = 10 gives 100 - 5 - 1 = 94, less 20 is 74. Points outside the picture give
    // coordinates outside it, which ApplyBrush clips.
    const double row = (GetImageHeight() - std::trunc(window.y / m_zoom + 0.5) - 1) + m_offsetY / m_zoom;
    return CPoint(static_cast<int>(column), static_cast<int>(row));
}

void CLiquifyWnd::Stroke(CPoint to)
{
    // The callback runs after each application, so a long push invalidates a series of small
    // rectangles instead of the whole window.
    m_field.ApplyStroke(m_lastPoint.x, m_lastPoint.y, to.x, to.y, [this](const CRect& visited) {
        if (!visited.IsRectEmpty())
            InvalidateRect(ScreenRectOfField(visited), FALSE);
    });
}

void CLiquifyWnd::DrawBand(const CRect& band)
{
    CClientDC dc(this);
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    CPen* oldPen = dc.SelectObject(&pen);
    CGdiObject* oldBrush = dc.SelectStockObject(HOLLOW_BRUSH);
    // This mode with a black pen inverts what is on the screen, so drawing the same band a second
    // time removes it.
    const int oldMix = dc.SetROP2(R2_NOTXORPEN);
    CRect r = band;
    r.NormalizeRect();
    dc.Rectangle(&r);
    // The pen is destroyed before the device context, in reverse order of declaration, so it has
    // to be selected out first.
    dc.SetROP2(oldMix);
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
}

void CLiquifyWnd::OnLButtonDown(UINT flags, CPoint point)
{
    switch (m_tool) {
    case ZoomInTool:
        m_bandStart = m_bandEnd = point;
        m_dragging = 1;
        SetCapture();
        break;
    case ZoomOutTool: {
        // The clicked pixel, found with the old zoom, moves to the middle of the window.
        const int column = static_cast<int>((point.x - m_offsetX) / m_zoom + 0.5);
        const int row = static_cast<int>((point.y - m_offsetY) / m_zoom + 0.5);
        m_zoom = std::max(kMinZoom, RoundTenth(m_zoom * kZoomOutFactor));
        CenterOn(column, row);
        break;
    }
    default:
        m_dragging = 1;
        SetCapture();
        // Pressing only records where the stroke starts; the first application comes with a move
        // or with the release.
        m_lastPoint = FieldPointAt(point);
        break;
    }
    CWnd::OnLButtonDown(flags, point);
}

void CLiquifyWnd::OnMouseMove(UINT flags, CPoint point)
{
    if (m_dragging) {
        if (m_tool == ZoomInTool) {
            // Removes the band drawn by the previous move, so m_bandEnd must still hold the old
            // corner here.
            DrawBand(CRect(m_bandStart, m_bandEnd));
            m_bandEnd = point;
            DrawBand(CRect(m_bandStart, m_bandEnd));
        } else if (m_tool == BrushTool) {
            const CPoint at = FieldPointAt(point);
            Stroke(at);
            // Advanced only after the stroke, so that the next one joins on where this one ended.
            m_lastPoint = at;
        }
    }
    CWnd::OnMouseMove(flags, point);
}

void CLiquifyWnd::OnLButtonUp(UINT flags, CPoint point)
{
    if (m_dragging) {
        // Cleared before the capture is released, so messages caused by the release no longer
        // count as part of the drag.
        m_dragging = 0;
        ReleaseCapture();
        if (m_tool == ZoomInTool) {
            CRect band(m_bandStart, point);
            band.NormalizeRect();
            // The last band is not removed by hand: ZoomToRect ends in CenterOn, which invalidates
            // the whole window.
            ZoomToRect(band);
        } else if (m_tool == BrushTool) {
            // After a press without movement this is the only application, so bloat, pucker, the
            // twirls and reconstruct act once on a plain click. A push of no length has no
            // direction and adds no movement.
            Stroke(FieldPointAt(point));
        }
    }
    CWnd::OnLButtonUp(flags, point);
}

BOOL CLiquifyWnd::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message)
{
    // Outside the client area, as over the scroll bars, the default handling picks the pointer.
    if (hitTest != HTCLIENT)
        return CWnd::OnSetCursor(wnd, hitTest, message);
    HCURSOR cursor;
    if (m_tool == ZoomInTool)
        cursor = m_cursors[3];
    else if (m_tool == ZoomOutTool)
        cursor = m_cursors[4];
    else if (m_field.GetBrushKind() == CLiquifyField::Pucker)
        cursor = m_cursors[1];
    else if (m_field.GetBrushKind() == CLiquifyField::Bloat)
        cursor = m_cursors[2];
    else
        cursor = m_cursors[0];
    ::SetCursor(cursor);
    return TRUE;
}

BOOL CLiquifyWnd::OnEraseBkgnd(CDC*)
{
    // The paint fills every pixel through its buffer.
    return TRUE;
}

void CLiquifyWnd::OnPaint()
{
    CPaintDC paint(this);
    CMemDC2 dc(&paint);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, Ground(m_bitmapMode));
    const CDIBSection2& output = m_field.Output();
    const int width = GetImageWidth(), height = GetImageHeight();
    const COLORREF mark = CaptionColor(m_bitmapMode);
    // The frame lies one pixel outside the scaled picture on each side, so its line does not cover
    // the image.
    CRect frame(m_offsetX - 1, m_offsetY - 1, m_offsetX + static_cast<int>(std::lround(width * m_zoom)) + 1,
                m_offsetY + static_cast<int>(std::lround(height * m_zoom)) + 1);
    if (width > 0 && height > 0) {
        if (m_zoom == 1.0) {
            output.Draw(&dc, m_offsetX, m_offsetY);
        } else {
            CRect clip;
            paint.GetClipBox(&clip);
            // The clip in image pixels (rows from the top), widened to the grain.
            auto down = [](double v) { return static_cast<int>(std::floor(v / kPaintGrain)) * kPaintGrain; };
            auto up = [](double v) { return static_cast<int>(std::ceil(v / kPaintGrain)) * kPaintGrain; };
            // With zoom 2 and no offset, a clip from 50 to 90 covers image columns 25 to 45, which
            // widen to 20 to 50. The limits 0 and width then keep the range inside the picture.
            const int x0 = std::max(0, down((clip.left - m_offsetX) / m_zoom));
            const int x1 = std::min(width, up((clip.right - m_offsetX) / m_zoom));
            const int y0 = std::max(0, down((clip.top - m_offsetY) / m_zoom));
            const int y1 = std::min(height, up((clip.bottom - m_offsetY) / m_zoom));
            if (x0 < x1 && y0 < y1) {
                // Both edges of a piece are rounded from the image's origin, and the size is their
                // difference, so two adjoining pieces share exactly the same edge.
                auto at = [this](int v) { return static_cast<int>(std::lround(v * m_zoom)); };
                const int oldMode = m_zoom < 1.0 ? dc.SetStretchBltMode(HALFTONE) : 0;
                // The source row is counted from the bottom: for rows 20 to 50 from the top of a
                // picture 100 high it is 100 - 50 = 50.
                output.StretchDraw(&dc, m_offsetX + at(x0), m_offsetY + at(y0), at(x1) - at(x0), at(y1) - at(y0), x0,
                                   height - y1, x1 - x0, y1 - y0);
                if (m_zoom < 1.0)
                    dc.SetStretchBltMode(oldMode);
            }
        }
        CPen edge(PS_SOLID, 1, GetSysColor(COLOR_WINDOWTEXT));
        CPen* oldPen = dc.SelectObject(&edge);
        CGdiObject* oldBrush = dc.SelectStockObject(HOLLOW_BRUSH);
        dc.Rectangle(&frame);
        dc.SelectObject(oldBrush);
        dc.SelectObject(oldPen);
        // The caption and the shadow belong to the 1:1 view alone. The shadow is two strips 5
        // pixels thick, set 5 pixels in from the top and left, and the lower one runs on to fill
        // the corner.
        if (m_zoom == 1.0) {
            CFont* oldFont = static_cast<CFont*>(dc.SelectStockObject(SYSTEM_FONT));
            dc.SetBkMode(TRANSPARENT);
            dc.SetTextColor(mark);
            CRect caption(frame.left, frame.top - 30, frame.right, frame.top - 2);
            dc.DrawText(m_bitmapMode ? u"Liquid Bitmap" : u"Liquid Shape", &caption,
                        DT_SINGLELINE | DT_BOTTOM | DT_LEFT);
            dc.SelectObject(oldFont);
            dc.FillSolidRect(CRect(frame.right, frame.top + 5, frame.right + 5, frame.bottom), mark);
            dc.FillSolidRect(CRect(frame.left + 5, frame.bottom, frame.right + 5, frame.bottom + 5), mark);
        }
    }
    // Drawn last so that the line along the top edge stays visible over a picture scrolled beneath
    // it.
    dc.FillSolidRect(CRect(client.left, client.top, client.right, client.top + 1), GetSysColor(COLOR_GRAYTEXT));
}
