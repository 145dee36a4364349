#include "platform/desktop/ScreenPortal.h"

#include "platform/gdi/GuiApplication.h"
#include "platform/windowing/ControlCore.h"

#include <QtCore/QEventLoop>
#include <QtCore/QObject>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtCore/QVariantMap>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusError>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusObjectPath>
#include <QtGui/QImage>
#include <QtGui/QImageReader>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kObject = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kRequest = QStringLiteral("org.freedesktop.portal.Request");

// The first request may wait on the desktop's permission question, which a
// person reads before answering.
constexpr int kAnswerMs = 60000;
constexpr int kCallMs = 10000;

// Pictures larger than any screen are refused before they are decoded.
// 2^26 pixels stay within the toolkit's own decoding limit (256 MB).
constexpr qint64 kMaxPixels = qint64(1) << 26;

// The answer to one request: a portal reports on the request's own object.
class PortalAnswer : public QObject {
    Q_OBJECT
public:
    bool answered = false;
    uint code = 2;
    QVariantMap results;

signals:
    void Arrived();

public slots:
    void Response(uint response, const QVariantMap& values)
    {
        answered = true;
        code = response;
        results = values;
        emit Arrived();
    }
};

bool Listen(QDBusConnection& bus, const QString& path, PortalAnswer* answer)
{
    return bus.connect(kService, path, kRequest, QStringLiteral("Response"), answer,
                       SLOT(Response(uint, QVariantMap)));
}

void StopListening(QDBusConnection& bus, const QString& path, PortalAnswer* answer)
{
    bus.disconnect(kService, path, kRequest, QStringLiteral("Response"), answer, SLOT(Response(uint, QVariantMap)));
}

bool IsMissingService(const QDBusError& error)
{
    switch (error.type()) {
    case QDBusError::ServiceUnknown:
    case QDBusError::UnknownObject:
    case QDBusError::UnknownInterface:
    case QDBusError::UnknownMethod:
    case QDBusError::NoReply:
    case QDBusError::Disconnected:
        return true;
    default:
        return false;
    }
}

// The path with every link resolved; empty when it does not exist.
std::string RealPath(const std::string& path)
{
    char* real = realpath(path.c_str(), nullptr);
    if (!real) return std::string();
    const std::string resolved = real;
    std::free(real);
    return resolved;
}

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
    // The answer comes as a signal, delivered through the toolkit's events.
    VsEnsureGuiApplication();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return refuse(QStringLiteral("no D-Bus session bus is running"));

    // The request's object path is known before the call, so its answer
    // cannot arrive before we listen for it.
    static std::atomic<unsigned> counter{0};
    const QString token = QStringLiteral("vistrel%1_%2").arg(getpid()).arg(++counter);
    QString sender = bus.baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    QString path = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
    PortalAnswer answer;
    Listen(bus, path, &answer);

    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kObject, QStringLiteral("org.freedesktop.portal.Screenshot"),
                                       QStringLiteral("Screenshot"));
    QVariantMap options;
    options.insert(QStringLiteral("handle_token"), token);
    options.insert(QStringLiteral("modal"), false);
    options.insert(QStringLiteral("interactive"), false);
    call << QString() << options;
    const QDBusMessage reply = bus.call(call, QDBus::Block, kCallMs);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        StopListening(bus, path, &answer);
        const QDBusError error(reply);
        if (IsMissingService(error)) return refuse(QStringLiteral("the desktop's screenshot portal is not running or not available"));
        return refuse(error.message().isEmpty() ? error.name() : error.message());
    }
    // Portals older than request tokens answer on a path of their own.
    const QString handle = reply.arguments().value(0).value<QDBusObjectPath>().path();
    if (!handle.isEmpty() && handle != path) {
        StopListening(bus, path, &answer);
        path = handle;
        Listen(bus, path, &answer);
    }
    if (!answer.answered) {
        QEventLoop loop;
        QObject::connect(&answer, &PortalAnswer::Arrived, &loop, &QEventLoop::quit);
        QTimer::singleShot(kAnswerMs, &loop, &QEventLoop::quit);
        // Only the answer is awaited: a click meanwhile must not start anything.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    StopListening(bus, path, &answer);
    if (!answer.answered) {
        bus.call(QDBusMessage::createMethodCall(kService, path, kRequest, QStringLiteral("Close")), QDBus::NoBlock);
        return refuse(QStringLiteral("the desktop gave no answer within a minute"));
    }
    if (answer.code == 1) return refuse(QStringLiteral("the request was cancelled"));
    if (answer.code != 0) return refuse(QStringLiteral("the desktop did not allow it"));
    const QUrl uri(answer.results.value(QStringLiteral("uri")).toString());
    if (!uri.isLocalFile()) return refuse(QStringLiteral("the picture the desktop gave could not be read"));
    const CString file = VsC(uri.toLocalFile());
    const bool read = ReadPicture(file, pixels, width, height);
    RemovePictureFile(file);
    if (!read) return refuse(QStringLiteral("the picture the desktop gave could not be read"));
    return true;
}

bool CScreenPortal::RemovePictureFile(const CString& path)
{
    const std::string name = path.ToUtf8();
    struct stat info {};
    if (name.empty() || name[0] != '/' || lstat(name.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
        info.st_uid != geteuid())
        return false;
    // The file's folder as it really is, links resolved, lies in a temporary one.
    const std::string folder = RealPath(name.substr(0, std::max<size_t>(name.rfind('/'), 1)));
    const char* own = std::getenv("TMPDIR");
    for (const char* root : {"/tmp", "/var/tmp", own}) {
        const std::string temporary = root && *root == '/' ? RealPath(root) : std::string();
        if (temporary.size() < 2 || folder.compare(0, temporary.size(), temporary) != 0) continue;
        if (folder.size() == temporary.size() || folder[temporary.size()] == '/') return unlink(name.c_str()) == 0;
    }
    return false;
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

#include "ScreenPortal.moc"
