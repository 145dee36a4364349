/*
 * Checks picture arguments, rounds resolutions, fills palettes and writes integers to a
 * destination byte by byte, in either byte order. The first error stays in the job and turns later
 * puts into no-ops, so a caller can write a run of fields and test once. Finish then reports the
 * bytes written since the job was made, or 0 with the error set.
 */
#include "platform/imaging/KitWriting.h"

#include "platform/imaging/KitLimits.h"
#include "platform/imaging/KitPicture.h"

namespace kit {

UINT CheckPicture(const BYTE* pixels, UINT width, UINT height, UINT rowBytes, UINT bitsPerPixel)
{
    if (!pixels || !SizeAllowed(width, height) || rowBytes < PackedRowBytes(width, bitsPerPixel)) {
        return IS_ERR_BADPARAM;
    }
    return IS_ERR_OK;
}

int64_t RoundResolution(double value, int64_t low, int64_t high)
{
    // The test is negated so that NaN, which fails every ordered comparison, leaves here and never
    // reaches the integer cast.
    if (!(value >= double(low))) return low;
    if (value >= double(high)) return high;
    return int64_t(value + 0.5);
}

void PaletteOrGrey(const RGBQUAD* palette, UINT count, RGBQUAD* out)
{
    if (!palette) {
        if (count) GreyRamp(out, count);
        return;
    }
    // The fourth byte is stored as 0 whatever the caller left in it.
    for (UINT i = 0; i < count; ++i) out[i] = RGBQUAD{palette[i].rgbBlue, palette[i].rgbGreen, palette[i].rgbRed, 0};
}

bool WriteJob::Put(const void* bytes, size_t n)
{
    if (m_error) return false;
    if (!m_dest->Write(bytes, n)) m_error = m_dest->WriteError();
    return m_error == 0;
}

bool WriteJob::U16LE(WORD v)
{
    const BYTE b[2] = {BYTE(v), BYTE(v >> 8)};
    return Put(b, 2);
}

bool WriteJob::U32LE(DWORD v)
{
    const BYTE b[4] = {BYTE(v), BYTE(v >> 8), BYTE(v >> 16), BYTE(v >> 24)};
    return Put(b, 4);
}

bool WriteJob::U16BE(WORD v)
{
    const BYTE b[2] = {BYTE(v >> 8), BYTE(v)};
    return Put(b, 2);
}

bool WriteJob::U32BE(DWORD v)
{
    const BYTE b[4] = {BYTE(v >> 24), BYTE(v >> 16), BYTE(v >> 8), BYTE(v)};
    return Put(b, 4);
}

UINT WriteJob::Finish()
{
    if (m_error) return Refuse(m_dest, m_error);
    // The count is answered in 32 bits: a larger picture cannot report its size.
    const uint64_t written = m_dest->Size() - m_start;
    if (written > UINT32_MAX) return Refuse(m_dest, IS_ERR_FILEWRITE);
    m_dest->completed = true;
    _is6_SetLastError(IS_ERR_OK);
    return UINT(written);
}

UINT WriteJob::Refuse(KitDest* dest, UINT error)
{
    if (dest) dest->failed = true;
    _is6_SetLastError(error);
    return 0;
}

} // namespace kit
