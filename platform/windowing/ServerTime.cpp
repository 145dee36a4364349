// The toolkit's idea of the X server's time, brought up to now before it
// claims the clipboard.

#include "platform/windowing/WindowCore.h"

#include <QGuiApplication>
#include <QScreen>
#include <qpa/qplatformnativeinterface.h>

#include <cstdint>

void VsCatchUpServerTime()
{
    if (!VsToolkitReady() || QGuiApplication::platformName() != QLatin1String("xcb")) return;
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!native || !screen) return;
    // The toolkit's X integration offers both by name: a round trip that
    // answers the server's time now, and the setter of its own last time
    // (which only ever moves forward). The setter is handed out under a
    // generic type; its own is the one below.
    using SetTime = void (*)(QScreen*, std::uint32_t);
    auto setTime = reinterpret_cast<SetTime>(
        reinterpret_cast<void (*)()>(native->nativeResourceFunctionForScreen("setapptime")));
    if (!setTime) return;
    const auto now = std::uint32_t(reinterpret_cast<quintptr>(native->nativeResourceForScreen("gettimestamp", screen)));
    if (now) setTime(screen, now);
}
