/*
 * Converts between a COLORREF and its six-digit text one digit at a time, with red as the first
 * pair in the text and the low byte in the value.
 */
#include "exchange/ExportHexText.h"

#include <cstdlib>

int ParseHexDigit(const CString& text)
{
    if (text.GetLength() == 1 && text[0] >= u'A' && text[0] <= u'F') return text[0] - u'A' + 10;
    return std::atoi(text.ToUtf8().c_str());
}

CString HexDigitText(int value)
{
    if (value >= 10 && value <= 15) return CString(char16_t(u'A' + value - 10));
    CString text;
    text.Format(u"%d", value);
    return text;
}

COLORREF ParseHexColor(const CString& text)
{
    // The zeros make short text long enough for the six reads below: "F" becomes red 0xF0. Digits
    // past the sixth are ignored.
    CString digits = text + u"00000000";
    digits.MakeUpper();
    int value[3];
    for (int i = 0; i < 3; ++i)
        value[i] = 16 * ParseHexDigit(digits.Mid(2 * i, 1)) + ParseHexDigit(digits.Mid(2 * i + 1, 1));
    // "FF8000" gives 255 + 128 × 256 = 33023.
    return COLORREF(value[0] + value[1] * 256 + value[2] * 65536);
}

CString FilterHexText(const CString& text)
{
    CString result = text;
    // Lower-case letters become "F" too; only ParseHexColor raises the case.
    for (int i = 0; i < result.GetLength(); ++i) {
        const char16_t c = result[i];
        if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F'))) result.SetAt(i, u'F');
    }
    return result;
}

CString ColorToHex(COLORREF colour)
{
    CString text;
    const int parts[3] = {int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF)};
    for (int part : parts) text += HexDigitText(part / 16) + HexDigitText(part % 16);
    return text;
}
