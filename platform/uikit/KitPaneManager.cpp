/*
 * Manages the dockable panes of a frame: each pane carries a record of state, side, group, order
 * and size, and the manager turns these records into the toolkit's dock widgets and back. Plug and
 * Unplug put a dock into the main window's layout or take it out; ReadPlaces reads back what the
 * user dragged, before a pane is auto-hidden or a layout is saved. InstallDockingPanes must come
 * first, since CreatePane needs the frame. Contents are asked for from the frame by a message when
 * a pane is shown. Auto-hidden panes have their tabs on strips and slide over the frame's middle,
 * with timers taking them back.
 */
#include "platform/uikit/KitPaneManager.h"

#include "platform/uikit/KitQt.h"
#include "platform/uikit/KitStoredState.h"
#include "platform/uikit/KitTheme.h"
#include "platform/windowing/FrameWnd.h"
#include "platform/windowing/Resources.h"
#include "platform/windowing/WinApp.h"
#include "platform/windowing/WindowWidgets.h"

#include <QApplication>
#include <QCursor>
#include <QDockWidget>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <map>
#include <tuple>

namespace {

// Limits shared by saving and loading. Orders and sizes are clamped when written, so they pass the
// check when read; with the shift of 32 a stored order runs from 0 to 95.
const int kMaxGroup = 63;
const int kMaxPaneSize = 10000;
const char16_t kLayoutSection[] = u"DockingPaneLayouts";
// Leads each saved layout. Text that begins otherwise is refused, so a change to the meaning or
// number of the stored fields needs a new tag.
const char16_t kLayoutTag[] = u"KitLayout1;";
// Orders may be below 0 (a pane docked before its neighbour); stored shifted up.
const int kOrderShift = 32;
// How long the pointer may be off a slid-in pane before it slides back.
const int kSlideBackMs = 300;

DWORD AlignOf(int side)
{
    switch (side) {
    case kitPaneDockRight: return CBRS_ALIGN_RIGHT;
    case kitPaneDockTop: return CBRS_ALIGN_TOP;
    case kitPaneDockBottom: return CBRS_ALIGN_BOTTOM;
    default: return CBRS_ALIGN_LEFT;
    }
}

// True for the left and right sides, where panes stand one above another and the width is what a
// pane asks for; at the top and bottom it is the height.
bool Vertical(int side)
{
    return side == kitPaneDockLeft || side == kitPaneDockRight;
}

Qt::DockWidgetArea AreaOf(int side)
{
    switch (side) {
    case kitPaneDockRight: return Qt::RightDockWidgetArea;
    case kitPaneDockTop: return Qt::TopDockWidgetArea;
    case kitPaneDockBottom: return Qt::BottomDockWidgetArea;
    default: return Qt::LeftDockWidgetArea;
    }
}

// An area that is none of the four sides keeps the side the caller already had.
int SideOf(Qt::DockWidgetArea area, int fallback)
{
    switch (area) {
    case Qt::LeftDockWidgetArea: return kitPaneDockLeft;
    case Qt::RightDockWidgetArea: return kitPaneDockRight;
    case Qt::TopDockWidgetArea: return kitPaneDockTop;
    case Qt::BottomDockWidgetArea: return kitPaneDockBottom;
    default: return fallback;
    }
}

// Null for a null pane and for one whose window is not a dock, so callers can pass the result of
// FindPane without testing it first.
QDockWidget* DockOf(const CKitPane* pane)
{
    return pane ? qobject_cast<QDockWidget*>(KitWidgetOf(pane->m_hWnd)) : nullptr;
}

// Plug gives these back, because SlideIn takes moving and floating away from a pane.
const QDockWidget::DockWidgetFeatures kDockedFeatures =
    QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable;

// The caption of a pane: its icon, title, and the pin and close buttons with
// drawn glyphs. Pressing elsewhere on it drags the pane.
class KitPaneCaption : public QWidget {
public:
    KitPaneCaption(QWidget* parent) : QWidget(parent)
    {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(4, 1, 1, 1);
        row->setSpacing(2);
        m_icon = new QLabel(this);
        m_title = new QLabel(this);
        // A title with angle brackets shows as written and is not read as markup.
        m_title->setTextFormat(Qt::PlainText);
        m_title->setMinimumWidth(0);
        m_pin = new QToolButton(this);
        m_close = new QToolButton(this);
        for (QToolButton* button : {m_pin, m_close}) {
            button->setAutoRaise(true);
            // Pressing the pin or close button leaves the keyboard where it is, so the press alone
            // neither activates a pane nor starts a slide back through focusChanged.
            button->setFocusPolicy(Qt::NoFocus);
            button->setIconSize(QSize(16, 16));
        }
        m_pin->setToolTip(QStringLiteral("Auto Hide"));
        m_close->setToolTip(QStringLiteral("Close"));
        row->addWidget(m_icon);
        row->addWidget(m_title, 1);
        row->addWidget(m_pin);
        row->addWidget(m_close);
        // Makes the widget paint its background in the palette's Window colour, which
        // UpdateCaption sets to the active or inactive fill.
        setAutoFillBackground(true);
    }
    QLabel* m_icon;
    QLabel* m_title;
    QToolButton* m_pin;
    QToolButton* m_close;
};

// Calls the given function when the pointer leaves the watched widget. It returns false, so the
// widget still handles the event itself.
class KitLeaveWatcher : public QObject {
public:
    KitLeaveWatcher(QObject* parent, std::function<void()> left) : QObject(parent), m_left(std::move(left)) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Leave)
            m_left();
        return false;
    }

private:
    std::function<void()> m_left;
};

// Keeps a floating pane on its screen's work area: never taller or wider
// than it (a long pane scrolls instead), and, once it floats or shows again,
// wholly inside it. A drag in progress is left alone until the button is up.
class KitFloatFitter : public QObject {
public:
    explicit KitFloatFitter(QDockWidget* dock) : QObject(dock), m_dock(dock)
    {
        // Each resize starts the 100 ms afresh, so Fit runs once after a burst of size changes and
        // not for every step.
        m_later.setSingleShot(true);
        m_later.setInterval(100);
        QObject::connect(&m_later, &QTimer::timeout, this, [this] { Fit(); });
        QObject::connect(dock, &QDockWidget::topLevelChanged, this, [this](bool floating) {
            m_place = floating;
            if (floating)
                m_later.start();
        });
        dock->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Only these two: a dock being destroyed still sends others.
        const bool shown = event->type() == QEvent::Show;
        if ((!shown && event->type() != QEvent::Resize) || !m_dock->isFloating())
            return false;
        // A showing asks for placing as well as sizing, and a resize that follows before Fit runs
        // does not take that wish back.
        m_place = m_place || shown;
        m_later.start();
        return false;
    }

private:
    void Fit()
    {
        if (!m_dock->isFloating() || !m_dock->isVisible())
            return;
        // With a mouse button down the user may still be dragging or resizing, so Fit tries again
        // 100 ms later.
        if (QGuiApplication::mouseButtons() != Qt::NoButton) {
            m_later.start();
            return;
        }
        QScreen* screen = m_dock->screen();
        if (!screen)
            return;
        const QRect area = screen->availableGeometry();
        const QRect outer = m_dock->frameGeometry();
        // What the window's frame adds around the dock. With a work area 1040 high and 30 for the
        // frame, a dock 1500 high is cut to 1010.
        const QSize frame = outer.size() - m_dock->size();
        const QSize size(std::min(m_dock->width(), area.width() - frame.width()),
                         std::min(m_dock->height(), area.height() - frame.height()));
        if (size != m_dock->size())
            m_dock->resize(size);
        // After a mere resize the pane stays where the user put it, even partly off the screen.
        if (!m_place)
            return;
        m_place = false;
        const QSize whole = size + frame;
        // QRect's right() is the last pixel inside, hence the + 1: on an area from 0 to 1919 a
        // pane 300 wide may start at 1620 at most. The size was limited first, so the upper bound
        // of the clamp does not fall below the lower.
        const QPoint at(std::clamp(outer.left(), area.left(), area.right() + 1 - whole.width()),
                        std::clamp(outer.top(), area.top(), area.bottom() + 1 - whole.height()));
        if (at != outer.topLeft())
            m_dock->move(at);
    }

    QDockWidget* m_dock;
    QTimer m_later;
    // True while the next Fit should also move the pane, which is after it began to float or was
    // shown; cleared once that is done or the pane docks.
    bool m_place = false;
};

}  // namespace

// The tabs of auto-hidden panes along one side of the frame: upright tabs
// with turned text on the left and right, lying ones at the top and bottom.
class CKitAutoHideStrip : public CControlBar {
public:
    CKitAutoHideStrip(CKitPaneManager* manager, int side) : m_manager(manager), m_side(side) {}

    CSize CalcFixedLayout(BOOL, BOOL horz) override
    {
        const QFontMetrics metrics(KitApplicationFont());
        // Tabs uses the same sum for the tabs' thickness; the two must change together, or the
        // tabs no longer fill the strip.
        const int thickness = metrics.height() + 10;
        return horz ? CSize(32767, thickness) : CSize(thickness, 32767);
    }

    // Worked out afresh from the manager at each call, so painting, hit testing and
    // GetAutoHideTabRect agree without a stored list. Text widths of 60 and 40 give lengths of 84
    // and 64: the first tab runs from 2 to 86, the second from 88 to 152.
    std::vector<std::pair<UINT, CRect>> Tabs() const
    {
        std::vector<std::pair<UINT, CRect>> tabs;
        const QFontMetrics metrics(KitApplicationFont());
        const int thickness = metrics.height() + 10;
        int along = 2;
        for (UINT id : m_manager->GetAutoHiddenPanes(m_side)) {
            const CKitPane* pane = m_manager->FindPane(id);
            // The whole caption shows: the tab is as long as its text.
            const int length = metrics.horizontalAdvance(KitToolkitText(pane->GetTitle())) + 24;
            tabs.emplace_back(id, Vertical(m_side) ? CRect(0, along, thickness, along + length)
                                                   : CRect(along, 0, along + length, thickness));
            along += length + 2;
        }
        return tabs;
    }

    // 0 stands for no tab, also in the gaps between tabs; Hover takes it as nothing to highlight.
    UINT TabAt(const QPoint& point) const
    {
        for (const auto& [id, rect] : Tabs()) {
            if (rect.PtInRect(CPoint(point.x(), point.y())))
                return id;
        }
        return 0;
    }

    void Paint(QWidget* widget)
    {
        QStylePainter painter(widget);
        // Indexed by the side's number, so the entries must stay in the order of the side
        // constants.
        static const QTabBar::Shape shapes[] = {QTabBar::RoundedWest, QTabBar::RoundedEast, QTabBar::RoundedNorth,
                                                QTabBar::RoundedSouth};
        for (const auto& [id, rect] : Tabs()) {
            QStyleOptionTab option;
            option.initFrom(widget);
            option.shape = shapes[m_side];
            option.rect = QRect(rect.left, rect.top, rect.Width(), rect.Height());
            option.text = KitToolkitText(m_manager->FindPane(id)->GetTitle());
            option.position = QStyleOptionTab::OnlyOneTab;
            if (id == m_hot)
                option.state |= QStyle::State_MouseOver;
            painter.drawControl(QStyle::CE_TabBarTab, option);
        }
    }

    // Runs for every mouse move over the strip, so it repaints just when the highlighted tab
    // changes and asks for the pane just while that is hidden. An id of 0 clears the highlight.
    void Hover(UINT id)
    {
        if (id != m_hot) {
            m_hot = id;
            if (QWidget* widget = KitWidgetOf(m_hWnd))
                widget->update();
        }
        // Resting on a tab slides its pane in.
        if (id && m_manager->IsPaneHidden(id))
            m_manager->ShowPane(id);
    }

    // The pointer may be on its way from the tab onto the pane, so nothing is hidden at once: the
    // delayed check finds out where it went.
    void Left()
    {
        Hover(0);
        for (UINT id : m_manager->GetAutoHiddenPanes(m_side)) {
            if (CKitPane* pane = m_manager->FindPane(id); pane && pane->m_slidIn)
                m_manager->SlideBackWhenLeft(pane);
        }
    }

    int Side() const { return m_side; }

private:
    CKitPaneManager* m_manager;
    int m_side;
    UINT m_hot = 0;
};

namespace {

class KitStripWidget : public QWidget {
public:
    // Without mouse tracking, moves would arrive only with a button held and resting on a tab
    // would do nothing.
    KitStripWidget(QWidget* parent, HWND hwnd) : QWidget(parent), m_hwnd(hwnd) { setMouseTracking(true); }

protected:
    // Looked up at each event, so events that come when the strip object no longer belongs to the
    // handle are ignored.
    CKitAutoHideStrip* Strip() const { return dynamic_cast<CKitAutoHideStrip*>(CWnd::FromHandlePermanent(m_hwnd)); }
    void paintEvent(QPaintEvent*) override
    {
        if (CKitAutoHideStrip* strip = Strip())
            strip->Paint(this);
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (CKitAutoHideStrip* strip = Strip())
            strip->Hover(strip->TabAt(event->position().toPoint()));
    }
    // A press does what hovering does. It is no toggle: pressing the tab of a slid-in pane does
    // not send the pane back.
    void mousePressEvent(QMouseEvent* event) override
    {
        if (CKitAutoHideStrip* strip = Strip())
            strip->Hover(strip->TabAt(event->position().toPoint()));
    }
    void leaveEvent(QEvent*) override
    {
        if (CKitAutoHideStrip* strip = Strip())
            strip->Left();
    }

private:
    HWND m_hwnd;
};

LPCTSTR StripClass()
{
    static LPCTSTR name = KitRegisterWidgetClass(u"VsKitAutoHideStrip", [](VsWindow& w, const CREATESTRUCT&, QWidget* parent) {
        return static_cast<QWidget*>(new KitStripWidget(parent, w.hwnd));
    });
    return name;
}

LPCTSTR PaneClass()
{
    static LPCTSTR name = KitRegisterWidgetClass(u"VsKitPane", [](VsWindow& w, const CREATESTRUCT& cs, QWidget* parent) {
        auto* dock = new QDockWidget(QString::fromUtf16(cs.lpszName ? cs.lpszName : u""), parent);
        dock->setObjectName(QStringLiteral("KitPane%1").arg(w.id));
        auto* content = new VsClientWidget(w.hwnd, dock);
        dock->setWidget(content);
        // CreatePane and UpdateCaption cast the title bar to KitPaneCaption unchecked, so a
        // different title bar here needs changes there too.
        dock->setTitleBarWidget(new KitPaneCaption(dock));
        new KitFloatFitter(dock);
        // The dock with its caption is the outer widget and the content area the client, so the
        // pane's client rectangle leaves the caption out.
        w.outer = dock;
        w.client = content;
        return static_cast<QWidget*>(dock);
    });
    return name;
}

}  // namespace

// CKitPane ----------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CKitPane, CControlBar)

BEGIN_MESSAGE_MAP(CKitPane, CControlBar)
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_MESSAGE(WM_SIZEPARENT, &CKitPane::OnSizeParent)
END_MESSAGE_MAP()

CKitPane::CKitPane(CKitPaneManager* manager, UINT id) : m_manager(manager), m_id(id)
{
    m_cxLeftBorder = m_cxRightBorder = m_cyTopBorder = m_cyBottomBorder = 0;
    // The title is the string resource with the pane's id, up to its first line break: a text of
    // Output, a break and a longer description gives Output.
    m_title = VsLoadString(id);
    const int lineBreak = m_title.Find(u'\n');
    if (lineBreak >= 0)
        m_title = m_title.Left(lineBreak);
}

CKitPane::~CKitPane() = default;

void CKitPane::SetTitle(const CString& title)
{
    // The title goes to two places: the dock's window title, which names the pane in the frame's
    // list of bars and panes, and the drawn caption.
    m_title = title;
    if (QDockWidget* dock = DockOf(this))
        dock->setWindowTitle(KitToolkitText(title));
    UpdateCaption();
}

BOOL CKitPane::IsFloating() const
{
    QDockWidget* dock = DockOf(this);
    return dock && dock->isFloating();
}

void CKitPane::UpdateCaption()
{
    // Null until CreatePane has stored the caption, so earlier calls do nothing.
    auto* caption = static_cast<KitPaneCaption*>(m_caption);
    if (!caption)
        return;
    const QPalette desktop = QApplication::palette();
    // The pane themes differ in how the active pane's caption stands out.
    const KitPalette& kit = CKitPaintManager::Palette();
    const COLORREF fill = m_active ? kit.captionFill : kit.inactiveCaptionFill;
    const COLORREF ink = m_active ? kit.captionText : kit.inactiveCaptionText;
    // Starts from the application's palette and replaces two colours, so the other roles still
    // follow the desktop.
    QPalette palette = desktop;
    palette.setColor(QPalette::Window, QColor(GetRValue(fill), GetGValue(fill), GetBValue(fill)));
    palette.setColor(QPalette::WindowText, QColor(GetRValue(ink), GetGValue(ink), GetBValue(ink)));
    caption->setPalette(palette);
    caption->m_title->setText(KitToolkitText(m_title));
    // The glyphs are drawn in the caption's text colour, so they stand out from the active and the
    // inactive fill as the title does. This is why the icons are made again at each change of
    // state.
    const QColor glyph = palette.color(QPalette::WindowText);
    caption->m_close->setIcon(KitGlyphIcon(KitGlyph::Close, glyph));
    caption->m_pin->setIcon(KitGlyphIcon(m_state == AutoHidden ? KitGlyph::Unpin : KitGlyph::Pin, glyph));
    CSize size;
    if (const std::vector<BYTE>* icon = m_manager->GetIcon(m_id, &size))
        caption->m_icon->setPixmap(KitIconFromPixels(*icon, size.cx, size.cy).pixmap(16, 16));
    // Without an icon the label is hidden, not left empty, so the title moves up to the caption's
    // edge.
    caption->m_icon->setVisible(m_manager->HasIcon(m_id));
}

void CKitPane::Attach(CWnd* child)
{
    m_child = child;
    if (child && child->m_hWnd) {
        // The content may have been made as a child of another window, such as the frame. It must
        // be the pane's child before it is placed, since its position is given in the pane's
        // coordinates.
        if (child->GetParent() != this)
            child->SetParent(this);
        child->ShowWindow(SW_SHOWNA);
        PlaceChild();
        FitContentWidth();
    }
}

void CKitPane::FitContentWidth()
{
    // A content that would scroll sideways in a narrower pane says how
    // narrow the pane may be; the pane's column is never narrower.
    MINMAXINFO info{};
    // The structure starts out as zeros, so a content that fills in nothing leaves the width at 0
    // and sets no minimum.
    m_child->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    QDockWidget* dock = DockOf(this);
    if (info.ptMinTrackSize.x <= 0 || !dock || !dock->widget())
        return;
    dock->widget()->setMinimumWidth(info.ptMinTrackSize.x);
    // A new minimum may widen the pane's column, which moves the frame's middle.
    m_manager->RecalcLayout();
}

CRect CKitPane::GetContentRect() const
{
    CRect client;
    GetClientRect(&client);
    return client;
}

void CKitPane::PlaceChild()
{
    if (m_child && m_child->m_hWnd) {
        const CRect content = GetContentRect();
        m_child->MoveWindow(&content);
    }
}

CSize CKitPane::CalcFixedLayout(BOOL, BOOL)
{
    // The size the record holds. The toolkit does the real placing, so OnSizeParent claims no room
    // from the framework's layout.
    return m_size;
}

LRESULT CKitPane::OnSizeParent(WPARAM, LPARAM)
{
    // The main window places its docks.
    return 0;
}

void CKitPane::OnSize(UINT type, int cx, int cy)
{
    CControlBar::OnSize(type, cx, cy);
    PlaceChild();
}

void CKitPane::OnLButtonDown(UINT flags, CPoint point)
{
    // Reached by a click on the pane's own area. A click into a content that takes the focus
    // activates the pane through focusChanged instead.
    m_manager->Activate(this);
    CControlBar::OnLButtonDown(flags, point);
}

// CKitPaneManager ---------------------------------------------------------------------------

CKitPaneManager::CKitPaneManager() = default;

CKitPaneManager::~CKitPaneManager()
{
    // The windows are destroyed while their objects and the pane list are still whole. The strips
    // go first, because they look panes up in the manager when they paint.
    for (auto& strip : m_strips) {
        if (strip && strip->m_hWnd)
            strip->DestroyWindow();
    }
    for (auto& pane : m_panes) {
        if (pane->m_hWnd)
            pane->DestroyWindow();
    }
}

BOOL CKitPaneManager::InstallDockingPanes(CFrameWnd* frame)
{
    if (!frame || !frame->m_hWnd || !KitMainWindowOf(frame))
        return FALSE;
    m_frame = frame;
    // One place for each side, empty until UpdateStrips finds an auto-hidden pane there. Later
    // code indexes it by side without growing it.
    m_strips.resize(4);
    // The pane that takes the focus becomes the active one; a slid-in pane
    // the focus left slides back.
    QObject::connect(qApp, &QApplication::focusChanged, KitMainWindowOf(frame), [this](QWidget*, QWidget* now) {
        // When the focus leaves the application, now is null: the active pane keeps its mark, and
        // each slid-in pane starts its way back.
        for (auto& pane : m_panes) {
            QDockWidget* dock = DockOf(pane.get());
            if (dock && now && dock->isAncestorOf(now))
                Activate(pane.get());
            else if (pane->m_slidIn)
                SlideBackWhenLeft(pane.get());
        }
    });
    return TRUE;
}

CKitPane* CKitPaneManager::GetPaneAt(int index) const
{
    return index >= 0 && index < GetPaneCount() ? m_panes[static_cast<size_t>(index)].get() : nullptr;
}

// An id names one pane at most, since CreatePane refuses one that is taken. Callbacks and timers
// keep the id and come here, so a pane that is gone is simply not found.
CKitPane* CKitPaneManager::FindPane(UINT id) const
{
    for (const auto& pane : m_panes) {
        if (pane->GetID() == id)
            return pane.get();
    }
    return nullptr;
}

void CKitPaneManager::SizeDock(CKitPane* pane)
{
    QMainWindow* main = KitMainWindowOf(m_frame);
    QDockWidget* dock = DockOf(pane);
    // The toolkit can size a dock just while it is in the layout; a pane slid in or taken out
    // keeps its size in the record.
    if (!main || !dock || !pane->m_inLayout)
        return;
    // Just the extent across the side is asked for: a pane of 200 by 300 on the left gets its
    // column 200 wide, and the 300 is not used here.
    if (Vertical(pane->m_side))
        main->resizeDocks({dock}, {static_cast<int>(pane->m_size.cx)}, Qt::Horizontal);
    else
        main->resizeDocks({dock}, {static_cast<int>(pane->m_size.cy)}, Qt::Vertical);
}

void CKitPaneManager::FitPaneHeight(UINT id, int contentHeight)
{
    CKitPane* pane = FindPane(id);
    QMainWindow* main = KitMainWindowOf(m_frame);
    QDockWidget* dock = pane ? DockOf(pane) : nullptr;
    // Applies to a pane docked at the left or right; one that is floating, out of the layout or at
    // the top or bottom keeps its height.
    if (!main || !dock || !pane->m_inLayout || dock->isFloating() || !Vertical(pane->m_side)) return;
    // The dock's caption and frame around the content.
    const int around = std::max(0, dock->height() - static_cast<int>(pane->GetContentRect().Height()));
    const int wanted = contentHeight + around;
    // Asked for alone, the dock's height is scaled with the column's; named
    // together with a neighbour in the column that takes what it gives up,
    // both come out as asked.
    QList<QDockWidget*> docks{dock};
    QList<int> heights{wanted};
    for (const auto& other : m_panes) {
        QDockWidget* beside = other.get() != pane && other->m_inLayout ? DockOf(other.get()) : nullptr;
        // Takes the first visible pane docked on the same side that does not share a tab group
        // with this one, since tabs in one group have one height between them.
        if (beside && !beside->isFloating() && beside->isVisible() &&
            main->dockWidgetArea(beside) == main->dockWidgetArea(dock) &&
            !main->tabifiedDockWidgets(dock).contains(beside)) {
            docks.push_back(beside);
            // The neighbour takes exactly the difference. A dock 300 high with 270 of content has
            // 30 around it; a content of 200 makes it 230, and a neighbour of 400 becomes 470, so
            // the sum stays 700.
            heights.push_back(beside->height() + dock->height() - wanted);
            break;
        }
    }
    main->resizeDocks(docks, heights, Qt::Vertical);
}

void CKitPaneManager::Plug(CKitPane* pane, CKitPane* neighbour, bool after)
{
    QMainWindow* main = KitMainWindowOf(m_frame);
    QDockWidget* dock = DockOf(pane);
    if (!main || !dock)
        return;
    dock->setFeatures(kDockedFeatures);
    QDockWidget* beside = neighbour && neighbour->m_inLayout ? DockOf(neighbour) : nullptr;
    if (beside) {
        const Qt::Orientation along = Vertical(pane->m_side) ? Qt::Vertical : Qt::Horizontal;
        main->splitDockWidget(beside, dock, along);
        // splitDockWidget puts its second dock after the first, so coming before the neighbour
        // takes a second split the other way round: A, B first and then B, A.
        if (!after)
            main->splitDockWidget(dock, beside, along);
    } else {
        // Without a neighbour in the layout the pane opens a new column: the orientation runs
        // across the side here, while the split above runs along it.
        main->addDockWidget(AreaOf(pane->m_side), dock, Vertical(pane->m_side) ? Qt::Horizontal : Qt::Vertical);
    }
    pane->m_inLayout = true;
}

// Removing a dock hides it but does not delete it: it stays a child of the main window, which lets
// SlideIn lay it over the frame's middle afterwards.
void CKitPaneManager::Unplug(CKitPane* pane)
{
    QMainWindow* main = KitMainWindowOf(m_frame);
    QDockWidget* dock = DockOf(pane);
    if (main && dock && pane->m_inLayout)
        main->removeDockWidget(dock);
    pane->m_inLayout = false;
}

CKitPane* CKitPaneManager::CreatePane(UINT id, const CRect& rect96, int direction, CKitPane* neighbour)
{
    if (!m_frame || FindPane(id))
        return nullptr;
    auto pane = std::make_unique<CKitPane>(this, id);
    // The rectangle is given for 96 dpi and scaled to the screen. Just its width and height count,
    // and an empty one still gives at least 1 before scaling.
    pane->m_size = CSize(KitScaleFromDpi(std::max(1, static_cast<int>(rect96.Width()))),
                         KitScaleFromDpi(std::max(1, static_cast<int>(rect96.Height()))));
    const bool after = direction == kitPaneDockBottom || direction == kitPaneDockRight;
    if (neighbour) {
        // Next to a neighbour, the direction decides just before or after; side and column are the
        // neighbour's.
        pane->m_side = neighbour->m_side;
        pane->m_group = neighbour->m_group;
        for (const auto& other : m_panes) {
            if (other->m_side == pane->m_side && other->m_group == pane->m_group) {
                if (after && other->m_order > neighbour->m_order)
                    ++other->m_order;
                if (!after && other->m_order >= neighbour->m_order)
                    ++other->m_order;
            }
        }
        // For a pane that goes before, the loop has already raised the neighbour itself, so
        // subtracting 1 gives the neighbour's old order. With A at 0 and B at 1, a pane before A
        // gets 0 while A and B become 1 and 2; one after A gets 1 and B becomes 2.
        pane->m_order = after ? neighbour->m_order + 1 : neighbour->m_order - 1;
    } else {
        pane->m_side = std::clamp(direction, kitPaneDockLeft, kitPaneDockBottom);
        // A pane without a neighbour gets a column of its own behind the present ones: with groups
        // 0 and 1 on that side it becomes 2.
        int group = 0;
        for (const auto& other : m_panes) {
            if (other->m_side == pane->m_side)
                group = std::max(group, other->m_group + 1);
        }
        pane->m_group = group;
    }
    const UINT windowId = AFX_IDW_CONTROLBAR_FIRST + 0x80 + static_cast<UINT>(m_panes.size());
    if (!KitCreateBarWindow(*pane, m_frame, WS_CLIPCHILDREN, AlignOf(pane->m_side), windowId, pane->m_title.GetString(),
                            PaneClass()))
        return nullptr;
    // The plain pointer is taken before the move, which leaves the owning one empty.
    CKitPane* raw = pane.get();
    m_panes.push_back(std::move(pane));
    QDockWidget* dock = DockOf(raw);
    auto* caption = static_cast<KitPaneCaption*>(dock->titleBarWidget());
    raw->m_caption = caption;
    QObject::connect(caption->m_close, &QToolButton::clicked, caption, [this, id] { ClosePane(id); });
    QObject::connect(caption->m_pin, &QToolButton::clicked, caption, [this, id] {
        SetAutoHide(id, !IsPaneAutoHidden(id));
    });
    const HWND hwnd = raw->m_hWnd;
    // Closed or shown again from the frame's list of bars and panes.
    QObject::connect(dock->toggleViewAction(), &QAction::triggered, dock, [this, id](bool shown) {
        // triggered comes from the user's choice, not from the check mark following the dock, so
        // the showing and hiding done by ShowPane and ClosePane do not come back here.
        if (shown)
            ShowPane(id);
        else
            ClosePane(id);
    });
    QObject::connect(dock, &QDockWidget::visibilityChanged, dock, [hwnd, dock](bool) {
        // The signal also reports a pane that goes behind another tab, so the dock is asked itself
        // whether it is hidden.
        KitNoteShown(hwnd, !dock->isHidden());
    });
    // The pointer leaving a slid-in pane starts its way back.
    dock->installEventFilter(new KitLeaveWatcher(dock, [this, id] {
        if (CKitPane* pane = FindPane(id); pane && pane->m_slidIn)
            SlideBackWhenLeft(pane);
    }));
    // Docked first, then shown, then sized, since SizeDock works just on a dock in the layout. The
    // content is not asked for here; that happens in ShowPane or when a layout is loaded.
    Plug(raw, neighbour, after);
    raw->ShowWindow(SW_SHOWNA);
    SizeDock(raw);
    raw->UpdateCaption();
    RecalcLayout();
    return raw;
}

void CKitPaneManager::RecalcLayout()
{
    // The order matters: the strips take room at the frame's edges, the toolkit then settles its
    // docks, and the framework lays out last inside what is left.
    UpdateStrips();
    if (!m_frame || !m_frame->m_hWnd)
        return;
    if (QMainWindow* main = KitMainWindowOf(m_frame); main && main->layout())
        main->layout()->activate();
    m_frame->RecalcLayout();
}

void CKitPaneManager::Notify(WPARAM code, CKitPane* pane)
{
    // Sent, not posted, so the frame's handler has finished when this returns.
    if (m_frame && m_frame->m_hWnd)
        m_frame->SendMessage(WM_KIT_DOCKINGPANENOTIFY, code, reinterpret_cast<LPARAM>(pane));
}

void CKitPaneManager::EnsureContent(CKitPane* pane)
{
    // The frame makes the content on the first showing; one that exists is attached as it is.
    Notify(KIT_DPN_SHOWWINDOW, pane);
    if (pane->m_child)
        pane->PlaceChild();
}

// Keeps at most one pane active and redraws just the captions whose state changed. A null pane
// leaves none active.
void CKitPaneManager::Activate(CKitPane* pane)
{
    for (auto& other : m_panes) {
        const bool active = other.get() == pane;
        if (other->m_active != active) {
            other->m_active = active;
            other->UpdateCaption();
        }
    }
}

void CKitPaneManager::SlideIn(CKitPane* pane)
{
    QMainWindow* main = KitMainWindowOf(m_frame);
    QDockWidget* dock = DockOf(pane);
    if (!main || !dock)
        return;
    // Over the frame's middle, beside the strip the pane's tab is on.
    CControlBar* strip = m_strips.size() > static_cast<size_t>(pane->m_side) ? m_strips[pane->m_side].get() : nullptr;
    QWidget* stripWidget = strip ? KitWidgetOf(strip->m_hWnd) : nullptr;
    QRect along = stripWidget && stripWidget->isVisible()
                      ? QRect(stripWidget->mapTo(main, QPoint(0, 0)), stripWidget->size())
                      : main->centralWidget()->geometry();
    const QRect middle = main->centralWidget()->geometry();
    QRect place;
    // Keeps the pane within the middle: with a strip 30 wide, a middle of 800 and a stored width
    // of 1000, it comes in 770 wide. The lower bound of 1 holds in a very small frame.
    const int width = std::min(static_cast<int>(pane->m_size.cx), std::max(1, middle.width() - along.width()));
    const int height = std::min(static_cast<int>(pane->m_size.cy), std::max(1, middle.height() - along.height()));
    switch (pane->m_side) {
    case kitPaneDockLeft: place = QRect(along.right() + 1, along.top(), width, along.height()); break;
    case kitPaneDockRight: place = QRect(along.left() - width, along.top(), width, along.height()); break;
    case kitPaneDockTop: place = QRect(along.left(), along.bottom() + 1, along.width(), height); break;
    default: place = QRect(along.left(), along.top() - height, along.width(), height); break;
    }
    // A slid-in pane stays where it is: it neither floats nor docks from here.
    dock->setFeatures(QDockWidget::DockWidgetClosable);
    // Set just when the pane really comes in; ShowPane reads it to see whether the early return
    // above was taken.
    pane->m_slidIn = true;
    dock->setGeometry(place);
    // The dock is outside the layout here, so it must be raised to lie over the widgets of the
    // middle.
    dock->raise();
    pane->ShowWindow(SW_SHOWNA);
    dock->show();
}

void CKitPaneManager::SlideBackWhenLeft(CKitPane* pane)
{
    QDockWidget* dock = DockOf(pane);
    if (!dock)
        return;
    // The timer carries the id and looks the pane up again when it fires; it hangs on the dock, so
    // it ends with it.
    const UINT id = pane->GetID();
    QTimer::singleShot(kSlideBackMs, dock, [this, id] {
        CKitPane* pane = FindPane(id);
        QDockWidget* dock = DockOf(pane);
        if (!dock || !pane->m_slidIn)
            return;
        // Asks where the pointer is now instead of trusting the event that started the timer,
        // since in the meantime it may have gone from the tab to the pane or back.
        const QPoint pointer = QCursor::pos();
        const bool onPane = QRect(dock->mapToGlobal(QPoint(0, 0)), dock->size()).contains(pointer);
        CControlBar* strip = m_strips[static_cast<size_t>(pane->m_side)].get();
        QWidget* stripWidget = strip ? KitWidgetOf(strip->m_hWnd) : nullptr;
        const bool onStrip = stripWidget && QRect(stripWidget->mapToGlobal(QPoint(0, 0)), stripWidget->size()).contains(pointer);
        QWidget* focus = QApplication::focusWidget();
        const bool focused = focus && dock->isAncestorOf(focus);
        // Three ways on: off pane and strip without the focus, the pane hides; still under the
        // pointer, it is checked again after another 300 ms; with the focus inside, no timer runs,
        // and focusChanged starts one when the focus leaves.
        if (!onPane && !onStrip && !focused)
            HidePane(id);
        else if (!focused)
            SlideBackWhenLeft(pane);
    });
}

void CKitPaneManager::ShowPane(UINT id)
{
    CKitPane* pane = FindPane(id);
    if (!pane)
        return;
    if (pane->m_state == CKitPane::Closed) {
        // A closed pane comes back docked, even when it was auto-hidden before. One closed while
        // docked is still in the layout and returns to its place; an auto-hidden one had been
        // taken out and is plugged in anew.
        pane->m_state = CKitPane::Docked;
        if (!pane->m_inLayout)
            Plug(pane);
    }
    // Comes before the showing, so the pane does not appear empty while the frame makes its
    // content.
    EnsureContent(pane);
    if (pane->m_state == CKitPane::AutoHidden) {
        SlideIn(pane);
        // The pane could not slide in, so it must not be marked active.
        if (!pane->m_slidIn)
            return;
    } else {
        pane->ShowWindow(SW_SHOWNA);
        if (QDockWidget* dock = DockOf(pane))
            dock->raise();
        RecalcLayout();
    }
    Activate(pane);
}

void CKitPaneManager::ClosePane(UINT id)
{
    CKitPane* pane = FindPane(id);
    if (!pane || pane->m_state == CKitPane::Closed)
        return;
    // The frame hears of it while the pane still has its old state. The handler's answer is not
    // looked at, so it cannot refuse the closing.
    Notify(KIT_DPN_CLOSEPANE, pane);
    if (pane->m_state == CKitPane::AutoHidden)
        pane->m_slidIn = false;
    pane->m_state = CKitPane::Closed;
    pane->m_active = false;
    // Hidden but not unplugged: a docked pane keeps its place in the layout for the next showing.
    pane->ShowWindow(SW_HIDE);
    pane->UpdateCaption();
    RecalcLayout();
}

// Sends a slid-in pane back behind its tab; the state stays auto-hidden. No new layout is needed,
// because the pane lay over the middle and took no room.
void CKitPaneManager::HidePane(UINT id)
{
    CKitPane* pane = FindPane(id);
    if (!pane || pane->m_state != CKitPane::AutoHidden || !pane->m_slidIn)
        return;
    pane->m_slidIn = false;
    pane->m_active = false;
    pane->ShowWindow(SW_HIDE);
    pane->UpdateCaption();
}

void CKitPaneManager::SetAutoHide(UINT id, BOOL autoHide)
{
    CKitPane* pane = FindPane(id);
    if (!pane || pane->m_state == CKitPane::Closed)
        return;
    if ((pane->m_state == CKitPane::AutoHidden) == (autoHide != FALSE))
        return;
    pane->m_slidIn = false;
    if (autoHide) {
        // Must come before Unplug, while the dock still has its geometry: the side read here
        // chooses the strip that gets the tab, and the size is the one it slides in with.
        if (pane->m_inLayout)
            ReadPlaces();
        pane->m_state = CKitPane::AutoHidden;
        Unplug(pane);
        pane->ShowWindow(SW_HIDE);
    } else {
        pane->m_state = CKitPane::Docked;
        // A pane slid in at this moment lies over the middle; it is hidden while it goes into the
        // layout and shown again in its docked place.
        pane->ShowWindow(SW_HIDE);
        Plug(pane);
        pane->ShowWindow(SW_SHOWNA);
        SizeDock(pane);
    }
    pane->UpdateCaption();
    RecalcLayout();
}

BOOL CKitPaneManager::IsPaneClosed(UINT id) const
{
    const CKitPane* pane = FindPane(id);
    // An unknown id counts as closed, while the two questions below answer FALSE for it.
    return !pane || pane->IsClosed();
}

BOOL CKitPaneManager::IsPaneHidden(UINT id) const
{
    const CKitPane* pane = FindPane(id);
    return pane && pane->IsHidden();
}

BOOL CKitPaneManager::IsPaneAutoHidden(UINT id) const
{
    const CKitPane* pane = FindPane(id);
    return pane && pane->IsAutoHidden();
}

// In the order the panes were made, and with slid-in ones included, so a tab keeps its place while
// its pane is out.
std::vector<UINT> CKitPaneManager::GetAutoHiddenPanes(int side) const
{
    std::vector<UINT> ids;
    for (const auto& pane : m_panes) {
        if (pane->m_state == CKitPane::AutoHidden && pane->m_side == side)
            ids.push_back(pane->GetID());
    }
    return ids;
}

CControlBar* CKitPaneManager::GetAutoHideStrip(int side) const
{
    if (side < 0 || static_cast<size_t>(side) >= m_strips.size() || !m_strips[static_cast<size_t>(side)])
        return nullptr;
    CControlBar* strip = m_strips[static_cast<size_t>(side)].get();
    // A strip without tabs is kept but hidden, and callers are told there is none.
    return strip->m_hWnd && strip->IsWindowVisible() ? strip : nullptr;
}

CRect CKitPaneManager::GetAutoHideTabRect(UINT id) const
{
    const CKitPane* pane = FindPane(id);
    if (!pane || !pane->IsAutoHidden())
        return CRect(0, 0, 0, 0);
    // The cast holds because UpdateStrips puts no other kind of bar into m_strips. The rectangle
    // returned is in the strip's own coordinates.
    auto* strip = static_cast<CKitAutoHideStrip*>(GetAutoHideStrip(pane->m_side));
    if (!strip)
        return CRect(0, 0, 0, 0);
    for (const auto& [tab, rect] : strip->Tabs()) {
        if (tab == id)
            return rect;
    }
    return CRect(0, 0, 0, 0);
}

void CKitPaneManager::UpdateStrips()
{
    if (!m_frame || !m_frame->m_hWnd)
        return;
    for (int side = 0; side < 4; ++side) {
        const bool needed = !GetAutoHiddenPanes(side).empty();
        auto& strip = m_strips[static_cast<size_t>(side)];
        // A strip is made when its side first has an auto-hidden pane. After that it is just shown
        // and hidden.
        if (needed && !strip) {
            strip = std::make_unique<CKitAutoHideStrip>(this, side);
            KitCreateBarWindow(*strip, m_frame, 0, AlignOf(side), AFX_IDW_CONTROLBAR_FIRST + 0xC0 + static_cast<UINT>(side),
                               nullptr, StripClass());
        }
        if (strip && strip->m_hWnd) {
            strip->ShowWindow(needed ? SW_SHOWNA : SW_HIDE);
            strip->Invalidate();
            if (QWidget* widget = KitWidgetOf(strip->m_hWnd))
                widget->update();
        }
    }
}

BOOL CKitPaneManager::SetIcons(UINT bitmapId, const UINT* ids, int count, COLORREF transparent, int width, int height)
{
    if (!ids || count < 0 || !VsFindBitmap(bitmapId))
        return FALSE;
    std::vector<std::vector<BYTE>> pictures = KitSliceIcons(bitmapId, count, width, height, transparent);
    // ids must hold an entry for each picture. Sets add up, and GetIcon takes the first match, so
    // a later set does not replace the icon an id already has.
    for (size_t n = 0; n < pictures.size(); ++n)
        m_icons.push_back(Icon{ids[n], CSize(width, height), std::move(pictures[n])});
    for (auto& pane : m_panes)
        pane->UpdateCaption();
    return TRUE;
}

const std::vector<BYTE>* CKitPaneManager::GetIcon(UINT id, CSize* size) const
{
    for (const Icon& icon : m_icons) {
        if (icon.id == id) {
            if (size)
                *size = icon.size;
            // Points into m_icons: use it at once and do not keep it across a call of SetIcons,
            // which can move the entries.
            return &icon.pixels;
        }
    }
    return nullptr;
}

void CKitPaneManager::RedrawPanes()
{
    for (auto& pane : m_panes)
        pane->UpdateCaption();
    RecalcLayout();
}

void CKitPaneManager::ReadPlaces()
{
    // Only a frame on the screen has places the user chose; before that the
    // arrangement is the one the panes were made in.
    QMainWindow* main = KitMainWindowOf(m_frame);
    if (!main || !main->isVisible())
        return;
    // Settles pending changes first, so that the geometry read below is the current one.
    if (main->layout())
        main->layout()->activate();
    std::map<int, std::vector<CKitPane*>> bySide;
    for (auto& pane : m_panes) {
        QDockWidget* dock = DockOf(pane.get());
        // Closed, floating and auto-hidden panes keep the places they had; those behind a tab are
        // handled at the end.
        if (!dock || !pane->m_inLayout || dock->isHidden() || dock->isFloating())
            continue;
        pane->m_side = SideOf(main->dockWidgetArea(dock), pane->m_side);
        pane->m_size = CSize(dock->width(), dock->height());
        bySide[pane->m_side].push_back(pane.get());
    }
    for (auto& [side, panes] : bySide) {
        // Columns across the side, panes along each column; tabs share a place.
        std::vector<int> columns, places;
        for (CKitPane* pane : panes) {
            const QRect g = DockOf(pane)->geometry();
            columns.push_back(Vertical(side) ? g.left() : g.top());
            places.push_back(Vertical(side) ? g.top() : g.left());
        }
        // The distinct edges become column numbers: left edges 0, 0 and 204 give the groups 0, 0
        // and 1. Gaps and splitter widths drop out this way.
        std::vector<int> distinctColumns(columns);
        std::sort(distinctColumns.begin(), distinctColumns.end());
        distinctColumns.erase(std::unique(distinctColumns.begin(), distinctColumns.end()), distinctColumns.end());
        for (size_t i = 0; i < panes.size(); ++i) {
            panes[i]->m_group = static_cast<int>(std::find(distinctColumns.begin(), distinctColumns.end(), columns[i]) -
                                                 distinctColumns.begin());
            std::vector<int> inColumn;
            for (size_t j = 0; j < panes.size(); ++j) {
                if (columns[j] == columns[i])
                    inColumn.push_back(places[j]);
            }
            std::sort(inColumn.begin(), inColumn.end());
            inColumn.erase(std::unique(inColumn.begin(), inColumn.end()), inColumn.end());
            // The same along the column: tops 0 and 300 give the orders 0 and 1. Numbers start
            // again at 0 in each column, so orders below 0 are gone after a reading.
            panes[i]->m_order = static_cast<int>(std::find(inColumn.begin(), inColumn.end(), places[i]) - inColumn.begin());
        }
    }
    // Panes behind another's tab take its place.
    for (auto& pane : m_panes) {
        QDockWidget* dock = DockOf(pane.get());
        if (!dock || !pane->m_inLayout || !dock->isHidden() || pane->m_state != CKitPane::Docked)
            continue;
        for (QDockWidget* front : main->tabifiedDockWidgets(dock)) {
            for (auto& other : m_panes) {
                // Just the visible pane of the group is copied from, since its record was renewed
                // above while those of hidden ones may be old.
                if (DockOf(other.get()) == front && !front->isHidden()) {
                    pane->m_side = other->m_side;
                    pane->m_group = other->m_group;
                    pane->m_order = other->m_order;
                }
            }
        }
    }
}

CString CKitPaneManager::SaveLayoutString() const
{
    // Saving changes nothing for the caller, but the records must first catch up with what the
    // user dragged.
    const_cast<CKitPaneManager*>(this)->ReadPlaces();
    // Seven fields to a record: id, state, side, group, shifted order, width and height.
    // LoadLayoutString reads them by position, so both must change together. An order of -1 is
    // stored as 31.
    std::vector<std::vector<long long>> records;
    for (const auto& pane : m_panes)
        records.push_back({pane->GetID(), static_cast<long long>(pane->m_state), pane->m_side, pane->m_group,
                           std::clamp(pane->m_order + kOrderShift, 0, kMaxGroup + kOrderShift),
                           std::clamp(static_cast<int>(pane->m_size.cx), 1, kMaxPaneSize),
                           std::clamp(static_cast<int>(pane->m_size.cy), 1, kMaxPaneSize)});
    return CString(kLayoutTag) + KitFormatStoredRecords(records);
}

BOOL CKitPaneManager::LoadLayoutString(const CString& text)
{
    // Everything is checked before anything changes: a layout is outside data.
    const CString tag(kLayoutTag);
    std::vector<std::vector<long long>> records;
    if (text.Left(tag.GetLength()) != tag ||
        !KitParseStoredRecords(text.Mid(tag.GetLength()), 7, m_panes.size(), records))
        return FALSE;
    std::vector<CKitPane*> panes;
    for (const auto& r : records) {
        // The range is tested before the cast, which would cut a large number down to a valid id:
        // 4294967396 would become 100.
        CKitPane* pane = r[0] <= 0xFFFF ? FindPane(static_cast<UINT>(r[0])) : nullptr;
        // One unknown pane, one named twice or one value beyond its limit refuses the whole text,
        // with the panes still as they were.
        if (!pane || std::find(panes.begin(), panes.end(), pane) != panes.end() || r[1] > CKitPane::AutoHidden ||
            r[2] > kitPaneDockBottom || r[3] > kMaxGroup || r[4] > kMaxGroup + kOrderShift || r[5] < 1 ||
            r[5] > kMaxPaneSize || r[6] < 1 || r[6] > kMaxPaneSize)
            return FALSE;
        panes.push_back(pane);
    }
    // The panes the layout names leave the docks and come back in its order:
    // side by side, column by column, along each column, tabs together.
    for (size_t i = 0; i < records.size(); ++i) {
        const auto& r = records[i];
        CKitPane* pane = panes[i];
        // All named panes leave the layout before the first one returns, so none is placed beside
        // a neighbour that is yet to move.
        pane->ShowWindow(SW_HIDE);
        Unplug(pane);
        pane->m_state = static_cast<CKitPane::State>(r[1]);
        pane->m_side = static_cast<int>(r[2]);
        pane->m_group = static_cast<int>(r[3]);
        pane->m_order = static_cast<int>(r[4]) - kOrderShift;
        pane->m_size = CSize(static_cast<int>(r[5]), static_cast<int>(r[6]));
        pane->m_dwStyle = AlignOf(pane->m_side);
        pane->m_slidIn = false;
    }
    std::vector<CKitPane*> ordered(panes);
    // Panes with the same side, group and order are tabs of one place; the stable sort keeps them
    // in the order of the text.
    std::stable_sort(ordered.begin(), ordered.end(), [](const CKitPane* a, const CKitPane* b) {
        return std::make_tuple(a->m_side, a->m_group, a->m_order) < std::make_tuple(b->m_side, b->m_group, b->m_order);
    });
    QMainWindow* main = KitMainWindowOf(m_frame);
    CKitPane* previous = nullptr;
    for (CKitPane* pane : ordered) {
        // An auto-hidden pane stays out of the layout and gets its tab from UpdateStrips. A closed
        // one is plugged in but not shown, so it has a place to return to.
        if (pane->m_state == CKitPane::AutoHidden)
            continue;
        // For side, group and order 0 0 0, 0 0 1, 0 0 1 and 0 1 0, the first pane opens a column,
        // the second goes after it, the third becomes a tab with the second and the fourth opens
        // the next column.
        const bool sameColumn = previous && previous->m_side == pane->m_side && previous->m_group == pane->m_group;
        if (sameColumn && previous->m_order == pane->m_order && main) {
            // Put into the main window on its own first, then moved onto the previous pane as a
            // tab.
            Plug(pane);
            main->tabifyDockWidget(DockOf(previous), DockOf(pane));
        } else {
            Plug(pane, sameColumn ? previous : nullptr, true);
        }
        previous = pane;
    }
    // A second pass, because a dock's size depends on its neighbours and all of them must be in
    // the layout before any is sized. Contents are asked for just for docked panes; the others
    // wait until they are shown.
    for (CKitPane* pane : ordered) {
        if (pane->m_state == CKitPane::Docked) {
            EnsureContent(pane);
            pane->ShowWindow(SW_SHOWNA);
            SizeDock(pane);
        }
        pane->UpdateCaption();
    }
    RecalcLayout();
    return TRUE;
}

// Does nothing without an application object or a name; otherwise an earlier layout of that name
// is written over.
void CKitPaneManager::SaveLayout(LPCTSTR name) const
{
    if (CWinApp* app = AfxGetApp(); app && name)
        app->WriteProfileString(kLayoutSection, name, SaveLayoutString().GetString());
}

// FALSE without an application or a name, or when LoadLayoutString refuses the stored text; the
// panes then stay as they are.
BOOL CKitPaneManager::LoadLayout(LPCTSTR name)
{
    CWinApp* app = AfxGetApp();
    if (!app || !name)
        return FALSE;
    return LoadLayoutString(app->GetProfileString(kLayoutSection, name, u""));
}
