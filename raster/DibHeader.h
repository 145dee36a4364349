#pragma once

#include "platform/framework/Types.h"

// The header of a 32-bit bottom-up image of width x height pixels, every other field 0.
inline BITMAPINFOHEADER MakeDibHeader32(int width, int height)
{
    BITMAPINFOHEADER header = {};
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = 32;
    return header;
}
