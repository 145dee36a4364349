#pragma once
// CBlockStorage: named binary records in one file, the container under frame
// files. The file is an 8-byte header (used-list head, free-list head) and a
// chain of blocks, each a 16-byte header (next, prev, data size, flags), its
// data and a 4-byte trailer holding the block's own offset. The first block,
// at offset 8, is the signature {index offset, 0xAA55BB66, frame rate, frame
// count}; Close appends the index block, 28 bytes a record: id, block
// offset, 20-byte zero-filled name. All numbers are unsigned 32-bit
// little-endian and every offset is absolute, so a container stays below 4 GiB.
//
// A container is either created and filled, or opened and read; it is never
// reopened for writing. Reading trusts nothing: a block counts only when its
// size fits the file and its trailer names it.

#include "animation/DenyWriteFile.h"
#include "platform/framework/String.h"
#include "platform/framework/Types.h"

#include <cstdint>
#include <memory>
#include <vector>

class CBlockStorage {
public:
    static constexpr UINT kMagic = 0xAA55BB66u;
    static constexpr int kSignatureId = -2;
    static constexpr int kIndexId = -1;

    // Codes of the last Create, Open or ReadRecord.
    enum Status : int {
        statusOk = 0,
        statusAlreadyOpen = 1,
        statusBadSignature = 2,
        statusCannotCreate = 3,
        statusCannotOpen = 4,
        statusBadRecordNumber = 5,
        statusNoIndex = 7,
        statusSignatureRecord = 8,
        statusNoBlock = 9,
    };

    CBlockStorage();
    virtual ~CBlockStorage();
    CBlockStorage(const CBlockStorage&) = delete;
    CBlockStorage& operator=(const CBlockStorage&) = delete;

    // Creates (or empties) the file for writing; fails while another container holds it.
    bool Create(const CString& path);
    bool Open(const CString& path);
    // Writes the index and the signature of a created container, then closes.
    // False when nothing was open or a write failed.
    bool Close();

    // The new record's number; 0 when the container is not writable, -1 when
    // it is closed or the record cannot be written (a full disk, 4 GiB reached).
    int AddRecord(const void* data, UINT size, const char* name, int id);
    // Bytes read into the record buffer; 0 on failure (see GetStatus).
    int ReadRecord(int n);
    const BYTE* GetRecordData() const { return m_record.get(); }
    UINT GetRecordSize() const { return m_recordSize; }
    // Index entries, the signature block's included.
    int GetRecordCount() const { return int(m_index.size()); }
    int FindRecordById(int id) const;

    void SetFrameInfo(UINT rate, UINT count);
    void GetFrameInfo(UINT& rate, UINT& count) const;

    // Moves a whole block to another offset and relinks its list neighbours;
    // the index and the free list stay as they are.
    virtual bool MoveBlock(UINT from, UINT to);

    int GetStatus() const { return m_status; }
    bool IsOpen() const { return m_open; }

private:
    struct IndexEntry {
        UINT offset;
        int id;
        char name[20];
    };
    struct BlockHeader {
        UINT next = 0;
        UINT prev = 0;
        UINT size = 0;
        UINT flags = 0;
    };

    void ReadIndex();
    bool WriteIndex();
    UINT AllocateBlock(UINT need, const char* name, int id);

    bool LoadBlock(UINT offset, BlockHeader& header) const;
    bool WriteBlockFrame(UINT offset, const BlockHeader& header);
    // Makes a valid block current with the position at its data; false (and no current block) otherwise.
    bool SelectBlock(UINT offset);
    UINT ReadInBlock(void* buffer, UINT count);
    UINT WriteInBlock(const void* buffer, UINT count);
    bool ReadU32(uint64_t offset, UINT& value) const;
    bool WriteU32(uint64_t offset, UINT value);
    bool WriteBytes(uint64_t offset, const void* data, UINT count);
    void CloseFile();

    std::unique_ptr<BYTE[]> m_record;
    UINT m_recordCapacity = 0;
    UINT m_recordSize = 0;
    std::vector<IndexEntry> m_index;
    int m_status = statusOk;
    UINT m_frameRate = 0;
    UINT m_frameCount = 0;
    bool m_hasFrameInfo = false;
    UINT m_currentBlock = 0;
    BlockHeader m_current;
    uint64_t m_position = 0;
    CDenyWriteFile m_file;
    bool m_changed = false;
    bool m_open = false;
    bool m_writable = false;
    UINT m_usedHead = 0;
    UINT m_freeHead = 0;
};
