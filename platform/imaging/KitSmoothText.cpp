// Smooth text: one line measured, or drawn two-coloured at a multiple of its
// size on the drawing layer and reduced by area averaging, so the edges are
// the glyphs' true coverage whatever the font's own smoothing does.

#include "platform/imaging/KitCommon.h"
#include "platform/imaging/KitGenerators.h"

#include "platform/gdi/Gdi.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

using namespace kit;

namespace {

// Measures one line of text, or draws text into a 24-bit buffer with smooth edges. Drawing renders
// white glyphs on a black surface up to eight times larger each way, then averages each block of
// samples into one coverage value that mixes the colour into the caller's pixel. A TextContext
// owns the device context, font and surface for a single call. The process-wide text weight scales
// the coverage; it affects drawing but not measuring.
constexpr long kMeasureSide = 100000;
constexpr UINT kMaxSmoothing = 8;

std::atomic<double> g_textWeight{1.0};

// A memory context with a font selected; everything undone on destruction.
class TextContext {
public:
    // Failure is not thrown: m_font stays null, and callers must test Ready() before using the
    // context.
    explicit TextContext(const LOGFONT& lf)
    {
        m_dc = CreateCompatibleDC(nullptr);
        m_font = m_dc ? CreateFontIndirect(&lf) : nullptr;
        if (m_font)
            m_oldFont = SelectObject(m_dc, m_font);
    }
    ~TextContext()
    {
        // GDI objects should not be deleted while selected, so the old bitmap and font go back in
        // first, and the context itself is deleted last.
        if (m_bitmap) {
            SelectObject(m_dc, m_oldBitmap);
            DeleteObject(m_bitmap);
        }
        if (m_font) {
            SelectObject(m_dc, m_oldFont);
            DeleteObject(m_font);
        }
        if (m_dc)
            DeleteDC(m_dc);
    }
    TextContext(const TextContext&) = delete;
    TextContext& operator=(const TextContext&) = delete;

    bool Ready() const { return m_font != nullptr; }
    HDC Dc() const { return m_dc; }

    // A black 32-bit surface of width x height, bottom row first; null on failure.
    BYTE* Surface(long width, long height)
    {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        // A positive height makes the rows run bottom first, which the averaging loop relies on.
        info.bmiHeader.biHeight = height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        m_bitmap = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (!m_bitmap || !bits)
            return nullptr;
        // The surface belongs to this object, so the returned pointer is good only while the
        // context lives. Call Surface once per context, as a second call would overwrite the
        // handles kept for clean-up.
        m_oldBitmap = SelectObject(m_dc, m_bitmap);
        std::memset(bits, 0, static_cast<size_t>(width) * height * 4);
        return static_cast<BYTE*>(bits);
    }

private:
    HDC m_dc = nullptr;
    HFONT m_font = nullptr;
    HGDIOBJ m_oldFont = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_oldBitmap = nullptr;
};

} // namespace

void is6_SetTextTransparency(double weight)
{
    // NaN and negative weights become 0, which makes later drawing leave the pixels unchanged.
    g_textWeight.store(weight >= 0 ? std::min(weight, 1.0) : 0.0);
}

BOOL is6_GetTextLineSize(const LOGFONT* font, LPCTSTR text, int length, SIZE* size)
{
    if (!font || !text || !size)
        return Fail(IS_ERR_BADPARAM);
    // Zeroed before any font work, so empty text and a failed context both report 0 x 0.
    size->cx = size->cy = 0;
    if (length == 0 || (length < 0 && !text[0]))
        return Succeed();
    TextContext context(*font);
    if (!context.Ready())
        return Fail(IS_ERR_DC);
    RECT area{0, 0, kMeasureSide, kMeasureSide};
    // DT_CALCRECT draws nothing; it shrinks area to the extent of the text.
    DrawText(context.Dc(), text, length, &area, DT_SINGLELINE | DT_CALCRECT);
    size->cx = std::max<long>(area.right - area.left, 0);
    size->cy = std::max<long>(area.bottom - area.top, 0);
    return Succeed();
}

BOOL is6_DrawSmoothTextOnRGB2(BYTE* rgb, UINT width, UINT height, UINT rowBytes, const LOGFONT* font, LPCTSTR text,
                              int length, const RECT* rect, UINT format, UINT smoothing, UINT flags, COLORREF colour)
{
    (void)flags;
    if (!font || !text || !rect || !ValidBuffer(rgb, width, height, rowBytes, 24))
        return Fail(IS_ERR_BADPARAM);
    // A smoothing of 0 counts as 1, meaning no enlargement.
    const LONG s = static_cast<LONG>(std::clamp<UINT>(smoothing, 1, kMaxSmoothing));
    const long fineW = static_cast<long>(width) * s, fineH = static_cast<long>(height) * s;
    // Size is checked in 64 bits before allocating: 1000 x 500 at smoothing 4 needs 4000 * 2000 *
    // 4 = 32,000,000 bytes.
    if (static_cast<uint64_t>(fineW) * fineH * 4 > kMaxBlockBytes)
        return Fail(IS_ERR_MEM);

    LOGFONT fine = *font;
    // Scaling keeps the sign, and so the meaning, of lfHeight: -12 at smoothing 4 becomes -48. The
    // caller's font is not changed, as fine is a copy.
    fine.lfHeight *= s;
    fine.lfWidth *= s;
    // Samples must be plainly on or off, so that the averaging alone produces the soft edges.
    fine.lfQuality = NONANTIALIASED_QUALITY;
    TextContext context(fine);
    if (!context.Ready())
        return Fail(IS_ERR_DC);
    const BYTE* bits = context.Surface(fineW, fineH);
    if (!bits)
        return Fail(IS_ERR_MEM);
    SetTextColor(context.Dc(), RGB(255, 255, 255));
    SetBkMode(context.Dc(), TRANSPARENT);
    RECT area{rect->left * s, rect->top * s, rect->right * s, rect->bottom * s};
    DrawText(context.Dc(), text, length, &area, format);
    // GDI may batch its drawing, so it has to be flushed before the surface's memory is read
    // directly.
    GdiFlush();

    // Read once, so a weight changed during the call cannot vary between rows.
    const double weight = g_textWeight.load();
    const BYTE c[3] = {static_cast<BYTE>(colour & 0xFF), static_cast<BYTE>((colour >> 8) & 0xFF),
                       static_cast<BYTE>((colour >> 16) & 0xFF)};
    const size_t fineRow = static_cast<size_t>(fineW) * 4;
    CWorkerPool::Shared().ForBands(height, CWorkerPool::RowsPerBand(fineRow * s), [&](size_t first, size_t last) {
        for (size_t y = first; y < last; ++y) {
            BYTE* out = rgb + y * rowBytes;
            for (UINT x = 0; x < width; ++x, out += 3) {
                unsigned sum = 0;
                for (long j = 0; j < s; ++j) {
                    // The surface's rows run bottom first.
                    const BYTE* row = bits + static_cast<size_t>(fineH - 1 - (long(y) * s + j)) * fineRow;
                    for (long i = 0; i < s; ++i)
                        sum += row[(static_cast<size_t>(x) * s + i) * 4 + 1];
                }
                // With smoothing 4 and 4 of 16 samples lit, sum is 1020, 1020 / 16 gives 63, and a
                // is about 0.247 at full weight.
                const double a = static_cast<double>(sum / (s * s)) / 255.0 * weight;
                if (a <= 0)
                    continue;
                for (int k = 0; k < 3; ++k)
                    out[k] = static_cast<BYTE>(out[k] * (1 - a) + c[k] * a);
            }
        }
    });
    return Succeed();
}
