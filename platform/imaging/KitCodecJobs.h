#pragma once
// What the libjpeg and libpng drivers keep outside their setjmp frames: the
// stream, the picture and the error, which must survive a jump back.

#include "platform/imaging/ImagingKit.h"
#include "platform/imaging/KitPicture.h"

namespace kit {

struct DecodeJobBase {
    KitSource* source = nullptr;
    bool headerOnly = false;  // stop after the header's size and resolution
    UINT bits = 24;           // the depth asked of the reader
    Picture* picture = nullptr;
    UINT error = IS_ERR_OK;

    UINT width = 0;
    UINT height = 0;
    KitResolution resolution;
};

struct EncodeJobBase {
    KitDest* dest = nullptr;
    UINT error = IS_ERR_OK;

    const BYTE* pixels = nullptr;
    UINT width = 0;
    UINT height = 0;
    UINT rowBytes = 0;
    // When set, rows come from here instead of pixels.
    const KitRowSource* rows = nullptr;

    const BYTE* Row(UINT y) const { return rows ? rows->row(rows->context, y) : pixels + size_t(rowBytes) * y; }

    void SetPicture(KitDest* to, const BYTE* from, UINT w, UINT h, UINT stride)
    {
        dest = to;
        pixels = from;
        width = w;
        height = h;
        rowBytes = stride;
    }
};

} // namespace kit
