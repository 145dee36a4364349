#include "platform/uikit/KitTheme.h"

#include "platform/framework/String.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiApi.h"
#include "platform/windowing/Resources.h"
#include "platform/windowing/ControlBar.h"
#include "platform/windowing/SystemMetrics.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace {

// Bars of the four interface themes: a classic grey, a flat light one, a
// blue-tinted one (the default) and one that follows the system colours.
KitPalette InterfacePalette(int theme)
{
    switch (theme) {
    case kitThemeOffice2000:
        return {RGB(212, 208, 200), RGB(128, 128, 128), RGB(232, 230, 226), RGB(190, 186, 178), RGB(0, 0, 0),
                RGB(128, 128, 128), RGB(212, 208, 200), RGB(160, 160, 160), 0, 0, 0, 0, 0};
    case kitThemeOfficeXP:
        return {RGB(246, 244, 240), RGB(10, 36, 106), RGB(182, 189, 210), RGB(133, 146, 181), RGB(0, 0, 0),
                RGB(141, 141, 141), RGB(238, 238, 238), RGB(166, 166, 166), 0, 0, 0, 0, 0};
    case kitThemeNativeWinXP:
        return {GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT),
                GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNTEXT), GetSysColor(COLOR_GRAYTEXT),
                GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNSHADOW), 0, 0, 0, 0, 0};
    default:
        return {RGB(216, 228, 248), RGB(59, 97, 156), RGB(255, 238, 194), RGB(254, 128, 62), RGB(0, 0, 0),
                RGB(141, 141, 141), RGB(235, 240, 250), RGB(165, 172, 178), 0, 0, 0, 0, 0};
    }
}

struct PaneColours {
    COLORREF caption, captionText, inactive, inactiveText, frame;
};

PaneColours PanePalette(int theme)
{
    switch (theme) {
    case kitPaneThemeDefault: return {RGB(10, 36, 106), RGB(255, 255, 255), RGB(128, 128, 128), RGB(212, 208, 200), RGB(128, 128, 128)};
    case kitPaneThemeVisualStudio2003: return {RGB(10, 36, 106), RGB(255, 255, 255), RGB(212, 208, 200), RGB(0, 0, 0), RGB(128, 128, 128)};
    case kitPaneThemeNativeWinXP: return {GetSysColor(COLOR_ACTIVECAPTION), GetSysColor(COLOR_CAPTIONTEXT), GetSysColor(COLOR_INACTIVECAPTION), GetSysColor(COLOR_INACTIVECAPTIONTEXT), GetSysColor(COLOR_BTNSHADOW)};
    case kitPaneThemeVisualStudio6: return {RGB(0, 0, 128), RGB(255, 255, 255), RGB(192, 192, 192), RGB(0, 0, 0), RGB(128, 128, 128)};
    case kitPaneThemeVisio: return {RGB(148, 166, 196), RGB(0, 0, 0), RGB(204, 214, 232), RGB(64, 64, 64), RGB(110, 126, 160)};
    default: return {RGB(255, 213, 140), RGB(0, 0, 0), RGB(158, 190, 245), RGB(0, 0, 0), RGB(127, 157, 185)};
    }
}

int g_interfaceTheme = kitThemeOffice2003;
int g_paneTheme = kitPaneThemeOffice2003;
KitPalette g_palette;
bool g_paletteReady = false;
HFONT g_regularFont = nullptr;

void BuildPalette()
{
    g_palette = InterfacePalette(g_interfaceTheme);
    const PaneColours pane = PanePalette(g_paneTheme);
    g_palette.captionFill = pane.caption;
    g_palette.captionText = pane.captionText;
    g_palette.inactiveCaptionFill = pane.inactive;
    g_palette.inactiveCaptionText = pane.inactiveText;
    g_palette.paneFrame = pane.frame;
    g_paletteReady = true;
}

}  // namespace

void CKitPaintManager::SetInterfaceTheme(int theme)
{
    g_interfaceTheme = theme >= kitThemeOffice2000 && theme <= kitThemeNativeWinXP ? theme : kitThemeOffice2003;
    BuildPalette();
}

int CKitPaintManager::GetInterfaceTheme()
{
    return g_interfaceTheme;
}

void CKitPaintManager::SetPaneTheme(int theme)
{
    g_paneTheme = theme >= kitPaneThemeDefault && theme <= kitPaneThemeVisio ? theme : kitPaneThemeOffice2003;
    BuildPalette();
}

int CKitPaintManager::GetPaneTheme()
{
    return g_paneTheme;
}

const KitPalette& CKitPaintManager::Palette()
{
    if (!g_paletteReady)
        BuildPalette();
    return g_palette;
}

COLORREF CKitPaintManager::GetKitColor(int index)
{
    if (index == KITCOLOR_PANE_FRAME)
        return Palette().paneFrame;
    return GetSysColor(index);
}

HFONT CKitPaintManager::GetRegularFont()
{
    if (!g_regularFont) {
        LOGFONT font{};
        font.lfHeight = -KitScaleFromDpi(11);
        font.lfWeight = FW_NORMAL;
        const char16_t face[] = u"Tahoma";
        std::copy(std::begin(face), std::end(face), font.lfFaceName);
        g_regularFont = ::CreateFontIndirect(&font);
    }
    return g_regularFont;
}

int KitScaleFromDpi(int pixels)
{
    double dpi = 96.0;
    if (QGuiApplication::instance()) {
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            dpi = screen->logicalDotsPerInch();
    }
    if (!(dpi >= 48.0 && dpi <= 480.0))
        dpi = 96.0;
    return static_cast<int>(std::lround(pixels * dpi / 96.0));
}

CString KitPlainCaption(const CString& text)
{
    CString plain;
    for (int i = 0; i < text.GetLength(); ++i) {
        if (text[i] == u'&' && i + 1 < text.GetLength())
            ++i;
        if (text[i] == u'\t')
            break;
        plain += text[i];
    }
    return plain;
}

HFONT KitFont()
{
    if (HFONT font = CKitPaintManager::GetRegularFont())
        return font;
    return static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
}

SIZE KitTextExtent(const CString& text)
{
    CDC dc;
    if (!dc.CreateCompatibleDC(nullptr))
        return SIZE{text.GetLength() * 7, 14};
    HGDIOBJ old = dc.SelectObject(KitFont());
    const CSize size = dc.GetTextExtent(text);
    dc.SelectObject(old);
    return size;
}

std::vector<std::vector<BYTE>> KitSliceIcons(UINT bitmapId, int count, int width, int height, COLORREF transparent)
{
    std::vector<std::vector<BYTE>> icons;
    const VsBitmapResource* bitmap = VsFindBitmap(bitmapId);
    if (!bitmap || width <= 0 || height <= 0 || count <= 0 || bitmap->height < height)
        return icons;
    // Resource pixels are 0x00RRGGBB; the transparent colour in the same form.
    const DWORD key = (GetRValue(transparent) << 16) | (GetGValue(transparent) << 8) | GetBValue(transparent);
    for (int n = 0; n < count && (n + 1) * width <= bitmap->width; ++n) {
        std::vector<BYTE> pixels(static_cast<size_t>(width) * height * 4);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const DWORD p = bitmap->pixels[static_cast<size_t>(y) * bitmap->width + n * width + x];
                BYTE* out = &pixels[(static_cast<size_t>(y) * width + x) * 4];
                out[0] = static_cast<BYTE>(p);
                out[1] = static_cast<BYTE>(p >> 8);
                out[2] = static_cast<BYTE>(p >> 16);
                const BYTE alpha = bitmap->hasAlpha ? static_cast<BYTE>(p >> 24) : 255;
                out[3] = (p & 0xFFFFFF) == key ? 0 : alpha;
            }
        }
        icons.push_back(std::move(pixels));
    }
    return icons;
}

void KitDrawDropArrow(CDC& dc, int x, int y, COLORREF color)
{
    for (int row = 0; row < 3; ++row)
        dc.FillSolidRect(x - 2 + row, y - 1 + row, 5 - 2 * row, 1, color);
}

CKitPaintDC::CKitPaintDC(CWnd* wnd) : CKitPaintDC(wnd, CKitPaintManager::Palette().face) {}

CKitPaintDC::CKitPaintDC(CWnd* wnd, COLORREF background) : CPaintDC(wnd), m_palette(CKitPaintManager::Palette())
{
    wnd->GetClientRect(&m_client);
    FillSolidRect(&m_client, background);
    m_oldFont = SelectObject(KitFont());
    SetBkMode(TRANSPARENT);
    SetTextColor(m_palette.text);
}

CKitPaintDC::~CKitPaintDC()
{
    SelectObject(m_oldFont);
}

BOOL KitCreateBarWindow(CControlBar& bar, CWnd* parent, DWORD style, DWORD align, UINT nID, LPCTSTR title)
{
    if (!parent)
        return FALSE;
    bar.m_dwStyle = (style & CBRS_ALL & ~CBRS_ALIGN_ANY) | align;
    LPCTSTR className = AfxRegisterWndClass(CS_DBLCLKS, nullptr, nullptr);
    const DWORD windowStyle = (style & 0xFFFF0000u & ~CBRS_GRIPPER) | WS_CHILD | WS_CLIPSIBLINGS;
    if (!bar.CWnd::Create(className, title, windowStyle, CRect(0, 0, 0, 0), parent, nID))
        return FALSE;
    bar.SetOwner(parent);
    return TRUE;
}
