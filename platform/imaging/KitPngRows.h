#pragma once
// PNG pictures decoded straight into rows the caller holds.

#include "platform/imaging/KitRowTarget.h"

// The picture `_is6_ReadPNG` reads at 32 bits, as B, G, R, A rows: the
// file's alpha, or 255 where it has none, byte for byte the values of that
// read. FALSE with the kit's error code set when the file cannot be read or
// the target has no room; then rows may be half written.
BOOL _is6_ReadPNGRows(HISSRC source, const KitRowTarget* target, UINT* width, UINT* height);
