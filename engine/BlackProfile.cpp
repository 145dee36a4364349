/*
 * Lets the user shape a curve with the mouse in a child window and turns it into a table of 256
 * output levels. The points, with x and y in 0..1, are the source; the table is computed from
 * them, and the picture is painted from the table. A change of points therefore needs a full
 * rebuild, while a change of looks needs just a redraw. Mouse handlers edit the points, rebuild
 * and post scroll messages to the parent. The last part opens the window inside a frame for a
 * Curves node.
 */
#include "engine/BlackProfile.h"

#include "controls/CurveSpline.h"
#include "engine/InplaceWnd.h"
#include "engine/RecordCount.h"
#include "engine/WorkspacePaint.h"
#include "platform/framework/Archive.h"
#include "platform/windowing/Windowing.h"
#include "raster/MemDC2.h"

#include <algorithm>
#include <cmath>

namespace torvane {

namespace {

// The same radius keeps the markers clear of the window's edge.
constexpr int kDotRadius = 3;
// The notifications a drag sends its parent: a step (live mode), the end.
constexpr int kThumbTrack = 5;
// The two values are those of SB_THUMBTRACK and SB_ENDSCROLL, so a parent can treat the editor
// like a scroll bar.
constexpr int kEndScroll = 8;

double Unit(double v)
{
    return v >= 0 ? (v <= 1 ? v : 1.0) : 0.0; // NaN fails both tests: 0
}

BYTE Blend(int fill, int c, int alpha)
{
    // The weights add up to 255 but the shift divides by 256, so results come out slightly dark:
    // fill 255 over 114 at alpha 170 gives 53040 >> 8 = 207.
    return static_cast<BYTE>((fill * alpha + c * (255 - alpha)) >> 8);
}

void Dot(CDC* dc, int x, int y, COLORREF fill, COLORREF outline)
{
    CBrush brush(fill);
    CPen pen(PS_SOLID, 1, outline);
    CBrush* oldBrush = dc->SelectObject(&brush);
    CPen* oldPen = dc->SelectObject(&pen);
    // Ellipse leaves out the right and bottom edge; the extra 1 makes the dot 7 pixels wide and
    // centred on x, y.
    dc->Ellipse(x - kDotRadius, y - kDotRadius, x + kDotRadius + 1, y + kDotRadius + 1);
    // The old objects go back first, since GDI cannot delete a pen or brush that is still selected
    // when the locals are destroyed.
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
}

// A small arrow at an end point pointing into the window.
void Arrow(CDC* dc, int x, int y, bool pointsRight, COLORREF colour)
{
    const int tip = pointsRight ? x + 6 : x - 6;
    const POINT shape[3] = {{x, y - 5}, {x, y + 5}, {tip, y}};
    CBrush brush(colour);
    CPen pen(PS_SOLID, 1, colour);
    CBrush* oldBrush = dc->SelectObject(&brush);
    CPen* oldPen = dc->SelectObject(&pen);
    dc->Polygon(shape, 3);
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
}

} // namespace

BEGIN_MESSAGE_MAP(CBlackProfile, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_RBUTTONDOWN()
END_MESSAGE_MAP()

CBlackProfile::CBlackProfile()
{
    // A new curve is the straight line that maps each level to itself.
    m_points = {{0, 0}, {1, 1}};
    for (int i = 0; i < 256; ++i)
        m_table[i] = static_cast<BYTE>(i);
    ComputeTable();
}

BOOL CBlackProfile::CreateIn(const RECT& rect, CWnd* parent)
{
    m_owner = parent;
    if (!Create(nullptr, u"", WS_CHILD | WS_VISIBLE, rect, parent, kChildId))
        return FALSE;
    // The picture takes its size from the client area, so the window must exist by now.
    MakePicture();
    Rebuild();
    ShowWindow(SW_SHOW);
    return TRUE;
}

void CBlackProfile::AddPoint(double x, double y)
{
    // Neither sorts nor recomputes, so that a caller can add many points and call Rebuild once at
    // the end.
    m_points.push_back({x, y});
}

void CBlackProfile::RemoveAllPoints()
{
    m_points.clear();
}

void CBlackProfile::SetOptions(int o1, int o2, int o3, int o4)
{
    m_option1 = o1;
    m_option2 = o2;
    m_option3 = o3;
    m_option4 = o4;
    Redraw();
    // Options may be set before the window exists; then there is nothing to invalidate.
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

double CBlackProfile::GetPointX(int i) const
{
    // An index of -1 means the last point. On an empty curve it stays -1 and the range check below
    // returns 0.
    if (i == -1)
        i = GetPointCount() - 1;
    return i >= 0 && i < GetPointCount() ? m_points[static_cast<size_t>(i)].x : 0;
}

double CBlackProfile::GetPointY(int i) const
{
    if (i == -1)
        i = GetPointCount() - 1;
    return i >= 0 && i < GetPointCount() ? m_points[static_cast<size_t>(i)].y : 0;
}

void CBlackProfile::SortPoints()
{
    // Swapping on strictly greater x alone keeps points of the same column in their order.
    const size_t n = m_points.size();
    for (size_t pass = 0; pass + 1 < n; ++pass)
        for (size_t i = 0; i + 1 < n - pass; ++i)
            if (m_points[i].x > m_points[i + 1].x)
                std::swap(m_points[i], m_points[i + 1]);
    // The outer points are pinned to the full range, whatever x they had: 0.2, 0.5, 0.9 becomes 0,
    // 0.5, 1. A curve of fewer than two points is left as it is.
    if (n >= 2) {
        m_points.front().x = 0;
        m_points.back().x = 1;
    }
}

void CBlackProfile::ComputeTable()
{
    std::vector<curvespline::Point> points;
    points.reserve(m_points.size());
    for (const CurveEditorPoint& p : m_points)
        points.push_back({p.x, p.y});
    // The engine's curve square is 256 wide, sampled 99 times a segment.
    curvespline::BuildTable(points.data(), points.size(), curvespline::Style{256.0f, 99, m_smoothness}, m_table);
}

int CBlackProfile::HitTest(double x255, double y255) const
{
    // The reach is horizontal only, so a press far above or below a point still takes it. The
    // inner division is a whole-number one: a width of 256 gives 25 / 255, about 0.098 of the
    // curve's range.
    const double f = (ClientWidth() / 10) / 255.0;
    const double u = x255 / 255;
    const double v = 1 - y255 / 255;
    const int n = GetPointCount();
    // The range check lets the loop ask for neighbours past either end.
    auto near = [&](int i) { return i >= 0 && i < n && std::fabs(m_points[static_cast<size_t>(i)].x - u) < f; };
    auto dy = [&](int i) { return std::fabs(m_points[static_cast<size_t>(i)].y - v); };
    for (int i = 0; i < n; ++i) {
        if (!near(i))
            continue;
        // When the next point is also in reach, the one nearer in height wins; this tells apart
        // points that share a column.
        if (near(i + 1) && dy(i + 1) < dy(i))
            return i + 1;
        if (near(i - 1) && dy(i - 1) < dy(i))
            return i - 1;
        return i;
    }
    return -1;
}

void CBlackProfile::ReadCurve(std::vector<CurveEditorPoint>& points, BYTE table[256]) const
{
    points = m_points;
    // The caller gets copies, and its table must have room for 256 bytes.
    std::copy(m_table, m_table + 256, table);
}

void CBlackProfile::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // The record is the count followed by an x, y pair of doubles for each point; loading must
        // read in the same order.
        ar << static_cast<int>(m_points.size());
        for (const CurveEditorPoint& p : m_points)
            ar << p.x << p.y;
        return;
    }
    const int count = ReadRecordCount(ar, kRecordPointBytes);
    // Points are gathered aside and moved in at the end, so a read that throws midway leaves the
    // present curve whole.
    std::vector<CurveEditorPoint> points;
    points.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        double x = 0, y = 0;
        ar >> x >> y;
        // Values from the archive are forced into 0..1, and NaN becomes 0, before the spline sees
        // them.
        points.push_back({Unit(x), Unit(y)});
    }
    m_points = std::move(points);
    // Loading sets the points alone; the table and the picture follow with the next Rebuild.
    SortPoints();
}

// Picture -------------------------------------------------------------------------------------

int CBlackProfile::ClientWidth() const
{
    // Without a picture the size counts as 1, so the mouse code can divide by it.
    return m_picture.IsValid() ? m_picture.GetWidth() : 1;
}

int CBlackProfile::ClientHeight() const
{
    return m_picture.IsValid() ? m_picture.GetHeight() : 1;
}

void CBlackProfile::MakePicture()
{
    CRect client;
    GetClientRect(&client);
    if (client.Width() >= 1 && client.Height() >= 1)
        m_picture.Create(client.Width(), client.Height());
}

void CBlackProfile::Rebuild()
{
    // The order matters: the fill blends over the fresh background and reads the new table.
    // Blending onto an old picture would add colour at each call.
    DrawBackground();
    ComputeTable();
    DrawCurveFill();
}

void CBlackProfile::Redraw()
{
    // The table is left alone, which is enough when just colours, options or the drag state have
    // changed.
    DrawBackground();
    DrawCurveFill();
}

void CBlackProfile::DrawBackground()
{
    if (!m_picture.IsValid())
        return;
    // While a point is dragged the greys take a cold tint.
    const COLORREF dark = m_dragging ? RGB(97, 110, 111) : RGB(106, 106, 106);
    const COLORREF light = m_dragging ? RGB(105, 118, 119) : RGB(114, 114, 114);
    m_picture.FillChecker(m_picture.GetWidth() / 8 + 1, light, dark);
    m_picture.SetAlpha(255);
}

void CBlackProfile::DrawCurveFill()
{
    if (!m_picture.IsValid())
        return;
    const int w = m_picture.GetWidth();
    const int h = m_picture.GetHeight();
    const int alpha = m_dragging ? 170 : m_fillAlpha;
    BYTE* bits = m_picture.GetBits();
    for (int x = 0; x < w; ++x) {
        // Maps the column to a table entry: column 100 of 200 reads entry 127. The 64-bit product
        // cannot overflow for a wide picture.
        const int entry = std::min(static_cast<int>(static_cast<int64_t>(x) * 255 / w), 255);
        // The level is scaled to rows: 128 in a picture 200 high fills 128 * 200 / 255 = 100 of
        // them.
        const int height = m_table[entry] * h / 255;
        for (int y = 0; y < height && y < h; ++y) {
            // Pixels take 4 bytes in the order blue, green, red, alpha, with no padding between
            // rows; the alpha set by the background is kept.
            BYTE* p = bits + (static_cast<size_t>(y) * w + x) * 4;
            p[0] = Blend(GetBValue(m_fillColor), p[0], alpha);
            p[1] = Blend(GetGValue(m_fillColor), p[1], alpha);
            p[2] = Blend(GetRValue(m_fillColor), p[2], alpha);
        }
    }
    if (m_editable)
        return;
    // Not editable: shown without colour.
    const size_t pixels = static_cast<size_t>(w) * h;
    for (size_t i = 0; i < pixels; ++i) {
        BYTE* p = bits + i * 4;
        // The grey is made of blue and green and weighs 195, the channel's own value 60. Blue 200,
        // green 100, red 50 give 133 * 195 = 25935 and end as 148, 124, 113, so a trace of colour
        // remains. It is computed before the loop overwrites the channels it reads.
        const int m = (p[0] + 2 * p[1]) / 3 * 195;
        for (int c = 0; c < 3; ++c)
            p[c] = static_cast<BYTE>(std::min(255, (m + p[c] * 60) >> 8));
    }
}

// Painting ------------------------------------------------------------------------------------

BOOL CBlackProfile::OnEraseBkgnd(CDC*)
{
    // The picture covers the whole window.
    return TRUE;
}

void CBlackProfile::OnPaint()
{
    // CPaintDC also validates the window; without it Windows would keep sending WM_PAINT.
    CPaintDC paintDc(this);
    CRect client;
    GetClientRect(&client);
    CMemDC2 dc(&paintDc, client);
    if (m_picture.IsValid())
        m_picture.Draw(&dc, 0, 0, m_picture.GetWidth(), m_picture.GetHeight());
    CBrush black(RGB(0, 0, 0));
    dc.FrameRect(&client, &black);
    // A disabled or locked editor shows its curve without handles.
    if (IsWindowEnabled() && Editing())
        DrawMarkers(&dc);
}

void CBlackProfile::DrawMarkers(CDC* dc)
{
    const int w = ClientWidth();
    const int h = ClientHeight();
    const int n = GetPointCount();
    auto screen = [&](int i) {
        const CurveEditorPoint& p = m_points[static_cast<size_t>(i)];
        // Every point but the first is shifted one pixel to the right. The clamps keep the whole
        // dot visible, for x within 3..196 at a width of 200. They need a picture at least 7
        // pixels wide and high, as std::clamp requires its lower bound not to exceed the upper.
        const int x = static_cast<int>((i == 0 ? 0 : 1) + p.x * w);
        return CPoint(std::clamp(x, kDotRadius, w - 1 - kDotRadius),
                      std::clamp(static_cast<int>(h - p.y * h), kDotRadius, h - 1 - kDotRadius));
    };

    // Dotted guides through points that share a level or a column.
    {
        CPen guide(PS_DOT, 1, 0x808080);
        CPen* old = dc->SelectObject(&guide);
        // In opaque mode the gaps of the dotted pen are filled with the background colour, so the
        // guides show on light and dark squares alike.
        const int oldMode = dc->SetBkMode(OPAQUE);
        const COLORREF oldBk = dc->SetBkColor(0x404040);
        for (int i = 0; i + 1 < n; ++i) {
            const CurveEditorPoint& a = m_points[static_cast<size_t>(i)];
            const CurveEditorPoint& b = m_points[static_cast<size_t>(i + 1)];
            // Levels are compared in steps of 1/256: 0.500 and 0.502 both give 128 and count as
            // equal.
            if (static_cast<int>(a.y * 256) == static_cast<int>(b.y * 256)) {
                const int y = static_cast<int>(h - a.y * h);
                dc->MoveTo(0, y);
                dc->LineTo(w, y);
            }
            if (static_cast<int>(a.x * 256) == static_cast<int>(b.x * 256)) {
                const int x = static_cast<int>(a.x * w);
                dc->MoveTo(x, 0);
                dc->LineTo(x, h);
            }
        }
        // The context is used further on, so its colour, mode and pen are put back before the
        // guide pen is destroyed.
        dc->SetBkColor(oldBk);
        dc->SetBkMode(oldMode);
        dc->SelectObject(old);
    }

    for (int i = 0; i < n; ++i) {
        const CPoint p = screen(i);
        const bool end = i == 0 || i == n - 1;
        // The dragged point shows what a release would do: an end gets an arrow, a point about to
        // be dropped a red cross, and others a target mark.
        if (m_dragging && i == m_dragIndex) {
            if (end) {
                // A COLORREF holds blue in its high byte, so 0x57B0FF is RGB(255, 176, 87), an
                // orange.
                Arrow(dc, p.x, p.y, i == 0, 0x57B0FF);
            } else if (m_dropIndex == i) {
                CPen cross(PS_SOLID, 2, RGB(255, 0, 0));
                CPen* old = dc->SelectObject(&cross);
                dc->MoveTo(p.x - 5, p.y - 5);
                dc->LineTo(p.x + 5, p.y + 5);
                dc->MoveTo(p.x + 5, p.y - 5);
                dc->LineTo(p.x - 5, p.y + 5);
                dc->SelectObject(old);
            } else {
                const CRect outer(p.x - 4, p.y - 4, p.x + 5, p.y + 5);
                const CRect inner(p.x - 2, p.y - 2, p.x + 3, p.y + 3);
                dc->FillSolidRect(&outer, 0x0052A4);
                dc->FillSolidRect(&inner, 0xD2E9FF);
                const CRect ticks[4] = {{p.x - 8, p.y, p.x - 5, p.y + 1}, {p.x + 6, p.y, p.x + 9, p.y + 1},
                                        {p.x, p.y - 8, p.x + 1, p.y - 5}, {p.x, p.y + 6, p.x + 1, p.y + 9}};
                for (const CRect& t : ticks)
                    dc->FillSolidRect(&t, 0x57B0FF);
            }
            continue;
        }
        if (!m_dragging && i == m_hoverIndex) {
            if (end)
                Arrow(dc, p.x, p.y, i == 0, 0xB4C0C0);
            else
                Dot(dc, p.x, p.y, RGB(255, 0, 0), RGB(255, 255, 255));
            continue;
        }
        Dot(dc, p.x, p.y, RGB(0, 0, 0), RGB(255, 255, 255));
    }

    // With no point in reach, a small mark rides on the curve at the pointer's column. The range
    // check also keeps the table index valid when the pointer is outside.
    if (!m_dragging && m_hoverIndex < 0 && m_mouse.x >= 0 && m_mouse.x < w) {
        const int entry = std::min(m_mouse.x * 255 / w, 255);
        const int y = h - m_table[entry] * h / 255;
        const CRect cursor(m_mouse.x, y - 1, m_mouse.x + 2, y + 1);
        dc->FillSolidRect(&cursor, m_cursorColor);
    }
}

// Mouse ---------------------------------------------------------------------------------------

void CBlackProfile::Notify(int code)
{
    // Posted rather than sent, so the parent reacts after the mouse handler has finished with the
    // points. The window handle in lParam tells it which control is speaking.
    if (CWnd* parent = GetParent())
        parent->PostMessage(WM_HSCROLL, MAKEWPARAM(code, 0), reinterpret_cast<LPARAM>(GetSafeHwnd()));
}

void CBlackProfile::OnLButtonDown(UINT, CPoint point)
{
    if (!Editing())
        return;
    const int w = ClientWidth();
    const int h = ClientHeight();
    m_mouse = point;
    m_dropIndex = -1;
    m_dragging = 1;
    // With the capture, moves and the release arrive even when the pointer leaves the window, so a
    // drag cannot be left open that way.
    SetCapture();
    const int hit = HitTest(point.x * 255.0 / w, point.y * 255.0 / h);
    if (hit >= 0) {
        m_dragIndex = hit;
    } else {
        // A press off every point adds one on the curve under the pointer.
        const int column = std::clamp(static_cast<int>(point.x * 255.0 / w), 0, 255);
        // The pointer's column is rounded down to a table entry: pixel 100 of 200 gives 127, so x
        // is 127 / 255 and y is that entry's level. The new point thus starts on the curve.
        const double x = column / 255.0;
        AddPoint(x, m_table[column] / 255.0);
        SortPoints();
        ComputeTable();
        m_dragIndex = -1;
        // Sorting may have moved the new point, so its index is looked up again. The exact
        // comparison works because sorting moves x without recomputing it.
        for (int i = 0; i < GetPointCount(); ++i)
            if (m_points[static_cast<size_t>(i)].x == x) {
                m_dragIndex = i;
                break;
            }
    }
    Redraw();
    Invalidate(FALSE);
}

void CBlackProfile::OnMouseMove(UINT, CPoint point)
{
    m_mouse = point;
    const int n = GetPointCount();
    // Without a valid dragged point the move just updates the hover mark.
    if (!m_dragging || m_dragIndex < 0 || m_dragIndex >= n) {
        if (Editing()) {
            m_hoverIndex = HitTest(point.x * 255.0 / ClientWidth(), point.y * 255.0 / ClientHeight());
            Invalidate(FALSE);
        }
        return;
    }
    const double w = ClientWidth();
    const double h = ClientHeight();
    CurveEditorPoint& p = m_points[static_cast<size_t>(m_dragIndex)];
    // Window rows count downwards and levels upwards, hence the 1 minus. Clamping lets the pointer
    // go outside during a capture.
    p.y = Unit(1 - point.y / h);
    // The end points move up and down only, which keeps the curve spanning 0..1; it also
    // guarantees both neighbours below.
    const bool inner = m_dragIndex > 0 && m_dragIndex < n - 1;
    m_dropIndex = -1;
    if (inner) {
        p.x = Unit(point.x / w);
        // One pixel from a neighbour's column is as near as a point comes;
        // within 8 pixels of it both ways the point is about to be dropped.
        const double pixel = 1 / w;
        const double dropReach = 8 / w;
        for (int side : {-1, 1}) {
            const CurveEditorPoint& other = m_points[static_cast<size_t>(m_dragIndex + side)];
            // The test is also true when the point has been pulled past its neighbour, so it stops
            // at that column and the points stay in order without a sort. At a width of 200 a
            // pixel is 0.005: beside a left neighbour at 0.5, x = 0.503 becomes 0.5.
            const bool tooClose = side < 0 ? other.x > p.x - pixel : p.x + pixel > other.x;
            if (!tooClose)
                continue;
            p.x = other.x;
            if (std::fabs(other.y - p.y) < dropReach)
                m_dropIndex = m_dragIndex;
        }
    }
    Rebuild();
    if (m_liveNotify) {
        Invalidate(FALSE);
        // Paints at once, since WM_PAINT waits behind posted messages and the parent's work on
        // each step would hold up the curve.
        UpdateWindow();
        Notify(kThumbTrack);
    }
    Invalidate(FALSE);
}

void CBlackProfile::OnLButtonUp(UINT, CPoint)
{
    if (!m_dragging)
        return;
    const int n = GetPointCount();
    // Both indices can be -1 here; the test for an inner point keeps that case away from erase.
    if (m_dragIndex == m_dropIndex && m_dragIndex > 0 && m_dragIndex < n - 1) {
        m_points.erase(m_points.begin() + m_dragIndex);
        m_hoverIndex = -1;
        SortPoints();
    }
    // The drag state is cleared before Rebuild, which picks the tint and the fill's strength by
    // it.
    m_dragging = 0;
    m_dragIndex = -1;
    m_dropIndex = -1;
    ReleaseCapture();
    Rebuild();
    Invalidate(FALSE);
    // Sent for each finished press, including one that moved nothing.
    Notify(kEndScroll);
}

void CBlackProfile::OnRButtonDown(UINT, CPoint point)
{
    // Removing a point during a drag would shift the indices the drag relies on.
    if (!Editing() || m_dragging)
        return;
    m_mouse = point;
    const int hit = HitTest(point.x * 255.0 / ClientWidth(), point.y * 255.0 / ClientHeight());
    // The ends stay: the curve always spans 0..1.
    if (hit <= 0 || hit >= GetPointCount() - 1)
        return;
    m_points.erase(m_points.begin() + hit);
    // The hover index may now name another point or none, so it waits for the next move.
    m_hoverIndex = -1;
    SortPoints();
    Rebuild();
    Invalidate(FALSE);
    Notify(kEndScroll);
}

BOOL CBlackProfile::PreTranslateMessage(MSG* msg)
{
    // Delete reaches neither the editor nor the window around it.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_DELETE)
        return TRUE;
    return CWnd::PreTranslateMessage(msg);
}

// The Curves nodes' editor ----------------------------------------------------------------------

CWnd* CInplaceCurveEditor::OpenCurveEditor(const CurveEditorRequest& request)
{
    if (!request.parent || !request.parent->GetSafeHwnd())
        return nullptr;
    auto* frame = new CInplaceWnd();
    if (!frame->Open(request.rect, request.parent, nullptr, request.nodeId, request.boxColour, request.title)) {
        // Until Open succeeds the frame is simply deleted; after that it is ended through
        // DestroyWindow.
        delete frame;
        return nullptr;
    }
    auto* profile = new CBlackProfile();
    if (!profile->CreateIn(frame->GetEditorRect(), frame)) {
        delete profile;
        frame->DestroyWindow();
        return nullptr;
    }
    frame->SetEditor(profile);
    // CreateIn has already drawn a default curve. The request's tension, colour and points replace
    // it, and the Rebuild at the end makes them visible.
    profile->m_smoothness = request.tension;
    profile->m_fillColor = request.curveColour;
    profile->SetOptions(0, 0, 0, 0);
    // Clears the two points set by the constructor, which would otherwise mix with those of the
    // request.
    profile->RemoveAllPoints();
    for (const CurveEditorPoint& p : request.points)
        profile->AddPoint(p.x, p.y);
    profile->Rebuild();
    frame->SetFocus();
    return frame;
}

namespace {

// Registered when the library is loaded, so that a Curves node's double
// click in a host that forwards the mouse opens it.
CInplaceCurveEditor g_curveEditor;
// The comma expression makes the call during static initialization and yields true for the flag.
// The editor object is defined above it, so it is constructed first.
[[maybe_unused]] const bool g_curveEditorRegistered = (SetCurveEditor(&g_curveEditor), true);

} // namespace

} // namespace torvane
