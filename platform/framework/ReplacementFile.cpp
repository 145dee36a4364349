/*
 * Writes to a uniquely named temporary file in the target's own directory and renames it over the
 * target on commit. A non-empty m_tempPath marks a file that the destructor still has to delete.
 */
#include "platform/framework/ReplacementFile.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Writing through a symbolic link replaces the file it points to, not the link.
std::string ResolvedTarget(const std::string& target)
{
    char resolved[PATH_MAX];
    // realpath fails for a target that does not exist yet; the path is then used as given.
    if (realpath(target.c_str(), resolved))
        return resolved;
    return target;
}

} // namespace

CReplacementFile::CReplacementFile(const std::string& target) : m_target(ResolvedTarget(target)) {}

CReplacementFile::~CReplacementFile()
{
    if (m_file)
        fclose(m_file);
    if (!m_tempPath.empty())
        unlink(m_tempPath.c_str());
}

FILE* CReplacementFile::Open()
{
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The process id keeps processes apart, the atomic counter the threads and files within
        // one.
        std::string candidate = m_target + ".tmp" + std::to_string(getpid()) + "-" + std::to_string(counter++);
        // O_EXCL makes an existing name fail, so a leftover file is passed over and not
        // overwritten.
        int fd = open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return nullptr;
        }
        m_tempPath = candidate;
        struct stat existing;
        if (stat(m_target.c_str(), &existing) == 0)
            fchmod(fd, existing.st_mode & 07777); // an overwritten file keeps its permissions
        m_file = fdopen(fd, "wb");
        if (!m_file)
            close(fd);
        return m_file;
    }
    return nullptr;
}

bool CReplacementFile::Commit()
{
    FILE* file = m_file;
    // Keeps the destructor from closing the stream a second time.
    m_file = nullptr;
    if (!file)
        return false;
    // fsync comes before the rename, so the new name does not stand for data that is not yet on
    // the disk.
    bool written = fflush(file) == 0 && !ferror(file) && fsync(fileno(file)) == 0;
    // fclose stands first in the condition so that the stream is closed even after a failed flush.
    written = fclose(file) == 0 && written;
    if (!written || rename(m_tempPath.c_str(), m_target.c_str()) != 0)
        return false;  // the destructor removes the new file
    // The temporary name is gone now, and the destructor has nothing to delete.
    m_tempPath.clear();
    return true;
}
