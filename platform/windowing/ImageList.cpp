/*
 * Keeps a list of equally sized pictures as 32-bit BGRA bytes and draws them through temporary
 * icons. Strips are cut into cells, with the mask colour turned transparent; single icons are
 * scaled to the cell size. m_sharp holds twice-size versions for dense displays and is either
 * empty or exactly as long as m_images, an empty entry meaning that picture has none. Whatever
 * adds, removes or moves pictures must keep the two in step. Create has to succeed before anything
 * can be added.
 */
#include "platform/windowing/ImageList.h"

#include "platform/gdi/DC.h"
#include "platform/gdi/GdiApi.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/GdiSurface.h"
#include "platform/windowing/Resources.h"

#include <algorithm>

namespace {

// A bitmap's pixels as 0xAARRGGBB, top row first.
bool ReadBitmap(HBITMAP bitmap, std::vector<DWORD>& pixels, int& width, int& height)
{
    // The size limits come before the buffer is allocated, and the size_t cast keeps the product
    // from being worked out in int.
    BITMAP info{};
    if (!bitmap || !GetObject(bitmap, sizeof(info), &info) || info.bmWidth <= 0 || info.bmHeight <= 0 ||
        info.bmWidth > 32768 || info.bmHeight > 32768)
        return false;
    width = info.bmWidth;
    height = info.bmHeight;
    pixels.assign(static_cast<size_t>(width) * height, 0);
    BITMAPINFO header = VsTopDownBitmapInfo(width, height);
    HDC dc = CreateCompatibleDC(nullptr);
    const int lines = GetDIBits(dc, bitmap, 0, static_cast<UINT>(height), pixels.data(), &header, DIB_RGB_COLORS);
    DeleteDC(dc);
    // Fewer lines than asked for counts as failure, so callers never see a half-filled picture.
    return lines == height;
}

}  // namespace

CImageList::CImageList() = default;

CImageList::~CImageList() = default;

BOOL CImageList::Create(int cx, int cy, UINT, int initial, int)
{
    // A refused size leaves the existing list untouched; an accepted one empties it. initial only
    // reserves room, so the list still starts with no pictures.
    if (cx <= 0 || cy <= 0 || cx > 1024 || cy > 1024)
        return FALSE;
    m_cx = cx;
    m_cy = cy;
    m_images.clear();
    m_sharp.clear();
    m_images.reserve(static_cast<size_t>(std::clamp(initial, 0, 1024)));
    m_created = true;
    return TRUE;
}

BOOL CImageList::Create(UINT bitmapId, int cx, int, COLORREF mask)
{
    const VsBitmapResource* bitmap = VsFindBitmap(bitmapId);
    // The cell height is the whole bitmap's height, so the resource is read as a single row of
    // pictures.
    if (!bitmap || cx <= 0 || !Create(cx, bitmap->height, ILC_COLOR24 | ILC_MASK, 0, 1))
        return FALSE;
    // Pixels without an alpha channel are made fully opaque first, since CutStrip copies alpha as
    // it finds it.
    const auto opaque = [](const VsBitmapResource& b) {
        std::vector<DWORD> pixels(b.pixels);
        if (!b.hasAlpha) {
            for (DWORD& p : pixels)
                p |= 0xFF000000u;
        }
        return pixels;
    };
    if (!AddStrip(opaque(*bitmap), bitmap->width, bitmap->height, mask, true))
        return FALSE;
    if (const VsBitmapResource* sharp = VsFindSharpBitmap(bitmapId)) {
        std::vector<std::vector<BYTE>> big = CutStrip(opaque(*sharp), sharp->width, 2 * m_cx, 2 * m_cy, mask, true);
        // The twice-size set is used only when it has a picture for each normal one, as both are
        // reached by the same index; otherwise the list works with the normal size alone.
        if (big.size() == m_images.size())
            m_sharp = std::move(big);
    }
    return TRUE;
}

BOOL CImageList::DeleteImageList()
{
    // Answers whether there was a list to delete, so a second call in a row gives FALSE.
    const bool was = m_created;
    m_images.clear();
    m_sharp.clear();
    m_created = false;
    return was;
}

std::vector<std::vector<BYTE>> CImageList::CutStrip(const std::vector<DWORD>& pixels, int width, int cx, int cy,
                                                    COLORREF mask, bool useMask)
{
    // The mask colour 0x00BBGGRR as the pixels' 0x00RRGGBB.
    const DWORD key = (GetRValue(mask) << 16) | (GetGValue(mask) << 8) | GetBValue(mask);
    // For mask RGB(192, 128, 0), stored as 0x000080C0, the key is 0x00C08000.
    std::vector<std::vector<BYTE>> images;
    // Only whole cells are cut: width 50 with cx 16 gives pictures at 0, 16 and 32, and the last 2
    // columns are dropped.
    for (int first = 0; first + cx <= width; first += cx) {
        std::vector<BYTE> image(static_cast<size_t>(cx) * cy * 4);
        for (int y = 0; y < cy; ++y) {
            for (int x = 0; x < cx; ++x) {
                const DWORD p = pixels[static_cast<size_t>(y) * width + first + x];
                BYTE* d = &image[(static_cast<size_t>(y) * cx + x) * 4];
                // Alpha is left out of the comparison, so a pixel made opaque beforehand still
                // matches. A match is cleared in all four bytes, colour included.
                const bool transparent = useMask && (p & 0x00FFFFFFu) == key;
                d[0] = transparent ? 0 : static_cast<BYTE>(p);
                d[1] = transparent ? 0 : static_cast<BYTE>(p >> 8);
                d[2] = transparent ? 0 : static_cast<BYTE>(p >> 16);
                d[3] = transparent ? 0 : static_cast<BYTE>(p >> 24);
            }
        }
        images.push_back(std::move(image));
    }
    return images;
}

BOOL CImageList::AddStrip(const std::vector<DWORD>& pixels, int width, int height, COLORREF mask, bool useMask)
{
    // A strip taller than a cell is accepted, and its rows below m_cy are ignored.
    if (!m_created || height < m_cy || width < m_cx)
        return FALSE;
    for (std::vector<BYTE>& image : CutStrip(pixels, width, m_cx, m_cy, mask, useMask)) {
        m_images.push_back(std::move(image));
        // An empty twice-size entry keeps the indexes aligned; Draw then falls back to the normal
        // picture.
        if (!m_sharp.empty())
            m_sharp.emplace_back();
    }
    return TRUE;
}

int CImageList::Add(CBitmap* bitmap, COLORREF mask)
{
    return Add(bitmap ? static_cast<HBITMAP>(*bitmap) : nullptr, mask);
}

int CImageList::Add(HBITMAP bitmap, COLORREF mask)
{
    std::vector<DWORD> pixels;
    int width = 0, height = 0;
    if (!ReadBitmap(bitmap, pixels, width, height))
        return -1;
    // Bitmaps without an alpha channel come back with alpha 0: they are opaque.
    if (std::all_of(pixels.begin(), pixels.end(), [](DWORD p) { return (p >> 24) == 0; })) {
        for (DWORD& p : pixels)
            p |= 0xFF000000u;
    }
    // The answer is the index of the strip's first picture, with the others following it. CLR_NONE
    // switches the mask off.
    const int first = GetImageCount();
    return AddStrip(pixels, width, height, mask, mask != CLR_NONE) ? first : -1;
}

int CImageList::VsAddPixels(const BYTE* bgra)
{
    if (!m_created || !bgra)
        return -1;
    // bgra must hold a full cell, m_cx * m_cy * 4 bytes: 1024 for 16 by 16. The bytes are copied,
    // so the caller keeps its buffer.
    m_images.emplace_back(bgra, bgra + static_cast<size_t>(m_cx) * m_cy * 4);
    if (!m_sharp.empty())
        m_sharp.emplace_back();
    return GetImageCount() - 1;
}

int CImageList::Add(HICON icon)
{
    if (!m_created)
        return -1;
    // A blank picture is appended so that Replace has a slot to fill; if the icon can't be read,
    // both lists are cut back to their former length.
    m_images.emplace_back(static_cast<size_t>(m_cx) * m_cy * 4, 0);
    if (!m_sharp.empty())
        m_sharp.emplace_back();
    if (!Replace(GetImageCount() - 1, icon)) {
        m_images.pop_back();
        if (!m_sharp.empty())
            m_sharp.pop_back();
        return -1;
    }
    return GetImageCount() - 1;
}

BOOL CImageList::Replace(int index, HICON icon)
{
    if (index < 0 || index >= GetImageCount())
        return FALSE;
    std::vector<BYTE>& image = m_images[static_cast<size_t>(index)];
    // The old twice-size picture would otherwise still be drawn on dense displays in place of the
    // new icon.
    if (!m_sharp.empty())
        m_sharp[static_cast<size_t>(index)].clear();
    std::vector<BYTE> pixels;
    int width = 0, height = 0;
    if (!VsGetIconPixels(icon, pixels, width, height))
        return FALSE;
    for (int y = 0; y < m_cy; ++y) {
        for (int x = 0; x < m_cx; ++x) {
            // Nearest-pixel scaling: a 32-pixel icon in a 16-pixel cell takes source column 10 for
            // x = 5. The last column, x = 15, reads 30, so the source is never overrun.
            const int sx = x * width / m_cx;
            const int sy = y * height / m_cy;
            std::copy_n(&pixels[(static_cast<size_t>(sy) * width + sx) * 4], 4,
                        &image[(static_cast<size_t>(y) * m_cx + x) * 4]);
        }
    }
    return TRUE;
}

BOOL CImageList::Remove(int index)
{
    // Index -1 empties the list but leaves it created, so pictures can be added again.
    if (index == -1) {
        m_images.clear();
        m_sharp.clear();
        return TRUE;
    }
    if (index < 0 || index >= GetImageCount())
        return FALSE;
    // Pictures after the removed one move down by one index.
    m_images.erase(m_images.begin() + index);
    if (!m_sharp.empty())
        m_sharp.erase(m_sharp.begin() + index);
    return TRUE;
}

HICON CImageList::ExtractIcon(int index) const
{
    const std::vector<BYTE>* image = VsImagePixels(index);
    // Uses the normal-size pixels only; the caller owns the new icon and must destroy it.
    return image ? VsCreateIcon(image->data(), m_cx, m_cy, 0, 0) : nullptr;
}

BOOL CImageList::Copy(int destination, int source, UINT flags)
{
    if (destination < 0 || destination >= GetImageCount() || source < 0 || source >= GetImageCount())
        return FALSE;
    // Both sizes are copied or swapped together, so a picture keeps its own twice-size version.
    for (auto* images : {&m_images, &m_sharp}) {
        if (images->empty())
            continue;
        auto& to = (*images)[static_cast<size_t>(destination)];
        auto& from = (*images)[static_cast<size_t>(source)];
        if (flags & ILCF_SWAP)
            std::swap(to, from);
        else
            to = from;
    }
    return TRUE;
}

BOOL CImageList::Draw(CDC* dc, int index, POINT point, UINT) const
{
    const std::vector<BYTE>* image = VsImagePixels(index);
    if (!dc || !image)
        return FALSE;
    // On two pixels per unit the twice-size picture fills the same units, sharp.
    const bool sharp = VsGetDCScale(dc->GetSafeHdc()) >= 2 && static_cast<size_t>(index) < m_sharp.size() &&
                       !m_sharp[static_cast<size_t>(index)].empty();
    HICON icon = sharp ? VsCreateIcon(m_sharp[static_cast<size_t>(index)].data(), 2 * m_cx, 2 * m_cy, 0, 0)
                       : VsCreateIcon(image->data(), m_cx, m_cy, 0, 0);
    // The target size stays m_cx by m_cy for either icon, so the twice-size one adds detail
    // without growing. The icon lives for this call only.
    const BOOL drawn = DrawIconEx(dc->GetSafeHdc(), point.x, point.y, icon, m_cx, m_cy, 0, nullptr, DI_NORMAL);
    DestroyIcon(icon);
    return drawn;
}

const std::vector<BYTE>* CImageList::VsImagePixels(int index) const
{
    // The pointer leads into the list itself and holds only until pictures are added or removed.
    return index >= 0 && index < GetImageCount() ? &m_images[static_cast<size_t>(index)] : nullptr;
}
