// The picture of a failed script run: the node's name and "was Aborted" in
// bold red letters of the menu font, centred on black.

#include "engine/script/GraphScript.h"

#include "platform/gdi/Gdi.h"
#include "platform/windowing/SystemMetrics.h"

#include <algorithm>
#include <cstring>

namespace torvane {

namespace {

constexpr int kMinTextHeight = 10;
// The text is a fortieth of the picture's width high.
constexpr int kWidthPerTextHeight = 40;

LOGFONT AbortFont(int width)
{
    NONCLIENTMETRICS metrics{};
    metrics.cbSize = sizeof(metrics);
    LOGFONT font{};
    if (SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0))
        font = metrics.lfMenuFont;
    font.lfHeight = -std::max(width / kWidthPerTextHeight, kMinTextHeight);
    font.lfWeight = FW_BOLD;
    return font;
}

} // namespace

void CGraphScript::DrawAbortMessage(int width, int height, const CString& text)
{
    m_output.Fill(0, 255);
    if (width < 1 || height < 1)
        return;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height; // bottom-up, as the node's bitmaps
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC dc = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    HBITMAP dib = dc ? CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
    if (!dib || !bits) {
        if (dc)
            DeleteDC(dc);
        return;
    }
    std::memset(bits, 0, static_cast<size_t>(width) * height * 4);
    const LOGFONT logFont = AbortFont(width);
    HFONT font = CreateFontIndirect(&logFont);
    HGDIOBJ oldBitmap = SelectObject(dc, dib);
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetTextColor(dc, RGB(255, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    RECT area{0, 0, width, height};
    DrawText(dc, text.GetString(), -1, &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    GdiFlush();
    m_output.FromBGRA(static_cast<const BYTE*>(bits), width, height);
    m_output.SetAlpha(255);
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteObject(font);
    DeleteObject(dib);
    DeleteDC(dc);
}

} // namespace torvane
