/*
 * Divides by 1024 until the value is below 1024 or the unit is TB: 1536 gives "1.50 KB".
 */
#include "animation/FormatFileSize.h"

CString FormatFileSize(int64_t bytes)
{
    static const char16_t* const kUnits[] = {u"B", u"KB", u"MB", u"GB", u"TB"};
    double value = double(bytes);
    int unit = 0;
    while (value >= 1024.0 && unit < 4) {
        value *= 1.0 / 1024.0;
        ++unit;
    }
    CString text;
    text.Format(u"%.2f %s", value, kUnits[unit]);
    return text;
}
