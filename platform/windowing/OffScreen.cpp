#include "platform/windowing/OffScreen.h"

#include "platform/windowing/ManagerFrame.h"
#include "platform/windowing/WindowCore.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <vector>

struct CVsWithdrawnWindows::Held {
    std::vector<QPointer<QWidget>> returning;  // shown again afterwards
    std::vector<WId> gone;                      // to be off the screen
};

namespace {

// Windows that only live while they are shown: closing them is what the
// desktop does when the user turns elsewhere.
bool ClosesForGood(const QWidget* window)
{
    const Qt::WindowType type = window->windowType();
    return type == Qt::Popup || type == Qt::ToolTip;
}

// The tray's icon is a window the tray holds inside its own: it is not on
// the screen as a window of ours, and hiding it would take it off the tray.
bool HeldByTheTray(const QWidget* window)
{
    return window->inherits("QSystemTrayIconSys");
}

}  // namespace

CVsWithdrawnWindows::CVsWithdrawnWindows() : m_held(std::make_unique<Held>()) {}

CVsWithdrawnWindows::~CVsWithdrawnWindows() = default;

void CVsWithdrawnWindows::Withdraw(HWND main)
{
    m_held->returning.clear();
    m_held->gone.clear();
    VsWindow* w = VsFindWindow(main);
    const QWidget* mainTop = w && w->outer ? w->outer->window() : nullptr;
    const bool onX = QGuiApplication::platformName() == QLatin1String("xcb");
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window == mainTop || !window->isVisible() || window->isMinimized() ||
            window->windowType() == Qt::Desktop || HeldByTheTray(window))
            continue;
        if (onX && window->testAttribute(Qt::WA_WState_Created))
            m_held->gone.push_back(window->winId());
        const bool returns = !ClosesForGood(window);
        // Hidden as the toolkit hides it, so it comes back in its place.
        window->hide();
        if (returns)
            m_held->returning.emplace_back(window);
    }
}

BOOL CVsWithdrawnWindows::WaitUntilOffScreen(int milliseconds) const
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(std::max(0, milliseconds));
    bool all = true;
    for (const WId window : m_held->gone) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        all = VsWaitFrameUnmapped(window, int(std::max<long long>(0, left))) && all;
    }
    return all ? TRUE : FALSE;
}

void CVsWithdrawnWindows::Return()
{
    for (const QPointer<QWidget>& window : m_held->returning) {
        if (!window)
            continue;
        const bool quiet = window->testAttribute(Qt::WA_ShowWithoutActivating);
        window->setAttribute(Qt::WA_ShowWithoutActivating, true);
        window->show();
        window->setAttribute(Qt::WA_ShowWithoutActivating, quiet);
    }
    m_held->returning.clear();
    m_held->gone.clear();
}

bool CVsWithdrawnWindows::Empty() const
{
    return m_held->returning.empty() && m_held->gone.empty();
}
