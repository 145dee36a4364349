/*
 * Turns the packed codes of a GIF image into palette indices, one per call of NextValue.
 * ReadSubBlock fills the block buffer, ReadCode cuts codes of the current width from it, and
 * NextValue follows a code's prefix chain, pushing the string onto a stack back to front so that
 * later calls can pop it in order. The string table grows as codes arrive until it is full, and a
 * clear code starts it afresh.
 */
#include "raster/GifLzwDecoder.h"

CGifLzwDecoder::CGifLzwDecoder(FILE* file, int minCodeSize, int& zeroBlockSeen)
    : m_file(file),
      m_zeroBlockSeen(zeroBlockSeen),
      m_minCodeSize(minCodeSize),
      m_clearCode(1 << minCodeSize),
      m_endCode((1 << minCodeSize) + 1)
{
    ResetTables();
}

void CGifLzwDecoder::ResetTables()
{
    for (int i = 0; i < kTableSize; ++i) {
        m_prefix[i] = 0;
        m_suffix[i] = i < m_clearCode ? BYTE(i) : 0;
    }
    // For a minimum size of 8 this gives 9-bit codes, a limit of 512 and 258 as the first free
    // code, after clear code 256 and end code 257.
    m_codeSize = m_minCodeSize + 1;
    m_codeLimit = 2 * m_clearCode;
    m_nextFree = m_clearCode + 2;
    m_stackDepth = 0;
}

bool CGifLzwDecoder::ReadSubBlock()
{
    if (m_endOfData)
        return false;
    int length = fgetc(m_file);
    if (length == EOF) {
        m_endOfData = true;
        return false;
    }
    m_zeroBlockSeen = length == 0 ? 1 : 0;
    size_t got = length > 0 ? fread(m_block, 1, size_t(length), m_file) : 0;
    if (got < size_t(length) || length == 0)
        m_endOfData = true; // a short block is used as far as it reaches
    m_blockLength = int(got);
    m_blockPosition = 0;
    return got > 0;
}

// A code of the current size, or -1 once the data cannot supply one.
int CGifLzwDecoder::ReadCode()
{
    while (m_bitCount < m_codeSize) {
        if (m_blockPosition == m_blockLength && !ReadSubBlock())
            return -1;
        // Earlier bytes hold the lower bits: 0x00 then 0x01 at 9 bits give code 256 and leave 7
        // bits for the next code.
        m_bits |= uint32_t(m_block[m_blockPosition++]) << m_bitCount;
        m_bitCount += 8;
    }
    int code = int(m_bits & ((1u << m_codeSize) - 1));
    m_bits >>= m_codeSize;
    m_bitCount -= m_codeSize;
    return code;
}

void CGifLzwDecoder::SkipRemainingSubBlocks()
{
    while (ReadSubBlock())
        ;
    m_endOfData = true;
}

bool CGifLzwDecoder::Push(int value)
{
    if (m_stackDepth >= kStackSize)
        return false;
    m_stack[m_stackDepth++] = BYTE(value);
    return true;
}

int CGifLzwDecoder::NextValue()
{
    if (m_firstRead) {
        m_firstRead = false;
        int code;
        do {
            code = ReadCode();
        } while (code == m_clearCode);
        if (code >= 0)
            m_firstCode = m_previousCode = code;
        return code;
    }
    if (m_stackDepth > 0)
        return m_stack[--m_stackDepth];

    int code = ReadCode();
    if (code < 0)
        return code;
    if (code == m_clearCode) {
        ResetTables();
        // The first code after a clear has no previous string to extend, so it defines no entry
        // and goes out directly.
        code = ReadCode();
        if (code >= 0)
            m_firstCode = m_previousCode = code;
        return code;
    }
    if (code == m_endCode) {
        if (!m_zeroBlockSeen)
            SkipRemainingSubBlocks();
        m_endOfData = true;
        return -2;
    }

    int incoming = code;
    // Example: 65 followed by 258 while 258 is still free. 65 is pushed, the walk restarts from 65
    // and pushes it again, so 65 comes out twice more and entry 258 becomes 65 plus 65.
    if (code >= m_nextFree) {
        // The code being defined right now: the previous string plus its own first value.
        if (!Push(m_firstCode))
            return -2;
        code = m_previousCode;
    }
    // Damaged data can make the prefixes loop; the bounded stack ends that.
    while (code >= m_clearCode) {
        if (m_prefix[code] == code)
            return -1;
        if (!Push(m_suffix[code]))
            return -2;
        code = m_prefix[code];
    }
    m_firstCode = m_suffix[code];
    if (!Push(m_firstCode))
        return -2;

    if (m_nextFree < kTableSize) {
        // m_previousCode must still be the code before this one; it takes the incoming code only
        // afterwards, since code itself has been walked down to a single value.
        m_prefix[m_nextFree] = uint16_t(m_previousCode);
        m_suffix[m_nextFree] = BYTE(m_firstCode);
        ++m_nextFree;
        // Defining entry 511 makes 512 the next free code, so codes widen from 9 to 10 bits. Once
        // the limit is 4096 the width stays at 12.
        if (m_nextFree >= m_codeLimit && m_codeLimit < kTableSize) {
            m_codeLimit *= 2;
            ++m_codeSize;
        }
    }
    m_previousCode = incoming;
    return m_stack[--m_stackDepth];
}
