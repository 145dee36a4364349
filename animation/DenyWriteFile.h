#pragma once
// The file under a block container: opened either created read-write or
// read-only, in both cases denying writes to every other opener. The denial
// is a non-blocking flock on the open file: a writer takes it exclusive, a
// reader shared. flock binds each open of the file on its own, so it holds
// between two containers of this process as well as towards other
// processes that honour the lock. Reads and writes go by absolute offset and
// never raise: they report what they moved.

#include "platform/framework/String.h"

#include <cstdint>

class CDenyWriteFile {
public:
    CDenyWriteFile() = default;
    ~CDenyWriteFile();
    CDenyWriteFile(const CDenyWriteFile&) = delete;
    CDenyWriteFile& operator=(const CDenyWriteFile&) = delete;

    // Creates the file or empties an existing one. Fails, leaving an existing
    // file untouched, while anybody else holds it open through this class.
    bool CreateReadWrite(const CString& path);
    // Fails while a writer holds the file.
    bool OpenReadOnly(const CString& path);
    void Close();
    bool IsOpen() const { return m_fd >= 0; }

    // Bytes read; fewer at the end of the file or on an error.
    uint32_t ReadAt(uint64_t offset, void* buffer, uint32_t count) const;
    // True when every byte was written (false for a full disk, a file-size limit, a read-only file).
    bool WriteAt(uint64_t offset, const void* buffer, uint32_t count);
    uint64_t Length() const;

private:
    bool OpenLocked(const CString& path, bool writable);

    int m_fd = -1;
};
