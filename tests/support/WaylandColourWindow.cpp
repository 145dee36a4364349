// A native Wayland program for the Wayland recorder tests: a full-screen
// window that changes colour every 100 ms (WaylandColours.h, step n at n
// times 100 ms after it starts). For each step it writes a line "n painted
// shown" to the file it is given, times on the monotonic clock in
// nanoseconds: painted before the colour can be on the screen, shown when
// the compositor's next frame callback came, by which time the compositor
// has drawn the screen with it. A test thus knows which colours the screen
// could show when.
//   wayland_colour_window LOG   (with QT_QPA_PLATFORM=wayland)

#include <QtCore/QEvent>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtGui/QRasterWindow>

#include "WaylandColours.h"

#include <cstdio>
#include <ctime>

namespace {

constexpr long long kStepNs = 100000000LL;

long long NowNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000000000LL + t.tv_nsec;
}

class ColourWindow : public QRasterWindow {
public:
    explicit ColourWindow(FILE* log) : m_log(log), m_start(NowNs())
    {
        // Checked often, so a step is painted within a few milliseconds of its time.
        auto* timer = new QTimer(this);
        timer->setTimerType(Qt::PreciseTimer);
        connect(timer, &QTimer::timeout, this, [this] {
            if (Step() != m_painted) update();
        });
        timer->start(2);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const int step = Step();
        QPainter(this).fillRect(QRect(QPoint(0, 0), size()), QColor::fromRgb(WaylandColour(step)));
        if (step != m_painted) {
            m_painted = step;
            m_paintedAt = NowNs();
            // The toolkit delivers the update request at the compositor's frame callback.
            m_awaited = step;
            requestUpdate();
        }
    }

    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::UpdateRequest && m_awaited >= 0) {
            std::fprintf(m_log, "%d %lld %lld\n", m_awaited, m_paintedAt, NowNs());
            std::fflush(m_log);
            m_awaited = -1;
        }
        return QRasterWindow::event(e);
    }

private:
    int Step() const { return int((NowNs() - m_start) / kStepNs); }

    FILE* m_log;
    long long m_start;
    int m_painted = -1;
    long long m_paintedAt = 0;
    int m_awaited = -1;
};

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    FILE* log = argc > 1 ? std::fopen(argv[1], "w") : nullptr;
    if (!log) {
        std::fprintf(stderr, "usage: wayland_colour_window LOG\n");
        return 2;
    }
    ColourWindow window(log);
    window.setTitle(QStringLiteral("Wayland Colours"));
    window.showFullScreen();
    return app.exec();
}
