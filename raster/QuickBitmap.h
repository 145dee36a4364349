#pragma once
// A light 32-bit bitmap for pictures that are shown, previewed or handed to an
// algorithm and never stored: pixels B, G, R, A, rows packed, first row the
// bottom row, with a ready header so it can be drawn without conversion.
// Value-like: it owns its pixels and shares them with nothing.

#include "platform/framework/Types.h"
#include "raster/PackedPixels.h"

class CDC;

class CQuickBitmap {
public:
    CQuickBitmap();
    virtual ~CQuickBitmap() = default;
    CQuickBitmap(const CQuickBitmap&) = delete;
    CQuickBitmap& operator=(const CQuickBitmap&) = delete;

    // width × height pixels, all bytes 0; an unchanged size keeps the buffer.
    // A side below 1 leaves a bitmap that is not valid.
    void Create(int width, int height);
    void Clear();
    void Free();
    void CopyFrom(const CQuickBitmap& source);

    void Fill(COLORREF colour, BYTE alpha);
    // Colour bytes only; a negative cell means width / 8, a cell of 0 does nothing.
    void FillChecker(int cell, COLORREF first, COLORREF second);
    // Composites the bitmap in place over a white and grey checkerboard whose
    // cell side is width / cells.
    void CompositeOverChecker(int cells);

    void FromBGRA(const BYTE* source, int width, int height);
    void FromAlphaAsGrey(const BYTE* source, int width, int height);
    // source: top-down rows of R, G, B bytes.
    void FromRGB24(const BYTE* source, int width, int height);
    // source: BGRA in this bitmap's row order, over 8-pixel cells.
    void FromBGRAOverChecker(const BYTE* source, int width, int height);
    // source: top-down rows of R, G, B, A bytes; the result is opaque.
    void FromRGBAOverCheckerFlipped(const BYTE* source, int width, int height, int cell);
    // mask: one byte a pixel in this bitmap's row order and size.
    void SetAlphaFromMask(const BYTE* mask, int width, int height);

    void Resize(int width, int height);
    // Takes ownership of width × height × 4 bytes from the pixel allocator.
    // A null buffer throws CMemoryException and leaves no pixels.
    void Attach(BYTE* buffer, int width, int height);

    // The pixels 1:1 with their top-left corner at (x, y).
    void DrawUnscaled(CDC* dc, int x, int y) const;
    // The whole bitmap stretched with halftoning into the rectangle (x, y,
    // width, height); nothing when the rectangle does not touch the clip box.
    void Draw(CDC* dc, int x, int y, int width, int height) const;

    int GetWidth() const { return m_pixels.Width(); }
    int GetHeight() const { return m_pixels.Height(); }
    bool IsValid() const { return m_pixels.IsValid(); }
    BYTE* GetBits() { return m_pixels.Bits(); }
    const BYTE* GetBits() const { return m_pixels.Bits(); }
    const BITMAPINFO* GetBitmapInfo() const { return &m_info; }

private:
    void SetHeader(int width, int height);

    CPackedPixels m_pixels;
    BITMAPINFO m_info;
};
