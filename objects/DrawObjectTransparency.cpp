// Transparency profiles over an object's box: uniform, linear, bilinear or
// radial ramps between two points, a shapeburst from the outline, or the
// brightness of a transparency texture. The alpha form lowers the alpha; the
// wash form lightens the colours toward white and leaves the alpha alone.
// The transparency mask image then removes opacity where its own alpha is high.

#include "objects/DrawObject.h"

#include "objects/ObjectServices.h"
#include "objects/RenderPass.h"
#include "objects/TextureLookup.h"
#include "objects/TextureServices.h"
#include "platform/framework/MessageBox.h"
#include "platform/framework/PixelMemory.h"
#include "raster/ProductTable.h"
#include "raster/Shapeburst.h"
#include "raster/TwoPassScale.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {
// The library folder of transparency textures ("Transp").
constexpr int kTranspLibrary = 1;
constexpr int kBurstKind = 6;

// Selects the branch in both forms. None still copies the mask into the alpha in the alpha form,
// while the wash form does nothing for None or Flat.
enum class Profile { None, Flat, Linear, Bilinear, Radial, Burst, Texture };

// The built-in names match without regard to case but need their extension: "linear.TMB" is the
// linear ramp, while "Linear" alone is looked up as a texture.
Profile ProfileOf(const CString& name)
{
    if (name.IsEmpty()) return Profile::None;
    if (name.CompareNoCase(_T("Flat.tmb")) == 0) return Profile::Flat;
    if (name.CompareNoCase(_T("Linear.tmb")) == 0) return Profile::Linear;
    if (name.CompareNoCase(_T("Bilinear.tmb")) == 0) return Profile::Bilinear;
    if (name.CompareNoCase(_T("Radial.tmb")) == 0) return Profile::Radial;
    if (name.CompareNoCase(_T("Burst.tmb")) == 0) return Profile::Burst;
    return Profile::Texture;
}

// Ramp end points come from files: kept to a range where their squares add
// up without overflow (far beyond any image), before they become integers.
int64_t TruncPosition(double v)
{
    // std::clamp lets a NaN through, and converting one to an integer is undefined.
    if (std::isnan(v)) return 0;
    return static_cast<int64_t>(std::clamp(v, -1.0e6, 1.0e6));
}

// The ramp profile value t (0 kept .. 1 transparent) of every pixel, in
// storage order (row 0 is the bottom row).
class CRamp {
public:
    CRamp(const CDrawObject& o, Profile kind, int width, int height) : m_kind(kind)
    {
        m_x0 = TruncPosition(width * o.TranspStartX);
        const int64_t x1 = TruncPosition(width * o.TranspEndX);
        // The end points are fractions of the image with y counted from the top, but rows are
        // stored bottom first: 0.25 in a height of 200 becomes storage row 150.
        m_y0 = TruncPosition((1 - o.TranspStartY) * height);
        const int64_t y1 = TruncPosition((1 - o.TranspEndY) * height);
        m_dx = static_cast<double>(x1 - m_x0);
        m_dy = static_cast<double>(y1 - m_y0);
        const int64_t dx = x1 - m_x0, dy = y1 - m_y0;
        m_length = std::sqrt(static_cast<double>(dx * dx + dy * dy));
        // The radial profile divides by both radii, so a zero length is replaced by a tiny one.
        // The vertical radius follows the image's proportions: in a 400 x 200 image a length of
        // 100 gives an ellipse of 100 by 50.
        if (kind == Profile::Radial) {
            if (m_length == 0) m_length = 0.01;
            m_lengthY = static_cast<double>(height) / width * m_length;
        }
        m_bias = o.TranspMiddle - 0.5;
        m_invert = o.TranspInvert != 0;
        m_strength = o.TransparencyValue;
    }

    // Works in a fixed order: position on the ramp, midpoint bend, inversion, then strength.
    // Inverting before scaling keeps the strength as the upper limit in both directions.
    double At(int x, int y) const
    {
        const double px = static_cast<double>(x - m_x0), py = static_cast<double>(y - m_y0);
        double t = 0;
        if (m_kind == Profile::Radial) {
            t = std::min(1.0, std::sqrt((px / m_length) * (px / m_length) + (py / m_lengthY) * (py / m_lengthY)));
        } else if (m_length != 0) {
            // Projects the pixel onto the line from start to end, giving 0 at the start and 1 at
            // the end. Bilinear takes the absolute value, so the ramp repeats on the other side of
            // the start. With coinciding points t stays 0 for the whole image.
            t = (px * m_dx + py * m_dy) / (m_length * m_length);
            t = m_kind == Profile::Bilinear ? std::min(1.0, std::fabs(t)) : std::clamp(t, 0.0, 1.0);
        }
        // Bends the ramp while keeping its ends at 0 and 1. For t = 0.5 a TranspMiddle of 0.75
        // gives m = 0.5 and t = 0.375; a TranspMiddle of 0.25 gives 0.625.
        if (m_bias > 0) {
            const double m = 2 * m_bias;
            t = t * t * m + (1 - m) * t;
        } else if (m_bias < 0) {
            const double m = -2 * m_bias;
            t = (1 - (1 - t) * (1 - t)) * m + (1 - m) * t;
        }
        // A TranspMiddle outside 0..1 makes m larger than 1, and the blend can then leave the
        // range.
        t = std::clamp(t, 0.0, 1.0);
        if (m_invert) t = 1 - t;
        if (m_strength < 255) t = t * m_strength / 255;
        return t;
    }

private:
    Profile m_kind;
    int64_t m_x0, m_y0;
    double m_dx, m_dy, m_length, m_lengthY = 1;
    double m_bias;
    bool m_invert;
    int m_strength;
};

BYTE* PixelAt(CDIBSection& image, int x, int y) { return image.GetBits() + (size_t(y) * image.GetWidth() + x) * 4; }

// Saturates at 255 and leaves the alpha byte alone. There is no lower bound here, so callers must
// pass an amount of 0 or more.
void AddToColour(BYTE* pixel, int amount)
{
    for (int c = 0; c < 3; ++c) pixel[c] = static_cast<BYTE>(std::min(255, pixel[c] + amount));
}

// The texture of a texture profile (24-bit, top row first), or null after
// telling the user once and emptying the setting.
const BYTE* TransparencyTexture(CString& setting, int& width, int& height)
{
    CStringList& missing = GetObjectServices().textures->MissingTransparencyTextures();
    const BYTE* picture = LookupTexture(setting, TEXTURE_KIND_TRANSPARENCY, kTranspLibrary, missing, width, height);
    if (picture) return picture;
    const CString text = CString(_T("This file uses missing transparent texture: ")) + missing.GetTail() +
                         _T("\nThe texture was not saved to the project file\nand it is also missing in the ")
                         _T("subfirectory Transp.");
    AfxMessageBox(text, MB_OK);
    return nullptr;
}

// Hands each pixel (x, storage row y) the B + G + R sum of its texel: the
// texture tiles the image from the top-left corner.
template <class PerPixel>
void TileTexture(const BYTE* picture, int pw, int ph, int width, int height, PerPixel perPixel)
{
    for (int y = 0; y < height; ++y) {
        // The picture runs top first and the image bottom first, hence the reversed row. With a
        // height of 100 and a texture 40 rows high, storage row 99 reads texture row 0 and storage
        // row 0 reads row 19. Both pw and ph must be at least 1.
        const BYTE* row = picture + size_t((height - 1 - y) % ph) * pw * 3;
        for (int x = 0; x < width; ++x) {
            const BYTE* texel = row + size_t(x % pw) * 3;
            perPixel(x, y, texel[0] + texel[1] + texel[2]);
        }
    }
}
} // namespace

bool CDrawObject::UsesTranspTexture() const { return ProfileOf(TranspType) == Profile::Texture; }

void CDrawObject::ApplyTransparencyAlpha(BYTE* mask) { ApplyTransparencyAlpha(RenderedImage, mask); }

void CDrawObject::ApplyTransparencyWash(BYTE* mask) { ApplyTransparencyWash(RenderedImage, mask); }

// Expects a mask of one byte per pixel, top row first, in the image's size. The ramps and Flat
// only read it; the texture profile also stores the lowered value back into it.
void CDrawObject::ApplyTransparencyAlpha(CDIBSection& image, BYTE* mask)
{
    const int width = image.GetWidth(), height = image.GetHeight();
    if (!mask || image.IsEmpty()) return;
    const Profile kind = ProfileOf(TranspType);
    // Clamped because it becomes an index into ProductTable below.
    const int strength = std::clamp(TransparencyValue, 0, 255);
    auto maskAt = [&](int x, int y) -> BYTE& { return mask[size_t(height - 1 - y) * width + x]; };

    switch (kind) {
    case Profile::Linear:
    case Profile::Bilinear:
    case Profile::Radial: {
        // The alpha is the mask value times the part kept: t = 0.25 over a mask of 200 gives 150.
        const CRamp ramp(*this, kind, width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                PixelAt(image, x, y)[3] =
                    static_cast<BYTE>(std::clamp(static_cast<int>((1 - ramp.At(x, y)) * maskAt(x, y)), 0, 255));
        return;
    }
    case Profile::Flat:
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const BYTE m = maskAt(x, y);
                PixelAt(image, x, y)[3] = std::min(m, ProductTable[m][255 - strength]);
            }
        return;
    case Profile::Burst:
        CShapeburst().Render(image.GetBits(), mask, width, height, kBurstKind, TransparencyValue, 1,
                             TranspInvert);
        return;
    case Profile::Texture: {
        int pw = 0, ph = 0;
        const BYTE* picture = TransparencyTexture(TranspType, pw, ph);
        // A texture that can't be used falls through to the plain mask at the end, so the object
        // still gets its alpha.
        if (!picture || pw < 1 || ph < 1) break;
        // Declared outside the enlargement block because picture may point into it while the
        // texture is tiled.
        VsPixelBuffer enlarged;
        // The scale comes from the file: an enlargement past what a picture
        // may hold is not made.
        const bool enlarge = RenderScale >= 2 && RenderScale <= 64 && RenderFlags[RENDER_FLAG_TEXTURE_SCALE];
        // Multiplied in 64 bits, since the byte count can exceed an int. A 1000 x 1000 texture is
        // enlarged at scale 16 (768,000,000 bytes) but not at 32 (3,072,000,000), where it is
        // tiled at its own size.
        if (enlarge && int64_t(pw) * RenderScale * ph * RenderScale * 3 <= (int64_t(1) << 31)) {
            const int ew = pw * RenderScale, eh = ph * RenderScale;
            enlarged = VsPixelBuffer(size_t(ew) * size_t(eh) * 3);
            if (C2PassScale<CBilinearFilter, CDataRGB_UBYTE>().Scale(picture, UINT(pw), UINT(ph), enlarged.Data(),
                                                                     UINT(ew), UINT(eh))) {
                picture = enlarged.Data();
                pw = ew;
                ph = eh;
            }
        }
        TileTexture(picture, pw, ph, width, height, [&](int x, int y, int sum) {
            // 765 is three channels of 255, so a white texel gives 1 and removes all opacity at
            // full strength, while a black one keeps the mask value.
            double v = sum / 765.0;
            if (TranspInvert) v = 1 - v;
            if (TransparencyValue < 255) v = v * TransparencyValue / 255;
            BYTE& m = maskAt(x, y);
            m = static_cast<BYTE>(std::clamp(static_cast<int>((1 - v) * m), 0, 255));
            PixelAt(image, x, y)[3] = m;
        });
        return;
    }
    case Profile::None:
        break;
    }
    image.SetAlphaFromMask(mask);
}

// The mask's values matter only to the burst profile, but a null mask stops every profile.
void CDrawObject::ApplyTransparencyWash(CDIBSection& image, BYTE* mask)
{
    const int width = image.GetWidth(), height = image.GetHeight();
    if (!mask || image.IsEmpty()) return;
    const Profile kind = ProfileOf(TranspType);
    switch (kind) {
    case Profile::Linear:
    case Profile::Bilinear:
    case Profile::Radial: {
        const CRamp ramp(*this, kind, width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                AddToColour(PixelAt(image, x, y),
                            std::clamp(static_cast<int>(ramp.At(x, y) * 255), 0, 255));
        return;
    }
    case Profile::Burst:
        CShapeburst().Render(image.GetBits(), mask, width, height, kBurstKind, TransparencyValue, 0,
                             TranspInvert);
        return;
    case Profile::Texture: {
        int pw = 0, ph = 0;
        const BYTE* picture = TransparencyTexture(TranspType, pw, ph);
        if (!picture || pw < 1 || ph < 1) return;
        const int strength = std::clamp(TransparencyValue, 0, 255);
        TileTexture(picture, pw, ph, width, height, [&](int x, int y, int sum) {
            int v = sum / 3;
            if (TranspInvert) v = 255 - v;
            // The shift divides by 256, so a white texel at strength 255 adds 254.
            AddToColour(PixelAt(image, x, y), (strength * v) >> 8);
        });
        return;
    }
    case Profile::Flat:
    case Profile::None:
        return;
    }
}

// Multiplies into the alpha already in RenderedImage, so it has to run after the stage that sets
// it. The result is copied to the mask to keep the two equal.
void CDrawObject::ApplyTranspMaskImage(BYTE* mask)
{
    const int width = RenderedImage.GetWidth(), height = RenderedImage.GetHeight();
    if (!mask || TranspMaskImage.IsEmpty() || RenderedImage.IsEmpty()) return;
    const BYTE* erase = TranspMaskImage.GetBits();
    VsPixelBuffer resized;
    if (TranspMaskImage.GetWidth() != width || TranspMaskImage.GetHeight() != height) {
        resized = VsPixelBuffer(size_t(width) * size_t(height) * 4);
        // If the resize fails, image and mask stay as they were.
        if (!C2PassScale<CBilinearFilter, CDataRGBA_UBYTE>().Scale(
                TranspMaskImage.GetBits(), UINT(TranspMaskImage.GetWidth()), UINT(TranspMaskImage.GetHeight()),
                resized.Data(), UINT(width), UINT(height)))
            return;
        erase = resized.Data();
    }
    for (int y = 0; y < height; ++y) {
        BYTE* maskRow = mask + size_t(height - 1 - y) * width;
        for (int x = 0; x < width; ++x) {
            BYTE* pixel = PixelAt(RenderedImage, x, y);
            const double e = erase[(size_t(y) * width + x) * 4 + 3];
            // An erase alpha of 255 clears the pixel and 0 keeps it; 51 turns an alpha of 200 into
            // 160.
            pixel[3] = static_cast<BYTE>(static_cast<int>((1 - e / 255) * pixel[3]));
            maskRow[x] = pixel[3];
        }
    }
}
