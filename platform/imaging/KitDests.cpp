#include "platform/imaging/ImagingKit.h"
#include "platform/imaging/KitLimits.h"
#include "platform/imaging/KitStreams.h"

#include "platform/framework/PixelMemory.h"
#include "platform/framework/String.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <new>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Memory destinations stop growing here: every size a writer reports fits in 32 bits.
constexpr uint64_t kMaxMemoryDestBytes = uint64_t(1) << 31;

class MemoryDest final : public KitDest {
public:
    MemoryDest(BYTE* buffer, uint64_t capacity) : m_callerBuffer(buffer), m_capacity(buffer ? capacity : 0) {}
    ~MemoryDest() override { VsFreePixels(m_own); }

    bool Write(const void* buffer, size_t bytes) override
    {
        if (bytes > kMaxMemoryDestBytes || m_position > kMaxMemoryDestBytes - bytes) {
            m_error = IS_ERR_BUFTOOSMALL;
            return false;
        }
        const uint64_t end = m_position + bytes;
        if (end > m_capacity && !Grow(end)) return false;
        BYTE* data = Data();
        if (m_position > m_size) std::memset(data + m_size, 0, static_cast<size_t>(m_position - m_size));
        if (bytes) std::memcpy(data + m_position, buffer, bytes);
        m_position = end;
        m_size = std::max(m_size, end);
        return true;
    }
    bool Seek(uint64_t position) override
    {
        if (position > kMaxMemoryDestBytes) {
            m_error = IS_ERR_BUFTOOSMALL;
            return false;
        }
        m_position = position;
        return true;
    }
    uint64_t Position() const override { return m_position; }
    uint64_t Size() const override { return m_size; }
    size_t ReadAt(uint64_t position, void* buffer, size_t bytes) override
    {
        if (position >= m_size) return 0;
        const size_t n = static_cast<size_t>(std::min<uint64_t>(bytes, m_size - position));
        std::memcpy(buffer, Data() + position, n);
        return n;
    }
    bool Finish(bool) override { return true; }
    UINT WriteError() const override { return m_error; }

    BYTE* Data() { return m_own ? m_own : m_callerBuffer; }

private:
    bool Grow(uint64_t needed)
    {
        const uint64_t wanted = std::max({needed, m_capacity * 2, uint64_t(64 * 1024)});
        const uint64_t capacity = std::min(kMaxMemoryDestBytes, wanted);
        // Pixel memory: a file of megabytes grows into huge pages, and the
        // next file of the same size reuses pages already touched.
        auto* block = static_cast<BYTE*>(VsAllocPixels(static_cast<size_t>(capacity)));
        if (!block) {
            m_error = IS_ERR_MEM;
            return false;
        }
        if (m_size) std::memcpy(block, Data(), static_cast<size_t>(m_size));
        VsFreePixels(m_own);
        m_own = block;
        m_capacity = capacity;
        return true;
    }

    BYTE* m_callerBuffer;
    BYTE* m_own = nullptr;
    uint64_t m_capacity;
    uint64_t m_size = 0;
    uint64_t m_position = 0;
    UINT m_error = IS_ERR_OK;
};

// Writes a new file beside the target and puts it in the target's place only
// when the picture is kept, so a failed or abandoned write never harms the
// file that was there.
class FileDest final : public KitDest {
public:
    FileDest(int fd, std::string tempPath, std::string targetPath, int keepMode, bool sync)
        : m_fd(fd), m_tempPath(std::move(tempPath)), m_targetPath(std::move(targetPath)), m_keepMode(keepMode),
          m_sync(sync)
    {
    }
    ~FileDest() override
    {
        if (m_fd >= 0) Finish(false);
    }

    bool Write(const void* buffer, size_t bytes) override
    {
        const auto* in = static_cast<const unsigned char*>(buffer);
        while (bytes) {
            if (m_pending == sizeof m_buffer && !Flush()) return false;
            const size_t n = std::min(bytes, sizeof m_buffer - m_pending);
            std::memcpy(m_buffer + m_pending, in, n);
            m_pending += n;
            in += n;
            bytes -= n;
        }
        return true;
    }
    bool Seek(uint64_t position) override
    {
        if (!Flush()) return false;
        m_position = position;
        return true;
    }
    uint64_t Position() const override { return m_position + m_pending; }
    uint64_t Size() const override { return std::max(m_fileSize, Position()); }
    size_t ReadAt(uint64_t position, void* buffer, size_t bytes) override
    {
        if (!Flush()) return 0;
        const ssize_t n = ::pread(m_fd, buffer, bytes, static_cast<off_t>(position));
        return n > 0 ? static_cast<size_t>(n) : 0;
    }
    bool Finish(bool keep) override
    {
        bool kept = false;
        if (keep && Flush()) {
            if (m_keepMode >= 0) ::fchmod(m_fd, static_cast<mode_t>(m_keepMode));
            kept = !m_sync || ::fsync(m_fd) == 0;
        }
        kept = ::close(m_fd) == 0 && kept;
        m_fd = -1;
        if (kept) kept = ::rename(m_tempPath.c_str(), m_targetPath.c_str()) == 0;
        if (!kept) ::unlink(m_tempPath.c_str());
        return kept || !keep;
    }
    UINT WriteError() const override { return IS_ERR_FILEWRITE; }

private:
    bool Flush()
    {
        size_t done = 0;
        while (done < m_pending) {
            const ssize_t n = ::pwrite(m_fd, m_buffer + done, m_pending - done, static_cast<off_t>(m_position + done));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            done += static_cast<size_t>(n);
        }
        m_position += m_pending;
        m_fileSize = std::max(m_fileSize, m_position);
        m_pending = 0;
        return true;
    }

    int m_fd;
    std::string m_tempPath;
    std::string m_targetPath;
    int m_keepMode;  // the replaced file's permissions, -1 for a new file
    bool m_sync;     // the bytes are on the disk before the file is put in place
    uint64_t m_position = 0;
    uint64_t m_fileSize = 0;
    size_t m_pending = 0;
    unsigned char m_buffer[64 * 1024];
};

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A new, empty file in the target's folder; created with mode 0666 so the
// umask applies as for any new file.
int CreateTempBeside(const std::string& target, std::string& tempPath)
{
    static std::atomic<unsigned> counter{0};
    const std::string folder = FolderOf(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        timespec now{};
        ::clock_gettime(CLOCK_REALTIME, &now);
        const unsigned n =
            counter.fetch_add(1) ^ (static_cast<unsigned>(::getpid()) << 12) ^ static_cast<unsigned>(now.tv_nsec);
        char name[48];
        std::snprintf(name, sizeof name, "/.kit-%08x.tmp", n);
        tempPath = (folder == "/" ? std::string() : folder) + name;
        const int fd = ::open(tempPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

} // namespace

HISDEST _is6_OpenFileDestW(LPCTSTR path, UINT flags)
{
    if (!path || !*path) return kit::FailNull(IS_ERR_FILEOPEN);
    const std::string target = CString(path).ToUtf8();
    struct stat st;
    int keepMode = -1;
    if (::stat(target.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode) || ::access(target.c_str(), W_OK) != 0) return kit::FailNull(IS_ERR_FILEOPEN);
        keepMode = static_cast<int>(st.st_mode & 07777);
    }
    std::string tempPath;
    const int fd = CreateTempBeside(target, tempPath);
    if (fd < 0) return kit::FailNull(IS_ERR_FILEOPEN);
    // The bytes reach the disk before the file takes its place only where a
    // file is replaced: a crash must not leave a cut copy where the old one
    // was. A new file has nothing to lose, and the wait for the disk (tens
    // of milliseconds on a busy one) would be added to every capture saved.
    const bool sync = (flags & IS6_DEST_WORK_FILE) == 0 && keepMode >= 0;
    auto* dest = new (std::nothrow) FileDest(fd, tempPath, target, keepMode, sync);
    if (!dest) {
        ::close(fd);
        ::unlink(tempPath.c_str());
        _is6_SetLastError(IS_ERR_MEM);
        return nullptr;
    }
    _is6_SetLastError(IS_ERR_OK);
    return dest;
}

HISDEST _is6_OpenMemoryDest(BYTE* buffer, UINT capacity, UINT flags)
{
    auto* dest = new (std::nothrow) MemoryDest(buffer, capacity);
    _is6_SetLastError(dest ? IS_ERR_OK : IS_ERR_MEM);
    return dest;
}

const BYTE* _is6_GetMemoryDestData(HISDEST dest, UINT* length)
{
    auto* memory = dynamic_cast<MemoryDest*>(dest);
    if (length) *length = memory ? static_cast<UINT>(memory->Size()) : 0;
    if (!memory) return kit::FailNull(IS_ERR_BADPARAM);
    _is6_SetLastError(IS_ERR_OK);
    return memory->Data();
}

BOOL _is6_CloseDest(HISDEST dest)
{
    if (!dest) return kit::Fail(IS_ERR_BADPARAM);
    const bool keep = dest->completed && !dest->failed;
    const bool finished = dest->Finish(keep);
    delete dest;
    if (!finished) _is6_SetLastError(IS_ERR_FILEWRITE);
    return finished && keep;
}
