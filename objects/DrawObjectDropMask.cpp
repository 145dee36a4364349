// The drop stage of the render: DropImage, larger than the object by its
// margin, in DropColor, with the effect's shape as its alpha. Every shadow
// kind is the object's shape placed in a work plane, blurred, and then
// shaded, cut or faded by kind.

#include "objects/DrawObject.h"

#include "objects/BevelShading.h"
#include "objects/CurveMath.h"
#include "objects/PixelRows.h"
#include "objects/StageKernels.h"
#include "platform/framework/Constants.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {
// The border lenses' shadow ignores the object's drop settings.
constexpr int kLensShadowIntensity = 200;
constexpr double kLensShadowWidth = 3.0;
constexpr double kInsetElevation = 45.0;
constexpr double kInsetScale = 255;
// The gradient drop's ramp: 29687808 = 453 × 256 × 256, so it climbs
// from 0 to 453 over the plane and clears the shadow below 198.
constexpr int64_t kRampSpan = 29687808;
constexpr int kRampStart = 198;

struct DropPlane {
    BYTE* p;
    int width;   // W2
    int height;  // H2
    int margin;
    BYTE& At(int i, int j) const { return p[size_t(j) * width + i]; }
};

bool IsNormalOrLensShadow(int drop)
{
    return drop == EFF_NORMALDROP || drop == EFF_BORDERLENS || drop == EFF_BORDERLENSREV;
}

// The object's shape (0..255) at object position (x, y), top row first.
class ShapeSource {
public:
    ShapeSource(const CDrawObject& o, const BYTE* plane, bool fromPlane)
        : m_plane(plane), m_image(o.RenderedImage.GetBits()), m_width(o.RenderedImage.GetWidth()),
          m_height(o.RenderedImage.GetHeight()), m_fromPlane(fromPlane)
    {
    }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }
    int At(int x, int y) const
    {
        if (m_fromPlane) return m_plane[size_t(y) * m_width + x];
        return BgraRowFromTop(m_image, m_width, m_height, y)[size_t(x) * 4 + 3];
    }

private:
    const BYTE* m_plane;
    const BYTE* m_image;
    int m_width, m_height;
    bool m_fromPlane;
};

// The shape scaled by intensity into the plane, or for the sun shadow
// squashed to a quarter of its height and standing near the bottom.
void PlaceShape(const DropPlane& P, const ShapeSource& shape, int intensity, bool sun, int renderScale,
                bool fromPlane)
{
    const int m = P.margin;
    auto value = [&](int i, int j) {
        const int x = i - m, y = j - m;
        return shape.Inside(x, y) ? (shape.At(x, y) * intensity) >> 8 : 0;
    };
    if (!sun) {
        ForRowBands(P.height, size_t(P.width), [&](int first, int last) {
            for (int j = first; j < last; ++j)
                for (int i = 0; i < P.width; ++i) P.At(i, j) = BYTE(value(i, j));
        });
        return;
    }
    // Several rows land on one; the row visited last stays, and the visiting
    // order depends on where the shape comes from.
    const int64_t size = int64_t(P.width) * P.height;
    const int64_t base = int64_t(P.height) - 10LL * renderScale;
    for (int n = 0; n < P.height; ++n) {
        const int j = fromPlane ? n : P.height - 1 - n;
        const int64_t row = base - (int64_t(P.height) - 1 - j) / 4;
        for (int i = 0; i < P.width; ++i) {
            const int64_t index = std::clamp<int64_t>(row * P.width + i, 0, size - 1);
            P.p[index] = BYTE(value(i, j));
        }
    }
}

// The shadow thinned where the object, displaced by (dx, dy), covers it.
void CutByShape(const DropPlane& P, const BYTE* shape, int W, int H, int dx, int dy)
{
    ForRowBands(P.height, size_t(P.width), [&](int first, int last) {
        for (int j = first; j < last; ++j) {
            const int64_t y = int64_t(j) + dy;
            if (y < 0 || y >= H) continue;
            for (int i = 0; i < P.width; ++i) {
                const int64_t x = int64_t(i) + dx;
                if (x < 0 || x >= W) continue;
                const int v = shape[size_t(y) * W + size_t(x)];
                if (v > 0) P.At(i, j) = BYTE(((255 - v) * P.At(i, j)) >> 8);
            }
        }
    });
}

// The shadow fades in along the drop direction.
void FadeAlongDirection(const DropPlane& P, int angle)
{
    const double a3 = (360.0 - angle) * kObjectAnglePi / 180.0;
    const int64_t s = int64_t(std::sin(a3) * 256), c = int64_t(std::cos(a3) * 256);
    const int64_t k = kRampSpan / (std::llabs(s) * P.height + std::llabs(c) * P.width);
    const int64_t sy = (k * s) >> 8, sx = (k * c) >> 8;
    int64_t rowAcc = (sy < 0 ? -sy * P.height : 0) + (sx < 0 ? -sx * P.width : 0);
    for (int j = P.height - 1; j >= 0; --j) {
        rowAcc += sy;
        int64_t acc = rowAcc;
        for (int i = 0; i < P.width; ++i) {
            acc += sx;
            const int limit = int(std::clamp<int64_t>((acc >> 8) - kRampStart, 0, 255));
            P.At(i, j) = std::min<BYTE>(P.At(i, j), BYTE(limit));
        }
    }
}
} // namespace

void CDrawObject::CreateDropMask(BYTE* plane, int planeIsShadow)
{
    if (!plane) return;
    switch (DropType) {
    case EFF_SPARKLE: RenderSparkle(plane, RenderedImage); return;
    case EFF_LENSFLARE: return;
    case EFF_CUTOUT: ApplyCutoutShading(plane); return;
    case EFF_INSETCUTOUT: ApplyCutoutShading(plane); break;
    default: break;
    }
    if (RenderedImage.IsEmpty()) return;
    const int W = RenderedImage.GetWidth(), H = RenderedImage.GetHeight();
    const int m = DropImageMarginOf(DropImageMargin);
    const int W2 = W + 2 * m, H2 = H + 2 * m;
    const bool lensShadow = DropType == EFF_BORDERLENS || DropType == EFF_BORDERLENSREV;
    const int intensity = lensShadow ? kLensShadowIntensity : std::clamp(DropIntensity, 0, 255);
    const double width = lensShadow ? kLensShadowWidth : DropWidthD;

    DropImage.Create(W2, H2);
    DropImage.FillColor(DropColor);
    VsPixelBuffer work = ZeroPlane(size_t(W2) * size_t(H2));
    const DropPlane P{work.Data(), W2, H2, m};
    const bool fromPlane = planeIsShadow != 0;
    PlaceShape(P, ShapeSource(*this, plane, fromPlane), intensity, DropType == EFF_SUNSHADOW, RenderScale, fromPlane);

    if (width > 0) {
        int profile = 0;
        if (DropType == EFF_GLOW) {
            BlurPlane(P.p, W2, H2, 0, width * 0.5 * RenderScale);
            profile = 8;
        } else if (DropType == EFF_HALO) {
            profile = 9;
        } else if (DropType == EFF_INSET || DropType == EFF_INSETCUTOUT) {
            profile = 8;
        }
        BlurPlane(P.p, W2, H2, profile, RenderScale * width);
    }
    if (DropType == EFF_INSET || DropType == EFF_INSETCUTOUT)
        ::ShadeFromHeight(DropImage.GetBits(), P.p, W2, H2, 360.0 - DropAngle, kInsetElevation, kInsetScale, intensity,
                          false);

    int dx = 0, dy = 0;
    DropShift(DropAngle, DropOffset, RenderScale, dx, dy);
    dx -= m;
    dy -= m;
    if (DropType == EFF_KNOCKOUT) {
        CutByShape(P, plane, W, H, dx, dy);
        // The object almost vanishes: what stays is its bitmap layer, if any.
        RenderedImage.FillAlpha(1);
        ApplyBitmapLayer(plane, 0);
    } else if (DropType == EFF_DROPGRAD) {
        FadeAlongDirection(P, DropAngle);
    } else if (IsNormalOrLensShadow(DropType) && (MixingMode >= 1 || TransparencyValue >= 1)) {
        CutByShape(P, plane, W, H, dx, dy);
    }
    DropImage.SetAlphaFromMask(P.p);
}
