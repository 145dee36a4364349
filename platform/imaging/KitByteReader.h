#pragma once
// Reads the fields of a file header from a kit source. A short read clears ok()
// and every later value is 0, so a parser can read a whole header and test once.

#include "platform/imaging/KitStreams.h"

#include <cstring>

namespace kit {

class ByteReader {
public:
    explicit ByteReader(KitSource& source) : m_source(source), m_base(source.Position()) {}

    bool ok() const { return m_ok; }
    void Fail() { m_ok = false; }
    KitSource& Source() { return m_source; }
    // Offsets of the format count from where the reader started.
    uint64_t Offset() const { return m_source.Position() - m_base; }
    uint64_t Remaining() const { return m_source.Remaining(); }
    uint64_t SizeFromBase() const { return m_source.Size() - m_base; }

    bool Bytes(void* out, size_t n)
    {
        if (!m_ok || m_source.Read(out, n) != n) {
            m_ok = false;
            std::memset(out, 0, n);
        }
        return m_ok;
    }
    BYTE U8()
    {
        BYTE b[1];
        Bytes(b, 1);
        return b[0];
    }
    WORD U16LE()
    {
        BYTE b[2];
        Bytes(b, 2);
        return WORD(b[0] | b[1] << 8);
    }
    DWORD U32LE()
    {
        BYTE b[4];
        Bytes(b, 4);
        return DWORD(b[0]) | DWORD(b[1]) << 8 | DWORD(b[2]) << 16 | DWORD(b[3]) << 24;
    }
    WORD U16BE()
    {
        BYTE b[2];
        Bytes(b, 2);
        return WORD(b[0] << 8 | b[1]);
    }
    DWORD U32BE()
    {
        BYTE b[4];
        Bytes(b, 4);
        return DWORD(b[0]) << 24 | DWORD(b[1]) << 16 | DWORD(b[2]) << 8 | DWORD(b[3]);
    }
    bool Skip(uint64_t n)
    {
        if (!m_ok || n > m_source.Remaining() || !m_source.Seek(m_source.Position() + n)) m_ok = false;
        return m_ok;
    }
    // Moves to an offset from the start of the format.
    bool SeekTo(uint64_t offset)
    {
        if (!m_ok || offset > SizeFromBase() || !m_source.Seek(m_base + offset)) m_ok = false;
        return m_ok;
    }

private:
    KitSource& m_source;
    uint64_t m_base;
    bool m_ok = true;
};

} // namespace kit

namespace kit {

// Hands out the bytes of a source one at a time or in small pieces, reading
// ahead in blocks: for run-length streams that are parsed byte by byte. When
// it goes, the source is moved back to the first byte it did not hand out.
class ChunkReader {
public:
    explicit ChunkReader(ByteReader& reader) : m_reader(reader) {}
    ~ChunkReader()
    {
        KitSource& source = m_reader.Source();
        source.Seek(source.Position() - (m_len - m_at));
    }
    ChunkReader(const ChunkReader&) = delete;
    ChunkReader& operator=(const ChunkReader&) = delete;

    bool Next(BYTE& b)
    {
        if (m_at == m_len && !Refill()) return false;
        b = m_buffer[m_at++];
        return true;
    }
    bool Take(BYTE* out, size_t n)
    {
        while (n) {
            if (m_at == m_len && !Refill()) return false;
            const size_t k = n < m_len - m_at ? n : m_len - m_at;
            std::memcpy(out, m_buffer + m_at, k);
            m_at += k;
            out += k;
            n -= k;
        }
        return true;
    }

private:
    bool Refill()
    {
        const uint64_t left = m_reader.Remaining();
        if (!left || !m_reader.ok()) return false;
        const size_t n = left < sizeof m_buffer ? size_t(left) : sizeof m_buffer;
        m_at = m_len = 0;
        if (!m_reader.Bytes(m_buffer, n)) return false;
        m_len = n;
        return true;
    }

    ByteReader& m_reader;
    BYTE m_buffer[16 * 1024];
    size_t m_at = 0;
    size_t m_len = 0;
};

} // namespace kit
