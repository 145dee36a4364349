/*
 * Two nodes that draw text on the workspace: a label whose box follows its text, and a note whose
 * box the user drags to size. Both start from the system menu font and paint through DrawTextIn.
 * Draw also prepares state for later calls: the label stores a measured size that its next Draw
 * adopts, and the note stores the grip that OnLButtonDown tests before OnMouseMove may resize.
 */
#include "engine/nodes/GraphTextNodes.h"

#include "engine/GraphParamKinds.h"
#include "engine/NodeTypes.h"
#include "engine/nodes/NodeValues.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObject.h"
#include "platform/windowing/SystemMetrics.h"

#include <algorithm>

namespace torvane {

namespace {

LOGFONT MenuFont()
{
    NONCLIENTMETRICS metrics{};
    // The system call identifies the struct version by cbSize, so it must be set first.
    metrics.cbSize = sizeof metrics;
    SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    return metrics.lfMenuFont;
}

// Draws text into rect in the font and colour on a transparent background;
// with DT_CALCRECT in format it only measures, into rect.
void DrawTextIn(CDC* dc, const LOGFONT& face, COLORREF colour, const CString& text, RECT* rect, UINT format)
{
    CFont font;
    font.CreateFontIndirect(&face);
    CFont* oldFont = dc->SelectObject(&font);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldColour = dc->SetTextColor(colour);
    dc->DrawText(text, rect, format);
    dc->SetTextColor(oldColour);
    dc->SetBkMode(oldMode);
    // The old font goes back before the local one is destroyed, since GDI can't delete a font
    // still selected into a device context.
    dc->SelectObject(oldFont);
}

} // namespace

// Label ----------------------------------------------------------------------------------

CGraphLabel::CGraphLabel()
{
    ApplyNodeRow(*this, kTypeId);
    m_keywords = u"text note";
    m_description = u"This is just a non active helper object that puts a text on the workplace. It can be done to "
                    u"name inputs/outputs or put some notes.";
    // For the edit and font kinds the text given here is the starting value: a new label shows
    // "Text", and "Default" keeps the menu font.
    AddParameter(u"Text", 0, 0, 0, kParamEdit, 0);
    AddParameter(u"Text Color", 16777215, 0, 16777215, kParamColor, 16777215);
    AddParameter(u"TextSize", 15, 10, 50, kParamSlider, 0);
    AddParameter(u"Italics", 0, 0, 1, kParamOnOff, 0);
    AddParameter(u"Bold", 0, 0, 1, kParamOnOff, 0);
    AddParameter(u"Default", 0, 0, 1, kParamFont, 0);
}

CString CGraphLabel::DisplayText() const
{
    const CString text = GetParamText(kText);
    return text.IsEmpty() ? CString(u"empty label") : text;
}

LOGFONT CGraphLabel::MakeFont(float zoom) const
{
    LOGFONT font = MenuFont();
    // A negative height asks GDI for character height without internal leading; size 15 at zoom 2
    // gives -30.
    font.lfHeight = -TruncParam(GetParamValue(kSize) * zoom);
    font.lfWeight = GetParamValue(kBold) != 0 ? 700 : 400;
    font.lfItalic = GetParamValue(kItalic) != 0 ? 1 : 0;
    const CString face = GetParamText(kFace);
    if (face != u"Default") {
        const int length = std::min(face.GetLength(), static_cast<int>(LF_FACESIZE) - 1);
        for (int i = 0; i < length; ++i)
            font.lfFaceName[i] = face.GetAt(i);
        // Ends the copied name, or the tail of a longer menu font name would stay behind it.
        font.lfFaceName[length] = 0;
    }
    return font;
}

int CGraphLabel::Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom)
{
    // Adopts the size measured by an earlier drawing, even without a device context, so a changed
    // text resizes the box one drawing later.
    if (m_textWidth >= 1 && m_textHeight >= 1) {
        m_width = m_textWidth;
        m_height = m_textHeight;
    }
    if (!dc)
        return 0;
    const CString text = DisplayText();
    const LOGFONT face = MakeFont(zoom);
    const auto colour = static_cast<COLORREF>(TruncParam(GetParamValue(kColor)));
    RECT measured{0, 0, 100, 100};
    DrawTextIn(dc, face, colour, text, &measured, DT_CALCRECT | DT_SINGLELINE);
    const int width = measured.right - measured.left;
    const int height = measured.bottom - measured.top;
    // Only a zoomed-in drawing measures finely enough to size the box.
    if (zoom > 1) {
        // Dividing by the zoom returns to workspace units: 300 pixels at zoom 2 store 150.
        m_textWidth = static_cast<int>(width / zoom);
        m_textHeight = static_cast<int>(height / zoom);
    }
    CRect area = GetScreenRect(offsetX, offsetY, zoom);
    // Grows the area by about the text's own size, half on each side, so centred text fits even
    // while the box is still too small for it.
    area.InflateRect(width / 2, height / 2);
    DrawTextIn(dc, face, colour, text, &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (currentId == m_id && !m_collapsed)
        DrawDottedFrame(dc, offsetX, offsetY, RGB(255, 255, 255), zoom);
    return 1;
}

// Text Note ----------------------------------------------------------------------------------

CGraphTextNote::CGraphTextNote()
{
    ApplyNodeRow(*this, kTypeId);
    m_description = u"A simple text note";
    AddParameter(u"This is just a note in a resizable box", 0, 0, 1, kParamMultiLineEdit, 0);
    AddParameter(u"Enable Editing/Resizing", 1, 0, 1, kParamOnOff, 1);
}

CString CGraphTextNote::DisplayText() const
{
    const CString text = GetParamText(kText);
    return text.IsEmpty() ? CString(u"empty note") : text;
}

int CGraphTextNote::Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom)
{
    // Emptied first, so a note drawn unselected, locked or without a device context offers nothing
    // to grab; PtInRect fails on an empty rectangle.
    m_grip = RECT{0, 0, 0, 0};
    if (!dc)
        return 0;
    LOGFONT face = MenuFont();
    face.lfHeight = static_cast<int>(zoom * -12);
    face.lfWeight = 400;
    CRect area = GetScreenRect(offsetX, offsetY, zoom);
    const int inset = static_cast<int>(zoom * 5);
    area.InflateRect(-inset, -inset);
    DrawTextIn(dc, face, 0x202020, DisplayText(), &area, DT_WORDBREAK | DT_LEFT | DT_TOP);
    if (currentId == m_id && GetParamValue(kEditable) > 0) {
        CBrush frame(0x202020);
        dc->FrameRect(&area, &frame);
        // Kept unscaled because mouse points are compared with it directly; only the painted copy
        // is zoomed. A 200 × 80 box at (100, 50) has its grip from (290, 120) to (300, 130).
        m_grip = RECT{m_x + m_width - 10, m_y + m_height - 10, m_x + m_width, m_y + m_height};
        const RECT grip = ScaleRect(m_grip, offsetX, offsetY, zoom);
        dc->FillSolidRect(&grip, 0x402020);
    }
    return 1;
}

int CGraphTextNote::ReadEditorWindow(CWnd*)
{
    return 1;
}

int CGraphTextNote::OnLButtonDown(CPoint point, UINT)
{
    // A press outside the grip thus also ends a drag left open.
    m_dragging = 0;
    if (!PtInRect(&m_grip, point))
        return 0;
    m_dragging = 1;
    m_dragStart = point;
    return 1;
}

int CGraphTextNote::OnMouseMove(CPoint point, UINT)
{
    if (!m_dragging)
        return 0;
    // The lower right corner follows the pointer, but never below 40 × 20: with m_x at 100, a
    // pointer at x 120 gives 20, raised to 40.
    m_width = std::max(40, point.x - m_x);
    m_height = std::max(20, point.y - m_y);
    return 1;
}

int CGraphTextNote::OnLButtonUp(CPoint, UINT)
{
    // Read before clearing, so the result is 1 only when this release ended a drag.
    const int dragged = m_dragging;
    m_dragging = 0;
    return dragged;
}

} // namespace torvane
