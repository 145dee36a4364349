// The status badges of a node box (time, memory, error, size mismatch,
// aborted, missing input) and the histogram picture that levels-like nodes
// show as their preview.

#include "engine/GraphNode.h"

#include "engine/HistoWnd2.h"
#include "engine/WorkspacePaint.h"

#include <algorithm>
#include <array>

namespace torvane {

namespace {

constexpr COLORREF kOutline = RGB(32, 32, 32);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr UINT kOneLineCentred = DT_SINGLELINE | DT_CENTER | DT_VCENTER;

// Grows both sides by the given amount, so the width gains twice that and the centre stays put.
RECT Widened(RECT r, int by)
{
    r.left -= by;
    r.right += by;
    return r;
}

RECT Moved(RECT r, int by)
{
    r.left += by;
    r.right += by;
    return r;
}

// The outline uses whatever pen is selected; DrawStatus sets it once for all its badges.
void Badge(WorkspacePainter& paint, const RECT& badge, COLORREF fill, float z)
{
    paint.Brush(fill);
    paint.RoundRect(badge, ZoomPx(12, z));
}

} // namespace

// State 0 shows a badge only for slow or memory-heavy nodes, and state 3 shows only the size
// mismatch. Every other state ends in the red or orange "Err" badge, with additions for some.
void CGraphNode::DrawStatus(CDC* dc, int ox, int oy, float z)
{
    if (!dc)
        return;
    const RECT box = GetScreenRect(ox, oy, z);
    RECT small;
    // The small badge is 24 by 16 units, starting 4 units left of the box and hanging 6 below it.
    small.left = static_cast<int>(box.left - 4 * z);
    small.top = static_cast<int>(box.bottom - 10 * z);
    small.right = static_cast<int>(small.left + 24 * z);
    small.bottom = static_cast<int>(small.top + 16 * z);

    WorkspacePainter paint(dc);
    paint.Pen(PS_SOLID, static_cast<int>(z), kOutline);
    if (m_state == 0) {
        // A time of exactly 1000 shows nothing and 1001 shows "TIME". When a node is both slow and
        // memory-heavy, "MEMORY" wins.
        if (m_timeMs <= 1000 && !m_isSlow && !m_isMemoryHeavy)
            return;
        const RECT badge = Widened(small, ZoomPx(m_isMemoryHeavy ? 20.0f : 10.0f, z));
        Badge(paint, badge, RGB(154, 43, 6), z);
        paint.Font(ZoomPx(-11, z), paint::kBold);
        paint.TextColour(kWhite);
        // The text area is wider than the badge so the word is not clipped at its edges; both
        // share one centre, so it still sits in the middle.
        paint.Text(m_isMemoryHeavy ? u"MEMORY" : u"TIME", Widened(badge, ZoomPx(50, z)), kOneLineCentred);
        return;
    }
    const COLORREF fill = m_state == 3 ? RGB(187, 133, 7) : m_state == 2 ? RGB(201, 99, 39) : RGB(255, 0, 0);
    if (m_state == 3) {
        const int cx = box.left + (box.right - box.left) / 2;
        RECT wide;
        wide.left = static_cast<int>(cx - 40 * z);
        wide.right = static_cast<int>(cx + 40 * z);
        wide.top = static_cast<int>(box.bottom - 3 * z);
        wide.bottom = static_cast<int>(wide.top + 17 * z);
        Badge(paint, wide, fill, z);
        paint.Font(ZoomPx(-11, z), paint::kNormal);
        paint.TextColour(kWhite);
        paint.Text(u"Size Mismatch", wide, kOneLineCentred);
        return;
    }
    // There is no return here, so an aborted node also gets "Err". The two do not collide: "Err"
    // ends 20 units right of the box's left edge and this badge starts at 26.
    if (m_state == 4) {
        const RECT moved = Moved(small, ZoomPx(50, z));
        Badge(paint, Widened(moved, ZoomPx(20, z)), fill, z);
        paint.Font(ZoomPx(-11, z), paint::kBold);
        paint.TextColour(RGB(0, 0, 0));
        paint.Text(u"Aborted", Widened(moved, ZoomPx(50, z)), kOneLineCentred);
    }
    Badge(paint, small, fill, z);
    paint.Font(ZoomPx(-11, z), paint::kBold);
    paint.TextColour(kWhite);
    paint.Text(u"Err", small, kOneLineCentred);

    // A two-input node in error names the input it misses.
    if (m_numInputs != 2 || IsSecondInputAtBottom())
        return;
    // The tag appears only when exactly one input is connected; with both missing, "Err" stands
    // alone.
    if (m_input1 && !m_input2)
        DrawTag(dc, u"2nd", ox, oy, RGB(204, 180, 38), RGB(64, 64, 64), z);
    else if (!m_input1 && m_input2)
        DrawTag(dc, u"1st", ox, oy, RGB(204, 180, 38), RGB(64, 64, 64), z);
}

void CGraphNode::RenderHistogramPreview(const CQuickBitmap* image, int width, int height)
{
    if (!image || !image->IsValid() || width < 1 || height < 1 || width > 4096 || height > 4096)
        return;
    std::array<unsigned, 256> red{}, green{}, blue{}, combined{};
    const int w = image->GetWidth();
    const int h = image->GetHeight();
    const BYTE* bits = image->GetBits();
    // One pixel in sixteen: every fourth of every fourth row.
    for (int y = 0; y < h; y += 4) {
        // Rows are read as packed four-byte pixels, with blue first, then green and red.
        const BYTE* row = bits + static_cast<size_t>(y) * w * 4;
        for (int x = 0; x < w; x += 4) {
            const BYTE* p = row + static_cast<size_t>(x) * 4;
            const int b = p[0], g = p[1], r = p[2];
            ++red[r];
            ++green[g];
            ++blue[b];
            // Each sampled pixel counts twice in the combined table, once at its brightest channel
            // and once at its mean: 200, 100, 30 adds to bins 200 and 110.
            ++combined[std::max({r, g, b})];
            ++combined[std::min(255, (r + g + b) / 3)];
        }
    }
    CHistoWnd2 picture;
    picture.SetSize(width, height);
    picture.m_mode = m_histMode;
    picture.SetMarkers(m_histLow, m_histHigh, m_histMid);
    picture.SetData(red.data(), green.data(), blue.data(), combined.data(), 255);
    // Once m_preview is valid, LoadIconPicture leaves it alone, so DrawPreview shows the histogram
    // instead of the icon.
    m_preview.CopyFrom(picture.m_picture);
}

} // namespace torvane
