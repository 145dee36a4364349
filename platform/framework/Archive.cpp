/*
 * Moves values between memory and a CFile through one byte buffer, in a direction fixed at
 * construction. When storing, bytes collect in the buffer until the next write would not fit, and
 * Flush, Close or the destructor can push out the rest. When loading, FillBuffer reads ahead, so
 * the file position runs in front of the archive's own until Flush seeks back. The typed operators
 * all end in Write or ReadExact.
 */
#include "platform/framework/Archive.h"

#include <algorithm>
#include <cstring>

namespace {

const size_t kMinBuffer = 4096;

} // namespace

CArchive::CArchive(CFile* file, UINT mode, int bufferSize, void*)
    : m_file(file), m_loading((mode & load) != 0), m_noFlushOnDelete((mode & bNoFlushOnDelete) != 0)
{
    // A zero or negative bufferSize gives the 4096-byte minimum, so the buffer is never empty.
    m_buffer.resize(std::max<size_t>(kMinBuffer, bufferSize > 0 ? static_cast<size_t>(bufferSize) : 0));
}

CArchive::~CArchive()
{
    if (!m_closed && !m_loading && !m_noFlushOnDelete) {
        try {
            FlushBuffer();
        } catch (CException* e) {
            // An exception must not leave a destructor, so a failed last write is dropped here;
            // call Close first to receive it.
            e->Delete();
        }
    }
}

void CArchive::Throw(int cause) const
{
    AfxThrowArchiveException(cause, m_file ? m_file->GetFilePath().GetString() : nullptr);
}

size_t CArchive::FillBuffer()
{
    // Refilling waits until the buffer is drained, since unread bytes would be overwritten. A
    // result of 0 means the file gave nothing more.
    if (m_pos < m_end) return m_end - m_pos;
    m_pos = 0;
    m_end = m_file ? m_file->Read(m_buffer.data(), static_cast<UINT>(m_buffer.size())) : 0;
    return m_end;
}

void CArchive::FlushBuffer()
{
    if (m_loading || m_pos == 0) return;
    m_file->Write(m_buffer.data(), static_cast<UINT>(m_pos));
    m_pos = 0;
}

UINT CArchive::Read(void* buffer, UINT count)
{
    if (!m_loading) Throw(CArchiveException::writeOnly);
    unsigned char* out = static_cast<unsigned char*>(buffer);
    UINT done = 0;
    while (done < count) {
        // Large reads skip the buffer once it is drained.
        if (m_pos == m_end && count - done >= m_buffer.size()) {
            const UINT n = m_file->Read(out + done, count - done);
            done += n;
            break;
        }
        if (!FillBuffer()) break;
        const size_t n = std::min<size_t>(count - done, m_end - m_pos);
        std::memcpy(out + done, m_buffer.data() + m_pos, n);
        m_pos += n;
        done += static_cast<UINT>(n);
    }
    // A result below count is no error here; ReadExact turns it into endOfFile.
    return done;
}

void CArchive::ReadExact(void* buffer, size_t count)
{
    unsigned char* out = static_cast<unsigned char*>(buffer);
    while (count > 0) {
        // Read counts in UINT, so a larger size_t is split into pieces of at most 1 GiB.
        const UINT chunk = static_cast<UINT>(std::min<size_t>(count, 0x40000000));
        const UINT n = Read(out, chunk);
        if (n != chunk) Throw(CArchiveException::endOfFile);
        out += n;
        count -= n;
    }
}

CArchive& CArchive::WriteRaw(const void* p, size_t n)
{
    Write(p, static_cast<UINT>(n));
    return *this;
}

void CArchive::Write(const void* buffer, UINT count)
{
    if (m_loading) Throw(CArchiveException::readOnly);
    const unsigned char* in = static_cast<const unsigned char*>(buffer);
    if (m_pos + count > m_buffer.size()) {
        // Pending bytes go out first to keep the file in order. With a 4096-byte buffer holding
        // 4000, a 200-byte write flushes the 4000 and then buffers the 200; a 5000-byte write goes
        // straight to the file.
        FlushBuffer();
        if (count >= m_buffer.size()) {
            m_file->Write(in, count);
            return;
        }
    }
    std::memcpy(m_buffer.data() + m_pos, in, count);
    m_pos += count;
}

void CArchive::Flush()
{
    if (!m_loading) {
        FlushBuffer();
    } else if (m_pos < m_end) {
        // Give back what was read ahead, so the file position is where the archive stopped.
        m_file->Seek(-static_cast<LONGLONG>(m_end - m_pos), CFile::current);
        m_pos = m_end = 0;
    }
}

void CArchive::Close()
{
    if (m_closed) return;
    Flush();
    m_closed = true;
}

// Drops pending bytes and marks the archive closed, so neither Close nor the destructor writes
// them.
void CArchive::Abort()
{
    m_pos = m_end = 0;
    m_closed = true;
}

ULONGLONG CArchive::BytesRemaining() const
{
    if (!m_loading || !m_file) return 0;
    const ULONGLONG length = m_file->GetLength();
    const ULONGLONG position = m_file->GetPosition();
    // The file position already includes the read-ahead. For a 10000-byte file with 4096 bytes
    // buffered and 100 consumed, this gives 3996 + 5904 = 9900.
    return (m_end - m_pos) + (length > position ? length - position : 0);
}

void CArchive::CheckCount(ULONGLONG count, ULONGLONG itemSize) const
{
    // Dividing avoids the overflow that count * itemSize could have. With 10 bytes left and 4-byte
    // items, 10 / 4 = 2, so a count of 3 raises.
    if (itemSize && count > BytesRemaining() / itemSize) Throw(CArchiveException::badSchema);
}

CArchive& CArchive::operator<<(float v)
{
    // Copying the bits keeps the exact value, and WriteLE fixes the byte order: 1.0f is
    // 0x3F800000, stored as 00 00 80 3F.
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    return WriteLE(bits);
}

CArchive& CArchive::operator<<(double v)
{
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    return WriteLE(bits);
}

CArchive& CArchive::operator>>(float& v)
{
    const uint32_t bits = ReadLE<uint32_t>();
    std::memcpy(&v, &bits, 4);
    return *this;
}

CArchive& CArchive::operator>>(double& v)
{
    const uint64_t bits = ReadLE<uint64_t>();
    std::memcpy(&v, &bits, 8);
    return *this;
}

// Strings: 0xFF, 0xFFFE (wide marker), then the length in UTF-16 units as one
// byte below 0xFF, else 0xFF + a 16-bit length below 0xFFFE, else 0xFF + 0xFFFF
// + a 32-bit length; then the units, no terminator.
CArchive& CArchive::operator<<(const CString& v)
{
    const uint32_t n = static_cast<uint32_t>(v.GetLength());
    *this << BYTE(0xFF) << WORD(0xFFFE);
    // A length of 254 takes one byte; 255 would read as the escape, so it is stored as FF FF 00.
    if (n < 0xFF) {
        *this << BYTE(n);
    } else if (n < 0xFFFE) {
        *this << BYTE(0xFF) << WORD(n);
    } else {
        *this << BYTE(0xFF) << WORD(0xFFFF) << static_cast<UINT>(n);
    }
    std::vector<unsigned char> bytes(static_cast<size_t>(n) * 2);
    const char16_t* s = v.GetString();
    for (uint32_t i = 0; i < n; ++i) {
        bytes[2 * i] = static_cast<unsigned char>(s[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<unsigned char>(s[i] >> 8);
    }
    if (n) Write(bytes.data(), static_cast<UINT>(bytes.size()));
    return *this;
}

CArchive& CArchive::operator>>(CString& v)
{
    bool wide = false;
    uint64_t length = 0;
    // Only the wide marker sends the loop round again; every other form sets length and leaves.
    for (int marker = 0;; ++marker) {
        BYTE b;
        *this >> b;
        if (b < 0xFF) {
            length = b;
            break;
        }
        WORD w;
        *this >> w;
        if (w == 0xFFFE) {
            // The wide marker comes once, before the length.
            if (wide || marker > 0) Throw(CArchiveException::badSchema);
            wide = true;
            continue;
        }
        if (w < 0xFFFE) {
            length = w;
            break;
        }
        UINT d;
        *this >> d;
        length = d;
        if (d == 0xFFFFFFFFu) {
            unsigned long long q;
            *this >> q;
            length = q;
        }
        break;
    }
    const uint64_t unit = wide ? 2 : 1;
    // Checked before allocating, so a corrupt length raises badSchema instead of requesting a huge
    // buffer, and length * unit cannot overflow.
    CheckCount(length, unit);
    std::vector<unsigned char> bytes(static_cast<size_t>(length * unit));
    if (!bytes.empty()) ReadExact(bytes.data(), bytes.size());
    if (wide) {
        std::u16string s(static_cast<size_t>(length), u'\0');
        for (size_t i = 0; i < s.size(); ++i)
            s[i] = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
        v = CString(std::move(s));
    } else {
        v = CString::FromWindows1252(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
    return *this;
}
