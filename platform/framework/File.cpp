/*
 * Offers one stream interface over two stores: a POSIX descriptor in CFile and a block of memory
 * in CMemFile. CFile passes its calls to the system and turns errno into a CFileException, so the
 * kernel keeps position and length. CMemFile keeps position, length and capacity itself, and
 * growth past the capacity goes through GrowTo. Two flags tell FreeBlock whether the file owns the
 * block and which allocator it came from, so they must change together with the buffer pointer.
 */
#include "platform/framework/File.h"

#include "platform/framework/PixelMemory.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A block reserved at this size or more comes from the pixel allocator.
constexpr ULONGLONG kPixelBlockFrom = ULONGLONG(1) << 20;

std::string OsPath(LPCTSTR name)
{
    return CString(name).ToUtf8();
}

} // namespace

CFile::CFile(LPCTSTR fileName, UINT openFlags)
{
    CFileException error;
    if (!Open(fileName, openFlags, &error)) AfxThrowFileException(error.m_cause, error.m_lOsError, fileName);
}

CFile::~CFile()
{
    // Calls the system directly instead of Close, which can throw and must not do so from a
    // destructor.
    if (m_fd >= 0) ::close(m_fd);
}

BOOL CFile::Open(LPCTSTR fileName, UINT openFlags, CFileException* error)
{
    // The old descriptor goes before the new open is tried, so after a failed Open the object is
    // closed, with m_path still naming the earlier file.
    if (m_fd >= 0) Close();
    int flags = O_CLOEXEC;
    switch (openFlags & 3) {
    case modeWrite: flags |= O_WRONLY; break;
    case modeReadWrite: flags |= O_RDWR; break;
    default: flags |= O_RDONLY; break;
    }
    if (openFlags & modeCreate) {
        flags |= O_CREAT;
        if (!(openFlags & modeNoTruncate)) flags |= O_TRUNC;
    }
    const int fd = ::open(OsPath(fileName).c_str(), flags, 0666);
    if (fd < 0) {
        if (error) {
            error->m_cause = CFileException::OsErrorToCause(errno);
            error->m_lOsError = errno;
            error->m_strFileName = fileName;
        }
        return FALSE;
    }
    struct stat st;
    // open accepts a directory for reading, so it is turned away here rather than at the first
    // Read.
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        if (error) {
            error->m_cause = CFileException::accessDenied;
            error->m_lOsError = EISDIR;
            error->m_strFileName = fileName;
        }
        return FALSE;
    }
    m_fd = fd;
    m_path = fileName;
    return TRUE;
}

UINT CFile::Read(void* buffer, UINT count)
{
    if (m_fd < 0) AfxThrowFileException(CFileException::invalidFile, EBADF, m_path);
    UINT done = 0;
    // read may return less than asked, so the loop goes on until count bytes have arrived or the
    // end is reached. A result below count therefore means end of file.
    while (done < count) {
        const ssize_t n = ::read(m_fd, static_cast<char*>(buffer) + done, count - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            AfxThrowFileException(CFileException::OsErrorToCause(errno), errno, m_path);
        }
        if (n == 0) break;
        done += static_cast<UINT>(n);
    }
    return done;
}

void CFile::Write(const void* buffer, UINT count)
{
    if (m_fd < 0) AfxThrowFileException(CFileException::invalidFile, EBADF, m_path);
    UINT done = 0;
    while (done < count) {
        const ssize_t n = ::write(m_fd, static_cast<const char*>(buffer) + done, count - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            AfxThrowFileException(CFileException::OsErrorToCause(errno), errno, m_path);
        }
        done += static_cast<UINT>(n);
    }
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from)
{
    const int whence = from == current ? SEEK_CUR : from == end ? SEEK_END : SEEK_SET;
    const off_t pos = ::lseek(m_fd, static_cast<off_t>(offset), whence);
    if (pos < 0) AfxThrowFileException(CFileException::badSeek, errno, m_path);
    return static_cast<ULONGLONG>(pos);
}

ULONGLONG CFile::GetLength() const
{
    struct stat st;
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0) return 0;
    return static_cast<ULONGLONG>(st.st_size);
}

ULONGLONG CFile::GetPosition() const
{
    const off_t pos = m_fd < 0 ? -1 : ::lseek(m_fd, 0, SEEK_CUR);
    return pos < 0 ? 0 : static_cast<ULONGLONG>(pos);
}

void CFile::SetLength(ULONGLONG length)
{
    if (::ftruncate(m_fd, static_cast<off_t>(length)) != 0)
        AfxThrowFileException(CFileException::OsErrorToCause(errno), errno, m_path);
}

void CFile::Flush()
{
    if (m_fd >= 0) ::fsync(m_fd);
}

void CFile::Close()
{
    if (m_fd >= 0) {
        const int rc = ::close(m_fd);
        // Cleared before the throw, so neither the destructor nor a second Close closes a number
        // that may already belong to another file.
        m_fd = -1;
        if (rc != 0 && errno != EINTR) AfxThrowFileException(CFileException::OsErrorToCause(errno), errno, m_path);
    }
}

void CFile::Abort()
{
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
}

CString CFile::GetFileName() const
{
    const int slash = m_path.ReverseFind(u'/');
    return slash < 0 ? m_path : m_path.Mid(slash + 1);
}

BOOL CFile::GetStatus(CFileStatus& status) const
{
    return GetStatus(m_path, status);
}

BOOL CFile::GetStatus(LPCTSTR fileName, CFileStatus& status)
{
    struct stat st;
    if (::stat(OsPath(fileName).c_str(), &st) != 0) return FALSE;
    status.m_size = static_cast<ULONGLONG>(st.st_size);
    status.m_mtime = st.st_mtime;
    // On POSIX this is the time of the last inode change, not of creation.
    status.m_ctime = st.st_ctime;
    status.m_isDirectory = S_ISDIR(st.st_mode);
    status.m_szFullName = fileName;
    return TRUE;
}

void CFile::Remove(LPCTSTR fileName)
{
    if (::unlink(OsPath(fileName).c_str()) != 0)
        AfxThrowFileException(CFileException::OsErrorToCause(errno), errno, fileName);
}

void CFile::Rename(LPCTSTR oldName, LPCTSTR newName)
{
    if (::rename(OsPath(oldName).c_str(), OsPath(newName).c_str()) != 0)
        AfxThrowFileException(CFileException::OsErrorToCause(errno), errno, oldName);
}

// A step of 0 marks a fixed buffer, and an empty file could then never take a byte.
CMemFile::CMemFile(UINT growBytes) : m_growBytes(growBytes ? growBytes : 1024) {}

CMemFile::CMemFile(BYTE* buffer, UINT bufferSize, UINT growBytes)
{
    Attach(buffer, bufferSize, growBytes);
}

CMemFile::~CMemFile()
{
    FreeBlock();
}

void CMemFile::FreeBlock()
{
    // A caller's buffer is left alone. m_buffer keeps its old value, so a method that goes on
    // using the file must set it next.
    if (!m_autoDelete) return;
    if (m_pixelBlock) VsFreePixels(m_buffer);
    else std::free(m_buffer);
    m_pixelBlock = false;
}

void CMemFile::Attach(BYTE* buffer, UINT bufferSize, UINT growBytes)
{
    FreeBlock();
    m_buffer = buffer;
    m_bufferSize = bufferSize;
    // A fixed caller buffer is a file of that length; a growable one starts empty.
    m_fileSize = growBytes == 0 ? bufferSize : 0;
    m_position = 0;
    m_growBytes = growBytes;
    m_autoDelete = false;
    m_pixelBlock = false;
}

BYTE* CMemFile::Detach()
{
    BYTE* b = m_buffer;
    if (m_pixelBlock && b) {
        // The caller frees with free(): a pixel block is handed over as a copy.
        b = static_cast<BYTE*>(std::malloc(std::max<size_t>(size_t(m_fileSize), 1)));
        // Thrown before a member changes, so the file keeps its contents. Asking for at least 1
        // byte matters for an empty file: malloc(0) may return null without having failed.
        if (!b) AfxThrowMemoryException();
        std::memcpy(b, m_buffer, size_t(m_fileSize));
        VsFreePixels(m_buffer);
    }
    m_buffer = nullptr;
    m_bufferSize = m_fileSize = m_position = 0;
    m_autoDelete = true;
    m_pixelBlock = false;
    // The file now starts over with a buffer of its own, so a fixed file has to become growable.
    if (!m_growBytes) m_growBytes = 1024;
    return b;
}

void CMemFile::Reserve(ULONGLONG size)
{
    GrowTo(size, true);
}

void CMemFile::GrowTo(ULONGLONG size, bool exact)
{
    if (size <= m_bufferSize) return;
    // The limit is 2 * 2147483647 = 4294967294 bytes. A fixed buffer fails here, before the
    // calling Write or SetLength has changed anything.
    if (m_growBytes == 0 || size > 0x7FFFFFFFull * 2) AfxThrowMemoryException();
    ULONGLONG newSize = size;
    if (!exact) {
        // Growing by half keeps many small writes from reallocating each time. With capacity 1024,
        // size 1100 and step 1024: max(1536, 1100) = 1536, rounded up to 2048.
        newSize = std::max<ULONGLONG>(m_bufferSize + m_bufferSize / 2, size);
        newSize = (newSize + m_growBytes - 1) / m_growBytes * m_growBytes;
    }
    if (m_autoDelete && !m_pixelBlock && !(exact && newSize >= kPixelBlockFrom)) {
        // realloc moves a large block by remapping it, without a copy.
        BYTE* grown = static_cast<BYTE*>(std::realloc(m_buffer, newSize));
        if (!grown) AfxThrowMemoryException();
        m_buffer = grown;
        m_bufferSize = newSize;
        return;
    }
    // A new block: the caller's buffer is not ours to reallocate, and a pixel
    // block cannot be reallocated.
    const bool pixels = newSize >= kPixelBlockFrom;
    BYTE* grown = static_cast<BYTE*>(pixels ? VsAllocPixels(newSize) : std::malloc(newSize));
    if (!grown) AfxThrowMemoryException();
    // Only the file's length is copied, not the spare capacity. The old block is freed after the
    // copy, so a failed allocation above leaves it in use.
    if (m_buffer) std::memcpy(grown, m_buffer, m_fileSize);
    FreeBlock();
    m_buffer = grown;
    m_bufferSize = newSize;
    m_autoDelete = true;
    m_pixelBlock = pixels;
}

UINT CMemFile::Read(void* buffer, UINT count)
{
    // Seek may leave the position past the end; without this test the unsigned subtraction below
    // would wrap.
    if (m_position >= m_fileSize) return 0;
    const ULONGLONG n = std::min<ULONGLONG>(count, m_fileSize - m_position);
    std::memcpy(buffer, m_buffer + m_position, n);
    m_position += n;
    return static_cast<UINT>(n);
}

void CMemFile::Write(const void* buffer, UINT count)
{
    if (!count) return;
    const ULONGLONG endPos = m_position + count;
    if (endPos > m_bufferSize) GrowTo(endPos);
    // A write after a seek past the end leaves a gap that may hold old bytes: with length 10 and
    // position 16, bytes 10 to 15 are cleared.
    if (m_position > m_fileSize) std::memset(m_buffer + m_fileSize, 0, m_position - m_fileSize);
    std::memcpy(m_buffer + m_position, buffer, count);
    m_position = endPos;
    m_fileSize = std::max(m_fileSize, endPos);
}

ULONGLONG CMemFile::Seek(LONGLONG offset, UINT from)
{
    LONGLONG base = from == current ? static_cast<LONGLONG>(m_position)
                  : from == end     ? static_cast<LONGLONG>(m_fileSize)
                                    : 0;
    const LONGLONG pos = base + offset;
    if (pos < 0) AfxThrowFileException(CFileException::badSeek);
    m_position = static_cast<ULONGLONG>(pos);
    return m_position;
}

void CMemFile::SetLength(ULONGLONG length)
{
    if (length > m_bufferSize) GrowTo(length);
    if (length > m_fileSize) std::memset(m_buffer + m_fileSize, 0, length - m_fileSize);
    m_fileSize = length;
    // Shrinking keeps the block and its capacity; only a position beyond the new end is pulled
    // back.
    if (m_position > length) m_position = length;
}

void CMemFile::Close()
{
    FreeBlock();
    m_buffer = nullptr;
    m_bufferSize = m_fileSize = m_position = 0;
    m_autoDelete = true;
    if (!m_growBytes) m_growBytes = 1024;
}
