#pragma once
// The LZW encoder of a GIF image with 8-bit indices: codes of 9 to 12 bits,
// found through an open-addressing hash table, written in sub-blocks of 254
// bytes, to a file or appended to a block of memory.

#include "platform/framework/Types.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

class CGifLzwEncoder {
public:
    // Where a probe of the string table gives up. Both give valid streams;
    // they differ in bytes only when the string "index 0 after code 0" (key 0)
    // lies on a probe chain: the still-image writer stops there and reuses
    // the slot, the animation writer probes on to an empty slot.
    enum ProbeEnd { StopAtEmptyOrZeroKey, StopAtEmpty };

    explicit CGifLzwEncoder(FILE* file, ProbeEnd probeEnd = StopAtEmptyOrZeroKey)
        : m_file(file), m_probePastZero(probeEnd == StopAtEmpty)
    {
    }
    explicit CGifLzwEncoder(std::vector<BYTE>& sink, ProbeEnd probeEnd = StopAtEmptyOrZeroKey)
        : m_sink(&sink), m_probePastZero(probeEnd == StopAtEmpty)
    {
    }

    // Writes the LZW data of count indices (nothing at all for none). False
    // when a write failed.
    bool Compress(const BYTE* indices, size_t count);

private:
    static constexpr int kHashSize = 5003; // prime, so a probe visits every slot; never above 77 % full
    static constexpr int kHashShift = 4;    // 8 minus the doublings that take 5003 past 65536
    static constexpr int kMaxCode = 4096;
    static constexpr int kInitialCodeSize = 9;
    static constexpr int kClearCode = 256;
    static constexpr int kEndCode = 257;
    static constexpr int kFirstFreeCode = 258;
    static constexpr int kPacketSize = 254;

    void ClearHash();
    void Output(int code);
    void AddByte(BYTE byte);
    void FlushPacket();

    FILE* m_file = nullptr;
    std::vector<BYTE>* m_sink = nullptr;
    bool m_probePastZero = false;
    bool m_failed = false;

    int32_t m_hash[kHashSize]; // key (index << 12) + prefix, or -1 when empty
    uint16_t m_codes[kHashSize];

    uint32_t m_accumulator = 0;
    int m_bitCount = 0;
    BYTE m_packet[256];
    int m_packetCount = 0;

    int m_codeSize = kInitialCodeSize;
    int m_codeLimit = (1 << kInitialCodeSize) - 1;
    int m_nextFree = kFirstFreeCode;
    bool m_clearFlag = false;
};
