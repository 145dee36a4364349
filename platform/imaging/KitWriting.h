#pragma once
// What every writer shares: checking the caller's picture and writing fields
// to a destination with one error test at the end.

#include "platform/imaging/KitStreams.h"

#include <cstdint>

namespace kit {

// 0 when the picture arguments can be written, else 5: no pixels, an empty or
// oversized picture, or rows shorter than the packed row at that depth.
UINT CheckPicture(const BYTE* pixels, UINT width, UINT height, UINT rowBytes, UINT bitsPerPixel);

// A resolution value rounded to the nearest whole number within [low, high]
// (NaN and values below low give low).
int64_t RoundResolution(double value, int64_t low, int64_t high);

// The palette a writer stores: the caller's entries, or a grey ramp of
// `count` entries when the caller gave none.
void PaletteOrGrey(const RGBQUAD* palette, UINT count, RGBQUAD* out);

class WriteJob {
public:
    explicit WriteJob(KitDest* dest) : m_dest(dest), m_start(dest ? dest->Position() : 0) {}

    KitDest* Dest() { return m_dest; }
    bool ok() const { return m_error == 0; }
    UINT Error() const { return m_error; }
    void Fail(UINT error)
    {
        if (!m_error) m_error = error;
    }

    bool Put(const void* bytes, size_t n);
    bool U8(BYTE v) { return Put(&v, 1); }
    bool U16LE(WORD v);
    bool U32LE(DWORD v);
    bool U16BE(WORD v);
    bool U32BE(DWORD v);

    // Ends the write: marks the destination completed or failed, sets the kit's
    // error code and returns the bytes written (0 on failure).
    UINT Finish();
    // For a failure found before anything was written.
    static UINT Refuse(KitDest* dest, UINT error);

private:
    KitDest* m_dest;
    uint64_t m_start;
    UINT m_error = 0;
};

} // namespace kit
