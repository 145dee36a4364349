#pragma once
// The WBMP header, shared by the reader and the content detection.

#include "platform/imaging/KitByteReader.h"

namespace kit {

// Type 0 with a plain fixed header, then width and height as multi-byte
// integers; false unless both are within the kit's limits.
bool ReadWbmpHeader(ByteReader& r, UINT& width, UINT& height);

} // namespace kit
