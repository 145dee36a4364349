/*
 * Keeps a curve in two forms, control points for editing and a 256-entry table for mapping, and
 * moves both between the node and an editor registered from outside. A double-click sends the
 * points out, ReadEditorWindow brings points and table back, and Process uses the table alone, so
 * whatever changes the curve must set both. Process also notes the input's colour space for Draw's
 * name and colours, and Draw notes the view position that OnDoubleClick needs to place the editor.
 */
#include "engine/nodes/GraphCurves.h"

#include "engine/GraphParamKinds.h"
#include "engine/NodeTypes.h"
#include "engine/nodes/CurveEditor.h"
#include "engine/nodes/NodeChannels.h"
#include "engine/nodes/NodePixels.h"
#include "platform/windowing/Wnd.h"

#include <algorithm>
#include <atomic>

namespace torvane {

namespace {

// Atomic so that the pointer can be swapped and read from different threads. The editor is not
// owned here, and null means none is registered.
std::atomic<ICurveEditor*> g_curveEditor{nullptr};

// A coordinate 0..1 of the editor as a percent byte of the curve record.
int ToPercent(double v)
{
    // The fraction is cut off, so 0.29, which multiplies to just under 29, gives 28. Negative
    // values and NaN give 0, and the upper limit is that of a byte, not 100.
    const double percent = v * 100;
    return percent >= 0 ? (percent < 255 ? static_cast<int>(percent) : 255) : 0;
}

void FillIdentity(BYTE table[256])
{
    for (int i = 0; i < 256; ++i)
        table[i] = static_cast<BYTE>(i);
}

} // namespace

ICurveEditor* SetCurveEditor(ICurveEditor* editor)
{
    // Hands back the previous editor so that the caller can restore it.
    return g_curveEditor.exchange(editor);
}

ICurveEditor* GetCurveEditor()
{
    return g_curveEditor.load();
}

CGraphCurves::CGraphCurves()
{
    ApplyNodeRow(*this, kTypeId);
    m_description = u"Apply Curves to Image. You can edit the curves in Properties Pane or In-Place by double-clicking "
                    u"on the workplace item.";
    AddParameter(u"RGB|R Channel|G Channel|B Channel", 0, 0, 3, kParamSelector, 0);
    AddParameter(u"Reset Curve", 0, 0, 1, kParamButton, 0);
    AddParameter(u"Show in Devices", 0, 0, 1, kParamOnOff, 0);
    AddParameter(u"Double-Click Edit in Workplace", 1, 0, 1, kParamOnOff, 0);
    m_curveCount = 2;
    SetCurvePoint(0, 0, 0);
    SetCurvePoint(1, 100, 100);
}

int CGraphCurves::Process(const CQuickBitmap* in)
{
    if (!CheckInput(in))
        return 0;
    m_colorSpace = in->GetColorSpaceTag();
    const int c = FollowChannelSelector(*this, kChannel, *in);
    // The table as it stands at the start of the run: the editor may write
    // the node's copy while the worker maps.
    BYTE table[256];
    std::copy(m_curveTable, m_curveTable + 256, table);
    BYTE identity[256];
    FillIdentity(identity);
    // Selector 0 sends all three channels through the curve; 1, 2 or 3 sends one, and the others
    // pass through the identity table unchanged.
    const BYTE* red = c == 0 || c == 1 ? table : identity;
    const BYTE* green = c == 0 || c == 2 ? table : identity;
    const BYTE* blue = c == 0 || c == 3 ? table : identity;
    return MapInputColourBytes(*this, in, blue, green, red);
}

int CGraphCurves::Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom)
{
    m_viewX = offsetX;
    m_viewY = offsetY;
    m_viewZoom = zoom;
    m_color2 = 0x828282;
    // A COLORREF holds red in its low byte, so 0x11117B is a dark red and 0x7B1010 a dark blue.
    static constexpr COLORREF kChannelColours[4] = {0x483D38, 0x11117B, 0x106210, 0x7B1010};
    const int c = ListIndex(*this, kChannel);
    if (c >= 0 && c <= 3) {
        m_name = CString(u"Curves ") + GetColorSpaceName(m_colorSpace, c);
        m_color = kChannelColours[c];
    }
    // A tagged input replaces the channel's colour but keeps the name set above.
    if (m_colorSpace > 0) {
        m_color = GetCategoryColor(m_colorSpace, 0);
        m_color2 = 0x202020;
    }
    return DrawWithPreview(dc, offsetX, offsetY, currentId, zoom);
}

void CGraphCurves::ResetParams()
{
    m_curveCount = 2;
    SetCurvePoint(0, 0, 0);
    SetCurvePoint(1, 100, 100);
    BYTE identity[256];
    FillIdentity(identity);
    // Without this the points would look reset while Process went on mapping through the old
    // table.
    SetCurveTable(identity);
}

int CGraphCurves::OnButton(int, int)
{
    ResetParams();
    return 1;
}

int CGraphCurves::OnParamChanged(int)
{
    m_showInDevices = IsParamOn(kShowInDevices) ? 1 : 0;
    return 0;
}

int CGraphCurves::OnDoubleClick(CPoint, UINT)
{
    if (!IsParamOn(kDoubleClickEdit))
        return 0;
    // Over the node where the workspace shows it, at any zoom.
    CRect rect(GetScreenRect(m_viewX, m_viewY, m_viewZoom));
    rect.InflateRect(kEditorMargin, kEditorMargin);
    CWnd* parent = GetEditorWindow();
    ICurveEditor* editor = GetCurveEditor();
    if (!parent || !editor)
        return 0;
    // Kept inside the workspace: moved left by what overflows on the right,
    // else right when it starts left of 0; the same vertically.
    CRect client;
    parent->GetClientRect(&client);
    // A rectangle wider than the workspace ends flush right and sticks out on the left: 0..400 in
    // a client 300 wide becomes -100..300, because only one of the two branches runs.
    if (rect.right > client.right)
        rect.OffsetRect(client.right - rect.right, 0);
    else if (rect.left < 0)
        rect.OffsetRect(-rect.left, 0);
    if (rect.bottom > client.bottom)
        rect.OffsetRect(0, client.bottom - rect.bottom);
    else if (rect.top < 0)
        rect.OffsetRect(0, -rect.top);

    CurveEditorRequest request;
    request.parent = parent;
    request.rect = rect;
    request.nodeId = m_id;
    request.boxColour = m_color;
    request.title = m_name;
    // Keeps the loop inside the record's fixed number of points, whatever count is stored.
    const int count = std::clamp(m_curveCount, 0, kCurvePoints);
    for (int i = 0; i < count; ++i) {
        const POINT p = GetCurvePoint(i);
        request.points.push_back({p.x / 100.0, p.y / 100.0});
    }
    return editor->OpenCurveEditor(request) ? 1 : 0;
}

int CGraphCurves::ReadEditorWindow(CWnd* wnd)
{
    // A null window or one of another kind fails the cast, and the curve stays as it is.
    const auto* editor = dynamic_cast<const ICurveEditorWindow*>(wnd);
    if (!editor)
        return 1;
    std::vector<CurveEditorPoint> points;
    BYTE table[256];
    // Starts from the current table, so entries that ReadCurve might not write keep their values.
    std::copy(m_curveTable, m_curveTable + 256, table);
    editor->ReadCurve(points, table);
    // The record holds ten points; an editor with more keeps its first ten.
    const int count = static_cast<int>(std::min<size_t>(points.size(), kCurvePoints));
    m_curveCount = count;
    for (int i = 0; i < count; ++i)
        SetCurvePoint(i, ToPercent(points[i].x), ToPercent(points[i].y));
    SetCurveTable(table);
    return 1;
}

} // namespace torvane
