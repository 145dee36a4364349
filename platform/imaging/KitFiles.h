#pragma once
// The imaging kit's picture files: sources and destinations, detection, size
// and palette queries, readers and writers.
//
// Readers and queries start at the source's current position (offsets inside
// a format count from there), read forward and leave the position wherever
// they stopped: rewind with `_is6_Seek (source, 0, 0)` before the next call.
// Every reader returns a block from GlobalAlloc holding the pixels in the
// kit's layout (KitTypes.h), freed by the caller with GlobalFree; null on
// failure, with the error code set. Every reader refuses pictures wider or
// taller than 65536 pixels or larger than 2^31 bytes at 4 bytes a pixel, and
// answers damaged or truncated data with the format's error code.
//
// Writers take the pixels in the kit's layout with their row length, write at
// the destination's position and return the number of bytes written (0 on
// failure, with the error code set). A failed write marks its destination, so
// that closing a file destination leaves the old file as it was.

#include "platform/imaging/KitTypes.h"

// ---- sources and destinations ----------------------------------------------

// Opens a regular file for reading; null and error 2 when it cannot be opened.
HISSRC _is6_OpenFileSourceW(LPCTSTR path);
// Reads from the caller's bytes, which must stay valid until the source is closed.
HISSRC _is6_OpenMemorySource(const BYTE* bytes, UINT length);
// Closes the source. Leaves the last error as it was unless the handle is null.
BOOL _is6_CloseSource(HISSRC source);
// Moves the read position: origin 0 from the start, 1 from the current
// position, 2 from the end. A position outside the source fails with error 5.
BOOL _is6_Seek(HISSRC source, LONGLONG offset, UINT origin);

// Opens a destination for a file. The picture goes to a new file beside the
// target, which replaces the target on `_is6_CloseDest` only when a writer
// finished with success and none failed; otherwise the new file is removed
// and the target stays as it was. flags: 0, or IS6_DEST_WORK_FILE.
HISDEST _is6_OpenFileDestW(LPCTSTR path, UINT flags);
// A work file the program makes again whenever it is missing (frames of an
// export in progress): closing puts it in place without first waiting for
// the disk to hold its bytes, which may take longer than writing it.
constexpr UINT IS6_DEST_WORK_FILE = 1;
// Opens a destination in memory. Writing starts in the caller's buffer of
// `capacity` bytes (buffer may be null with capacity 0); when the data
// outgrow it the destination moves them to a block of its own that grows as
// needed, up to 2^31 bytes (then error 30). Take the data with
// `_is6_GetMemoryDestData` before closing. flags: reserved, pass 0.
HISDEST _is6_OpenMemoryDest(BYTE* buffer, UINT capacity, UINT flags);
// The bytes written so far to a memory destination and their count: the
// caller's buffer while they fit in it, else the destination's own block
// (valid until the next write or `_is6_CloseDest`). Null for a file destination.
const BYTE* _is6_GetMemoryDestData(HISDEST dest, UINT* length);
// Closes the destination (for a file: see `_is6_OpenFileDestW`). Sets error 4
// when the finished file cannot be put in place; otherwise leaves the last
// error as the writer left it, so "write, close, test the last error" works.
BOOL _is6_CloseDest(HISDEST dest);

// ---- detection, sizes, palettes ----------------------------------------------

// The format of the bytes at the source's position, by their content alone
// (IS6_FILETYPE_…; IS6_FILETYPE_UNKNOWN when none matches). The path is not
// consulted: a misleading extension changes nothing.
UINT _is6_GuessFileType(HISSRC source, LPCTSTR path);

// Size queries: nonzero on success; any out pointer may be null.
// JPEG: bitsPerPixel 8 (grey), 24 or 32 (CMYK); resolution = JFIF density and unit (IS6_RES_JPG_…).
BOOL _is6_GetJPGDims(HISSRC source, UINT* width, UINT* height, UINT* bitsPerPixel, KitResolution* resolution);
// BMP: bitsPerPixel of the header; resolution in pixels per metre (IS6_RES_BMP_…).
BOOL _is6_GetBMPDims(HISSRC source, UINT* width, UINT* height, UINT* bitsPerPixel, KitResolution* resolution);
// PNG: the bit depth of one channel (1, 2, 4, 8 or 16), the colour type
// (IS6_PNG_…) and the pHYs chunk (0, 0 and unit 0 without one).
BOOL _is6_GetPNGDims(HISSRC source, UINT* width, UINT* height, UINT* bitsPerChannel, UINT* colorType,
                     KitResolution* resolution);
// TIFF: the page's bits per pixel (bits per sample × samples) and its
// resolution (0, 0 and unit 1 without one). Pages count from 0.
BOOL _is6_GetTIFFDims(HISSRC source, UINT* width, UINT* height, UINT* bitsPerPixel, KitResolution* resolution,
                      UINT page = 0);
// The number of pages (0 when the file is not a readable TIFF).
UINT _is6_GetTIFFPageCount(HISSRC source);
// TGA: the pixel depth field (8 for colour-mapped and grey, 15, 16, 24, 32).
BOOL _is6_GetTGADims(HISSRC source, UINT* width, UINT* height, UINT* bitsPerPixel);
// PCX: bits per pixel × planes (1, 4, 8 or 24).
BOOL _is6_GetPCXDims(HISSRC source, UINT* width, UINT* height, UINT* bitsPerPixel);
// PSD: the colour mode (0 bitmap, 1 grey, 2 indexed, 3 RGB, 4 CMYK, 7
// multichannel, 8 duotone, 9 Lab), the channel count and the bits per channel.
BOOL _is6_GetPSDDims(HISSRC source, UINT* width, UINT* height, UINT* colorMode, UINT* channels, UINT* bitsPerChannel);
// WBMP: bitsPerPixel is 1.
BOOL _is6_GetWBMPDims(HISSRC source, UINT* width, UINT* height, UINT* bitsPerPixel);
// GIF: the logical screen size and the bits of the colour table the first
// frame uses (its local table, else the global one).
BOOL _is6_GetGIFDims(HISSRC source, UINT* width, UINT* height, UINT* bitsPerPixel);

// Palette queries: fill up to 256 entries and their count; for pictures
// without a palette the count is 0 and the answer FALSE with error 28. Grey
// pictures answer with a grey ramp of 2^bits entries. flags: reserved, pass 0.
BOOL _is6_GetBMPPalette(HISSRC source, UINT* count, RGBQUAD* palette, UINT flags);
BOOL _is6_GetPCXPalette(HISSRC source, UINT* count, RGBQUAD* palette, UINT flags);
BOOL _is6_GetPNGPalette(HISSRC source, UINT* count, RGBQUAD* palette, UINT flags);
BOOL _is6_GetTGAPalette(HISSRC source, UINT* count, RGBQUAD* palette, UINT flags);
BOOL _is6_GetPSDPalette(HISSRC source, UINT* count, RGBQUAD* palette, UINT flags);

// ---- readers -----------------------------------------------------------------
// bitsPerPixel asks for the layout of the returned block: 24 and 32 take any
// picture (alpha 255 where the file has none); 8 takes palette and grey
// pictures (palette filled when given); 1 takes pictures of two colours.
// Anything else answers error 28. flags: reserved, pass 0.

// JPEG at 24 bits, or 8 bits grey (colour pictures converted). Decodes at the
// scale set by `_is6_SetJPGDCTScaleFactors`, so width and height come back
// scaled (rounded up). Progressive files are read; CMYK files are converted.
HGLOBAL _is6_ReadJPG(HISSRC source, UINT* width, UINT* height, UINT bitsPerPixel, UINT flags);
// BMP: 1, 4, 8 (also RLE4 and RLE8), 16, 24 and 32 bits, top-down or
// bottom-up, bit fields. A 32-bit file's fourth bytes count as alpha only when
// some are nonzero or a header names an alpha mask.
HGLOBAL _is6_ReadBMP(HISSRC source, UINT* width, UINT* height, UINT bitsPerPixel, RGBQUAD* palette, UINT flags);
// PCX: 1-bit, 4-bit (one plane or four), 8-bit palette, 24-bit.
HGLOBAL _is6_ReadPCX(HISSRC source, UINT* width, UINT* height, UINT bitsPerPixel, RGBQUAD* palette, UINT flags);
// PNG: every colour type and depth; 16-bit channels reduced to 8. Also 48
// bits: red, green, blue as 16-bit values in the machine's byte order.
HGLOBAL _is6_ReadPNG(HISSRC source, UINT* width, UINT* height, UINT bitsPerPixel, RGBQUAD* palette, UINT flags);
// TGA: colour-mapped, true colour (15, 16, 24, 32 bits) and grey, plain or RLE.
HGLOBAL _is6_ReadTGA(HISSRC source, UINT* width, UINT* height, UINT bitsPerPixel, RGBQUAD* palette, UINT flags);
// PSD: the flattened composite of bitmap, grey, duotone, indexed and RGB
// pictures at 8 or 16 bits a channel, raw or RLE; the fourth RGB channel is
// alpha. Other modes answer error 26.
HGLOBAL _is6_ReadPSD(HISSRC source, UINT* width, UINT* height, UINT bitsPerPixel, RGBQUAD* palette, UINT flags);
// TIFF page `page` (from 0). A 1-bit page comes back with 0 meaning white and
// the palette white, black, whatever the file's photometric.
HGLOBAL _is6_ReadTIFF(HISSRC source, UINT* width, UINT* height, UINT bitsPerPixel, RGBQUAD* palette, UINT page,
                      UINT flags);
// WBMP: at 8 bits one value a pixel, 0 black and 1 white; palette black, white.
HGLOBAL _is6_ReadWBMP(HISSRC source, UINT* width, UINT* height, RGBQUAD* palette, UINT bitsPerPixel, UINT flags);
// GIF, first frame, 8-bit indices on the logical screen (filled with the
// frame's transparent index, else the background index); bitsPerPixel gets
// the bits of the colour table, palette its entries.
HGLOBAL _is6_ReadGIF(HISSRC source, UINT* width, UINT* height, UINT* bitsPerPixel, RGBQUAD* palette, UINT flags);
// Photo CD at resolution 1 (192 × 128), 2 (384 × 256) or 3 (768 × 512),
// turned upright, 24 bits; 4 and 5 answer error 26.
HGLOBAL _is6_ReadPCD(HISSRC source, UINT* width, UINT* height, UINT resolution, UINT flags);
// WMF or EMF rendered at dpiX × dpiY dots per inch onto the background colour,
// 24 bits; error 27 for a damaged file.
HGLOBAL _is6_ReadMetafile(LPCTSTR path, UINT* width, UINT* height, UINT dpiX, UINT dpiY, COLORREF background,
                          UINT flags);

// ---- JPEG and PNG settings (process-wide) ----------------------------------------

// Later JPEG reads decode at numerator/denominator of the full size
// (numerator 1..16, denominator 1..16; the decoder takes the nearest scale
// in eighths). (1, 1) is the default.
BOOL _is6_SetJPGDCTScaleFactors(UINT numerator, UINT denominator);
// Sampling factors (1..4) for the components of later JPEG writes, ten
// horizontal and ten vertical; two nulls restore the default (4:2:0 colour).
BOOL _is6_SetJPGDownsampleFactors(const UINT* horizontal, const UINT* vertical);
// The kit writes no markers or text chunks of its own beyond the JFIF header
// and pHYs: these clear nothing and stay for callers that ask for a clean output.
void _is6_ClearJPGOutputMarkers();
void _is6_ClearJPGOutputText();
void _is6_ClearPNGOutputText();

// ---- writers -------------------------------------------------------------------

// JPEG from 24-bit RGB, 32-bit B, G, R, X (the fourth byte unused; the same
// file as its R, G, B) or 8-bit grey; quality 1..100 (clamped); resolution:
// JFIF density and unit (IS6_RES_JPG_…; null writes 1:1 without unit).
UINT _is6_WriteJPG(HISDEST dest, const BYTE* pixels, UINT width, UINT height, UINT bitsPerPixel, UINT rowBytes,
                   int quality, const KitResolution* resolution, BOOL progressive);
// The same from rows handed on demand.
UINT _is6_WriteJPGRows(HISDEST dest, const KitRowSource* rows, UINT width, UINT height, UINT bitsPerPixel,
                       int quality, const KitResolution* resolution, BOOL progressive);
// BMP (bottom-up) from 1, 4, 8 bits with a palette of colorCount entries
// (grey ramp when null), 24 or 32 bits (the fourth byte stored as it is).
// resolution: pixels per metre, unit ignored (null writes 0). flags:
// IS6_BMP_RLE compresses 8-bit pictures, ignored at other depths.
UINT _is6_WriteBMP(HISDEST dest, const BYTE* pixels, UINT width, UINT height, UINT bitsPerPixel, UINT rowBytes,
                   UINT colorCount, const RGBQUAD* palette, const KitResolution* resolution, UINT flags);
// PCX (RLE) from 8 bits with a 256-entry palette (grey ramp when null) or 24
// bits; resolution rounded into the header's dots per inch. flags: pass 0.
UINT _is6_WritePCX(HISDEST dest, const BYTE* pixels, UINT width, UINT height, UINT bitsPerPixel, UINT rowBytes,
                   const RGBQUAD* palette, const KitResolution* resolution, UINT flags);
// PNG. colorType IS6_PNG_…: grey (1, 2, 4, 8 bits), RGB and RGBA (8 bits),
// grey with alpha (8 bits), palette (1, 2, 4, 8 bits; colorCount entries,
// 0 meaning 2^bits). Below 8 bits the rows are packed at that depth. The
// gamma value is accepted and not stored: a stored gamma makes gamma-aware
// viewers shift the tones of what the caller wrote. resolution: pHYs (unit
// IS6_RES_PNG_…, values rounded; null writes none). flags: pass 0.
UINT _is6_WritePNG(HISDEST dest, const BYTE* pixels, UINT width, UINT height, UINT rowBytes, UINT bitsPerChannel,
                   UINT colorCount, const RGBQUAD* palette, UINT colorType, double gamma,
                   const KitResolution* resolution, UINT flags);
// The same from rows handed on demand: RGB or RGBA at 8 bits a channel.
UINT _is6_WritePNGRows(HISDEST dest, const KitRowSource* rows, UINT width, UINT height, UINT colorType,
                       const KitResolution* resolution);
// TIFF from 1 bit (see IS6_TIFF_1BIT_ZERO_IS_BLACK), 8 bits (palette, grey
// when null), 24 or 32 bits (RGBA, unassociated alpha). compression:
// IS6_TIFF_… (0 taken as none); others answer error 5. resolution: unit
// IS6_RES_TIFF_… (null writes none).
UINT _is6_WriteTIFF(HISDEST dest, const BYTE* pixels, UINT width, UINT height, UINT bitsPerPixel, UINT rowBytes,
                    const RGBQUAD* palette, UINT compression, const KitResolution* resolution, UINT flags);
// TGA (uncompressed, bottom-up) from 8 bits (colour-mapped, grey when the
// palette is null), 24 or 32 bits. TGA keeps no resolution: the record is ignored.
UINT _is6_WriteTGA(HISDEST dest, const BYTE* pixels, UINT width, UINT height, UINT bitsPerPixel, UINT rowBytes,
                   const RGBQUAD* palette, const KitResolution* resolution, UINT flags);
// PSD, flattened and uncompressed, from 8 bits (indexed, grey when the
// palette is null), 24 bits (RGB) or 32 bits (RGB and an alpha channel).
UINT _is6_WritePSD(HISDEST dest, const BYTE* pixels, UINT width, UINT height, UINT bitsPerPixel, UINT rowBytes,
                   const RGBQUAD* palette, UINT flags);
// WBMP from 8-bit values, 0 black and anything else white.
UINT _is6_WriteWBMP(HISDEST dest, const BYTE* pixels, UINT width, UINT height, UINT rowBytes, UINT flags);
// GIF from 8-bit indices; bitsPerPixel (1..8) gives the colour table's size,
// colorCount the palette entries given (0 meaning 2^bits; the rest of the
// table is black). An index outside the table answers error 5. A
// transparentIndex of 0 or more writes GIF89a with that index transparent,
// -1 writes GIF87a.
UINT _is6_WriteGIF(HISDEST dest, const BYTE* pixels, UINT width, UINT height, UINT rowBytes, UINT colorCount,
                   int transparentIndex, UINT bitsPerPixel, const RGBQUAD* palette, UINT flags);
// Metafiles (kind 0 WMF, 1 EMF) from 24 bits: the picture as one stretched
// DIB at 100 units an inch.
UINT _is6_WriteRGBToMetafile(HISDEST dest, const BYTE* pixels, UINT width, UINT height, UINT rowBytes, UINT kind,
                             UINT flags);

// ---- animated GIF ---------------------------------------------------------------

struct KitGifFrames;
struct KitGifRender;
typedef KitGifFrames* HISGIFFRAMES;
typedef KitGifRender* HISGIFRENDER;

// Reads and checks every frame of a GIF (each decoded once and dropped);
// null with error 12 when any frame is damaged. The handle keeps the count.
HISGIFFRAMES _is6_ReadMultiFrameGIF(HISSRC source, UINT flags);
UINT _is6_GetGIFFrameCount(HISGIFFRAMES frames);
void _is6_DestroyMultiFrameGIF(HISGIFFRAMES frames);

// Starts composing the frames of a GIF onto its logical screen. The renderer
// keeps a copy of the bytes, so the source may be closed at once.
HISGIFRENDER _is6_AnimatedGIFRenderInit(HISSRC source, UINT* canvasWidth, UINT* canvasHeight, UINT flags);
// Composes the next frame (disposal methods honoured; uncovered pixels are
// transparent) into a 32-bit RGBA picture of the canvas size with rows of
// rowBytes, and gives its delay in hundredths of a second as the file states
// it. FALSE after the last frame (error 0) or on damage (error 12).
BOOL _is6_AnimatedGIFRenderNextFrame(HISGIFRENDER render, BYTE* rgba, UINT rowBytes, UINT* delay, UINT flags);
void _is6_DestroyAnimatedGIFRender(HISGIFRENDER render);
