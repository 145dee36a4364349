// Text objects: a node path built from the glyph outlines of the text, drawn
// at height 500 and scaled into the path's box; measuring the text at its own
// size; the text dialog round trip; colour-swatch texts whose fill colour is
// written into the text; the style library's "AB" sample.

#include "objects/DrawObject.h"
#include "objects/TextDialogRequest.h"

#include "platform/gdi/Gdi.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {
// Glyph outlines are taken at this font height, then scaled to the box.
constexpr int kOutlineFontHeight = 500;
constexpr int kBoldWeight = 700;
constexpr int kNormalWeight = 400;
// A new text's box before it is measured, and the room a text's outer box
// keeps around the measured text.
constexpr int kNewTextSide = 50;
constexpr int kTextRoom = 4;
// Painterly strokes need a text at least this high to show.
constexpr double kPainterlyTextSize = 55.0;
// A stretch this close to the other axis's snaps to it.
constexpr double kStretchSnap = 0.1;
const CRect kNoDesktopMeasure(0, 10, 10, 20);
constexpr const char16_t* kSwatchMarker = u"#SW#";
// Room for the colour patch the fill paints in front of a swatch's text.
constexpr const char16_t* kSwatchPatchRoom = u"       ";

TextDialogRunner& Runner()
{
    static TextDialogRunner runner;
    return runner;
}

// A memory context compatible with the desktop's, with a font selected;
// Dc() is null when there is no desktop.
class TextDC {
public:
    explicit TextDC(const LOGFONT& face)
    {
        if (!GetDesktopWindow()) return;
        HDC screen = GetDC(nullptr);
        m_dc = CreateCompatibleDC(screen);
        ReleaseDC(nullptr, screen);
        if (!m_dc) return;
        m_font = CreateFontIndirect(&face);
        if (m_font) m_previous = SelectObject(m_dc, m_font);
    }
    ~TextDC()
    {
        if (m_previous) SelectObject(m_dc, m_previous);
        if (m_font) DeleteObject(m_font);
        if (m_dc) DeleteDC(m_dc);
    }
    TextDC(const TextDC&) = delete;
    TextDC& operator=(const TextDC&) = delete;

    CDC* Dc() const { return m_dc ? CDC::FromHandle(m_dc) : nullptr; }

private:
    HDC m_dc = nullptr;
    HFONT m_font = nullptr;
    HGDIOBJ m_previous = nullptr;
};

LOGFONT TextFont(const CDrawObject& o, int height)
{
    LOGFONT face = o.Font;
    face.lfHeight = height;
    face.lfWeight = o.TextBold ? kBoldWeight : kNormalWeight;
    face.lfItalic = BYTE(o.TextItalic ? 1 : 0);
    return face;
}

// Lines end at "\n"; a carriage return before it belongs to the line end,
// as the outline builder reads them.
std::vector<CString> TextLines(const CString& text)
{
    std::vector<CString> lines;
    int from = 0;
    for (int i = 0; i <= text.GetLength(); ++i) {
        if (i < text.GetLength() && text[i] != u'\n') continue;
        int end = i;
        if (end > from && i < text.GetLength() && text[end - 1] == u'\r') --end;
        lines.push_back(text.Mid(from, end - from));
        from = i + 1;
    }
    return lines;
}

// The text the outline is built from: a swatch's without its marker, behind
// the room for its patch.
CString OutlineText(const CDrawObject& o)
{
    if (!o.IsColorSwatch()) return o.Text;
    return CString(kSwatchPatchRoom) + o.Text.Mid(4);
}
} // namespace

void SetTextDialogRunner(TextDialogRunner runner) { Runner() = std::move(runner); }

CRect CDrawObject::MeasureText() const
{
    TextDC text(TextFont(*this, int(std::trunc(TextSize))));
    CDC* dc = text.Dc();
    if (!dc) return kNoDesktopMeasure;
    TEXTMETRIC metrics{};
    dc->GetTextMetrics(&metrics);
    const int lineHeight = metrics.tmHeight + metrics.tmExternalLeading;
    const std::vector<CString> lines = TextLines(Text);
    auto lineWidth = [&](const CString& line) { return int(dc->GetTextExtent(line).cx) + metrics.tmOverhang; };
    int widest = 0;
    if (TextAlign > 0) {
        for (const CString& line : lines) widest = std::max(widest, lineWidth(line));
    }
    int width = 0;
    for (const CString& line : lines) {
        const int w = lineWidth(line);
        const int offset = TextAlign == 1 ? (widest - w) / 2 : TextAlign == 2 ? widest - w : 0;
        width = std::max(width, w + offset);
    }
    return CRect(0, 0, width, int(lines.size()) * lineHeight);
}

bool CDrawObject::BuildTextOutline()
{
    TextDC text(TextFont(*this, kOutlineFontHeight));
    if (!text.Dc()) return false;
    Polynome.SetFromText(text.Dc(), OutlineText(*this), TextAlign);
    return true;
}

int CDrawObject::MakeText(POINT point, const CString& text, int interactive)
{
    Type = OBJ_POLYNOME;
    SubType = OBJ_POLYNOME_TEXT;
    ObjectName = _T("Text");
    Box.Set(point.x, point.y, kNewTextSide, kNewTextSide, GetOutlineMargin());
    BitmapAngle = 0;
    Text = text;
    if (interactive) {
        if (UsesNPR() && TextSize < kPainterlyTextSize) {
            TextSize = kPainterlyTextSize;
        }
        int reset = 0;
        if (!RunTextDialog(1.0, 1.0, &reset)) return 0;
    }
    if (Text.IsEmpty()) return 0;
    const CRect measured = MeasureText();
    BuildTextOutline();
    // The inner top-left lands on the point; the inner box takes the text's size.
    Box.Offset(-Box.Border, -Box.Border);
    Box.Grow(measured.Width() - Box.Width, measured.Height() - Box.Height);
    SetSize(GetOuterWidth(), GetOuterHeight());
    return 1;
}

int CDrawObject::RebuildTextPath(int interactive, double size)
{
    if (!IsPolynome()) return 1;
    const CRect before = MeasureText();
    double sx = before.Width() > 0 ? double(GetOuterWidth() - kTextRoom) / before.Width() : 1.0;
    double sy = before.Height() > 0 ? double(GetOuterHeight() - kTextRoom) / before.Height() : 1.0;
    if (interactive) {
        int reset = 0;
        if (!RunTextDialog(sx, sy, &reset)) return 1;
        if (reset) sx = sy = 1.0;
    } else {
        TextSize = size;
        if (sy > (1 - kStretchSnap) * sx && sy < (1 + kStretchSnap) * sx) sy = sx;
    }
    const CRect after = MeasureText();
    const int width = int(std::trunc(after.Width() * sx));
    const int height = int(std::trunc(after.Height() * sy));
    Type = OBJ_POLYNOME;
    SubType = OBJ_POLYNOME_TEXT;
    if (!BuildTextOutline()) return 0;
    const int outerWidth = width + kTextRoom;
    const int outerHeight = height + kTextRoom;
    Box.Grow(outerWidth - GetOuterWidth(), outerHeight - GetOuterHeight());
    if (outerWidth < 1 || outerHeight < 1) return 0;
    SetSize(outerWidth, outerHeight);
    return 1;
}

int CDrawObject::RunTextDialog(double stretchX, double stretchY, int* resetStretch)
{
    if (!Runner()) return 0;
    const bool swatch = IsColorSwatch();
    const bool painterly = UsesNPR();
    CTextDialogRequest request;
    request.text = swatch ? Text.Mid(4) : Text;
    request.nprOn = painterly ? 1 : 0;
    request.nprText = NPRTextOn & 1;
    request.bold = TextBold;
    request.italic = TextItalic;
    request.size = TextSize;
    request.align = TextAlign;
    request.font = Font;
    request.stretchX = stretchX;
    request.stretchY = stretchY;
    if (!Runner()(request)) return 0;

    Font = request.font;
    if (swatch) {
        ParseSwatchColor(request.text);
        Text = CString(kSwatchMarker) + request.text;
    } else {
        Text = request.text;
    }
    if (resetStretch) *resetStretch = request.resetStretch;
    TrimTrailing(Text, CString(u"\n"));
    TrimTrailing(Text, CString(u"\r"));
    TextBold = request.bold;
    TextItalic = request.italic;
    TextSize = request.size;
    TextAlign = request.align;
    if (painterly) NPRTextOn = (NPRTextOn & ~1) | (request.nprText & 1);
    return 1;
}

void CDrawObject::ParseSwatchColor(const CString& text)
{
    // Runs are reduced modulo 256 while they are read, so a long run cannot
    // overflow and ordinary numbers give what their full value would.
    int channels[3] = {0, 0, 0};
    int found = 0;
    bool inRun = false;
    for (int i = 0; i < text.GetLength() && found < 3; ++i) {
        const char16_t c = text[i];
        if (c >= u'0' && c <= u'9') {
            channels[found] = (channels[found] * 10 + (c - u'0')) % 256;
            inRun = true;
        } else if (inRun) {
            inRun = false;
            ++found;
        }
    }
    FillColor = COLORREF(channels[0] + channels[1] * 256 + channels[2] * 65536);
}

void CDrawObject::TrimTrailing(CString& text, const CString& characters)
{
    if (text.IsEmpty() || characters.IsEmpty()) return;
    int end = text.GetLength();
    while (end > 0 && characters.Find(text[end - 1]) >= 0) --end;
    text = text.Left(end);
}

void CDrawObject::MakeColorSwatch()
{
    if (!IsColorSwatch()) return;
    Text.Format(_T("#SW#RGB( %d, %d, %d )"), GetRValue(FillColor), GetGValue(FillColor), GetBValue(FillColor));
    MakeText(POINT{Box.Left, Box.Top}, Text, 0);
}

void CDrawObject::MakeStyleSample()
{
    Type = OBJ_POLYNOME;
    SubType = OBJ_POLYNOME_TEXT;
    Box.Set(0, 0, kNewTextSide, kNewTextSide, GetOutlineMargin());
    BitmapAngle = 0;
    Text = _T("AB");
    Font = LOGFONT{};
    LOGFONT face{};
    face.lfHeight = kOutlineFontHeight;
    face.lfWeight = kBoldWeight;
    face.lfPitchAndFamily = 0x20;  // variable pitch, Swiss
    const char16_t arial[] = u"Arial";
    std::copy(std::begin(arial), std::end(arial), face.lfFaceName);
    TextDC text(face);
    if (!text.Dc()) return;
    Polynome.SetFromText(text.Dc(), Text, TextAlign);
    SetSize(GetOuterWidth(), GetOuterHeight());
}
