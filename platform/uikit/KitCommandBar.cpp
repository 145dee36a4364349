/*
 * Keeps a bar's controls as plain data and mirrors them into toolkit widgets. Setters on a control
 * call Changed, which copies its state to the widget through SyncControl and, where widths may
 * alter, refits the row and the frame. Rebuild throws the widgets away and makes them anew when
 * the set or type of controls changes. Clicks run the other way: widgets call RunCommand,
 * OpenPopup or NotifyComboChoice, which address the owner or frame window, and UpdateControls
 * brings the commands' states back into the controls. Layout computes rectangles of its own for
 * measuring, while GetRect prefers the place the toolkit gave a widget.
 */
#include "platform/uikit/KitCommandBar.h"

#include "platform/uikit/KitCommandBars.h"
#include "platform/uikit/KitMenuBar.h"
#include "platform/uikit/KitQt.h"
#include "platform/uikit/KitTheme.h"
#include "platform/windowing/CmdUI.h"
#include "platform/windowing/DropListStyle.h"
#include "platform/windowing/FrameWnd.h"
#include "platform/windowing/Menu.h"
#include "platform/windowing/PopupsQt.h"
#include "platform/windowing/Resources.h"
#include "platform/windowing/WindowApi.h"

#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QStyleOptionToolButton>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

namespace {

// The first two widths count only in the bar's own arithmetic in Layout and NaturalWidth. The
// third also sets the width of the real combo box in SyncControl.
const int kSeparator = 8;
const int kSplitArrow = 11;
const int kComboDefaultWidth = 80;

}  // namespace

// CKitControl --------------------------------------------------------------------------

CKitControl::CKitControl(int type, UINT id, const CString& caption) : m_type(type), m_id(id), m_caption(caption) {}

CKitControl::~CKitControl() = default;

// A control that is not yet in a bar has no parent and nothing to refresh; InsertControl catches
// up once it is in. A hosted bar skips the frame layout, because there the toolkit's main window
// places it.
void CKitControl::Changed(bool layout)
{
    if (!m_parent)
        return;
    m_parent->SyncControl(*this);
    if (layout)
        m_parent->FitRow();
    if (layout && m_parent->m_hWnd && m_parent->m_pCommandBars && !m_parent->m_hosted)
        m_parent->m_pCommandBars->RecalcFrameLayout();
}

void CKitControl::SetType(int type)
{
    if (m_type != type) {
        m_type = type;
        // The type decides which widget class stands for the control, and SyncControl cannot turn
        // a label into a button, so the widgets are made again.
        if (m_parent)
            m_parent->Rebuild();
        Changed(true);
    }
}

void CKitControl::SetCaption(const CString& caption)
{
    if (m_caption != caption) {
        m_caption = caption;
        // Only labels and pop-ups have a width that follows their caption, so other types are
        // refreshed without a new layout.
        Changed(m_type == kitControlLabel || m_type == kitControlPopup);
    }
}

void CKitControl::SetEnabled(BOOL enabled)
{
    // Reduced to TRUE or FALSE first, so that a value such as 2 does not look like a change.
    // Command updates call this repeatedly, and the comparison spares the widget when nothing is
    // new.
    enabled = enabled ? TRUE : FALSE;
    if (m_enabled != enabled) {
        m_enabled = enabled;
        Changed(false);
    }
}

void CKitControl::SetChecked(BOOL checked)
{
    checked = checked ? TRUE : FALSE;
    if (m_checked != checked) {
        m_checked = checked;
        Changed(false);
    }
}

void CKitControl::SetIconId(UINT id)
{
    m_iconId = id;
    Changed(false);
}

void CKitControl::SetWidth(int width)
{
    // Zero, also the result for negative input, means no fixed width: a button then takes the
    // standard size and a combo box its default of 80.
    m_width = std::max(0, width);
    Changed(true);
}

void CKitControl::SetCommandBar(std::unique_ptr<CKitCommandBar> bar)
{
    m_popupBar = std::move(bar);
}

int CKitControl::AddString(const CString& text)
{
    m_entries.push_back(text);
    Changed(false);
    return static_cast<int>(m_entries.size()) - 1;
}

void CKitControl::ResetContent()
{
    // The edit text is kept, so an editable box still shows it while the list is being filled
    // again.
    m_entries.clear();
    m_curSel = -1;
    Changed(false);
}

CString CKitControl::GetListText(int index) const
{
    return index >= 0 && index < GetCount() ? m_entries[static_cast<size_t>(index)] : CString();
}

void CKitControl::SetCurSel(int index)
{
    // An index out of range clears the selection and, through GetListText, the text: with three
    // entries, 5 gives -1 and an empty string.
    m_curSel = index >= 0 && index < GetCount() ? index : -1;
    m_editText = GetListText(m_curSel);
    Changed(false);
}

CString CKitControl::GetEditText() const
{
    return m_editText;
}

void CKitControl::SetEditText(const CString& text)
{
    m_editText = text;
    // The selection follows the text. With entries 50% and 100%, the text 75% leaves -1 and is
    // still shown by SyncControl; if an entry occurs twice, the last one is selected.
    m_curSel = -1;
    for (int i = 0; i < GetCount(); ++i) {
        if (m_entries[static_cast<size_t>(i)] == text)
            m_curSel = i;
    }
    Changed(false);
}

void CKitControl::Execute()
{
    if (!m_parent || !m_enabled)
        return;
    // A split button falls under the default case: executing it runs its own command, and its
    // palette opens only from the arrow.
    switch (m_type) {
    case kitControlLabel: return;
    case kitControlPopup:
    case kitControlButtonPopup: m_parent->OpenPopup(*this); return;
    case kitControlComboBox: m_parent->ChooseComboEntry(*this); return;
    default: m_parent->RunCommand(m_id); return;
    }
}

// The toolkit's widgets ---------------------------------------------------------------------

namespace {

// The palette that is open, for tests to find.
QPointer<QWidget> g_openPalette;

// What a palette drops from: below the button of a horizontal bar, and
// beside the button (from its top right corner) on a vertical one.
QRect PaletteAnchor(const CRect& button, bool beside)
{
    // Beside a button the anchor is a point without size. A button from 10 to 33 at top 5 gives
    // the point (33, 5), and one dropping below keeps the whole rectangle.
    return beside ? QRect(button.right, button.top, 0, 0) : QRect(button.left, button.top, button.Width(), button.Height());
}

CRect KitRect(const QRect& r)
{
    // Built from the width because QRect::right() lies one pixel inside: for x = 10 and width 23
    // it returns 32, while a CRect needs 33.
    return CRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
}

// A tool button of a bar. A pop-up control opens its palette on the press
// (the whole button, or for a split button only its arrow part), so a quick
// click on the arrow never runs the button's command.
class KitToolButton : public QToolButton {
public:
    KitToolButton(QWidget* parent, std::function<void()> open, std::function<void(bool)> hover)
        : QToolButton(parent), m_open(std::move(open)), m_hover(std::move(hover))
    {
    }
    bool m_split = false;
    bool m_instant = false;

protected:
    // The command's prompt shows in the status bar while the pointer is on the button.
    void enterEvent(QEnterEvent* event) override
    {
        m_hover(true);
        QToolButton::enterEvent(event);
    }
    void leaveEvent(QEvent* event) override
    {
        m_hover(false);
        QToolButton::leaveEvent(event);
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        // The press is handled here and not passed on, so the toolkit neither opens the button's
        // own empty menu nor sends a click that would run the command.
        if (event->button() == Qt::LeftButton && (m_instant || (m_split && OnArrow(event->position().toPoint())))) {
            setDown(true);
            // What opens may lead to a rebuild of the bar, which deletes this button. The guard
            // turns null then, and the button is not touched again.
            QPointer<KitToolButton> guard(this);
            m_open();
            if (guard)
                setDown(false);
            return;
        }
        QToolButton::mousePressEvent(event);
    }

private:
    bool OnArrow(const QPoint& point)
    {
        // The style is asked where the arrow part lies, so the test agrees with what is drawn
        // under the current style and scaling.
        QStyleOptionToolButton option;
        initStyleOption(&option);
        return style()->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButtonMenu, this).contains(point);
    }
    std::function<void()> m_open;
    std::function<void(bool)> m_hover;
};

// The zoom list and its kind: where nobody can answer a pop-up (tests) the
// list drops as a pop-up menu the tests' hook answers.
class KitComboBox : public QComboBox {
public:
    KitComboBox(QWidget* parent, std::function<bool()> askInstead) : QComboBox(parent), m_askInstead(std::move(askInstead))
    {
        VsOpenListBelow(this);
    }
    void showPopup() override
    {
        // A true answer means that the callback has already dealt with the choice, so the
        // toolkit's list stays closed.
        if (!m_askInstead())
            QComboBox::showPopup();
    }

private:
    std::function<bool()> m_askInstead;
};

LPCTSTR ToolBarClass()
{
    // The static makes the registration run once, on the first call; later calls return the same
    // class name.
    static LPCTSTR name = KitRegisterWidgetClass(u"VsKitToolBar", [](VsWindow& w, const CREATESTRUCT& cs, QWidget* parent) {
        auto* bar = new QToolBar(parent);
        bar->setWindowTitle(QString::fromUtf16(cs.lpszName ? cs.lpszName : u""));
        bar->setObjectName(QStringLiteral("KitBar%1").arg(w.id));
        bar->setIconSize(QSize(16, 16));
        // The connection outlives this function, so it holds the handle by value and not the
        // reference to the window record.
        const HWND hwnd = w.hwnd;
        QObject::connect(bar, &QToolBar::visibilityChanged, bar, [hwnd, bar](bool) {
            // The user hid or showed it (the frame's bar list); a floating
            // bar being re-made on another edge passes through hidden.
            if (!bar->isWindow() || bar->isVisible())
                KitNoteShown(hwnd, !bar->isHidden());
        });
        return static_cast<QWidget*>(bar);
    });
    return name;
}

LPCTSTR MenuBarClass()
{
    static LPCTSTR name = KitRegisterWidgetClass(u"VsKitMenuBar", [](VsWindow&, const CREATESTRUCT&, QWidget* parent) {
        QMenuBar* bar = KitNewMenuBar(parent);
        // Always inside the window: a desktop's global menu would take the mnemonics away.
        bar->setNativeMenuBar(false);
        return static_cast<QWidget*>(bar);
    });
    return name;
}

// Fills a menu from a menu of ours each time it opens: the frame first brings
// the items' states up to date (WM_INITMENUPOPUP), prompts follow the pointer
// (WM_MENUSELECT) and a chosen item is posted as a command.
void FillMenu(QMenu* menu, HMENU source, HWND owner, UINT index, const CKitCommandBars* bars)
{
    const CKitImageManager* images = bars ? bars->GetImageManager() : nullptr;
    if (!::IsMenu(source))
        return;
    if (owner)
        ::SendMessage(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(source), MAKELPARAM(index, FALSE));
    // The owner may have changed or destroyed the menu while handling WM_INITMENUPOPUP, so the
    // handle is tested again before it is read.
    if (!::IsMenu(source))
        return;
    // Clearing a menu removes its entries but not the submenus made as its children, which would
    // pile up at each opening. They are deleted later because one of them may still be in the
    // middle of a signal.
    for (QMenu* old : menu->findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
        old->deleteLater();
    menu->clear();
    // Counted only after WM_INITMENUPOPUP, since the owner may add or remove items in its handler.
    const int count = ::GetMenuItemCount(source);
    for (int i = 0; i < count; ++i) {
        // A pop-up's state carries its item count in the high byte: only the
        // low byte holds flags (a count of 8 would read as a separator).
        HMENU sub = ::GetSubMenu(source, i);
        const UINT state = ::GetMenuState(source, static_cast<UINT>(i), MF_BYPOSITION) & (sub ? 0xFFu : ~0u);
        if (state & MF_SEPARATOR) {
            menu->addSeparator();
            continue;
        }
        // Room for 255 characters and the terminator; a longer caption is cut by GetMenuString.
        char16_t text[256] = {};
        ::GetMenuString(source, static_cast<UINT>(i), text, 256, MF_BYPOSITION);
        const QString caption = QString::fromUtf16(text);
        if (sub) {
            QMenu* child = menu->addMenu(caption);
            child->setEnabled(!(state & (MF_GRAYED | MF_DISABLED)));
            // A submenu is filled only when it opens, so its items are asked for their state at
            // that moment. Its position i goes along as the index the owner receives in
            // WM_INITMENUPOPUP.
            QObject::connect(child, &QMenu::aboutToShow, child,
                             [=] { FillMenu(child, sub, owner, static_cast<UINT>(i), bars); });
            continue;
        }
        const UINT id = ::GetMenuItemID(source, i);
        QAction* action = menu->addAction(
            KitIconForCommand(id, images), bars ? KitToolkitText(bars->MenuItemCaption(id, CString(text))) : caption);
        action->setEnabled(!(state & (MF_GRAYED | MF_DISABLED)));
        // An item is checkable only while the source menu has it checked. Choosing an unchecked
        // one therefore does not tick it by itself; the mark comes from the source at the next
        // opening.
        action->setCheckable((state & MF_CHECKED) != 0);
        action->setChecked((state & MF_CHECKED) != 0);
        action->setIconVisibleInMenu(true);
        // The command the entry stands for, for whoever looks at the open menu.
        action->setData(QVariant(id));
        QObject::connect(action, &QAction::hovered, action, [=] {
            if (owner && ::IsWindow(owner))
                ::SendMessage(owner, WM_MENUSELECT, MAKEWPARAM(id, 0), reinterpret_cast<LPARAM>(source));
        });
        QObject::connect(action, &QAction::triggered, action, [=] {
            // Posted: the menu is closed before the command runs.
            if (owner && ::IsWindow(owner))
                ::PostMessage(owner, WM_COMMAND, MAKEWPARAM(id, 0), 0);
        });
    }
    VsGiveAccessKeys(menu);
}

}  // namespace

// CKitCommandBar ---------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CKitCommandBar, CControlBar)

BEGIN_MESSAGE_MAP(CKitCommandBar, CControlBar)
    ON_MESSAGE(WM_SIZEPARENT, &CKitCommandBar::OnSizeParent)
END_MESSAGE_MAP()

CKitCommandBar::CKitCommandBar()
{
    m_cxLeftBorder = 2;
    m_cxRightBorder = 2;
    m_cyTopBorder = 2;
    m_cyBottomBorder = 2;
}

CKitCommandBar::~CKitCommandBar()
{
    // The widgets go with the bar's window; the controls must not point at them.
    for (auto& control : m_controls) {
        control->m_action = control->m_separator = nullptr;
        control->m_widget = nullptr;
    }
    m_extension = nullptr;
}

// The title and the menu bar flag must be set before this call, as they choose the caption and the
// widget class here. Controls added before the window existed have no widgets yet, because Rebuild
// returns without a window, so it runs again now.
BOOL CKitCommandBar::CreateBar(CWnd* parent, UINT barId, DWORD style, UINT windowId)
{
    m_barId = barId;
    if (!KitCreateBarWindow(*this, parent, style, CBRS_ALIGN_TOP, windowId, m_title.GetString(),
                            m_isMenuBar ? MenuBarClass() : ToolBarClass()))
        return FALSE;
    Rebuild();
    return TRUE;
}

void CKitCommandBar::HostInFrame()
{
    QMainWindow* main = m_pCommandBars ? KitMainWindowOf(m_pCommandBars->GetSite()) : nullptr;
    QWidget* widget = KitWidgetOf(m_hWnd);
    if (!main || !widget)
        return;
    // From here on the main window is in charge: OverflowingBar finds no bar to fit, OnSizeParent
    // takes no room and Changed asks for no frame layout.
    m_hosted = true;
    // The frame's bar areas give a narrow bar the toolkit's own extension.
    for (auto& control : m_controls) {
        control->m_overflowed = false;
        ShowControlAction(*control);
    }
    if (m_extension)
        m_extension->setVisible(false);
    if (auto* menu = qobject_cast<QMenuBar*>(widget)) {
        main->setMenuBar(menu);
        return;
    }
    auto* bar = qobject_cast<QToolBar*>(widget);
    if (!bar)
        return;
    static const Qt::ToolBarArea areas[] = {Qt::TopToolBarArea, Qt::BottomToolBarArea, Qt::LeftToolBarArea,
                                            Qt::RightToolBarArea};
    // The table must follow the order of the positions from kitBarTop to kitBarRight. The clamp
    // keeps the index inside it, so a larger value docks on the right.
    const Qt::ToolBarArea area = areas[std::clamp(m_position, kitBarTop, kitBarRight)];
    // A new row of its side starts with a break.
    bool rowTaken = false;
    // Only bars hosted before this one count. The first on a side gets no break, and later ones
    // start a row of their own, so the order of the calls is the order of the rows.
    for (int i = 0; i < m_pCommandBars->GetCount(); ++i) {
        CKitCommandBar* other = m_pCommandBars->GetAt(i);
        if (other != this && other->m_hosted && !other->m_isMenuBar && other->m_position == m_position)
            rowTaken = true;
    }
    if (rowTaken)
        main->addToolBarBreak(area);
    main->addToolBar(area, bar);
}

BOOL CKitCommandBar::IsFloating() const
{
    QWidget* widget = KitWidgetOf(m_hWnd);
    auto* bar = qobject_cast<QToolBar*>(widget);
    return bar && bar->isFloating();
}

// On a menu bar a control becomes a menu that is filled when it opens; on a tool bar it becomes a
// label, combo box or button. Both paths leave m_action set, which is how the control is shown,
// hidden and later removed.
void CKitCommandBar::MakeControlWidget(CKitControl& control)
{
    QWidget* host = KitWidgetOf(m_hWnd);
    CKitControl* c = &control;
    if (auto* menuBar = qobject_cast<QMenuBar*>(host)) {
        auto* menu = new QMenu(KitToolkitText(control.GetCaption()), menuBar);
        // The position is fixed when the menu is made. It stays right because inserting a control
        // rebuilds the bar and makes all its menus again.
        const UINT index = static_cast<UINT>(std::find_if(m_controls.begin(), m_controls.end(),
                                                          [c](const auto& p) { return p.get() == c; }) -
                                             m_controls.begin());
        QObject::connect(menu, &QMenu::aboutToShow, menu, [this, c, menu, index] {
            // An open menu has the mouse: a window that held it hears that it lost it.
            ::ReleaseCapture();
            HWND owner = m_pCommandBars ? m_pCommandBars->GetSite()->m_hWnd : (GetOwner() ? GetOwner()->m_hWnd : nullptr);
            const CKitImageManager* images = m_pCommandBars ? m_pCommandBars->GetImageManager() : nullptr;
            // A real menu takes precedence over a pop-up bar when a control has both.
            if (c->GetMenu()) {
                FillMenu(menu, c->GetMenu(), owner, index, m_pCommandBars);
            } else if (CKitCommandBar* popup = c->GetCommandBar()) {
                // A pop-up bar on the menu bar: its commands as items.
                menu->clear();
                for (int i = 0; i < popup->GetControlCount(); ++i) {
                    const UINT id = popup->GetControl(i)->GetID();
                    if (!id)
                        continue;
                    QAction* action = menu->addAction(KitIconForCommand(id, images), KitToolkitText(CommandTip(id)));
                    QObject::connect(action, &QAction::triggered, action, [this, id] { RunCommand(id); });
                }
                VsGiveAccessKeys(menu);
            }
        });
        QObject::connect(menu, &QMenu::aboutToHide, menu, [this] {
            CWnd* site = m_pCommandBars ? m_pCommandBars->GetSite() : nullptr;
            // Flags of 0xFFFF with no menu are the Windows sign that the menu has closed, on which
            // a frame can take the prompt down.
            if (site && site->m_hWnd)
                site->SendMessage(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
        });
        control.m_action = menuBar->addMenu(menu);
        // A null widget tells SyncControl to put the caption and the enabled state on the action
        // instead.
        control.m_widget = nullptr;
        return;
    }
    auto* bar = qobject_cast<QToolBar*>(host);
    if (!bar)
        return;
    // No separator stands at the head of a bar. It is remembered with the control so that
    // ShowControlAction hides both together.
    if (control.GetBeginGroup() && bar->actions().size() > 0)
        control.m_separator = bar->addSeparator();
    switch (control.GetType()) {
    case kitControlLabel: {
        auto* label = new QLabel(KitToolkitText(control.GetCaption()), bar);
        control.m_widget = label;
        break;
    }
    case kitControlComboBox: {
        auto* combo = new KitComboBox(bar, [this, c] {
            if (!VsNobodyToAsk())
                return false;
            ChooseComboEntry(*c);
            return true;
        });
        combo->setEditable(control.GetDropDownStyle() != kitComboDropDownList);
        combo->setFocusPolicy(Qt::NoFocus);
        // QComboBox sends activated only when the user picks an entry, so the SetCurSel here,
        // which writes back to the box, does not come round again. The selection is stored before
        // the notification, so a handler reads the new one.
        QObject::connect(combo, qOverload<int>(&QComboBox::activated), combo, [this, c](int index) {
            c->SetCurSel(index);
            NotifyComboChoice(*c);
        });
        control.m_widget = combo;
        break;
    }
    default: {
        auto* button = new KitToolButton(
            bar, [this, c] { OpenPopup(*c); },
            [this, c](bool in) {
                CFrameWnd* frame = m_pCommandBars ? m_pCommandBars->GetSite() : GetParentFrame();
                if (!frame || !frame->m_hWnd)
                    return;
                if (in)
                    frame->SendMessage(WM_SETMESSAGESTRING, c->GetID());
                else
                    frame->SetMessageText(u"Ready");
            });
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        const int type = control.GetType();
        if (type == kitControlSplitButtonPopup || type == kitControlButtonPopup || type == kitControlPopup) {
            // The menu only marks the button as one that opens something; the
            // button opens the palette itself.
            button->setMenu(new QMenu(button));
            button->setPopupMode(type == kitControlSplitButtonPopup ? QToolButton::MenuButtonPopup
                                                                    : QToolButton::InstantPopup);
            // Exactly one of the two flags is set: a split button opens its palette from the arrow
            // alone, the other two types from the whole button.
            button->m_split = type == kitControlSplitButtonPopup;
            button->m_instant = !button->m_split;
        }
        // Pop-ups open on the press; the others run their command on the click.
        QObject::connect(button, &QToolButton::clicked, button, [this, c] {
            if (c->GetEnabled() && c->GetType() != kitControlPopup && c->GetType() != kitControlButtonPopup)
                RunCommand(c->GetID());
        });
        control.m_widget = button;
        break;
    }
    }
    // The tool bar's action takes ownership of the widget, which is why Rebuild deletes only the
    // action.
    control.m_action = bar->addWidget(control.m_widget);
}

// Does nothing while LoadToolBar is filling the bar or before the window exists; both LoadToolBar
// and CreateBar call it again at their end.
void CKitCommandBar::Rebuild()
{
    if (m_loading || !m_hWnd)
        return;
    QWidget* host = KitWidgetOf(m_hWnd);
    if (!host)
        return;
    for (auto& control : m_controls) {
        // Deleting the actions takes their widgets with them.
        delete control->m_separator;
        delete control->m_action;
        // Cleared at once because MakeControlWidget does not set all three for every type: a
        // control that begins no group would keep a pointer to its deleted separator.
        control->m_separator = control->m_action = nullptr;
        control->m_widget = nullptr;
    }
    delete m_extension;
    m_extension = nullptr;
    if (auto* menuBar = qobject_cast<QMenuBar*>(host)) {
        // The menus are children of the menu bar, so removing the entries alone would leave the
        // old ones alive.
        for (QMenu* menu : menuBar->findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
            delete menu;
        menuBar->clear();
    } else if (auto* bar = qobject_cast<QToolBar*>(host)) {
        bar->clear();
    }
    for (auto& control : m_controls) {
        MakeControlWidget(*control);
        SyncControl(*control);
    }
    // Made after the controls because addWidget appends: the extension button has to stand last in
    // the row. FitRow needs it in place to decide what goes behind it.
    MakeExtension();
    FitRow();
}

// Copies one way, from the control to its widget, and can be repeated at will. The widget's look
// is overwritten from the control here, so state kept only in the widget would be lost.
void CKitCommandBar::SyncControl(CKitControl& control)
{
    ShowControlAction(control);
    if (!control.m_widget) {
        if (control.m_action) {
            control.m_action->setText(KitToolkitText(control.GetCaption()));
            control.m_action->setEnabled(control.GetEnabled());
        }
        return;
    }
    QWidget* widget = control.m_widget;
    widget->setEnabled(control.GetEnabled());
    const int fixed = control.GetWidth();
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->setText(KitToolkitText(control.GetCaption()));
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        const QSignalBlocker quiet(combo);
        // Refilled only when the number of entries differs. A new list of the same length still
        // gets through, because ResetContent syncs at zero entries and AddString after each
        // addition.
        if (combo->count() != control.GetCount()) {
            combo->clear();
            for (int i = 0; i < control.GetCount(); ++i)
                combo->addItem(KitToolkitText(control.GetListText(i)));
        }
        // The index goes first: in an editable box it puts the entry's text into the edit line,
        // which would overwrite a text set before it.
        combo->setCurrentIndex(control.GetCurSel());
        // A text that is no entry (a zoom between the steps) shows as the
        // list's placeholder.
        if (combo->isEditable())
            combo->setEditText(KitToolkitText(control.GetEditText()));
        else if (control.GetCurSel() < 0)
            combo->setPlaceholderText(KitToolkitText(control.GetEditText()));
        combo->setFixedWidth(fixed > 0 ? fixed : kComboDefaultWidth);
    } else if (auto* button = qobject_cast<QToolButton*>(widget)) {
        const CKitImageManager* images = m_pCommandBars ? m_pCommandBars->GetImageManager() : nullptr;
        const QIcon icon = KitIconForCommand(control.GetIconId(), images);
        button->setIcon(icon);
        // A button with neither icon nor caption would be blank, so it falls back to the tip of
        // its command.
        CString caption = KitPlainCaption(control.GetCaption());
        if (icon.isNull() && caption.IsEmpty())
            caption = CommandTip(control.GetID());
        button->setText(KitToolkitText(caption));
        button->setToolButtonStyle(icon.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
        // Checkable only while checked, so a click cannot press an unchecked button in. That state
        // comes from the command's update handler through SetChecked.
        button->setCheckable(control.GetChecked() != FALSE);
        button->setChecked(control.GetChecked() != FALSE);
        const CString tip = m_pCommandBars ? m_pCommandBars->GetTipText(control.GetID()) : CommandTip(control.GetID());
        button->setToolTip((m_dwStyle & CBRS_TOOLTIPS) ? KitToolkitText(tip) : QString());
        if (fixed > 0)
            button->setFixedWidth(fixed);
    }
}

BOOL CKitCommandBar::LoadToolBar(UINT resourceId, CKitCommandBars* bars)
{
    // An unknown resource leaves the present controls untouched.
    const VsToolBarResource* resource = VsFindToolBar(resourceId);
    if (!resource)
        return FALSE;
    m_controls.clear();
    // InsertControl would otherwise rebuild all widgets after each item; with the flag set there
    // is a single Rebuild at the end.
    m_loading = true;
    bool group = false;
    // A separator is not a control but a mark on the next one. For separator, A, separator,
    // separator, B only B begins a group: A is at index 0, and the double separator counts once.
    for (UINT id : resource->items) {
        if (id == ID_SEPARATOR) {
            group = true;
            continue;
        }
        const int index = GetControlCount();
        std::unique_ptr<CKitControl> control;
        // The command bars may supply a control of their own for the id; if they return none, a
        // plain button is made.
        if (bars)
            control = bars->RequestControl(this, id, CString(), false, index, kitControlButton);
        if (!control)
            control = std::make_unique<CKitControl>(kitControlButton, id);
        control->m_beginGroup = group && index > 0;
        group = false;
        CKitControl* made = InsertControl(std::move(control));
        if (bars)
            bars->AnnounceControl(this, made);
    }
    // The icons must be known before Rebuild below, since SyncControl shows a button as text when
    // it finds no icon.
    if (bars)
        bars->GetImageManager()->SetIcons(resourceId);
    m_loading = false;
    Layout(32767, IsHorizontal());
    Rebuild();
    return TRUE;
}

CKitControl* CKitCommandBar::GetControl(int index) const
{
    return index >= 0 && index < GetControlCount() ? m_controls[static_cast<size_t>(index)].get() : nullptr;
}

CKitControl* CKitCommandBar::FindControl(UINT id) const
{
    for (const auto& control : m_controls) {
        if (control->GetID() == id)
            return control.get();
    }
    return nullptr;
}

CKitControl* CKitCommandBar::AddControl(int type, UINT id, const CString& caption, int before)
{
    return InsertControl(std::make_unique<CKitControl>(type, id, caption), before);
}

// The bar takes ownership. The returned pointer stays good while other controls are added, because
// the vector holds unique_ptrs and only those move.
CKitControl* CKitCommandBar::InsertControl(std::unique_ptr<CKitControl> control, int before)
{
    if (!control)
        return nullptr;
    control->m_parent = this;
    // A pop-up bar is not created by the frame, so it gets its access to the shared icons here.
    if (CKitCommandBar* popup = control->GetCommandBar())
        popup->m_pCommandBars = m_pCommandBars;
    CKitControl* raw = control.get();
    // A position that is negative or beyond the end appends.
    if (before < 0 || before > GetControlCount())
        m_controls.push_back(std::move(control));
    else
        m_controls.insert(m_controls.begin() + before, std::move(control));
    Layout(32767, IsHorizontal());
    Rebuild();
    raw->Changed(true);
    return raw;
}

// Counts only controls that are neither labels nor combo boxes, hidden ones included. For label,
// button, combo box, button, number 1 is index 3.
int CKitCommandBar::ButtonToIndex(int button) const
{
    int seen = 0;
    for (int i = 0; i < GetControlCount(); ++i) {
        const int type = m_controls[static_cast<size_t>(i)]->GetType();
        if (type == kitControlLabel || type == kitControlComboBox)
            continue;
        if (seen++ == button)
            return i;
    }
    return -1;
}

void CKitCommandBar::SetVisible(BOOL visible)
{
    if (!m_hWnd)
        return;
    ShowWindow(visible ? SW_SHOWNA : SW_HIDE);
    if (m_pCommandBars)
        m_pCommandBars->RecalcFrameLayout();
}

// Any pending toolkit layout is carried out first, because a widget just added or moved still has
// its old geometry. Without a usable widget, as for the entries of a menu bar, the rectangle
// computed by Layout is returned.
CRect CKitControl::GetRect() const
{
    // Where the toolkit put the control, in the bar's client coordinates.
    if (m_widget && m_parent && m_parent->m_hWnd) {
        if (QWidget* host = KitWidgetOf(m_parent->m_hWnd); host && host->layout())
            host->layout()->activate();
        if (!m_widget->geometry().isEmpty())
            return KitRect(m_widget->geometry());
    }
    return m_rect;
}

// Takes a strip for a whole dock row off the rectangle the frame passes round, then places the
// bars of that row side by side in it. Bars past kitBarRight go to the base class.
LRESULT CKitCommandBar::OnSizeParent(WPARAM wParam, LPARAM lParam)
{
    // In a kit frame the main window places its bars.
    if (m_hosted)
        return 0;
    // Bars that share a dock row are placed together by the first of them.
    if (m_pCommandBars && m_position <= kitBarRight) {
        auto* layout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
        if (!(GetStyle() & WS_VISIBLE))
            return 0;
        std::vector<CKitCommandBar*> row;
        for (int i = 0; i < m_pCommandBars->GetCount(); ++i) {
            CKitCommandBar* bar = m_pCommandBars->GetAt(i);
            if (bar->m_hWnd && (bar->GetStyle() & WS_VISIBLE) && bar->m_position == m_position && bar->m_row == m_row)
                row.push_back(bar);
        }
        // Every bar of the row gets this message, but only the first in the collection's order
        // acts, so the strip is taken once. The test must come before the sort, which may put
        // another bar in front.
        if (row.empty() || row.front() != this)
            return 0;
        // Stable, so bars with equal m_rowOrder keep the order of the collection.
        std::stable_sort(row.begin(), row.end(),
                         [](const CKitCommandBar* a, const CKitCommandBar* b) { return a->m_rowOrder < b->m_rowOrder; });
        const bool horz = m_position == kitBarTop || m_position == kitBarBottom;
        int thickness = 0;
        std::vector<CSize> sizes;
        for (CKitCommandBar* bar : row) {
            sizes.push_back(bar->CalcFixedLayout(FALSE, horz));
            thickness = std::max(thickness, static_cast<int>(horz ? sizes.back().cy : sizes.back().cx));
        }
        // The strip is as thick as the thickest bar. Two top bars 26 and 30 high under a rectangle
        // starting at 0 give a band from 0 to 30, and the rectangle left for the others starts at
        // 30.
        CRect band(layout->rect);
        switch (m_position) {
        case kitBarTop: band.bottom = band.top + thickness; layout->rect.top += thickness; break;
        case kitBarBottom: band.top = band.bottom - thickness; layout->rect.bottom -= thickness; break;
        case kitBarLeft: band.right = band.left + thickness; layout->rect.left += thickness; break;
        default: band.left = band.right - thickness; layout->rect.right -= thickness; break;
        }
        if (horz)
            layout->sizeTotal.cy += thickness;
        else
            layout->sizeTotal.cx += thickness;
        // Without hDWP the frame is only measuring: the rectangle and the total are already
        // adjusted, and no window may move.
        if (!layout->hDWP)
            return 0;
        int along = horz ? band.left : band.top;
        for (size_t i = 0; i < row.size(); ++i) {
            // The last bar of a row takes what is left of the band.
            CRect place = horz ? CRect(along, band.top, along + sizes[i].cx, band.bottom)
                               : CRect(band.left, along, band.right, along + sizes[i].cy);
            // In a band from 0 to 800 with bars 200 and 150 wide, the second spans 200 to 800. The
            // maximum keeps its natural size when the row is longer than the band.
            if (i + 1 == row.size()) {
                if (horz)
                    place.right = std::max(place.right, band.right);
                else
                    place.bottom = std::max(place.bottom, band.bottom);
            }
            row[i]->MoveWindow(&place);
            along += horz ? sizes[i].cx : sizes[i].cy;
        }
        return 0;
    }
    return CControlBar::OnSizeParent(wParam, lParam);
}

// Sent in the form of a button click, with the bar as the sending control. The call returns only
// when the owner has handled the command, which may include destroying this bar.
void CKitCommandBar::RunCommand(UINT id)
{
    if (id == 0)
        return;
    if (CWnd* owner = GetOwner())
        owner->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(m_hWnd));
}

void CKitCommandBar::OpenPopup(CKitControl& control)
{
    CRect anchor = control.GetRect();
    ClientToScreen(&anchor);
    CWnd* owner = GetOwner();
    // The choice can come after the bar is gone, so the handle is kept and tested with IsWindow
    // before this object is used again.
    const HWND self = m_hWnd;
    HMENU menu = control.GetMenu();
    CKitCommandBar* bar = control.GetCommandBar();
    if (VsNobodyToAsk() || !owner) {
        // The tests' hook answers a pop-up menu in place of the window.
        if (menu) {
            ::TrackPopupMenu(menu, TPM_LEFTALIGN, anchor.left, anchor.bottom, 0, owner ? owner->m_hWnd : nullptr,
                             nullptr);
        } else if (bar) {
            const UINT chosen = bar->TrackPopup(owner, anchor, !IsHorizontal());
            if (chosen && ::IsWindow(self))
                RunCommand(chosen);
        }
        return;
    }
    // The pop-up opens and the press returns; the choice arrives later.
    const HWND ownerWnd = owner->m_hWnd;
    if (menu) {
        // A menu keeps a menu's own ways.
        auto* popup = new QMenu;
        // Filled before it is placed, because the position is worked out from the menu's size.
        FillMenu(popup, menu, ownerWnd, 0, m_pCommandBars);
        QObject::connect(popup, &QMenu::aboutToHide, popup, [ownerWnd] {
            if (::IsWindow(ownerWnd))
                ::SendMessage(ownerWnd, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
        });
        // The menu has no parent, so closing it is what frees it.
        popup->setAttribute(Qt::WA_DeleteOnClose);
        popup->popup(VsPopupPosition(popup->sizeHint(), PaletteAnchor(anchor, !IsHorizontal() && !m_isMenuBar)));
        return;
    }
    if (!bar)
        return;
    // The palette shows the pop-up bar's controls, but the choice runs through this bar, so the
    // command goes to this bar's owner with this bar as the sender.
    QWidget* palette = bar->MakePalette(owner, [this, self](UINT id) {
        if (::IsWindow(self))
            RunCommand(id);
    });
    VsShowPopup(palette, PaletteAnchor(anchor, !IsHorizontal() && !m_isMenuBar));
}

void CKitCommandBar::ChooseComboEntry(CKitControl& control)
{
    // The list drops as a pop-up menu of the entries.
    HMENU menu = ::CreatePopupMenu();
    // Command ids are the index plus one, because TrackPopupMenu returns 0 when nothing was
    // chosen. The third entry, index 2, has id 3 and comes back as SetCurSel(2).
    for (int i = 0; i < control.GetCount(); ++i)
        ::AppendMenu(menu, MF_STRING | (i == control.GetCurSel() ? MF_CHECKED : 0), static_cast<UINT_PTR>(i + 1),
                     control.GetListText(i).GetString());
    CRect anchor(control.GetRect());
    ClientToScreen(&anchor);
    const UINT chosen = static_cast<UINT>(
        ::TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY, anchor.left, anchor.bottom, 0, m_hWnd, nullptr));
    ::DestroyMenu(menu);
    if (chosen == 0)
        return;
    control.SetCurSel(static_cast<int>(chosen) - 1);
    NotifyComboChoice(control);
}

void CKitCommandBar::NotifyComboChoice(CKitControl& control)
{
    CFrameWnd* frame = m_pCommandBars ? m_pCommandBars->GetSite() : GetParentFrame();
    if (!frame)
        return;
    NMKITCONTROL notify{};
    notify.hdr.hwndFrom = m_hWnd;
    notify.hdr.idFrom = control.GetID();
    notify.hdr.code = KITN_EXECUTE;
    notify.pControl = &control;
    LRESULT result = 0;
    AFX_NOTIFY extra{&result, &notify.hdr};
    // Routed directly through OnCmdMsg with the notification code and WM_NOTIFY packed together,
    // the form in which MFC looks up notify handlers. A handler can live anywhere on the frame's
    // command route.
    frame->OnCmdMsg(control.GetID(), static_cast<int>(MAKELONG(KITN_EXECUTE, WM_NOTIFY)), &extra, nullptr);
}

// Waits until the pop-up has closed and returns the chosen command without running it; 0 means
// that nothing was chosen.
UINT CKitCommandBar::TrackPopup(CWnd* owner, const CRect& anchor, BOOL beside)
{
    // Where nobody can answer a window (tests), the bar's commands are
    // offered as a pop-up menu, which the tests' hook answers.
    if (VsNobodyToAsk() || !owner) {
        HMENU menu = ::CreatePopupMenu();
        for (const auto& control : m_controls) {
            if (control->GetType() == kitControlLabel || control->GetID() == 0 || control->IsHidden())
                continue;
            CString caption = CommandTip(control->GetID());
            ::AppendMenu(menu, MF_STRING | (control->GetEnabled() ? 0 : MF_GRAYED), control->GetID(),
                         caption.GetString());
        }
        const UINT chosen = static_cast<UINT>(::TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY, anchor.left,
                                                               anchor.bottom, 0, owner ? owner->m_hWnd : nullptr,
                                                               nullptr));
        ::DestroyMenu(menu);
        return chosen;
    }
    UINT chosen = 0;
    QEventLoop loop;
    // The callback writes to a local by reference, which holds because this function stays in the
    // loop while the palette is open. The guarded pointer notices when the palette deletes itself
    // on closing.
    QPointer<QWidget> palette = MakePalette(owner, [&chosen](UINT id) { chosen = id; });
    VsShowPopup(palette, PaletteAnchor(anchor, beside), [&loop] { loop.quit(); });
    // The loop runs only if the palette really is on the screen, since otherwise no closing would
    // end it. Asking it to quit does not cut the click handler short, so the id is stored before
    // exec returns.
    if (palette && palette->isVisible())
        loop.exec();
    return chosen;
}

// Builds the window but leaves showing it to the caller; it deletes itself when closed. The owner
// must not be null, which both callers ensure by taking their other branch first.
QWidget* CKitCommandBar::MakePalette(CWnd* owner, std::function<void(UINT)> chosen)
{
    m_position = kitBarPopup;
    // The states are brought up to date before the buttons are made, because each button copies
    // them once and does not follow later changes.
    if (CFrameWnd* frame = owner->IsFrameWnd() ? static_cast<CFrameWnd*>(owner) : owner->GetParentFrame())
        UpdateControls(frame, TRUE);
    // A palette of tool buttons in a pop-up of the pop-up helper: it stays on
    // the work area, takes the keys, and Escape or a click outside closes it.
    auto* palette = new QFrame(nullptr, Qt::Popup);
    palette->setAttribute(Qt::WA_DeleteOnClose);
    palette->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    palette->setWindowTitle(KitToolkitText(m_title));
    auto* layout = new QGridLayout(palette);
    layout->setContentsMargins(3, 3, 3, 3);
    layout->setSpacing(0);
    const CKitImageManager* images = m_pCommandBars ? m_pCommandBars->GetImageManager() : nullptr;
    int cell = 0;
    // Without m_columns all the tools stand in one row.
    const int columns = m_columns > 0 ? m_columns : std::max(1, GetControlCount());
    QToolButton* focus = nullptr;
    for (const auto& control : m_controls) {
        if (control->GetType() == kitControlLabel || control->GetID() == 0 || control->IsHidden())
            continue;
        auto* button = new QToolButton(palette);
        const UINT id = control->GetID();
        const QIcon icon = KitIconForCommand(control->GetIconId(), images);
        button->setIcon(icon);
        button->setText(KitToolkitText(CommandTip(id)));
        button->setToolButtonStyle(icon.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
        button->setToolTip(KitToolkitText(CommandTip(id)));
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::StrongFocus);
        button->setEnabled(control->GetEnabled() != FALSE);
        button->setCheckable(control->GetChecked() != FALSE);
        button->setChecked(control->GetChecked() != FALSE);
        button->setIconSize(QSize(16, 16));
        button->setMinimumSize(KitScaleFromDpi(23), KitScaleFromDpi(22));
        // The palette goes before the command runs, so a window the command
        // opens is not opened under the pop-up.
        QObject::connect(button, &QToolButton::clicked, palette, [palette, chosen, id] {
            palette->close();
            chosen(id);
        });
        // Picks the first enabled button, but a checked one replaces an unchecked one. With A
        // plain and B and C checked, the focus ends on B.
        if (button->isEnabled() && (!focus || (button->isChecked() && !focus->isChecked())))
            focus = button;
        // Skipped controls use no cell, so the grid has no holes. With three columns the fifth
        // button, cell 4, lands in row 1, column 1.
        layout->addWidget(button, cell / columns, cell % columns);
        ++cell;
    }
    // The keys start on the tool in use, or on the first one.
    if (focus)
        focus->setFocus(Qt::PopupFocusReason);
    // A guarded pointer that turns null when the palette is deleted, so IsPaletteOpen can be asked
    // at any time.
    g_openPalette = palette;
    return palette;
}

BOOL CKitCommandBar::IsPaletteOpen()
{
    return g_openPalette && g_openPalette->isVisible();
}

CRect CKitCommandBar::GetOpenPaletteRect()
{
    if (!IsPaletteOpen())
        return CRect(0, 0, 0, 0);
    const QRect r = g_openPalette->frameGeometry();
    return KitRect(r);
}

void CKitCommandBar::SetButtonSize(CSize size)
{
    m_buttonSize = CSize(std::max(1L, static_cast<long>(size.cx)), std::max(1L, static_cast<long>(size.cy)));
    Layout(32767, IsHorizontal());
}

// A command's string holds the status bar prompt, a line break and the tip, and the part after the
// break is wanted: "Opens a file\nOpen" gives "Open". Without a break the whole string serves, and
// an unknown id gives an empty one.
CString CKitCommandBar::CommandTip(UINT id)
{
    bool found = false;
    const CString text = VsLoadString(id, &found);
    const int lineBreak = text.Find(u'\n');
    if (!found)
        return CString();
    return lineBreak >= 0 ? text.Mid(lineBreak + 1) : text;
}

// The length a control takes along a horizontal bar in Layout's reckoning. With buttons 23 wide, a
// split button counts 23 + 11 = 34 and a button pop-up 29.
int CKitCommandBar::NaturalWidth(const CKitControl& control, bool horz) const
{
    switch (control.GetType()) {
    case kitControlLabel: return KitTextExtent(control.GetCaption()).cx + 4;
    case kitControlComboBox: return control.GetWidth() > 0 ? control.GetWidth() : kComboDefaultWidth;
    case kitControlPopup:
        if (!control.GetCaption().IsEmpty() && !(m_pCommandBars && m_pCommandBars->GetImageManager()->GetIcon(control.GetIconId())))
            return KitTextExtent(KitPlainCaption(control.GetCaption())).cx + 14;
        return m_buttonSize.cx + (horz ? 0 : 0);
    case kitControlSplitButtonPopup: return m_buttonSize.cx + kSplitArrow;
    case kitControlButtonPopup: return m_buttonSize.cx + 6;
    default: return control.GetWidth() > 0 ? control.GetWidth() : m_buttonSize.cx;
    }
}

// Only assigns m_rect and moves no widget. CalcDynamicLayout reads the bar's size from these
// rectangles, and callers pass 32767 as the length to get one unbroken row.
void CKitCommandBar::Layout(int length, bool horz)
{
    // The huge rectangle is there only to learn the left and top insets; its far edges are not
    // used.
    CRect inside(0, 0, 32767, 32767);
    CalcInsideRect(inside, horz);
    if (m_columns > 0) {
        // A pop-up grid: m_columns cells per row.
        int column = 0, x = inside.left, y = inside.top;
        for (auto& control : m_controls) {
            // A hidden control gets an empty rectangle at the current place and uses up no cell.
            if (control->IsHidden()) {
                control->m_rect = CRect(x, y, x, y);
                continue;
            }
            control->m_rect = CRect(x, y, x + m_buttonSize.cx, y + m_buttonSize.cy);
            if (++column == m_columns) {
                column = 0;
                x = inside.left;
                y += m_buttonSize.cy;
            } else {
                x += m_buttonSize.cx;
            }
        }
        return;
    }
    const int limit = std::max(length, 1);
    int x = inside.left, y = inside.top;
    for (auto& control : m_controls) {
        if (control->IsHidden()) {
            control->m_rect = CRect(x, y, x, y);
            continue;
        }
        const int along = NaturalWidth(*control, horz);
        if (horz) {
            if (control->GetBeginGroup() && x > inside.left)
                x += kSeparator;
            // With length 100, a right border of 2 and buttons 23 wide starting at 2, four end at
            // 94 and the fifth would reach 117, past 98, so it wraps. A control at the start of a
            // row does not wrap, however wide it is.
            if (x > inside.left && x + along > limit - m_cxRightBorder) {
                x = inside.left;
                y += m_buttonSize.cy;
            }
            control->m_rect = CRect(x, y, x + along, y + m_buttonSize.cy);
            x += along;
        } else {
            // A vertical bar is a single column, so the length plays no part here.
            if (control->GetBeginGroup() && y > inside.top)
                y += kSeparator;
            const int cx = std::max(along, static_cast<int>(m_buttonSize.cx));
            control->m_rect = CRect(x, y, x + cx, y + m_buttonSize.cy);
            y += m_buttonSize.cy;
        }
    }
}

// Lays the controls out for the requested direction and takes the far corner of their rectangles
// plus the borders as the size.
CSize CKitCommandBar::CalcDynamicLayout(int length, DWORD mode)
{
    const bool horz = (mode & (LM_HORZ | LM_HORZDOCK)) != 0;
    // A bar outside the main window shows one row whatever its length (what
    // does not fit goes behind its extension): the room it takes is that
    // row's, never the rows its controls would wrap into.
    const bool oneRow = horz && OverflowingBar();
    Layout(horz && !oneRow ? length : 32767, horz);
    int right = 0, bottom = 0;
    for (const auto& control : m_controls) {
        right = std::max(right, static_cast<int>(control->m_rect.right));
        bottom = std::max(bottom, static_cast<int>(control->m_rect.bottom));
    }
    // A bar without controls still measures one button in height, so it does not collapse.
    if (m_controls.empty()) {
        right = m_cxLeftBorder;
        bottom = m_cyTopBorder + m_buttonSize.cy;
    }
    CSize size(right + m_cxRightBorder, bottom + m_cyBottomBorder);
    if (oneRow) {
        // The bar takes no more than the offered length, as the rest goes behind the extension: a
        // row of 400 offered 250 reports 250. Its height is at least what the toolkit needs for a
        // row.
        size.cx = std::min(size.cx, std::max(length, 1));
        size.cy = std::max(size.cy, GetRowSize().cy);
    }
    // A width set for the bar overrides whatever was computed.
    if (m_barWidth > 0)
        size.cx = m_barWidth;
    // Without LM_COMMIT the caller was only measuring, so the rectangles are put back to the bar's
    // present direction.
    if (!(mode & LM_COMMIT))
        Layout(32767, IsHorizontal());
    return size;
}

CSize CKitCommandBar::GetRowSize() const
{
    auto* bar = m_hWnd ? qobject_cast<QToolBar*>(KitWidgetOf(m_hWnd)) : nullptr;
    if (!bar)
        return CSize();
    if (bar->layout())
        bar->layout()->activate();
    const QSize hint = bar->sizeHint();
    return CSize(hint.width(), hint.height());
}

CSize CKitCommandBar::CalcFixedLayout(BOOL stretch, BOOL horz)
{
    // LM_COMMIT keeps the rectangles just computed, where a mere measurement would restore the old
    // ones.
    const CSize size = CalcDynamicLayout(32767, (horz ? LM_HORZ : 0) | LM_COMMIT);
    if (stretch)
        return horz ? CSize(32767, size.cy) : CSize(size.cx, 32767);
    return size;
}

void CKitCommandBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler)
{
    UpdateControls(target, disableIfNoHandler);
}

namespace {

// Stands between a command's update handler and a control: what the handler sets here goes to the
// control's setters, which refresh the widget only on a change.
class CKitControlCmdUI : public CCmdUI {
public:
    CKitControl* control = nullptr;
    void Enable(BOOL on) override
    {
        // Tells DoUpdate that the handler has decided, so that it does not enable or grey the
        // control again by whether a handler exists.
        m_bEnableChanged = TRUE;
        control->SetEnabled(on);
    }
    // Only 1 counts as checked; the undetermined state 2 shows as unchecked.
    void SetCheck(int check) override { control->SetChecked(check == 1); }
    void SetRadio(BOOL on) override { control->SetChecked(on); }
    void SetText(LPCTSTR text) override
    {
        if (control->GetType() == kitControlComboBox)
            control->SetEditText(text ? text : u"");
        else
            control->SetCaption(text ? text : u"");
    }
};

}  // namespace

// The number of controls is read once before the loop, so an update handler must not remove
// controls from this bar.
void CKitCommandBar::UpdateControls(CCmdTarget* target, BOOL disableIfNoHandler)
{
    CKitControlCmdUI state;
    state.m_pOther = this;
    state.m_nIndexMax = static_cast<UINT>(GetControlCount());
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        CKitControl* control = m_controls[state.m_nIndex].get();
        // Pop-ups of the menu bar and labels have no command of their own.
        if (control->GetType() == kitControlLabel || control->GetID() == 0)
            continue;
        state.control = control;
        state.m_nID = control->GetID();
        state.DoUpdate(target, disableIfNoHandler);
    }
}

// Takes client coordinates and returns an index into the controls, or -1 for a gap, a label or a
// hidden control.
int CKitCommandBar::HitTest(POINT point) const
{
    for (int i = 0; i < GetControlCount(); ++i) {
        const CKitControl& c = *m_controls[static_cast<size_t>(i)];
        if (!c.IsHidden() && c.GetType() != kitControlLabel && c.GetRect().PtInRect(point))
            return i;
    }
    return -1;
}

