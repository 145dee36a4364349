// The screen recorder's loop reading the desktop's screen stream, in a
// Wayland session of its own (tools/wayland-session.sh): the stream comes
// through the ScreenCast portal's protocol (a stand-in for the portal, the
// wlroots one sharing no screen without DMA-BUF) as a PipeWire stream of the
// compositor's real output, and a native Wayland window over the whole
// screen changes colour every 100 ms. Ten seconds recorded at the
// recorder's 15 and 30 frames a second give rate x time frames within 2 %,
// each frame one of the window's colours all over; no frame is older than
// one interval, and no colour the stream carried for longer is left out.
// Age and gaps are counted against what the stream carried when (the
// stand-in logs each frame it sends): under load the compositor itself may
// copy no picture for a while, which no reader of its stream can mend. How
// far the recording lags the screen itself is reported beside.

#include "animation/RecordCapture.h"
#include "animation/RecordStreamGrabber.h"
#include "platform/desktop/ScreenPortal.h"
#include "platform/framework/Paths.h"
#include "platform/gdi/GuiApplication.h"
#include "raster/ISImageEx.h"

#include "WaylandColours.h"

#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusConnectionInterface>

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace record_stream_sequence_test {

constexpr int kSeconds = 10;
// A JPEG of one flat colour at the recorder's quality strays this far at most.
constexpr int kJpegTolerance = 12;

long long NowNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000000000LL + t.tv_nsec;
}

// A program of the test, ended with it.
class Child {
public:
    Child(const std::vector<std::string>& args, const std::vector<std::string>& env)
    {
        std::vector<std::string> environment;
        for (char** e = environ; *e; ++e) environment.emplace_back(*e);
        for (const std::string& extra : env) {
            const std::string key = extra.substr(0, extra.find('=') + 1);
            environment.erase(std::remove_if(environment.begin(), environment.end(),
                                             [&](const std::string& e) { return e.rfind(key, 0) == 0; }),
                              environment.end());
            environment.push_back(extra);
        }
        std::vector<char*> argv, envp;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
        argv.push_back(nullptr);
        envp.push_back(nullptr);
        if (posix_spawn(&m_pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) m_pid = 0;
    }
    ~Child()
    {
        if (m_pid <= 0) return;
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
    bool Running() const { return m_pid > 0 && waitpid(m_pid, nullptr, WNOHANG) == 0; }

private:
    pid_t m_pid = 0;
};

template <typename Test>
bool WaitUntil(Test test, int ms)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!test()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

bool PortalOnTheBus()
{
    return QDBusConnection::sessionBus().interface()->isServiceRegistered(
        QStringLiteral("org.freedesktop.portal.Desktop"));
}

// When the window painted each of its colours, and by when the compositor
// had drawn the screen with it (nanoseconds on the monotonic clock).
struct Shown {
    long long painted = 0;
    long long shown = 0;
};
std::map<int, Shown> ShownTimes(const std::string& log)
{
    std::map<int, Shown> times;
    std::ifstream in(log);
    int step = 0;
    Shown when;
    while (in >> step >> when.painted >> when.shown) times.emplace(step, when);
    return times;
}

// A frame the stream sent: when its copy of the screen began and ended, and
// the window's step it shows (-1 for none).
struct Sent {
    long long started = 0;
    long long done = 0;
    int step = -1;
};
std::vector<Sent> SentFrames(const std::string& log)
{
    std::vector<Sent> frames;
    std::ifstream in(log);
    Sent frame;
    std::string colour;
    while (in >> frame.started >> frame.done >> colour) {
        frame.step = WaylandColourStep(uint32_t(std::stoul(colour, nullptr, 16)), 0);
        frames.push_back(frame);
    }
    return frames;
}

// The window's step a recorded picture shows all over (a grid of samples),
// -1 when it shows anything else or does not decode.
int StepOf(const CString& file, int width, int height)
{
    CISImageEx picture;
    if (picture.LoadFile(file) != 0 || picture.GetSize() != CSize(width, height)) return -1;
    int step = -2;
    for (int y = 2; y < height; y += 13)
        for (int x = 2; x < width; x += 13) {
            const BYTE* p = picture.GetBits() + size_t(picture.RowBytes()) * size_t(y) + size_t(x) * 3;
            const int here = WaylandColourStep(uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2], kJpegTolerance);
            if (here < 0 || (step != -2 && here != step)) return -1;
            step = here;
        }
    return step;
}

class RecordStreamSequence : public testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CScreenPortal::IsWaylandSession()) << "run under tools/wayland-session.sh";
        ASSERT_TRUE(VsEnsureGuiApplication());
        const char* log = std::getenv("XDG_RUNTIME_DIR");
        ASSERT_TRUE(log && *log);
        m_log = std::string(log) + "/colours.log";
        m_streamLog = std::string(log) + "/stream.log";
        m_folder = (std::filesystem::path(VsTempFolder().ToUtf8()) / ("record-stream-" + std::to_string(getpid())))
                       .string();
        std::filesystem::create_directories(m_folder);

        m_window = std::make_unique<Child>(std::vector<std::string>{WAYLAND_COLOUR_WINDOW, m_log},
                                           std::vector<std::string>{"QT_QPA_PLATFORM=wayland"});
        ASSERT_TRUE(WaitUntil([&] { return ShownTimes(m_log).size() >= 3; }, 20000)) << "the colour window shows";

        // The stand-in takes the portal's name once the real portal has gone.
        const char* portal = std::getenv("VISTREL_PORTAL_PID");
        ASSERT_TRUE(portal && *portal);
        ASSERT_EQ(kill(pid_t(std::atol(portal)), SIGTERM), 0);
        ASSERT_TRUE(WaitUntil([] { return !PortalOnTheBus(); }, 10000)) << "the desktop's portal ended";
        // The stand-in logs the pixel in the middle of the recorded rectangle.
        m_portal = std::make_unique<Child>(
            std::vector<std::string>{SCREENCAST_PORTAL, m_streamLog,
                                     std::to_string((kRect.left + kRect.right) / 2),
                                     std::to_string((kRect.top + kRect.bottom) / 2)},
            std::vector<std::string>{});
        ASSERT_TRUE(WaitUntil([&] { return PortalOnTheBus() || !m_portal->Running(); }, 20000));
        ASSERT_TRUE(PortalOnTheBus()) << "the stand-in portal runs";
    }

    void TearDown() override
    {
        m_portal.reset();
        m_window.reset();
        std::error_code error;
        if (!m_folder.empty()) std::filesystem::remove_all(m_folder, error);
    }

    static constexpr RecordRect kRect{200, 150, 520, 390};
    std::string m_log;
    std::string m_streamLog;
    std::string m_folder;
    std::unique_ptr<Child> m_window;
    std::unique_ptr<Child> m_portal;
};

TEST_P(RecordStreamSequence, TenSecondsHoldEveryColourOfTheScreenInTurnAtTheRate)
{
    const int rate = GetParam();
    const double intervalMs = RecordInterval(rate);
    const RecordRect rect = kRect;
    IRecordGrabberServices& grabber = StreamRecordGrabber();
    CString why;
    const long long asked = NowNs();
    ASSERT_TRUE(grabber.Begin(rect, false, &why)) << why.ToUtf8();
    const double openMs = double(NowNs() - asked) / 1e6;

    CRecordCapture capture(grabber);
    capture.SetWriters(2);
    capture.includeCursor = 0;
    capture.state = CRecordCapture::stateRecording;
    // When each frame was grabbed: the tick's note follows its grab.
    std::vector<long long> grabbedAt;
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::seconds(kSeconds));
        capture.state = CRecordCapture::stateStopped;
    });
    const CString prefix(VsJoinPath(CString(m_folder.c_str()), u"rec"));
    capture.Run([&] { return rect; }, intervalMs, prefix, [] { return false; },
                [&](int note) {
                    if (note == CRecordCapture::notifyFrame && size_t(capture.FramesGrabbed()) > grabbedAt.size())
                        grabbedAt.push_back(NowNs());
                });
    stopper.join();
    grabber.End();

    const std::vector<CString> files = capture.Files();
    const double expected = double(rate) * kSeconds;
    EXPECT_NEAR(double(files.size()), expected, expected * 0.02) << "frames at " << rate << " a second";
    ASSERT_EQ(files.size(), grabbedAt.size());
    const std::map<int, Shown> shown = ShownTimes(m_log);
    const std::vector<Sent> sent = SentFrames(m_streamLog);
    ASSERT_FALSE(sent.empty());
    // When the stream first carried each step.
    std::map<int, long long> carried;
    for (const Sent& frame : sent)
        if (frame.step >= 0) carried.emplace(frame.step, frame.done);
    // When the stream first carried a step after the given one.
    auto newerCarried = [&](int step) {
        const auto newer = carried.upper_bound(step);
        long long first = -1;
        for (auto i = newer; i != carried.end(); ++i)
            if (first < 0 || i->second < first) first = i->second;
        return first;
    };

    int previous = -1;
    double oldestMs = 0;
    double behindScreenMs = 0;
    int behindScreen = 0;
    int changes = 0;
    for (size_t k = 0; k < files.size(); ++k) {
        SCOPED_TRACE("frame " + std::to_string(k + 1));
        const int step = StepOf(files[k], rect.Width(), rect.Height());
        ASSERT_GE(step, 0) << "the frame is one of the window's colours all over";
        const auto first = carried.find(step);
        ASSERT_NE(first, carried.end()) << "a colour the stream never carried";
        EXPECT_LE(first->second, grabbedAt[k]) << "a colour the stream had not carried yet";
        // Not older than one interval: the stream's newer picture had come
        // less than an interval before the grab.
        const long long newer = newerCarried(step);
        if (newer >= 0) {
            const double ageMs = double(grabbedAt[k] - newer) / 1e6;
            oldestMs = std::max(oldestMs, ageMs);
            EXPECT_LT(ageMs, intervalMs) << "the frame shows step " << step << ", the stream had a newer picture "
                                         << ageMs << " ms before";
        }
        // Against the screen itself: by when the compositor had drawn the next colour.
        const auto next = shown.find(step + 1);
        if (next != shown.end() && grabbedAt[k] - next->second.shown >= (long long)(intervalMs * 1e6)) {
            ++behindScreen;
            behindScreenMs = std::max(behindScreenMs, double(grabbedAt[k] - next->second.shown) / 1e6);
        }
        if (previous >= 0) {
            EXPECT_GE(step, previous) << "the colours went back";
            // A step the stream carried as its newest picture for an
            // interval and a half falls on a tick: it is in the recording.
            for (int left = previous + 1; left < step; ++left) {
                const auto at = carried.find(left);
                if (at == carried.end()) continue;
                const long long replaced = newerCarried(left);
                EXPECT_FALSE(replaced >= 0 && double(replaced - at->second) / 1e6 >= 1.5 * intervalMs)
                    << "step " << left << " was left out, carried for " << double(replaced - at->second) / 1e6
                    << " ms";
            }
            changes += step != previous;
        }
        previous = step;
    }
    // What the stream itself managed: its frames a second and its longest stall.
    double longestGapMs = 0;
    int streamed = 0;
    for (size_t j = 0; j < sent.size(); ++j) {
        if (sent[j].done < grabbedAt.front() || sent[j].done > grabbedAt.back()) continue;
        ++streamed;
        if (j > 0) longestGapMs = std::max(longestGapMs, double(sent[j].done - sent[j - 1].done) / 1e6);
    }
    const double spanS = double(grabbedAt.back() - grabbedAt.front()) / 1e9;
    // The checks above go by what the stream carried: a stream that carried
    // little would pass them. It kept up with the recorder, and the
    // recording shows the screen's hundred colours but for a few the
    // compositor may have copied no picture of.
    EXPECT_GE(spanS > 0 ? streamed / spanS : 0.0, double(rate)) << "the stream's frames a second";
    EXPECT_GE(changes, kSeconds * 10 - 10);
    RecordProperty("open_ms", std::to_string(openMs));
    RecordProperty("oldest_ms", std::to_string(oldestMs));
    std::printf("%d frames a second: %zu frames, %d colour changes, opened in %.0f ms; the oldest frame %.1f ms "
                "after the stream's newer one; the stream %.1f frames a second, longest stall %.0f ms; %d frames "
                "more than an interval behind the screen (at most %.0f ms)\n",
                rate, files.size(), changes, openMs, oldestMs, spanS > 0 ? streamed / spanS : 0.0, longestGapMs,
                behindScreen, behindScreenMs);
}

INSTANTIATE_TEST_SUITE_P(Rates, RecordStreamSequence, testing::Values(15, 30));

}  // namespace record_stream_sequence_test
