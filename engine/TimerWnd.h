#pragma once
// A hidden window that calls its target back on a window timer (id 10). The
// node that watches for the result of a program it started uses it. The
// callback runs on the thread that made the window, never on the worker.

#include "platform/windowing/Wnd.h"

namespace torvane {

// What a timer window calls back.
class ITimerTarget {
public:
    virtual ~ITimerTarget() = default;
    virtual void OnTimerTick() = 0;
};

class CTimerWnd : public CWnd {
public:
    static constexpr UINT_PTR kTimerId = 10;

    CTimerWnd() = default;

    // (Re)starts timer 10 with the period ms, calling target back; nothing
    // when the hidden window cannot be made (no main window to hold it).
    void StartTimer(unsigned ms, ITimerTarget* target);
    // Clears the target; kills timer 10 when the window exists.
    void StopTimer();
    // An invisible child of the application's main window.
    bool CreateHidden();

    ITimerTarget* m_target = nullptr;
    BYTE m_created = 0;

protected:
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()
};

} // namespace torvane
