#include "platform/desktop/ScreenPortal.h"

#include "platform/desktop/PortalRequest.h"
#include "platform/windowing/ControlCore.h"

#include <QtCore/QUrl>
#include <QtCore/QVariantMap>
#include <QtDBus/QDBusConnection>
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

// Pictures larger than any screen are refused before they are decoded.
// 2^26 pixels stay within the toolkit's own decoding limit (256 MB).
constexpr qint64 kMaxPixels = qint64(1) << 26;

// A picture is being asked of the portal. Its wlroots back end writes every
// picture to one file, and the wait for the answer serves the program's
// timers and posted messages: a second request made meanwhile would have
// its picture written over the first one's and remove that file before the
// first reads it.
std::atomic<bool> g_taking{false};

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
    if (g_taking.exchange(true)) return refuse(QStringLiteral("another screenshot is still being taken"));
    struct Done {
        ~Done() { g_taking = false; }
    } done;
    QDBusConnection bus = QDBusConnection::sessionBus();
    QVariantMap options;
    options.insert(QStringLiteral("modal"), false);
    options.insert(QStringLiteral("interactive"), false);
    vsdesk::PortalAnswerData answer;
    if (!vsdesk::PortalRequest(bus, QStringLiteral("org.freedesktop.portal.Screenshot"), QStringLiteral("Screenshot"),
                               {QString()}, options, QStringLiteral("screenshot"), &answer))
        return refuse(answer.why);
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

