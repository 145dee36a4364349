#pragma once
// CFile over a POSIX file descriptor, and CMemFile, a growable file in memory.

#include "platform/framework/Exceptions.h"
#include "platform/framework/Object.h"
#include "platform/framework/String.h"

#include <ctime>

struct CFileStatus {
    ULONGLONG m_size = 0;
    time_t m_mtime = 0;
    time_t m_ctime = 0;
    bool m_isDirectory = false;
    CString m_szFullName;
};

class CFile : public CObject {
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
    };
    enum SeekPosition { begin = 0, current = 1, end = 2 };

    CFile() = default;
    // Opens or throws CFileException.
    CFile(LPCTSTR fileName, UINT openFlags);
    ~CFile() override;
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    virtual BOOL Open(LPCTSTR fileName, UINT openFlags, CFileException* error = nullptr);
    virtual UINT Read(void* buffer, UINT count);
    virtual void Write(const void* buffer, UINT count);
    virtual ULONGLONG Seek(LONGLONG offset, UINT from);
    void SeekToBegin() { Seek(0, begin); }
    ULONGLONG SeekToEnd() { return Seek(0, end); }
    virtual ULONGLONG GetLength() const;
    virtual ULONGLONG GetPosition() const;
    virtual void SetLength(ULONGLONG length);
    virtual void Flush();
    virtual void Close();
    virtual void Abort();
    virtual bool IsOpen() const { return m_fd >= 0; }

    CString GetFilePath() const { return m_path; }
    CString GetFileName() const;
    BOOL GetStatus(CFileStatus& status) const;

    static BOOL GetStatus(LPCTSTR fileName, CFileStatus& status);
    // Both throw CFileException on failure.
    static void Remove(LPCTSTR fileName);
    static void Rename(LPCTSTR oldName, LPCTSTR newName);

protected:
    int m_fd = -1;
    CString m_path;
};

class CMemFile : public CFile {
public:
    explicit CMemFile(UINT growBytes = 1024);
    // Reads and writes the caller's buffer; with growBytes 0 it never grows past it.
    CMemFile(BYTE* buffer, UINT bufferSize, UINT growBytes = 0);
    ~CMemFile() override;

    void Attach(BYTE* buffer, UINT bufferSize, UINT growBytes = 0);
    // Makes room for size bytes in one step, so writing up to there neither
    // grows nor copies; the length does not change. A large block comes from
    // the pixel allocator, which hands out the touched pages of a block of
    // about that size just freed. Throws CMemoryException as a write would.
    void Reserve(ULONGLONG size);
    // Hands the buffer to the caller, who frees it with free(); the file is empty afterwards.
    BYTE* Detach();
    const BYTE* GetBufferPtr() const { return m_buffer; }

    BOOL Open(LPCTSTR, UINT, CFileException* = nullptr) override { return FALSE; }
    UINT Read(void* buffer, UINT count) override;
    void Write(const void* buffer, UINT count) override;
    ULONGLONG Seek(LONGLONG offset, UINT from) override;
    ULONGLONG GetLength() const override { return m_fileSize; }
    ULONGLONG GetPosition() const override { return m_position; }
    void SetLength(ULONGLONG length) override;
    void Flush() override {}
    void Close() override;
    void Abort() override { Close(); }
    bool IsOpen() const override { return true; }

private:
    void GrowTo(ULONGLONG size, bool exact = false);
    void FreeBlock();

    BYTE* m_buffer = nullptr;
    ULONGLONG m_bufferSize = 0;
    ULONGLONG m_fileSize = 0;
    ULONGLONG m_position = 0;
    UINT m_growBytes = 1024;
    bool m_autoDelete = true;
    // The block came from VsAllocPixels rather than malloc.
    bool m_pixelBlock = false;
};
