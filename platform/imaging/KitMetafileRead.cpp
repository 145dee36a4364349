// Metafiles rendered to 24-bit pixels: the file is read whole (bounded), its
// records played onto a DIB section of the picture's size at the resolution asked.

#include "platform/imaging/ImagingKit.h"
#include "platform/imaging/KitLimits.h"
#include "platform/imaging/KitMetafilePlayer.h"
#include "platform/imaging/KitStreams.h"

#include <vector>

namespace {

// No real metafile comes near this; the whole file is held while it plays.
constexpr uint64_t kMaxMetafileBytes = uint64_t(256) << 20;

// The length test runs first, so the fixed offsets that follow stay inside the vector. A picture
// counts as enhanced only when its first record type is 1 and " EMF" stands at offset 40;
// everything else, even an empty vector, takes the Windows metafile path and is judged there.
bool IsEmf(const std::vector<BYTE>& bytes)
{
    return bytes.size() >= 88 && bytes[0] == 1 && bytes[1] == 0 && bytes[2] == 0 && bytes[3] == 0 &&
           std::memcmp(&bytes[40], " EMF", 4) == 0;
}

// A null path is reported like a file that can't be opened. Once the source is open, success and
// failure both run on to the single close at the end.
UINT ReadWhole(LPCTSTR path, std::vector<BYTE>& bytes)
{
    HISSRC source = path ? _is6_OpenFileSourceW(path) : nullptr;
    if (!source) return IS_ERR_FILEOPEN;
    UINT error = IS_ERR_OK;
    // The limit is tested before the length is narrowed to size_t and allocated; a larger file is
    // reported as a damaged metafile, not as a memory failure.
    if (source->Remaining() > kMaxMetafileBytes) {
        error = IS_ERR_BADWMF;
    } else {
        bytes.resize(size_t(source->Remaining()));
        if (source->Read(bytes.data(), bytes.size()) != bytes.size()) error = IS_ERR_FILEREAD;
    }
    _is6_CloseSource(source);
    return error;
}

// Plays the records onto a 32-bit DIB section filled with the background,
// then hands the pixels over as packed RGB rows.
HGLOBAL Render(const std::vector<BYTE>& bytes, bool emf, UINT width, UINT height, COLORREF background, UINT& error)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = LONG(width);
    // The negative height makes the section top-down. At 32 bits a pixel its rows also have no
    // padding, so the copy below can walk width × height pixels as one run.
    info.bmiHeader.biHeight = -LONG(height);
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    HDC dc = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    HBITMAP section = dc ? CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
    HGLOBAL block = section ? GlobalAlloc(GMEM_FIXED, size_t(width) * height * 3) : nullptr;
    // The three creations are chained, so a null block covers a failure of any of them, and only
    // what was made is released.
    if (!block) {
        if (section) DeleteObject(section);
        if (dc) DeleteDC(dc);
        error = IS_ERR_MEM;
        return nullptr;
    }
    HGDIOBJ old = SelectObject(dc, section);
    HBRUSH fill = CreateSolidBrush(background);
    const RECT all{0, 0, LONG(width), LONG(height)};
    FillRect(dc, &all, fill);
    DeleteObject(fill);
    error = emf ? kit::PlayEmf(bytes.data(), bytes.size(), dc, width, height)
                : kit::PlayWmf(bytes.data(), bytes.size(), dc, width, height);
    // GDI may still hold drawing calls in its batch, so they must be flushed before the section's
    // memory is read directly.
    GdiFlush();
    const BYTE* in = static_cast<const BYTE*>(bits);
    BYTE* out = static_cast<BYTE*>(block);
    // The section stores B, G, R and an unused byte; the output takes R, G, B with no row padding.
    for (size_t i = 0, n = size_t(width) * height; i < n; ++i, in += 4, out += 3) {
        out[0] = in[2];
        out[1] = in[1];
        out[2] = in[0];
    }
    // The section must leave the device context before it can be deleted.
    SelectObject(dc, old);
    DeleteObject(section);
    DeleteDC(dc);
    // GlobalFree returns null when it succeeds, so damaged records give the caller a null block
    // along with the error.
    if (error) block = GlobalFree(block);
    return block;
}

} // namespace

namespace kit {

HGLOBAL RenderMetafile(const std::vector<BYTE>& bytes, UINT* width, UINT* height, UINT dpiX, UINT dpiY,
                       COLORREF background)
{
    if (dpiX < 1 || dpiY < 1 || dpiX > 10000 || dpiY > 10000) return FailNull(IS_ERR_BADPARAM);
    const bool emf = IsEmf(bytes);
    UINT w = 0, h = 0;
    UINT error = emf ? EmfSize(bytes.data(), bytes.size(), dpiX, dpiY, w, h)
                     : WmfSize(bytes.data(), bytes.size(), dpiX, dpiY, w, h);
    // The size comes from the file's own header, so it is checked before Render allocates from it.
    if (!error && !SizeAllowed(w, h)) error = IS_ERR_BADWMF;
    if (error) return FailNull(error);
    HGLOBAL block = Render(bytes, emf, w, h, background, error);
    if (!block) return FailNull(error);
    // The caller's sizes are written only once rendering has succeeded; on failure they keep their
    // old values.
    if (width) *width = w;
    if (height) *height = h;
    _is6_SetLastError(IS_ERR_OK);
    return block;
}

} // namespace kit

HGLOBAL _is6_ReadMetafile(LPCTSTR path, UINT* width, UINT* height, UINT dpiX, UINT dpiY, COLORREF background,
                          UINT flags)
{
    std::vector<BYTE> bytes;
    if (UINT error = ReadWhole(path, bytes)) return kit::FailNull(error);
    return kit::RenderMetafile(bytes, width, height, dpiX, dpiY, background);
}
