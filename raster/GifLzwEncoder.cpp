/*
 * Compresses 8-bit indices by extending the current string while the hash table knows it and
 * emitting its code when it does not. Compress drives Output, which packs codes into bytes and
 * adjusts the code width; AddByte gathers the bytes and FlushPacket hands them to the file or the
 * vector. Neither the minimum code size before the data nor the zero-length block after it is
 * written here. Compress does not set the code width and next free code back at its start, so an
 * object serves one image.
 */
#include "raster/GifLzwEncoder.h"

void CGifLzwEncoder::ClearHash()
{
    // Key 0 is a real string (index 0 after code 0), so the empty mark has to be negative.
    for (int32_t& entry : m_hash)
        entry = -1;
}

void CGifLzwEncoder::FlushPacket()
{
    if (m_packetCount == 0)
        return;
    // A failed write only raises m_failed; encoding runs on and Compress reports it at the end.
    if (m_sink) {
        m_sink->push_back(BYTE(m_packetCount));
        m_sink->insert(m_sink->end(), m_packet, m_packet + m_packetCount);
    } else if (fputc(m_packetCount, m_file) == EOF ||
        fwrite(m_packet, 1, size_t(m_packetCount), m_file) != size_t(m_packetCount))
        m_failed = true;
    m_packetCount = 0;
}

void CGifLzwEncoder::AddByte(BYTE byte)
{
    m_packet[m_packetCount++] = byte;
    if (m_packetCount >= kPacketSize)
        FlushPacket();
}

void CGifLzwEncoder::Output(int code)
{
    m_accumulator &= (1u << m_bitCount) - 1;
    m_accumulator |= uint32_t(code) << m_bitCount;
    m_bitCount += m_codeSize;
    while (m_bitCount >= 8) {
        AddByte(BYTE(m_accumulator & 0xFF));
        m_accumulator >>= 8;
        m_bitCount -= 8;
    }

    // Handled after the code is packed, so the clear code itself still goes out at the old width.
    if (m_clearFlag) {
        m_codeSize = kInitialCodeSize;
        m_codeLimit = (1 << kInitialCodeSize) - 1;
        m_clearFlag = false;
    } else if (m_nextFree > m_codeLimit) {
        ++m_codeSize;
        // m_nextFree never passes 4096, so with this limit the width stops at 12 bits.
        m_codeLimit = m_codeSize == 12 ? kMaxCode : (1 << m_codeSize) - 1;
    }

    if (code == kEndCode) {
        while (m_bitCount > 0) {
            AddByte(BYTE(m_accumulator & 0xFF));
            m_accumulator >>= 8;
            m_bitCount -= 8;
        }
        FlushPacket();
        if (m_file && fflush(m_file) != 0)
            m_failed = true;
    }
}

bool CGifLzwEncoder::Compress(const BYTE* indices, size_t count)
{
    if (count == 0)
        return true;
    int prefix = indices[0];
    ClearHash();
    Output(kClearCode);
    for (size_t i = 1; i < count; ++i) {
        int k = indices[i];
        // prefix stays below 4096, so each pair has its own key: k = 3 after prefix 5 gives key
        // 12293 and slot 48 ^ 5 = 53.
        int32_t key = (int32_t(k) << 12) + prefix;
        int slot = (k << kHashShift) ^ prefix;
        if (m_hash[slot] == key) {
            prefix = m_codes[slot];
            continue;
        }
        if (m_hash[slot] >= 0) {
            // Probe backwards; an empty slot ends the chain, and so does key 0
            // unless the caller probes past it.
            const int32_t lastLive = m_probePastZero ? 0 : 1;
            // From slot 53 the step is 4950, so the probe visits 106, then 159.
            int step = slot == 0 ? 1 : kHashSize - slot;
            bool found = false;
            do {
                slot -= step;
                if (slot < 0)
                    slot += kHashSize;
                if (m_hash[slot] == key) {
                    prefix = m_codes[slot];
                    found = true;
                    break;
                }
            } while (m_hash[slot] >= lastLive);
            if (found)
                continue;
        }
        Output(prefix);
        prefix = k;
        if (m_nextFree < kMaxCode) {
            m_codes[slot] = uint16_t(m_nextFree++);
            m_hash[slot] = key;
        } else {
            // The table is full: start afresh.
            ClearHash();
            m_nextFree = kFirstFreeCode;
            m_clearFlag = true;
            Output(kClearCode);
        }
    }
    Output(prefix);
    Output(kEndCode);
    return !m_failed;
}
