/*
 * Fills the caller's CFont from the system's menu font, starting from a height of -12 when the
 * metrics cannot be read.
 */
#include "controls/MenuFont.h"

#include <cstring>

BOOL CreateMenuFont(CFont& font, double factor, int height, LPCTSTR face)
{
    NONCLIENTMETRICS metrics{};
    metrics.cbSize = sizeof(metrics);
    LOGFONT lf{};
    if (SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0))
        lf = metrics.lfMenuFont;
    else
        lf.lfHeight = -12;
    // With factor 0.8 a height of -12 gives -9.6, truncated to -9.
    lf.lfHeight = height != 0 ? height : static_cast<LONG>(lf.lfHeight * factor);
    lf.lfWeight = FW_NORMAL;
    if (face) {
        size_t n = 0;
        while (face[n] && n + 1 < std::size(lf.lfFaceName)) {
            lf.lfFaceName[n] = face[n];
            ++n;
        }
        lf.lfFaceName[n] = 0;
    }
    return font.CreateFontIndirect(&lf);
}
