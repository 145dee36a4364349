#include "platform/desktop/ScreenPortal.h"

#include "platform/desktop/PortalRequest.h"
#include "platform/windowing/ControlCore.h"

#include <QtCore/QUrl>
#include <QtCore/QVariantMap>
#include <QtDBus/QDBusConnection>
#include <QtGui/QImage>
#include <QtGui/QImageReader>

#include <cstdlib>
#include <cstring>

namespace {

// Pictures larger than any screen are refused before they are decoded.
// 2^26 pixels stay within the toolkit's own decoding limit (256 MB).
constexpr qint64 kMaxPixels = qint64(1) << 26;

}  // namespace

bool CScreenPortal::IsWaylandSession()
{
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* type = std::getenv("XDG_SESSION_TYPE");
    return (wayland && *wayland) || (type && std::strcmp(type, "wayland") == 0);
}

bool CScreenPortal::Take(std::vector<uint32_t>* pixels, int* width, int* height, CString* reason)
{
    auto refuse = [&](const QString& why) {
        if (reason) *reason = VsC(why);
        return false;
    };
    QDBusConnection bus = QDBusConnection::sessionBus();
    QVariantMap options;
    options.insert(QStringLiteral("modal"), false);
    options.insert(QStringLiteral("interactive"), false);
    vsdesk::PortalAnswerData answer;
    if (!vsdesk::PortalRequest(bus, QStringLiteral("org.freedesktop.portal.Screenshot"), QStringLiteral("Screenshot"),
                               {QString()}, options, QStringLiteral("screenshot"), &answer))
        return refuse(answer.why);
    const QUrl uri(answer.results.value(QStringLiteral("uri")).toString());
    if (!uri.isLocalFile() || !ReadPicture(VsC(uri.toLocalFile()), pixels, width, height))
        return refuse(QStringLiteral("the picture it gave could not be read"));
    return true;
}

bool CScreenPortal::ReadPicture(const CString& path, std::vector<uint32_t>* pixels, int* width, int* height)
{
    QImageReader reader(VsQ(path));
    const QSize size = reader.size();
    if (!size.isValid() || qint64(size.width()) * size.height() > kMaxPixels) return false;
    QImage image = reader.read();
    if (image.isNull()) return false;
    image = image.convertToFormat(QImage::Format_RGB32);
    const int w = image.width(), h = image.height();
    pixels->resize(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        std::memcpy(pixels->data() + size_t(y) * size_t(w), image.constScanLine(y), size_t(w) * 4);
    *width = w;
    *height = h;
    return true;
}

