/*
 * Opens byte sources over a file or over memory owned by the caller and hands them out as HISSRC
 * handles for the picture readers. Both kinds keep one read position that Read advances and Seek
 * sets, so a handle has state and its calls follow on from each other. The file kind reads through
 * a buffer, the memory kind straight from the caller's bytes. A handle comes from one of the two
 * open functions and ends with _is6_CloseSource.
 */
#include "platform/imaging/ImagingKit.h"
#include "platform/imaging/KitLimits.h"
#include "platform/imaging/KitStreams.h"

#include "platform/framework/String.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Borrows the bytes, so the caller must keep them until the source is closed. m_position stays at
// or below m_size, which keeps the subtractions below from wrapping.
class MemorySource final : public KitSource {
public:
    MemorySource(const BYTE* bytes, uint64_t size) : m_bytes(bytes), m_size(size) {}

    size_t Read(void* buffer, size_t bytes) override
    {
        const size_t n = static_cast<size_t>(std::min<uint64_t>(bytes, m_size - m_position));
        // An empty source may hold a null pointer, so a copy of no bytes is skipped.
        if (n) std::memcpy(buffer, m_bytes + m_position, n);
        m_position += n;
        return n;
    }
    bool Seek(uint64_t position) override
    {
        if (position > m_size) return false;
        m_position = position;
        return true;
    }
    uint64_t Position() const override { return m_position; }
    uint64_t Size() const override { return m_size; }
    const BYTE* Lend(size_t* bytes) override
    {
        const uint64_t left = m_size - m_position;
        *bytes = static_cast<size_t>(std::min<uint64_t>(left, SIZE_MAX));
        const BYTE* at = m_bytes + m_position;
        m_position += *bytes;
        return *bytes ? at : nullptr;
    }

private:
    const BYTE* m_bytes;
    uint64_t m_size;
    uint64_t m_position = 0;
};

// Reads through a buffer: the codecs ask for many small pieces.
class FileSource final : public KitSource {
public:
    FileSource(int fd, uint64_t size) : m_fd(fd), m_size(size) {}
    ~FileSource() override { ::close(m_fd); }

    size_t Read(void* buffer, size_t bytes) override
    {
        auto* out = static_cast<unsigned char*>(buffer);
        size_t done = 0;
        while (done < bytes) {
            if (m_bufferPos == m_bufferLen && !Fill()) break;
            const size_t n = std::min(bytes - done, m_bufferLen - m_bufferPos);
            std::memcpy(out + done, m_buffer + m_bufferPos, n);
            m_bufferPos += n;
            done += n;
        }
        return done;
    }
    bool Seek(uint64_t position) override
    {
        if (position > m_size) return false;
        // The end of the buffer counts as inside: with start 0 and 65536 bytes held, a seek to
        // 65536 keeps them and the next Read refills. A seek to 70000 empties the buffer instead.
        if (position >= m_bufferStart && position <= m_bufferStart + m_bufferLen) {
            m_bufferPos = static_cast<size_t>(position - m_bufferStart);
        } else {
            m_bufferStart = position;
            m_bufferPos = m_bufferLen = 0;
        }
        return true;
    }
    uint64_t Position() const override { return m_bufferStart + m_bufferPos; }
    uint64_t Size() const override { return m_size; }

private:
    // Called with the buffer used up. Moving the start past the old bytes and emptying the buffer
    // leaves Position() unchanged, even when the read then fails or meets the end.
    bool Fill()
    {
        m_bufferStart += m_bufferLen;
        m_bufferPos = m_bufferLen = 0;
        for (;;) {
            const ssize_t n = ::pread(m_fd, m_buffer, sizeof m_buffer, static_cast<off_t>(m_bufferStart));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            m_bufferLen = static_cast<size_t>(n);
            return true;
        }
    }

    int m_fd;
    uint64_t m_size;
    uint64_t m_bufferStart = 0;
    size_t m_bufferPos = 0;
    size_t m_bufferLen = 0;
    unsigned char m_buffer[64 * 1024];
};

} // namespace

HISSRC _is6_OpenFileSourceW(LPCTSTR path)
{
    if (!path || !*path) return kit::FailNull(IS_ERR_FILEOPEN);
    const int fd = ::open(CString(path).ToUtf8().c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st;
    // Only regular files: a device or a pipe has no size to bound the readers by.
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (fd >= 0) ::close(fd);
        _is6_SetLastError(IS_ERR_FILEOPEN);
        return nullptr;
    }
    auto* source = new (std::nothrow) FileSource(fd, static_cast<uint64_t>(st.st_size));
    // No FileSource exists to close the descriptor in this case, so it is closed by hand.
    if (!source) {
        ::close(fd);
        _is6_SetLastError(IS_ERR_MEM);
        return nullptr;
    }
    _is6_SetLastError(IS_ERR_OK);
    return source;
}

HISSRC _is6_OpenMemorySource(const BYTE* bytes, UINT length)
{
    if (!bytes && length) return kit::FailNull(IS_ERR_BADPARAM);
    auto* source = new (std::nothrow) MemorySource(bytes, length);
    _is6_SetLastError(source ? IS_ERR_OK : IS_ERR_MEM);
    return source;
}

BOOL _is6_CloseSource(HISSRC source)
{
    if (!source) return kit::Fail(IS_ERR_BADPARAM);
    delete source;
    return TRUE;
}

BOOL _is6_Seek(HISSRC source, LONGLONG offset, UINT origin)
{
    if (!source || origin > 2) return kit::Fail(IS_ERR_BADPARAM);
    const LONGLONG base = origin == 0 ? 0 : origin == 1 ? LONGLONG(source->Position()) : LONGLONG(source->Size());
    // Tested before the sum is formed: with 100 bytes and origin 2, an offset of -10 gives 90,
    // while -101 would land before the start.
    const bool outside = offset < 0 ? -offset > base : offset > LLONG_MAX - base;
    if (outside || !source->Seek(static_cast<uint64_t>(base + offset))) return kit::Fail(IS_ERR_BADPARAM);
    _is6_SetLastError(IS_ERR_OK);
    return TRUE;
}
