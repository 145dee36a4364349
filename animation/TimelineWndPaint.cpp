// The timeline window's layout and painting: name column, track headers,
// frame grid, lanes with their keyframes and easing bars, the ruler, the
// cursor and markers, the scroll bars and the one-line message, drawn in
// that order into a back buffer that reaches the screen in one copy.
// Surfaces, text and lines take the designed colours through the desktop's
// shade, so they read on a dark palette too; the keyframes, easing marks and
// warning reds are ink that reads on both and stay as designed.

#include "animation/TimelineWnd.h"

#include "animation/SmartPen.h"
#include "animation/TimelineGeometry.h"
#include "objects/MemDCzoom.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Turns the timeline's state into pixels. OnPaint limits the work to the invalid part and gives
// PaintTo a memory DC; PaintTo takes the desktop's shade, recomputes the layout and runs the Draw
// methods in an order where later ones cover earlier ones. ComputeLayout sets the sizes,
// rectangles and track heights that both the drawing and the mouse code read, so it has to run
// before either. Painting also changes state: DrawLane adds the keyframes inside a rubber band to
// the selection, and a message is emptied once an enabled window has shown it.
constexpr COLORREF Hex(unsigned rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

constexpr COLORREF kBackground = Hex(0xE5E5E5);
constexpr COLORREF kDisabled = Hex(0x808080);
constexpr COLORREF kNameColumn = Hex(0xCBCCCC);
constexpr COLORREF kOutline = Hex(0xD1D1D1);
constexpr COLORREF kText = Hex(0x101010);
constexpr COLORREF kLaneText = Hex(0x404040);
constexpr COLORREF kGrid = Hex(0xB9B9B9);
constexpr COLORREF kBand = Hex(0xF7D9A2);
constexpr COLORREF kSelectedArea = Hex(0xC7DAEC);
constexpr COLORREF kSelectedName = Hex(0x419CF9);
constexpr COLORREF kOddArea = Hex(0xE7E7E7);
constexpr COLORREF kOddName = Hex(0xE3E4E5);
constexpr COLORREF kEvenArea = Hex(0xF6F6F6);
constexpr COLORREF kEvenName = Hex(0xE9EAEA);
constexpr COLORREF kMotionMarker = Hex(0x55B0FF);
constexpr COLORREF kMarkerFrame = Hex(0x6186AB);
constexpr COLORREF kTreeOther = Hex(0xC3C9CF);
constexpr COLORREF kRed = Hex(0xFF0000);
constexpr COLORREF kMotionKey = Hex(0x419AF8);
constexpr COLORREF kMotionOffCurrent = Hex(0xA2BEDA);
constexpr COLORREF kMotionOff = Hex(0xD1D5DE);
constexpr COLORREF kCurrentSelected = Hex(0xFF6A6A);
constexpr COLORREF kCurrentOther = Hex(0x78BEF8);
constexpr COLORREF kWhite = Hex(0xFFFFFF);
constexpr COLORREF kBlack = Hex(0x000000);
constexpr COLORREF kJump = Hex(0xD5A8B7);
constexpr COLORREF kCustomProfile = Hex(0xDC6464);
constexpr COLORREF kFrameFileBar = Hex(0xCAC9DA);
constexpr COLORREF kTextureSpan = Hex(0xFF8081);
constexpr COLORREF kStretchSpan = Hex(0xFFF4B3);
constexpr COLORREF kRulerCorner = Hex(0xFAFAFA);
constexpr COLORREF kDragHint = Hex(0xF4F49A);
constexpr COLORREF kPlayStart = Hex(0xD17878);
constexpr COLORREF kBar = Hex(0xC8C8C8);
constexpr COLORREF kThumbEdge = Hex(0xBEBEBE);
constexpr COLORREF kThumb = Hex(0xE6E6E6);
constexpr COLORREF kMessageFrame = Hex(0x505050);
constexpr COLORREF kAnchorGrey = Hex(0x929292);

// The three designed colours of one lane. A lane's row in the table below is found by its id.
struct LaneColors {
    COLORREF name;   // name cell of the selected track
    COLORREF light;  // name cell of other tracks
    COLORREF key;    // keyframe diamonds and bars
};
// The rows stand in the order of the lane ids. A new lane needs its row at the same index, as a
// row left out at the end would be zero, which is black.
const LaneColors kLaneColors[LANE_COUNT] = {
    {kSelectedName, kEvenName, kMotionKey},
    {Hex(0x9D94B6), Hex(0xDCDCE1), Hex(0x9D94B6)},
    {Hex(0xB494B6), Hex(0xDCDCE1), Hex(0xB494B6)},
    {Hex(0xCF9694), Hex(0xE4DCDC), Hex(0xCF9694)},
    {Hex(0xD3B897), Hex(0xE6DACA), Hex(0xD3B897)},
    {Hex(0xD8CE92), Hex(0xF1EDD8), Hex(0xB9B012)},
};

// Guards each index into kLaneColors, since GetLaneName can give a negative value for a row
// without a lane.
bool IsLaneId(int lane) { return lane >= 0 && lane < LANE_COUNT; }

// A locked timeline shows every colour faded towards grey-blue.
COLORREF Muted(COLORREF c)
{
    // A tenth of the channel on a fixed base squeezes the full range into about 25 levels: red 0
    // becomes 146 and red 255 becomes 172. The sums stay below 255, so no limit is needed.
    return RGB(static_cast<int>(0.1 * GetRValue(c) + 146.7), static_cast<int>(0.1 * GetGValue(c) + 155.7),
               static_cast<int>(0.1 * GetBValue(c) + 163.8));
}

// The colour of the zig-zag at an easing's strip. DrawSegment asks for 8 to 16 only, so there the
// last colour stands for 14 to 16.
COLORREF FamilyColor(int easing)
{
    if (easing >= 8 && easing <= 10)
        return Hex(0xFA84A9);
    if (easing >= 11 && easing <= 13)
        return Hex(0x0087FF);
    return Hex(0x009916);
}

// The end coordinate is not drawn, and a reversed or empty range draws nothing; HLine and Fill
// below work the same way. Callers can therefore cut coordinates at the name column without
// checking what is left.
void VLine(CDC* dc, int x, int y1, int y2, COLORREF c)
{
    if (y2 > y1)
        dc->FillSolidRect(x, y1, 1, y2 - y1, c);
}

void HLine(CDC* dc, int x1, int x2, int y, COLORREF c)
{
    if (x2 > x1)
        dc->FillSolidRect(x1, y, x2 - x1, 1, c);
}

void Fill(CDC* dc, int left, int top, int right, int bottom, COLORREF c)
{
    if (right > left && bottom > top)
        dc->FillSolidRect(left, top, right - left, bottom - top, c);
}

// The rectangle's right and bottom lie just outside it, hence the - 1 for the last column and row.
void Frame(CDC* dc, const CRect& r, COLORREF c)
{
    HLine(dc, r.left, r.right, r.top, c);
    HLine(dc, r.left, r.right, r.bottom - 1, c);
    VLine(dc, r.left, r.top, r.bottom, c);
    VLine(dc, r.right - 1, r.top, r.bottom, c);
}

// Draws with whatever pen is selected in dc, so the caller picks the outline. The mark grows by
// the full amount at the sides and by half above and below: 2 gives two pixels left and right and
// one at top and bottom.
void Diamond(CDC* dc, int x, int top, int bottom, int half, int grow, COLORREF fill)
{
    const int middle = (top + bottom) / 2;
    const POINT points[4] = {{x, top - grow / 2}, {x + half + grow, middle}, {x, bottom + grow / 2},
                             {x - half - grow, middle}};
    CBrush brush(fill);
    CBrush* old = dc->SelectObject(&brush);
    dc->Polygon(points, 4);
    // The brush must leave the DC before its destructor deletes it.
    dc->SelectObject(old);
}

}  // namespace

// A positive amount darkens and a negative one lightens, with each channel kept within 0 to 255:
// 200 with amount 30 gives 170, and with -80 it gives 255 instead of 280.
COLORREF CTimelineWnd::ShadeColor(COLORREF colour, int amount)
{
    auto shade = [amount](int channel) {
        return amount >= 0 ? std::max(0, channel - amount) : std::min(255, channel - amount);
    };
    return RGB(shade(GetRValue(colour)), shade(GetGValue(colour)), shade(GetBValue(colour)));
}

// The result is not cut to the window: a frame scrolled out on the left lies under the name
// column, so the drawing code compares it with m_nNameWidth.
int CTimelineWnd::FrameToX(int frame) const
{
    return TimelineGeometry::FrameToX(frame, m_nFirstFrame, m_dPixelsPerFrame, m_nNameWidth);
}

int CTimelineWnd::XToFrame(int x) const
{
    return TimelineGeometry::XToFrame(x, m_nFirstFrame, m_dPixelsPerFrame, m_nNameWidth);
}

// Adds up the heights that ComputeLayout stored, so it is valid only after a layout. An index past
// the last track gives the bottom of the list.
int CTimelineWnd::TrackTop(int track) const
{
    int top = m_rcRuler.bottom - m_nPixelScroll + 1;
    for (int i = 0; i < track && i < int(m_trackHeights.size()); ++i)
        top += m_trackHeights[size_t(i)];
    return top;
}

// Derives the sizes from the font height. With 12, a row is 24 high, a mark reaches 10 to each
// side, the ruler is 24 high and the bottom bar 12.
void CTimelineWnd::ComputeLayout(const CRect& client)
{
    const int h = m_h;
    m_nRowHeight = 2 * h;
    m_nHalfMark = (m_nRowHeight - 4) / 2;
    m_dPixelsPerFrame = TimelineGeometry::PixelsPerFrame(h, m_dZoom);
    m_dScrollScale = m_dZoom;
    m_nHalfThumb = h;
    m_rcRuler = CRect(m_nNameWidth, client.top, client.right, client.top + 2 * h);
    m_rcHBar = CRect(m_nNameWidth, client.bottom - h, client.right, client.bottom);
    // The vertical bar fills the space between the ruler and the bottom bar, so both must be set
    // first.
    m_rcVBar = CRect(client.right - h, m_rcRuler.bottom, client.right, m_rcHBar.top);
    // Without an editable container the list stays empty, and the loops over tracks and the row
    // search do nothing.
    m_trackHeights.clear();
    int total = 0;
    if (IsEditable()) {
        for (int i = 0; i < m_pTimeline->GetTrackCount(); ++i) {
            m_trackHeights.push_back(m_pTimeline->GetTrackLaneCount(i) * m_nRowHeight);
            total += m_trackHeights.back();
        }
    }
    // Callers may ask for any first row; what comes back replaces the request, so a scroll past
    // the end is corrected here and not where it was made.
    const TimelineGeometry::VerticalScroll scroll = TimelineGeometry::ClampVerticalScroll(
        m_nFirstRow, m_nPixelScroll, m_nRowHeight, client.Height() - 5 * h, total);
    m_nPixelScroll = scroll.pixelScroll;
    m_nFirstRow = scroll.firstRow;
    m_nLastRow = scroll.lastRow;
}

// TRUE tells Windows the background is done. PaintTo fills the whole area itself, and an erase
// before it would flicker.
BOOL CTimelineWnd::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CTimelineWnd::OnPaint()
{
    // The message shows at one paint and is gone at the next: both cover the
    // whole window, or a part would keep a piece of it.
    if (m_bMessageShown || !m_strMessage.IsEmpty())
        Invalidate(FALSE);
    // Noted before PaintTo empties the message, so the next paint knows that it has a message box
    // to remove.
    m_bMessageShown = !m_strMessage.IsEmpty();
    // The constructor calls BeginPaint, which fixes the part to draw and marks it valid. An
    // Invalidate after this line would only cause another paint.
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    // Only the invalid part is drawn, into a buffer of its size, and shown;
    // the back image keeps the rest. The layout is the whole window's.
    CRect part;
    part.IntersectRect(&client, &paint.m_ps.rcPaint);
    if (part.IsRectEmpty())
        return;
    const bool whole = part == client;
    {
        CMemDCzoom memory(&paint, part, 1.0);
        PaintTo(&memory, client);
    }
    // After a partial paint the rest of the window may still show an older state, so only a whole
    // one updates what InvalidateIfChanged compares with. The key is taken after PaintTo because
    // painting itself can change the scroll position, the selection and the message.
    if (whole) {
        m_nFrameShown = m_nCurFrame;
        m_nShownKey = ShownStateKey();
    }
}

// Rectangles that merely touch do not count: one ending at x 50 lies outside a part that starts at
// 50.
BOOL CTimelineWnd::IsPainted(const CRect& r) const
{
    return r.left < m_rcPainted.right && r.right > m_rcPainted.left && r.top < m_rcPainted.bottom &&
           r.bottom > m_rcPainted.top;
}

void CTimelineWnd::PaintTo(CDC* dc, const CRect& client)
{
    m_shade = CDesktopShade();
    // The clip box is what IsPainted tests against. If it cannot be had, the whole client
    // rectangle counts as painted and nothing is skipped.
    if (dc->GetClipBox(&m_rcPainted) == ERROR)
        m_rcPainted = client;
    dc->FillSolidRect(&client, m_shade(kBackground));
    CFont* oldFont = dc->SelectObject(&m_font);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(m_shade(kText));
    if (m_bDisabled) {
        // A disabled window shows only a plain surface and the message. This way out skips the
        // layout and leaves the message in place, but still has to put the old font back.
        dc->FillSolidRect(&client, m_shade(kDisabled));
        if (!m_strMessage.IsEmpty())
            DrawMessageBox(dc, client);
        dc->SelectObject(oldFont);
        return;
    }
    // Everything below reads the rectangles and track heights, so the layout comes before the
    // first of them is used.
    ComputeLayout(client);
    const int W = m_nNameWidth;
    Fill(dc, client.left, client.top, W, client.bottom, m_shade(kNameColumn));
    VLine(dc, W, client.top, client.bottom, m_shade(kOutline));
    if (IsEditable()) {
        DrawTrackHeaders(dc, client);
    }
    // The grid follows the headers because DrawTrackHeaders also fills the track areas and would
    // wipe the lines out.
    DrawFrameGrid(dc, client);
    if (m_nMouseMode == MODE_BAND) {
        CRect band(m_ptPress, m_ptDrag);
        band.NormalizeRect();
        // The band may be dragged over the name column, but its fill stops there.
        band.left = std::max<LONG>(band.left, W - 1);
        Fill(dc, band.left, band.top, band.right, band.bottom, m_shade(kBand));
    }
    if (IsEditable()) {
        for (int i = 0; i < int(m_trackHeights.size()); ++i) {
            const int top = TrackTop(i);
            // Tracks run downwards, so the first one that starts below the window ends the loop.
            if (top >= client.bottom)
                break;
            // A track scrolled up completely behind the ruler is not drawn.
            if (top + m_trackHeights[size_t(i)] <= m_rcRuler.bottom)
                continue;
            // A band selection gathers its keyframes while they are drawn.
            // Else a track wholly outside the part is skipped: its marks
            // reach a few pixels past its rows at most.
            const int margin = m_h + 8;
            if (m_nMouseMode != MODE_BAND &&
                !IsPainted(CRect(client.left, top - margin, client.right, top + m_trackHeights[size_t(i)] + margin)))
                continue;
            CString name;
            const CAnimTrack* track = m_pTimeline->GetTrack(m_pTimeline->GetTrackInfo(i, name));
            if (!track)
                continue;
            const int rows = m_pTimeline->GetTrackLaneCount(i);
            for (int row = 0; row < rows; ++row)
                DrawLane(dc, *track, i, row, top, client);
        }
    }
    // The ruler comes after the lanes and covers the rows and marks that scrolling pushed up under
    // it.
    DrawRuler(dc, client);
    DrawStretchAnchor(dc, client);
    DrawCursor(dc, client);
    // The hint takes the ruler's place while a drag carries several keyframes or a clip's start.
    // It goes as soon as Ctrl is held, since Ctrl then already does what the hint offers.
    if (m_bMoved && !m_bControlHeld && (m_nMovedCount > 1 || m_bOffsetStart)) {
        dc->FillSolidRect(&m_rcRuler, m_shade(kDragHint));
        dc->SetTextColor(m_shade(kBlack));
        CRect text = m_rcRuler;
        dc->DrawText(m_bOffsetStart ? CString(u"[CTRL] to Offset Start") : CString(u"[CTRL] to detach"), &text,
                     DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        dc->SetTextColor(m_shade(kText));
    }
    // No line is drawn for -1, the value for none, nor for frame 0.
    if (m_nPlayStart > 0) {
        const int x = FrameToX(m_nPlayStart);
        if (x >= W)
            VLine(dc, x, client.top, client.bottom, kPlayStart);
    }
    // Drawn late so that the cursor and the play start line, which run the full height, do not
    // cross the bars.
    DrawScrollBars(dc);
    if (!m_strMessage.IsEmpty()) {
        DrawMessageBox(dc, client);
        // Shown once: the next paint is without it.
        m_strMessage.Empty();
    }
    dc->SelectObject(oldFont);
}

// Fills each visible track's area and name cell, then goes through its lane rows. Colours depend
// on whether the track is the current one, otherwise on its odd or even position.
void CTimelineWnd::DrawTrackHeaders(CDC* dc, const CRect& client)
{
    const int W = m_nNameWidth, h = m_h, rowH = m_nRowHeight;
    const int marker = static_cast<int>(0.8 * h);
    for (int i = 0; i < int(m_trackHeights.size()); ++i) {
        const int top = TrackTop(i), height = m_trackHeights[size_t(i)];
        if (top >= client.bottom)
            break;
        if (top + height <= m_rcRuler.bottom || !IsPainted(CRect(client.left, top, client.right, top + height)))
            continue;
        CString name;
        const int objectId = m_pTimeline->GetTrackInfo(i, name);
        const CAnimTrack* track = m_pTimeline->GetTrack(objectId);
        if (!track)
            continue;
        const bool selected = i == m_nCurTrack;
        const bool odd = (i % 2) != 0;
        const COLORREF nameColour = selected ? kSelectedName : odd ? kOddName : kEvenName;
        // Starts one pixel right of the column's edge, so the outline drawn there by PaintTo
        // survives.
        Fill(dc, W + 1, top, client.right, top + height,
             m_shade(selected ? kSelectedArea : odd ? kOddArea : kEvenArea));
        Fill(dc, client.left, top, W - 1, top + height, m_shade(nameColour));
        // A track whose Motion lane is off gets a zig-zag at the right end of its name, matching
        // the one DrawLane puts on its bars.
        if (!track->IsLaneEnabled(LANE_MOTION))
            DrawZigzag(dc, W - 1 - 4 * h, W - 1, top + rowH / 2,
                       m_shade(ShadeColor(selected ? nameColour : kEvenName, 50)), FALSE);
        // Marks the current row at the column's edge. Row 0 is handled here, the lane rows in the
        // loop below.
        if (selected && m_nCurLaneRow == 0) {
            const CRect box(W - 1 - marker, top, W - 1, top + rowH);
            dc->FillSolidRect(&box, kMotionMarker);
            Frame(dc, box, kMarkerFrame);
        }
        CRect text(client.left + h, top, W - 1, top + rowH);
        dc->SetTextColor(m_shade(kText));
        if (IsPainted(text))
            dc->DrawText(name, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        const bool locked = m_pTimeline->IsLockedOnCanvas(objectId) != 0;
        // This strip covers the whole height, but the lane cells are filled over it, so each lane
        // row draws its own piece again.
        if (locked)
            Fill(dc, client.left, top, client.left + 5, top + height, kRed);
        // The division recovers the row count from the height ComputeLayout stored; the max keeps
        // it from dividing by zero.
        const int rows = height / std::max(1, rowH);
        // Row 0 is the track's own name row, so the lanes start at 1.
        for (int j = 1; j < rows; ++j) {
            CString laneName;
            const int lane = track->GetLaneName(j, laneName);
            const int rowTop = top + j * rowH, middle = rowTop + rowH / 2;
            if (IsLaneId(lane))
                Fill(dc, client.left, rowTop, W - 1, rowTop + rowH,
                     m_shade(selected ? kLaneColors[lane].name : kLaneColors[lane].light));
            if (selected && j == m_nCurLaneRow && IsLaneId(lane))
                Fill(dc, W - 1 - marker, rowTop, W - 1, rowTop + rowH, ShadeColor(kLaneColors[lane].name, -30));
            CRect laneText(client.left, rowTop, W - 1 - h, rowTop + rowH);
            dc->SetTextColor(m_shade(kLaneText));
            if (IsPainted(laneText))
                dc->DrawText(laneName, &laneText, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
            const COLORREF tree = m_shade(selected ? kMarkerFrame : kTreeOther);
            const int treeX = client.left + h;
            // On the last lane row the vertical line stops at the middle, which closes the tree
            // with a corner.
            VLine(dc, treeX, rowTop, j == rows - 1 ? middle : rowTop + rowH, tree);
            HLine(dc, treeX, treeX + h, middle, tree);
            // Red fades by 20 per row, so row 1 has 235 and row 3 has 195; the max stops it at
            // black on tracks with many rows.
            if (locked)
                Fill(dc, client.left, rowTop, client.left + 5, rowTop + rowH, RGB(std::max(0, 255 - 20 * j), 0, 0));
        }
    }
    dc->SetTextColor(m_shade(kText));
}

void CTimelineWnd::DrawFrameGrid(CDC* dc, const CRect& client)
{
    const TimelineGeometry::RulerSteps steps = TimelineGeometry::RulerStepsFor(m_dPixelsPerFrame, m_nDisplayMode);
    const int top = client.top + static_cast<int>(0.2 * m_h);
    // Rounds the first frame up to a multiple of the label step: from frame 7 with step 5, (7 + 4)
    // / 5 * 5 starts the grid at 10.
    int f = (m_nFirstFrame + steps.label - 1) / steps.label * steps.label;
    for (int x = FrameToX(f); x < client.right && f >= m_nFirstFrame; f += steps.label, x = FrameToX(f))
        VLine(dc, x, top, client.bottom, m_shade(kGrid));
}

// Decides which marks get the black border: the selected ones wherever they are, and on the
// current track those at the current frame in the current lane.
BOOL CTimelineWnd::IsCurrentKeyframe(const CKeyFR* keyframe, int frame, BOOL selectedTrack, int lane) const
{
    if (ListHolds(m_selection, const_cast<CKeyFR*>(keyframe)))
        return TRUE;
    if (!selectedTrack || frame != m_nCurFrame)
        return FALSE;
    if (lane == m_nCurLane)
        return TRUE;
    // While a Motion drag carries the other lanes, their keyframes at the frame are current too.
    return m_nCurLaneRow == 0 && !m_bControlHeld && m_bMoved;
}

// The corners are put in order first, as the drag can go up or left. Right and bottom are outside,
// so a press without movement gives an empty band that holds nothing.
BOOL CTimelineWnd::BandHolds(int x, int y) const
{
    CRect band(m_ptPress, m_ptDrag);
    band.NormalizeRect();
    return x >= band.left && x < band.right && y >= band.top && y < band.bottom;
}

// Draws one lane row, keyframe by keyframe: first the link band, the hidden-end lines and the bar
// to the next keyframe, then the mark on top. While a rubber band is open it also fills the
// selection.
void CTimelineWnd::DrawLane(CDC* dc, const CAnimTrack& track, int trackIndex, int row, int y0, const CRect& client)
{
    CString laneName;
    const int lane = track.GetLaneName(row, laneName);
    if (!IsLaneId(lane))
        return;
    const int W = m_nNameWidth, rowH = m_nRowHeight;
    const int rowTop = y0 + row * rowH;
    // Rows outside the window or fully behind the ruler are left out one by one, as a tall track
    // may be only partly in view.
    if (rowTop >= client.bottom || rowTop + rowH <= m_rcRuler.bottom)
        return;
    const int top = rowTop + 2, bottom = rowTop + rowH - 2;
    m_nHalfMark = (rowH - 4) / 2;
    const int half = m_nHalfMark, middle = (top + bottom) / 2;
    const BOOL selectedTrack = trackIndex == m_nCurTrack;
    const bool motionOff = !track.IsLaneEnabled(LANE_MOTION);
    const bool locked = track.timelineLocked != 0;
    const int count = track.GetKeyframeCount(lane);
    // The Transform row's middle, for the band that links Size to Transform.
    int transformMiddle = -1;
    // Looks through the rows below this one until the lane names run out. If no Transform row
    // follows, the middle stays -1 and no link is drawn.
    if (lane == LANE_SIZE && track.IsLaneEnabled(LANE_TRANSFORM)) {
        for (int j = row + 1;; ++j) {
            CString name;
            const int other = track.GetLaneName(j, name);
            if (other < 0)
                break;
            if (other == LANE_TRANSFORM) {
                transformMiddle = y0 + j * rowH + rowH / 2;
                break;
            }
        }
    }
    CSmartPen outline(PS_SOLID, 1, m_shade(kOutline));
    for (int k = 0; k < count; ++k) {
        int easing = 0, nextEasing = 0, nextFrame = 0, motionOn = 0, nextEngine = 0;
        const int frame = track.GetSpanInfo(k, lane, easing, nextEasing, nextFrame, motionOn, nextEngine);
        CKeyFR* keyframe = track.GetKeyframe(k, lane);
        if (!keyframe)
            break;
        // The last keyframe has no span after it, so the values about the next one are used only
        // together with this test.
        const bool hasNext = k + 1 < count;
        const int x = FrameToX(frame);
        COLORREF colour = kLaneColors[lane].key;
        bool zigzag = false;
        // With Motion off, the lane keeps its bars in a pale colour with a zig-zag, a little
        // stronger while its row is current.
        if (lane == LANE_MOTION && motionOff) {
            colour = selectedTrack && m_nCurLaneRow == 0 ? kMotionOffCurrent : kMotionOff;
            zigzag = true;
        }
        if (lane == LANE_COLOR && hasNext && nextEngine >= 1 && nextEasing != 1)
            zigzag = true;
        // Fading comes after the choice of colour, so it also applies to the colours for Motion
        // off.
        if (locked)
            colour = Muted(colour);
        // Size is linked to Transform only where both ends of the span have a Transform keyframe
        // at the same frame, and not across a jump, which is easing 1.
        if (transformMiddle >= 0 && hasNext && nextFrame > frame && nextEasing != 1 &&
            track.FindKeyframe(frame, LANE_TRANSFORM) && track.FindKeyframe(nextFrame, LANE_TRANSFORM)) {
            Fill(dc, std::max(x, W), middle, FrameToX(nextFrame), transformMiddle, ShadeColor(colour, -40));
        }
        if (lane == LANE_MOTION && x >= W && x <= client.right) {
            // Two lines left of the mark show a hidden start, at the first keyframe and at each
            // one reached by a jump. The hidden end below mirrors this on the right, at the last
            // keyframe and before a jump.
            if (track.startsHidden && (k == 0 || easing == 1)) {
                VLine(dc, x - half - 1, top, bottom, kMotionKey);
                VLine(dc, x - half + 1, top, bottom, kMotionKey);
            }
            if (track.endsHidden && (!hasNext || nextEasing == 1)) {
                VLine(dc, x + half - 1, top, bottom, kMotionKey);
                VLine(dc, x + half + 1, top, bottom, kMotionKey);
            }
        }
        if (hasNext && nextFrame > frame) {
            // A span that ends under the name column has nothing to show; one that only starts
            // there is cut by DrawSegment.
            const int x2 = FrameToX(nextFrame);
            // A bar and its marks stay between its keyframes, their zig-zags
            // within a few pixels of its row.
            if (x2 > W && IsPainted(CRect(std::max(x, W) - 2, rowTop - m_h - 8, x2 + 3, rowTop + rowH + m_h + 8)))
                DrawSegment(dc, x, x2, rowTop, rowH, colour, frame, nextFrame, nextEasing, zigzag, selectedTrack, lane);
        }
        if (lane == LANE_MOTION && track.IsTextureTrack()) {
            const int p = keyframe->GetTextureFrame();
            // A negative value draws a stretch that many frames long after the keyframe: -5 at
            // frame 10 runs to 15. The value is widened before its sign changes, as the smallest
            // int has no positive counterpart.
            if (p < 0) {
                const int xe = FrameToX(static_cast<int>(CAnimTrack::OffsetFrame(frame, -static_cast<long long>(p))));
                Fill(dc, x, rowTop, xe, rowTop + rowH, m_shade(kFrameFileBar));
                Fill(dc, x, middle - 3, xe, middle + 3, kRed);
                VLine(dc, xe, rowTop, rowTop + rowH, kRed);
            }
        }
        // A mark counts as inside when its centre is. It is added before the fill is chosen below,
        // so it already shows as selected in this paint.
        if (m_nMouseMode == MODE_BAND && BandHolds(x, middle))
            AddToSelection(keyframe);
        // The outlined mark reaches half and two pixels to each side, its pen one more.
        if (x > W - 1 && x < client.right + 2 * m_h &&
            IsPainted(CRect(x - half - 4, top - 3, x + half + 5, bottom + 4))) {
            // Selected again for each mark, because the bars drawn in between use pens of their
            // own.
            outline.SelectInto(dc);
            const bool selected = ListHolds(m_selection, keyframe);
            // The larger black diamond lies under the normal one and shows as a border around it.
            if (IsCurrentKeyframe(keyframe, frame, selectedTrack, lane))
                Diamond(dc, x, top, bottom, half, 2, m_shade(kBlack));
            // Later tests win: the lane's colour gives way to the current frame, that to Motion
            // off, that to the selection, and flash white goes over them all.
            COLORREF fill = colour;
            if (frame == m_nCurFrame)
                fill = selectedTrack ? kCurrentSelected : kCurrentOther;
            if (lane == LANE_MOTION && motionOff)
                fill = kMotionKey;
            if (selected)
                fill = kCurrentSelected;
            if (m_bFlashing && m_bFlashPhase && ListHolds(m_flashList, keyframe))
                fill = kWhite;
            Diamond(dc, x, top, bottom, half, 0, fill);
        }
    }
}

// Draws the bar between two keyframes at x and x2. Its look follows the easing of the later
// keyframe, the one the span leads to.
void CTimelineWnd::DrawSegment(CDC* dc, int x, int x2, int top, int rowHeight, COLORREF colour, int frame,
                               int nextFrame, int nextEasing, BOOL zigzag, BOOL selectedTrack, int lane)
{
    // In a row of 24 the inner height is 20 and the bar 10 high, from 7 to 17 below the row's top.
    const int inner = rowHeight - 4;
    const int middle = top + rowHeight / 2;
    const int left = std::max(x, m_nNameWidth), right = x2;
    const int barHeight = inner / 2;
    CRect bar(left, middle - barHeight / 2, right, middle - barHeight / 2 + barHeight);
    const int e = nextEasing;
    if (e == 1) {
        bar.DeflateRect(0, 1);
        // A jump has no bar, just a zig-zag with an end tick that stops short of the next mark. In
        // a row of 24 it ends 20 pixels before x2, and keyframes closer than that show nothing
        // between them.
        const int end = x2 - (inner & ~1);
        if (end > left)
            DrawZigzag(dc, left, end, middle - 1, kJump, TRUE);
    } else {
        COLORREF barColour = colour;
        CRect grown = bar;
        grown.InflateRect(0, 1);
        // The start is excluded and the end included, so on a keyframe shared by two spans only
        // the one leading to it is highlighted.
        if (selectedTrack && m_nCurFrame > frame && m_nCurFrame <= nextFrame)
            dc->FillSolidRect(&grown, ShadeColor(colour, 30));
        // While a clip is dragged, the bars wholly inside its range stand out with a darker rim
        // and a lighter fill.
        if (m_nMouseMode == MODE_CLIP && selectedTrack && lane == m_nCurLane && m_nClipStart >= 0 &&
            frame >= m_nClipStart && nextFrame <= m_nClipEnd) {
            dc->FillSolidRect(&grown, ShadeColor(colour, 40));
            barColour = ShadeColor(colour, -30);
        }
        dc->FillSolidRect(&bar, barColour);
        const int width = bar.Width();
        const COLORREF dark = ShadeColor(barColour, 30);
        // Easings 2 to 19 come in threes: the first has a strip at the start, the second at the
        // end, the third at both. So 8 gets the lower strip here, 9 the upper one further down,
        // and 10 both.
        if (e >= 2 && e <= 19 && (e - 2) % 3 != 1) {
            double share = 1.0 / 3.0;
            if (e == 8)
                share = 0.95;
            else if (e == 10)
                share = 0.45;
            else if (e == 11 || e == 5)
                share = 0.75;
            else if (e == 14)
                share = 0.6;
            // Five easings have a share of their own and the rest take a third. On a bar 100 wide,
            // easing 8 reaches 95 pixels and easing 2 reaches 33.
            const int xi = e == 8 || e == 10 || e == 11 || e == 5 || e == 14 ? left + static_cast<int>(width * share)
                                                                              : left + width / 3;
            Fill(dc, left, bar.bottom - 3, xi, bar.bottom, dark);
            // The zig-zag sits at the strip's inner end and takes a fifth of it, at most 30
            // pixels: a strip of 95 gets 19.
            if (e >= 8 && e <= 16)
                DrawZigzag(dc, xi - std::min(static_cast<int>(0.2 * (xi - left)), 30), xi, bar.bottom + 1,
                           ShadeColor(FamilyColor(e), 20), FALSE);
        }
        // The upper strip runs from xo to the bar's end, so a smaller start share makes it longer:
        // easing 9 starts at 15 of 100 and covers 85. Easing 100 covers the whole bar.
        if ((e >= 2 && e <= 19 && (e - 2) % 3 != 0) || e == 100) {
            int xo = right - width / 3;
            if (e == 9)
                xo = left + static_cast<int>(width * 0.15);
            else if (e == 12 || e == 6)
                xo = left + static_cast<int>(width * 0.45);
            else if (e == 15)
                xo = left + static_cast<int>(width * 0.6);
            else if (e == 100)
                xo = left;
            Fill(dc, xo, bar.top, right, bar.top + 3, dark);
            if (e >= 8 && e <= 16)
                DrawZigzag(dc, xo, xo + std::min(static_cast<int>(0.2 * (right - xo)), 30), bar.top - 5,
                           ShadeColor(FamilyColor(e), 20), FALSE);
            if (e == 100)
                DrawZigzag(dc, left, right, bar.top - 5, kCustomProfile, FALSE);
        }
    }
    // Comes last so that it lies over the bar, and uses the colour passed in and not the
    // highlighted one.
    if (zigzag)
        DrawZigzag(dc, left, x2, middle - 1, ShadeColor(colour, 50), FALSE);
}

// Draws a line that alternates between y and y + 2 at every second pixel and ends at y + 1. The
// ends may come in either order, and equal ends draw nothing. From 0 to 5 it has points at 0, 2, 4
// and 5.
void CTimelineWnd::DrawZigzag(CDC* dc, int x1, int x2, int y, COLORREF colour, BOOL endTick)
{
    const int from = std::min(x1, x2), to = std::max(x1, x2);
    if (to <= from)
        return;
    std::vector<POINT> points;
    points.reserve(size_t(to - from) / 2 + 2);
    bool low = false;
    for (int x = from; x < to; x += 2, low = !low)
        points.push_back({x, low ? y + 2 : y});
    points.push_back({to, y + 1});
    CSmartPen pen(PS_SOLID, 1, colour);
    pen.SelectInto(dc);
    dc->Polyline(points.data(), static_cast<int>(points.size()));
    if (endTick) {
        // LineTo leaves out its end point, so the tick covers y - 3 to y + 4.
        dc->MoveTo(to, y - 3);
        dc->LineTo(to, y + 5);
    }
}

void CTimelineWnd::DrawRuler(CDC* dc, const CRect& client)
{
    const CRect& ruler = m_rcRuler;
    const int rulerH = ruler.Height(), W = m_nNameWidth, h = m_h;
    dc->FillSolidRect(&ruler, m_shade(kWhite));
    if (m_nTextureStart != m_nTextureEnd && m_nTextureEnd >= 0) {
        Fill(dc, std::max<int>(FrameToX(m_nTextureStart), ruler.left), ruler.top,
             std::min<int>(FrameToX(m_nTextureEnd), ruler.right), ruler.top + static_cast<int>(0.75 * rulerH),
             m_shade(kTextureSpan));
    }
    // Shades the ruler between the stretch's anchor and the mouse. The mouse may be on either side
    // of the anchor, so the ends are swapped when needed.
    if (m_nStretchAnchor != -1 && HasSelection() && (m_bStretching || m_bAnchorStretch)) {
        int a = FrameToX(m_nStretchAnchor), b = m_ptDrag.x;
        if (a > b)
            std::swap(a, b);
        Fill(dc, std::max<int>(a, W), ruler.top, std::min<int>(b, ruler.right), ruler.bottom, m_shade(kStretchSpan));
    }
    Fill(dc, client.left, ruler.top, W - 1, ruler.bottom, m_shade(kRulerCorner));
    const COLORREF tick = m_shade(kOutline);
    HLine(dc, client.left, client.right, ruler.bottom - 1, tick);
    const TimelineGeometry::RulerSteps steps = TimelineGeometry::RulerStepsFor(m_dPixelsPerFrame, m_nDisplayMode);
    // One frame more than fits, for the one cut off at the right edge. A width of zero per frame
    // gives no ticks instead of a division by zero.
    const int visible = m_dPixelsPerFrame > 0 ? static_cast<int>(ruler.Width() / m_dPixelsPerFrame) + 1 : 0;
    const double fps = m_pTimeline ? m_pTimeline->GetFPSAsDouble() : 30.0;
    const int majorTop = ruler.top + static_cast<int>(0.1 * rulerH);
    const int minorTop = ruler.top + static_cast<int>(0.7 * rulerH);
    dc->SetTextColor(m_shade(kText));
    for (int i = 0; i < visible; ++i) {
        const int f = m_nFirstFrame + i;
        const int x = FrameToX(f);
        // A frame that suits both steps counts as a label, so it gets the tall tick only. With
        // steps 10 and 5, frame 20 has a label and 25 a short tick.
        if (f % steps.label == 0) {
            VLine(dc, x, majorTop, ruler.bottom, tick);
            // As wide as the distance between two labels, which keeps a long timecode from running
            // into the next one.
            CRect box(x + h / 2, ruler.top, x + h / 2 + static_cast<int>(steps.label * m_dPixelsPerFrame),
                      ruler.top + static_cast<int>(1.3 * h));
            // The text stays inside its box.
            if (IsPainted(box))
                dc->DrawText(TimelineGeometry::RulerLabel(f, m_nDisplayMode, fps), &box,
                             DT_LEFT | DT_BOTTOM | DT_SINGLELINE | DT_NOPREFIX);
        } else if (f % steps.minor == 0) {
            VLine(dc, x, minorTop, ruler.bottom, tick);
        }
    }
}

void CTimelineWnd::DrawStretchAnchor(CDC* dc, const CRect& client)
{
    if (!HasSelection() || !(m_bAnchorStretch || m_bStretching) || !m_pTimeline)
        return;
    // Before a stretch begins, or when the anchor itself is dragged, the line follows the earliest
    // selected keyframe. Otherwise it stays at the frame noted when the stretch began.
    const int anchor = m_nStretchAnchor == -1 || m_bAnchorGrabbed ? m_pTimeline->GetEarliestFrame(m_selection)
                                                                  : m_nStretchAnchor;
    const int xa = FrameToX(anchor), top = m_rcRuler.top;
    Fill(dc, xa - 15, top + 1, xa + 1, top + 16, m_shade(kWhite));
    DrawAnchorGlyph(dc, xa - 13, top + 2);
    VLine(dc, xa, client.top, client.bottom, kRed);
    if (m_bStretching)
        DrawZigzag(dc, xa, m_ptDrag.x, top + m_rcRuler.Height() / 2, kRed, FALSE);
}

void CTimelineWnd::DrawAnchorGlyph(CDC* dc, int x, int y) const
{
    // An 11 x 13 anchor: ring, shank, stock and arms.
    const COLORREF ink = m_shade(kBlack), eye = m_shade(kWhite), grey = m_shade(kAnchorGrey);
    Fill(dc, x + 4, y, x + 7, y + 1, ink);
    Fill(dc, x + 3, y + 1, x + 4, y + 3, ink);
    Fill(dc, x + 7, y + 1, x + 8, y + 3, ink);
    Fill(dc, x + 4, y + 3, x + 7, y + 4, ink);
    dc->SetPixel(x + 5, y + 2, eye);
    Fill(dc, x + 2, y + 5, x + 9, y + 6, grey);
    Fill(dc, x + 5, y + 4, x + 6, y + 12, ink);
    Fill(dc, x, y + 8, x + 1, y + 10, ink);
    Fill(dc, x + 10, y + 8, x + 11, y + 10, ink);
    Fill(dc, x + 1, y + 10, x + 3, y + 11, grey);
    Fill(dc, x + 8, y + 10, x + 10, y + 11, grey);
    Fill(dc, x + 3, y + 11, x + 8, y + 12, ink);
    Fill(dc, x + 4, y + 12, x + 7, y + 13, grey);
}

void CTimelineWnd::DrawCursor(CDC* dc, const CRect& client)
{
    const int x = FrameToX(m_nCurFrame);
    // A current frame scrolled out on the left would otherwise draw its line across the names.
    if (x < m_nNameWidth)
        return;
    const int top = m_rcRuler.top;
    const COLORREF ink = m_shade(kBlack);
    VLine(dc, x, client.top, client.bottom, ink);
    // Four rows of 9, 7, 5 and 3 pixels form a triangle that points down onto the line.
    for (int k = 0; k < 4; ++k)
        HLine(dc, x - 4 + k, x + 5 - k, top + k, ink);
}

// Places the thumbs with the same factors ScrollTo divides by, so the two have to change together:
// m_dScrollScale pixels per frame across and two pixels per row down.
void CTimelineWnd::DrawScrollBars(CDC* dc)
{
    const int h = m_h;
    auto drawBar = [this, dc](const CRect& bar, CRect thumb) {
        dc->FillSolidRect(&bar, m_shade(kBar));
        HLine(dc, bar.left, bar.right, bar.top, m_shade(kOutline));
        // Two nested fills leave a one-pixel edge around the thumb and a one-pixel gap to the bar.
        thumb.DeflateRect(1, 1);
        dc->FillSolidRect(&thumb, m_shade(kThumbEdge));
        thumb.DeflateRect(1, 1);
        dc->FillSolidRect(&thumb, m_shade(kThumb));
    };
    if (!m_rcHBar.IsRectEmpty()) {
        const int left = m_rcHBar.left + static_cast<int>(m_nFirstFrame * m_dScrollScale);
        drawBar(m_rcHBar, CRect(left, m_rcHBar.top, left + 2 * h, m_rcHBar.bottom));
    }
    if (!m_rcVBar.IsRectEmpty()) {
        const int top = m_rcVBar.top + 2 * m_nFirstRow;
        // The thumb shrinks as the last row grows, but not below two font heights, so it can still
        // be grabbed.
        const int height = std::max(2 * h, m_rcVBar.Height() - m_nLastRow);
        drawBar(m_rcVBar, CRect(m_rcVBar.left, top, m_rcVBar.right, top + height));
    }
}

void CTimelineWnd::DrawMessageBox(CDC* dc, const CRect& client)
{
    LOGFONT lf = m_messageFont;
    lf.lfHeight = static_cast<LONG>(lf.lfHeight * 1.2);
    lf.lfWeight = FW_NORMAL;
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* old = dc->SelectObject(&font);
    // Measured with the larger font already selected, otherwise the box would be too small for the
    // text.
    const CSize size = dc->GetTextExtent(m_strMessage);
    // A font height may be negative, which stands for the character height, so its size without
    // the sign serves as the padding.
    const int grow = std::abs(static_cast<int>(lf.lfHeight));
    CRect box(CPoint(client.left + (client.Width() - size.cx) / 2, client.top + (client.Height() - size.cy) / 2), size);
    box.InflateRect(grow, grow);
    dc->FillSolidRect(&box, m_shade(kMessageFrame));
    box.DeflateRect(2, 2);
    dc->FillSolidRect(&box, m_shade(kThumb));
    dc->SetTextColor(m_shade(kText));
    dc->DrawText(m_strMessage, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    // The local font has to leave the DC before its destructor deletes it.
    dc->SelectObject(old);
}
