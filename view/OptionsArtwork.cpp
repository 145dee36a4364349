#include "view/OptionsArtwork.h"

#include "platform/uikit/KitIcons.h"
#include "platform/windowing/Windowing.h"

#include <vector>

namespace {

constexpr DWORD kMagenta = 0x00FF00FF;

struct IconBitmap {
    UINT id;
    const char16_t* icon;
};
constexpr IconBitmap kIconBitmaps[] = {
    {IDB_SAVE_NOW, u"options-save-now"},
    {IDB_ADD_PRESET, u"options-preset-add"},
    {IDB_REMOVE_PRESET, u"options-preset-remove"},
    {IDB_EFFECT_BORDER, u"options-effect-border"},
    {IDB_EFFECT_SHADOW, u"options-effect-shadow"},
    {IDB_EFFECT_FRAME, u"options-effect-frame"},
    {IDB_EFFECT_BUTTONIZE, u"options-effect-buttonize"},
    {IDB_EFFECT_FEATHER, u"options-effect-feather"},
    {IDB_EFFECT_AUTOCROP, u"options-effect-autocrop"},
};

// The icon over magenta: pixels at least half covered show.
bool RegisterIconBitmap(UINT id, const char16_t* icon, int size, int scale)
{
    std::vector<DWORD> argb;
    if (!KitRenderOwnIcon(icon, size, scale, argb, kitInkOfPalette)) return false;
    const int side = size * scale;
    if (argb.size() < static_cast<size_t>(side) * side) return false;
    VsBitmapResource bitmap;
    bitmap.width = side;
    bitmap.height = side;
    bitmap.pixels.resize(static_cast<size_t>(side) * side);
    for (size_t i = 0; i < bitmap.pixels.size(); ++i)
        bitmap.pixels[i] = (argb[i] >> 24) >= 0x80 ? (argb[i] & 0x00FFFFFF) : kMagenta;
    VsRegisterBitmap(id, bitmap);
    return true;
}

// The picture behind the embedded slider (35 x 104 at 1x): a scale of ticks
// right of the thumb's track over a band that runs from the low end (bottom)
// to the high end (top) in the picture's own tint.
void RegisterSliderBack(UINT id, DWORD low, DWORD high, int scale)
{
    VsBitmapResource bitmap;
    bitmap.width = 35 * scale;
    bitmap.height = 104 * scale;
    bitmap.pixels.assign(static_cast<size_t>(bitmap.width) * bitmap.height, 0x00E8E8E8);
    auto mix = [](DWORD a, DWORD b, int t, int n) {
        DWORD out = 0;
        for (int shift = 0; shift < 24; shift += 8) {
            const int ca = (a >> shift) & 0xFF;
            const int cb = (b >> shift) & 0xFF;
            out |= static_cast<DWORD>(ca + (cb - ca) * t / n) << shift;
        }
        return out;
    };
    for (int y = 0; y < bitmap.height; ++y) {
        const DWORD band = mix(low, high, bitmap.height - 1 - y, bitmap.height - 1);
        for (int x = 0; x < 16 * scale; ++x) bitmap.pixels[static_cast<size_t>(y) * bitmap.width + x] = band;
        // A tick every tenth of the 100-pixel travel, longer at the middle.
        const int travel = y - 2 * scale;
        if (travel >= 0 && travel % (10 * scale) == 0) {
            const int length = (travel == 50 * scale) ? 6 * scale : 3 * scale;
            for (int x = 16 * scale; x < 16 * scale + length; ++x)
                bitmap.pixels[static_cast<size_t>(y) * bitmap.width + x] = 0x00505860;
        }
    }
    VsRegisterBitmap(id, bitmap);
}

struct PointerRow {
    UINT id;
    const char16_t* icon;
    // In pixels of the 1x picture.
    int hotX, hotY;
};
constexpr PointerRow kPointers[] = {
    {IDC_SWATCH_POINTER, u"options-cursor-swatch", 2, 2},
    {IDC_FIELD_POINTER, u"options-cursor-pick", 16, 16},
};

} // namespace

void RegisterOptionsArtwork()
{
    // The icons' outlines follow the palette (light ones on a dark palette):
    // drawn again when every pane and dialog that shows them asks after the
    // palette turned; the rest is drawn once.
    static int iconsFor = -1;
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const int dark = (GetRValue(face) + GetGValue(face) + GetBValue(face)) / 3 < 128 ? 1 : 0;
    if (iconsFor != dark) {
        iconsFor = dark;
        for (const IconBitmap& b : kIconBitmaps) {
            RegisterIconBitmap(b.id, b.icon, 16, 1);
            RegisterIconBitmap(b.id | kSharpBitmapId, b.icon, 16, 2);
        }
    }
    static bool registered = false;
    if (registered) return;
    registered = true;
    for (int scale : {1, 2}) {
        const UINT sharp = scale == 2 ? kSharpBitmapId : 0;
        RegisterSliderBack(IDB_SLIDER_BACK_SHARP | sharp, 0x00C8D4E0, 0x003B7DD8, scale);
        RegisterSliderBack(IDB_SLIDER_BACK_SOFT | sharp, 0x00F0F0F0, 0x00909090, scale);
    }
    // Drawn from the vector at 1x and 2x: a screen at twice the density shows the sharp one.
    for (const PointerRow& row : kPointers) {
        std::vector<BYTE> one, two;
        int side = 0;
        CPoint hot;
        if (!OptionsPointerPicture(row.id, 1, one, side, hot)) continue;
        const bool sharp = OptionsPointerPicture(row.id, 2, two, side, hot);
        VsRegisterCursor2x(row.id, one.data(), 32, 32, sharp ? two.data() : nullptr, row.hotX, row.hotY);
    }
}

bool OptionsPointerPicture(UINT id, int scale, std::vector<BYTE>& bgra, int& side, CPoint& hotSpot)
{
    for (const PointerRow& row : kPointers) {
        if (row.id != id) continue;
        std::vector<DWORD> argb;
        side = 32 * scale;
        const size_t pixels = size_t(side) * size_t(side);
        if (!KitRenderOwnIcon(row.icon, 32, scale, argb, kitInkForLight) || argb.size() < pixels) return false;
        bgra.resize(pixels * 4);
        for (size_t i = 0; i < pixels; ++i) {
            bgra[i * 4 + 0] = static_cast<BYTE>(argb[i]);
            bgra[i * 4 + 1] = static_cast<BYTE>(argb[i] >> 8);
            bgra[i * 4 + 2] = static_cast<BYTE>(argb[i] >> 16);
            bgra[i * 4 + 3] = static_cast<BYTE>(argb[i] >> 24);
        }
        hotSpot = CPoint(row.hotX * scale, row.hotY * scale);
        return true;
    }
    return false;
}
