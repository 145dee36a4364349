/*
 * Makes a hidden child window on first use and passes its timer ticks on to one target.
 */
#include "engine/TimerWnd.h"

#include "platform/windowing/Windowing.h"

namespace torvane {

BEGIN_MESSAGE_MAP(CTimerWnd, CWnd)
    ON_WM_TIMER()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

void CTimerWnd::StartTimer(unsigned ms, ITimerTarget* target)
{
    if (!GetSafeHwnd() && !CreateHidden())
        return;
    m_target = target;
    SetTimer(kTimerId, ms, nullptr);
}

void CTimerWnd::StopTimer()
{
    // Killing a timer does not remove a WM_TIMER already queued, so the target is cleared first
    // and a late tick finds null.
    m_target = nullptr;
    if (GetSafeHwnd())
        KillTimer(kTimerId);
}

bool CTimerWnd::CreateHidden()
{
    CWnd* main = AfxGetMainWnd();
    const RECT rect{0, 0, 1, 1};
    constexpr UINT kNoControlId = static_cast<UINT>(-1);
    // Without a main window nothing is created and m_created stays 0.
    m_created = main && CreateEx(0, nullptr, nullptr, WS_CHILD, rect, main, kNoControlId) ? 1 : 0;
    return m_created != 0;
}

void CTimerWnd::OnTimer(UINT_PTR id)
{
    if (m_target)
        m_target->OnTimerTick();
    CWnd::OnTimer(id);
}

void CTimerWnd::OnDestroy()
{
    if (m_created)
        KillTimer(kTimerId);
    CWnd::OnDestroy();
}

} // namespace torvane
