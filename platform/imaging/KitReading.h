#pragma once
// The shape every reader of a hand-parsed format shares: parse the header,
// decode into a picture, hand it over at the depth the caller asked for; and
// the palette answer of the palette queries.

#include "platform/imaging/KitByteReader.h"
#include "platform/imaging/KitLimits.h"
#include "platform/imaging/KitPicture.h"

#include <cstring>

namespace kit {

// `parse (reader, header)` returns an error code; true when the header was read.
template <typename Header, typename Parse>
bool QueryHeader(HISSRC source, Header& header, Parse parse)
{
    if (!source) return Fail(IS_ERR_BADPARAM);
    ByteReader r(*source);
    if (UINT error = parse(r, header)) return Fail(error);
    return true;
}

// `decode (reader, picture)` returns an error code.
template <typename Decode>
HGLOBAL ReadPicture(HISSRC source, UINT bitsPerPixel, UINT* width, UINT* height, RGBQUAD* palette, Decode decode)
{
    if (!source) return FailNull(IS_ERR_BADPARAM);
    ByteReader r(*source);
    Picture picture;
    if (UINT error = decode(r, picture)) return FailNull(error);
    return picture.Deliver(bitsPerPixel, width, height, palette);
}

// Gives `entries` to a palette query; a picture without a palette answers error 28.
inline BOOL AnswerPalette(const RGBQUAD* entries, UINT n, UINT* count, RGBQUAD* palette)
{
    if (count) *count = n;
    if (!n) return Fail(IS_ERR_DEPTHMISMATCH);
    if (palette) std::memcpy(palette, entries, sizeof(RGBQUAD) * n);
    _is6_SetLastError(IS_ERR_OK);
    return TRUE;
}

} // namespace kit
