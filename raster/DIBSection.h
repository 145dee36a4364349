#pragma once
// CDIBSection: the program's 32-bit image store. Pixels are B, G, R, A, rows
// packed, first row = bottom row. The pixels live in one of three stores: the
// heap, a private memory mapping for images wider and taller than 1200 pixels,
// or a device-independent bitmap section of the drawing layer. An empty image
// still owns an 8 x 8 placeholder; the empty flag, not the pointer, tells
// whether a picture is held.

#include "platform/framework/Archive.h"
#include "platform/framework/Object.h"
#include "platform/gdi/Gdi.h"

class CDIBSection : public CObject {
    DECLARE_DYNAMIC(CDIBSection)
public:
    enum StoreKind { HeapStore, MappingStore, SectionStore };

    CDIBSection();
    ~CDIBSection() override;
    CDIBSection(const CDIBSection&) = delete;
    CDIBSection& operator=(const CDIBSection&) = delete;

    // Storage and life cycle. Create zeroes every byte; bits is always 32.
    void Create(int width, int height, WORD bits = 32);
    // As Create, the bytes left as the memory held them: for a caller that
    // writes every pixel at once, such as a decoder.
    void CreateUncleared(int width, int height);
    void MakeEmpty();
    bool IsEmpty() const { return m_empty != 0; }
    HBITMAP CreateSection(CDC* dc, int width, int height);
    void CaptureFromDC(CDC* dc, int x, int y, int width, int height);
    int CreateFromHBITMAP(HBITMAP bitmap, HDC dc);

    // Copies and conversions.
    CDIBSection& Assign(const CDIBSection& source);
    // Exchanges the two pictures with their stores; no pixel is copied.
    void Swap(CDIBSection& other);
    void CopyFrom(const CDIBSection* source);
    void CopyRectFrom(const CDIBSection* source, RECT* rect);
    void CreateFromRGB24(const BYTE* source, int width, int height);
    void CreateFromBGRA(const BYTE* source, int width, int height);
    void CreateFromRGBA(const BYTE* source, int width, int height);
    // Kept though nothing calls it: the bounds-checked name of CreateFromRGBA, which needs no separate check here.
    void CreateFromRGBAClipped(const BYTE* source, int width, int height);

    // Pixel edits and queries; nothing on an empty image.
    void FillColor(COLORREF colour);
    void FillAlpha(BYTE alpha);
    void FillOpaque(COLORREF colour);
    void Fill(COLORREF colour, BYTE alpha);
    void FillChecker(int columns, int rows);
    void SetAlphaFromMask(const BYTE* mask);
    void CopyChannelTo(BYTE* plane, int channel) const;
    // Kept though nothing calls it: the inverse of CopyChannelTo.
    void SetChannelFromPlane(const BYTE* plane, int channel);
    int CountColor(COLORREF colour) const;
    void Draw(CDC* dc, int x, int y) const;
    int StretchDraw(CDC* dc, int x, int y, int w, int h, int sx, int sy, int sw, int sh) const;

    // Blending (modes 0..13 as in raster/BlendModes.h, any other number
    // acting as MODE_NORMAL). A source placed at (x, y) covers this image's
    // pixel (i, j) with its pixel (i - x, j - y), rows in memory order; only
    // the overlap changes. Nothing happens on an empty image or source.
    // Over operator of alpha compositing.
    void BlendFrom(const CDIBSection* source, int x, int y, int mode);
    // The same over operator in integer arithmetic (the view's back buffers).
    void BlendFromFast(const CDIBSection* source, int x, int y, int mode);
    // Linear mix by the source alpha; alpha adds up and saturates.
    void MixFrom(const CDIBSection* source, int x, int y, int mode);
    // Lowers this image's alpha by the source's alpha.
    void SubtractAlpha(const CDIBSection* source, int x, int y);
    // Screens the source onto this image: pixel (i, j) meets source pixel
    // (i + x, j + y). A factor below 1 weakens the source; alpha untouched.
    void ScreenFrom(const CDIBSection* source, int x, int y, double factor);

    // Drawing combined with what the dc shows under the image at (x, y).
    void DrawBlended(CDC* dc, int x, int y, int mode) const;
    void DrawScreenBlended(CDC* dc, int x, int y, double factor) const;
    // Half transparent where this image's alpha is at least 40.
    void DrawHalfBlended(CDC* dc, int x, int y) const;
    // Half transparent, the image placed at (imageX, imageY), only inside the
    // dc area (x, y, w, h); alpha is not consulted.
    void DrawHalfBlendedClipped(CDC* dc, int x, int y, int w, int h, int imageX, int imageY) const;

    // 3 x 3 Laplacian sharpen of the colour bytes, amount 0..100.
    void Sharpen(int amount);
    // Boosts the finest detail of a Laplacian pyramid, amount 0..100.
    void SharpenDetail(int amount);

    void Serialize(CArchive& ar) override;

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    BYTE* GetBits() { return m_pixels; }
    const BYTE* GetBits() const { return m_pixels; }
    const BITMAPINFOHEADER* GetHeader() const { return &m_header; }
    const BITMAPINFO* GetInfo() const { return reinterpret_cast<const BITMAPINFO*>(&m_header); }
    HBITMAP GetSection() const { return m_section; }
    StoreKind GetStoreKind() const;
    size_t ByteCount() const { return size_t(m_width) * size_t(m_height) * 4; }

    // While set (the default), large images go to a memory mapping.
    int m_mappingAllowed = 1;

private:
    void AllocateStore(int width, int height, bool cleared = true);
    void FreeStore();
    void SetHeader(int width, int height);
    void LoadRecord(CArchive& ar);
    void StoreRecord(CArchive& ar) const;

    BITMAPINFOHEADER m_header = {};
    BYTE* m_pixels = nullptr;
    int m_width = 0;
    int m_height = 0;
    int m_empty = 1;
    int m_bitsPerPixel = 32;
    HBITMAP m_section = nullptr;
    void* m_mapping = nullptr; // base of the mapped view
    size_t m_mappingBytes = 0;
};
