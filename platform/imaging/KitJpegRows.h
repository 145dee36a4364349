#pragma once
// JPEG pictures decoded straight into rows the caller holds.

#include "platform/imaging/KitRowTarget.h"

// The picture `_is6_ReadJPG` reads, at full size whatever DCT scale is set,
// as 32-bit B, G, R, 255 rows, the colours byte for byte those of the 24-bit
// read. FALSE with the kit's error code set when the file cannot be read or
// the target has no room; then rows may be half written.
BOOL _is6_ReadJPGRows(HISSRC source, const KitRowTarget* target, UINT* width, UINT* height);
