#pragma once
// The export dialog's colour text: six hexadecimal digits, red, green, blue.

#include "platform/framework/String.h"
#include "platform/framework/Types.h"

// "A" to "F" give 10 to 15; any other text its leading decimal number (0 when none).
int ParseHexDigit(const CString& text);
// 10 to 15 give "A" to "F"; any other value its decimal text.
CString HexDigitText(int value);
// Six digits as red, green, blue pairs; missing digits count as 0.
COLORREF ParseHexColor(const CString& text);
// Every character that is not one of "0123456789ABCDEF" becomes "F".
CString FilterHexText(const CString& text);
// The six digits of a colour: red, green, blue.
CString ColorToHex(COLORREF colour);
