#pragma once
// CArchive: the framework's binary serialiser, little-endian, with its exact
// string layout. Readers must never trust a stored count: BytesRemaining()
// tells how much a record can still hold, and every read past the end raises
// CArchiveException(endOfFile).

#include "platform/framework/Exceptions.h"
#include "platform/framework/File.h"
#include "platform/framework/String.h"

#include <vector>

class CDocument;

class CArchive {
public:
    enum Mode { store = 0, load = 1, bNoFlushOnDelete = 2 };

    CArchive(CFile* file, UINT mode, int bufferSize = 4096, void* buffer = nullptr);
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    bool IsStoring() const { return !m_loading; }
    bool IsLoading() const { return m_loading; }
    CFile* GetFile() const { return m_file; }

    UINT Read(void* buffer, UINT count);
    void Write(const void* buffer, UINT count);
    // Reads exactly count bytes or raises endOfFile.
    void ReadExact(void* buffer, size_t count);
    void Flush();
    void Close();
    void Abort();

    // Bytes that can still be read: what the buffer holds plus what the file has left.
    ULONGLONG BytesRemaining() const;
    // Raises badSchema unless count items of itemSize bytes can still be read.
    void CheckCount(ULONGLONG count, ULONGLONG itemSize) const;


    CArchive& operator<<(BYTE v) { return WriteRaw(&v, 1); }
    CArchive& operator<<(char v) { return WriteRaw(&v, 1); }
    CArchive& operator<<(WORD v) { return WriteLE(v); }
    CArchive& operator<<(short v) { return WriteLE(static_cast<uint16_t>(v)); }
    CArchive& operator<<(int v) { return WriteLE(static_cast<uint32_t>(v)); }
    CArchive& operator<<(UINT v) { return WriteLE(static_cast<uint32_t>(v)); }
    CArchive& operator<<(long v) { return WriteLE(static_cast<uint32_t>(v)); }
    CArchive& operator<<(unsigned long v) { return WriteLE(static_cast<uint32_t>(v)); }
    CArchive& operator<<(long long v) { return WriteLE(static_cast<uint64_t>(v)); }
    CArchive& operator<<(unsigned long long v) { return WriteLE(static_cast<uint64_t>(v)); }
    CArchive& operator<<(float v);
    CArchive& operator<<(double v);
    CArchive& operator<<(const CString& v);
    CArchive& operator<<(LPCTSTR v) { return *this << CString(v); }

    CArchive& operator>>(BYTE& v) { ReadExact(&v, 1); return *this; }
    CArchive& operator>>(char& v) { ReadExact(&v, 1); return *this; }
    CArchive& operator>>(WORD& v) { v = ReadLE<uint16_t>(); return *this; }
    CArchive& operator>>(short& v) { v = static_cast<short>(ReadLE<uint16_t>()); return *this; }
    CArchive& operator>>(int& v) { v = static_cast<int>(ReadLE<uint32_t>()); return *this; }
    CArchive& operator>>(UINT& v) { v = ReadLE<uint32_t>(); return *this; }
    CArchive& operator>>(long& v) { v = static_cast<int32_t>(ReadLE<uint32_t>()); return *this; }
    CArchive& operator>>(unsigned long& v) { v = ReadLE<uint32_t>(); return *this; }
    CArchive& operator>>(long long& v) { v = static_cast<long long>(ReadLE<uint64_t>()); return *this; }
    CArchive& operator>>(unsigned long long& v) { v = ReadLE<uint64_t>(); return *this; }
    CArchive& operator>>(float& v);
    CArchive& operator>>(double& v);
    CArchive& operator>>(CString& v);

    CDocument* m_pDocument = nullptr;

private:
    CArchive& WriteRaw(const void* p, size_t n);
    template <typename T> CArchive& WriteLE(T v)
    {
        unsigned char b[sizeof(T)];
        for (size_t i = 0; i < sizeof(T); ++i) b[i] = static_cast<unsigned char>(v >> (8 * i));
        return WriteRaw(b, sizeof(T));
    }
    template <typename T> T ReadLE()
    {
        unsigned char b[sizeof(T)];
        ReadExact(b, sizeof(T));
        T v = 0;
        for (size_t i = 0; i < sizeof(T); ++i) v |= static_cast<T>(static_cast<T>(b[i]) << (8 * i));
        return v;
    }
    size_t FillBuffer();
    void FlushBuffer();
    [[noreturn]] void Throw(int cause) const;

    CFile* m_file;
    bool m_loading;
    bool m_noFlushOnDelete;
    bool m_closed = false;
    std::vector<unsigned char> m_buffer;
    size_t m_pos = 0;   // next byte to read, or bytes waiting to be written
    size_t m_end = 0;   // bytes held when loading
};
