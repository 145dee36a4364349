#pragma once
// Runs the clipboard peer (another X client, started without a shell) while
// this process keeps serving its own windows and the clipboard it owns.
// CLIPBOARD_PEER names the peer's program.

#include "platform/testsupport/TestInput.h"

#include <cerrno>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

// The peer's exit code; -1 when it could not run.
inline int RunClipboardPeer(std::vector<std::string> args)
{
    args.insert(args.begin(), CLIPBOARD_PEER);
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(&a[0]);
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    for (;;) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid)
            break;
        if (done < 0 && errno != EINTR)
            return -1;
        VsTestPumpMessages(10);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
