// The program's start as a person meets it: from starting the built program
// to its main window mapped and painted on the screen (goal: 300 ms at
// most on a 1920 × 1080 screen). Each run starts the program afresh with a
// home of its own, watches the display for a visible top-level window titled
// "Vistrel ZEN…" whose pixels show the painted frame (menu, bars, panes and
// texts give many colours; an unpainted window is one fill), then ends it.
// Run on an X server without a window manager, e.g.
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/release/bin/bench_StartupToWindow

#include "platform/desktop/ScreenSnapshot.h"
#include "platform/desktop/WindowTree.h"
#include "platform/windowing/Windowing.h"

#include <benchmark/benchmark.h>

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

// A home folder for the program's settings, runtime socket and documents.
class PrivateHome {
public:
    PrivateHome()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "vistrel-start-XXXXXX").string();
        if (mkdtemp(&pattern[0])) m_path = pattern;
        mkdir((m_path + "/run").c_str(), 0700);
    }
    ~PrivateHome()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

pid_t StartProgram(const PrivateHome& home)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        if (name != "HOME" && name.rfind("XDG_", 0) != 0 && name != "QT_QPA_PLATFORM") env.push_back(entry);
    }
    for (const char* variable : {"HOME=", "XDG_CONFIG_HOME=/config", "XDG_DATA_HOME=/data",
                                 "XDG_DOCUMENTS_DIR=/Documents", "XDG_RUNTIME_DIR=/run"}) {
        const std::string text = variable;
        const size_t split = text.find('=') + 1;
        env.push_back(text.substr(0, split) + home.Path() + text.substr(split));
    }
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(&e[0]);
    envp.push_back(nullptr);
    std::string program = VISTREL_PROGRAM;
    char* argv[] = {&program[0], nullptr};
    pid_t pid = -1;
    return posix_spawn(&pid, argv[0], nullptr, nullptr, argv, envp.data()) == 0 ? pid : -1;
}

BOOL FindMain(HWND hwnd, LPARAM data)
{
    TCHAR title[64] = {};
    if (IsWindowVisible(hwnd) && GetWindowText(hwnd, title, 64) > 0 && CString(title).Find(u"Vistrel ZEN") == 0) {
        *reinterpret_cast<HWND*>(data) = hwnd;
        return FALSE;
    }
    return TRUE;
}

bool MappedAndPainted()
{
    HWND main = nullptr;
    CWindowTree::EnumWindows(&FindMain, reinterpret_cast<LPARAM>(&main));
    RECT rect{};
    if (!main || !GetWindowRect(main, &rect)) return false;
    int screenWidth = 0, screenHeight = 0;
    CScreenSnapshot::GetSize(&screenWidth, &screenHeight);
    rect.left = std::max<LONG>(rect.left, 0), rect.top = std::max<LONG>(rect.top, 0);
    rect.right = std::min<LONG>(rect.right, screenWidth), rect.bottom = std::min<LONG>(rect.bottom, screenHeight);
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0) return false;
    std::vector<DWORD> pixels(size_t(width) * height);
    if (!CScreenSnapshot::Read(rect.left, rect.top, width, height, reinterpret_cast<BYTE*>(pixels.data()), width * 4))
        return false;
    std::set<DWORD> colours;
    for (size_t i = 0; i < pixels.size() && colours.size() < 16; i += 7) colours.insert(pixels[i]);
    return colours.size() >= 16;
}

void StartToPaintedWindow(benchmark::State& state)
{
    if (!CScreenSnapshot::IsAvailable()) {
        state.SkipWithError("no X display");
        return;
    }
    CWindowTree::Install();
    const PrivateHome home;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const pid_t pid = StartProgram(home);
        if (pid < 0) {
            state.SkipWithError("the program could not be started");
            return;
        }
        bool shown = false;
        while (!(shown = MappedAndPainted()) && std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) {
            if (waitpid(pid, nullptr, WNOHANG) == pid) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        const auto took = std::chrono::steady_clock::now() - start;
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        if (!shown) {
            state.SkipWithError("the main window never showed painted");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(took).count());
        // The next start must not find this one's window still on the screen.
        while (MappedAndPainted()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

} // namespace

BENCHMARK(StartToPaintedWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
