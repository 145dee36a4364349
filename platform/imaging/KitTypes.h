#pragma once
// Types and numbers shared by every call of the imaging kit (`_is6_…`).
//
// Buffer conventions of the whole kit:
// - rows are top row first; a row is `rowBytes` long (at least the packed length);
// - 1 bit: eight pixels a byte, the first pixel in the most significant bit;
// - 8 bits: one palette index (or grey value) a byte;
// - 24 bits: red, green, blue; 32 bits: red, green, blue, alpha;
// - palettes are arrays of RGBQUAD (blue, green, red, reserved), 256 entries
//   where a call fills one.
//
// Every call leaves an error code for `_is6_GetLastError` on the calling
// thread: 0 after success, one of the IS_ERR_ numbers (ImagingKit.h) otherwise.

#include "platform/framework/GlobalMemory.h"
#include "platform/framework/Types.h"

struct KitSource;
struct KitDest;
// An open source of picture bytes (a file or a memory block) with a read position.
typedef KitSource* HISSRC;
// An open destination for picture bytes (a file or a growing memory block).
typedef KitDest* HISDEST;

// A resolution: horizontal and vertical values and a unit code whose meaning
// depends on the format (see the IS6_RES_ numbers below).
struct KitResolution {
    double x = 0;
    double y = 0;
    UINT unit = 0;
};

// Rows handed to a writer on demand, in order from the top: row(context, y)
// answers row y in the writer's pixel layout; the pointer stays valid until
// the next call. Lets a caller convert rows band by band as they are written.
struct KitRowSource {
    const BYTE* (*row)(void* context, UINT y) = nullptr;
    void* context = nullptr;
};

// Answers of `_is6_GuessFileType`.
enum : UINT {
    IS6_FILETYPE_UNKNOWN = 0,
    IS6_FILETYPE_BMP = 1,
    IS6_FILETYPE_GIF = 2,
    IS6_FILETYPE_JPG = 3,
    IS6_FILETYPE_PNG = 4,
    IS6_FILETYPE_PCX = 5,
    IS6_FILETYPE_TIFF = 6,
    IS6_FILETYPE_WMF = 7,
    IS6_FILETYPE_EMF = 8,
    IS6_FILETYPE_PSD = 10,
    IS6_FILETYPE_WBMP = 13,
    IS6_FILETYPE_TGA = 14,
    IS6_FILETYPE_PCD = 16,
};

// Resolution unit codes, per format.
enum : UINT {
    // JPEG (JFIF density units), in `_is6_GetJPGDims` and `_is6_WriteJPG`.
    IS6_RES_JPG_NONE = 0,
    IS6_RES_JPG_PER_INCH = 1,
    IS6_RES_JPG_PER_CM = 2,
    // PNG (pHYs units), in `_is6_GetPNGDims` and `_is6_WritePNG`.
    IS6_RES_PNG_UNKNOWN = 0,
    IS6_RES_PNG_PER_METRE = 1,
    // BMP: `_is6_GetBMPDims` reports pixels per metre with unit 2 when the
    // header holds any, else 0, 0 and unit 0. `_is6_WriteBMP` always takes
    // pixels per metre and ignores the unit.
    IS6_RES_BMP_NONE = 0,
    IS6_RES_BMP_PER_METRE = 2,
    // TIFF (ResolutionUnit), in `_is6_GetTIFFDims` and `_is6_WriteTIFF`.
    IS6_RES_TIFF_NONE = 1,
    IS6_RES_TIFF_PER_INCH = 2,
    IS6_RES_TIFF_PER_CM = 3,
};

// PNG colour types (the format's own numbers).
enum : UINT {
    IS6_PNG_GREY = 0,
    IS6_PNG_RGB = 2,
    IS6_PNG_PALETTE = 3,
    IS6_PNG_GREY_ALPHA = 4,
    IS6_PNG_RGBA = 6,
};

// TIFF compression codes (TIFF's own numbers) that `_is6_WriteTIFF` accepts.
enum : UINT {
    IS6_TIFF_NONE = 1,
    IS6_TIFF_CCITT_G3 = 3,  // 1 bit only
    IS6_TIFF_CCITT_G4 = 4,  // 1 bit only
    IS6_TIFF_LZW = 5,
    IS6_TIFF_JPEG = 7,      // 8-bit grey and 24 bits only
    IS6_TIFF_DEFLATE = 8,
    IS6_TIFF_PACKBITS = 32773,
};

// Flags of `_is6_WriteTIFF`: at 1 bit, a 0 bit is black (without the flag a
// 0 bit is white).
constexpr UINT IS6_TIFF_1BIT_ZERO_IS_BLACK = 32;
// Flag of `_is6_WriteBMP`: compress 8-bit pictures with RLE8.
constexpr UINT IS6_BMP_RLE = 1;
