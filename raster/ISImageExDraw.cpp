// Drawing CISImageEx into device contexts and exchanging it with device bitmaps.

#include "raster/ISImageEx.h"

#include "platform/gdi/Gdi.h"
#include "platform/imaging/KitDraw.h"

#include <algorithm>
#include <cstring>
#include <vector>

// Paints an image at a position in a device context, choosing the kit call by bit depth, and
// converts between images and device bitmaps. Clipped drawing is for 24-bit pixels and ends in a
// routine that works on a bare pixel buffer. Results are mostly the kit's last error, read
// straight after the drawing call.
UINT CISImageEx::Draw(CDC* dc, CPoint position, UINT lastArgument) const
{
    if (IsEmpty()) return IS_ERR_BADPARAM;
    if (!dc) return IS_ERR_DC;
    const HDC hdc = dc->GetSafeHdc();
    switch (bitCount) {
    case 32: _is6_DrawRGBA(hdc, pixels, width, height, 4 * width, position.x, position.y, lastArgument, 0); break;
    case 24: _is6_DrawRGB(hdc, pixels, width, height, 3 * width, position.x, position.y, lastArgument); break;
    case 8: _is6_Draw8Bit(hdc, pixels, width, height, RowBytes(), palette, position.x, position.y, lastArgument); break;
    case 1: _is6_Draw1Bit(hdc, pixels, width, height, RowBytes(), palette, position.x, position.y, lastArgument); break;
    default: return IS_ERR_DEPTHMISMATCH;
    }
    return _is6_GetLastError();
}

UINT CISImageEx::DrawRGB(CDC* dc, CPoint position, UINT lastArgument) const
{
    if (IsEmpty()) return IS_ERR_BADPARAM;
    if (bitCount != 24) return IS_ERR_DEPTHMISMATCH;
    return Draw(dc, position, lastArgument);
}

UINT CISImageEx::DrawRGBClipped(HDC dc, const BYTE* rgb, UINT w, UINT h, int x, int y, int maxWidth, int maxHeight,
                                UINT lastArgument)
{
    if (!rgb || w == 0 || h == 0) return IS_ERR_BADPARAM;
    // Negative limits are raised to 0 before the cast; otherwise -5 would turn into a huge
    // unsigned value and nothing would be clipped.
    const UINT cw = std::min<UINT>(w, static_cast<UINT>(std::max(maxWidth, 0)));
    const UINT ch = std::min<UINT>(h, static_cast<UINT>(std::max(maxHeight, 0)));
    if (cw == w && ch == h) {
        _is6_DrawRGB(dc, rgb, w, h, 3 * w, x, y, lastArgument);
        return _is6_GetLastError();
    }
    // An area with no room is a success with nothing drawn, not an error.
    if (cw == 0 || ch == 0) return IS_ERR_OK;
    // The kit's stride carries the full rows, so the top-left part is drawn in place.
    _is6_DrawRGB(dc, rgb, cw, ch, 3 * w, x, y, lastArgument);
    return _is6_GetLastError();
}

UINT CISImageEx::DrawClipped(CDC* dc, int x, int y, int maxWidth, int maxHeight, UINT lastArgument) const
{
    if (IsEmpty()) return IS_ERR_BADPARAM;
    if (bitCount != 24) return IS_ERR_DEPTHMISMATCH;
    if (!dc) return IS_ERR_DC;
    return DrawRGBClipped(dc->GetSafeHdc(), pixels, width, height, x, y, maxWidth, maxHeight, lastArgument);
}

// The old bitmap is replaced only when a new one was made; on failure the caller's object keeps
// what it held.
UINT CISImageEx::ToHBITMAP(CBitmap& bitmap, UINT conversionArgument, COLORREF background) const
{
    if (IsEmpty()) return IS_ERR_BADPARAM;
    CISImageEx flattened;
    const BYTE* rgb = pixels;
    if (bitCount == 32) {
        // Alpha is resolved against the background colour first.
        if (flattened.Create(width, height, 24) != IS_ERR_OK) return IS_ERR_MEM;
        // The background must be in place before blending, since the blend mixes the image into
        // the pixels already there.
        flattened.Fill(background);
        flattened.AlphaBlend(*this, CPoint(0, 0), 0, 1.0);
        rgb = flattened.GetBits();
    }
    // A new memory context starts out monochrome, which suits 1-bit images; the others use the
    // screen's context.
    HDC dc = bitCount == 1 ? CreateCompatibleDC(nullptr) : GetDC(nullptr);
    HBITMAP made = nullptr;
    // Creation method 0 is tried first, and method 1 only if no bitmap came back.
    for (UINT method = 0; method < 2 && !made; ++method) {
        _is6_SetHBITMAPCreateMethod(method);
        if (bitCount == 24 || bitCount == 32) {
            made = _is6_RGBToHBITMAP(rgb, width, height, 3 * width, conversionArgument, dc);
        } else {
            HGLOBAL dib = bitCount == 8 ? _is6_8BitToDIB(pixels, width, height, RowBytes(), std::max<UINT>(paletteCount, 1), 8, palette, 0, 0)
                                        : _is6_1BitToDIB(pixels, width, height, RowBytes(), palette, 0, 0);
            if (dib) {
                made = _is6_DIBToHBITMAP(dib, conversionArgument, dc);
                GlobalFree(dib);
            }
        }
    }
    // Read before the creation method is reset, so that the code belongs to the conversion.
    const UINT code = _is6_GetLastError();
    // The creation method is a setting in the kit that outlives this call, so it is put back to 0.
    _is6_SetHBITMAPCreateMethod(0);
    // Each context is given back the way it was obtained: created ones are deleted, borrowed ones
    // released.
    if (bitCount == 1) DeleteDC(dc);
    else ReleaseDC(nullptr, dc);
    if (made) {
        bitmap.DeleteObject();
        bitmap.Attach(made);
    }
    return code;
}

// The current image is freed before the handle is checked, so a null bitmap leaves it empty.
// Pixels arrive as 24-bit whatever the bitmap's depth, and the handle stays with the caller.
UINT CISImageEx::FromHBITMAP(HBITMAP bitmap)
{
    FreeImage();
    if (!bitmap) return IS_ERR_BADPARAM;
    UINT w = 0, h = 0;
    if (!_is6_GetHBITMAPDimensions(bitmap, &w, &h)) return IS_ERR_OK;
    if (Create(w, h, 24) != IS_ERR_OK) return IS_ERR_MEM;
    paletteCount = 0;
    HDC screen = GetDC(nullptr);
    const BOOL converted = _is6_HBITMAPToRGB(bitmap, screen, 0, pixels);
    ReleaseDC(nullptr, screen);
    return static_cast<UINT>(converted);
}
