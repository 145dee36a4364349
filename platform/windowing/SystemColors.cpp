// The system colours and their brushes: the desktop's palette, so what the
// program draws itself (dialog faces, control edges, selections, tips) looks
// like the toolkit's widgets beside it, dark palettes included, and follows
// the desktop when its palette changes.

#include "platform/windowing/PaintDC.h"
#include "platform/windowing/SystemMetrics.h"
#include "platform/windowing/WindowApi.h"
#include "platform/windowing/WindowCore.h"

#include "platform/gdi/GdiInternal.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPalette>
#include <QPointer>
#include <QThread>

#include <array>
#include <map>
#include <mutex>

namespace {

constexpr int kColorCount = COLOR_MENUBAR + 1;
using ColorTable = std::array<COLORREF, kColorCount>;

// Before the toolkit runs there is no desktop to ask: the designed-for
// system's defaults, as 0x00BBGGRR.
constexpr ColorTable kDefaultColors = {
    RGB(200, 200, 200),  // COLOR_SCROLLBAR
    RGB(0, 0, 0),        // COLOR_BACKGROUND
    RGB(153, 180, 209),  // COLOR_ACTIVECAPTION
    RGB(191, 205, 219),  // COLOR_INACTIVECAPTION
    RGB(240, 240, 240),  // COLOR_MENU
    RGB(255, 255, 255),  // COLOR_WINDOW
    RGB(100, 100, 100),  // COLOR_WINDOWFRAME
    RGB(0, 0, 0),        // COLOR_MENUTEXT
    RGB(0, 0, 0),        // COLOR_WINDOWTEXT
    RGB(0, 0, 0),        // COLOR_CAPTIONTEXT
    RGB(180, 180, 180),  // COLOR_ACTIVEBORDER
    RGB(244, 247, 252),  // COLOR_INACTIVEBORDER
    RGB(171, 171, 171),  // COLOR_APPWORKSPACE
    RGB(0, 120, 215),    // COLOR_HIGHLIGHT
    RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
    RGB(240, 240, 240),  // COLOR_BTNFACE
    RGB(160, 160, 160),  // COLOR_BTNSHADOW
    RGB(109, 109, 109),  // COLOR_GRAYTEXT
    RGB(0, 0, 0),        // COLOR_BTNTEXT
    RGB(0, 0, 0),        // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
    RGB(105, 105, 105),  // COLOR_3DDKSHADOW
    RGB(227, 227, 227),  // COLOR_3DLIGHT
    RGB(0, 0, 0),        // COLOR_INFOTEXT
    RGB(255, 255, 225),  // COLOR_INFOBK
    RGB(0, 0, 0),        // 25, unused
    RGB(0, 102, 204),    // COLOR_HOTLIGHT
    RGB(185, 209, 234),  // COLOR_GRADIENTACTIVECAPTION
    RGB(215, 228, 242),  // COLOR_GRADIENTINACTIVECAPTION
    RGB(51, 153, 255),   // COLOR_MENUHILIGHT
    RGB(240, 240, 240),  // COLOR_MENUBAR
};

// Which colour of the desktop's palette each system colour is. The desktop
// (wallpaper) colour has none and keeps its default.
struct PaletteSource {
    int index;
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

constexpr QPalette::ColorGroup kActive = QPalette::Active;
const PaletteSource kSources[] = {
    {COLOR_SCROLLBAR, kActive, QPalette::Midlight},
    {COLOR_ACTIVECAPTION, kActive, QPalette::Highlight},
    {COLOR_INACTIVECAPTION, kActive, QPalette::Mid},
    {COLOR_MENU, kActive, QPalette::Window},
    {COLOR_WINDOW, kActive, QPalette::Base},
    {COLOR_WINDOWFRAME, kActive, QPalette::Shadow},
    {COLOR_MENUTEXT, kActive, QPalette::WindowText},
    {COLOR_WINDOWTEXT, kActive, QPalette::Text},
    {COLOR_CAPTIONTEXT, kActive, QPalette::HighlightedText},
    {COLOR_ACTIVEBORDER, kActive, QPalette::Window},
    {COLOR_INACTIVEBORDER, kActive, QPalette::Window},
    // The toolkit's document area is dark by default.
    {COLOR_APPWORKSPACE, kActive, QPalette::Dark},
    {COLOR_HIGHLIGHT, kActive, QPalette::Highlight},
    {COLOR_HIGHLIGHTTEXT, kActive, QPalette::HighlightedText},
    // Dialog faces: the toolkit's own dialogs show the window colour.
    {COLOR_BTNFACE, kActive, QPalette::Window},
    {COLOR_BTNSHADOW, kActive, QPalette::Mid},
    {COLOR_GRAYTEXT, QPalette::Disabled, QPalette::Text},
    {COLOR_BTNTEXT, kActive, QPalette::ButtonText},
    {COLOR_INACTIVECAPTIONTEXT, kActive, QPalette::WindowText},
    {COLOR_BTNHIGHLIGHT, kActive, QPalette::Light},
    {COLOR_3DDKSHADOW, kActive, QPalette::Shadow},
    {COLOR_3DLIGHT, kActive, QPalette::Midlight},
    {COLOR_INFOTEXT, kActive, QPalette::ToolTipText},
    {COLOR_INFOBK, kActive, QPalette::ToolTipBase},
    {COLOR_HOTLIGHT, kActive, QPalette::Link},
    {COLOR_GRADIENTACTIVECAPTION, kActive, QPalette::Highlight},
    {COLOR_GRADIENTINACTIVECAPTION, kActive, QPalette::Midlight},
    {COLOR_MENUHILIGHT, kActive, QPalette::Highlight},
    {COLOR_MENUBAR, kActive, QPalette::Window},
};

COLORREF Ref(const QColor& c)
{
    return RGB(c.red(), c.green(), c.blue());
}

ColorTable FromPalette(const QPalette& palette)
{
    ColorTable table = kDefaultColors;
    for (const PaletteSource& s : kSources)
        table[s.index] = Ref(palette.color(s.group, s.role));
    return table;
}

struct Colors {
    std::mutex mutex;
    ColorTable table = kDefaultColors;
    // The palette the table was made from; 0 before the toolkit ran.
    qint64 paletteKey = 0;
    std::map<int, HBRUSH> brushes;
};

// The system brushes live as long as the process, as callers may hold them
// to the end: the state is never destroyed, so they stay reachable.
Colors& State()
{
    static Colors* colors = new Colors;
    return *colors;
}

bool OnToolkitThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void WatchPalette();

// The table made again from the desktop's palette when that has changed.
// Only the toolkit's thread reads the palette; other threads see the table
// it last made.
void Refresh(Colors& colors)
{
    if (!OnToolkitThread())
        return;
    WatchPalette();
    const QPalette palette = QGuiApplication::palette();
    if (palette.cacheKey() == colors.paletteKey)
        return;
    colors.table = FromPalette(palette);
    colors.paletteKey = palette.cacheKey();
    // Brushes handed out stay valid and take the new colours.
    for (auto& [index, brush] : colors.brushes) {
        if (vsgdi::BrushObj* b = vsgdi::LookupBrush(brush))
            b->color = colors.table[index];
        else
            brush = nullptr;
    }
}

// A changed desktop palette repaints the program's windows in the new
// colours, and tells the top-level ones, as the system does.
class PaletteWatcher : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ApplicationPaletteChange && watched == QCoreApplication::instance())
            Repaint();
        return false;
    }

private:
    static void Repaint()
    {
        {
            Colors& colors = State();
            std::lock_guard<std::mutex> lock(colors.mutex);
            Refresh(colors);
        }
        // Windows of other threads take the new colours when they next paint.
        for (HWND hwnd : VsAllWindows()) {
            const VsWindow* w = VsFindWindow(hwnd);
            if (!w)
                continue;
            if (!(w->style & WS_CHILD))
                ::PostMessage(hwnd, WM_SYSCOLORCHANGE, 0, 0);
            ::RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
        }
    }
};

void WatchPalette()
{
    // The application object owns the watcher; a later one gets its own.
    static QPointer<PaletteWatcher> watcher;
    if (watcher)
        return;
    auto* app = QCoreApplication::instance();
    watcher = new PaletteWatcher(app);
    app->installEventFilter(watcher);
}

}  // namespace

COLORREF GetSysColor(int index)
{
    if (index < 0 || index >= kColorCount)
        return 0;
    Colors& colors = State();
    std::lock_guard<std::mutex> lock(colors.mutex);
    Refresh(colors);
    return colors.table[index];
}

HBRUSH GetSysColorBrush(int index)
{
    if (index < 0 || index >= kColorCount)
        return nullptr;
    Colors& colors = State();
    std::lock_guard<std::mutex> lock(colors.mutex);
    Refresh(colors);
    HBRUSH& brush = colors.brushes[index];
    if (!brush)
        brush = CreateSolidBrush(colors.table[index]);
    return brush;
}

QColor VsSysColor(int index)
{
    const COLORREF c = GetSysColor(index);
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}
