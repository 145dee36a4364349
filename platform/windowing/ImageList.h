#pragma once
// CImageList: a row of small pictures of one size, as tool bars and owner-
// drawn lists use them. Pictures come from bitmaps (one colour, usually
// magenta, marks what is transparent) or from icons, and are drawn blended.

#include "platform/framework/Rect.h"
#include "platform/windowing/WindowTypes.h"

#include <memory>
#include <vector>

class CBitmap;
class CDC;

// No transparent colour.
inline constexpr COLORREF CLR_NONE = 0xFFFFFFFFu;
inline constexpr UINT ILC_MASK = 0x0001;
inline constexpr UINT ILC_COLOR = 0x0000;
inline constexpr UINT ILC_COLOR24 = 0x0018;
inline constexpr UINT ILC_COLOR32 = 0x0020;
inline constexpr UINT ILD_NORMAL = 0x0000;
inline constexpr UINT ILD_TRANSPARENT = 0x0001;
inline constexpr UINT ILCF_MOVE = 0x0000;
inline constexpr UINT ILCF_SWAP = 0x0001;

class CImageList {
public:
    CImageList();
    virtual ~CImageList();
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;

    BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
    // The pictures of a bitmap resource, cx pixels each, left to right; mask
    // is the transparent colour. Where the resource has a twice-size
    // picture, that one draws them on contexts of two pixels per unit.
    BOOL Create(UINT bitmapId, int cx, int grow, COLORREF mask);
    BOOL DeleteImageList();
    BOOL IsCreated() const { return m_created; }

    int GetImageCount() const { return static_cast<int>(m_images.size()); }
    CSize GetImageSize() const { return CSize(m_cx, m_cy); }
    // Adds the pictures of a bitmap (as many as its width holds); the index of the first, -1 on failure.
    int Add(CBitmap* bitmap, COLORREF mask);
    int Add(HBITMAP bitmap, COLORREF mask);
    int Add(HICON icon);
    // Pixels B, G, R, A, top row first, one picture of the list's size.
    int VsAddPixels(const BYTE* bgra);
    BOOL Replace(int index, HICON icon);
    BOOL Remove(int index);
    // A new icon of the picture (DestroyIcon frees it); null for a bad index.
    HICON ExtractIcon(int index) const;
    BOOL Copy(int destination, int source, UINT flags = ILCF_MOVE);
    BOOL Draw(CDC* dc, int index, POINT point, UINT style) const;
    // The picture's pixels B, G, R, A (transparent where the mask colour was).
    const std::vector<BYTE>* VsImagePixels(int index) const;

private:
    BOOL AddStrip(const std::vector<DWORD>& pixels, int width, int height, COLORREF mask, bool useMask);
    // Cuts a strip into pictures of cx x cy pixels.
    static std::vector<std::vector<BYTE>> CutStrip(const std::vector<DWORD>& pixels, int width, int cx, int cy,
                                                   COLORREF mask, bool useMask);

    bool m_created = false;
    int m_cx = 0;
    int m_cy = 0;
    std::vector<std::vector<BYTE>> m_images;
    // Twice-size pictures beside m_images (empty where a picture has none).
    std::vector<std::vector<BYTE>> m_sharp;
};
