#pragma once
// The LZW decoder of one GIF image: takes codes least significant bit first
// from the data sub-blocks of a file and hands out palette indices one by one.

#include "platform/framework/Types.h"

#include <cstdint>
#include <cstdio>

class CGifLzwDecoder {
public:
    static constexpr int kMaxCodeSize = 11; // largest LZW minimum code size accepted

    // zeroBlockSeen is the caller's flag: set to 1 whenever a data sub-block of
    // length 0 is read, to 0 for any other.
    CGifLzwDecoder(FILE* file, int minCodeSize, int& zeroBlockSeen);

    // The next value (an index below 256, or a larger code that stands for no
    // colour), or a negative value when the image data ends or is damaged.
    int NextValue();

private:
    static constexpr int kTableSize = 4096;
    static constexpr int kStackSize = 8192;

    void ResetTables();
    int ReadCode();
    bool ReadSubBlock();
    void SkipRemainingSubBlocks();
    bool Push(int value);

    FILE* m_file;
    int& m_zeroBlockSeen;

    // Bit input
    BYTE m_block[255];
    int m_blockLength = 0;
    int m_blockPosition = 0;
    uint32_t m_bits = 0;
    int m_bitCount = 0;
    bool m_endOfData = false;

    // LZW tables
    int m_minCodeSize;
    int m_codeSize = 0;
    int m_clearCode;
    int m_endCode;
    int m_nextFree = 0;
    int m_codeLimit = 0;
    int m_firstCode = 0;
    int m_previousCode = 0;
    bool m_firstRead = true;
    uint16_t m_prefix[kTableSize];
    BYTE m_suffix[kTableSize];
    BYTE m_stack[kStackSize];
    int m_stackDepth = 0;
};
