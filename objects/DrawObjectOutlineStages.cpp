// The outline stages of the render: the ridge the BEVEL_OUTLINE bevel shades,
// and the coloured glow along the inside of the edge.

#include "objects/DrawObject.h"

#include "objects/CurveMath.h"
#include "objects/StageKernels.h"
#include "platform/framework/Constants.h"

#include <algorithm>
#include <cmath>

namespace {
// The blur radius of each glow fall-off kind.
double GlowRadius(int kind, int size)
{
    switch (kind) {
    // The smallest radii, so the glow hugs the edge: a size of 28 gives 28 / 140 + 0.5 = 0.7,
    // which GlowStrength then doubles. The divisors are doubles, so small sizes keep their
    // fraction.
    case 1: return size / 140.0 + 0.5;
    case 2: return size / 30.0 + 2.0;
    case 3: return size / 40.0 + 0.5;
    default: return size / 20.0 + 0.5;
    }
}

// How strongly the glow colours a pixel whose blurred mask is 255 − v.
double GlowStrength(int kind, double radius, int v)
{
    double s = v;
    switch (kind) {
    // The gain climbs in steps with the radius: 0.55 keeps v, 0.7 doubles it, 1.1 triples it and
    // 1.5 squares it.
    case 1:
        if (radius < 0.6)
            s = v;
        else if (radius < 1.0)
            s = 2.0 * v;
        else if (radius < 1.2)
            s = 3.0 * v;
        else
            s = double(v) * v;
        break;
    // The cube saturates quickly: v = 6 gives 216 / 255, about 0.85, and v = 7 is already at the
    // cap.
    case 2: s = double(v) * v * v; break;
    case 3: s = 3.0 * v; break;
    default: break;
    }
    return std::min(s, 255.0) / 255.0;
}

// The three-colour gradient across the object, in the direction of angle.
class OutlineGradient {
public:
    OutlineGradient(const CDrawObject& o, int width, int height) : m_width(width), m_height(height)
    {
        // The angle is reversed here. An OutlineAngle of 90 becomes 270 degrees with a sine near
        // -1, so the gradient starts at the top row and runs down.
        const double theta = (360.0 - o.OutlineAngle) * kObjectAnglePi / 180.0;
        m_c = std::cos(float(theta));
        m_s = std::sin(float(theta));
        // The length of the object's rectangle projected on the gradient direction. Dividing by it
        // in At keeps t within 0..1 from one corner to the opposite one.
        m_span = height * std::fabs(m_s) + width * std::fabs(m_c);
        // Kept to 0..1 so every blend stays between two stops; a damaged value is the default.
        m_middle = std::isfinite(o.OutlineMiddle) ? std::clamp(o.OutlineMiddle, 0.0, 1.0) : 0.5;
        const COLORREF stops[3] = {o.OutlineColor1, o.OutlineColor2, o.OutlineColor3};
        for (int k = 0; k < 3; ++k) {
            m_stop[k][0] = GetBValue(stops[k]);
            m_stop[k][1] = GetGValue(stops[k]);
            m_stop[k][2] = GetRValue(stops[k]);
        }
    }

    // B, G, R at column x and row y counted from the bottom.
    void At(int x, int y, double bgr[3]) const
    {
        const double ac = std::fabs(m_c), as = std::fabs(m_s);
        // A negative cosine or sine measures from the opposite edge, so t still grows from 0 along
        // the direction.
        const double along = m_c >= 0 ? x * ac : (m_width - x) * ac;
        const double across = m_s >= 0 ? y * as : (m_height - y) * as;
        const double t = (along + across) / m_span;
        const double* from = m_stop[0];
        const double* to = m_stop[1];
        double f;
        if (t <= m_middle) {
            // With the middle at 0 only t = 0 comes here, and the test avoids 0 / 0 by giving the
            // second stop. The other branch guards a middle of 1 the same way. With the middle at
            // 0.25, t = 0.5 lies a third of the way from stop 2 to stop 3.
            f = m_middle == 0 ? 1.0 : t / m_middle;
        } else {
            from = m_stop[1];
            to = m_stop[2];
            f = m_middle == 1 ? 1.0 : (t - m_middle) / (1 - m_middle);
        }
        for (int k = 0; k < 3; ++k) bgr[k] = std::trunc(from[k] + (to[k] - from[k]) * f);
    }

private:
    int m_width, m_height;
    float m_c, m_s;
    double m_span;
    double m_middle;
    double m_stop[3][3];
};
} // namespace

// Rewrites the mask in place as a ridge that peaks where the blurred edge passes half height. Rows
// are read from the blurred copy only, so bands can write the mask without disturbing their
// neighbours.
void CDrawObject::OutlineMask(BYTE* mask, int width, int height, double w)
{
    if (!mask || width < 1 || height < 1) return;
    const VsPixelBuffer blurred = BlurredCopy(mask, width, height, 0, RenderScale * w);
    const BYTE* b = blurred.Data();
    ForRowBands(height, size_t(width) * 10, [&](int first, int last) {
        for (int y = first; y < last; ++y) {
            // Border rows and columns repeat, so the sum always has nine samples.
            const BYTE* rows[3] = {b + size_t(std::max(y - 1, 0)) * width, b + size_t(y) * width,
                                   b + size_t(std::min(y + 1, height - 1)) * width};
            BYTE* out = mask + size_t(y) * width;
            for (int x = 0; x < width; ++x) {
                const int xl = std::max(x - 1, 0), xr = std::min(x + 1, width - 1);
                int sum = 0;
                for (const BYTE* r : rows) sum += r[xl] + r[x] + r[xr];
                const int v = rows[1][x];
                // The 3 × 3 mean picks the side of the ridge and the centre value sets the height.
                // In flat surroundings 100 gives 200, 128 gives 255 and 200 gives 111. The caps
                // matter where mean and centre disagree: a centre of 100 on the falling side would
                // be 311 and wrap in a BYTE.
                out[x] = BYTE(sum / 9 < 129 ? std::min(255, 2 * v) : std::min(255, 511 - 2 * v));
            }
        }
    });
}

void CDrawObject::ApplyOutlineGlow(BYTE* mask, CDIBSection& image)
{
    if (!mask || image.IsEmpty()) return;
    const int W = image.GetWidth(), H = image.GetHeight();
    // Kept without RenderScale: GlowStrength chooses its gain from this radius, so an enlarged
    // render gets the same gain while only the blur grows.
    const double radius = GlowRadius(OutlineType, OutlineSize);
    const VsPixelBuffer blurred = BlurredCopy(mask, W, H, 0, RenderScale * radius);
    const OutlineGradient gradient(*this, W, H);
    const double plain[3] = {double(GetBValue(OutlineColor1)), double(GetGValue(OutlineColor1)),
                             double(GetRValue(OutlineColor1))};
    const BYTE* b = blurred.Data();
    BYTE* bits = image.GetBits();
    ForRowBands(H, size_t(W) * 16, [&](int first, int last) {
        for (int r = first; r < last; ++r) {
            const BYTE* blurRow = b + size_t(H - 1 - r) * W;  // the plane runs top-down
            BYTE* p = bits + size_t(r) * W * 4;
            for (int x = 0; x < W; ++x, p += 4) {
                int v = 255 - blurRow[x];
                // A blurred value of 254 counts as fully inside, so alpha is 0 and the pixel keeps
                // its exact colour.
                if (v < 2) v = 0;
                const double alpha = GlowStrength(OutlineType, radius, v);
                double colour[3] = {plain[0], plain[1], plain[2]};
                // Image rows run bottom-up, so r is already the row from the bottom that At
                // expects.
                if (OutlineBlend) gradient.At(x, r, colour);
                // Only B, G and R are blended; the alpha byte stays, so the glow does not change
                // the object's shape.
                for (int k = 0; k < 3; ++k) p[k] = BYTE(colour[k] * alpha + p[k] * (1 - alpha));
            }
        }
    });
}
