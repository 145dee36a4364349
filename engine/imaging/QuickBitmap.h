#pragma once
// The engine's 32-bit bitmap: every node's output image, the images the graph
// copies between nodes and the previews it draws. Pixels B, G, R, A, rows
// packed, first row the bottom row, with a ready header so it can be handed to
// the drawing layer as it is. Two tags of the pixel data travel with it; an
// optional cache keeps the last stretched drawing as it looked on the target.
//
// The program has a bitmap class of the same name; the engine's lives in its
// own namespace so that a process holding both builds keeps them apart.

#include "platform/framework/Types.h"
#include "platform/gdi/GdiObject.h"
#include "raster/PackedPixels.h"

class CDC;

namespace torvane {

class CQuickBitmap {
public:
    CQuickBitmap();
    virtual ~CQuickBitmap();
    CQuickBitmap(const CQuickBitmap&) = delete;
    CQuickBitmap& operator=(const CQuickBitmap&) = delete;

    // Lifetime and storage. Sizes are refused (CMemoryException) past 2^31 - 1
    // pixel bytes; a side below 1 leaves no pixels.
    void Create(int width, int height);
    // Create for a pass that writes every byte: an unchanged size keeps the
    // pixels as they are, another takes a block without clearing it.
    void CreateForOverwrite(int width, int height);
    void Clear();
    void Free();
    // Takes ownership of width × height × 4 bytes from the pixel allocator
    // (VsAllocPixels). A null buffer throws CMemoryException and leaves no pixels.
    void Attach(BYTE* buffer, int width, int height);
    // Pixels and tags; nothing when source has no pixels.
    void CopyFrom(const CQuickBitmap& source);
    void CopyExtraFrom(const CQuickBitmap& source);
    // What CopyFrom and then source.Free() leave, without copying: the pixels
    // and tags move here. Nothing when source has no pixels.
    void TakeFrom(CQuickBitmap& source);

    bool IsValid() const { return m_pixels.IsValid(); }
    int GetWidth() const { return m_pixels.Width(); }
    int GetHeight() const { return m_pixels.Height(); }
    BYTE* GetBits() { return m_pixels.Bits(); }
    const BYTE* GetBits() const { return m_pixels.Bits(); }
    // Null when there are no pixels.
    const BITMAPINFO* GetBitmapInfo() const { return m_pixels.Bits() ? &m_info : nullptr; }

    // Colour space of the pixels (0 RGB, 1 HSL, 2 HSV, 3 Lab, 4 CMYK) and the
    // one channel a grey image holds (0 all); kept and copied, never read here.
    int GetColorSpaceTag() const { return m_colorSpaceTag; }
    void SetColorSpaceTag(int tag) { m_colorSpaceTag = tag; }
    int GetChannelTag() const { return m_channelTag; }
    void SetChannelTag(int tag) { m_channelTag = tag; }

    // Whole-image fills and alpha.
    void Fill(COLORREF colour, BYTE alpha);
    void SetAlpha(BYTE alpha);
    // Square cells from the bottom-left corner, which gets second; colour
    // bytes only. A negative cell means width / 8 (at least 1), 0 does nothing.
    void FillChecker(int cell, COLORREF first, COLORREF second);
    void AlphaToGrey();
    // Only from a valid source of exactly this size.
    void CopyAlphaFrom(const CQuickBitmap& source);

    // Conversions in: each makes the bitmap width × height; a null buffer
    // changes nothing.
    void FromBGRA(const BYTE* buffer, int width, int height);
    // One byte a pixel, this bitmap's row order; opaque grey.
    void FromGrey8(const BYTE* buffer, int width, int height);
    // Top-down rows of R, G, B; opaque.
    void FromRGB24(const BYTE* buffer, int width, int height);
    // Top-down rows of R, G, B, A; alpha kept.
    void FromRGBAFlipped(const BYTE* buffer, int width, int height);
    // A preview of a transparent BGRA image over 8-pixel cells of grey 244 and 204.
    void FromBGRAOverChecker(const BYTE* buffer, int width, int height);
    // A BGRA image centred in width × height (cropped centrally when larger);
    // the margin gets colour, with alpha 0 when transparent is non-zero.
    void FromBGRACentred(int width, int height, const BYTE* buffer, int sourceWidth, int sourceHeight,
                         COLORREF colour, BOOL transparent);

    // Top-down rows of R, G, B into width × height × 3 bytes; nothing unless
    // width and height are this bitmap's own.
    void ToRGB24(BYTE* buffer, int width, int height) const;

    // Geometry. PadToAspect grows the canvas to height / width = ratio,
    // centred, with a transparent black border.
    void PadToAspect(double ratio);
    // Bilinear resampling in place; tags kept.
    void Resize(int width, int height);
    // A resampled copy of source (a plain copy, tags included, at its size).
    void ResizeFrom(const CQuickBitmap& source, int width, int height);
    // A box-filtered reduction of a BGRA buffer whose longer side is side.
    void MakeThumbnail(const BYTE* buffer, int sourceWidth, int sourceHeight, int side);

    // Drawing. The cache is off after construction; when on, a fully
    // visible stretched draw keeps what the target then shows, and the next
    // draw of the same size anywhere is one BitBlt of it. Create, Clear, Free,
    // Attach, Fill, the resampling ResizeFrom and a changed display offset
    // drop it; writes through GetBits, SetAlpha, FillChecker and the alpha
    // operations do not.
    void EnableGdiCache() { m_cacheOff = 0; }
    // Keeps a cached bitmap that exists.
    void DisableGdiCache() { m_cacheOff = 1; }
    BOOL HasCache() const;
    // TRUE when the cached bitmap measures cx × cy; one of another size is deleted.
    BOOL IsCacheOfSize(int cx, int cy);
    // The cached bitmap at its own size at (x, y); FALSE without one.
    BOOL DrawFromCache(CDC* dc, int x, int y);
    // The whole bitmap stretched (halftone) into (x, y, cx, cy), from the
    // cache when it is of that size; nothing when the rectangle misses the clip box.
    void Draw(CDC* dc, int x, int y, int cx, int cy);
    // As Draw with the display offset added to red, green and blue (capped at
    // 255) of what is drawn; the pixels stay as they are.
    void DrawWithOffset(CDC* dc, int x, int y, int cx, int cy);
    // Takes the cache from what dc shows in (x, y, cx, cy) when that lies
    // inside its clip box and caching is on.
    void CacheDrawnArea(CDC* dc, int x, int y, int cx, int cy);
    void SetDisplayOffset(COLORREF offset);
    // One StretchDIBits of a source rectangle, the stretch mode as it is.
    BOOL StretchDraw(CDC* dc, int x, int y, int cx, int cy, int sourceX, int sourceY, int sourceWidth,
                     int sourceHeight);
    // The whole image 1:1 at (x, y).
    void DrawUnscaled(CDC* dc, int x, int y);

private:
    void SetHeader(int width, int height);
    void DropCache();
    // The first steps of a stretched draw: false when there are no pixels,
    // when (x, y, cx, cy) misses dc's clip box or when the cache was drawn.
    bool NeedsStretching(CDC* dc, int x, int y, int cx, int cy);
    // The whole image from bits (this bitmap's size) stretched in halftone,
    // then cached when the area is fully visible.
    void StretchAndCache(CDC* dc, int x, int y, int cx, int cy, const BYTE* bits);
    // Create for a conversion in: false, changing nothing, for a null buffer;
    // else whether there are pixels to convert into.
    bool CreateFor(const BYTE* buffer, int width, int height);

    CPackedPixels m_pixels;
    BITMAPINFO m_info;
    CBitmap m_cache;
    COLORREF m_displayOffset = 0;
    int m_cacheOff = 1;
    int m_colorSpaceTag = 0;
    int m_channelTag = 0;
};

} // namespace torvane
