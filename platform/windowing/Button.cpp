/*
 * Implements the system's button class on Qt widgets. ButtonClass::CreateWidget picks a widget
 * from the type bits of the style, and ButtonClass::Proc answers the button messages by reading or
 * changing that widget. CButton's methods mostly just send those messages, so state lives in the
 * widget and its VsWindow and not in the CButton object. A click goes from Qt's signal to
 * OnClicked, which corrects the check state by button type and then notifies the parent. The
 * functions at the end put access key marks on captions and group titles.
 */
#include "platform/windowing/Button.h"

#include "platform/windowing/AccessKeys.h"
#include "platform/windowing/ControlCore.h"
#include "platform/windowing/SystemMetrics.h"
#include "platform/windowing/WindowApi.h"
#include "platform/windowing/WindowWidgets.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>

namespace {

// A check box or radio button whose edge stays visible on a dark palette,
// where a style may draw it a shade off the window colour: the edge is drawn
// again halfway between the window and text colours.
template <class Base, QStyle::SubElement indicator>
class EdgedIndicator : public Base {
public:
    EdgedIndicator(const QString& text, QWidget* parent) : Base(text, parent) {}

protected:
    // The base class paints first, since the new edge must lie on top of its indicator.
    void paintEvent(QPaintEvent* event) override
    {
        Base::paintEvent(event);
        const QColor ground = this->palette().color(QPalette::Window);
        // On a light ground the style's own edge is left as it is.
        if (ground.lightness() >= 128) return;
        QStyleOptionButton option;
        this->initStyleOption(&option);
        // The half pixel inset puts the one pixel pen on pixel centres, so straight edges stay
        // crisp and inside the indicator.
        const QRectF box =
            QRectF(this->style()->subElementRect(indicator, &option, this)).adjusted(0.5, 0.5, -0.5, -0.5);
        const QColor text =
            this->palette().color(this->isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing, true);
        // The mean of each channel: a window channel of 40 and a text channel of 240 give 140.
        painter.setPen(QPen(QColor((ground.red() + text.red()) / 2, (ground.green() + text.green()) / 2,
                                   (ground.blue() + text.blue()) / 2),
                            1.0));
        painter.setBrush(Qt::NoBrush);
        if (indicator == QStyle::SE_RadioButtonIndicator)
            painter.drawEllipse(box);
        else
            painter.drawRoundedRect(box, 1.5, 1.5);
    }
};
using EdgedCheckBox = EdgedIndicator<QCheckBox, QStyle::SE_CheckBoxIndicator>;
using EdgedRadioButton = EdgedIndicator<QRadioButton, QStyle::SE_RadioButtonIndicator>;

// Holds only the handle of the picture. Nothing here deletes the bitmap; it stays the caller's.
struct ButtonState : VsControlState {
    HBITMAP bitmap = nullptr;
};

// The button types are numbers and not flags, so they are compared whole after masking. A test of
// single bits would mix them up.
DWORD TypeOf(const VsWindow& w)
{
    return w.style & BS_TYPEMASK;
}

bool IsCheckType(DWORD type)
{
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE;
}

bool IsRadioType(DWORD type)
{
    return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

// Owner-drawn buttons are left out; callers that treat them like push buttons add BS_OWNERDRAW
// themselves.
bool IsPushType(DWORD type)
{
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_PUSHBOX || type == BS_USERBUTTON;
}

// A push button of a picture shows no text: its text is the tip.
void ShowText(QAbstractButton& button, DWORD style, const QString& text)
{
    // A check box or radio button with BS_PUSHLIKE is a QPushButton too, so with a picture style
    // it also moves its text to the tip.
    if (qobject_cast<QPushButton*>(&button) && (style & (BS_BITMAP | BS_ICON))) {
        button.setText(QString());
        button.setToolTip(text);
    } else {
        button.setText(text);
    }
}

// An owner-drawn button: the parent draws it for each state.
class OwnerDrawnButton : public QAbstractButton {
public:
    // Keeps the handle and not a VsWindow pointer, so that each paint looks the window up afresh
    // and draws nothing once it is gone.
    OwnerDrawnButton(HWND hwnd, QWidget* parent) : QAbstractButton(parent), m_hwnd(hwnd) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        VsWindow* w = VsFindWindow(m_hwnd);
        if (!w)
            return;
        // Under what the owner draws, the face its parent shows, as on the system.
        QImage image = VsOwnerItemImage(size(), this, VsSysColor(COLOR_BTNFACE));
        UINT state = 0;
        if (isDown())
            state |= ODS_SELECTED;
        if (hasFocus())
            state |= ODS_FOCUS;
        if (!isEnabled())
            state |= ODS_DISABLED;
        // The owner draws into the image, which is copied to the widget in one go afterwards.
        VsDrawOwnerItem(*w, ODT_BUTTON, 0, state, 0, image);
        QPainter(this).drawImage(0, 0, image);
    }

private:
    HWND m_hwnd;
};

// Only a QCheckBox can report the third state; radio buttons and push-like buttons are either
// checked or not.
int CheckOf(const QAbstractButton* button)
{
    if (auto* box = qobject_cast<const QCheckBox*>(button)) {
        switch (box->checkState()) {
        case Qt::Checked:
            return BST_CHECKED;
        case Qt::PartiallyChecked:
            return BST_INDETERMINATE;
        default:
            return BST_UNCHECKED;
        }
    }
    return button->isChecked() ? BST_CHECKED : BST_UNCHECKED;
}

void SetCheckOf(VsWindow& w, int check)
{
    auto* button = qobject_cast<QAbstractButton*>(w.outer.data());
    if (!button || !button->isCheckable())
        return;
    VsProgrammatic quiet(w);
    // For a check box, any value other than 0 and BST_INDETERMINATE counts as checked. The other
    // buttons have no third state, so BST_INDETERMINATE checks them.
    if (auto* box = qobject_cast<QCheckBox*>(button))
        box->setCheckState(check == BST_INDETERMINATE ? Qt::PartiallyChecked : check ? Qt::Checked : Qt::Unchecked);
    else
        button->setChecked(check != BST_UNCHECKED);
}

// An automatic radio button clears the others of its group (up to WS_GROUP).
void CheckInGroup(HWND hwnd)
{
    // Works on the siblings in window order. Given A (WS_GROUP), B, C (WS_GROUP) and D, a click on
    // B walks back to A, clears A, checks B and stops at C.
    const HWND parent = GetParent(hwnd);
    std::vector<HWND> all;
    for (HWND h = GetWindow(parent, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
        all.push_back(h);
    auto at = std::find(all.begin(), all.end(), hwnd);
    if (at == all.end())
        return;
    size_t first = static_cast<size_t>(at - all.begin());
    auto styleOf = [](HWND h) { return static_cast<DWORD>(GetWindowLongPtr(h, GWL_STYLE)); };
    // The test includes the clicked button itself: if it carries WS_GROUP, it is the first of its
    // group. Without such a style the group starts at the first child.
    while (first > 0 && !(styleOf(all[first]) & WS_GROUP))
        --first;
    for (size_t i = first; i < all.size(); ++i) {
        if (i > first && (styleOf(all[i]) & WS_GROUP))
            break;
        // Asking for the dialog code skips other controls inside the group. The clicked button is
        // set as well, because Qt toggles a checkable button on each click and would turn an
        // already checked radio button off.
        if (SendMessage(all[i], WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)
            SendMessage(all[i], BM_SETCHECK, all[i] == hwnd ? BST_CHECKED : BST_UNCHECKED, 0);
    }
}

// Runs after Qt has already changed the check state. Buttons that are not automatic get the state
// from before the click back, so the parent's handler sees the old state and can set a new one.
void OnClicked(HWND hwnd, int before)
{
    VsWindow* w = VsFindWindow(hwnd);
    if (!w || w->programmatic)
        return;
    const DWORD type = TypeOf(*w);
    if (type == BS_AUTORADIOBUTTON) {
        CheckInGroup(hwnd);
    } else if (type == BS_RADIOBUTTON || type == BS_CHECKBOX || type == BS_3STATE) {
        // The program decides the state of a button that is not automatic.
        SetCheckOf(*w, before);
    }
    // The window is looked up again because the messages sent above can run handlers that destroy
    // it. The state is settled before the parent hears of the click.
    if (VsWindow* still = VsFindWindow(hwnd))
        VsNotifyParent(*still, BN_CLICKED);
}

class ButtonClass : public VsWindowClass {
public:
    ButtonClass() : VsWindowClass(CString(WC_BUTTON)) {}
    bool IsNative() const override { return true; }
    UINT CtlColorMessage(const VsWindow& w) const override
    {
        // Check boxes, radio buttons and group boxes ask for their colours as static controls do,
        // since they lie on the parent's background.
        const DWORD type = TypeOf(w);
        return IsPushType(type) || type == BS_OWNERDRAW ? WM_CTLCOLORBTN : WM_CTLCOLORSTATIC;
    }
    CWnd* NewObject() const override { return new CButton; }

    QWidget* CreateWidget(VsWindow& w, const CREATESTRUCT& cs, QWidget* parent) const override
    {
        const DWORD type = static_cast<DWORD>(cs.style) & BS_TYPEMASK;
        const QString text = VsQ(cs.lpszName ? CString(cs.lpszName) : CString());
        // Made before the early return for group boxes, because Proc uses this state for the image
        // messages without testing for null.
        w.control = std::make_unique<ButtonState>();
        QAbstractButton* button = nullptr;
        // A QGroupBox is not a QAbstractButton, so it leaves here without the click connections,
        // and Proc sees a null button for it.
        if (type == BS_GROUPBOX) {
            auto* group = new QGroupBox(VsWithoutMnemonics(CString(cs.lpszName)), parent);
            // A group box only frames its neighbours; they take the clicks.
            group->setAttribute(Qt::WA_TransparentForMouseEvents);
            group->setFocusPolicy(Qt::NoFocus);
            return group;
        }
        if (type == BS_OWNERDRAW) {
            button = new OwnerDrawnButton(w.hwnd, parent);
        } else if (IsCheckType(type) && !(cs.style & BS_PUSHLIKE)) {
            // With BS_PUSHLIKE, check boxes and radio buttons skip these branches and become
            // checkable push buttons below.
            auto* box = new EdgedCheckBox(text, parent);
            box->setTristate(type == BS_3STATE || type == BS_AUTO3STATE);
            button = box;
        } else if (IsRadioType(type) && !(cs.style & BS_PUSHLIKE)) {
            auto* radio = new EdgedRadioButton(text, parent);
            // Qt's own exclusion covers all radio buttons of one parent and knows nothing of
            // WS_GROUP, so it is turned off and CheckInGroup does the work.
            radio->setAutoExclusive(false);
            button = radio;
        } else {
            auto* push = new QPushButton(parent);
            ShowText(*push, static_cast<DWORD>(cs.style), text);
            // Otherwise Qt could make a button in a dialog the default one when it takes the
            // focus; here only BS_DEFPUSHBUTTON decides.
            push->setAutoDefault(false);
            push->setDefault(type == BS_DEFPUSHBUTTON);
            push->setCheckable(IsCheckType(type) || IsRadioType(type));
            button = push;
        }
        // Makes Qt report mouse moves with no button held down too.
        button->setMouseTracking(true);
        const HWND hwnd = w.hwnd;
        // The state before the click, for buttons whose state the program sets.
        QObject::connect(button, &QAbstractButton::pressed, button, [button] { button->setProperty("vsBefore", CheckOf(button)); });
        // Qt emits pressed before it toggles the button and clicked after, so the stored value is
        // the old state. The handle is captured, not the VsWindow, which may be gone by then.
        QObject::connect(button, &QAbstractButton::clicked, button, [hwnd, button] {
            OnClicked(hwnd, button->property("vsBefore").toInt());
        });
        return button;
    }

    LRESULT Proc(VsWindow& w, UINT message, WPARAM wParam, LPARAM lParam) const override
    {
        // Null for a group box or when the widget is gone, so each case below tests it.
        auto* button = qobject_cast<QAbstractButton*>(w.outer.data());
        const DWORD type = TypeOf(w);
        switch (message) {
        case BM_GETCHECK:
            return button && button->isCheckable() ? CheckOf(button) : BST_UNCHECKED;
        case BM_SETCHECK:
            SetCheckOf(w, static_cast<int>(wParam));
            return 0;
        case BM_GETSTATE:
            if (!button)
                return 0;
            // The bits combine: a checked button that is held down and has the focus gives 1 | 4 |
            // 8 = 13.
            return (button->isCheckable() ? CheckOf(button) : 0) | (button->isDown() ? BST_PUSHED : 0) |
                   (button->hasFocus() ? BST_FOCUS : 0);
        case BM_SETSTATE:
            if (button)
                button->setDown(wParam != 0);
            return 0;
        case BM_SETSTYLE:
            // Only the low word, which holds the button styles, is replaced; the window styles
            // above it stay. A style of 0x50010000 with wParam 1 becomes 0x50010001. TypeOf must
            // see the new style before the default mark is set from it.
            w.style = (w.style & ~0xFFFFu) | (static_cast<DWORD>(wParam) & 0xFFFFu);
            if (auto* push = qobject_cast<QPushButton*>(button))
                push->setDefault(TypeOf(w) == BS_DEFPUSHBUTTON);
            return 0;
        case BM_CLICK:
            // Goes through Qt's click, so the state change and the parent's notification are the
            // same as for a click of the mouse. A disabled button ignores the message.
            if (button && button->isEnabled()) {
                button->setProperty("vsBefore", CheckOf(button));
                button->click();
            }
            return 0;
        case BM_SETIMAGE: {
            auto* state = w.State<ButtonState>();
            // The handle held before goes back to the sender, null the first time, so that it can
            // free a bitmap it no longer needs.
            const HBITMAP old = state->bitmap;
            if (wParam == IMAGE_BITMAP) {
                state->bitmap = reinterpret_cast<HBITMAP>(lParam);
                if (button) {
                    const QPixmap pixmap = VsPixmapOfBitmap(state->bitmap);
                    button->setIcon(QIcon(pixmap));
                    button->setIconSize(pixmap.size());
                }
            }
            return reinterpret_cast<LRESULT>(old);
        }
        case BM_GETIMAGE:
            return wParam == IMAGE_BITMAP ? reinterpret_cast<LRESULT>(w.State<ButtonState>()->bitmap) : 0;
        case WM_SETTEXT:
            // The full text is kept in the window even when a picture button shows none. A null
            // lParam empties it.
            w.text = lParam ? CString(reinterpret_cast<LPCTSTR>(lParam)) : CString();
            if (auto* group = qobject_cast<QGroupBox*>(w.outer.data()))
                group->setTitle(VsWithoutMnemonics(w.text));
            else if (button)
                ShowText(*button, w.style, VsQ(w.text));
            return TRUE;
        // CheckInGroup finds radio buttons by the DLGC_RADIOBUTTON answer. It follows from the
        // style, so push-like radio buttons are found as well.
        case WM_GETDLGCODE:
            if (type == BS_GROUPBOX)
                return DLGC_STATIC;
            if (IsRadioType(type))
                return DLGC_BUTTON | DLGC_RADIOBUTTON;
            if (IsPushType(type) || type == BS_OWNERDRAW)
                return DLGC_BUTTON | (type == BS_DEFPUSHBUTTON ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
            return DLGC_BUTTON;
        case WM_LBUTTONDBLCLK:
            // Radio and owner-drawn buttons report double clicks without being asked; the others
            // need BS_NOTIFY.
            if (IsRadioType(type) || type == BS_OWNERDRAW || (w.style & BS_NOTIFY))
                VsNotifyParent(w, BN_DOUBLECLICKED);
            return VsGenericProc(w, message, wParam, lParam);
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            if (w.style & BS_NOTIFY)
                VsNotifyParent(w, message == WM_SETFOCUS ? BN_SETFOCUS : BN_KILLFOCUS);
            return 0;
        default:
            return VsGenericProc(w, message, wParam, lParam);
        }
    }
};

const VsClassRegistration<ButtonClass> g_registration;

}  // namespace

IMPLEMENT_DYNAMIC(CButton, CWnd)

BOOL CButton::Create(LPCTSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT nID)
{
    return CWnd::Create(WC_BUTTON, caption, style, rect, parent, nID);
}

int CButton::GetCheck() const
{
    return static_cast<int>(SendMessage(BM_GETCHECK));
}

void CButton::SetCheck(int check)
{
    SendMessage(BM_SETCHECK, static_cast<WPARAM>(check));
}

UINT CButton::GetState() const
{
    return static_cast<UINT>(SendMessage(BM_GETSTATE));
}

UINT CButton::GetButtonStyle() const
{
    // The low word is the part that BM_SETSTYLE replaces, so a value read here can be passed to
    // SetButtonStyle.
    return GetStyle() & 0xFFFFu;
}

void CButton::SetButtonStyle(UINT style, BOOL redraw)
{
    SendMessage(BM_SETSTYLE, style, redraw);
}

HBITMAP CButton::SetBitmap(HBITMAP bitmap)
{
    // Returns the bitmap shown before; the button frees neither the old one nor the new one.
    return reinterpret_cast<HBITMAP>(SendMessage(BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
}

HBITMAP CButton::GetBitmap() const
{
    return reinterpret_cast<HBITMAP>(SendMessage(BM_GETIMAGE, IMAGE_BITMAP));
}

// Draws nothing by default; a derived class overrides it to draw its own face.
void CButton::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // Drawing requests that come back from the parent are tried first; whatever VsReflectDraw does
    // not take goes on to CWnd.
    return VsReflectDraw(*this, message, lParam) ? TRUE : CWnd::OnChildNotify(message, wParam, lParam, result);
}

void VsShowButtonMark(HWND hwnd, const CString& shown)
{
    VsWindow* w = VsFindWindow(hwnd);
    auto* button = w ? qobject_cast<QAbstractButton*>(w->outer.data()) : nullptr;
    // A button without text on its face, such as one with a picture, is left alone. Only the
    // widget's text changes; the text kept in the window stays as it was.
    if (button && !button->text().isEmpty()) button->setText(VsQ(shown));
}

namespace {

// A group box's own shortcut only looks among its children for a control to
// move to; a dialog's controls are the group's siblings, so the key is taken
// here and moves the keyboard to the group's first control.
class GroupAccessKey : public QObject {
public:
    // The group is the parent of the filter, so Qt deletes the filter along with it.
    GroupAccessKey(QGroupBox* group, HWND control) : QObject(group), m_control(control) {}

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::Shortcut) return false;
        // The control can be destroyed, hidden or disabled after the filter was made, so it is
        // tested on each key press. The shortcut is consumed even when the focus can't move, which
        // keeps the group box from handling it.
        if (IsWindow(m_control) && IsWindowVisible(m_control) && IsWindowEnabled(m_control))
            VsSetFocusByKeys(m_control);
        return true;
    }

private:
    HWND m_control;
};

}  // namespace

void VsGroupTitleFor(HWND hwnd, HWND control, const CString& shown)
{
    VsWindow* w = VsFindWindow(hwnd);
    auto* group = w ? qobject_cast<QGroupBox*>(w->outer.data()) : nullptr;
    if (!group || !control) return;
    // A title without an access key keeps the plain form given by CreateWidget or WM_SETTEXT, and
    // no filter is needed.
    if (!VsMarksAccessKey(shown)) return;
    // Setting a title with a marked letter makes Qt register the shortcut whose event the filter
    // takes.
    group->setTitle(VsQ(shown));
    group->installEventFilter(new GroupAccessKey(group, control));
}
