/*
 * Lights pictures from relief, either measured or computed. ShadeFromHeight takes slopes from a
 * height plane it only reads, turns each into a brightness change and adds that to the pixel's
 * three colour bytes, leaving alpha alone; the border pass must follow, since it copies finished
 * inner pixels outwards. BallShade and BallMask work from a sphere instead: one gives the grey for
 * a single normal, the other fills a whole coverage plane. The functions share no state beyond
 * constants.
 */
#include "objects/BevelShading.h"

#include "platform/framework/Constants.h"
#include "platform/framework/WorkerPool.h"
#include "raster/GaussianBlur.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {
// The height-to-light scale of the gradient: a flat area lit at elevation el
// comes out at 2 × scale × sin el, which is 255 at 30 degrees and scale 255.
constexpr double kFlatLight = 120.0;
// Must stay the square of kFlatLight: with no slope the root in the divisor is then 120 and
// cancels the 120 in the light sum.
constexpr int kFlatLightSquared = 14400;
constexpr double kOneIn255 = 0.00392156862745098;

inline BYTE AddClamped(BYTE value, int delta) { return BYTE(std::clamp(value + delta, 0, 255)); }

void CopyColour(BYTE* to, const BYTE* from)
{
    to[0] = from[0];
    to[1] = from[1];
    to[2] = from[2];
}

// Column 0 and W − 1 take their neighbours' colours, then the top and bottom rows.
void RepeatBorders(BYTE* image, int width, int height)
{
    const size_t stride = size_t(width) * 4;
    if (width >= 2) {
        for (int y = 0; y < height; ++y) {
            BYTE* row = image + size_t(y) * stride;
            CopyColour(row, row + 4);
            CopyColour(row + size_t(width - 1) * 4, row + size_t(width - 2) * 4);
        }
    }
    // Running after the columns gives each corner the colour of its diagonal inner neighbour,
    // because the row copied from already has its ends replaced.
    if (height >= 2) {
        for (int x = 0; x < width; ++x) {
            CopyColour(image + size_t(x) * 4, image + stride + size_t(x) * 4);
            BYTE* top = image + size_t(height - 1) * stride + size_t(x) * 4;
            CopyColour(top, top - stride);
        }
    }
}
} // namespace

void ShadeFromHeight(BYTE* image, const BYTE* heightPlane, int width, int height, double azimuth, double elevation,
                     double scale, int intensity, bool squared)
{
    if (!image || !heightPlane || width < 1 || height < 1) return;
    const double az = azimuth * kObjectAnglePi / 180, el = elevation * kObjectAnglePi / 180;
    const double sinAz = std::sin(az), cosAz = std::cos(az), sinEl = std::sin(el), cosEl = std::cos(el);
    const double S = scale;
    const size_t stride = size_t(width) * 4;
    CWorkerPool::Shared().ForBands(size_t(height), CWorkerPool::RowsPerBand(stride), [&](size_t first, size_t last) {
        for (int y = int(first); y < int(last); ++y) {
            // Adding height before the modulo keeps the index from going negative: in a plane of
            // 10 rows, row 0 reads row 9 as its upper neighbour.
            const BYTE* up = heightPlane + size_t((y + height - 1) % height) * width;
            const BYTE* mid = heightPlane + size_t(y) * width;
            const BYTE* down = heightPlane + size_t((y + 1) % height) * width;
            // The plane starts at the top and the image at the bottom, so plane row 0 lights the
            // last image row.
            BYTE* pixel = image + size_t(height - 1 - y) * stride;
            for (int x = 0; x < width; ++x, pixel += 4) {
                const int xm = x == 0 ? width - 1 : x - 1;
                const int xp = x + 1 == width ? 0 : x + 1;
                // Left minus right, so gx is positive where the relief falls towards the right; gy
                // below is positive where it falls towards the top. Each stays within ±765, so the
                // squares fit an int.
                const int gx = (up[xm] + mid[xm] + down[xm]) - (up[xp] + mid[xp] + down[xp]);
                const int gy = (down[xm] + down[x] + down[xp]) - (up[xm] + up[x] + up[xp]);
                // Flat pixels are skipped whatever the light, even where scale and elevation would
                // give them a shade other than 255.
                if (gx == 0 && gy == 0) continue;
                const double L = std::trunc(gy * sinAz * cosEl * S + gx * cosAz * cosEl * S + sinEl * S * kFlatLight);
                // The root is the length of the normal (gx, gy, 120), which makes this a cosine
                // term. Slopes turned away from the light give a negative L and count as black.
                double shade = L >= 0 ? std::trunc(L * 2.0 / std::sqrt(double(gx * gx + kFlatLightSquared + gy * gy)))
                                      : 0.0;
                // Keeps 0 and 255 in place, darkens what lies between (51 becomes about 10) and
                // lifts what is above 255.
                if (squared) shade = shade * shade * kOneIn255;
                // An intensity from a file may be anything: the change is held
                // to what a byte can take before it becomes an integer.
                const double change = std::trunc(std::trunc(shade - 255.0) * intensity / 100);
                // 255 is neutral: a shade of 155 at intensity 50 gives -50, and a shade above 255
                // brightens.
                const int delta = int(std::clamp(change, -256.0, 256.0));
                for (int c = 0; c < 3; ++c) pixel[c] = AddClamped(pixel[c], delta);
            }
        }
    });
    RepeatBorders(image, width, height);
}

DWORD BallShade(double nx, double ny, double nz, const double light[3], int bevelWidth, int bevelIntensity)
{
    const double d = nx * light[0] + ny * light[1] + nz * light[2];
    // The z part of the light mirrored about the normal, that is, how directly the reflection
    // faces the viewer; reflections pointing away count as 0.
    const double r0 = std::max(0.0, 2 * d * nz - light[2]);
    // Width 0 gives 35 multiplications, width 15 gives 17.5 and so 18 passes, and width 30 or more
    // gives none, leaving r at r0.
    const double e = 35 - bevelWidth / 30.0 * 35;
    // The clamp keeps the conversion to int defined for extreme percentages; the low eight bits
    // are then used, so 50 gives 127 and 100 gives 255.
    const int I = int(std::clamp(std::trunc(bevelIntensity / 100.0 * 255), -2147483648.0, 2147483647.0)) & 0xFF;
    double r = r0;
    for (int i = 0; i < e; ++i) {
        double next = r * r0;
        if (next < 0.01) {
            r = 0;
            break;
        }
        if (next > 2.0) next = 2.0;
        // A width read from a file can ask for any number of steps; once the
        // term stops changing the rest change nothing.
        if (next == r) break;
        r = next;
    }
    // Neither term can be negative, so only the upper limit needs holding before the conversion.
    const DWORD g = DWORD(std::min(255.0, std::trunc(I * r + 128 * std::max(d, 0.0))));
    return g | (g << 8) | (g << 16);
}

void BallMask(BYTE* mask, int width, int height, int renderScale)
{
    if (!mask || width < 1 || height < 1) return;
    const int inset = 10 * renderScale;
    // Half-axes of the ellipse: a width of 100 at scale 1 gives 40, so column 50 is the centre
    // with 255 and column 90 the rim with 0. If either half-axis is 0 the whole mask is cleared.
    const int dx = width / 2 - inset, dy = height / 2 - inset;
    for (int row = 0; row < height; ++row) {
        BYTE* out = mask + size_t(row) * width;
        const double ny = dy != 0 ? double(row - height / 2) / dy : 0;
        for (int column = 0; column < width; ++column) {
            if (dx == 0 || dy == 0) {
                out[column] = 0;
                continue;
            }
            const double nx = double(column - width / 2) / dx;
            // Outside the ellipse the difference is negative; holding it at 0 keeps the root valid
            // and the mask empty there.
            const double nz = std::sqrt(std::max(0.0, 1 - nx * nx - ny * ny));
            out[column] = BYTE(std::trunc(255 * std::clamp(nz, 0.0, 1.0)));
        }
    }
    GaussianBlur blur;
    blur.SetProfile(0);
    blur.Apply(mask, width, height, 1.0, 0);
}
