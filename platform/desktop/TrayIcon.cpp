/*
 * Offers the shell's notification icon call on top of QSystemTrayIcon. Shell_NotifyIcon adds,
 * changes or deletes entries in one map keyed by owner window and icon id, and Apply copies the
 * flagged fields into an entry. Clicks travel the other way: Connect ties Qt's signals to that
 * key, and Deliver looks the entry up and posts its callback message to the owner. The test
 * override replaces the desktop's answer about a tray and also keeps icons from being shown.
 */
#include "platform/desktop/TrayIcon.h"

#include "platform/windowing/MessageIds.h"
#include "platform/windowing/Resources.h"
#include "platform/windowing/WindowApi.h"
#include "platform/windowing/WindowCore.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSystemTrayIcon>

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace {

enum class TrayAnswer { Real, Absent, Present };
TrayAnswer g_assumed = TrayAnswer::Real;

struct Entry {
    std::unique_ptr<QSystemTrayIcon> icon;
    // Zero means the owner asked for no messages: Deliver then posts nothing but still reports the
    // icon as found.
    UINT callbackMessage = 0;
};

// The notification area is served on the UI thread only.
std::map<std::pair<HWND, UINT>, Entry>& Icons()
{
    static std::map<std::pair<HWND, UINT>, Entry> icons;
    return icons;
}

template <size_t N>
QString FieldText(const TCHAR (&field)[N])
{
    size_t length = 0;
    while (length < N && field[length])
        ++length;
    return QString::fromUtf16(field, static_cast<qsizetype>(length));
}

QIcon IconOf(HICON handle)
{
    std::vector<BYTE> bgra;
    int width = 0;
    int height = 0;
    if (!handle || !VsGetIconPixels(handle, bgra, width, height) || width <= 0 || height <= 0)
        return QIcon();
    // QImage only borrows the pixel buffer, which dies with this function; copy() makes an image
    // that owns its pixels.
    const QImage image(bgra.data(), width, height, width * 4, QImage::Format_ARGB32);
    return QIcon(QPixmap::fromImage(image.copy()));
}

QSystemTrayIcon::MessageIcon BalloonIcon(DWORD flags)
{
    // Only the low two bits choose the icon, so other flags in the value do not matter: 0x12 & 3
    // is 2, a warning.
    switch (flags & 3) {
    case NIIF_INFO: return QSystemTrayIcon::Information;
    case NIIF_WARNING: return QSystemTrayIcon::Warning;
    case NIIF_ERROR: return QSystemTrayIcon::Critical;
    default: return QSystemTrayIcon::NoIcon;
    }
}

// Fields whose flag is not set keep their earlier values, so NIM_MODIFY can change the tooltip
// alone.
void Apply(Entry& entry, const NOTIFYICONDATA& data)
{
    if (data.uFlags & NIF_MESSAGE)
        entry.callbackMessage = data.uCallbackMessage;
    if (data.uFlags & NIF_ICON)
        entry.icon->setIcon(IconOf(data.hIcon));
    if (data.uFlags & NIF_TIP)
        entry.icon->setToolTip(FieldText(data.szTip));
    if ((data.uFlags & NIF_INFO) && data.szInfo[0]) {
        // Zero asks for the default of 10 seconds and longer times are capped at 30: 0 gives
        // 10000, 5000 stays, 45000 gives 30000. Capping before the cast also keeps a huge value
        // from turning negative.
        const int timeout = data.uTimeout ? static_cast<int>(std::min<UINT>(data.uTimeout, 30000)) : 10000;
        entry.icon->showMessage(FieldText(data.szInfoTitle), FieldText(data.szInfo), BalloonIcon(data.dwInfoFlags),
                                timeout);
    }
}

void Connect(QSystemTrayIcon* icon, HWND window, UINT id)
{
    // The handlers hold the key, not the Entry: the entry is still a local of Shell_NotifyIcon at
    // this point and is moved into the map later.
    QObject::connect(icon, &QSystemTrayIcon::activated, [window, id](QSystemTrayIcon::ActivationReason reason) {
        switch (reason) {
        case QSystemTrayIcon::Trigger: CTrayIcons::Deliver(window, id, CTrayIcons::Action::Click); break;
        case QSystemTrayIcon::DoubleClick: CTrayIcons::Deliver(window, id, CTrayIcons::Action::DoubleClick); break;
        case QSystemTrayIcon::Context: CTrayIcons::Deliver(window, id, CTrayIcons::Action::ContextClick); break;
        case QSystemTrayIcon::MiddleClick: CTrayIcons::Deliver(window, id, CTrayIcons::Action::MiddleClick); break;
        default: break;
        }
    });
    QObject::connect(icon, &QSystemTrayIcon::messageClicked,
                     [window, id] { CTrayIcons::Deliver(window, id, CTrayIcons::Action::BalloonClick); });
}

} // namespace

bool CTrayIcons::Available()
{
    if (g_assumed != TrayAnswer::Real)
        return g_assumed == TrayAnswer::Present;
    VsEnsureToolkit();
    return QSystemTrayIcon::isSystemTrayAvailable();
}

bool CTrayIcons::Deliver(HWND window, UINT id, Action action)
{
    const auto found = Icons().find({window, id});
    if (found == Icons().end())
        return false;
    const UINT message = found->second.callbackMessage;
    if (!message)
        return true;
    // The mouse messages a click on the icon gives, in their order.
    std::vector<UINT> mouse;
    switch (action) {
    case Action::Click: mouse = {WM_LBUTTONDOWN, WM_LBUTTONUP}; break;
    case Action::DoubleClick: mouse = {WM_LBUTTONDBLCLK, WM_LBUTTONUP}; break;
    case Action::ContextClick: mouse = {WM_RBUTTONDOWN, WM_RBUTTONUP}; break;
    case Action::MiddleClick: mouse = {WM_MBUTTONDOWN, WM_MBUTTONUP}; break;
    case Action::BalloonClick: mouse = {NIN_BALLOONUSERCLICK}; break;
    }
    for (const UINT m : mouse)
        PostMessage(window, message, id, static_cast<LPARAM>(m));
    return true;
}

void CTrayIcons::AssumeTrayForTests(bool available)
{
    g_assumed = available ? TrayAnswer::Present : TrayAnswer::Absent;
}

void CTrayIcons::ResetForTests()
{
    g_assumed = TrayAnswer::Real;
    Icons().clear();
}

BOOL Shell_NotifyIcon(DWORD message, PNOTIFYICONDATA data)
{
    if (!data || !IsWindow(data->hWnd))
        return FALSE;
    auto& icons = Icons();
    const auto key = std::make_pair(data->hWnd, data->uID);
    const auto found = icons.find(key);
    switch (message) {
    case NIM_ADD: {
        if (found != icons.end() || !CTrayIcons::Available())
            return FALSE;
        Entry entry;
        entry.icon = std::make_unique<QSystemTrayIcon>();
        Connect(entry.icon.get(), data->hWnd, data->uID);
        Apply(entry, *data);
        // With an assumed tray the icon stays hidden, but its entry is stored all the same, so
        // Deliver works on it in tests.
        if (g_assumed == TrayAnswer::Real)
            entry.icon->show();
        icons.emplace(key, std::move(entry));
        return TRUE;
    }
    case NIM_MODIFY:
        if (found == icons.end())
            return FALSE;
        Apply(found->second, *data);
        return TRUE;
    case NIM_DELETE:
        if (found == icons.end())
            return FALSE;
        // Erasing the entry destroys its QSystemTrayIcon, which takes the icon out of the tray and
        // drops its signal connections.
        icons.erase(found);
        return TRUE;
    default: return FALSE;
    }
}
