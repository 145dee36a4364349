/*
 * Turns the desktop's Qt palette, style and font into what self-drawn bars and panes paint with.
 * The two theme setters store a range-checked theme number and rebuild one shared palette; the
 * interface theme also switches the application's widget style. Readers go through Palette(),
 * which compares the desktop palette's cache key first and rebuilds on a change, so painting works
 * even when no setter has run. The palette, theme numbers and font are file-wide globals without a
 * lock. The free functions supply scaled sizes, plain captions, text extents and sliced icons, and
 * create bar windows.
 */
#include "platform/uikit/KitTheme.h"

#include "platform/framework/String.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiApi.h"
#include "platform/windowing/Resources.h"
#include "platform/windowing/ControlBar.h"
#include "platform/windowing/SystemMetrics.h"

#include "platform/uikit/KitQt.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>

#include <cmath>

namespace {

COLORREF Ref(const QColor& c)
{
    return RGB(c.red(), c.green(), c.blue());
}

// Blends linearly per channel: t = 0 gives a, t = 1 gives b. A red of 200 mixed with 100 at t =
// 0.25 becomes 200 * 0.75 + 100 * 0.25 = 175. Alpha is not carried over.
QColor Mix(const QColor& a, const QColor& b, double t)
{
    return QColor::fromRgbF(static_cast<float>(a.redF() * (1 - t) + b.redF() * t),
                            static_cast<float>(a.greenF() * (1 - t) + b.greenF() * t),
                            static_cast<float>(a.blueF() * (1 - t) + b.blueF() * t));
}

QPalette DesktopPalette()
{
    // Without an application object there is no desktop palette to ask for, so a
    // default-constructed one stands in and colours can still be computed.
    return QGuiApplication::instance() ? QGuiApplication::palette() : QPalette();
}

// The colours of the bars follow the desktop's palette (dark ones too); the
// interface themes differ in how flat they keep the faces.
KitPalette InterfacePalette(int theme)
{
    const QPalette p = DesktopPalette();
    const QColor window = p.color(QPalette::Window), base = p.color(QPalette::Base), mid = p.color(QPalette::Mid);
    const QColor highlight = p.color(QPalette::Highlight), text = p.color(QPalette::WindowText);
    // The caption and pane frame fields stay zero here; BuildPalette fills them from the pane
    // theme afterwards.
    KitPalette k{};
    k.face = Ref(window);
    k.border = Ref(mid);
    k.hotFill = Ref(Mix(window, highlight, 0.25));
    k.pressedFill = Ref(Mix(window, highlight, 0.45));
    k.text = Ref(text);
    k.disabledText = Ref(p.color(QPalette::Disabled, QPalette::WindowText));
    k.disabledFill = Ref(Mix(window, base, 0.5));
    k.disabledBorder = Ref(Mix(mid, window, 0.5));
    k.base = Ref(base);
    k.baseText = Ref(p.color(QPalette::Text));
    k.highlight = Ref(highlight);
    k.highlightText = Ref(p.color(QPalette::HighlightedText));
    k.gridLine = Ref(Mix(base, mid, 0.6));
    k.link = Ref(p.color(QPalette::Link));
    k.linkVisited = Ref(p.color(QPalette::LinkVisited));
    // Only the differences from the common colours are set. Office 2000 takes ready-made shades of
    // the palette instead of tints of the highlight, and Office XP moves the disabled fill from
    // halfway to three quarters of the way towards the base colour.
    switch (theme) {
    case kitThemeOffice2000:
        k.hotFill = Ref(p.color(QPalette::Light));
        k.pressedFill = Ref(p.color(QPalette::Midlight));
        k.disabledFill = Ref(p.color(QPalette::Button));
        break;
    case kitThemeOfficeXP:
        k.disabledFill = Ref(Mix(window, base, 0.75));
        break;
    default: break;
    }
    return k;
}

struct PaneColours {
    COLORREF caption, captionText, inactive, inactiveText, frame;
};

// Picks the caption colours for the active and inactive pane. The first three themes mark the
// active pane with the full highlight colour and its matching text; the native theme gives both
// states the same colours; Visio and the default branch, which serves Office 2003, use a light
// tint that keeps the normal window text readable.
PaneColours PanePalette(int theme)
{
    const QPalette p = DesktopPalette();
    const QColor window = p.color(QPalette::Window), mid = p.color(QPalette::Mid);
    const QColor highlight = p.color(QPalette::Highlight), text = p.color(QPalette::WindowText);
    const COLORREF strong = Ref(highlight), strongText = Ref(p.color(QPalette::HighlightedText));
    switch (theme) {
    case kitPaneThemeDefault:
    case kitPaneThemeVisualStudio2003:
    case kitPaneThemeVisualStudio6:
        return {strong, strongText, Ref(window), Ref(text), Ref(theme == kitPaneThemeVisualStudio6 ? p.color(QPalette::Dark) : mid)};
    case kitPaneThemeNativeWinXP: return {Ref(window), Ref(text), Ref(window), Ref(text), Ref(mid)};
    case kitPaneThemeVisio:
        return {Ref(Mix(window, highlight, 0.35)), Ref(text), Ref(window), Ref(text), Ref(Mix(mid, highlight, 0.5))};
    default:
        return {Ref(Mix(window, highlight, 0.25)), Ref(text), Ref(window), Ref(text), Ref(Mix(mid, window, 0.3))};
    }
}

int g_interfaceTheme = kitThemeOffice2003;
int g_paneTheme = kitPaneThemeOffice2003;
KitPalette g_palette;
// False until the first build, so the first call of Palette() makes the palette from the default
// themes above.
bool g_paletteReady = false;
// The desktop palette g_palette was made from.
qint64 g_paletteKey = 0;
HFONT g_regularFont = nullptr;

// Joins the two halves of the palette. Both are recomputed from the present theme numbers, so
// either setter can call this alone. The cache key is stored last and must belong to the desktop
// palette just used, or Palette() would rebuild on every call or miss a change.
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
    g_paletteKey = DesktopPalette().cacheKey();
}

// The widget style of an interface theme: the classic one, Fusion for the
// two flat ones, and the desktop's own style for "Native".
void ApplyStyle(int theme)
{
    // A plain QGuiApplication or no application at all has no widget style to change, so the cast
    // yields null and nothing happens.
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app)
        return;
    // Read once, on the first call that gets here, before this function has set any style. Later
    // calls would see the replaced style, and the native theme could no longer return to the
    // desktop's own.
    static const QString desktopStyle = QApplication::style()->name();
    QString wanted = desktopStyle;
    if (theme == kitThemeOffice2000)
        wanted = u"windows"_qs;
    else if (theme == kitThemeOfficeXP || theme == kitThemeOffice2003)
        wanted = u"fusion"_qs;
    // Setting a style repolishes every widget, so it is skipped when the wanted one is already
    // active.
    if (QApplication::style()->name().compare(wanted, Qt::CaseInsensitive) == 0)
        return;
    // The factory returns null for a style it does not have, and the current style then stays.
    // QApplication takes ownership of the new one.
    if (QStyle* style = QStyleFactory::create(wanted))
        QApplication::setStyle(style);
}

}  // namespace

void CKitPaintManager::SetInterfaceTheme(int theme)
{
    g_interfaceTheme = theme >= kitThemeOffice2000 && theme <= kitThemeNativeWinXP ? theme : kitThemeOffice2003;
    // The style goes first because changing it can also change the application palette from which
    // BuildPalette reads.
    ApplyStyle(g_interfaceTheme);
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
    // The key test catches a desktop colour change without any notification. The rebuild writes
    // into the same object, so references handed out earlier stay valid but show the new colours.
    if (!g_paletteReady || DesktopPalette().cacheKey() != g_paletteKey)
        BuildPalette();
    return g_palette;
}

COLORREF CKitPaintManager::GetButtonFaceColor()
{
    return Ref(DesktopPalette().color(QPalette::Button));
}

COLORREF CKitPaintManager::GetKitColor(int index)
{
    if (index == KITCOLOR_PANE_FRAME)
        return Palette().paneFrame;
    return GetSysColor(index);
}

HFONT CKitPaintManager::GetRegularFont()
{
    // Made on first use and kept in g_regularFont, so callers share the handle and must not delete
    // it.
    if (!g_regularFont) {
        // The desktop's application font, as every toolkit widget shows it.
        const QFont font = KitApplicationFont();
        LOGFONT logFont{};
        // A negative height asks for the character height rather than the cell height. The lower
        // bound of 1 keeps it from becoming 0, which would mean a default size.
        logFont.lfHeight = -std::max(1, QFontInfo(font).pixelSize());
        logFont.lfWeight = font.bold() ? FW_BOLD : FW_NORMAL;
        // Leaves room for the terminating zero, which the zeroed LOGFONT already supplies.
        const QString family = font.family().left(LF_FACESIZE - 1);
        std::copy(family.utf16(), family.utf16() + family.size(), logFont.lfFaceName);
        g_regularFont = ::CreateFontIndirect(&logFont);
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
    // Written as a negated range test so that a NaN also falls back to 96. At 120 dots per inch 16
    // becomes 20; at 144, 15 gives 22.5 and rounds to 23.
    if (!(dpi >= 48.0 && dpi <= 480.0))
        dpi = 96.0;
    return static_cast<int>(std::lround(pixels * dpi / 96.0));
}

CString KitPlainCaption(const CString& text)
{
    CString plain;
    for (int i = 0; i < text.GetLength(); ++i) {
        // Skips the mark and takes the next character as it is, so "&Open" gives "Open" and "A &&
        // B" gives "A & B". A lone '&' at the very end is kept.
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
    // Font metrics need an application object. Without one a fixed 7 by 14 per character is
    // assumed, so three characters measure 21 by 14.
    if (!QGuiApplication::instance())
        return SIZE{text.GetLength() * 7, 14};
    const QFontMetrics metrics(KitApplicationFont());
    return SIZE{metrics.horizontalAdvance(KitToolkitText(text)), metrics.height()};
}

std::vector<std::vector<BYTE>> KitSliceIcons(UINT bitmapId, int count, int width, int height, COLORREF transparent)
{
    std::vector<std::vector<BYTE>> icons;
    const VsBitmapResource* bitmap = VsFindBitmap(bitmapId);
    if (!bitmap || width <= 0 || height <= 0 || count <= 0 || bitmap->height < height)
        return icons;
    // Resource pixels are 0x00RRGGBB; the transparent colour in the same form.
    const DWORD key = (GetRValue(transparent) << 16) | (GetGValue(transparent) << 8) | GetBValue(transparent);
    // Stops at the last picture that fits completely: a bitmap 50 wide cut into pictures of 16
    // yields three, since a fourth would need 64.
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
                // Only the colour bits are compared, so a pixel in the key colour becomes
                // transparent whatever its own alpha. Bitmaps without alpha get 255 elsewhere.
                out[3] = (p & 0xFFFFFF) == key ? 0 : alpha;
            }
        }
        icons.push_back(std::move(pixels));
    }
    return icons;
}

void KitDrawDropArrow(CDC& dc, int x, int y, COLORREF color)
{
    // Three one-pixel rows shrink by a pixel on each side: 5 wide from x - 2, 3 wide from x - 1,
    // then the single tip at x.
    for (int row = 0; row < 3; ++row)
        dc.FillSolidRect(x - 2 + row, y - 1 + row, 5 - 2 * row, 1, color);
}

CKitPaintDC::CKitPaintDC(CWnd* wnd) : CKitPaintDC(wnd, CKitPaintManager::Palette().face) {}

// m_palette refers to the shared palette rather than a copy, and Palette() brings it up to date at
// the start of each paint.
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
    // Runs before the base class ends the painting, so the shared font is no longer selected when
    // the context is given back.
    SelectObject(m_oldFont);
}

BOOL KitCreateBarWindow(CControlBar& bar, CWnd* parent, DWORD style, DWORD align, UINT nID, LPCTSTR title,
                        LPCTSTR className)
{
    if (!parent)
        return FALSE;
    // Set before the window exists, so handlers that run during creation already see the bar's
    // style. Any alignment in style is dropped in favour of align.
    bar.m_dwStyle = (style & CBRS_ALL & ~CBRS_ALIGN_ANY) | align;
    if (!className)
        className = AfxRegisterWndClass(CS_DBLCLKS, nullptr, nullptr);
    // The upper 16 bits hold the window styles. CBRS_GRIPPER lies in that half too, but is a bar
    // style, and must not reach the window as one.
    const DWORD windowStyle = (style & 0xFFFF0000u & ~CBRS_GRIPPER) | WS_CHILD | WS_CLIPSIBLINGS;
    if (!bar.CWnd::Create(className, title, windowStyle, CRect(0, 0, 0, 0), parent, nID))
        return FALSE;
    bar.SetOwner(parent);
    return TRUE;
}
