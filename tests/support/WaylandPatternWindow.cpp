// A native Wayland program for the Wayland tests: a full-screen window
// painted with a known pattern, which no X client can read. It paints the
// pattern in its own pixels, which are the screen's once it covers it.
//   wayland_pattern_window   (with QT_QPA_PLATFORM=wayland)

#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QRasterWindow>

#include "WaylandPattern.h"

namespace {

class PatternWindow : public QRasterWindow {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QImage image(size() * devicePixelRatio(), QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            auto* row = reinterpret_cast<quint32*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) row[x] = 0xFF000000u | WaylandPattern(x, y);
        }
        image.setDevicePixelRatio(devicePixelRatio());
        QPainter(this).drawImage(0, 0, image);
    }
};

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    PatternWindow window;
    window.setTitle(QStringLiteral("Wayland Pattern"));
    window.showFullScreen();
    return app.exec();
}
