// Command icons: names by command id, resolved against the desktop's icon
// theme and the program's own scalable set (compiled in under :/kit/icons).

#include "platform/uikit/KitIcons.h"
#include "platform/uikit/KitIconsQt.h"

#include "platform/windowing/ControlCore.h"
#include "platform/windowing/WindowCore.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPixmap>

#include <algorithm>
#include <map>
#include <mutex>

namespace {

const QString kOwnIconFolder = QStringLiteral(":/kit/icons/");

struct Registry {
    std::mutex lock;
    std::map<UINT, QString> names;
    // Made on first use and kept: menus and bars ask on every paint.
    std::map<UINT, QIcon> icons;
};

Registry& TheRegistry()
{
    static Registry registry;
    return registry;
}

QString OwnIconPath(const QString& name)
{
    return kOwnIconFolder + name + QStringLiteral(".svg");
}

// The theme's icon where the desktop's theme has the name, else ours; null
// when neither has it. Names never reach the file system as paths.
QIcon ResolveIcon(const QString& name)
{
    if (name.isEmpty() || name.contains(QLatin1Char('/')))
        return QIcon();
    VsEnsureToolkit();
    if (QIcon::hasThemeIcon(name))
        return QIcon::fromTheme(name);
    const QString path = OwnIconPath(name);
    if (!QFile::exists(path))
        return QIcon();
    return QIcon(path);
}

BOOL RenderIcon(const QIcon& icon, int logicalSize, int scale, std::vector<DWORD>& pixels)
{
    if (icon.isNull() || logicalSize <= 0 || logicalSize > 1024 || scale <= 0 || scale > 8)
        return FALSE;
    const int side = logicalSize * scale;
    // The icon engine draws the vector at the device size; a theme that only
    // has bitmaps gives its nearest one, which is placed as it comes.
    const QPixmap pixmap = icon.pixmap(QSize(logicalSize, logicalSize), static_cast<qreal>(scale));
    if (pixmap.isNull())
        return FALSE;
    QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    if (image.width() != side || image.height() != side) {
        QImage placed(side, side, QImage::Format_ARGB32);
        placed.fill(Qt::transparent);
        const QImage fitted = image.width() > side || image.height() > side
            ? image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation)
            : image;
        for (int y = 0; y < fitted.height(); ++y) {
            const auto* from = reinterpret_cast<const QRgb*>(fitted.constScanLine(y));
            auto* to = reinterpret_cast<QRgb*>(placed.scanLine(y + (side - fitted.height()) / 2));
            std::copy(from, from + fitted.width(), to + (side - fitted.width()) / 2);
        }
        image = placed;
    }
    pixels.resize(static_cast<size_t>(side) * side);
    for (int y = 0; y < side; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        std::copy(row, row + side, pixels.begin() + static_cast<size_t>(y) * side);
    }
    return TRUE;
}

}  // namespace

void KitRegisterCommandIcon(UINT commandId, LPCTSTR iconName)
{
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> hold(registry.lock);
    registry.icons.erase(commandId);
    if (!iconName || !*iconName)
        registry.names.erase(commandId);
    else
        registry.names[commandId] = QString::fromStdU16String(std::u16string(iconName));
}

CString KitCommandIconName(UINT commandId)
{
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> hold(registry.lock);
    const auto found = registry.names.find(commandId);
    return found == registry.names.end() ? CString() : VsC(found->second);
}

QIcon KitCommandIcon(UINT commandId)
{
    Registry& registry = TheRegistry();
    QString name;
    {
        std::lock_guard<std::mutex> hold(registry.lock);
        const auto made = registry.icons.find(commandId);
        if (made != registry.icons.end())
            return made->second;
        const auto found = registry.names.find(commandId);
        if (found == registry.names.end())
            return QIcon();
        name = found->second;
    }
    QIcon icon = ResolveIcon(name);
    std::lock_guard<std::mutex> hold(registry.lock);
    // Registered again meanwhile: the new name wins on the next call.
    const auto found = registry.names.find(commandId);
    if (found != registry.names.end() && found->second == name)
        registry.icons[commandId] = icon;
    return icon;
}

BOOL KitHasCommandIcon(UINT commandId)
{
    return !KitCommandIcon(commandId).isNull();
}

BOOL KitRenderCommandIcon(UINT commandId, int logicalSize, int scale, std::vector<DWORD>& pixels)
{
    return RenderIcon(KitCommandIcon(commandId), logicalSize, scale, pixels);
}

std::vector<CString> KitOwnIconNames()
{
    std::vector<CString> names;
    const QStringList files = QDir(kOwnIconFolder).entryList({QStringLiteral("*.svg")}, QDir::Files, QDir::Name);
    for (const QString& file : files)
        names.push_back(VsC(file.chopped(4)));
    return names;
}

BOOL KitRenderOwnIcon(LPCTSTR iconName, int logicalSize, int scale, std::vector<DWORD>& pixels)
{
    if (!iconName || !*iconName)
        return FALSE;
    const QString name = QString::fromStdU16String(std::u16string(iconName));
    if (name.contains(QLatin1Char('/')) || !QFile::exists(OwnIconPath(name)))
        return FALSE;
    VsEnsureToolkit();
    return RenderIcon(QIcon(OwnIconPath(name)), logicalSize, scale, pixels);
}
