/*
 * Gives two nodes that show a small picture of their input inside their own box. For both, a run
 * prepares and keeps that picture, and drawing stretches the kept picture into the box at the
 * current zoom without looking at the input again. The first keeps a thumbnail fitted to the box,
 * optionally reduced to one channel. The second samples the input down to a fixed square and plots
 * it over a background picture that it reloads when the display type changes. Resizing a box
 * therefore shows at once, using the picture of the last run.
 */
#include "engine/nodes/GraphMonitors.h"

#include "engine/GraphParamKinds.h"
#include "engine/NodeTypes.h"
#include "engine/imaging/ISImageEx.h"
#include "engine/nodes/GraphRunEx.h"
#include "engine/nodes/NodeValues.h"
#include "platform/framework/Paths.h"
#include "platform/imaging/KitOperations.h"

#include <algorithm>
#include <vector>

namespace torvane {

namespace {

// The dark panel below a monitor's caption, behind its picture.
constexpr COLORREF kPanelColour = 0x202020;

// source resized into target's own size with the kit's filter (4 channels).
void ResizeInto(const CQuickBitmap& source, CQuickBitmap& target, UINT mode)
{
    // Rows are taken as packed, 4 bytes a pixel. The target must already have been created at the
    // wanted size, as its width and height steer the resize.
    const UINT w = static_cast<UINT>(source.GetWidth());
    const UINT tw = static_cast<UINT>(target.GetWidth());
    _is6_ResizeImage(source.GetBits(), w, static_cast<UINT>(source.GetHeight()), w * 4, target.GetBits(), tw,
                     static_cast<UINT>(target.GetHeight()), tw * 4, 4, mode, 0);
}

int ClampSide(double v)
{
    // Limits a computed side to 0..1048576 before it becomes an int. Negative values give 0, and
    // so does NaN, since both comparisons fail for it.
    return v >= 1 << 20 ? 1 << 20 : v > 0 ? static_cast<int>(v) : 0;
}

} // namespace

// Monitor -------------------------------------------------------------------------------

CGraphMonitor::CGraphMonitor()
{
    ApplyNodeRow(*this, kTypeId);
    m_description = u"Displays Thumbnail Image in the Workplace and can be connected to any object. Double-clicking "
                    u"will enlarge the monitor.";
    AddParameter(u"Monitor", 0, 0, 0, kParamEdit, 0);
    AddParameter(u"All Channels|RGB Channels |R Channel |G Channel |B Channel|Alpha Channel", 0, 0, 5,
                 kParamSelector, 0);
    AddParameter(u"Options", 0, 0, 0, kParamLabel, 0);
    AddParameter(u"Double Size", 0, 0, 1, kParamOnOff, 0);
}

// Fits the input into the box less its margins, keeping its proportions, and stores the result as
// the thumbnail Draw uses. A 250 × 250 box leaves 242 × 225: a 1920 × 1080 input would need 400
// columns at full height, so it becomes 242 × 136.
int CGraphMonitor::Process(const CQuickBitmap* in)
{
    if (!CheckInput(in))
        return 0;
    const double aspect = static_cast<double>(in->GetWidth()) / in->GetHeight();
    const int boxWidth = m_width - 8;
    const int boxHeight = m_height - 25;
    int width, height;
    if (boxWidth < ClampSide(boxHeight * aspect)) {
        width = boxWidth;
        height = ClampSide(boxWidth / aspect);
    } else {
        width = ClampSide(boxHeight * aspect);
        height = boxHeight;
    }
    CQuickBitmap resized;
    resized.Create(width, height);
    // A very thin input can truncate to a side of 0. The resize is skipped when there is no valid
    // bitmap, the old thumbnail is dropped, and Draw shows the bare panel.
    if (resized.IsValid())
        ResizeInto(*in, resized, IS6_RESIZE_BICUBIC);
    const int view = TruncParam(GetParamValue(kView));
    if (view == 0 && resized.IsValid()) {
        m_thumbnail.FromBGRAOverChecker(resized.GetBits(), width, height);
        return 1;
    }
    m_thumbnail.Free();
    if (!resized.IsValid())
        return 1;
    m_thumbnail.CopyFrom(resized);
    // Views 2 to 5 show red, green, blue or alpha as grey.
    static const int kByteOfView[] = {-1, -1, 2, 1, 0, 3};
    if (view >= 2 && view <= 5) {
        const int byte = kByteOfView[view];
        BYTE* p = m_thumbnail.GetBits();
        for (size_t i = 0, n = static_cast<size_t>(width) * height; i < n; ++i, p += 4) {
            // The chosen byte is read before the three colour bytes are written, and alpha is set
            // last, so the alpha view still reads the original alpha.
            p[0] = p[1] = p[2] = p[byte];
            p[3] = 255;
        }
    }
    return 1;
}

int CGraphMonitor::Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom)
{
    static const char16_t* const kViewNames[] = {u"",          u"RGB Channels", u"R Channel",
                                                 u"G Channel", u"B Channel",    u"Alpha Channel"};
    m_name = GetParamText(kCaption);
    const int view = TruncParam(GetParamValue(kView));
    // The view's name replaces the caption while that is still the default text; a caption typed
    // by the user stays.
    if (m_name == u"Monitor" && view >= 1 && view <= 5)
        m_name = kViewNames[view];
    return DrawBoxedLook(dc, offsetX, offsetY, currentId, zoom, [&](COLORREF) {
        DrawMonitorPanel(dc, offsetX, offsetY, kPanelColour, zoom);
        if (!m_thumbnail.IsValid())
            return;
        RECT r = GetScreenRect(offsetX, offsetY, zoom);
        r.top += static_cast<LONG>(zoom * 20);
        const int scaledWidth = static_cast<int>(m_thumbnail.GetWidth() * zoom);
        const int scaledHeight = static_cast<int>(m_thumbnail.GetHeight() * zoom);
        // Also keeps the division below away from a height of 0 at a small zoom.
        if (scaledWidth < 1 || scaledHeight < 1)
            return;
        const double aspect = static_cast<double>(scaledWidth) / scaledHeight;
        int width = static_cast<int>((r.right - r.left) - zoom * 8);
        int height = ClampSide(width / aspect);
        const int available = r.bottom - r.top;
        // The full width is tried first. In a 250 × 250 box at zoom 1, 230 rows are left below the
        // caption; a 112 × 225 thumbnail at 242 columns would need 486, so the height becomes 225
        // and the width follows, about 112.
        if (available < height) {
            height = ClampSide(available - zoom * 5);
            width = ClampSide(height * aspect);
        }
        m_thumbnail.Draw(dc, r.left + ((r.right - r.left) - width) / 2, r.top + (available - height) / 2, width,
                         height);
    });
}

// Changes the box alone. The thumbnail keeps its old resolution and is stretched until the next
// run makes one for the new size.
void CGraphMonitor::SetSize(bool small)
{
    m_small = small ? 1 : 0;
    m_width = m_height = small ? 120 : 250;
}

int CGraphMonitor::OnDoubleClick(CPoint, UINT)
{
    SetSize(!m_small);
    return 1;
}

int CGraphMonitor::OnParamChanged(int index)
{
    // Switching the option on gives the large box, as SetSize takes true for the small one.
    if (index == kDoubleSize)
        SetSize(GetParamValue(kDoubleSize) == 0);
    return 1;
}

// Scope Monitor ------------------------------------------------------------------------------

CGraphMonitorVect::CGraphMonitorVect()
{
    ApplyNodeRow(*this, kTypeId);
    m_keywords = u"vectorscope waveform";
    m_description = u"Shows and instrument panel in the workspace that can be connected to any objects. Displays "
                    u"Vectorscope and Waveforms.\nDouble-clicking can minimize the display.";
    AddParameter(u"Scope", 0, 0, 0, kParamEdit, 0);
    AddParameter(u"Vector-Scope|Waveform|RGB Parade", 0, 0, 2, kParamSelector, 0);
    AddParameter(u"Vectorscope Setting", 0, 0, 1, kParamLabel, 0);
    AddParameter(u"Multiply (Cr,Cb) 2x", 0, 0, 1, kParamOnOff, 0);
}

// Loads the picture behind display d, whose number is the index into kFiles. On an unknown d, a
// missing file or a picture that is not 24-bit it returns with m_background untouched, and Process
// falls back to a plain fill.
void CGraphMonitorVect::LoadBackground(int d)
{
    static const char16_t* const kFiles[] = {u"vectorscope.png", u"waveform.png", u"rgbparade.png"};
    if (d < 0 || d > 2)
        return;
    const CString path = VsFindFileNoCase(VsJoinPath(VsProgramFolder(), u"Modules"), kFiles[d]);
    CISImageEx picture;
    if (path.IsEmpty() || picture.LoadFile(path) != CISImageEx::resultOk || picture.GetBits() != 24)
        return;
    std::vector<BYTE> packed(static_cast<size_t>(picture.GetWidth()) * picture.GetHeight() * 3);
    const BYTE* rows = picture.GetPixels();
    const size_t rowBytes = static_cast<size_t>(picture.GetWidth()) * 3;
    // A row in the loaded picture may be longer than its pixels, so the rows are copied one by one
    // to sit without gaps: 201 pixels take 603 bytes whatever the source's row length.
    for (int y = 0; y < picture.GetHeight(); ++y)
        std::copy_n(rows + y * static_cast<size_t>(picture.GetRowBytes()), rowBytes, packed.data() + y * rowBytes);
    m_background.FromRGB24(packed.data(), picture.GetWidth(), picture.GetHeight());
    // Process copies this picture over the display before plotting, so it must have the display's
    // own size.
    CGraphRunEx::FitToSize(m_background, kSide, kSide);
}

int CGraphMonitorVect::Process(const CQuickBitmap* in)
{
    if (!CheckInput(in))
        return 0;
    m_display.Create(kSide, kSide);
    // Nearest neighbour picks existing pixels, so the plots show colours of the input and no
    // blends.
    ResizeInto(*in, m_display, IS6_RESIZE_NEAREST);
    const int d = TruncParam(GetParamValue(kDisplay));
    // The background belongs to one display type, so a change drops it and the next lines load the
    // other. After a failed load it is still invalid, and each later run tries again.
    if (d != m_lastDisplay)
        m_background.Free();
    if (!m_background.IsValid())
        LoadBackground(d);

    // The samples are set aside first, because m_display is about to be overwritten by the
    // background and then serves as the plot's target.
    CQuickBitmap source;
    source.CopyFrom(m_display);
    if (m_background.IsValid())
        m_display.CopyFrom(m_background);
    else
        m_display.Fill(0, 255);
    switch (d) {
    case kVectorscope: PlotVectorscope(m_tables, source, m_display, GetParamValue(kDoubled) != 0); break;
    case kWaveform: PlotWaveform(m_tables, source, m_display); break;
    case kRgbParade: PlotRgbParade(source, m_display); break;
    default: break;
    }
    m_lastDisplay = d;
    return 1;
}

int CGraphMonitorVect::Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom)
{
    m_name = GetParamText(kCaption);
    return DrawBoxedLook(dc, offsetX, offsetY, currentId, zoom, [&](COLORREF) {
        DrawMonitorPanel(dc, offsetX, offsetY, kPanelColour, zoom);
        if (!m_display.IsValid())
            return;
        RECT r = GetScreenRect(offsetX, offsetY, zoom);
        r.top += static_cast<LONG>(zoom * 18);
        // The scope stays square and never gets a negative side in a tiny box. At zoom 1 the 200 ×
        // 220 box leaves 202 rows below the caption, so the side is 200; the minimised 100 × 120
        // box gives 100.
        const int side = std::max<int>(0, std::min(r.right - r.left, r.bottom - r.top));
        m_display.Draw(dc, r.left + ((r.right - r.left) - side) / 2, r.top + ((r.bottom - r.top) - side) / 2, side,
                       side);
    });
}

int CGraphMonitorVect::OnDoubleClick(CPoint, UINT)
{
    m_minimised = !m_minimised;
    m_width = m_minimised ? 100 : 200;
    m_height = m_minimised ? 120 : 220;
    return 1;
}

} // namespace torvane
