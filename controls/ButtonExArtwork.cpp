/*
 * Draws small button pictures at run time and registers them as bitmaps by id.
 * RegisterButtonExArtwork walks one table and has Register make each entry at one and at two
 * pixels per unit. Register owns the pixel buffer and DrawFace fills it: the face and any letter
 * go through a device context laid on that buffer, while an icon is blended in by hand afterwards.
 * Context drawing counts in units of the 22 x 22 picture, the icon blending in pixels.
 */
#include "controls/ButtonExArtwork.h"

#include "platform/gdi/GdiSurface.h"
#include "platform/uikit/KitIcons.h"
#include "platform/windowing/Windowing.h"

#include <vector>

namespace {

constexpr int kSide = 22;

enum class Look { Normal, Pressed, Disabled };

struct Picture {
    UINT id;
    const char16_t* glyph;  // a letter drawn in a face, or an icon's name after '#'
    Look look;
    int weight;
    bool italic;
};

constexpr Picture kPictures[] = {
    {IDB_RESET_SIZE, u"X", Look::Normal, FW_BOLD, false},
    {IDB_RESET_SIZE_PRESSED, u"X", Look::Pressed, FW_BOLD, false},
    {IDB_RESET_SIZE_DISABLED, u"X", Look::Disabled, FW_BOLD, false},
    {IDB_BOLD, u"B", Look::Normal, FW_BOLD, false},
    {IDB_BOLD_PRESSED, u"B", Look::Pressed, FW_BOLD, false},
    {IDB_ITALIC, u"I", Look::Normal, FW_NORMAL, true},
    {IDB_ITALIC_PRESSED, u"I", Look::Pressed, FW_NORMAL, true},
    {IDB_ALIGN_LEFT, u"#align-left", Look::Normal, 0, false},
    {IDB_ALIGN_LEFT_PRESSED, u"#align-left", Look::Pressed, 0, false},
    {IDB_ALIGN_CENTER, u"#align-center", Look::Normal, 0, false},
    {IDB_ALIGN_CENTER_PRESSED, u"#align-center", Look::Pressed, 0, false},
    {IDB_ALIGN_RIGHT, u"#align-right", Look::Normal, 0, false},
    {IDB_ALIGN_RIGHT_PRESSED, u"#align-right", Look::Pressed, 0, false},
};

// The face and the glyph drawn through a device context on the picture's
// own pixels, in units of the 22 x 22 picture.
void DrawFace(std::vector<DWORD>& pixels, int scale, const Picture& p)
{
    const int side = kSide * scale;
    HDC handle = VsCreateDCOnPixels(reinterpret_cast<BYTE*>(pixels.data()), side * 4, side, side, scale);
    if (!handle)
        return;
    CDC dc;
    dc.Attach(handle);
    const bool pressed = p.look == Look::Pressed;
    CRect face(0, 0, kSide, kSide);
    dc.FillSolidRect(&face, pressed ? RGB(196, 212, 232) : RGB(236, 236, 236));
    dc.Draw3dRect(&face, pressed ? RGB(90, 110, 140) : RGB(255, 255, 255), pressed ? RGB(220, 228, 240) : RGB(150, 150, 150));
    const COLORREF ink = p.look == Look::Disabled ? RGB(170, 170, 170) : RGB(30, 30, 40);
    const int shift = pressed ? 1 : 0;
    if (p.glyph[0] != u'#') {
        CFont font;
        font.CreateFont(-15, 0, 0, 0, p.weight, p.italic, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                        ANTIALIASED_QUALITY, 0, u"Liberation Serif");
        CFont* old = dc.SelectObject(&font);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(ink);
        CRect text(shift, shift, kSide + shift, kSide + shift);
        dc.DrawText(p.glyph, -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        dc.SelectObject(old);
    }
    // The context is only lent to dc: without Detach, the CDC destructor would delete the handle a
    // second time. It is finished with before the icon is blended, as that writes to the pixels
    // directly.
    dc.Detach();
    DeleteDC(handle);
    if (p.glyph[0] == u'#') {
        std::vector<DWORD> icon;
        // The icon arrives in a buffer of its own with alpha in the top byte. If it cannot be
        // rendered, the bare face stays.
        if (!KitRenderOwnIcon(p.glyph + 1, 16, scale, icon, kitInkForLight))
            return;
        const int iconSide = 16 * scale;
        // Three units on each side centre a 16-unit icon in 22. At scale 2 and pressed this is 6 +
        // 2 = 8 pixels, so the icon ends at 40 of 44.
        const int at = 3 * scale + shift * scale;
        for (int y = 0; y < iconSide && y + at < side; ++y)
            for (int x = 0; x < iconSide && x + at < side; ++x) {
                const DWORD s = icon[static_cast<size_t>(y) * iconSide + x];
                const int a = static_cast<int>(s >> 24);
                DWORD& d = pixels[static_cast<size_t>(y + at) * side + x + at];
                DWORD out = 0;
                for (int shiftBits = 0; shiftBits < 24; shiftBits += 8) {
                    const int sc = static_cast<int>((s >> shiftBits) & 0xFF);
                    const int dcv = static_cast<int>((d >> shiftBits) & 0xFF);
                    // Straight alpha over the face, one channel at a time: ink 30 with alpha 128
                    // over 236 gives (30 * 128 + 236 * 127) / 255 = 132.
                    out |= static_cast<DWORD>((sc * a + dcv * (255 - a)) / 255) << shiftBits;
                }
                d = out;
            }
    }
}

void Register(const Picture& p, int scale)
{
    const int side = kSide * scale;
    std::vector<DWORD> pixels(static_cast<size_t>(side) * side, 0);
    DrawFace(pixels, scale, p);
    VsBitmapResource bitmap;
    bitmap.width = side;
    bitmap.height = side;
    bitmap.pixels.resize(pixels.size());
    for (size_t i = 0; i < pixels.size(); ++i)
        bitmap.pixels[i] = pixels[i] & 0x00FFFFFF;
    // The ids lie below 0x10000, so the OR adds: 314 at twice the size becomes 65850.
    VsRegisterBitmap(scale == 1 ? p.id : p.id | kButtonExSharp, bitmap);
}

} // namespace

void RegisterButtonExArtwork()
{
    // A function-local static runs its initialiser once, on the first call; later calls skip the
    // drawing.
    static const bool registered = [] {
        for (const Picture& p : kPictures) {
            Register(p, 1);
            Register(p, 2);
        }
        return true;
    }();
    (void)registered;
}
