// The colour isolators of the colour trace and the colour separation: the
// rendered image reduced to the pixels of one colour, as a black-on-white mask
// to trace or as a bitmap layer, alone or stacked over the layers of the
// colours that came before (marked in a plane the caller shares between them).
// Each result becomes the object's bitmap; a colour counts when at least 10
// pixels had it, so specks make no layer.

#include "objects/DrawObject.h"

#include "platform/gdi/Gdi.h"

#include <cstddef>

namespace {
// A colour counts when at least this many pixels had it.
constexpr int kSeparationMinimum = 10;
} // namespace

namespace {
bool Matches(const BYTE* p, COLORREF colour)
{
    return p[2] == GetRValue(colour) && p[1] == GetGValue(colour) && p[0] == GetBValue(colour);
}

void SetPixel(BYTE* p, COLORREF colour, BYTE alpha)
{
    p[0] = GetBValue(colour);
    p[1] = GetGValue(colour);
    p[2] = GetRValue(colour);
    p[3] = alpha;
}

// Runs paint over every pixel of the rendered image (used: the pixel's byte
// of the caller's mask, or null), then makes the result the object's bitmap.
template <class Paint>
int Separate(CDrawObject& o, COLORREF colour, BYTE* used, Paint paint)
{
    CDIBSection& image = o.RenderedImage;
    int matched = 0;
    const bool rows = !image.IsEmpty() && image.GetWidth() > 0 && image.GetHeight() > 0;
    if (rows) {
        const size_t count = size_t(image.GetWidth()) * size_t(image.GetHeight());
        BYTE* bits = image.GetBits();
        for (size_t i = 0; i < count; ++i) {
            const bool match = Matches(bits + 4 * i, colour);
            matched += match;
            paint(bits + 4 * i, match, used ? used + i : nullptr);
        }
    }
    o.Bitmap.Assign(image);
    o.BitmapWidth = o.Bitmap.GetWidth();
    o.BitmapHeight = o.Bitmap.GetHeight();
    o.Type = OBJ_BITMAPC;
    return rows && matched >= kSeparationMinimum ? 1 : 0;
}
} // namespace

int CDrawObject::IsolateColorMask(COLORREF colour)
{
    return Separate(*this, colour, nullptr, [](BYTE* p, bool match, BYTE*) {
        SetPixel(p, match ? RGB(0, 0, 0) : RGB(255, 255, 255), 255);
    });
}

int CDrawObject::IsolateColorBitmap(COLORREF colour)
{
    return Separate(*this, colour, nullptr, [](BYTE* p, bool match, BYTE*) {
        if (match) p[3] = 255;
        else SetPixel(p, RGB(255, 255, 255), 0);
    });
}

int CDrawObject::IsolateColorBitmapStacked(COLORREF colour, BYTE* used)
{
    if (!used) return 0;
    return Separate(*this, colour, used, [colour](BYTE* p, bool match, BYTE* mark) {
        if (match) {
            p[3] = 255;
            *mark = 255;
        } else if (*mark) {
            SetPixel(p, RGB(0, 0, 0), 0);
        } else {
            SetPixel(p, colour, 255);
        }
    });
}

int CDrawObject::IsolateColorMaskStacked(COLORREF colour, BYTE* used)
{
    if (!used) return 0;
    return Separate(*this, colour, used, [](BYTE* p, bool match, BYTE* mark) {
        if (match) {
            SetPixel(p, RGB(0, 0, 0), 255);
            *mark = 255;
        } else {
            SetPixel(p, *mark ? RGB(255, 255, 255) : RGB(0, 0, 0), 255);
        }
    });
}
