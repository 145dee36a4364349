#pragma once
// libtiff over the kit's sources and destinations, with libtiff's messages
// kept out of the terminal and its allocations bounded.

#include "platform/imaging/KitStreams.h"

#include <tiffio.h>

namespace kit {

struct TiffStream {
    KitSource* source = nullptr;
    KitDest* dest = nullptr;
    uint64_t base = 0;
    bool writeFailed = false;
};

// Opens the TIFF at the source's position for reading; null when it is not one.
TIFF* OpenTiffForReading(TiffStream& stream, KitSource* source);
// Starts a TIFF at the destination's position.
TIFF* OpenTiffForWriting(TiffStream& stream, KitDest* dest);

} // namespace kit
