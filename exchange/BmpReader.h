#pragma once
// Reads a Windows bitmap file (1, 4, 8, 16, 24 or 32 bits, uncompressed, or
// RLE4 and RLE8) into a top-down buffer of R, G, B bytes without row gaps,
// and reports what went wrong in a status word. The library's thumbnails
// are read this way.

#include "platform/framework/String.h"
#include "platform/framework/Types.h"

#include <vector>

class CBmpReader {
public:
    enum Status : DWORD {
        kOk = 0,             // also for a width that is not positive (no image)
        kNoMemory = 1,       // also for a picture too large to hold
        kCannotOpen = 2,
        kShortRead = 3,      // headers, palette, rows or run-length data ended early
        kNoPath = 5,
        kNotSupported = 6,   // not a bitmap, depth or compression not handled, damaged run-length data
        kWrongRleDepth = 7,  // run-length compression with the wrong depth
    };

    CBmpReader() = default;

    // The pixels (width × height × 3 bytes, rows top-down, R, G, B), or an
    // empty buffer; sets the status. Width and height (made positive) go to
    // the caller's variables, which are 0 on failure.
    std::vector<BYTE> LoadDIB(const CString& path, int* width, int* height);
    // The same, and for a 32-bit file whose fourth bytes are not all zero
    // (the factory's thumbnails of library objects keep their coverage
    // there) those bytes as alpha, width × height top-down; otherwise
    // `alpha` is left empty.
    std::vector<BYTE> LoadDIB(const CString& path, int* width, int* height, std::vector<BYTE>* alpha);
    // The same for a run-length encoded file.
    std::vector<BYTE> LoadRLE(const CString& path, int* width, int* height);
    // Turns `count` pixels of one depth into R, G, B. Palette: 256 entries of
    // blue, green, red, reserved.
    static void ConvertRow(const BYTE* source, BYTE* destination, int count, int bitCount, const BYTE* palette);

    DWORD m_status = kOk;
};
