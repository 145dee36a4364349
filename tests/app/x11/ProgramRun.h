#pragma once
// The built program run as a user starts it: on the test's display, with a
// home and XDG folders of its own, and its main window as the window
// manager lists it.

#include "common/ScratchFolder.h"
#include "platform/testsupport/XTestInput.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

// The program started with the given arguments in folder, under home.
class ProgramRun {
public:
    // extraEnvironment entries (NAME=value) come last; errors, when named, is
    // the file that takes the program's standard error.
    ProgramRun(const ScratchFolder& home, const std::vector<std::string>& arguments, const std::string& folder,
               const std::vector<std::string>& extraEnvironment = {}, const std::string& errors = std::string())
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
        env.insert(env.end(), extraEnvironment.begin(), extraEnvironment.end());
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
        if (!errors.empty())
            posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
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

inline VsXWindow FindMainWindow()
{
    for (VsXWindow w : VsXTestClientWindows())
        if (VsXTestWindowTitle(w).rfind("Vistrel ZEN", 0) == 0) return w;
    return 0;
}

