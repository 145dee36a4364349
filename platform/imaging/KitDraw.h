#pragma once
// Drawing kit buffers onto device contexts, and exchange with device bitmaps.

#include "platform/framework/GlobalMemory.h"
#include "platform/gdi/GdiTypes.h"

// Each draws 1:1 with the top-left corner at (x, y). lastArgument is reserved (0).
BOOL _is6_DrawRGB(HDC dc, const BYTE* rgb, UINT width, UINT height, UINT rowBytes, int x, int y, UINT lastArgument);
// Stretched into outWidth x outHeight logical units at (x, y).
BOOL _is6_StretchDrawRGB(HDC dc, const BYTE* rgb, UINT width, UINT height, UINT rowBytes, int x, int y, int outWidth,
                         int outHeight, UINT lastArgument);
// Composites by each pixel's alpha over what the device context already shows.
BOOL _is6_DrawRGBA(HDC dc, const BYTE* rgba, UINT width, UINT height, UINT rowBytes, int x, int y, UINT lastArgument,
                   UINT flags);
BOOL _is6_Draw8Bit(HDC dc, const BYTE* pixels, UINT width, UINT height, UINT rowBytes, const RGBQUAD* palette, int x,
                   int y, UINT lastArgument);
BOOL _is6_Draw1Bit(HDC dc, const BYTE* pixels, UINT width, UINT height, UINT rowBytes, const RGBQUAD* palette, int x,
                   int y, UINT lastArgument);

// Method 0 makes device bitmaps as DIB sections, 1 as bitmaps compatible with the device context.
void _is6_SetHBITMAPCreateMethod(UINT method);
HBITMAP _is6_RGBToHBITMAP(const BYTE* rgb, UINT width, UINT height, UINT rowBytes, UINT conversionArgument, HDC dc);
HBITMAP _is6_DIBToHBITMAP(HGLOBAL dib, UINT conversionArgument, HDC dc);
BOOL _is6_GetHBITMAPDimensions(HBITMAP bitmap, UINT* width, UINT* height);
// Fills width x height x 3 bytes of top-down R, G, B; answers TRUE on success.
BOOL _is6_HBITMAPToRGB(HBITMAP bitmap, HDC dc, UINT flags, BYTE* rgb);
