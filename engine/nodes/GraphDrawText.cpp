/*
 * Renders a line of text once into a grey coverage picture, keeps it, and blends it into a copy of
 * the input by weight. Process first copies the input, then has RenderText rebuild the picture
 * only if something that shapes the glyphs has changed, then derives the shadow from that picture,
 * and last mixes shadow and text into the output. The shadow depends on the text picture, so
 * RenderText discards both together. With no text, or a rendering that yields nothing, the output
 * stays a plain copy of the input.
 */
#include "engine/nodes/GraphDrawText.h"

#include "engine/GraphParamKinds.h"
#include "engine/NodeTypes.h"
#include "engine/imaging/GaussianRecBlur.h"
#include "engine/nodes/NodeBuffer.h"
#include "engine/nodes/NodeParams.h"
#include "engine/nodes/NodeRowLoops.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/imaging/KitGenerators.h"
#include "platform/windowing/SystemMetrics.h"

#include <algorithm>
#include <cmath>

namespace torvane {

namespace {

constexpr UINT kCentredLine = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
constexpr UINT kSmoothing = 2;

// Mixes colour into the three bytes by weight a, never past 255.
void Mix(BYTE* p, const double colour[3], double a)
{
    // Only the three colour bytes change; the fourth byte of the pixel is left alone. The result
    // is truncated: 100 mixed with 200 at weight 0.5 gives 150.
    for (int c = 0; c < 3; ++c)
        p[c] = static_cast<BYTE>(std::min(255.0, p[c] * (1 - a) + colour[c] * a));
}

} // namespace

CGraphDrawText::CGraphDrawText()
{
    // Process and ResetParams address the parameters by the Param enum, so the AddParameter calls
    // below must keep that enum's order.
    ApplyNodeRow(*this, kTypeId);
    m_description = u"Draw text line";
    AddParameter(u"", 0, 0, 0, kParamMultiLineEdit, 0);
    AddParameter(u"Position", 49, 0, 100, kParamTwoValueSlider, 47);
    AddParameter(u"Font Size", 10, 1, 30, kParamSlider, 0);
    AddParameter(u"Bold", 0, 0, 1, kParamOnOff, 0);
    AddParameter(u"Italics", 0, 0, 1, kParamOnOff, 0);
    AddParameter(u"Default ", 0, 0, 1, kParamFont, 0);
    AddParameter(u"Text Color ", 65279, 0, 16777215, kParamColor, 9868167);
    AddParameter(u"Opacity", 100, 0, 100, kParamSlider, 0);
    AddParameter(u"Shadow/Glow", 1, 0, 1, kParamOnOff, 0);
    AddParameter(u"Shadow Color ", 0, 0, 16777215, kParamColor, 0);
    AddParameter(u"Shadow Blur", 5, 0, 10, kParamSlider, 0);
    AddParameter(u"Shadow Offset", 5, 0, 10, kParamSlider, 0);
}

LOGFONT CGraphDrawText::MakeTextFont(const CString& faceName, int pixels, bool bold, bool italic)
{
    NONCLIENTMETRICS metrics{};
    // Windows checks cbSize to learn the structure's version, so it must be set before the call.
    // If the query fails, the font stays zeroed apart from the fields set below.
    metrics.cbSize = sizeof(metrics);
    LOGFONT font{};
    if (SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0))
        font = metrics.lfMenuFont;
    // A negative height asks GDI for the character height rather than the cell height, which would
    // include internal leading.
    font.lfHeight = -pixels;
    font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    if (italic)
        font.lfItalic = 1;
    // The comparison is case sensitive, so the caller has to pass the name in lower case, as
    // Process does.
    if (faceName != CString(u"default")) {
        const int length = std::min(faceName.GetLength(), kMaxFaceName);
        // Clearing the whole array first leaves a terminating zero after the longest name, as at
        // most LF_FACESIZE - 1 characters are copied.
        std::fill(std::begin(font.lfFaceName), std::end(font.lfFaceName), 0);
        std::copy(faceName.GetString(), faceName.GetString() + length, font.lfFaceName);
    }
    return font;
}

void CGraphDrawText::RenderText(const CString& text, const CString& faceName, int height, bool bold, bool italic)
{
    // The request is recorded before any early return. A failed rendering is still tried again,
    // because Process also tests whether the picture is valid.
    m_madeBold = bold;
    m_madeItalic = italic;
    m_madeFont = faceName;
    m_madeHeight = height;
    m_madeText = text;
    m_shadow.Free();
    m_text.Free();

    const LOGFONT font = MakeTextFont(faceName, height, bold, italic);
    SIZE size{0, 0};
    is6_GetTextLineSize(&font, text.GetString(), text.GetLength(), &size);
    if (size.cx <= 0 || size.cy <= 0)
        return;
    const int margin = static_cast<int>(height * 0.2);
    // Three margins go to each side and half a margin above and below, as the text is centred. A
    // height of 50 gives a margin of 10, so 60 more columns and 10 more rows.
    const long long w = size.cx + 6LL * margin, h = size.cy + static_cast<long long>(margin);
    // The sides are tested before the product, which keeps w * h far from overflow, and the area
    // limit keeps the casts to UINT and int below in range.
    if (w > 1 << 20 || h > 1 << 20 || w * h > (1LL << 30))
        return; // no picture could hold it; the input stays as it is
    NodeBuffer<BYTE> rgb(static_cast<size_t>(w * h * 3));
    std::fill(rgb.begin(), rgb.end(), 0);
    RECT area{0, 0, static_cast<LONG>(w), static_cast<LONG>(h)};
    // The kit's transparency is one setting for every caller: set it for this rendering.
    is6_SetTextTransparency(1);
    // White on a black ground makes the mean of the three channels the coverage of the glyphs, 0
    // to 255, which Process later uses as a blending weight.
    is6_DrawSmoothTextOnRGB2(rgb.Data(), static_cast<UINT>(w), static_cast<UINT>(h), static_cast<UINT>(w * 3), &font,
                             text.GetString(), text.GetLength(), &area, kCentredLine, kSmoothing, 0, 0xFFFFFF);
    m_text.FromRGB24Mean(rgb.Data(), static_cast<int>(w), static_cast<int>(h));
}

int CGraphDrawText::Process(const CQuickBitmap* in)
{
    if (!CopyInput(in))
        return 0;
    const int W = m_output.GetWidth(), H = m_output.GetHeight();
    m_view.TakeSizeWhileUnknown(W, H);
    const CString text = GetParamText(kText);
    if (text.IsEmpty())
        return 1;
    const double X = ParamWithin(*this, kPosition, 0, 100) * 0.01;
    const double Y = ExtraWithin(*this, kPosition, 0, 100) * 0.01;
    const double size = ParamWithin(*this, kFontSize, 1, 30) * 0.01;
    const bool bold = IsParamOn(kBold), italic = IsParamOn(kItalic);
    CString faceName = GetParamText(kFontName);
    faceName.Trim();
    faceName.MakeLower();
    const double opacity = ParamWithin(*this, kOpacity, 0, 100) * 0.01;
    const bool shadowOn = IsParamOn(kShadow);
    const double blur = ParamWithin(*this, kShadowBlur, 0, 10) * 0.1;
    const double offset = ParamWithin(*this, kShadowOffset, 0, 10) * 0.1;
    const double Wf = m_view.fullWidth, Hf = m_view.fullHeight, s = m_view.scale;

    // The font size is a share of the full image's width, brought to the current scale: 10 percent
    // of 4000 at scale 0.25 gives 100 pixels. The cap comes before the conversion to int, and tiny
    // results are raised to 5.
    const int D = std::max(static_cast<int>(std::min(Wf * size * s, 1e6)), 5);
    if (!m_text.IsValid() || bold != (m_madeBold != 0) || italic != (m_madeItalic != 0) || faceName != m_madeFont ||
        D != m_madeHeight || text != m_madeText)
        RenderText(text, faceName, D, bold, italic);
    if (!m_text.IsValid())
        return 1;

    const int tw = m_text.GetWidth(), th = m_text.GetHeight();
    // The position names the centre of the text picture in full-image pixels; the result is then
    // scaled and the view's origin subtracted. With width 4000, X 0.5, scale 0.25, tw 200 and view
    // left 0.1, it is (2000 - 400) * 0.25 - 400 * 0.25 = 300.
    const int left = static_cast<int>((static_cast<int>(Wf * X) - static_cast<int>(tw / s) / 2) * s -
                                      static_cast<int>(Wf * m_view.left) * s);
    const int top = static_cast<int>((static_cast<int>(Hf * Y) - static_cast<int>(th / s) / 2) * s -
                                     static_cast<int>(Hf * m_view.top) * s);

    // The shadow starts again from the sharp text, so changing the blur does not blur an already
    // blurred picture. An amount of 0.1 or less leaves it sharp.
    if (shadowOn && (!m_shadow.IsValid() || blur != m_madeBlur)) {
        m_shadow.CopyFrom(&m_text);
        if (blur > 0.1) {
            CGaussianRecBlur blurrer;
            blurrer.BlurGrey(m_shadow.GetBits(), tw, th, D * 0.2 * blur);
        }
        m_madeBlur = blur;
    } else if (!shadowOn) {
        m_shadow.Free();
    }
    // At most 9 percent of the text height, so the shift stays within the margin below the text. A
    // height of 100 with offset 0.5 gives 4.
    const int S = static_cast<int>(D * offset * 0.09);

    const COLORREF ct = ColourParam(*this, kTextColour), cs = ColourParam(*this, kShadowColour);
    const PixelColour textColour(ct);
    const PixelColour shadowColour(cs);
    const bool withShadow = m_shadow.IsValid();
    const BYTE* textBits = m_text.GetBits();
    const BYTE* shadowBits = m_shadow.GetBits();
    BYTE* const out = m_output.GetBits();
    // j counts the text picture's rows from its top; both pictures store bottom rows first.
    ForEachStoredRow(th, static_cast<size_t>(tw) * 4, [&](int j) {
        const int targetRow = top + j;
        if (targetRow < 0 || targetRow >= H)
            return;
        BYTE* row = out + static_cast<size_t>(H - 1 - targetRow) * W * 4;
        const BYTE* textRow = textBits + static_cast<size_t>(th - 1 - j) * tw;
        // Reading the shadow S rows up and S columns left of the text pixel makes it fall below
        // and to the right.
        const int sj = j - S;
        const BYTE* shadowRow = withShadow && sj >= 0 && sj < th ? shadowBits + static_cast<size_t>(th - 1 - sj) * tw
                                                                 : nullptr;
        // Clips the columns to the output: with left at -30 the loop starts at column 30 of the
        // text picture.
        const int first = std::max(0, -left), last = std::min(tw, W - left);
        for (int i = first; i < last; ++i) {
            BYTE* p = row + static_cast<size_t>(left + i) * 4;
            const int si = i - S;
            // The shadow goes first so that the text covers it. Opacity enters twice here, so at
            // 0.5 a fully covered shadow pixel weighs 0.25 while the text weighs 0.5.
            if (shadowRow && si >= 0 && si < tw)
                Mix(p, shadowColour.c, shadowRow[si] * opacity * opacity / 255);
            Mix(p, textColour.c, textRow[i] * opacity / 255);
        }
    });
    return 1;
}

int CGraphDrawText::Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom)
{
    m_name = u"Text";
    return CGraphNode::Draw(dc, offsetX, offsetY, currentId, zoom);
}

void CGraphDrawText::ResetParams()
{
    // The text, the font name and the shadow settings keep their values; size and colour go to
    // values other than the constructor's.
    SetParamValue(kPosition, 49);
    SetParamValue(kFontSize, 5);
    SetParamValue(kBold, 0);
    SetParamValue(kItalic, 0);
    SetParamValue(kTextColour, 0);
    SetParamValue(kOpacity, 100);
}

} // namespace torvane
