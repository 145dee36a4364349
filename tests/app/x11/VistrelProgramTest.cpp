// The built program as a user meets it: started on the display with a home
// of its own, its main window mapped and painted, a key for a new document,
// later starts that hand their request to it, and the window manager's close.

#include "document/VistrelDoc.h"
#include "platform/ScratchFolder.h"
#include "platform/framework/Profile.h"
#include "platform/testsupport/XTestInput.h"
#include "platform/windowing/Windowing.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

// The program started with the given arguments in folder, under home.
class ProgramRun {
public:
    ProgramRun(const ScratchFolder& home, const std::vector<std::string>& arguments, const std::string& folder)
    {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            const std::string name = entry.substr(0, entry.find('='));
            if (name != "HOME" && name.rfind("XDG_", 0) != 0 && name != "QT_QPA_PLATFORM") env.push_back(entry);
        }
        env.push_back("HOME=" + home.Path());
        env.push_back("XDG_CONFIG_HOME=" + home.Child("config"));
        env.push_back("XDG_DATA_HOME=" + home.Child("data"));
        env.push_back("XDG_DOCUMENTS_DIR=" + home.Child("Documents"));
        env.push_back("XDG_RUNTIME_DIR=" + home.Child("run"));
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(&e[0]);
        envp.push_back(nullptr);
        std::vector<std::string> args{VISTREL_PROGRAM};
        args.insert(args.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(&a[0]);
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
        if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~ProgramRun()
    {
        if (m_pid > 0 && !m_ended) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    bool Started() const { return m_pid > 0; }
    // The exit code once the program ended within the time; -1 otherwise.
    int WaitForExit(int seconds)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        int status = 0;
        while (std::chrono::steady_clock::now() < end) {
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_ended = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return -1;
    }

private:
    pid_t m_pid = -1;
    bool m_ended = false;
};

VsXWindow FindMainWindow()
{
    for (VsXWindow w : VsXTestClientWindows())
        if (VsXTestWindowTitle(w).rfind("Vistrel ZEN", 0) == 0) return w;
    return 0;
}

bool TitleHas(VsXWindow window, const std::string& text)
{
    return VsXTestWaitUntil([&] { return VsXTestWindowTitle(window).find(text) != std::string::npos; }, 30000);
}

// A painted window shows its bars, panes and texts: many colours, where an
// unpainted one is a single fill.
bool Painted(VsXWindow window)
{
    RECT rect{};
    std::vector<DWORD> pixels;
    if (!VsXTestWindowRect(window, rect) || !VsXTestGrabScreen(rect, pixels)) return false;
    std::set<DWORD> colours(pixels.begin(), pixels.end());
    return colours.size() >= 16;
}

TEST(VistrelProgramTest, StartsHandsOverAndCloses)
{
    ASSERT_TRUE(VsXTestAvailable());
    const ScratchFolder home;
    ASSERT_EQ(mkdir(home.Child("run").c_str(), 0700), 0);
    // A project to hand over, named relative to the later start's folder.
    {
        CVistrelDoc project;
        ASSERT_TRUE(project.SaveProjectFile(home.ChildC("Holiday.pnv")));
    }

    // The first-run question was answered once, choosing to run when needed:
    // closing the window ends the program.
    {
        ASSERT_EQ(mkdir(home.Child("config").c_str(), 0700), 0);
        ASSERT_EQ(mkdir(home.Child("config/Orvanta").c_str(), 0700), 0);
        CProfile settings(home.ChildC("config/Orvanta/VstrelZEN5.conf"));
        settings.WriteProfileInt(u"Settings", u"AskStartup", 1);
        settings.WriteProfileInt(u"Settings", u"CloseTray", 0);
    }
    ProgramRun first(home, {}, home.Path());
    ASSERT_TRUE(first.Started());
    VsXWindow main = 0;
    ASSERT_TRUE(VsXTestWaitUntil([&] { return (main = FindMainWindow()) != 0; }, 60000));
    EXPECT_TRUE(VsXTestWaitMapped(main, 30000));
    EXPECT_TRUE(VsXTestWaitUntil([&] { return Painted(main); }, 30000));
    ASSERT_TRUE(TitleHas(main, "Interf1")) << VsXTestWindowTitle(main);

    // Ctrl+N in the window: a second new document, named in the title.
    ASSERT_TRUE(VsXTestActivate(main));
    ASSERT_TRUE(VsXTestWaitActive(main, 10000));
    ASSERT_TRUE(VsXTestKey('N', kXTestControl, 400));
    EXPECT_TRUE(TitleHas(main, "Interf2")) << VsXTestWindowTitle(main);

    // Later starts end at once and the running window does what they asked.
    {
        ProgramRun again(home, {"NEW"}, home.Path());
        EXPECT_EQ(again.WaitForExit(60), 0);
    }
    EXPECT_TRUE(TitleHas(main, "Interf3")) << VsXTestWindowTitle(main);
    {
        ProgramRun again(home, {"Holiday.pnv"}, home.Path());
        EXPECT_EQ(again.WaitForExit(60), 0);
    }
    EXPECT_TRUE(TitleHas(main, "Holiday")) << VsXTestWindowTitle(main);
    EXPECT_EQ(FindMainWindow(), main) << "no second window";

    // The window manager's close ends the program cleanly.
    ASSERT_TRUE(VsXTestRequestClose(main));
    EXPECT_EQ(first.WaitForExit(60), 0);
    CProfile settings(home.ChildC("config/Orvanta/VstrelZEN5.conf"));
    EXPECT_EQ(settings.GetProfileInt(u"Settings", u"FirstTime", 7), 0u);
    EXPECT_EQ(settings.GetProfileInt(u"Send", u"Clipboard", 7), 1u) << "the exit writes the capture settings";
}

} // namespace
