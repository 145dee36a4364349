/*
 * Wraps a POSIX descriptor for reads and writes at absolute offsets under an flock. Both openers
 * go through OpenLocked, which stores the descriptor only after the type check, lock and
 * truncation succeed, so m_fd is either -1 or a locked regular file.
 */
#include "animation/DenyWriteFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

CDenyWriteFile::~CDenyWriteFile()
{
    Close();
}

bool CDenyWriteFile::OpenLocked(const CString& path, bool writable)
{
    // The previous file is released first, even if the new open then fails.
    Close();
    // No O_TRUNC: an existing file is emptied only once the lock is ours.
    const int fd = ::open(path.ToUtf8().c_str(), writable ? (O_RDWR | O_CREAT | O_CLOEXEC) : (O_RDONLY | O_CLOEXEC),
                          0666);
    if (fd < 0) return false;
    struct stat st;
    // LOCK_NB makes a conflicting lock fail at once instead of waiting for its holder.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::flock(fd, (writable ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    if (writable && ::ftruncate(fd, 0) != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

bool CDenyWriteFile::CreateReadWrite(const CString& path)
{
    return OpenLocked(path, true);
}

bool CDenyWriteFile::OpenReadOnly(const CString& path)
{
    return OpenLocked(path, false);
}

void CDenyWriteFile::Close()
{
    if (m_fd >= 0) ::close(m_fd); // closing drops the lock
    m_fd = -1;
}

uint32_t CDenyWriteFile::ReadAt(uint64_t offset, void* buffer, uint32_t count) const
{
    if (m_fd < 0) return 0;
    uint32_t done = 0;
    // One pread may return fewer bytes than asked, so the loop continues from done. An interrupted
    // call is retried; end of file or another error ends it with the partial count.
    while (done < count) {
        const ssize_t n = ::pread(m_fd, static_cast<char*>(buffer) + done, count - done, off_t(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += uint32_t(n);
    }
    return done;
}

bool CDenyWriteFile::WriteAt(uint64_t offset, const void* buffer, uint32_t count)
{
    if (m_fd < 0) return false;
    uint32_t done = 0;
    while (done < count) {
        const ssize_t n = ::pwrite(m_fd, static_cast<const char*>(buffer) + done, count - done, off_t(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += uint32_t(n);
    }
    return true;
}

uint64_t CDenyWriteFile::Length() const
{
    struct stat st;
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0) return 0;
    return uint64_t(st.st_size);
}
