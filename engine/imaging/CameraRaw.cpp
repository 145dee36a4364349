/*
 * Turns RAW bytes into RGB by giving them to a child process as standard input and reading the
 * picture back from a memory file that served as its standard output. The two public decode calls
 * each reduce their source to a descriptor and meet in Decode. From there RunRawDecoder spawns the
 * child, waits under a limit, and reads the answer only after the exit code that promises one. The
 * one value kept between calls is the decoder's path; each decode works on descriptors and buffers
 * of its own.
 */
#include "engine/imaging/CameraRaw.h"

#include "platform/framework/Exceptions.h"
#include "platform/framework/Log.h"
#include "platform/framework/SpawnAttributes.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <memory>
#include <new>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace torvane {

namespace {

constexpr const char kDecoderName[] = "torvane_raw_decoder";
// A hostile file may keep the decoder busy without end; a real one of the
// largest sensors takes seconds.
constexpr std::chrono::milliseconds kDecodeTimeLimit(120000);

// Closes its descriptor on every way out of a scope, including the throws in DecodeRawMemory. A
// negative value from a failed open is held but not closed, so callers test Get() first. A copy
// would close the same number twice, perhaps after another thread had been given it.
class CFileDescriptor {
public:
    explicit CFileDescriptor(int fd = -1) : m_fd(fd) {}
    ~CFileDescriptor()
    {
        if (m_fd >= 0) close(m_fd);
    }
    CFileDescriptor(const CFileDescriptor&) = delete;
    CFileDescriptor& operator=(const CFileDescriptor&) = delete;
    int Get() const { return m_fd; }

private:
    int m_fd;
};

// The folder of the file this code was loaded from: the engine library, or
// the executable that compiles the reader in.
std::string LoadedFromFolder()
{
    Dl_info info{};
    char resolved[PATH_MAX];
    // For the main executable the loader may report the bare name it was started by, which
    // realpath would look up in the current folder. Only a name with a slash is used; otherwise
    // /proc/self/exe names the program.
    const bool named = dladdr(reinterpret_cast<void*>(&DecodeRawMemory), &info) != 0 && info.dli_fname &&
                       std::strchr(info.dli_fname, '/') != nullptr;
    if (!realpath(named ? info.dli_fname : "/proc/self/exe", resolved)) return std::string();
    std::string path(resolved);
    return path.substr(0, path.rfind('/'));
}

const std::string& DecoderPath()
{
    static const std::string path = [] {
        const std::string folder = LoadedFromFolder();
        return folder.empty() ? folder : folder + "/" + kDecoderName;
    }();
    return path;
}

// Waits for the child until the limit, then ends it; reaps it either way.
// The wait status, or -1 when the child was ended for its time.
int WaitWithLimit(pid_t pid, std::chrono::milliseconds limit)
{
    bool timedOut = false;
    // The process descriptor turns readable when the child exits, so poll can sleep until then.
    // The child stays unreaped, so its pid cannot pass to another process before the kill and
    // waitpid below.
    const CFileDescriptor process(static_cast<int>(syscall(SYS_pidfd_open, pid, 0)));
    if (process.Get() >= 0) {
        const auto end = std::chrono::steady_clock::now() + limit;
        for (;;) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            pollfd ready = {process.Get(), POLLIN, 0};
            // left is cut to whole milliseconds, so one is added to keep poll from waking early:
            // 5.7 ms left becomes 5, then a wait of 6. After a signal the loop computes left anew,
            // so interruptions do not stretch the limit.
            const int n = left.count() > 0 ? poll(&ready, 1, static_cast<int>(left.count()) + 1) : 0;
            if (n > 0) break;
            if (n < 0 && errno == EINTR) continue;
            timedOut = true;
            break;
        }
    } else {
        // No process descriptors (an old kernel): look every few
        // milliseconds.
        const auto end = std::chrono::steady_clock::now() + limit;
        int status = 0;
        for (;;) {
            const pid_t done = waitpid(pid, &status, WNOHANG);
            if (done == pid) return status;
            if (done < 0 && errno != EINTR) return -1;
            if (std::chrono::steady_clock::now() >= end) {
                timedOut = true;
                break;
            }
            usleep(2000);
        }
    }
    if (timedOut) kill(pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return -1;
    return timedOut ? -1 : status;
}

BYTE* Decode(int input, const char* shownName, int& width, int& height)
{
    const std::string& decoder = DecoderPath();
    BYTE* result = nullptr;
    const RawDecodeEnd end = RunRawDecoder(decoder.c_str(), input, kDecodeTimeLimit, result, width, height);
    // Refused stays out of the log: it is a verdict on the input, not a failure of the decoder.
    if (end == RawDecodeEnd::Failed)
        VsLog(VsLogLevel::Warning, "%s: cannot read this camera RAW file: the decoder (%s) failed", shownName,
              decoder.c_str());
    return result;
}

// pread names its offset because the child writes its answer through a duplicate that shares the
// file position: afterwards that stands at the end, and a plain read would return nothing. An end
// of file before size bytes counts as failure.
bool ReadAllAt(int fd, BYTE* data, size_t size, off_t offset)
{
    while (size > 0) {
        const ssize_t n = pread(fd, data, size, offset);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
        offset += n;
    }
    return true;
}

} // namespace

BOOL IsRawFileName(const CString& path)
{
    static const char* const kExtensions[] = {"bay", "cr2", "crw", "dcr", "dcs", "dng", "hdr",
                                              "kdc", "mrw", "nef", "orf", "pef", "raf", "raw",
                                              "sr2", "srf", "x3f", "arw", "rw2"};
    int dot = path.GetLength() - 1;
    while (dot >= 0 && path.GetAt(dot) != u'.') --dot;
    if (dot < 0) return FALSE;
    std::string extension;
    for (int i = dot + 1; i < path.GetLength(); ++i) {
        const char16_t c = path.GetAt(i);
        // Refused before the narrowing cast below, which would keep only the low byte: U+0172
        // would turn into 0x72, the letter r.
        if (c > 0x7F) return FALSE;
        extension += static_cast<char>(c >= u'A' && c <= u'Z' ? c - u'A' + u'a' : c);
    }
    for (const char* known : kExtensions)
        if (extension == known) return TRUE;
    return FALSE;
}

BYTE* DecodeRawFile(const char* path, int& width, int& height)
{
    if (!path) return nullptr;
    // Only a regular file can be a RAW file: a pipe or a device would block
    // the open or feed the decoder without end.
    const CFileDescriptor file(open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.Get() < 0) {
        VsLog(VsLogLevel::Info, "%s: %s", path, std::strerror(errno));
        return nullptr;
    }
    struct stat status;
    // The check is made on the open descriptor, not on the path, so it holds for the very file the
    // child will read.
    if (fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size == 0) return nullptr;
    return Decode(file.Get(), path, width, height);
}

BYTE* DecodeRawMemory(const void* data, size_t size, int& width, int& height)
{
    if (!data || size == 0) return nullptr;
    // The bytes go to the decoder as a memory file, sealed against change.
    const CFileDescriptor memory(memfd_create("raw input", MFD_CLOEXEC | MFD_ALLOW_SEALING));
    if (memory.Get() < 0) AfxThrowMemoryException();
    const char* p = static_cast<const char*>(data);
    for (size_t left = size; left > 0;) {
        const ssize_t n = write(memory.Get(), p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) AfxThrowMemoryException();  // a memory file fails to grow only for want of memory
        p += n;
        left -= static_cast<size_t>(n);
    }
    // Sealing must follow the last write, since F_SEAL_WRITE makes later ones fail.
    fcntl(memory.Get(), F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL);
    return Decode(memory.Get(), "camera RAW data", width, height);
}

RawDecodeEnd RunRawDecoder(const char* decoder, int input, std::chrono::milliseconds limit, BYTE*& result, int& width,
                           int& height)
{
    result = nullptr;
    const CFileDescriptor answer(memfd_create("raw answer", MFD_CLOEXEC));
    if (answer.Get() < 0) return RawDecodeEnd::Failed;

    const char* argv[] = {decoder, nullptr};
    const CSpawnAttributes attr;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The duplicates on 0 and 1 lack the close-on-exec flag, so they survive into the decoder
    // while the originals close.
    posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, answer.Get(), STDOUT_FILENO);
    pid_t pid = 0;
    const int error = posix_spawn(&pid, decoder, &actions, attr.Get(), const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        VsLog(VsLogLevel::Warning, "%s: %s", decoder, std::strerror(error));
        return RawDecodeEnd::Failed;
    }

    const int status = WaitWithLimit(pid, limit);
    if (status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == kRawDecoderRefused) return RawDecodeEnd::Refused;
    if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != kRawDecoderDone) return RawDecodeEnd::Failed;
    result = ReadRawDecoderAnswer(answer.Get(), width, height);
    return result ? RawDecodeEnd::Decoded : RawDecodeEnd::Failed;
}

BYTE* ReadRawDecoderAnswer(int fd, int& width, int& height)
{
    struct stat status;
    RawDecoderAnswerHead head;
    if (fstat(fd, &status) != 0 || status.st_size < static_cast<off_t>(sizeof head) ||
        !ReadAllAt(fd, reinterpret_cast<BYTE*>(&head), sizeof head, 0) ||
        std::memcmp(head.magic, kRawDecoderMagic, sizeof head.magic) != 0 || !RawResultFits(head.width, head.height))
        return nullptr;
    // RawResultFits has bounded the product to 2^31, so it cannot overflow here. A 6000 × 4000
    // picture needs 72,000,000 bytes, and with the 16-byte head the file must hold exactly
    // 72,000,016; a shorter or longer answer gives null.
    const size_t bytes = static_cast<size_t>(head.width) * head.height * 3;
    if (static_cast<uint64_t>(status.st_size) != sizeof head + bytes) return nullptr;
    std::unique_ptr<BYTE[]> pixels(new (std::nothrow) BYTE[bytes]);
    if (!pixels) AfxThrowMemoryException();
    if (!ReadAllAt(fd, pixels.get(), bytes, sizeof head)) return nullptr;
    // Written only after the last step that can fail, so a null result leaves the caller's size
    // untouched.
    width = static_cast<int>(head.width);
    height = static_cast<int>(head.height);
    return pixels.release();
}

} // namespace torvane
