/*
 * Answers queries about system metrics and parameters from two sources. Screen sizes, positions
 * and counts are read from Qt on each call, so they follow a changed monitor setup; other metrics
 * come from a fixed table. SystemParametersInfo builds its window-part sizes from
 * GetSystemMetrics, so the two agree, and fills its fonts through one helper. Nothing is cached
 * here.
 */
#include "platform/windowing/SystemMetrics.h"

#include "platform/windowing/WindowCore.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

struct Metric {
    int index;
    int value;
};

// The designed-for system at 96 dots per inch.
const Metric kMetrics[] = {
    {SM_CXVSCROLL, 17},   {SM_CYHSCROLL, 17},   {SM_CYCAPTION, 23},      {SM_CXBORDER, 1},       {SM_CYBORDER, 1},
    {SM_CXDLGFRAME, 3},   {SM_CYDLGFRAME, 3},   {SM_CYVTHUMB, 17},       {SM_CXHTHUMB, 17},      {SM_CXICON, 32},
    {SM_CYICON, 32},      {SM_CXCURSOR, 32},    {SM_CYCURSOR, 32},       {SM_CYMENU, 20},        {SM_MOUSEPRESENT, 1},
    {SM_CYVSCROLL, 17},   {SM_CXHSCROLL, 17},   {SM_SWAPBUTTON, 0},      {SM_CXMIN, 136},        {SM_CYMIN, 39},
    {SM_CXSIZE, 36},      {SM_CYSIZE, 22},      {SM_CXFRAME, 4},         {SM_CYFRAME, 4},        {SM_CXMINTRACK, 136},
    {SM_CYMINTRACK, 39},  {SM_CXDOUBLECLK, 4},  {SM_CYDOUBLECLK, 4},     {SM_CXEDGE, 2},         {SM_CYEDGE, 2},
    {SM_CXSMICON, 16},    {SM_CYSMICON, 16},    {SM_CYSMCAPTION, 17},    {SM_CXSMSIZE, 22},      {SM_CYSMSIZE, 16},
    {SM_CXMENUSIZE, 19},  {SM_CYMENUSIZE, 19},  {SM_CXDRAG, 4},          {SM_CYDRAG, 4},         {SM_CXMENUCHECK, 15},
    {SM_CYMENUCHECK, 15}, {SM_CXFOCUSBORDER, 1}, {SM_CYFOCUSBORDER, 1},
};

// With available set, the result leaves out space the desktop reserves, such as a taskbar. With no
// screen at all it falls back to 1024 x 768, so callers that divide by or centre in the size still
// get something usable.
QRect PrimaryScreen(bool available)
{
    VsEnsureToolkit();
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return QRect(0, 0, 1024, 768);
    return available ? screen->availableGeometry() : screen->geometry();
}

// Unites the screens' rectangles. The null rectangle it starts from adds nothing to the union, so
// the origin is not pulled in by force: two 1920 x 1080 screens at x = -1920 and x = 0 give left
// -1920 and width 3840.
QRect VirtualScreen()
{
    VsEnsureToolkit();
    QRect all;
    for (QScreen* s : QGuiApplication::screens())
        all |= s->geometry();
    return all.isEmpty() ? PrimaryScreen(false) : all;
}

}  // namespace

int GetSystemMetrics(int index)
{
    switch (index) {
    case SM_CXSCREEN:
        return PrimaryScreen(false).width();
    case SM_CYSCREEN:
        return PrimaryScreen(false).height();
    case SM_CXFULLSCREEN:
    case SM_CXMAXIMIZED:
        return PrimaryScreen(true).width();
    case SM_CYFULLSCREEN:
    case SM_CYMAXIMIZED:
        return PrimaryScreen(true).height();
    case SM_XVIRTUALSCREEN:
        return VirtualScreen().left();
    case SM_YVIRTUALSCREEN:
        return VirtualScreen().top();
    case SM_CXVIRTUALSCREEN:
    case SM_CXMAXTRACK:
        return VirtualScreen().width();
    case SM_CYVIRTUALSCREEN:
    case SM_CYMAXTRACK:
        return VirtualScreen().height();
    case SM_CMONITORS:
        VsEnsureToolkit();
        // Kept at 1 or more, to agree with the fallback rectangle that stands in when no screen is
        // known.
        return std::max<int>(1, static_cast<int>(QGuiApplication::screens().size()));
    default:
        for (const Metric& m : kMetrics) {
            if (m.index == index)
                return m.value;
        }
        // An unknown index gives 0, which a caller can't tell from a real 0 such as
        // SM_SWAPBUTTON's.
        return 0;
    }
}

namespace {

LOGFONT SystemFont(LONG weight = 400)
{
    LOGFONT font{};
    // Negative means character height rather than cell height: 9 * 96 / 72 = 12.
    font.lfHeight = -12;  // 9 points at 96 dots per inch
    font.lfWeight = weight;
    font.lfCharSet = 1;   // DEFAULT_CHARSET
    font.lfQuality = 5;   // CLEARTYPE_QUALITY
    const char16_t face[] = u"Segoe UI";
    // The array's end includes the terminating zero, so nine units are copied for eight
    // characters.
    std::copy(std::begin(face), std::end(face), font.lfFaceName);
    return font;
}

}  // namespace

BOOL SystemParametersInfo(UINT action, UINT, void* data, UINT)
{
    if (!data)
        return FALSE;
    switch (action) {
    case SPI_GETWORKAREA: {
        QRect area(0, 0, 1024, 768);
        // Unlike GetSystemMetrics, this doesn't start the toolkit; before it is ready the caller
        // gets the 1024 x 768 default.
        if (VsToolkitReady()) {
            if (QScreen* screen = QGuiApplication::primaryScreen())
                area = screen->availableGeometry();
        }
        *static_cast<RECT*>(data) = RECT{area.left(), area.top(), area.right() + 1, area.bottom() + 1};
        return TRUE;
    }
    case SPI_GETNONCLIENTMETRICS: {
        auto* metrics = static_cast<NONCLIENTMETRICS*>(data);
        // The size must match exactly and is tested before the first write, so a structure of
        // another layout is left untouched.
        if (metrics->cbSize != sizeof(NONCLIENTMETRICS))
            return FALSE;
        metrics->iBorderWidth = 1;
        metrics->iScrollWidth = GetSystemMetrics(SM_CXVSCROLL);
        metrics->iScrollHeight = GetSystemMetrics(SM_CYHSCROLL);
        metrics->iCaptionWidth = GetSystemMetrics(SM_CXSIZE);
        metrics->iCaptionHeight = GetSystemMetrics(SM_CYSIZE);
        metrics->lfCaptionFont = SystemFont();
        metrics->iSmCaptionWidth = GetSystemMetrics(SM_CXSMSIZE);
        metrics->iSmCaptionHeight = GetSystemMetrics(SM_CYSMSIZE);
        metrics->lfSmCaptionFont = SystemFont();
        metrics->iMenuWidth = GetSystemMetrics(SM_CXMENUSIZE);
        metrics->iMenuHeight = GetSystemMetrics(SM_CYMENUSIZE);
        metrics->lfMenuFont = SystemFont();
        metrics->lfStatusFont = SystemFont();
        metrics->lfMessageFont = SystemFont();
        metrics->iPaddedBorderWidth = 0;
        return TRUE;
    }
    case SPI_GETICONTITLELOGFONT:
        *static_cast<LOGFONT*>(data) = SystemFont();
        return TRUE;
    default:
        return FALSE;
    }
}
