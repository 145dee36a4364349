// GIF: the first frame as a still picture.

#include "platform/imaging/ImagingKit.h"
#include "platform/imaging/KitGif.h"
#include "platform/imaging/KitLimits.h"
#include "platform/imaging/KitPicture.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

using kit::GifFrame;
using kit::GifParser;

// The logical screen, grown to hold the first frame when a writer set it too small.
UINT FirstFrame(GifParser& parser, GifFrame& frame, UINT& width, UINT& height)
{
    if (UINT error = parser.ReadScreen()) return error;
    UINT error = IS_ERR_OK;
    // A file that ends without a frame reports error 0, which would pass for success here, so it
    // becomes IS_ERR_BADGIF.
    if (!parser.NextFrame(frame, error)) return error ? error : UINT(IS_ERR_BADGIF);
    width = std::max(parser.screenWidth, frame.Right());
    height = std::max(parser.screenHeight, frame.Bottom());
    return kit::SizeAllowed(width, height) && parser.CanFill(width, height) ? IS_ERR_OK : IS_ERR_BADGIF;
}

} // namespace

// Reads only as far as the first frame's pixel data, so damage within the pixels goes unnoticed
// here. On failure the caller's values are left unchanged.
BOOL _is6_GetGIFDims(HISSRC source, UINT* width, UINT* height, UINT* bitsPerPixel)
{
    if (!source) return kit::Fail(IS_ERR_BADPARAM);
    GifParser parser(*source);
    GifFrame frame;
    UINT w = 0, h = 0;
    if (UINT error = FirstFrame(parser, frame, w, h)) return kit::Fail(error);
    if (width) *width = w;
    if (height) *height = h;
    if (bitsPerPixel) *bitsPerPixel = frame.paletteBits ? frame.paletteBits : 8;
    _is6_SetLastError(IS_ERR_OK);
    return TRUE;
}

HGLOBAL _is6_ReadGIF(HISSRC source, UINT* width, UINT* height, UINT* bitsPerPixel, RGBQUAD* palette, UINT flags)
{
    if (!source) return kit::FailNull(IS_ERR_BADPARAM);
    GifParser parser(*source);
    GifFrame frame;
    UINT w = 0, h = 0;
    kit::Picture picture;
    UINT error = FirstFrame(parser, frame, w, h);
    if (!error) error = picture.Allocate(w, h, kit::Layout::Indexed8);
    std::vector<BYTE> indices;
    if (!error) {
        indices.resize(size_t(frame.width) * frame.height);
        error = parser.DecodeFrame(frame, indices.data());
    }
    if (error) return kit::FailNull(error);
    // The area outside the frame gets the transparent index if there is one, so that it matches
    // the frame's own see-through pixels; otherwise the screen's background index.
    const BYTE fill = BYTE(frame.transparent >= 0 ? frame.transparent : parser.background);
    for (UINT y = 0; y < h; ++y) std::memset(picture.Row(y), fill, w);
    for (UINT y = 0; y < frame.height; ++y) {
        // The copy needs no clipping because FirstFrame made w and h reach at least the frame's
        // right and bottom edges.
        std::memcpy(picture.Row(frame.top + y) + frame.left, indices.data() + size_t(y) * frame.width, frame.width);
    }
    const UINT bits = frame.paletteBits ? frame.paletteBits : 8;
    if (frame.paletteBits) {
        // All 256 entries are copied, but the count covers just the table's own: 3 bits give 8
        // colours.
        std::memcpy(picture.palette, frame.palette, sizeof frame.palette);
        picture.paletteCount = 1u << bits;
    } else {
        picture.SetGreyPalette(256);  // a file without colour tables: show the indices as greys
    }
    HGLOBAL pixels = picture.Deliver(8, width, height, palette);
    // This is the depth of the colour table, such as 3, although the pixels are delivered at 8
    // bits each. It is set only once delivery has succeeded.
    if (pixels && bitsPerPixel) *bitsPerPixel = bits;
    return pixels;
}
