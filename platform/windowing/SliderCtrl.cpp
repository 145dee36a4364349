/*
 * Implements the slider control on a QSlider. The QSlider itself holds position, range and step
 * sizes, and SliderState adds only the tick marks and a pending end of action. CSliderCtrl's
 * methods send TBM_ messages, which SliderClass::Proc carries out on the widget. In the other
 * direction, the widget's signals become WM_HSCROLL or WM_VSCROLL messages to the parent, sent
 * after the thumb has its new position. A drag ends in the sliderReleased handler, and a step or
 * page action in EndTracker.
 */
#include "platform/windowing/SliderCtrl.h"

#include "platform/windowing/ControlCore.h"

#include <QEvent>
#include <QSlider>

#include <algorithm>
#include <vector>

namespace {

struct SliderState : VsControlState {
    // A step or page action waits for the key or button to come up before TB_ENDTRACK.
    bool endPending = false;
    // Marks asked for one by one, and the step of automatic marks.
    std::vector<int> tics;
    // Used only with TBS_AUTOTICKS and while no mark is set one by one.
    int frequency = 1;
};

QSlider* SliderOf(VsWindow& w)
{
    return qobject_cast<QSlider*>(w.outer.data());
}

// The marks the program asks for: one per step with TBS_AUTOTICKS, else
// the two ends and each mark set. The toolkit draws marks at one even
// step: for set marks the smallest gap between them, so a few marks never
// turn into a solid band of one mark per unit.
void PlaceTicks(VsWindow& w)
{
    QSlider* s = SliderOf(w);
    const auto* state = w.State<SliderState>();
    // Without set or automatic marks the step is the whole range, so only the two ends are marked.
    int step = s->maximum() - s->minimum();
    if (!state->tics.empty()) {
        // With 0 to 100 and marks at 25 and 40, the sorted list is 0, 25, 40, 100 with gaps of 25,
        // 15 and 60, so the step is 15. Marks that a later range change left outside are skipped
        // here but stay in the state.
        std::vector<int> marks{s->minimum(), s->maximum()};
        for (int tic : state->tics)
            if (tic > s->minimum() && tic < s->maximum())
                marks.push_back(tic);
        std::sort(marks.begin(), marks.end());
        // A mark set twice makes a gap of 0, which must not become the step.
        for (size_t i = 1; i < marks.size(); ++i)
            if (marks[i] > marks[i - 1])
                step = std::min(step, marks[i] - marks[i - 1]);
    } else if (w.style & TBS_AUTOTICKS) {
        step = state->frequency;
    }
    // An empty range gives a step of 0, which Qt would read as a request to choose the interval
    // itself.
    s->setTickInterval(std::max(1, step));
}

// The position is cut to 16 bits, so -5 arrives as 65531; TBM_GETPOS gives the parent the whole
// value.
void Notify(VsWindow& w, UINT code, int pos)
{
    const UINT message = (w.style & TBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
    VsSendMessage(w.parent, message, MAKEWPARAM(code, static_cast<WORD>(pos)), reinterpret_cast<LPARAM>(w.hwnd));
}

UINT CodeOf(int action)
{
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
        return TB_LINEDOWN;
    case QAbstractSlider::SliderSingleStepSub:
        return TB_LINEUP;
    case QAbstractSlider::SliderPageStepAdd:
        return TB_PAGEDOWN;
    case QAbstractSlider::SliderPageStepSub:
        return TB_PAGEUP;
    case QAbstractSlider::SliderToMinimum:
        return TB_TOP;
    case QAbstractSlider::SliderToMaximum:
        return TB_BOTTOM;
    default:
        return TB_THUMBTRACK;
    }
}

// Ends a step or page action when the key or the button that made it comes up.
class EndTracker : public QObject {
public:
    // The parent object is the slider, so the filter goes when the slider does. It keeps the
    // handle and looks the window up at each event.
    explicit EndTracker(HWND hwnd, QObject* parent) : QObject(parent), m_hwnd(hwnd) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyRelease || event->type() == QEvent::MouseButtonRelease) {
            VsWindow* w = VsFindWindow(m_hwnd);
            // Set only by step and page actions, so the release after a plain drag passes by here
            // and is left to sliderReleased. The flag is cleared before the message, so one action
            // brings one TB_ENDTRACK.
            if (w && w->State<SliderState>()->endPending) {
                w->State<SliderState>()->endPending = false;
                Notify(*w, TB_ENDTRACK, 0);
            }
        }
        return false;
    }

private:
    HWND m_hwnd;
};

// The first style that matches wins: TBS_NOTICKS over TBS_BOTH over TBS_TOP. The bottom or right
// side is what remains, as TBS_BOTTOM and TBS_RIGHT are 0 and cannot be tested. On a vertical
// slider Qt reads above as left and below as right.
void ApplyTicks(VsWindow& w)
{
    QSlider* s = SliderOf(w);
    if (w.style & TBS_NOTICKS)
        s->setTickPosition(QSlider::NoTicks);
    else if (w.style & TBS_BOTH)
        s->setTickPosition(QSlider::TicksBothSides);
    else if (w.style & TBS_TOP)
        s->setTickPosition(QSlider::TicksAbove);
    else
        s->setTickPosition(QSlider::TicksBelow);
}

class SliderClass : public VsWindowClass {
public:
    SliderClass() : VsWindowClass(CString(TRACKBAR_CLASS)) {}
    bool IsNative() const override { return true; }
    CWnd* NewObject() const override { return new CSliderCtrl; }

    QWidget* CreateWidget(VsWindow& w, const CREATESTRUCT& cs, QWidget* parent) const override
    {
        w.control = std::make_unique<SliderState>();
        const bool vertical = (cs.style & TBS_VERT) != 0;
        auto* slider = new QSlider(vertical ? Qt::Vertical : Qt::Horizontal, parent);
        // The minimum is at the top of a vertical slider, as the system draws it.
        slider->setInvertedAppearance(vertical);
        // Makes the keys agree with the picture: on a vertical slider the Down key raises the
        // value, toward the maximum at the bottom.
        slider->setInvertedControls(vertical);
        slider->setRange(0, 100);
        slider->setPageStep(20);
        slider->setSingleStep(1);
        slider->setMouseTracking(true);
        // ApplyTicks and PlaceTicks find the slider through w.outer, and PlaceTicks needs the
        // state created above, so both must be set by now.
        w.outer = slider;
        ApplyTicks(w);
        PlaceTicks(w);
        const HWND hwnd = w.hwnd;
        slider->installEventFilter(new EndTracker(hwnd, slider));
        QObject::connect(slider, &QAbstractSlider::actionTriggered, slider, [hwnd, slider](int action) {
            VsWindow* still = VsFindWindow(hwnd);
            // Actions made while the program itself is changing the slider are not reported to the
            // parent.
            if (!still || still->programmatic || action == QAbstractSlider::SliderNoAction)
                return;
            // The thumb moves first, so the parent reads the new position.
            {
                VsProgrammatic quiet(*still);
                // Qt emits this signal with the slider position already moved but the value still
                // old. Setting the value here lets a parent that asks for TBM_GETPOS in its
                // handler get the new one.
                slider->setValue(slider->sliderPosition());
            }
            if (action == QAbstractSlider::SliderMove) {
                Notify(*still, TB_THUMBTRACK, slider->value());
                return;
            }
            // Set before the message, since the parent may destroy the window while handling it
            // and the pointer would then be stale.
            still->State<SliderState>()->endPending = true;
            Notify(*still, CodeOf(action), 0);
        });
        QObject::connect(slider, &QAbstractSlider::sliderReleased, slider, [hwnd, slider] {
            VsWindow* still = VsFindWindow(hwnd);
            if (!still)
                return;
            still->State<SliderState>()->endPending = false;
            Notify(*still, TB_THUMBPOSITION, slider->value());
            // Looked up again, as the parent may have destroyed the window on TB_THUMBPOSITION.
            if ((still = VsFindWindow(hwnd)))
                Notify(*still, TB_ENDTRACK, 0);
        });
        return slider;
    }

    LRESULT Proc(VsWindow& w, UINT message, WPARAM wParam, LPARAM lParam) const override
    {
        QSlider* s = SliderOf(w);
        // Marks whatever a message changes as the program's doing, so the signal handler does not
        // send it to the parent.
        VsProgrammatic quiet(w);
        switch (message) {
        case TBM_GETPOS:
            return s->value();
        case TBM_SETPOS:
            // Qt keeps the value within the range: 150 on a slider of 0 to 100 becomes 100.
            s->setValue(static_cast<int>(lParam));
            return 0;
        case TBM_GETRANGEMIN:
            return s->minimum();
        case TBM_GETRANGEMAX:
            return s->maximum();
        case TBM_SETRANGE:
            // Both ends come packed in one lParam as 16-bit halves. The cast to short brings back
            // the sign: -10 is packed as 65526.
            s->setRange(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
            // The step between marks depends on both ends, so it is worked out anew after each
            // change of range.
            PlaceTicks(w);
            return 0;
        case TBM_SETRANGEMIN:
            s->setMinimum(static_cast<int>(lParam));
            PlaceTicks(w);
            return 0;
        case TBM_SETRANGEMAX:
            s->setMaximum(static_cast<int>(lParam));
            PlaceTicks(w);
            return 0;
        case TBM_GETPAGESIZE:
            return s->pageStep();
        case TBM_SETPAGESIZE: {
            const int old = s->pageStep();
            s->setPageStep(static_cast<int>(lParam));
            return old;
        }
        case TBM_GETLINESIZE:
            return s->singleStep();
        case TBM_SETLINESIZE: {
            const int old = s->singleStep();
            s->setSingleStep(static_cast<int>(lParam));
            return old;
        }
        case TBM_SETTICFREQ:
            w.State<SliderState>()->frequency = std::max(1, static_cast<int>(wParam));
            PlaceTicks(w);
            return 0;
        case TBM_SETTIC:
            // A mark outside the range is refused. Once one is accepted, PlaceTicks goes by the
            // set marks and no longer by TBS_AUTOTICKS.
            if (static_cast<int>(lParam) < s->minimum() || static_cast<int>(lParam) > s->maximum())
                return FALSE;
            w.State<SliderState>()->tics.push_back(static_cast<int>(lParam));
            PlaceTicks(w);
            return TRUE;
        case TBM_CLEARTICS:
            w.State<SliderState>()->tics.clear();
            PlaceTicks(w);
            return 0;
        case WM_STYLECHANGED:
            ApplyTicks(w);
            PlaceTicks(w);
            return 0;
        case WM_GETDLGCODE:
            // Keeps the arrow keys for the slider; a dialog would otherwise use them to move the
            // focus.
            return DLGC_WANTARROWS;
        default:
            return VsGenericProc(w, message, wParam, lParam);
        }
    }
};

const VsClassRegistration<SliderClass> g_registration;

}  // namespace

IMPLEMENT_DYNAMIC(CSliderCtrl, CWnd)

BOOL CSliderCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT nID)
{
    return CWnd::Create(TRACKBAR_CLASS, nullptr, style, rect, parent, nID);
}

int CSliderCtrl::GetPos() const
{
    return static_cast<int>(SendMessage(TBM_GETPOS));
}

void CSliderCtrl::SetPos(int pos)
{
    SendMessage(TBM_SETPOS, TRUE, pos);
}

void CSliderCtrl::GetRange(int& minPos, int& maxPos) const
{
    minPos = GetRangeMin();
    maxPos = GetRangeMax();
}

int CSliderCtrl::GetRangeMin() const
{
    return static_cast<int>(SendMessage(TBM_GETRANGEMIN));
}

int CSliderCtrl::GetRangeMax() const
{
    return static_cast<int>(SendMessage(TBM_GETRANGEMAX));
}

void CSliderCtrl::SetRange(int minPos, int maxPos, BOOL redraw)
{
    // Sent as two messages, so both ends keep their full int size, unlike TBM_SETRANGE. Qt moves
    // the other end along if they would cross: from 0 to 100, asking for 200 to 300 passes through
    // 200 to 200 and ends right.
    SendMessage(TBM_SETRANGEMIN, FALSE, minPos);
    SendMessage(TBM_SETRANGEMAX, redraw, maxPos);
}

void CSliderCtrl::SetRangeMin(int minPos, BOOL redraw)
{
    SendMessage(TBM_SETRANGEMIN, redraw, minPos);
}

void CSliderCtrl::SetRangeMax(int maxPos, BOOL redraw)
{
    SendMessage(TBM_SETRANGEMAX, redraw, maxPos);
}

// Returns the page size that was in force before.
int CSliderCtrl::SetPageSize(int size)
{
    return static_cast<int>(SendMessage(TBM_SETPAGESIZE, 0, size));
}

void CSliderCtrl::SetTicFreq(int frequency)
{
    SendMessage(TBM_SETTICFREQ, static_cast<WPARAM>(frequency));
}

BOOL CSliderCtrl::SetTic(int position)
{
    return static_cast<BOOL>(SendMessage(TBM_SETTIC, 0, position));
}

// With the set marks gone, PlaceTicks returns to the automatic marks of TBS_AUTOTICKS, or else to
// the two ends.
void CSliderCtrl::ClearTics(BOOL redraw)
{
    SendMessage(TBM_CLEARTICS, redraw);
}
