// Windows metafiles: not yet played or written.

#include "platform/imaging/ImagingKit.h"
#include "platform/imaging/KitLimits.h"
#include "platform/imaging/KitStreams.h"

// Refuses both metafile calls with IS_ERR_UNSUPPORTED: reading answers a null handle and leaves
// width and height untouched, writing answers 0.
HGLOBAL _is6_ReadMetafile(LPCTSTR path, UINT* width, UINT* height, UINT dpiX, UINT dpiY, COLORREF background,
                          UINT flags)
{
    _is6_SetLastError(IS_ERR_UNSUPPORTED);
    return nullptr;
}

UINT _is6_WriteRGBToMetafile(HISDEST dest, const BYTE* pixels, UINT width, UINT height, UINT rowBytes, UINT kind,
                             UINT flags)
{
    // A destination, when given, is also marked as failed.
    if (dest) dest->failed = true;
    _is6_SetLastError(IS_ERR_UNSUPPORTED);
    return 0;
}
