#pragma once
// The image data of an 8-bit RGB or RGBA PNG without interlace read without
// libpng's row loop: the IDAT chunks are inflated at once by libdeflate, which
// copies long matches a word at a time where zlib copies bytes (a picture of
// smooth colours, all long matches, inflates tens of times faster), and the
// rows are unfiltered into the caller's rows as B, G, R, A, Paeth a pixel at
// a time in vector registers, two rows side by side.

#include "platform/imaging/KitRowTarget.h"
#include "platform/imaging/KitStreams.h"

#include <cstddef>
#include <cstdint>

namespace kit {

// `source` stands just after the type of the first IDAT chunk, whose data
// length is `firstLength`; `channels` is 3 or 4 (alpha 255 for 3). The target
// is prepared already. False when the data is anything but well formed (a
// chunk's CRC, the zlib stream and its checksum, a filter type, too little or
// too much data) or names a window smaller than zlib's largest: the rows may
// then be half written, and the caller reads the file again with libpng, which
// reports or mends the fault as it always does.
bool ReadPngIdatRows(KitSource& source, uint32_t firstLength, UINT width, UINT height, int channels,
                     const KitRowTarget& target);

// One filtered row unfiltered in place, as PNG defines it: `prior` is the
// unfiltered row above (all zero for the first), `bpp` bytes a pixel. False
// for a filter type above 4.
bool UnfilterPngRow(BYTE filter, BYTE* row, const BYTE* prior, size_t bytes, int bpp);

} // namespace kit
