/*
 * Presents a Qt progress bar through the PBM_ message interface. A window class builds the
 * QProgressBar and its Proc turns each message into calls on the bar, while the CProgressCtrl
 * methods only pack arguments into messages and unpack the answers. The bar itself holds range and
 * position; the step and the two colours live in a ProgressState beside it, because setters must
 * return the previous value. Position changes go through SetPosition, which keeps them inside the
 * range.
 */
#include "platform/windowing/ProgressCtrl.h"

#include "platform/windowing/ControlCore.h"

#include <QApplication>
#include <QProgressBar>

namespace {

const COLORREF kDefaultColor = 0xFF000000;  // CLR_DEFAULT

// What the Qt bar cannot give back: the step, and the colours as they were set, so that a default
// colour is reported as kDefaultColor and not as the palette colour standing in for it.
struct ProgressState : VsControlState {
    int step = 10;
    COLORREF bar = kDefaultColor;
    COLORREF back = kDefaultColor;
};

QProgressBar* BarOf(VsWindow& w)
{
    return qobject_cast<QProgressBar*>(w.outer.data());
}

// Returns the position before the change, as PBM_SETPOS, PBM_DELTAPOS and PBM_STEPIT all must.
int SetPosition(QProgressBar* bar, int pos)
{
    // QProgressBar holds a value below its minimum after a reset, which setRange causes when the
    // old value falls outside the new range; callers see the minimum instead.
    const int old = bar->value() < bar->minimum() ? bar->minimum() : bar->value();
    // QProgressBar ignores a value outside its range, so clamping makes an overshoot stop at the
    // end: 130 in 0 to 100 gives 100. The inner max keeps the bounds in the order std::clamp
    // requires.
    bar->setValue(std::clamp(pos, bar->minimum(), std::max(bar->minimum(), bar->maximum())));
    return old;
}

void SetColor(QProgressBar* bar, QPalette::ColorRole role, COLORREF color)
{
    QPalette palette = bar->palette();
    // The default colour restores the application's palette entry, which undoes an earlier custom
    // colour.
    if (color == kDefaultColor)
        palette.setColor(role, QApplication::palette().color(role));
    else
        palette.setColor(role, QColor(GetRValue(color), GetGValue(color), GetBValue(color)));
    bar->setPalette(palette);
}

class ProgressClass : public VsWindowClass {
public:
    ProgressClass() : VsWindowClass(CString(PROGRESS_CLASS)) {}
    bool IsNative() const override { return true; }
    CWnd* NewObject() const override { return new CProgressCtrl; }

    QWidget* CreateWidget(VsWindow& w, const CREATESTRUCT& cs, QWidget* parent) const override
    {
        w.control = std::make_unique<ProgressState>();
        auto* bar = new QProgressBar(parent);
        bar->setOrientation((cs.style & PBS_VERTICAL) ? Qt::Vertical : Qt::Horizontal);
        bar->setTextVisible(false);
        // A range of 0 to 0 is Qt's busy indicator, which serves as the marquee style.
        bar->setRange(0, (cs.style & PBS_MARQUEE) ? 0 : 100);
        bar->setValue(0);
        w.outer = bar;
        return bar;
    }

    LRESULT Proc(VsWindow& w, UINT message, WPARAM wParam, LPARAM lParam) const override
    {
        QProgressBar* bar = BarOf(w);
        auto* state = w.State<ProgressState>();
        switch (message) {
        case PBM_SETRANGE: {
            const LRESULT old = MAKELONG(bar->minimum(), bar->maximum());
            // Both limits travel in one LPARAM, lower in the low word and upper in the high word,
            // matching MAKELPARAM in SetRange.
            bar->setRange(LOWORD(lParam), HIWORD(lParam));
            return old;
        }
        case PBM_SETRANGE32: {
            const LRESULT old = MAKELONG(bar->minimum(), bar->maximum());
            bar->setRange(static_cast<int>(wParam), static_cast<int>(lParam));
            return old;
        }
        case PBM_GETRANGE:
            if (lParam)
                *reinterpret_cast<PBRANGE*>(lParam) = PBRANGE{bar->minimum(), bar->maximum()};
            // wParam picks the limit returned; the structure, when given, receives both.
            return wParam ? bar->minimum() : bar->maximum();
        case PBM_GETPOS:
            return bar->value() < bar->minimum() ? bar->minimum() : bar->value();
        case PBM_SETPOS:
            return SetPosition(bar, static_cast<int>(wParam));
        case PBM_DELTAPOS:
            return SetPosition(bar, bar->value() + static_cast<int>(static_cast<INT_PTR>(wParam)));
        case PBM_SETSTEP: {
            const int old = state->step;
            state->step = static_cast<int>(static_cast<INT_PTR>(wParam));
            return old;
        }
        case PBM_STEPIT: {
            int next = bar->value() + state->step;
            // The overshoot carries over to the lower end: in 0 to 100 with step 10, 95 leads to
            // 105 and so to 5. Landing exactly on 100 stays there, and the next step gives 10.
            if (next > bar->maximum())
                next = bar->minimum() + (next - bar->maximum());
            return SetPosition(bar, next);
        }
        case PBM_SETBARCOLOR: {
            const COLORREF old = state->bar;
            state->bar = static_cast<COLORREF>(lParam);
            SetColor(bar, QPalette::Highlight, state->bar);
            return old;
        }
        case PBM_SETBKCOLOR: {
            const COLORREF old = state->back;
            state->back = static_cast<COLORREF>(lParam);
            SetColor(bar, QPalette::Base, state->back);
            return old;
        }
        default:
            return VsGenericProc(w, message, wParam, lParam);
        }
    }
};

const VsClassRegistration<ProgressClass> g_registration;

}  // namespace

IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)

BOOL CProgressCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT nID)
{
    return CWnd::Create(PROGRESS_CLASS, nullptr, style, rect, parent, nID);
}

void CProgressCtrl::SetRange(short lower, short upper)
{
    SendMessage(PBM_SETRANGE, 0, MAKELPARAM(lower, upper));
}

void CProgressCtrl::SetRange32(int lower, int upper)
{
    // Each limit has a parameter of its own, so values beyond 16 bits fit.
    SendMessage(PBM_SETRANGE32, static_cast<WPARAM>(lower), upper);
}

void CProgressCtrl::GetRange(int& lower, int& upper) const
{
    // Starts at zero, so both limits come back as 0 if nothing fills the structure.
    PBRANGE range{0, 0};
    SendMessage(PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
    lower = range.iLow;
    upper = range.iHigh;
}

int CProgressCtrl::GetPos() const
{
    return static_cast<int>(SendMessage(PBM_GETPOS));
}

int CProgressCtrl::SetPos(int pos)
{
    return static_cast<int>(SendMessage(PBM_SETPOS, static_cast<WPARAM>(pos)));
}

int CProgressCtrl::SetStep(int step)
{
    // Widening through INT_PTR keeps the sign of a negative step, and Proc narrows it back the
    // same way.
    return static_cast<int>(SendMessage(PBM_SETSTEP, static_cast<WPARAM>(static_cast<INT_PTR>(step))));
}

int CProgressCtrl::StepIt()
{
    return static_cast<int>(SendMessage(PBM_STEPIT));
}

COLORREF CProgressCtrl::SetBkColor(COLORREF color)
{
    return static_cast<COLORREF>(SendMessage(PBM_SETBKCOLOR, 0, static_cast<LPARAM>(color)));
}
