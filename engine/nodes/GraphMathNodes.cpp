/*
 * Runs two pixel nodes that both copy the input to the output and change it in place. The first
 * converts the picture to float planes, applies the chosen function and converts back. The second
 * does its costly work ahead of the pixels: Compile turns two expressions into byte tables and
 * keeps a copy of the settings, Test picks a table for each value, and the run then looks bytes
 * up. The m_compiled flag ties this together: a parameter change clears it, and the next run
 * compiles again before it touches a pixel.
 */
#include "engine/nodes/GraphMathNodes.h"

#include "engine/GraphParamKinds.h"
#include "engine/NodeTypes.h"
#include "engine/imaging/FloatImg.h"
#include "engine/nodes/NodePixels.h"
#include "engine/nodes/NodeValues.h"
#include "platform/framework/Constants.h"

#include <cmath>

namespace torvane {

// Math -------------------------------------------------------------------------------

CGraphMath::CGraphMath()
{
    ApplyNodeRow(*this, kTypeId);
    m_description = u"Apply various Math functions to the image";
    AddParameter(u"Math Function", 0, 0, 1, kParamLabel, 0);
    // The order of these names must match the case numbers in Process and the short names in Draw.
    AddParameter(u"sqr|sqrt|exp|Lower Half|Upper Half|sin|cos|mult|add|subtract|normalize", 0, 0, 10,
                 kParamSelector, 0);
    AddParameter(u"Value", 1, 0, 2, kParamSlider, 0);
}

int CGraphMath::Process(const CQuickBitmap* in)
{
    if (!CopyInput(in))
        return 0;
    const int width = m_output.GetWidth();
    const int height = m_output.GetHeight();
    CFloatImg planes;
    planes.FromBGRA(m_output.GetBits(), width, height);
    const float v = static_cast<float>(GetParamValue(kValue));
    switch (TruncParam(GetParamValue(kFunction))) {
    case 0: planes.Square().Normalize(0, 255); break;
    case 1: planes.Sqrt().Normalize(0, 255); break;
    // The values are brought to 0..Value before the exponential, so the slider sets how steep the
    // curve is: at 2 the largest result is about 7.4, which the last step maps to 255.
    case 2: planes.Normalize(0, v).Exp().Normalize(0, 255); break;
    // At Value 1 the upper bound is 50 percent; at 2 it is 100, the whole range. The next case
    // moves the lower bound in the same way.
    case 3: planes.ClampPercent(0, 50 * v).Normalize(0, 255); break;
    case 4: planes.ClampPercent(50 * v, 100).Normalize(0, 255); break;
    // At Value 1 the planes span 0 to pi, half a period: the sine is brightest in the middle
    // tones, while the cosine below falls all the way and so inverts the image.
    case 5: planes.Normalize(0, v * kPiFloat).Sin().Normalize(0, 255); break;
    case 6: planes.Normalize(0, v * kPiFloat).Cos().Normalize(0, 255); break;
    // This result is clamped and not stretched, so the slider really changes brightness: 200 at
    // Value 1.5 becomes 300 and is cut to 255.
    case 7: planes.MultiplyScalar(v).Clamp(0, 255); break;
    // The slider is scaled to a shift in channel steps: 0.5 adds 64.
    case 8: planes.AddScalar(128 * v); break;
    case 9: planes.SubtractScalar(128 * v); break;
    case 10: planes.Normalize(0, 255 * v); break;
    default: break;
    }
    planes.ToBGRA(m_output.GetBits(), width, height);
    return 1;
}

int CGraphMath::Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom)
{
    static const char16_t* const kShortNames[] = {u"sqr", u"sqrt",  u"exp", u"Lower", u"Upper", u"sin",
                                                  u"cos", u"mult", u"add", u"subtr", u"norm"};
    const int f = TruncParam(GetParamValue(kFunction)) % 11;
    // The remainder of a negative number is negative in C++, so 11 is added to keep the index
    // inside the table: -1 gives entry 10.
    return DrawUnderName(*this, kShortNames[f < 0 ? f + 11 : f], dc, offsetX, offsetY, currentId, zoom);
}

void CGraphMath::ResetParams()
{
    SetParamValue(kFunction, 0);
}

// Math Expression ---------------------------------------------------------------------

CGraphMathCond::CGraphMathCond()
{
    ApplyNodeRow(*this, kTypeId);
    m_description = u"Simple Math Expression. The current pixel value variable is PIXEL. You can use sliders VAR1 and "
                    u"VAR2 in the expression";
    // The order of these calls gives the parameters their indices and must follow the Param enum.
    // With the defaults, 100 is below 128 and becomes 100 * 0.8 = 80, while 200 becomes 255 - 200
    // = 55.
    AddParameter(u"All Channels|Red Channel|Green Channel|Blue Channel|Alpha Channel", 0, 0, 4, kParamDropDown, 0);
    AddParameter(u"If PIXEL Value", 0, 0, 1, kParamLabel, 0);
    AddParameter(u"Always|is Equal to|is Smaller than|is Larger than|is Not", 2, 0, 4, kParamDropDown, 0);
    AddParameter(u"Value", 128, 0, 255, kParamInteger, 0);
    AddParameter(u"AND|OR", 0, 0, 1, kParamSelector, 0);
    AddParameter(u"<Skip>|is Equal to|is Smaller than|is Larger than|is Not", 0, 0, 4, kParamDropDown, 0);
    AddParameter(u"Value", 0, 0, 255, kParamInteger, 0);
    AddParameter(u"Then PIXEL = ", 0, 0, 1, kParamLabel, 0);
    AddParameter(u"PIXEL * VAR1", 0, 0, 0, kParamMultiLineEdit, 0);
    AddParameter(u"Else PIXEL =", 0, 0, 1, kParamLabel, 0);
    AddParameter(u"255 - PIXEL * VAR2", 0, 0, 0, kParamMultiLineEdit, 0);
    AddParameter(u"No Errors", 0, 0, 0, kParamInfoText, 0);
    AddParameter(u"VAR1", 0.8, 0, 1, kParamSlider, 0);
    AddParameter(u"VAR2", 1, 0, 1, kParamSlider, 0);
    // Both tables start as the identity, so they are readable before the first Compile.
    for (int i = 0; i < 256; ++i)
        m_then[i] = m_else[i] = static_cast<BYTE>(i);
}

// Evaluates the text once for each channel value, with m_var1 and m_var2 as they stand, so Compile
// must set those first. The first error ends the loop and leaves its message in m_error.
bool CGraphMathCond::Tabulate(const CString& text, BYTE table[256])
{
    m_expression.SetText(text);
    m_error.Empty();
    const float var1 = static_cast<float>(m_var1);
    const float var2 = static_cast<float>(m_var2);
    for (int i = 0; i < 256; ++i) {
        const float r = m_expression.Evaluate(static_cast<float>(i), var1, var2, m_error);
        if (!m_error.IsEmpty()) {
            std::fill(table, table + 256, BYTE(0));
            return false;
        }
        // NaN and infinities have no nearest whole number: they count as 0.
        const double rounded = std::isfinite(r) ? static_cast<double>(r) + 0.5 : 0;
        // Adding 0.5 and truncating rounds to the nearest: 80.6 becomes 81.1 and is stored as 81.
        // Results of 300 and -3 are stored as 255 and 0.
        table[i] = static_cast<BYTE>(rounded >= 255 ? 255 : rounded > 0 ? static_cast<int>(rounded) : 0);
    }
    return true;
}

void CGraphMathCond::Compile()
{
    m_value1 = TruncParam(GetParamValue(kValue1));
    m_value2 = TruncParam(GetParamValue(kValue2));
    m_test1 = TruncParam(GetParamValue(kTest1));
    m_join = TruncParam(GetParamValue(kJoin));
    m_test2 = TruncParam(GetParamValue(kTest2));
    m_var1 = GetParamValue(kVar1);
    m_var2 = GetParamValue(kVar2);
    CString status = u"No Errors";
    if (!Tabulate(GetParamText(kThen), m_then))
        status = CString(u"THEN: ") + m_error;
    // The second Tabulate clears m_error, so the THEN message is copied first. If both expressions
    // fail, the status keeps the THEN error.
    const CString thenError = m_error;
    if (!Tabulate(GetParamText(kElse), m_else) && thenError.IsEmpty())
        status = CString(u"ELSE: ") + m_error;
    GetParams().SetText(kStatus, status);
    // Set even after an error, so a faulty text is not evaluated again on each run; its table
    // stays zero until a parameter changes.
    m_compiled = 1;
}

bool CGraphMathCond::Test(int v) const
{
    auto holds = [v](int test, int value) {
        switch (test) {
        case 0: return true;
        case 1: return v == value;
        case 2: return v < value;
        case 3: return v > value;
        case 4: return v != value;
        default: return false;
        }
    };
    const bool first = holds(m_test1, m_value1);
    // Choice 0 of the second test is a skip, yet holds would answer true for it, and joined by OR
    // that would make the condition true for every value.
    if (m_test2 == 0)
        return first;
    const bool second = m_test2 >= 1 && m_test2 <= 4 && holds(m_test2, m_value2);
    return m_join == 0 ? first && second : first || second;
}

int CGraphMathCond::AdaptChannelSelector(const CQuickBitmap& in)
{
    const int space = in.GetColorSpaceTag();
    const int channel = in.GetChannelTag();
    CGraphParameter& params = GetParams();
    // Text, range and value alone, so that a binding to the selector stays.
    if (channel > 0) {
        params.SetText(kChannel, GetColorSpaceName(space, channel) + u" Channel");
        params.SetRange(kChannel, 0, 0);
        params.SetValue(kChannel, 0);
        return 0;
    }
    // The mode is read before the text and range are rewritten, and set again afterwards.
    const int mode = TruncParam(GetParamValue(kChannel));
    params.SetText(kChannel, GetChannelList(space, 1, 1));
    params.SetRange(kChannel, 0, 4);
    params.SetValue(kChannel, mode);
    return mode;
}

int CGraphMathCond::Process(const CQuickBitmap* in)
{
    if (!CopyInput(in))
        return 0;
    const int mode = AdaptChannelSelector(*in);
    // Catches numbers that changed without a call to OnParamChanged. The tests, the join and the
    // texts are not compared here and rely on that call.
    if (TruncParam(GetParamValue(kValue1)) != m_value1 || TruncParam(GetParamValue(kValue2)) != m_value2 ||
        GetParamValue(kVar1) != m_var1 || GetParamValue(kVar2) != m_var2)
        m_compiled = 0;
    if (!m_compiled)
        Compile();

    // The condition depends on the value alone: one table of results.
    BYTE map[256];
    for (int v = 0; v < 256; ++v)
        map[v] = Test(v) ? m_then[v] : m_else[v];
    if (mode == 0) {
        MapColourBytes(m_output, map, map, map);
        return 1;
    }
    // Red, green, blue and alpha are bytes 2, 1, 0 and 3.
    static const int kByteOfMode[] = {0, 2, 1, 0, 3};
    // A mode outside the list leaves the output as the plain copy of the input.
    if (mode < 1 || mode > 4)
        return 1;
    const int byte = kByteOfMode[mode];
    ForEachRow(m_output, [&](BYTE* row, int width) {
        for (int x = 0; x < width; ++x)
            row[x * 4 + byte] = map[row[x * 4 + byte]];
    });
    return 1;
}

int CGraphMathCond::Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom)
{
    return DrawUnderName(*this, u"Expression", dc, offsetX, offsetY, currentId, zoom);
}

void CGraphMathCond::ResetParams()
{
    // These settings join "smaller than 128" and "equal to 128" by OR, so values 0 to 128 take the
    // THEN table and 129 to 255 the ELSE table. The expressions and variables keep their content.
    SetParamValue(kChannel, 0);
    SetParamValue(kTest1, 2);
    SetParamValue(kValue1, 128);
    SetParamValue(kJoin, 1);
    SetParamValue(kTest2, 1);
    SetParamValue(kValue2, 128);
}

int CGraphMathCond::OnParamChanged(int)
{
    // Marks the tables as stale; compiling waits for the next run, so several edits in a row cost
    // one Compile.
    m_compiled = 0;
    return 0;
}

} // namespace torvane
