// The curve editor's window: its picture, painting and mouse editing.
#include "controls/BlackProfile.h"

#include "platform/gdi/GdiSurface.h"
#include "raster/Checkerboard.h"
#include "raster/MemDC2.h"
#include "raster/WindowScale.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr COLORREF kHotEdge = RGB(192, 192, 180);
constexpr COLORREF kDragEdge = RGB(255, 176, 87);

void FillBox(CDC* dc, int left, int top, int right, int bottom, COLORREF colour)
{
    CRect box(left, top, right, bottom);
    dc->FillSolidRect(&box, colour);
}

// A disc with a one-pixel white outline on the square (left, top)..(right, bottom).
void Disc(CDC* dc, int left, int top, int right, int bottom, COLORREF fill)
{
    // The pen and brush are locals, so the old ones are selected back before these two are
    // destroyed; GDI should not lose an object that a device context still holds.
    CBrush brush(fill);
    CPen pen(PS_SOLID, 1, RGB(255, 255, 255));
    CBrush* oldBrush = dc->SelectObject(&brush);
    CPen* oldPen = dc->SelectObject(&pen);
    dc->Ellipse(left, top, right, bottom);
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
}

void Line(CDC* dc, int x0, int y0, int x1, int y1)
{
    dc->MoveTo(x0, y0);
    dc->LineTo(x1, y1);
}

inline BYTE BlendChannel(int channel, int colour, int alpha)
{
    // The shift divides by 256 although the weights add up to 255, so full white at alpha 0 comes
    // out as 254. A channel of 114 blended with 200 at alpha 170 gives 43690 >> 8 = 170.
    return static_cast<BYTE>((channel * (255 - alpha) + colour * alpha) >> 8);
}

inline BYTE GreyChannel(int channel, int grey)
{
    // The weights 163 and 92 add up to 255, so the result stays within a byte and keeps roughly
    // two thirds of the channel. A channel of 114 under grey 255 becomes 42042 >> 8 = 164.
    return static_cast<BYTE>((channel * 163 + grey * 92) >> 8);
}

} // namespace

IMPLEMENT_DYNAMIC(CBlackProfile, CWnd)

BEGIN_MESSAGE_MAP(CBlackProfile, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_RBUTTONDOWN()
END_MESSAGE_MAP()

CBlackProfile::CBlackProfile()
{
    for (int i = 0; i < 256; ++i)
        m_table[i] = static_cast<BYTE>(255 - i);
    m_points = {{0, 0}, {1, 1}};
}

CBlackProfile::~CBlackProfile()
{
    // The window goes while this is still a CBlackProfile, so messages sent during its destruction
    // find the members alive.
    if (GetSafeHwnd())
        DestroyWindow();
}

BOOL CBlackProfile::CreateOverControl(CWnd* parent, CWnd* placeholder)
{
    // The placeholder must already have a window, because its screen rectangle, turned into the
    // parent's client coordinates, is where the editor is created. The placeholder itself is
    // neither hidden nor destroyed here.
    if (!parent || !placeholder || !placeholder->GetSafeHwnd())
        return FALSE;
    CRect rect;
    placeholder->GetWindowRect(&rect);
    parent->ScreenToClient(&rect);
    return Create(rect, parent);
}

BOOL CBlackProfile::Create(const RECT& rect, CWnd* parent)
{
    if (!CWnd::Create(nullptr, u"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, parent, kChildId))
        return FALSE;
    // The order matters: both render methods return at once on an empty image, RenderCurve blends
    // over the checkerboard, and it reads m_table.
    AllocateImage();
    RenderChecker();
    BuildTable();
    RenderCurve();
    ShowWindow(SW_SHOW);
    return TRUE;
}

void CBlackProfile::ResetCurve(BOOL offsetMode)
{
    // Offset mode starts as a flat line at half height, the other mode as the rising diagonal.
    // Both leave two points, one at each end, which the mouse code relies on when it treats the
    // first and last index as special.
    m_offsetMode = offsetMode;
    RemoveAllPoints();
    if (offsetMode) {
        AddPoint(0, 0.5);
        AddPoint(1, 0.5);
    } else {
        AddPoint(0, 0);
        AddPoint(1, 1);
    }
    // Locked ends can be neither hovered nor picked up, so in offset mode both stay at 0.5 while
    // points between them are shaped.
    m_endsLocked = offsetMode;
    RenderChecker();
    BuildTable();
    RenderCurve();
}

void CBlackProfile::SetOptions(int greyBelow, int greyOutside, int option3, int option4)
{
    m_greyBelow = greyBelow;
    m_greyOutside = greyOutside;
    m_option3 = option3;
    m_option4 = option4;
    // The two grey options only alter how RenderCurve tints the pixels. Before the window has an
    // image both render calls do nothing, so options may be set early.
    RenderChecker();
    RenderCurve();
    if (GetSafeHwnd())
        Invalidate();
}

void CBlackProfile::Rebuild()
{
    RenderChecker();
    BuildTable();
    RenderCurve();
}

BOOL CBlackProfile::Enable(BOOL enable)
{
    // EnableWindow reports whether the window was disabled before the call, and that is handed on
    // to the caller. OnPaint leaves out the points and marks while the window is disabled.
    const BOOL wasDisabled = EnableWindow(enable);
    RenderChecker();
    RenderCurve();
    Invalidate(TRUE);
    return wasDisabled;
}

int CBlackProfile::ClientWidth() const
{
    // Marks and mouse positions are in client units, while the image holds m_scale pixels per
    // unit: an image 400 wide at scale 2 gives 200. The division is exact because AllocateImage
    // multiplied by the same scale.
    return m_scale > 0 ? m_imageWidth / m_scale : 0;
}

int CBlackProfile::ClientHeight() const
{
    return m_scale > 0 ? m_imageHeight / m_scale : 0;
}

void CBlackProfile::NotifyParent()
{
    // This has the shape of a slider's end-of-drag message, with the editor's handle as the
    // sender. It is posted, not sent, so the parent handles it after the current mouse handler has
    // finished its changes.
    if (CWnd* parent = GetSafeHwnd() ? GetParent() : nullptr)
        parent->PostMessage(WM_HSCROLL, TB_ENDTRACK, reinterpret_cast<LPARAM>(m_hWnd));
}

// ---- the picture --------------------------------------------------------------------

void CBlackProfile::AllocateImage(int scale)
{
    CRect client;
    GetClientRect(&client);
    // A scale below 1 means the caller has none to give, so the window is asked. OnPaint passes
    // the scale of its paint context instead.
    if (scale < 1)
        scale = WindowPixelScale(*this);
    m_scale = std::max(1, scale);
    const int w = std::max(0, static_cast<int>(client.Width())) * m_scale;
    const int h = std::max(0, static_cast<int>(client.Height())) * m_scale;
    m_imageWidth = w;
    m_imageHeight = h;
    // The old picture is wiped, so a caller has to render the checkerboard and the curve again. A
    // client area with no width or height leaves the vector empty, which the render methods and
    // OnPaint test for. Rows need no padding at four bytes per pixel.
    m_image.assign(static_cast<size_t>(w) * h * 4, 0);
}

void CBlackProfile::RenderChecker()
{
    // Every pixel is overwritten here, which is why this runs before each RenderCurve: that method
    // blends into what is already there, and a second pass without a fresh checkerboard would
    // deepen the colours.
    if (m_image.empty())
        return;
    const int w = m_imageWidth;
    const COLORREF phase0 = m_buttonDown ? RGB(105, 118, 119) : RGB(114, 114, 114);
    const COLORREF phase1 = m_buttonDown ? RGB(97, 110, 111) : RGB(106, 106, 106);
    BYTE* bits = m_image.data();
    ForEachCheckerPixel(w, m_imageHeight, w / 10, [&](size_t index, int, int, bool flag) {
        const COLORREF c = flag ? phase1 : phase0;
        BYTE* p = bits + index * 4;
        // The bytes are in the order blue, green, red, unused, as a 32-bit BI_RGB bitmap expects.
        p[0] = GetBValue(c);
        p[1] = GetGValue(c);
        p[2] = GetRValue(c);
        p[3] = 0;
    });
}

void CBlackProfile::RenderCurve()
{
    if (m_image.empty())
        return;
    // Row 0 of the image is the bottom of the window, because OnPaint passes a positive bitmap
    // height. A larger level therefore lies higher on the screen, and rows with r < yl are under
    // the curve.
    const int w = m_imageWidth;
    const int h = m_imageHeight;
    const int alpha = m_buttonDown ? 170 : m_fillAlpha;
    // Blue comes first, to match the byte order of the pixels; the tint colours further down are
    // in the same order.
    const int fill[3] = {GetBValue(m_fillColor), GetGValue(m_fillColor), GetRValue(m_fillColor)};
    // What every row of a column shares.
    struct Column {
        int entry;
        int level;      // L
        int curveRow;   // yl
        int grey;       // offset mode's g
        int below[3];   // band colour below the curve, before the tint
        int above[3];   // band colour at and above the curve row
    };
    std::vector<Column> columns(static_cast<size_t>(w));
    const int middle = h / 2;
    for (int c = 0; c < w; ++c) {
        Column& col = columns[static_cast<size_t>(c)];
        // Columns are spread over the 256 table entries: in an image 200 wide, column 100 reads
        // entry 127 and the last column entry 253.
        col.entry = std::min(static_cast<int>(static_cast<long long>(c) * 255 / w), 255);
        col.level = m_table[col.entry];
        // Level 255 gives h, one past the last row, so the fill then covers the whole column. With
        // h = 200, level 128 gives row 100.
        col.curveRow = col.level * h / 255;
        // At level 127 there is no offset and the grey equals the entry, a plain ramp. Each step
        // of level away from that counts double: level 160 at entry 100 gives 66 + 100 = 166.
        col.grey = std::clamp((col.level - 127) * 2 + col.entry, 0, 255);
        if (!m_offsetMode)
            continue;
        // The eased output in 0..255 units tints the band where it overshoots.
        const int e = col.level - 127 + col.entry;
        // q is the share of the fill colour that remains, and it drops quickly once e leaves
        // 0..255. Level 27 at entry 50 gives e = -50 and q = (1 - 50/255)^6, about 0.27, so the
        // band is nearly three quarters tint. Too low turns it blue, too high red.
        double q = 1;
        int target[3] = {0, 0, 0};
        if (e < 0) {
            q = std::min(std::pow(1 + e / 255.0, 6), 1.0);
            target[0] = 195, target[1] = 33, target[2] = 38;
        } else if (e > 255) {
            q = std::min(std::pow(2 - e / 255.0, 6), 1.0);
            target[0] = 36, target[1] = 44, target[2] = 216;
        }
        for (int k = 0; k < 3; ++k) {
            // The part of the band under the centre line uses two thirds of the fill colour, 150
            // becoming 100, unless the grey tint is applied there anyway.
            const int dark = m_greyBelow ? fill[k] : static_cast<int>(fill[k] / 1.5);
            col.above[k] = static_cast<int>(fill[k] * q + target[k] * (1 - q));
            col.below[k] = static_cast<int>(dark * q + target[k] * (1 - q));
        }
    }
    BYTE* bits = m_image.data();
    for (int r = 0; r < h; ++r) {
        BYTE* p = bits + static_cast<size_t>(r) * w * 4;
        for (int c = 0; c < w; ++c, p += 4) {
            const Column& col = columns[static_cast<size_t>(c)];
            const int yl = col.curveRow;
            if (!m_offsetMode) {
                if (r < yl) {
                    for (int k = 0; k < 3; ++k)
                        p[k] = BlendChannel(p[k], fill[k], alpha);
                    if (m_greyBelow)
                        for (int k = 0; k < 3; ++k)
                            p[k] = GreyChannel(p[k], col.level);
                } else if (m_greyOutside) {
                    for (int k = 0; k < 3; ++k)
                        p[k] = GreyChannel(p[k], col.level);
                }
                continue;
            }
            // These are the rows outside the band, beyond both the curve and the centre on the
            // same side. The curve row and the centre row fail both tests, so even a flat curve at
            // the centre keeps a band one row thick.
            if ((r < yl && r < middle) || (r > yl && r > middle)) {
                if (m_greyOutside)
                    for (int k = 0; k < 3; ++k)
                        p[k] = GreyChannel(p[k], col.grey);
                continue;
            }
            // The band between the centre row and the curve row; below the
            // centre line it is darker.
            const int* colour = (r < yl || r >= middle) ? col.above : col.below;
            for (int k = 0; k < 3; ++k)
                p[k] = BlendChannel(p[k], colour[k], alpha);
            if (m_greyBelow)
                for (int k = 0; k < 3; ++k)
                    p[k] = GreyChannel(p[k], col.grey);
        }
    }
}

// ---- painting -----------------------------------------------------------------------

BOOL CBlackProfile::OnEraseBkgnd(CDC*)
{
    // Nothing is erased, since OnPaint covers the whole client area from a buffer; an erase before
    // it would show as flicker.
    return TRUE;
}

void CBlackProfile::DrawEdgeMark(CDC* dc, int x, int y, int d, COLORREF colour) const
{
    const int w = ClientWidth();
    const int h = ClientHeight();
    // Away from the top and bottom the mark is a small triangle: four columns 1, 3, 5 and 7 pixels
    // high, widening from the tip at x in the direction d (1 rightwards, -1 leftwards).
    if (y >= 5 && y <= h - 5) {
        for (int k = 0; k < 4; ++k) {
            const int column = x + k * d;
            FillBox(dc, column, y - k, column + 1, y + k + 1, colour);
        }
        return;
    }
    // Too near the top or bottom for the triangle, a red box with a coloured rim is set in the
    // corner instead. At the right edge of a client 200 wide it spans columns 193 to 198, at the
    // left edge 1 to 6.
    const int start = x > w - 2 ? w - 1 : 1;
    const int end = start + 6 * d;
    const int left = std::min(start, end);
    const int right = std::max(start, end);
    const int top = y < 5 ? 1 : h - 7;
    FillBox(dc, left, top, right, top + 7, colour);
    FillBox(dc, left + 1, top + 1, right - 1, top + 6, RGB(255, 0, 0));
}

void CBlackProfile::DrawMarks(CDC* dc) const
{
    const int w = ClientWidth();
    const int h = ClientHeight();
    const int n = GetCount();
    auto at = [&](int i) { return m_points[static_cast<size_t>(i)]; };
    // Dotted guides where a point shares its level or its column with the one before.
    CPen dotted(PS_DOT, 1, RGB(128, 128, 128));
    CPen* oldPen = dc->SelectObject(&dotted);
    // An opaque background fills the gaps of the dotted pen with the dark grey set next, so the
    // guides stay readable over any fill.
    dc->SetBkMode(OPAQUE);
    dc->SetBkColor(RGB(64, 64, 64));
    for (int i = 1; i < n; ++i) {
        const int px = static_cast<int>(w * at(i).x + 1);
        const int py = static_cast<int>(h - h * at(i).y);
        // Positions are compared in whole steps of 255, not exactly: 0.500 and 0.501 both give 127
        // and count as the same level, while 0.503 gives 128.
        if (static_cast<int>(at(i).y * 255) == static_cast<int>(at(i - 1).y * 255))
            Line(dc, 0, py, w, py);
        if (static_cast<int>(at(i).x * 255) == static_cast<int>(at(i - 1).x * 255))
            Line(dc, px, 0, px, h);
    }
    dc->SelectObject(oldPen);

    for (int i = 0; i < n; ++i) {
        const int px = static_cast<int>(w * at(i).x + (i == 0 ? 0 : 1));
        const int py = static_cast<int>(h - h * at(i).y);
        // The hover mark is only for a released button; during a drag the selected point gets its
        // own marks at the end of this method.
        if (i == m_hot && !m_buttonDown) {
            if (i == 0)
                DrawEdgeMark(dc, px + 1, py, 1, kHotEdge);
            else if (i == n - 1)
                DrawEdgeMark(dc, px - 1, py, -1, kHotEdge);
            else
                Disc(dc, px - 4, py - 4, px + 5, py + 5, RGB(255, 0, 0));
        } else if (i == m_selected) {
            FillBox(dc, px - 1, py - 1, px + 1, py + 1, RGB(0, 0, 0));
        } else {
            // The disc is five wide and is pushed back in at the right edge: with w = 200 the last
            // point has px = 201, and left becomes 196 instead of 199. The inner max keeps the
            // upper bound from falling below the lower one in a very narrow window, which
            // std::clamp requires.
            const int left = std::clamp(px - 2, -1, std::max(-1, w - 4));
            Disc(dc, left, py - 2, left + 5, py + 3, RGB(0, 0, 0));
        }
    }

    // With no point under the pointer, a small square rides on the curve in the pointer's column.
    if (!m_buttonDown && m_hot == -1) {
        const int row = CurveRowAtColumn(m_mouse.x);
        FillBox(dc, m_mouse.x - 1, row - 1, m_mouse.x + 1, row + 1, RGB(192, 192, 192));
    }

    if (m_selected < 0 || m_selected >= n)
        return;
    const int px = static_cast<int>(w * at(m_selected).x);
    const int py = static_cast<int>(h - h * at(m_selected).y);
    if (m_selected == 0) {
        DrawEdgeMark(dc, px + 1, py, 1, kDragEdge);
    } else if (m_selected == n - 1) {
        DrawEdgeMark(dc, px - 1, py, -1, kDragEdge);
    } else {
        FillBox(dc, px - 1, py - 2, px + 2, py + 1, RGB(164, 82, 0));
        FillBox(dc, px, py - 1, px + 1, py, RGB(255, 233, 210));
        // The red cross tells the user that letting go now removes the point; otherwise four short
        // arms surround it.
        if (m_selected == m_deleteCandidate) {
            CPen cross(PS_SOLID, 2, RGB(255, 0, 0));
            CPen* old = dc->SelectObject(&cross);
            Line(dc, px - 5, py - 5, px + 5, py + 5);
            Line(dc, px + 5, py - 5, px - 5, py + 5);
            dc->SelectObject(old);
        } else {
            FillBox(dc, px, py - 8, px + 1, py - 3, kDragEdge);
            FillBox(dc, px, py + 2, px + 1, py + 7, kDragEdge);
            FillBox(dc, px - 7, py - 1, px - 2, py, kDragEdge);
            FillBox(dc, px + 3, py - 1, px + 8, py, kDragEdge);
        }
    }
}

void CBlackProfile::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    // A window moved to a screen of another ratio gets its picture anew.
    const int scale = std::max(1, VsGetDCScale(paint.GetSafeHdc()));
    // A changed client size is caught here too, so the picture always matches the area it is about
    // to be stretched over.
    if (scale != m_scale || m_imageWidth != client.Width() * scale || m_imageHeight != client.Height() * scale) {
        AllocateImage(scale);
        RenderChecker();
        RenderCurve();
    }
    CMemDC2 dc(&paint, client);
    if (!m_image.empty()) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = m_imageWidth;
        // A positive height makes the bitmap bottom-up, which RenderCurve counts on; a negative
        // one would turn the curve upside down.
        info.bmiHeader.biHeight = m_imageHeight;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        // The image is laid over the client area in client units, so at scale 2 a client 200 wide
        // takes 400 image columns and keeps the finer detail.
        StretchDIBits(dc.GetSafeHdc(), 0, 0, client.Width(), client.Height(), 0, 0, m_imageWidth, m_imageHeight,
                      m_image.data(), &info, DIB_RGB_COLORS, SRCCOPY);
    }
    CBrush black(RGB(0, 0, 0));
    dc.FrameRect(&client, &black);
    if (!IsWindowEnabled())
        return;
    DrawMarks(&dc);
    // The frame is drawn again because guides and point marks can run over the border.
    dc.FrameRect(&client, &black);
}

// ---- mouse ----------------------------------------------------------------------------

void CBlackProfile::OnLButtonDown(UINT, CPoint point)
{
    // At least 1, so that the divisions below hold for a window with no area.
    const int w = std::max(ClientWidth(), 1);
    const int h = std::max(ClientHeight(), 1);
    m_deleteCandidate = -1;
    m_buttonDown = TRUE;
    // With the mouse captured, moves and the release still arrive when the pointer leaves the
    // window during a drag.
    SetCapture();
    const double x255 = 255.0 * point.x / w;
    const int hit = HitTest(x255, 255.0 * point.y / h);
    const int n = GetCount();
    // A press on a locked end selects nothing and adds no point either, but the button still
    // counts as down, so the release redraws and notifies the parent.
    if (m_endsLocked && hit >= 0 && (hit == 0 || hit == n - 1)) {
        m_selected = -1;
    } else if (hit >= 0) {
        m_selected = hit;
    } else {
        // A miss puts a new point on the curve where it was pressed.
        const double x = static_cast<int>(x255) / 255.0;
        // The new x is rounded down to a whole table step: a press at column 50 of 200 gives
        // 63.75, stored as 63/255. The y is taken from the curve itself, so adding the point
        // starts from the present shape.
        AddPoint(x, TableAtColumn(point.x) / 255.0);
        SortPoints();
        BuildTable();
        m_selected = -1;
        // Sorting may have moved the new point, so its index is looked up again by its x before
        // the drag can use it.
        for (int i = 0; i < GetCount(); ++i)
            if (m_points[static_cast<size_t>(i)].x == x) {
                m_selected = i;
                break;
            }
    }
    m_hot = m_selected;
    RenderChecker();
    RenderCurve();
    Invalidate();
}

void CBlackProfile::OnMouseMove(UINT, CPoint point)
{
    const int w = std::max(ClientWidth(), 1);
    const int h = std::max(ClientHeight(), 1);
    const int n = GetCount();
    // Cleared on every move, so dragging the point away from its neighbour again calls off the
    // deletion.
    m_deleteCandidate = -1;
    if (m_buttonDown && m_selected >= 0 && m_selected < n) {
        const int s = m_selected;
        Point& p = m_points[static_cast<size_t>(s)];
        p.y = std::clamp(1 - static_cast<double>(point.y) / h, 0.0, 1.0);
        // The first and last point follow the pointer only up and down.
        if (s != 0 && s != n - 1)
            p.x = std::clamp(static_cast<double>(point.x) / w, 0.0, 1.0);
        // A dragged point stops at its neighbours.
        const double pixel = 1.0 / w;
        // Closer than one pixel, the point takes its neighbour's x: with w = 200 and a neighbour
        // at 0.5, 0.503 becomes 0.5. Two points may thus share a column and form a step, but an
        // inner point cannot pass its neighbours, so index s stays valid without sorting.
        if (s > 0 && m_points[static_cast<size_t>(s - 1)].x > p.x - pixel)
            p.x = m_points[static_cast<size_t>(s - 1)].x;
        if (s + 1 < n && p.x + pixel > m_points[static_cast<size_t>(s + 1)].x)
            p.x = m_points[static_cast<size_t>(s + 1)].x;
        // Dropping a point onto a neighbour deletes it. The reach is 8 client pixels across, 0.04
        // for a width of 200, and the same fraction is used for the height.
        const double reach = 8.0 / w;
        for (int other : {s - 1, s + 1}) {
            if (other < 0 || other >= n)
                continue;
            const Point& q = m_points[static_cast<size_t>(other)];
            if (std::fabs(q.y - p.y) < reach && std::fabs(q.x - p.x) < reach)
                m_deleteCandidate = s;
        }
        m_hot = s;
        RenderChecker();
        BuildTable();
        RenderCurve();
        m_mouse = point;
        Invalidate(TRUE);
        return;
    }
    // This part also runs while the button is down with nothing selected, as after a press on a
    // locked end.
    int hit = HitTest(255.0 * point.x / w, 255.0 * point.y / h);
    if (m_endsLocked && (hit == 0 || hit == n - 1))
        hit = -1;
    m_hot = hit;
    m_mouse = point;
    Invalidate();
}

void CBlackProfile::OnLButtonUp(UINT, CPoint)
{
    const BOOL wasDown = m_buttonDown;
    const int n = GetCount();
    // Only an inner point can be deleted, even if an end was marked as the candidate, so the curve
    // keeps both its ends.
    if (wasDown && m_selected >= 1 && m_selected < n - 1 && m_selected == m_deleteCandidate) {
        DeletePoint(m_selected);
        m_hot = -1;
        SortPoints();
    }
    m_deleteCandidate = -1;
    // Cleared before rendering, because both render methods choose their colours by it; the saved
    // wasDown then decides whether the parent is told.
    m_buttonDown = FALSE;
    m_selected = -1;
    if (GetCapture() == this)
        ReleaseCapture();
    RenderChecker();
    BuildTable();
    RenderCurve();
    Invalidate();
    if (wasDown)
        NotifyParent();
}

void CBlackProfile::OnRButtonDown(UINT, CPoint)
{
    if (m_buttonDown)
        return;
    const int w = std::max(ClientWidth(), 1);
    const int h = std::max(ClientHeight(), 1);
    // The position comes from the last mouse move, not from this message, so it is the point shown
    // as hovered that is tested.
    const int hit = HitTest(255.0 * m_mouse.x / w, 255.0 * m_mouse.y / h);
    // This covers a miss as well as the first and last point, which are never removed.
    if (hit <= 0 || hit >= GetCount() - 1)
        return;
    DeletePoint(hit);
    SortPoints();
    RenderChecker();
    BuildTable();
    RenderCurve();
    Invalidate();
    NotifyParent();
}

void CBlackProfile::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    // The new image starts blank, so the checkerboard and the curve are both drawn again at the
    // new size.
    AllocateImage();
    RenderChecker();
    BuildTable();
    RenderCurve();
}

BOOL CBlackProfile::PreTranslateMessage(MSG* msg)
{
    // Delete reaches neither the editor nor the dialog.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_DELETE)
        return TRUE;
    return CWnd::PreTranslateMessage(msg);
}
