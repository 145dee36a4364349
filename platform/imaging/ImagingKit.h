#pragma once
// The imaging kit: picture files and pixel operations under the `_is6_` names
// the image classes call. Buffers are top row first; 24-bit pixels R, G, B;
// 32-bit R, G, B, A; 8-bit palette indices; 1-bit eight pixels a byte, the
// first pixel in the most significant bit. Palettes are RGBQUAD arrays.
// Every call records its result code; `_is6_GetLastError` returns it.

#include "platform/framework/GlobalMemory.h"
#include "platform/framework/Types.h"

// Result codes.
enum {
    IS_ERR_OK = 0,
    IS_ERR_MEM = 1,
    IS_ERR_FILEOPEN = 2,
    IS_ERR_FILEREAD = 3,
    IS_ERR_FILEWRITE = 4,
    IS_ERR_BADPARAM = 5,
    IS_ERR_INVALIDBMP = 6,
    IS_ERR_BMPCOMPRESSION = 7,
    IS_ERR_BADJPG = 9,
    IS_ERR_DC = 10,
    IS_ERR_DIB = 11,
    IS_ERR_BADGIF = 12,
    IS_ERR_NORESOURCE = 13,
    IS_ERR_CALLBACKCANCEL = 14,
    IS_ERR_BADPNG = 15,
    IS_ERR_PNGINTERNAL = 16,
    IS_ERR_INTERNAL = 17,
    IS_ERR_FONT = 18,
    IS_ERR_TIFFINTERNAL = 19,
    IS_ERR_BADTIFF = 20,
    IS_ERR_TIFFLZW = 21,
    IS_ERR_BADPCX = 22,
    IS_ERR_CREATEBITMAP = 23,
    IS_ERR_ENDOFIMAGE = 24,
    IS_ERR_GETDIBITS = 25,
    IS_ERR_DEVICEOP = 26,
    IS_ERR_BADWMF = 27,
    IS_ERR_DEPTHMISMATCH = 28,
    IS_ERR_BITBLT = 29,
    IS_ERR_BUFTOOSMALL = 30,
    IS_ERR_TOOMANYCOLORS = 31,
    IS_ERR_BADTGA = 32,
    IS_ERR_CREATEDIB = 35,
};

// A format this build cannot handle at all (metafiles, Photo CD): Linux has
// no library for them.
constexpr UINT IS_ERR_UNSUPPORTED = IS_ERR_DEVICEOP;

UINT _is6_GetLastError();
// Records a result code for the calling thread; returns it for convenience.
UINT _is6_SetLastError(UINT code);

#include "platform/imaging/KitFiles.h"
#include "platform/imaging/KitOperations.h"
