// Command icons: names by command id, resolved against the desktop's icon
// theme and the program's own scalable set (compiled in under :/kit/icons).

#include "platform/uikit/KitIcons.h"
#include "platform/uikit/KitIconsQt.h"

#include "platform/windowing/ControlCore.h"
#include "platform/windowing/WindowCore.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>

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

// The outline colour of the program's own icons, and what it becomes on a
// dark palette, where a dark outline would vanish into the background.
const QByteArray kInk = QByteArrayLiteral("#37414b");
const QByteArray kInkOnDark = QByteArrayLiteral("#d3d9e0");

bool PaletteIsDark()
{
    const QPalette palette = QGuiApplication::palette();
    return palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
}

// One of our icons: drawn from its vector at the device size asked for, in
// the ink that suits the palette of the moment; each drawing is kept, so a
// bar repainting its buttons draws nothing anew.
class OwnIconEngine : public QIconEngine {
public:
    OwnIconEngine(QByteArray svg, int ink) : m_light(std::move(svg)), m_ink(ink)
    {
        m_dark = m_light;
        m_dark.replace(kInk, kInkOnDark);
    }

    QIconEngine* clone() const override { return new OwnIconEngine(*this); }
    QString key() const override { return QStringLiteral("VsOwnIcon"); }
    bool isNull() override { return m_light.isEmpty(); }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        const int side = std::min(size.width(), size.height());
        return QSize(side, side);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal scale) override
    {
        const int side = std::min(size.width(), size.height());
        if (side <= 0)
            return QPixmap();
        // Qt asks with the size in device pixels already.
        const bool dark = m_ink == kitInkOfPalette ? PaletteIsDark() : m_ink == kitInkForDark;
        const auto key = std::make_tuple(side, static_cast<int>(mode), dark);
        const auto found = m_drawn.find(key);
        if (found != m_drawn.end()) {
            QPixmap kept = found->second;
            kept.setDevicePixelRatio(scale);
            return kept;
        }
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QSvgRenderer renderer(dark ? m_dark : m_light);
        QPainter painter(&image);
        renderer.render(&painter, QRectF(0, 0, side, side));
        painter.end();
        QPixmap drawn = QPixmap::fromImage(image);
        if (mode != QIcon::Normal) {
            if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
                QStyleOption option;
                option.palette = QGuiApplication::palette();
                drawn = app->style()->generatedIconPixmap(mode, drawn, &option);
            }
        }
        m_drawn[key] = drawn;
        drawn.setDevicePixelRatio(scale);
        return drawn;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        const QSize device(qRound(rect.width() * scale), qRound(rect.height() * scale));
        const QPixmap drawn = scaledPixmap(device, mode, state, scale);
        const QSizeF logical = QSizeF(drawn.size()) / scale;
        painter->drawPixmap(QRectF(rect.x() + (rect.width() - logical.width()) / 2,
                                   rect.y() + (rect.height() - logical.height()) / 2, logical.width(),
                                   logical.height()),
                            drawn, QRectF(drawn.rect()));
    }

private:
    QByteArray m_light;
    QByteArray m_dark;
    int m_ink;
    std::map<std::tuple<int, int, bool>, QPixmap> m_drawn;
};

QIcon OwnIcon(const QString& name, int ink = kitInkOfPalette)
{
    if (name.isEmpty() || name.contains(QLatin1Char('/')))
        return QIcon();
    QFile file(OwnIconPath(name));
    if (!file.open(QIODevice::ReadOnly))
        return QIcon();
    return QIcon(new OwnIconEngine(file.readAll(), ink));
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
    return OwnIcon(name);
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

QIcon KitNamedIcon(const QString& name) { return ResolveIcon(name); }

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

BOOL KitRenderOwnIcon(LPCTSTR iconName, int logicalSize, int scale, std::vector<DWORD>& pixels, int ink)
{
    if (!iconName || !*iconName)
        return FALSE;
    VsEnsureToolkit();
    return RenderIcon(OwnIcon(QString::fromStdU16String(std::u16string(iconName)), ink), logicalSize, scale, pixels);
}
