// The object's bitmap placed into an image through its placement transform:
// scaled about the centre, panned, turned by two rotation angles, tilted in
// depth and turned by the bitmap angle. Package objects and transformed
// bitmap objects take it as their fill, other objects as a picture layer over
// theirs, and the lens compositing lays it over its output.
//
// The settings come from files: positions are worked out in doubles and only
// become indices once they are known to lie on the picture.

#include "objects/DrawObject.h"

#include "objects/BitmapFit.h"
#include "platform/framework/Constants.h"
#include "platform/framework/PixelMemory.h"
#include "platform/framework/WorkerPool.h"

#include <algorithm>
#include <cmath>

namespace {
// A pre-enlarged working picture is not made beyond this many pixels (a
// quarter of a gigabyte); the positions are divided by the factors instead,
// which shows the same enlargement about the centre.
constexpr double kMaxWorkingPixels = double(1 << 26);

// The angles' cosines and sines are kept to single precision.
float Cos(double degrees) { return static_cast<float>(std::cos(degrees * kObjectAnglePi / 180)); }
float Sin(double degrees) { return static_cast<float>(std::sin(degrees * kObjectAnglePi / 180)); }

// Where each destination pixel reads the working picture.
class CPlacement {
public:
    CPlacement(const CDrawObject& o, int width, int height)
    {
        const double sx = std::fabs(o.BitmapWidthScale), sy = std::fabs(o.BitmapHeightScale);
        // Both factors above 1: the picture is enlarged first and panned.
        const bool enlarged = sx > 1 && sy > 1 && std::trunc(width * sx) * std::trunc(height * sy) <= kMaxWorkingPixels;
        workWidth = enlarged ? static_cast<int>(width * sx) : width;
        workHeight = enlarged ? static_cast<int>(height * sy) : height;
        m_divided = !enlarged && (sx != 1 || sy != 1);
        m_sx = sx;
        m_sy = sy;

        const double ox = sx == 1 ? 0 : std::trunc((width - width * sx) / 2);
        const double oy = sy == 1 ? 0 : std::trunc((height - height * sy) / 2);
        const double px = std::trunc(-width * o.BitmapOffsetX), py = std::trunc(height * o.BitmapOffsetY);
        m_shiftX = px - ox;
        m_shiftY = py - oy;

        // The depth tilt leans toward the direction t; phi is its angle
        // within the quadrant, counted from the quadrant's near side.
        const int t = std::max(static_cast<int>((540LL - o.BitmapRotZ) % 360), 0);
        int phi = t % 90;
        if (!(t > 89 && (t < 180 || t > 269))) phi = 90 - phi;
        m_tilted = o.BitmapDepth != 1.0;
        m_depth = o.BitmapDepth;
        m_cosPhi = Cos(phi);
        m_sinPhi = Sin(phi);
        m_flipU = t == 0 || t >= 270 || (t > 180 && t < 270);
        m_flipV = t == 0 || t >= 270 || (t > 0 && t < 90);

        m_rotated = o.BitmapRotX != 0 || o.BitmapRotY != 0;
        const double a1 = o.BitmapRotX, a2 = 360.0 - o.BitmapRotY;
        m_cos1 = Cos(a1);
        m_sin1 = Sin(a1);
        m_cos2 = Cos(a2);
        m_sin2 = Sin(a2);
        const int hw = width / 2, hh = height / 2;
        m_cu = (hw - m_cos1 * hw - m_sin1 * hh) * (enlarged ? sx : 1);
        m_cv = (m_sin2 * hw + hh - m_cos2 * hh) * (enlarged ? sy : 1);
    }

    // The picture position of destination pixel (x, y), rows from the bottom.
    void Locate(int x, int y, double& u, double& v) const
    {
        u = x + m_shiftX;
        v = y + m_shiftY;
        if (m_divided) {
            u /= m_sx;
            v /= m_sy;
        }
        if (m_tilted) {
            const double fu = u / workWidth, fv = v / workHeight;
            const double e = m_cosPhi * (m_flipU ? 1 - fu : fu) + m_sinPhi * (m_flipV ? 1 - fv : fv);
            const double f = 1 / (1 - e * (1 - m_depth));
            const int halfW = workWidth / 2, halfH = workHeight / 2;
            u = (u - halfW) * f + halfW;
            v = (v - halfH) * f + halfH;
        }
        if (m_rotated) {
            const double turnedU = m_sin1 * v + m_cos1 * u + m_cu;
            v = m_cos2 * v - m_sin2 * u + m_cv;
            u = turnedU;
        }
    }

    // The working picture's size.
    int workWidth = 0;
    int workHeight = 0;

private:
    bool m_divided = false;
    double m_sx = 1, m_sy = 1;
    double m_shiftX = 0, m_shiftY = 0;
    bool m_tilted = false;
    double m_depth = 1;
    float m_cosPhi = 0, m_sinPhi = 0;
    bool m_flipU = false, m_flipV = false;
    bool m_rotated = false;
    float m_cos1 = 1, m_sin1 = 0, m_cos2 = 1, m_sin2 = 0;
    double m_cu = 0, m_cv = 0;
};

// Rounded: a position a hair off a whole pixel (single-precision angles
// leave such hairs) still reads that pixel's exact value.
BYTE Bilinear(double p00, double p10, double p01, double p11, double tx, double ty)
{
    const double lower = p00 + (p10 - p00) * tx;
    const double upper = p01 + (p11 - p01) * tx;
    return static_cast<BYTE>(std::clamp(static_cast<int>(lower + (upper - lower) * ty + 0.5), 0, 255));
}

// The picture's bilinear sample at (u, v), rows bottom first; false when the
// position lies off the picture. Taps beyond an edge lend their colour but no
// alpha, so the picture fades out over its outermost pixel.
bool SampleFading(const BYTE* picture, int w, int h, double u, double v, BYTE out[4])
{
    if (!(u >= -1 && u < w && v >= -1 && v < h)) return false;  // also every NaN
    const double fu = std::floor(u), fv = std::floor(v);
    const int i = static_cast<int>(fu), j = static_cast<int>(fv);
    const double tx = u - fu, ty = v - fv;
    const int c0 = std::max(i, 0), c1 = std::min(i + 1, w - 1);
    const int r0 = std::max(j, 0), r1 = std::min(j + 1, h - 1);
    const BYTE* p00 = picture + (size_t(r0) * w + c0) * 4;
    const BYTE* p10 = picture + (size_t(r0) * w + c1) * 4;
    const BYTE* p01 = picture + (size_t(r1) * w + c0) * 4;
    const BYTE* p11 = picture + (size_t(r1) * w + c1) * 4;
    for (int c = 0; c < 3; ++c) out[c] = Bilinear(p00[c], p10[c], p01[c], p11[c], tx, ty);
    const bool left = i >= 0, right = i + 1 < w, lower = j >= 0, upper = j + 1 < h;
    out[3] = Bilinear(left && lower ? p00[3] : 0, right && lower ? p10[3] : 0, left && upper ? p01[3] : 0,
                      right && upper ? p11[3] : 0, tx, ty);
    return true;
}
}  // namespace

bool CDrawObject::HasPlacementTransform() const
{
    return !(BitmapOffsetX == 0 && BitmapOffsetY == 0 && BitmapWidthScale == 1.0 && BitmapHeightScale == 1.0 &&
             BitmapRotX == 0 && BitmapRotY == 0 && BitmapRotZ == 0 && BitmapDepth == 1.0);
}

void CDrawObject::MapBitmapLayer(BYTE* mask, CDIBSection& destination, int replace, BYTE* alpha)
{
    if (IsBitmap() && !IsPackage() && BitmapTransformOn == 0) return;
    if (Bitmap.IsEmpty() || destination.IsEmpty()) return;
    const int width = destination.GetWidth(), height = destination.GetHeight();
    if (mask && (width != RenderedImage.GetWidth() || height != RenderedImage.GetHeight())) return;
    if (BitmapWidthScale == 0) BitmapWidthScale = 0.001;
    if (BitmapHeightScale == 0) BitmapHeightScale = 0.001;

    const CPlacement placement(*this, width, height);
    const int wk = placement.workWidth, hk = placement.workHeight;
    const int bw = Bitmap.GetWidth(), bh = Bitmap.GetHeight();
    const BYTE* picture = Bitmap.GetBits();
    VsPixelBuffer working;
    if (BitmapAngle != 0 || wk != bw || hk != bh) {
        working = VsPixelBuffer(size_t(wk) * size_t(hk) * 4);
        if (!FitBitmap(picture, bw, bh, BitmapAngle, working.Data(), wk, hk)) return;
        picture = working.Data();
    }

    BYTE* bits = destination.GetBits();
    const size_t rowBytes = size_t(width) * 4;
    CWorkerPool::Shared().ForBands(size_t(height), CWorkerPool::RowsPerBand(rowBytes * 8), [&](size_t first,
                                                                                                size_t last) {
        for (size_t y = first; y < last; ++y) {
            BYTE* row = bits + y * rowBytes;
            // The mask runs top first, the image and the alpha output bottom first.
            BYTE* maskRow = mask ? mask + (size_t(height) - 1 - y) * width : nullptr;
            BYTE* alphaRow = alpha ? alpha + y * width : nullptr;
            for (int x = 0; x < width; ++x) {
                BYTE* pixel = row + size_t(x) * 4;
                double u, v;
                placement.Locate(x, int(y), u, v);
                BYTE sample[4];
                const bool onPicture = SampleFading(picture, wk, hk, u, v, sample);
                const BYTE a = onPicture ? sample[3] : 0;
                if (onPicture && alphaRow) alphaRow[x] = a;
                if (replace) {
                    if (a > 0) std::copy(sample, sample + 3, pixel);
                    pixel[3] = a;
                    if (maskRow) maskRow[x] = a;
                } else if (a > 0) {
                    const double weight = a / 255.0;
                    for (int c = 0; c < 3; ++c)
                        pixel[c] = static_cast<BYTE>(sample[c] * weight + pixel[c] * (1 - weight) + 0.5);
                }
            }
        }
    });
}
