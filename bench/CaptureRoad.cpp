// The capture road as a person meets it, with the program's own main window
// in front: from the capture hot-key to the overlay on the screen and to the
// picking pointer, and from the full-screen hot-key to the PNG file on disk
// (Auto Save), each at a "Wait" of 0 and of 500 ms (goals: at 0 ahead of
// every capture tool measured beside it; at 500 within 30 ms of 500 ms more
// than at 0); and from the click that confirms a region to the output shown
// in the view (goal: 300 ms at most). Beside them, in the same run, the
// capture tools Debian packages (tools/setup.sh installs them): scrot, maim,
// ImageMagick's import and flameshot (its daemon running, as a desktop
// starts it), each started as a desktop's key binding starts it, from the
// start to the pointer ready to pick (its cross-hair shown) and to its
// full-screen PNG on disk. Input goes through the X test extension from a
// thread of its own, as from a keyboard and mouse, while the program's
// thread runs its messages and the overlay's modal loop. The benchmark
// starts and ends a session bus of its own. Run under an X server of
// 1920 x 1080 with a window manager, e.g.
//   xvfb-run -a -s "-screen 0 1920x1080x24" tools/with-wm.sh build/release/bin/bench_CaptureRoad

#include "app/MainFrame.h"
#include "app/VistrelApp.h"
#include "document/VistrelDoc.h"
#include "platform/framework/Profile.h"
#include "platform/windowing/Windowing.h"
#include "view/VistrelView.h"

#include "PumpMessages.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <future>
#include <set>
#include <vector>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

// Last: the X headers' macros would clash with the names above.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>
#include <X11/keysym.h>

namespace {

using Clock = std::chrono::steady_clock;

void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The user's hand: a connection of the input thread's own.
class Hand {
public:
    Hand() : d(XOpenDisplay(nullptr))
    {
        // The keyboard's map is fetched now: a tool that holds the server
        // would leave the first key's look-up unanswered.
        if (d)
            XKeysymToKeycode(d, XK_Escape);
    }
    ~Hand()
    {
        // A question the server left unanswered is answered once the tool
        // that held it has gone.
        if (unanswered.valid())
            unanswered.wait();
        if (probe)
            XCloseDisplay(probe);
        if (d)
            XCloseDisplay(d);
    }
    // The modifiers, then the key, down.
    void Press(KeySym sym, bool control = false, bool shift = false)
    {
        if (control)
            XTestFakeKeyEvent(d, XKeysymToKeycode(d, XK_Control_L), True, 0);
        if (shift)
            XTestFakeKeyEvent(d, XKeysymToKeycode(d, XK_Shift_L), True, 0);
        XTestFakeKeyEvent(d, XKeysymToKeycode(d, sym), True, 0);
        XFlush(d);
    }
    // The key, then the modifiers, up.
    void Release(KeySym sym, bool control = false, bool shift = false)
    {
        XTestFakeKeyEvent(d, XKeysymToKeycode(d, sym), False, 0);
        if (shift)
            XTestFakeKeyEvent(d, XKeysymToKeycode(d, XK_Shift_L), False, 0);
        if (control)
            XTestFakeKeyEvent(d, XKeysymToKeycode(d, XK_Control_L), False, 0);
        XFlush(d);
    }
    // A stroke as a hand makes it: the key held for 30 ms.
    void Key(KeySym sym, bool control = false, bool shift = false)
    {
        Press(sym, control, shift);
        Sleep(30);
        Release(sym, control, shift);
    }
    void Move(int x, int y)
    {
        XTestFakeMotionEvent(d, -1, x, y, 0);
        XFlush(d);
    }
    void Button(bool down)
    {
        XTestFakeButtonEvent(d, 1, down, 0);
        XFlush(d);
    }
    // The top-most child of the root is an unmanaged window over the whole screen.
    bool OverlayShown()
    {
        Window root = DefaultRootWindow(d), parent = 0, *children = nullptr;
        unsigned count = 0;
        bool shown = false;
        if (XQueryTree(d, root, &root, &parent, &children, &count) && count > 0) {
            XWindowAttributes a;
            if (XGetWindowAttributes(d, children[count - 1], &a))
                shown = a.override_redirect && a.map_state == IsViewable &&
                        a.width == DisplayWidth(d, DefaultScreen(d)) && a.height == DisplayHeight(d, DefaultScreen(d));
        }
        if (children)
            XFree(children);
        return shown;
    }
    // The pointer's shape as the server shows it: a new one means the
    // window under the pointer or a grab gave it another (a picking cross).
    unsigned long CursorSerial() { return SerialOn(d); }
    static unsigned long SerialOn(Display* display)
    {
        XFixesCursorImage* image = XFixesGetCursorImage(display);
        const unsigned long serial = image ? image->cursor_serial : 0;
        if (image)
            XFree(image);
        return serial;
    }
    // Waits until the pointer's shape is another than `serial`, and gives
    // the moment. A tool that holds the whole server while picking (import)
    // answers no other client: it is ready from the first question that gets
    // no answer. The questions go out on a connection of their own, from a
    // thread of their own, so that the hand can still stop the tool.
    bool WaitCursorOtherThan(unsigned long serial, Clock::time_point& at, int ms = 5000)
    {
        if (!probe)
            probe = XOpenDisplay(nullptr);
        const Clock::time_point end = Clock::now() + std::chrono::milliseconds(ms);
        while (Clock::now() < end) {
            const Clock::time_point asked = Clock::now();
            std::future<unsigned long> answer = std::async(std::launch::async, [this] { return SerialOn(probe); });
            if (answer.wait_for(std::chrono::milliseconds(200)) != std::future_status::ready) {
                at = asked;
                unanswered = std::move(answer);
                return true;
            }
            if (answer.get() != serial) {
                at = Clock::now();
                return true;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return false;
    }
    bool WaitOverlay(bool shown, int ms = 5000)
    {
        for (int waited = 0; waited < ms * 2; ++waited) {
            if (OverlayShown() == shown)
                return true;
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return false;
    }
    Display* d;
    Display* probe = nullptr;
    std::future<unsigned long> unanswered;
};

// A session bus of the benchmark's own, ended with it. Without one in the
// environment the toolkit has one started on demand for the display, and
// that one outlives the benchmark. Where no bus can be started the address
// still names this one, so nothing is started on demand.
class SessionBus {
public:
    explicit SessionBus(const std::string& folder)
    {
        const std::string socket = folder + "/bus";
        const std::string listen = "--address=unix:path=" + socket;
        setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + socket).c_str(), 1);
        // A run that was killed left its socket behind.
        std::error_code ignored;
        std::filesystem::remove(socket, ignored);
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        char* const argv[] = {const_cast<char*>("dbus-daemon"), const_cast<char*>("--session"),
                              const_cast<char*>("--nofork"), const_cast<char*>(listen.c_str()), nullptr};
        if (posix_spawnp(&m_pid, "dbus-daemon", &quiet, nullptr, argv, environ) != 0)
            m_pid = 0;
        posix_spawn_file_actions_destroy(&quiet);
        // Ready once it listens.
        for (int i = 0; m_pid > 0 && i < 500 && !std::filesystem::exists(socket); ++i)
            Sleep(10);
    }
    ~SessionBus()
    {
        if (m_pid <= 0)
            return;
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
    SessionBus(const SessionBus&) = delete;
    SessionBus& operator=(const SessionBus&) = delete;

private:
    pid_t m_pid = 0;
};

class Program {
public:
    Program()
    {
        home = (std::filesystem::temp_directory_path() / "vistrel-capture-road").string();
        std::filesystem::create_directories(home + "/config/Orvanta");
        std::filesystem::create_directories(home + "/run");
        std::filesystem::create_directories(home + "/Documents");
        bus = std::make_unique<SessionBus>(home + "/run");
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (home + "/run").c_str(), 1);
        setenv("XDG_DOCUMENTS_DIR", (home + "/Documents").c_str(), 1);
        CProfile settings(CString::FromUtf8(home + "/config/Orvanta/VstrelZEN5.conf"));
        settings.WriteProfileInt(u"Settings", u"AskStartup", 1);
        settings.WriteProfileInt(u"Settings", u"CloseTray", 0);
        settings.WriteProfileInt(u"Settings", u"Wait", 0);
        settings.WriteProfileInt(u"Send", u"Disk", 0);
        app = GetVistrelApp();
        ok = app->InitInstance() != FALSE;
        frame = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
        ok = ok && frame;
        for (int i = 0; ok && i < 200 && !View(); ++i) {
            Pump();
            Sleep(10);
        }
        Pump();
    }
    ~Program()
    {
        if (frame && frame->m_hWnd) {
            app->CloseAllDocuments(TRUE);
            frame->DestroyWindow();
        }
        app->m_pMainWnd = nullptr;
        app->ExitInstance();
        bus.reset();
        std::error_code ignored;
        std::filesystem::remove_all(home, ignored);
    }
    CVistrelView* View() { return frame ? dynamic_cast<CVistrelView*>(frame->GetActiveEditView()) : nullptr; }
    CVistrelDoc* Doc() { return View() ? View()->GetDocument() : nullptr; }
    // The main window back in front after a capture, painted and settled.
    void Settle()
    {
        const Clock::time_point end = Clock::now() + std::chrono::milliseconds(300);
        while (Clock::now() < end || !frame->IsWindowVisible()) {
            Pump();
            Sleep(5);
            if (Clock::now() > end + std::chrono::seconds(5))
                break;
        }
    }
    // A screen point beside the main window, where the root's own pointer shows.
    POINT Beside()
    {
        RECT r{};
        frame->GetWindowRect(&r);
        const int width = ::GetSystemMetrics(SM_CXSCREEN), height = ::GetSystemMetrics(SM_CYSCREEN);
        if (r.right + 10 < width)
            return POINT{width - 5, height / 2};
        if (r.bottom + 10 < height)
            return POINT{width / 2, height - 5};
        return POINT{2, 2};
    }
    // Runs the hand on its thread while this thread serves the program.
    void Run(const std::function<void(Hand&)>& actions, const std::function<bool()>& done = nullptr)
    {
        std::atomic<bool> finished{false};
        std::thread user([&] {
            Hand hand;
            actions(hand);
            finished = true;
        });
        while (!finished || (done && !done()))
            Pump();
        user.join();
        Pump();
    }

    std::string home;
    std::unique_ptr<SessionBus> bus;
    CVistrelApp* app = nullptr;
    CMainFrame* frame = nullptr;
    bool ok = false;
};

Program* g_program = nullptr;

// Made once for every benchmark; main ends it after the last one.
Program& TheProgram()
{
    if (!g_program)
        g_program = new Program;
    return *g_program;
}

// Whether the file is a whole PNG: its last chunk, IEND, written.
bool WholePng(const std::filesystem::path& path)
{
    static const unsigned char kEnd[12] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in || in.tellg() < 12)
        return false;
    in.seekg(-12, std::ios::end);
    unsigned char tail[12] = {};
    in.read(reinterpret_cast<char*>(tail), 12);
    return in && std::equal(tail, tail + 12, kEnd);
}

std::set<std::string> FilesIn(const std::filesystem::path& folder)
{
    std::set<std::string> names;
    std::error_code error;
    for (auto it = std::filesystem::directory_iterator(folder, error); !error && it != std::filesystem::directory_iterator();
         it.increment(error))
        names.insert(it->path().filename().string());
    return names;
}

// Whether a file that is not among those known is in the folder, whole.
bool NewWholePng(const std::filesystem::path& folder, const std::set<std::string>& known)
{
    for (const std::string& name : FilesIn(folder))
        if (!known.count(name) && WholePng(folder / name))
            return true;
    return false;
}

bool ReadyProgram(benchmark::State& state, Program& program)
{
    if (!program.ok || !std::getenv("DISPLAY") || !program.Doc()) {
        state.SkipWithError("no program on an X display");
        return false;
    }
    program.Doc()->CaptureDelay = int(state.range(0));
    program.app->m_bSendDisk = 0;
    return true;
}

// The region hot-key pressed with the main window in front and the pointer
// at `at`, timed from the key going down until `reached` sees what is
// measured (looked for while the key is still held, as a person holds it);
// Esc then ends the overlay. `reached` is given the pointer's shape from
// before the press.
void TimeRegionHotKey(benchmark::State& state, POINT (*at)(Program&),
                      bool (*reached)(Hand&, unsigned long cursorBefore, Clock::time_point& at))
{
    Program& program = TheProgram();
    if (!ReadyProgram(state, program))
        return;
    for (auto _ : state) {
        program.Settle();
        const POINT where = at(program);
        double seconds = 0;
        program.Run([&](Hand& hand) {
            hand.Move(where.x, where.y);
            Sleep(50);
            const unsigned long before = hand.CursorSerial();
            const Clock::time_point pressed = Clock::now();
            hand.Press(XK_1, true, true);
            Clock::time_point at;
            const bool seen = reached(hand, before, at);
            seconds = seen ? std::chrono::duration<double>(at - pressed).count() : 10;
            hand.Release(XK_1, true, true);
            hand.WaitOverlay(true);
            Sleep(50);
            hand.Key(XK_Escape);
            hand.WaitOverlay(false);
        });
        state.SetIterationTime(seconds);
    }
}

// Hot-key to the overlay on the screen.
void HotKeyToOverlay(benchmark::State& state)
{
    TimeRegionHotKey(
        state, [](Program&) { return POINT{200, 200}; },
        [](Hand& hand, unsigned long, Clock::time_point& at) {
            const bool shown = hand.WaitOverlay(true);
            at = Clock::now();
            return shown;
        });
}
BENCHMARK(HotKeyToOverlay)->Arg(0)->Arg(500)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Hot-key to the picking pointer: measured as the other tools' are, from
// the key to the cross-hair shown where the pointer rests, beside the window.
void HotKeyToPickingPointer(benchmark::State& state)
{
    TimeRegionHotKey(
        state, [](Program& program) { return program.Beside(); },
        [](Hand& hand, unsigned long before, Clock::time_point& at) { return hand.WaitCursorOtherThan(before, at); });
}
BENCHMARK(HotKeyToPickingPointer)->Arg(0)->Arg(500)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Full-screen hot-key to the PNG file whole on disk (Auto Save), main window in front.
void HotKeyToFullScreenPng(benchmark::State& state)
{
    Program& program = TheProgram();
    if (!ReadyProgram(state, program))
        return;
    const std::filesystem::path folder = program.home + "/shots";
    std::filesystem::create_directories(folder);
    AfxGetAppProfile().WriteProfileString(u"Disk", u"Filename", CString::FromUtf8((folder / "shot1.png").string()));
    program.app->m_bSendDisk = 1;
    for (auto _ : state) {
        program.Settle();
        const std::set<std::string> known = FilesIn(folder);
        double seconds = 0;
        program.Run([&](Hand& hand) {
            hand.Move(200, 200);
            const Clock::time_point pressed = Clock::now();
            hand.Press(XK_3, true, true);
            bool written = false;
            for (int waited = 0; !written && waited < 20000; ++waited) {
                written = NewWholePng(folder, known);
                if (!written)
                    std::this_thread::sleep_for(std::chrono::microseconds(500));
            }
            seconds = written ? std::chrono::duration<double>(Clock::now() - pressed).count() : 10;
            hand.Release(XK_3, true, true);
        });
        state.SetIterationTime(seconds);
    }
    program.app->m_bSendDisk = 0;
}
BENCHMARK(HotKeyToFullScreenPng)->Arg(0)->Arg(500)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// ---- the other capture tools, in the same run ----

pid_t Start(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], &quiet, nullptr, argv.data(), environ) != 0)
        pid = 0;
    posix_spawn_file_actions_destroy(&quiet);
    return pid;
}

// flameshot as a desktop runs it: a daemon started once, asked by `flameshot gui`.
class FlameshotDaemon {
public:
    explicit FlameshotDaemon(const std::string& configHome)
    {
        std::filesystem::create_directories(configHome + "/flameshot");
        std::ofstream(configHome + "/flameshot/flameshot.ini")
            << "[General]\ndisabledTrayIcon=true\nshowStartupLaunchMessage=false\nshowHelp=false\n"
               "showDesktopNotification=false\ncheckForUpdates=false\nstartupLaunch=false\n"
               "showSidePanelButton=false\n";
        m_pid = Start({"flameshot"});
        Sleep(1500);
    }
    ~FlameshotDaemon()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }

private:
    pid_t m_pid = 0;
};

FlameshotDaemon* g_flameshot = nullptr;

struct Peer {
    const char* name;
    std::vector<std::string> pick;      // ready to pick a region
    std::vector<std::string> fullScreen;  // "OUT" is the file
    bool daemon;
};

const Peer kPeers[] = {
    {"scrot", {"scrot", "-s", "-o", "/dev/null"}, {"scrot", "-o", "OUT"}, false},
    {"maim", {"maim", "-s", "/dev/null"}, {"maim", "OUT"}, false},
    {"import", {"import", "/dev/null"}, {"import", "-window", "root", "OUT"}, false},
    {"flameshot", {"flameshot", "gui"}, {"flameshot", "full", "-p", "OUT"}, true},
};

bool ReadyPeer(benchmark::State& state, Program& program, const Peer& peer)
{
    if (!program.ok || !std::getenv("DISPLAY")) {
        state.SkipWithError("no X display");
        return false;
    }
    state.SetLabel(peer.name);
    if (peer.daemon && !g_flameshot)
        g_flameshot = new FlameshotDaemon(program.home + "/config");
    return true;
}

// A tool started as by a key binding, to its picking cross-hair; it is then
// told to stop (Esc for flameshot's overlay, which lives in its daemon).
void PeerToPickingPointer(benchmark::State& state)
{
    Program& program = TheProgram();
    const Peer& peer = kPeers[state.range(0)];
    if (!ReadyPeer(state, program, peer))
        return;
    for (auto _ : state) {
        program.Settle();
        const POINT beside = program.Beside();
        double seconds = 0;
        program.Run([&](Hand& hand) {
            hand.Move(beside.x, beside.y);
            Sleep(50);
            const unsigned long before = hand.CursorSerial();
            const Clock::time_point started = Clock::now();
            const pid_t pid = Start(peer.pick);
            Clock::time_point at;
            const bool shown = pid > 0 && hand.WaitCursorOtherThan(before, at);
            seconds = shown ? std::chrono::duration<double>(at - started).count() : 10;
            Sleep(100);
            hand.Key(XK_Escape);
            if (pid > 0) {
                Sleep(100);
                kill(pid, SIGTERM);
                waitpid(pid, nullptr, 0);
            }
            hand.WaitOverlay(false);
            Sleep(200);
        });
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(PeerToPickingPointer)->DenseRange(0, 3)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// A tool started as by a key binding, to its full-screen PNG whole on disk.
void PeerToFullScreenPng(benchmark::State& state)
{
    Program& program = TheProgram();
    const Peer& peer = kPeers[state.range(0)];
    if (!ReadyPeer(state, program, peer))
        return;
    const std::filesystem::path folder = program.home + "/peer-shots";
    std::filesystem::create_directories(folder);
    int shot = 0;
    for (auto _ : state) {
        program.Settle();
        const std::string out = (folder / (std::string(peer.name) + std::to_string(++shot) + ".png")).string();
        std::vector<std::string> args = peer.fullScreen;
        for (std::string& a : args)
            if (a == "OUT")
                a = out;
        // A repetition of the benchmark counts its shots from 1 again: the
        // file of the one before would be found whole at once.
        std::error_code ignored;
        std::filesystem::remove(out, ignored);
        double seconds = 0;
        program.Run([&](Hand&) {
            const Clock::time_point started = Clock::now();
            const pid_t pid = Start(args);
            bool written = false;
            for (int waited = 0; pid > 0 && !written && waited < 20000; ++waited) {
                written = WholePng(out);
                if (!written)
                    std::this_thread::sleep_for(std::chrono::microseconds(500));
            }
            seconds = written ? std::chrono::duration<double>(Clock::now() - started).count() : 10;
            if (pid > 0)
                waitpid(pid, nullptr, 0);
        });
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(PeerToFullScreenPng)->DenseRange(0, 3)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void ConfirmingClickToOutputShown(benchmark::State& state)
{
    Program& program = TheProgram();
    if (!program.ok || !program.Doc()) {
        state.SkipWithError("no program on an X display");
        return;
    }
    program.Doc()->CaptureDelay = 0;
    program.app->m_bSendDisk = 0;
    int side = 400;
    for (auto _ : state) {
        ++side;
        std::atomic<bool> clicked{false};
        Clock::time_point clickedAt;
        Clock::time_point shownAt;
        CVistrelDoc* doc = program.View()->GetDocument();
        program.Run(
            [&](Hand& hand) {
                hand.Move(100, 100);
                hand.Key(XK_1, true, true);
                hand.WaitOverlay(true);
                Sleep(50);
                hand.Button(true);
                hand.Button(false);
                hand.Move(100 + side, 100 + side / 2);
                Sleep(50);
                clickedAt = Clock::now();
                clicked = true;
                hand.Button(true);
                hand.Button(false);
                hand.WaitOverlay(false);
            },
            [&] {
                CVistrelView* view = program.View();
                if (!clicked || !view || view->GetDocument()->CaptureWidth != side || !view->GetDocument()->HasOutputImage())
                    return false;
                // Shown: the view has painted what it now holds.
                view->UpdateWindow();
                shownAt = Clock::now();
                return true;
            });
        (void)doc;
        state.SetIterationTime(std::chrono::duration<double>(shownAt - clickedAt).count());
    }
}
BENCHMARK(ConfirmingClickToOutputShown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

// The program is closed as a person closes it, before main returns: at exit
// this thread's own state (the message dispatch's) is already gone, and the
// application object would otherwise close the documents still open after
// the settings profile they write into.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    delete g_flameshot;
    g_flameshot = nullptr;
    delete g_program;
    g_program = nullptr;
    benchmark::Shutdown();
    return 0;
}
