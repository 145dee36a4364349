/*
 * Draws the font pictures with GDI calls instead of loading them, and registers them as bitmap
 * resources. Each painter works in logical units and runs once per scale, so the same drawing code
 * gives the normal and the double-size picture. The background is filled first with the
 * see-through colour, and whatever a painter leaves uncovered stays transparent.
 */
#include "controls/FontArtwork.h"

#include "platform/gdi/GdiSurface.h"
#include "platform/windowing/Windowing.h"

#include <functional>
#include <vector>

namespace {

constexpr COLORREF kSeeThrough = RGB(255, 0, 255);

using Painter = std::function<void(CDC&)>;

// Draws in logical units of width x height onto pixels scale times as large.
void Register(UINT id, int width, int height, int scale, const Painter& paint)
{
    const int w = width * scale, h = height * scale;
    std::vector<DWORD> pixels(size_t(w) * h, 0);
    // Drawing goes straight into the vector, four bytes per pixel, so the vector must outlive the
    // DC.
    HDC handle = VsCreateDCOnPixels(reinterpret_cast<BYTE*>(pixels.data()), w * 4, w, h, scale);
    if (!handle)
        return;
    CDC dc;
    dc.Attach(handle);
    dc.FillSolidRect(0, 0, width, height, kSeeThrough);
    paint(dc);
    // Detached first, so that the handle is deleted once, by the next line, and not again by the
    // CDC.
    dc.Detach();
    DeleteDC(handle);
    VsBitmapResource bitmap;
    bitmap.width = w;
    bitmap.height = h;
    bitmap.pixels.resize(pixels.size());
    for (size_t i = 0; i < pixels.size(); ++i)
        bitmap.pixels[i] = pixels[i] & 0x00FFFFFF;
    VsRegisterBitmap(scale == 1 ? id : id | kVsSharpBitmap, bitmap);
}

void Letters(CDC& dc, const CRect& box, LPCTSTR text, int height, int weight, COLORREF ink)
{
    CFont font;
    font.CreateFont(height, 0, 0, 0, weight, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    ANTIALIASED_QUALITY, 0, u"Liberation Serif");
    CFont* old = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(ink);
    CRect r(box);
    dc.DrawText(text, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    // The font is a local and must be out of the DC before it is destroyed.
    dc.SelectObject(old);
}

// A little table of characters with one of them picked out.
void CharacterMap(CDC& dc)
{
    const CRect sheet(1, 1, 19, 19);
    dc.FillSolidRect(&sheet, RGB(255, 255, 255));
    dc.Draw3dRect(&sheet, RGB(110, 110, 120), RGB(110, 110, 120));
    // The lines fall at 7 and 13, so the middle cell covers 8 to 12, just what the red square
    // below fills.
    for (int i = 1; i < 3; ++i) {
        dc.FillSolidRect(1 + i * 6, 2, 1, 16, RGB(200, 200, 205));
        dc.FillSolidRect(2, 1 + i * 6, 16, 1, RGB(200, 200, 205));
    }
    dc.FillSolidRect(8, 8, 5, 5, RGB(255, 128, 128));
    Letters(dc, CRect(1, 1, 19, 19), u"\u03A9", -13, FW_BOLD, RGB(30, 30, 60));
}

// Image 0: a printer's device font; image 1: a TrueType font, "TT" as the
// desktop's font lists mark it.
void KindMarks(CDC& dc)
{
    const CRect printer(2, 3, 13, 11);
    dc.FillSolidRect(&printer, RGB(90, 90, 100));
    dc.FillSolidRect(4, 1, 7, 3, RGB(250, 250, 250));
    dc.FillSolidRect(4, 9, 7, 4, RGB(250, 250, 250));
    // Image 1 begins at x = 15, so both letters stay right of that border.
    Letters(dc, CRect(15, 0, 24, 11), u"T", -11, FW_BOLD, RGB(70, 70, 80));
    Letters(dc, CRect(19, 2, 29, 13), u"T", -11, FW_BOLD, RGB(30, 90, 190));
}

}  // namespace

void RegisterFontArtwork()
{
    // The static's initialiser runs on the first call only.
    static const bool registered = [] {
        for (int scale : {1, 2}) {
            Register(IDB_CHARACTER_MAP, 20, 20, scale, CharacterMap);
            Register(IDB_FONT_KIND_MARKS, 30, 13, scale, KindMarks);
        }
        return true;
    }();
    (void)registered;
}
