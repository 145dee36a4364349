/*
 * Stores records as linked blocks in one file and keeps an in-memory index that reaches the disk
 * only on Close. Create writes the file header and the signature block; each AddRecord then
 * allocates a block and fills it, and WriteIndex finally stores the index and points the signature
 * at it. Opening runs the other way: signature, index, then ReadRecord selects a block by its
 * listed offset. SelectBlock and AllocateBlock set the current block and position that ReadInBlock
 * and WriteInBlock work on, so one of them must come first.
 */
#include "animation/BlockStorage.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

constexpr UINT kHeaderBytes = 16;
constexpr UINT kFrameBytes = 20; // header and trailer around the data
constexpr UINT kFileHeaderBytes = 8;
constexpr UINT kSignatureOffset = 8;
constexpr UINT kIndexEntryBytes = 28;
constexpr UINT kNameBytes = 20;
constexpr uint64_t kLimit = uint64_t(1) << 32; // offsets are 32-bit
constexpr UINT kFreeFlag = 1;
constexpr UINT kMoveChunk = 512;

// Works byte by byte, so the stored order is little-endian on every host and p needs no alignment:
// 0xAA55BB66 is stored as 66 BB 55 AA.
void PutU32(BYTE* p, UINT v)
{
    p[0] = BYTE(v);
    p[1] = BYTE(v >> 8);
    p[2] = BYTE(v >> 16);
    p[3] = BYTE(v >> 24);
}

UINT GetU32(const BYTE* p)
{
    return UINT(p[0]) | UINT(p[1]) << 8 | UINT(p[2]) << 16 | UINT(p[3]) << 24;
}

} // namespace

CBlockStorage::CBlockStorage() = default;

CBlockStorage::~CBlockStorage()
{
    if (m_open) Close();
}

// ---- file access ----

bool CBlockStorage::ReadU32(uint64_t offset, UINT& value) const
{
    BYTE b[4];
    if (m_file.ReadAt(offset, b, 4) != 4) return false;
    value = GetU32(b);
    return true;
}

bool CBlockStorage::WriteBytes(uint64_t offset, const void* data, UINT count)
{
    if (!m_writable || offset + count > kLimit) return false;
    // Set before the write, so even a failed attempt makes Close write the index.
    m_changed = true;
    return m_file.WriteAt(offset, data, count);
}

bool CBlockStorage::WriteU32(uint64_t offset, UINT value)
{
    BYTE b[4];
    PutU32(b, value);
    return WriteBytes(offset, b, 4);
}

// Fills header before the checks are done, so callers may use it only after a true result. Offset
// 0 is the file header and doubles as the null link. With offset 8 and size 16, the trailer is
// read at 8 + 16 + 16 = 40 and must hold 8.
bool CBlockStorage::LoadBlock(UINT offset, BlockHeader& header) const
{
    if (offset == 0) return false;
    BYTE b[kHeaderBytes];
    if (m_file.ReadAt(offset, b, kHeaderBytes) != kHeaderBytes) return false;
    header = BlockHeader{GetU32(b), GetU32(b + 4), GetU32(b + 8), GetU32(b + 12)};
    if (header.size >= m_file.Length()) return false;
    UINT trailer = 0;
    return ReadU32(uint64_t(offset) + kHeaderBytes + header.size, trailer) && trailer == offset;
}

bool CBlockStorage::WriteBlockFrame(UINT offset, const BlockHeader& header)
{
    BYTE b[kHeaderBytes];
    PutU32(b, header.next);
    PutU32(b + 4, header.prev);
    PutU32(b + 8, header.size);
    PutU32(b + 12, header.flags);
    return WriteBytes(offset, b, kHeaderBytes) && WriteU32(uint64_t(offset) + kHeaderBytes + header.size, offset);
}

bool CBlockStorage::SelectBlock(UINT offset)
{
    BlockHeader header;
    if (!LoadBlock(offset, header)) {
        m_currentBlock = 0;
        return false;
    }
    m_currentBlock = offset;
    m_current = header;
    m_position = uint64_t(offset) + kHeaderBytes;
    return true;
}

UINT CBlockStorage::ReadInBlock(void* buffer, UINT count)
{
    if (!m_currentBlock) return 0;
    const uint64_t end = uint64_t(m_currentBlock) + kHeaderBytes + m_current.size;
    if (m_position > end || count > end - m_position) return 0;
    const UINT got = m_file.ReadAt(m_position, buffer, count);
    if (got == count) m_position += count;
    return got;
}

UINT CBlockStorage::WriteInBlock(const void* buffer, UINT count)
{
    if (!m_currentBlock || !m_open) return 0;
    const uint64_t end = uint64_t(m_currentBlock) + kHeaderBytes + m_current.size;
    if (m_position > end || count > end - m_position) return 0;
    if (!WriteBytes(m_position, buffer, count)) return 0;
    m_position += count;
    return count;
}

void CBlockStorage::CloseFile()
{
    m_file.Close();
    m_open = false;
    m_currentBlock = 0;
}

// ---- opening and closing ----

bool CBlockStorage::Create(const CString& path)
{
    m_status = statusOk;
    if (m_open) {
        m_status = statusAlreadyOpen;
        return false;
    }
    m_open = m_writable = false;
    if (!m_file.CreateReadWrite(path)) {
        m_status = statusCannotCreate;
        return false;
    }
    m_changed = m_writable = m_open = true;
    m_index.clear();
    m_currentBlock = 0;
    m_usedHead = m_freeHead = 0;
    const UINT signature[4] = {0, kMagic, 0, 0};
    BYTE data[16];
    for (int i = 0; i < 4; ++i) PutU32(data + 4 * i, signature[i]);
    // These 8 bytes must be written first, because AllocateBlock appends at the file's length:
    // only then does the signature land at offset 8. It also becomes index entry 0, so ordinary
    // records are numbered from 1.
    const BYTE header[kFileHeaderBytes] = {};
    if (!WriteBytes(0, header, kFileHeaderBytes) || AllocateBlock(16, "*//*", kSignatureId) != kSignatureOffset ||
        WriteInBlock(data, 16) != 16) {
        // A disk that cannot take 44 bytes: nothing usable was made.
        CloseFile();
        m_index.clear();
        m_status = statusCannotCreate;
        return false;
    }
    return true;
}

bool CBlockStorage::Open(const CString& path)
{
    m_status = statusOk;
    if (m_open) {
        m_status = statusAlreadyOpen;
        return false;
    }
    m_writable = false;
    m_hasFrameInfo = false;
    if (!m_file.OpenReadOnly(path)) {
        m_status = statusCannotOpen;
        return false;
    }
    m_changed = false;
    m_open = true;
    ReadIndex();
    if (m_status == statusBadSignature) {
        CloseFile();
        return false;
    }
    if (!ReadU32(0, m_usedHead) || !ReadU32(4, m_freeHead)) m_usedHead = m_freeHead = 0;
    SelectBlock(m_usedHead);
    return true;
}

bool CBlockStorage::Close()
{
    if (!m_open) return false;
    const bool written = WriteIndex();
    m_index.clear();
    CloseFile();
    return written;
}

void CBlockStorage::ReadIndex()
{
    m_index.clear();
    BYTE signature[16];
    if (!SelectBlock(kSignatureOffset) || ReadInBlock(signature, 16) != 16 || GetU32(signature + 4) != kMagic) {
        m_status = statusBadSignature;
        return;
    }
    const UINT indexOffset = GetU32(signature);
    m_frameRate = GetU32(signature + 8);
    m_frameCount = GetU32(signature + 12);
    m_hasFrameInfo = false;
    // Without a readable index m_index stays empty but the status is not touched, so Open succeeds
    // with no records.
    if (indexOffset == 0 || !SelectBlock(indexOffset)) return;
    // The size is below the file's length, so the entries are bytes the file really holds.
    const int count = int(m_current.size) / int(kIndexEntryBytes);
    // The division drops a trailing partial entry: 60 bytes give 2 entries. A size of 2 GiB or
    // more turns negative as int and gives none.
    if (count <= 0) return;
    std::vector<BYTE> bytes(size_t(count) * kIndexEntryBytes);
    if (ReadInBlock(bytes.data(), UINT(bytes.size())) != bytes.size()) return;
    m_index.resize(size_t(count));
    for (int i = 0; i < count; ++i) {
        const BYTE* p = bytes.data() + size_t(i) * kIndexEntryBytes;
        IndexEntry& e = m_index[size_t(i)];
        e.id = int(GetU32(p));
        e.offset = GetU32(p + 4);
        std::memcpy(e.name, p + 8, kNameBytes);
    }
}

bool CBlockStorage::WriteIndex()
{
    if (!m_changed || !m_open || !m_writable) return true;
    bool ok = true;
    UINT indexOffset = 0;
    // n and the serialised bytes are taken before AllocateBlock, which adds an entry for the index
    // block itself; the stored index therefore leaves that block out. Three entries make 3 * 28 =
    // 84 bytes.
    const size_t n = m_index.size();
    if (n > 0) {
        const uint64_t need = uint64_t(n) * kIndexEntryBytes;
        std::vector<BYTE> bytes;
        if (need <= kLimit - kFrameBytes) {
            bytes.resize(size_t(need));
            for (size_t i = 0; i < n; ++i) {
                BYTE* p = bytes.data() + i * kIndexEntryBytes;
                PutU32(p, UINT(m_index[i].id));
                PutU32(p + 4, m_index[i].offset);
                std::memcpy(p + 8, m_index[i].name, kNameBytes);
            }
            indexOffset = AllocateBlock(UINT(need), "index", kIndexId);
        }
        if (!indexOffset || WriteInBlock(bytes.data(), UINT(need)) != need) {
            ok = false;
            // A signature pointing at no index opens as an empty container rather than a damaged one.
            indexOffset = 0;
        }
    }
    BYTE signature[16];
    PutU32(signature, indexOffset);
    PutU32(signature + 4, kMagic);
    PutU32(signature + 8, m_frameRate);
    PutU32(signature + 12, m_frameCount);
    // Without frame info only the index offset is rewritten, leaving the other 12 bytes as Create
    // wrote them.
    const UINT length = m_hasFrameInfo ? 16 : 4;
    if (!SelectBlock(kSignatureOffset) || WriteInBlock(signature, length) != length) ok = false;
    return ok;
}

// ---- records ----

UINT CBlockStorage::AllocateBlock(UINT need, const char* name, int id)
{
    // Returns the new block's offset, or 0 on failure. On success the block is current with the
    // position at its data, so callers can go straight on to WriteInBlock.
    if (!m_open || !m_writable) return 0;
    if (!ReadU32(0, m_usedHead) || !ReadU32(4, m_freeHead)) return 0;
    const uint64_t length = m_file.Length();
    UINT chosen = 0;
    UINT chosenSize = need;

    // First fit on the free list. Nothing here frees a block, so the list is
    // empty in every file this class made; the walk is bounded all the same.
    BlockHeader free;
    UINT walk = m_freeHead;
    // A block takes at least 20 bytes, so length / 20 + 1 steps cover as many blocks as the file
    // can hold, and a list that loops still ends.
    for (uint64_t steps = length / kFrameBytes + 1; walk && steps && LoadBlock(walk, free); --steps) {
        // Splitting carves the new block from the tail, so the free block keeps its place and its
        // links. With size 100 and need 40 it shrinks to 40 and the new block starts at walk + 60:
        // two blocks of 60 bytes fill the old 120.
        if (uint64_t(free.size) > uint64_t(need) + kFrameBytes) {
            BlockHeader shrunk = free;
            shrunk.size = free.size - need - kFrameBytes;
            shrunk.flags = kFreeFlag;
            if (!WriteBlockFrame(walk, shrunk)) return 0;
            chosen = walk + shrunk.size + kFrameBytes;
            break;
        }
        // The surplus here is at most 20 bytes, too little for another frame with data, so the
        // whole block is taken and chosenSize records its full size.
        if (free.size >= need) {
            const bool unlinked = (free.prev ? WriteU32(free.prev, free.next) : WriteU32(4, free.next)) &&
                                  (!free.next || WriteU32(uint64_t(free.next) + 4, free.prev));
            if (!unlinked) return 0;
            if (!free.prev) m_freeHead = free.next;
            chosen = walk;
            chosenSize = free.size;
            break;
        }
        walk = free.next;
    }
    if (!chosen) {
        // Appending: the whole block must end within the 32-bit offsets.
        if (length < kFileHeaderBytes || length + need + kFrameBytes > kLimit) return 0;
        chosen = UINT(length);
    }

    // The old head becomes next, so the list runs from newest to oldest. The head field at offset
    // 0 is written last, once the block and the back link exist.
    const BlockHeader header{m_usedHead, 0, chosenSize, 0};
    if (!WriteBlockFrame(chosen, header)) return 0;
    if (m_usedHead && !WriteU32(uint64_t(m_usedHead) + 4, chosen)) return 0;
    if (!WriteU32(0, chosen)) return 0;
    m_usedHead = chosen;
    m_currentBlock = chosen;
    m_current = header;
    m_position = uint64_t(chosen) + kHeaderBytes;

    IndexEntry entry{chosen, id, {}};
    // Copies at most 19 characters; the zero-filled array keeps the last byte as terminator, and a
    // null name stays empty.
    for (size_t i = 0; i + 1 < kNameBytes && name && name[i]; ++i) entry.name[i] = name[i];
    m_index.push_back(entry);
    return chosen;
}

// An empty record can be added, but ReadRecord refuses it with statusNoBlock. m_writable survives
// Close, so a created container answers -1 after closing.
int CBlockStorage::AddRecord(const void* data, UINT size, const char* name, int id)
{
    if (!m_writable) return 0;
    if (!m_open) return -1;
    if (!AllocateBlock(size, name, id)) return -1;
    if (WriteInBlock(data, size) != size) {
        // The block stays on disk unlisted; the index names only whole records.
        m_index.pop_back();
        return -1;
    }
    return int(m_index.size()) - 1;
}

int CBlockStorage::ReadRecord(int n)
{
    m_status = statusOk;
    if (n == 0) {
        m_status = statusSignatureRecord;
        return 0;
    }
    if (!m_open || m_index.empty()) {
        m_status = statusNoIndex;
        return 0;
    }
    if (n < 1 || size_t(n) >= m_index.size()) {
        m_status = statusBadRecordNumber;
        return 0;
    }
    // The int cast refuses both an empty block and one of 2 GiB or more, whose byte count the int
    // result could not carry.
    if (!SelectBlock(m_index[size_t(n)].offset) || int(m_current.size) <= 0) {
        m_status = statusNoBlock;
        return 0;
    }
    const UINT size = m_current.size;
    // The buffer only grows and is shared by all reads, so bytes got from GetRecordData last until
    // the next ReadRecord.
    if (m_recordCapacity < size) {
        m_record.reset();
        m_recordCapacity = 0;
        m_record.reset(new (std::nothrow) BYTE[size]);
        if (!m_record) {
            m_recordSize = 0;
            m_status = statusNoBlock;
            return 0;
        }
        m_recordCapacity = size;
    }
    m_recordSize = size;
    return int(ReadInBlock(m_record.get(), size));
}

// With duplicate ids the lowest record number wins; kSignatureId finds entry 0.
int CBlockStorage::FindRecordById(int id) const
{
    for (size_t i = 0; i < m_index.size(); ++i)
        if (m_index[i].id == id) return int(i);
    return -1;
}

void CBlockStorage::SetFrameInfo(UINT rate, UINT count)
{
    m_frameRate = rate;
    m_frameCount = count;
    m_hasFrameInfo = true;
}

void CBlockStorage::GetFrameInfo(UINT& rate, UINT& count) const
{
    rate = m_frameRate;
    count = m_frameCount;
}

bool CBlockStorage::MoveBlock(UINT from, UINT to)
{
    if (from == to) return true;
    if (!SelectBlock(from)) return false;
    const BlockHeader block = m_current;
    m_currentBlock = 0;
    const uint64_t total = uint64_t(block.size) + kFrameBytes;
    if (uint64_t(to) + total > kLimit) return false;
    // The copied trailer must name the new place.
    if (!WriteU32(from + total - 4, to)) return false;
    // next is a block's first field and prev its second, so a neighbour is patched at its offset 0
    // or 4. A block without prev is the head of its list, and the file header changes instead:
    // field 4 for the free list, 0 for the used one.
    const bool relinked =
        (block.prev ? WriteU32(block.prev, to) : WriteU32((block.flags & kFreeFlag) ? 4 : 0, to)) &&
        (!block.next || WriteU32(uint64_t(block.next) + 4, to));
    if (!relinked) return false;
    if (!block.prev) ((block.flags & kFreeFlag) ? m_freeHead : m_usedHead) = to;

    BYTE chunk[kMoveChunk];
    const auto copy = [&](uint64_t at, UINT count) {
        return m_file.ReadAt(from + at, chunk, count) == count && WriteBytes(to + at, chunk, count);
    };
    // Front to back suits a move down: from 1000 to 900 with total 600, the first chunk reads 1000
    // to 1511 and writes 900 to 1411, so the second still finds 1512 to 1599 intact.
    if (to < from) {
        for (uint64_t at = 0; at < total; at += kMoveChunk)
            if (!copy(at, UINT(std::min<uint64_t>(kMoveChunk, total - at)))) return false;
    } else {
        // Back to front, so that an overlapping destination never overwrites bytes still to be read.
        for (uint64_t left = total; left > 0;) {
            const UINT count = UINT(std::min<uint64_t>(kMoveChunk, left));
            left -= count;
            if (!copy(left, count)) return false;
        }
    }
    return true;
}
