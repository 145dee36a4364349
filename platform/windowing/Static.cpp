/*
 * Shows static controls through toolkit widgets chosen once, at creation, from the type bits of
 * the style: a label for text, bitmaps and icons, a frame for lines and rectangles, or a widget
 * that has the parent draw it. Proc then keeps the window's text and the label in step and decides
 * whether the mouse sees the control. VsLabelFor can later tie a text label to another control,
 * and from then on ShowText leaves the access-key marks in the text for the label to handle.
 */
#include "platform/windowing/Static.h"

#include "platform/windowing/AccessKeys.h"
#include "platform/windowing/ControlCore.h"
#include "platform/windowing/SystemMetrics.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>

namespace {

// Remembers the handle set last, so that STM_SETIMAGE can return the one it replaces. Neither
// handle is deleted here; both stay the caller's concern.
struct StaticState : VsControlState {
    HBITMAP bitmap = nullptr;
};

// The type is a number in the low bits, not a set of flags, so it must be masked out and compared
// whole. SS_NOTIFY, SS_SUNKEN and the like lie outside the mask.
DWORD TypeOf(DWORD style)
{
    return style & SS_TYPEMASK;
}

// SS_LEFT is zero, so a style that names no type counts as text.
bool IsText(DWORD type)
{
    return type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT || type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP;
}

// An owner-drawn static: the parent draws it.
class OwnerDrawnStatic : public QWidget {
public:
    OwnerDrawnStatic(HWND hwnd, QWidget* parent) : QWidget(parent), m_hwnd(hwnd) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Looked up at each paint, since the widget holds only a handle; without a window record
        // nothing is drawn.
        VsWindow* w = VsFindWindow(m_hwnd);
        if (!w)
            return;
        QImage image = VsOwnerItemImage(size(), this, VsSysColor(COLOR_BTNFACE));
        // The drawing goes into an image first and is copied to the widget in one piece. A
        // disabled widget is reported to the drawing code as ODS_DISABLED.
        VsDrawOwnerItem(*w, ODT_STATIC, 0, isEnabled() ? 0 : ODS_DISABLED, 0, image);
        QPainter(this).drawImage(0, 0, image);
    }

private:
    HWND m_hwnd;
};

// The plain frames and filled rectangles: the system colour is read at each
// paint, so they follow the desktop when its palette changes.
class SystemColorFrame : public QFrame {
public:
    SystemColorFrame(QWidget* parent, int colorIndex, bool filled)
        : QFrame(parent), m_colorIndex(colorIndex), m_filled(filled)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QColor color = VsSysColor(m_colorIndex);
        if (m_filled) {
            painter.fillRect(rect(), color);
            return;
        }
        // One unit wide along the control's edges, whole device pixels at any ratio.
        const int w = width(), h = height();
        painter.fillRect(0, 0, w, 1, color);
        painter.fillRect(0, h - 1, w, 1, color);
        painter.fillRect(0, 0, 1, h, color);
        painter.fillRect(w - 1, 0, 1, h, color);
    }

private:
    int m_colorIndex;
    bool m_filled;
};

// Black, grey and white frames and rectangles are the bevel's darkest, shadow
// and light colours.
int FrameColor(DWORD type)
{
    switch (type) {
    case SS_BLACKFRAME:
    case SS_BLACKRECT:
        return COLOR_3DDKSHADOW;
    case SS_GRAYFRAME:
    case SS_GRAYRECT:
        return COLOR_3DSHADOW;
    default:
        return COLOR_3DHILIGHT;
    }
}

void ShowText(VsWindow& w)
{
    // Frames and owner-drawn statics fail this cast and keep their text only in the window record.
    // Bitmap statics are left out because setting a label's text would clear its pixmap.
    if (auto* label = qobject_cast<QLabel*>(w.outer.data())) {
        // A label of a control keeps its mark: the label shows and serves it.
        if (TypeOf(w.style) != SS_BITMAP)
            label->setText((w.style & SS_NOPREFIX) || label->buddy() ? VsQ(w.text) : VsWithoutMnemonics(w.text));
    }
}

class StaticClass : public VsWindowClass {
public:
    StaticClass() : VsWindowClass(CString(WC_STATIC)) {}
    bool IsNative() const override { return true; }
    UINT CtlColorMessage(const VsWindow&) const override { return WM_CTLCOLORSTATIC; }
    CWnd* NewObject() const override { return new CStatic; }

    QWidget* CreateWidget(VsWindow& w, const CREATESTRUCT& cs, QWidget* parent) const override
    {
        w.control = std::make_unique<StaticState>();
        const DWORD style = static_cast<DWORD>(cs.style);
        const DWORD type = TypeOf(style);
        QWidget* widget = nullptr;
        if (type == SS_OWNERDRAW) {
            widget = new OwnerDrawnStatic(w.hwnd, parent);
        } else if (IsText(type) || type == SS_BITMAP || type == SS_ICON) {
            auto* label = new QLabel(parent);
            Qt::Alignment align = Qt::AlignLeft;
            if (type == SS_CENTER)
                align = Qt::AlignHCenter;
            else if (type == SS_RIGHT)
                align = Qt::AlignRight;
            label->setAlignment(align | ((style & SS_CENTERIMAGE) ? Qt::AlignVCenter : Qt::AlignTop));
            // SS_SIMPLE and SS_LEFTNOWORDWRAP stay on one line unless the text itself has line
            // breaks.
            label->setWordWrap(type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT);
            // Without this the label would guess the format, and text such as <b>x</b> would be
            // shown as bold instead of as written.
            label->setTextFormat(Qt::PlainText);
            if (style & SS_SUNKEN)
                label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            widget = label;
        } else {
            QFrame* frame = nullptr;
            switch (type) {
            case SS_ETCHEDHORZ:
            case SS_ETCHEDVERT:
            case SS_ETCHEDFRAME:
                frame = new QFrame(parent);
                frame->setFrameStyle((type == SS_ETCHEDHORZ   ? QFrame::HLine
                                      : type == SS_ETCHEDVERT ? QFrame::VLine
                                                              : QFrame::Box) |
                                     QFrame::Sunken);
                break;
            case SS_BLACKFRAME:
            case SS_GRAYFRAME:
            case SS_WHITEFRAME:
                frame = new SystemColorFrame(parent, FrameColor(type), false);
                break;
            // A type not named in any branch also ends here, as a rectangle in the highlight
            // colour.
            default:
                // The filled rectangles.
                frame = new SystemColorFrame(parent, FrameColor(type), true);
                break;
            }
            widget = frame;
        }
        // Lets the widget get mouse moves while no button is pressed.
        widget->setMouseTracking(true);
        // Must be set before ShowText, which finds the label through it and takes the string from
        // the window's text.
        w.outer = widget;
        w.text = cs.lpszName ? CString(cs.lpszName) : CString();
        ShowText(w);
        return widget;
    }

    LRESULT Proc(VsWindow& w, UINT message, WPARAM wParam, LPARAM lParam) const override
    {
        switch (message) {
        case WM_SETTEXT:
            w.text = lParam ? CString(reinterpret_cast<LPCTSTR>(lParam)) : CString();
            ShowText(w);
            // An owner-drawn static has no label to repaint it, so the new text needs this request
            // to become visible.
            w.outer->update();
            return TRUE;
        case STM_SETIMAGE: {
            auto* state = w.State<StaticState>();
            // Returned for other image types as well, in which case nothing is changed.
            const HBITMAP old = state->bitmap;
            if (wParam == IMAGE_BITMAP) {
                state->bitmap = reinterpret_cast<HBITMAP>(lParam);
                // Only a label can show the picture; with another widget the handle is just
                // stored. A null handle is stored too, so a later STM_GETIMAGE returns null.
                if (auto* label = qobject_cast<QLabel*>(w.outer.data()))
                    label->setPixmap(VsPixmapOfBitmap(state->bitmap));
            }
            return reinterpret_cast<LRESULT>(old);
        }
        case STM_GETIMAGE:
            return wParam == IMAGE_BITMAP ? reinterpret_cast<LRESULT>(w.State<StaticState>()->bitmap) : 0;
        case WM_NCHITTEST:
            // A static is transparent to the mouse unless it asks for clicks.
            return (w.style & SS_NOTIFY) ? HTCLIENT : HTTRANSPARENT;
        // The parent hears of the click before the general handling of the message runs.
        case WM_LBUTTONDOWN:
            if (w.style & SS_NOTIFY)
                VsNotifyParent(w, STN_CLICKED);
            return VsGenericProc(w, message, wParam, lParam);
        case WM_LBUTTONDBLCLK:
            if (w.style & SS_NOTIFY)
                VsNotifyParent(w, STN_DBLCLK);
            return VsGenericProc(w, message, wParam, lParam);
        case WM_GETDLGCODE:
            return DLGC_STATIC;
        default:
            return VsGenericProc(w, message, wParam, lParam);
        }
    }
};

const VsClassRegistration<StaticClass> g_registration;

}  // namespace

IMPLEMENT_DYNAMIC(CStatic, CWnd)

BOOL CStatic::Create(LPCTSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT nID)
{
    return CWnd::Create(WC_STATIC, text, style, rect, parent, nID);
}

HBITMAP CStatic::SetBitmap(HBITMAP bitmap)
{
    // Returns the bitmap shown before, or null if there was none, so the caller can dispose of it.
    return reinterpret_cast<HBITMAP>(SendMessage(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
}

HBITMAP CStatic::GetBitmap() const
{
    return reinterpret_cast<HBITMAP>(SendMessage(STM_GETIMAGE, IMAGE_BITMAP));
}

// Draws nothing by default; a derived class overrides it to paint an SS_OWNERDRAW static.
void CStatic::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CStatic::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // Draw messages are offered to the reflection first; whatever it doesn't take goes on to the
    // base class.
    return VsReflectDraw(*this, message, lParam) ? TRUE : CWnd::OnChildNotify(message, wParam, lParam, result);
}

// Makes the label's access key move the focus to the control: with "&Name:" shown, Alt+N goes to
// the control's focus widget. It does nothing if either window is gone, the label isn't a text
// type, SS_NOPREFIX is set, or the text marks no key.
void VsLabelFor(HWND labelHwnd, HWND controlHwnd, const CString& shown)
{
    VsWindow* w = VsFindWindow(labelHwnd);
    VsWindow* control = VsFindWindow(controlHwnd);
    auto* label = w ? qobject_cast<QLabel*>(w->outer.data()) : nullptr;
    if (!label || !control || !IsText(TypeOf(w->style)) || (w->style & SS_NOPREFIX)) return;
    if (!VsMarksAccessKey(shown)) return;
    QWidget* focus = control->cls->FocusWidget(*control);
    if (!focus) return;
    // Once the buddy is set, ShowText keeps the marks, so a later WM_SETTEXT can bring a new
    // access key. The window's own text is not changed here.
    label->setBuddy(focus);
    label->setText(VsQ(shown));
}
