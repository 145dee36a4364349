/*
 * Opens a stored link target and reports the outcome as a numeric code, where values above 32 mean
 * success. ShellExecuteEx calls ShellExecute, which calls CShellOpen::Open; Open cleans the
 * target, settles the working folder and picks the URL or the path route. A file: URL joins the
 * path route, where a program is started directly and any other existing file or folder goes to
 * the opener process. Both routes start children through Spawn, whose error numbers are mapped to
 * result codes. The opener is watched briefly for its exit code, while a started program is only
 * reaped in the background.
 */
#include "platform/desktop/ShellOpen.h"

#include "platform/framework/Paths.h"
#include "platform/framework/SpawnAttributes.h"

#include <QUrl>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

// POSIX leaves declaring this to the program; Spawn passes it on, so children inherit our
// environment.
extern char** environ;

namespace {

// The opener hands the document to the desktop's program and usually ends at
// once; some desktops keep it until the program is up. Its verdict is waited
// for this long, after which the open counts as started.
constexpr auto kOpenerVerdictWait = std::chrono::milliseconds(1500);
// Stored program links were written for command lines of at most 32767
// units; a longer one is refused rather than cut.
constexpr int kMaxParameterUnits = 32767;

// Guards g_openerForTests, which may be set on one thread while another is opening something.
std::mutex g_openerMutex;
CString g_openerForTests;

// Returns a copy made under the lock, so a later SetOpenerForTests cannot change the name a
// running open is using.
CString Opener()
{
    std::lock_guard<std::mutex> lock(g_openerMutex);
    return g_openerForTests.IsEmpty() ? CString(u"xdg-open") : g_openerForTests;
}

// Compares ranges by hand so that the answer does not depend on the locale, and letters outside
// ASCII never count as part of a scheme.
bool IsAsciiLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// "scheme:..." with a scheme of two characters or more, so that a drive
// letter ("C:\x") stays a path.
bool LooksLikeUrl(const CString& text)
{
    if (text.IsEmpty() || !IsAsciiLetter(text[0]))
        return false;
    int i = 1;
    while (i < text.GetLength()) {
        const char16_t c = text[i];
        if (IsAsciiLetter(c) || (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.')
            ++i;
        else
            break;
    }
    return i >= 2 && i < text.GetLength() && text[i] == u':';
}

// Gives an absolute folder in any case: when getcwd fails, for example because the folder was
// deleted or its path does not fit in 4096 bytes, "/" stands in.
std::string CurrentFolder()
{
    std::string buffer(4096, '\0');
    if (!getcwd(&buffer[0], buffer.size()))
        return "/";
    // Cuts the buffer at the zero getcwd wrote; otherwise the padding would stay in the string and
    // end up inside joined paths.
    buffer.resize(std::char_traits<char>::length(buffer.c_str()));
    return buffer;
}

// Reaps a child whose end no one waits for any more.
void ReapLater(pid_t pid)
{
    // waitpid blocks for as long as the child runs, so it gets a thread of its own. The pid is
    // captured by value because the detached thread outlives the caller's variables. Without the
    // wait, an ended child would stay a zombie until we exit.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

// Maps the error number returned by a spawn call to a result code. ENOEXEC matters beyond the
// message: OpenPath takes SE_ERR_BADFORMAT as a sign to try the file as a document.
int SpawnErrorCode(int error)
{
    switch (error) {
    case ENOENT: return SE_ERR_FNF;
    case ENOTDIR: return SE_ERR_PNF;
    case EACCES:
    case EPERM: return SE_ERR_ACCESSDENIED;
    case ENOMEM:
    case EAGAIN: return SE_ERR_OOM;
    case ENOEXEC:
    case ELIBBAD: return SE_ERR_BADFORMAT;
    case ETXTBSY: return SE_ERR_SHARE;
    default: return SE_ERR_OOM_RESOURCES;
    }
}

// Starts argv[0] (searched along PATH when search is set) in its own session
// with default signals, so that it outlives us and ignores our terminal.
int Spawn(const std::vector<std::string>& args, const std::string& folder, bool search, pid_t* pid)
{
    // The pointers borrow the strings in args, which must stay unchanged until the spawn call
    // returns. The list ends with a null pointer, as exec requires.
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    const CSpawnAttributes attr(POSIX_SPAWN_SETSID);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The folder change happens in the child, so our own current folder, which other threads
    // share, is left alone. A folder that cannot be entered makes the spawn itself fail.
    if (!folder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);

    // Both calls return the error number directly instead of setting errno, and pid is meaningful
    // only when that number is 0.
    const int error = search ? posix_spawnp(pid, argv[0], &actions, attr.Get(), argv.data(), environ)
                             : posix_spawn(pid, argv[0], &actions, attr.Get(), argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return error;
}

// xdg-open's exit codes: 2 the file does not exist, 3 no opener was found,
// 4 the opener failed (mostly: no program for the type).
int OpenerVerdict(int status)
{
    // An opener ended by a signal has no exit code to read, so it counts as having found no
    // program.
    if (!WIFEXITED(status))
        return SE_ERR_NOASSOC;
    switch (WEXITSTATUS(status)) {
    case 0: return CShellOpen::kSuccess;
    case 2: return SE_ERR_FNF;
    default: return SE_ERR_NOASSOC;
    }
}

// Expects an absolute path or a URL. Blocks the calling thread until the opener ends or the wait
// runs out, whichever comes first.
int RunOpener(const std::string& target)
{
    pid_t pid = 0;
    const int error = Spawn({Opener().ToUtf8(), target}, std::string(), true, &pid);
    if (error == ENOENT)
        return SE_ERR_NOASSOC; // no opener installed: nothing is associated
    if (error != 0)
        return SpawnErrorCode(error);

    // The steady clock keeps the wait at its length even when the system time is changed
    // meanwhile.
    const auto end = std::chrono::steady_clock::now() + kOpenerVerdictWait;
    for (;;) {
        int status = 0;
        // WNOHANG makes this a poll: 0 means the opener is still running, its pid means it has
        // ended and is now reaped.
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid)
            return OpenerVerdict(status);
        // The child's status can no longer be had, for instance because the process ignores
        // SIGCHLD. The spawn did succeed, so the open counts as started.
        if (done < 0 && errno != EINTR)
            return CShellOpen::kSuccess;
        // Checked after the poll, so an opener that ended during the last sleep still gets its
        // verdict read. One still running is left to go on, and only its reaping is handed over.
        if (std::chrono::steady_clock::now() >= end) {
            ReapLater(pid);
            return CShellOpen::kSuccess;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// A program is what the system can start itself: an executable file that is
// a binary or a script with its interpreter line. Anything else with the
// execute bit (files on foreign file systems often have it) is a document.
bool IsProgram(const std::string& path)
{
    struct stat info;
    // The regular-file test is needed because folders usually carry the execute bit too; they must
    // reach the opener instead.
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || access(path.c_str(), X_OK) != 0)
        return false;
    // O_CLOEXEC keeps the descriptor out of a child that another thread may spawn at this moment.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char head[4] = {};
    const ssize_t n = read(fd, head, sizeof head);
    close(fd);
    // n is tested first, so an empty or very short file, or a failed read (n = -1), is not a
    // program. Two bytes are enough for "#!", four are needed for the ELF mark.
    return (n >= 4 && head[0] == 0x7f && head[1] == 'E' && head[2] == 'L' && head[3] == 'F') ||
           (n >= 2 && head[0] == '#' && head[1] == '!');
}

// Success here means only that the program was started; its exit code is discarded. The path
// becomes argv[0], and PATH is not searched because OpenPath has already made it absolute.
int RunProgram(const std::string& path, const CString& parameters, const std::string& folder)
{
    std::vector<std::string> args{path};
    for (const CString& arg : CShellOpen::SplitParameters(parameters))
        args.push_back(arg.ToUtf8());
    pid_t pid = 0;
    const int error = Spawn(args, folder, false, &pid);
    if (error != 0)
        return SpawnErrorCode(error);
    ReapLater(pid);
    return CShellOpen::kSuccess;
}

// Trims the outer blanks first, so that quotes at the ends are seen, then removes one pair. Blanks
// inside the quotes stay, and a lone quote is left as it is.
CString Unquoted(CString text)
{
    text.Trim();
    if (text.GetLength() >= 2 && text[0] == u'"' && text[text.GetLength() - 1] == u'"')
        text = text.Mid(1, text.GetLength() - 2);
    return text;
}

// Handles a path, relative or absolute: checks that it exists, then runs it or hands it to the
// opener. folder is either empty or an absolute folder that Open has checked.
int OpenPath(const CString& stored, const CString& parameters, const std::string& folder)
{
    CString path = VsLocalPathFromStored(stored, CString());
    if (path.IsEmpty())
        return SE_ERR_FNF;
    std::string local = path.ToUtf8();
    // The child may start in another folder, and the opener must not see a name beginning with
    // "-", so the path is made absolute here.
    if (local[0] != '/')
        local = VsJoinPath(CString::FromUtf8(folder.empty() ? CurrentFolder() : folder), path).ToUtf8();

    struct stat info;
    if (stat(local.c_str(), &info) != 0) {
        if (errno == EACCES)
            return SE_ERR_ACCESSDENIED;
        // Tells a missing file from a missing folder: for "/a/b.txt" the answer is SE_ERR_FNF when
        // "/a" is a folder, else SE_ERR_PNF. For "/b.txt" the slash is at 0 and the parent would
        // come out empty, hence the "/" case.
        const size_t slash = local.rfind('/');
        const std::string parent = slash == 0 ? std::string("/") : local.substr(0, slash);
        struct stat parentInfo;
        return stat(parent.c_str(), &parentInfo) == 0 && S_ISDIR(parentInfo.st_mode) ? SE_ERR_FNF : SE_ERR_PNF;
    }
    if (IsProgram(local)) {
        const int result = RunProgram(local, parameters, folder);
        // A file the system could not execute after all falls through and is opened as a document;
        // any other result, success or failure, is final.
        if (result != SE_ERR_BADFORMAT)
            return result;
    }
    // Checked here because the opener's exit codes would report an unreadable file merely as
    // having no program.
    if (access(local.c_str(), R_OK) != 0)
        return SE_ERR_ACCESSDENIED;
    return RunOpener(local);
}

// A file: URL goes through OpenPath, so it gets the same checks as a plain path and may start a
// program with the parameters. Other URLs ignore parameters and folder.
int OpenUrl(const CString& text, const CString& parameters, const std::string& folder)
{
    const QUrl url(QString::fromStdU16String(std::u16string(text.GetString(), text.GetLength())), QUrl::TolerantMode);
    if (!url.isValid() || url.scheme().isEmpty())
        return SE_ERR_FNF;
    if (url.isLocalFile())
        return OpenPath(CString(url.toLocalFile().toStdU16String()), parameters, folder);
    // The encoded form has no blank or control character and begins with the
    // scheme, so the opener takes it as one URL.
    return RunOpener(url.toString(QUrl::FullyEncoded).toStdString());
}

} // namespace

int CShellOpen::Open(const CString& target, const CString& parameters, const CString& directory)
{
    const CString text = Unquoted(target);
    if (text.IsEmpty())
        return SE_ERR_FNF;
    // A zero would cut the path short once it is passed as a C string, and line breaks are refused
    // along with it, before anything is started.
    if (text.Find(u'\0') >= 0 || text.Find(u'\n') >= 0 || text.Find(u'\r') >= 0)
        return SE_ERR_FNF;
    if (parameters.GetLength() > kMaxParameterUnits)
        return SE_ERR_OOM_RESOURCES;

    // Stays empty when no directory was given; the child then starts in our current folder.
    std::string folder;
    const CString dir = Unquoted(directory);
    if (!dir.IsEmpty()) {
        folder = VsLocalPathFromStored(dir, CString()).ToUtf8();
        if (folder[0] != '/')
            folder = CurrentFolder() + "/" + folder;
        // Drops trailing slashes but keeps a lone "/", so the root folder does not turn into an
        // empty string, which would mean no folder.
        while (folder.size() > 1 && folder.back() == '/')
            folder.pop_back();
        struct stat info;
        if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
            return SE_ERR_PNF;
    }
    if (LooksLikeUrl(text))
        return OpenUrl(text, parameters, folder);
    return OpenPath(text, parameters, folder);
}

// Each round of the outer loop skips blanks and then collects one argument. An argument is added
// even when it is empty, so "" on its own yields an empty argument. A quote that is never closed
// runs to the end of the text.
std::vector<CString> CShellOpen::SplitParameters(const CString& parameters)
{
    std::vector<CString> args;
    const int n = std::min(parameters.GetLength(), kMaxParameterUnits);
    int i = 0;
    for (;;) {
        while (i < n && (parameters[i] == u' ' || parameters[i] == u'\t'))
            ++i;
        if (i >= n)
            break;
        std::u16string arg;
        bool quoted = false;
        while (i < n) {
            const char16_t c = parameters[i];
            if (!quoted && (c == u' ' || c == u'\t'))
                break;
            if (c == u'\\') {
                // A run of backslashes is counted whole, since its meaning depends on what
                // follows. Before a quote each pair gives one backslash, and an odd one left over
                // makes the quote literal: three and a quote give \" as text, two give one
                // backslash and leave the quote to open or close a group. Elsewhere, as in C:\dir,
                // they are all kept.
                int slashes = 0;
                while (i < n && parameters[i] == u'\\') {
                    ++slashes;
                    ++i;
                }
                if (i < n && parameters[i] == u'"') {
                    arg.append(static_cast<size_t>(slashes / 2), u'\\');
                    if (slashes % 2) {
                        arg.push_back(u'"');
                        ++i;
                    }
                } else {
                    arg.append(static_cast<size_t>(slashes), u'\\');
                }
                continue;
            }
            if (c == u'"') {
                // A doubled quote inside a group adds one quote and the group goes on: "a""b c" is
                // the single argument a"b c.
                if (quoted && i + 1 < n && parameters[i + 1] == u'"') {
                    arg.push_back(u'"');
                    i += 2;
                    continue;
                }
                quoted = !quoted;
                ++i;
                continue;
            }
            arg.push_back(c);
            ++i;
        }
        args.emplace_back(std::move(arg));
    }
    return args;
}

// Meant for failures: kSuccess has no case of its own and would come out as an unknown error.
CString CShellOpen::ResultText(int code)
{
    switch (code) {
    case 0: return u"The operating system is out\nof memory or resources.";
    case SE_ERR_FNF: return u"The specified file was not found.";
    case SE_ERR_PNF: return u"The specified path was not found.";
    case SE_ERR_ACCESSDENIED: return u"The operating system denied\naccess to the specified file.";
    case SE_ERR_OOM: return u"There was not enough memory to complete the operation.";
    case SE_ERR_BADFORMAT: return u"The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image).";
    case SE_ERR_SHARE: return u"A sharing violation occurred. ";
    case SE_ERR_ASSOCINCOMPLETE: return u"The filename association is\nincomplete or invalid.";
    case SE_ERR_DDETIMEOUT: return u"The DDE transaction could not\nbe completed because the request timed out.";
    case SE_ERR_DDEFAIL: return u"The DDE transaction failed.";
    case SE_ERR_DDEBUSY:
        return u"The DDE transaction could not\nbe completed because other DDE transactions\nwere being processed.";
    case SE_ERR_NOASSOC: return u"There is no application associated\nwith the given filename extension.";
    case SE_ERR_DLLNOTFOUND: return u"The specified dynamic-link library was not found.";
    default: {
        CString text;
        text.Format(u"Unknown Error (%d) occurred.", code);
        return text;
    }
    }
}

void CShellOpen::SetOpenerForTests(const CString& program)
{
    std::lock_guard<std::mutex> lock(g_openerMutex);
    g_openerForTests = program;
}

// The returned handle is no pointer but the result code in its place; callers compare it with 32.
HINSTANCE ShellExecute(HWND, LPCTSTR verb, LPCTSTR file, LPCTSTR parameters, LPCTSTR directory, int)
{
    int result = SE_ERR_NOASSOC;
    if (!verb || !*verb || CString(verb).CompareNoCase(u"open") == 0)
        result = CShellOpen::Open(CString(file), CString(parameters), CString(directory));
    return reinterpret_cast<HINSTANCE>(static_cast<intptr_t>(result));
}

BOOL ShellExecuteEx(LPSHELLEXECUTEINFO info)
{
    if (!info)
        return FALSE;
    info->hProcess = nullptr;
    info->hInstApp =
        ShellExecute(info->hwnd, info->lpVerb, info->lpFile, info->lpParameters, info->lpDirectory, info->nShow);
    return reinterpret_cast<intptr_t>(info->hInstApp) > 32 ? TRUE : FALSE;
}
