// The widgets behind generic windows: the client area that shows the back
// image, and the frame that holds borders and scroll bars.

#include "platform/windowing/SystemMetrics.h"
#include "platform/windowing/WindowCore.h"
#include "platform/windowing/WindowWidgets.h"
#include "platform/windowing/WindowStyles.h"

#include <QPaintEvent>
#include <QPainter>

namespace {

// Both widget classes call this from their constructors, so their paint and mouse behaviour stays
// the same.
void PrepareGenericWidget(QWidget* w)
{
    w->setMouseTracking(true);
    w->setFocusPolicy(Qt::NoFocus);
    // Qt no longer clears the background before paintEvent, so every paint must fill the whole
    // damaged area itself. A paintEvent that skips part of it leaves stale or random pixels there.
    w->setAttribute(Qt::WA_OpaquePaintEvent);
}

}  // namespace

Qt::WindowFlags VsTopLevelFlags(DWORD style, DWORD exStyle, bool owned)
{
    // An owned window is a dialog to the window manager: it stays above its
    // owner and goes with it.
    Qt::WindowFlags flags = (exStyle & WS_EX_TOOLWINDOW) ? Qt::Tool : owned ? Qt::Dialog : Qt::Window;
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME together, so the whole mask is compared. A
    // window with WS_BORDER alone would pass a plain bit test and wrongly get a title bar.
    if ((style & WS_CAPTION) != WS_CAPTION) {
        flags |= Qt::FramelessWindowHint;
    } else {
        // The title bar offers the buttons the style names and no others, so
        // the window manager gives a dialog no maximise or minimise button.
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (style & WS_SYSMENU)
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (style & WS_MINIMIZEBOX)
            flags |= Qt::WindowMinimizeButtonHint;
        if (style & WS_MAXIMIZEBOX)
            flags |= Qt::WindowMaximizeButtonHint;
    }
    if (exStyle & WS_EX_TOPMOST)
        flags |= Qt::WindowStaysOnTopHint;
    if (exStyle & WS_EX_NOACTIVATE)
        flags |= Qt::WindowDoesNotAcceptFocus;
    return flags;
}

// Only the heaviest of the three frame styles counts, while the two extended edges are added on
// top. With a border metric of 1 and an edge metric of 2, WS_BORDER plus WS_EX_CLIENTEDGE gives 3.
int VsFrameWidth(DWORD style, DWORD exStyle)
{
    int width = 0;
    if (style & WS_THICKFRAME)
        width += GetSystemMetrics(SM_CXFRAME);
    else if (style & WS_DLGFRAME)
        width += GetSystemMetrics(SM_CXDLGFRAME);
    else if (style & WS_BORDER)
        width += GetSystemMetrics(SM_CXBORDER);
    if (exStyle & WS_EX_CLIENTEDGE)
        width += GetSystemMetrics(SM_CXEDGE);
    if (exStyle & WS_EX_STATICEDGE)
        width += GetSystemMetrics(SM_CXBORDER);
    return width;
}

VsClientWidget::VsClientWidget(HWND hwnd, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), m_hwnd(hwnd)
{
    PrepareGenericWidget(this);
}

void VsClientWidget::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    VsWindow* w = VsFindWindow(m_hwnd);
    // The lookup goes by handle at each paint, so a widget whose window is no longer found, or has
    // no back image yet, falls through to the plain fill below.
    if (w && !w->back.isNull()) {
        VsDrawBackImage(painter, *w, event->region());
        // The back image can be smaller than the widget, for example during a resize. With a back
        // rectangle of 100x80 and a damaged area of 120x80 from the same corner, the 20 pixel
        // strip on the right is filled here.
        const QRegion uncovered = QRegion(event->rect()).subtracted(QRegion(VsBackRect(*w)));
        for (const QRect& r : uncovered)
            painter.fillRect(r, VsSysColor(COLOR_WINDOW));
        return;
    }
    painter.fillRect(event->rect(), VsSysColor(COLOR_WINDOW));
}

// Only child windows get a drawn border. For a top-level window m_frame stays 0, since its
// decoration belongs to the window manager.
VsFrameWidget::VsFrameWidget(HWND hwnd, DWORD style, DWORD exStyle, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), m_frame((style & WS_CHILD) ? VsFrameWidth(style, exStyle) : 0), m_hwnd(hwnd),
      m_style(style), m_exStyle(exStyle)
{
    PrepareGenericWidget(this);
    m_client = new VsClientWidget(hwnd, this);
    if (style & WS_HSCROLL)
        m_bars[SB_HORZ] = new QScrollBar(Qt::Horizontal, this);
    if (style & WS_VSCROLL)
        m_bars[SB_VERT] = new QScrollBar(Qt::Vertical, this);
    // A bar exists only when the style asked for it at creation; the other entries stay null, and
    // each use of m_bars has to test for that.
    for (QScrollBar* bar : m_bars) {
        if (bar)
            bar->setFocusPolicy(Qt::NoFocus);
    }
}

void VsFrameWidget::ShowBar(int bar, bool show)
{
    // isVisibleTo answers as if the frame itself were shown. isVisible would be false for both
    // bars while the frame is hidden, and the comparison would go wrong.
    if (m_bars[bar] && m_bars[bar]->isVisibleTo(this) != show) {
        m_bars[bar]->setVisible(show);
        Layout();
    }
}

void VsFrameWidget::Layout()
{
    QRect inner = rect().adjusted(m_frame, m_frame, -m_frame, -m_frame);
    const int vw = GetSystemMetrics(SM_CXVSCROLL);
    const int hh = GetSystemMetrics(SM_CYHSCROLL);
    const bool h = m_bars[SB_HORZ] && m_bars[SB_HORZ]->isVisibleTo(this);
    const bool v = m_bars[SB_VERT] && m_bars[SB_VERT]->isVisibleTo(this);
    // QRect's right() is left + width - 1, hence the + 1 where the bars are placed. With a 200x100
    // widget, a frame of 2 and a vertical bar of 16, inner spans x 2 to 197, the client 2 to 181,
    // and the bar starts at 182. With both bars shown, the corner between them belongs to neither
    // and shows paintEvent's fill.
    QRect client = inner;
    if (v)
        client.setRight(client.right() - vw);
    if (h)
        client.setBottom(client.bottom() - hh);
    // A window smaller than its borders and bars would give a negative size; it is held at 0
    // before the bars take their length from it.
    if (client.width() < 0)
        client.setWidth(0);
    if (client.height() < 0)
        client.setHeight(0);
    if (v)
        m_bars[SB_VERT]->setGeometry(client.right() + 1, inner.top(), vw, client.height());
    if (h)
        m_bars[SB_HORZ]->setGeometry(inner.left(), client.bottom() + 1, client.width(), hh);
    m_client->setGeometry(client);
}

void VsFrameWidget::resizeEvent(QResizeEvent*)
{
    // The layout comes first, so that whatever follows the geometry report finds the client area
    // at its new size.
    Layout();
    if (VsWindow* w = VsFindWindow(m_hwnd))
        VsReportGeometry(*w);
}

void VsFrameWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), VsSysColor(COLOR_BTNFACE));
    if (m_frame <= 0)
        return;
    QRect r = rect();
    // Draws a ring one pixel wide and then shrinks r, so successive calls nest from the outside
    // in; their order below is the order of the rings. The second colour also takes the top right
    // and bottom left corners, because it is drawn last.
    auto edge = [&](int topLeft, int bottomRight) {
        painter.setPen(VsSysColor(topLeft));
        painter.drawLine(r.left(), r.top(), r.right(), r.top());
        painter.drawLine(r.left(), r.top(), r.left(), r.bottom());
        painter.setPen(VsSysColor(bottomRight));
        painter.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        painter.drawLine(r.right(), r.top(), r.right(), r.bottom());
        r.adjust(1, 1, -1, -1);
    };
    // Thick and dialog frames get no line and show only the button face fill.
    if (m_style & WS_BORDER && !(m_style & (WS_THICKFRAME | WS_DLGFRAME)))
        edge(COLOR_WINDOWFRAME, COLOR_WINDOWFRAME);
    if (m_exStyle & WS_EX_CLIENTEDGE) {
        edge(COLOR_3DSHADOW, COLOR_3DHILIGHT);
        edge(COLOR_3DDKSHADOW, COLOR_3DLIGHT);
    }
    if (m_exStyle & WS_EX_STATICEDGE)
        edge(COLOR_3DSHADOW, COLOR_3DHILIGHT);
}
