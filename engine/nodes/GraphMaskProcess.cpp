// The Mask node's runs and its links to the host's editor.

#include "engine/nodes/GraphMask.h"

#include "engine/GraphMaster.h"
#include "engine/GraphParamKinds.h"
#include "engine/TorvaneApi.h"
#include "engine/imaging/MaskEditor.h"
#include "engine/nodes/NodePixels.h"
#include "platform/imaging/ImagingKit.h"
#include "platform/windowing/WaitCursor.h"
#include "platform/windowing/WindowApi.h"
#include "platform/windowing/Wnd.h"

#include <algorithm>
#include <cstring>

namespace torvane {

namespace {

// BuildSourceList picks nodes by this type id and reads the path text from this parameter index.
constexpr int kImageNodeType = 7;
constexpr int kImageFileParam = 1;
// A cut-out is at least this many pixels a side.
constexpr int kMinCut = 10;

// source resized to width × height by nearest neighbour into target (a plain
// copy at the same size).
void ResizeNearest(const CQuickBitmap8& source, CQuickBitmap8& target, int width, int height)
{
    // Both sides are raised to at least 1, so a preview width that truncates to 0 still gives a
    // bitmap.
    width = std::max(width, 1);
    height = std::max(height, 1);
    target.Create(width, height);
    if (source.GetWidth() == width && source.GetHeight() == height) {
        // One copy of width × height bytes relies on the rows lying without padding; the row
        // lengths given to the kit below rest on the same layout.
        std::memcpy(target.GetBits(), source.GetBits(), static_cast<size_t>(width) * height);
        return;
    }
    _is6_ResizeImage(source.GetBits(), static_cast<UINT>(source.GetWidth()), static_cast<UINT>(source.GetHeight()),
                     static_cast<UINT>(source.GetWidth()), target.GetBits(), static_cast<UINT>(width),
                     static_cast<UINT>(height), static_cast<UINT>(width), 1, IS6_RESIZE_NEAREST, 0);
}

// Limits the value before the cast so that it fits an int, then truncates toward zero. A caller
// that wants the nearest whole number adds 0.5 itself.
int Rounded(double v)
{
    return static_cast<int>(std::clamp(v, -1e9, 1e9));
}

} // namespace

// Returns 0 when the context is refused, and m_viewChanged then stays as it was. Otherwise the
// flag goes up if the view, the scale or the full size differs from before; Process reads it and
// RebuildScaledMask clears it. The image size is not compared here, because Process checks the
// scaled mask against the output's size itself.
int CGraphMask::SetViewContext(int fullWidth, int fullHeight, int imageWidth, int imageHeight, double left, double top,
                               double right, double bottom, double scale)
{
    const NodeViewContext before = m_view;
    if (!m_view.Store(fullWidth, fullHeight, imageWidth, imageHeight, left, top, right, bottom, scale))
        return 0;
    if (before.left != left || before.top != top || before.right != right || before.bottom != bottom ||
        before.scale != scale || before.fullWidth != fullWidth || before.fullHeight != fullHeight)
        m_viewChanged = true;
    return 1;
}

// Makes m_scaledMask at the run's size and renews the box's preview. A partial view takes three
// steps: scale the whole mask by the view's scale, cut out the visible part, and stretch that cut
// to width × height. The mask must be valid and height above 0, since the preview's width divides
// by it.
void CGraphMask::RebuildScaledMask(int width, int height)
{
    const NodeViewContext& v = m_view;
    if (v.left != 0 || v.top != 0 || v.right != 1 || v.bottom != 1) {
        CQuickBitmap8 scaled;
        ResizeNearest(m_mask, scaled, AtLeastOne(m_mask.GetWidth() * v.scale),
                      AtLeastOne(m_mask.GetHeight() * v.scale));
        const int l = scaled.GetWidth();
        const int m = scaled.GetHeight();
        // For a scaled mask of 200 × 100 and a view of left 0.25, right 0.75, top 0 and bottom
        // 0.5, first is 50 and columns 100, bottomRow is 50 and rows 50. Rows are counted from the
        // bottom of the image, so the vertical fractions are taken from 1.
        const int first = Rounded(l * v.left + 0.5);
        const int columns = std::max(Rounded(l * v.right + 0.5) - first, kMinCut);
        const int bottomRow = Rounded((1 - v.bottom) * m);
        const int rows = std::max(Rounded((1 - v.top) * m) - bottomRow, kMinCut);
        CQuickBitmap8 cut;
        cut.Create(columns, rows);
        cut.FillWhite();
        const BYTE* from = scaled.GetBits();
        BYTE* to = cut.GetBits();
        // Only the part inside the scaled mask is copied; the rest stays white.
        const int x0 = std::max(first, 0);
        // The minimum cut can reach past the edge: with first at 195 of 200 columns and a cut of
        // 10, x1 is 200, so 5 columns are copied.
        const int x1 = std::min(first + columns, l);
        for (int y = 0; y < rows && x0 < x1; ++y) {
            const int sy = bottomRow + y;
            if (sy < 0 || sy >= m)
                continue;
            std::memcpy(to + static_cast<size_t>(y) * columns + (x0 - first), from + static_cast<size_t>(sy) * l + x0,
                        static_cast<size_t>(x1 - x0));
        }
        ResizeNearest(cut, m_scaledMask, width, height);
    } else {
        ResizeNearest(m_mask, m_scaledMask, width, height);
    }
    CQuickBitmap8 small;
    // The preview takes the whole mask at 100 rows, with the run's proportions: 640 × 480 gives
    // 133 columns.
    ResizeNearest(m_mask, small, static_cast<int>(static_cast<double>(width) / height * 100), 100);
    m_preview.FromGrey8(small.GetBits(), small.GetWidth(), small.GetHeight());
    m_preview.PadToAspect(1);
    m_viewChanged = false;
}

int CGraphMask::Process(const CQuickBitmap* in)
{
    if (!CheckInput(in))
        return 0;
    // Every byte is written below; only the size and the tags come from the input.
    PrepareOutput(m_output, *in);
    if (!m_mask.IsValid()) {
        m_output.Fill(0, 255);
        return 1;
    }
    const int w = m_output.GetWidth();
    const int h = m_output.GetHeight();
    // The scaled mask is kept between runs and rebuilt when the size or the view has changed. From
    // here on it has the output's size, which lets the loop below index it by y × width.
    if (m_scaledMask.GetWidth() != w || m_scaledMask.GetHeight() != h || m_viewChanged)
        RebuildScaledMask(w, h);
    const BYTE* mask = m_scaledMask.GetBits();
    ForEachIndexedRow(m_output, [&](int y, BYTE* row, int width) {
        const BYTE* m = mask + static_cast<size_t>(y) * width;
        for (int x = 0; x < width; ++x, row += 4) {
            row[0] = row[1] = row[2] = m[x];
            row[3] = 255;
        }
    });
    return 1;
}

// Builds the drop-down text and m_sources in step: entry n of the text stands for m_sources[n],
// and OnParamChanged relies on this to turn the parameter's value back into a node id. Without a
// master the main image is the sole entry.
void CGraphMask::BuildSourceList()
{
    m_sources.clear();
    CString text = u"Source: Main Image|";
    CGraphMaster* master = GetMaster();
    // The main image stands first under the id the node keeps for it.
    m_sources.push_back(kMainImageSource);
    for (int i = 0; master && i < master->GetNodeCount(); ++i) {
        CGraphNode* node = master->GetNodeAt(i);
        if (!node || node->m_typeId != kImageNodeType)
            continue;
        m_sources.push_back(node->GetID());
        const CString path = node->GetParamText(kImageFileParam);
        const int slash = path.ReverseFind(u'\\');
        text += u"Source: ";
        text += slash >= 0 ? path.Mid(slash + 1) : path;
        text += u"|";
    }
    text = text.Left(text.GetLength() - 1);
    const auto at = std::find(m_sources.begin(), m_sources.end(), m_sourceId);
    int position = 0;
    // If the chosen node is no longer in the list, the choice falls back to the main image at
    // position 0.
    if (at == m_sources.end())
        m_sourceId = kMainImageSource;
    else
        position = static_cast<int>(at - m_sources.begin());
    // With two Image nodes the range is 0 to 2. The present binding is handed back in, so
    // rewriting the entry does not lose it.
    GetParams().SetEntry(kSource, text, position, 0, static_cast<double>(m_sources.size() - 1), kParamDropDown,
                         GetParams().GetBoundNode(kSource), GetParams().GetBoundIndex(kSource));
}

void CGraphMask::ShowSource()
{
    if (!m_maskEditor || !m_background)
        return;
    if (m_sourceId != kMainImageSource) {
        CGraphMaster* master = GetMaster();
        CGraphNode* node = master ? master->FindNode(m_sourceId) : nullptr;
        if (node && node != this) {
            // The source's own output is borrowed for the picture and put back.
            CQuickBitmap saved;
            saved.CopyFrom(node->m_output);
            // The output is emptied first so that IsValid after SetViewContext tells whether that
            // call made a picture. The call asks for the full view at the background's size, and
            // the result goes into the host's own bitmap.
            node->m_output.Free();
            const int w = m_background->GetWidth();
            const int h = m_background->GetHeight();
            node->SetViewContext(w, h, w, h, 0, 0, 1, 1, 1.0);
            if (node->m_output.IsValid())
                m_background->ResizeFrom(node->m_output, w, h);
            node->m_output.Free();
            node->m_output.CopyFrom(saved);
        }
    }
    m_shownSourceId = m_sourceId;
    ShowBackground();
}

void CGraphMask::SetEditorBackground(CQuickBitmap* background)
{
    m_background = background;
    ShowBackground();
}

void CGraphMask::ShowBackground()
{
    // An editor window of another class fails the cast and is left alone.
    if (auto* editor = dynamic_cast<CMaskEditor*>(m_maskEditor); editor && m_background)
        editor->SetImage(m_background);
}

int CGraphMask::OnParamChanged(int index)
{
    if (index >= kBrushSize && index <= kBrushOpacity) {
        RenewBrush();
    } else if (index == kSource) {
        CWaitCursor wait;
        const double value = GetParamValue(kSource);
        // The value is an index into the list from BuildSourceList. Outside that list, or while it
        // is empty, the source stays as it was.
        if (value >= 0 && value < static_cast<double>(m_sources.size()))
            m_sourceId = m_sources[static_cast<size_t>(value)];
        ShowSource();
    }
    return 0;
}

int CGraphMask::OnButton(int index, int)
{
    // Once OnButtonNotify has run, this route asks for nothing more, so a host that uses both
    // calls does not get two requests for one press.
    if (m_notifyUsed || index != kEditMask)
        return 1;
    if (!m_maskEditor)
        BuildSourceList();
    if (m_master)
        m_master->SendNodeRequest(this, kTorvaneRequestEditMask);
    return 1;
}

int CGraphMask::OnButtonNotify(int index, int, CWnd* wnd)
{
    m_notifyUsed = 1;
    if (index != kEditMask)
        return 1;
    SetParamValue(kBrushSize, 30);
    m_sourceId = kMainImageSource;
    // The brush is renewed before the message goes out: SendMessage returns after the receiver has
    // handled it, so the receiver may already read the brush.
    RenewBrush();
    if (wnd && wnd->GetSafeHwnd())
        ::SendMessage(wnd->GetSafeHwnd(), kTorvaneNodeRequestMessage, reinterpret_cast<WPARAM>(this),
                      kTorvaneRequestEditMask);
    return 1;
}

int CGraphMask::OnLButtonDown(CPoint point, UINT)
{
    // Kept relative to the node's corner: a press at (130, 90) on a node at (100, 50) is stored as
    // (30, 40).
    m_pressPoint = CPoint(point.x - m_x, point.y - m_y);
    m_pressed = 0;
    return 0;
}

int CGraphMask::OnMouseMove(CPoint point, UINT)
{
    m_pressPoint = CPoint(point.x - m_x, point.y - m_y);
    return m_pressed ? 1 : 0;
}

int CGraphMask::OnLButtonUp(CPoint, UINT)
{
    const int pressed = m_pressed;
    m_pressed = 0;
    return pressed;
}

int CGraphMask::OnDoubleClick(CPoint, UINT)
{
    if (CWnd* editor = GetEditorWindow())
        ::SendMessage(editor->GetSafeHwnd(), kTorvaneNodeRequestMessage, static_cast<WPARAM>(m_id),
                      kTorvaneRequestEditMask);
    return 0;
}

} // namespace torvane
