/*
 * Shades a picture in place, turning the light's two angles into weights for the horizontal and
 * vertical slope plus a constant share for level ground. Each pixel's slopes come from its eight
 * neighbours in the height map; the weighted sum, divided by the slope's length, gives a light
 * value where 255 means no change. The difference from 255, scaled by strength, is added to all
 * three channels alike. The height map is only read, so pixels already lit do not affect later
 * ones.
 */
#include "document/BumpLighting.h"
#include "platform/framework/Constants.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

void CopyPixel(BYTE* image, int width, int toRow, int toColumn, int fromRow, int fromColumn)
{
    std::memcpy(image + (size_t(toRow) * width + toColumn) * 3, image + (size_t(fromRow) * width + fromColumn) * 3, 3);
}

} // namespace

void ApplyBumpLighting(BYTE* image, const BYTE* heightMap, int width, int height, double azimuth, double elevation,
                       int depth, int strength, BOOL squared)
{
    if (!image || !heightMap || width < 1 || height < 1) return;
    const double a = azimuth * kObjectAnglePi / 180.0;
    const double e = elevation * kObjectAnglePi / 180.0;
    const double yFactor = std::sin(a) * std::cos(e) * depth;
    const double xFactor = std::cos(a) * std::cos(e) * depth;
    // 120 is the fixed upright part of the surface normal, and 14400 below is its square. Level
    // ground would get about 2 * sin(elevation) * depth, which is near 255 for 30 degrees and
    // depth 255.
    const double flatLight = std::sin(e) * depth * 120;
    auto H = [heightMap, width](int row, int column) { return int(heightMap[size_t(row) * width + column]); };

    for (int y = 0; y < height; ++y) {
        // Adding height - 1 instead of subtracting 1 keeps the remainder from going negative: row
        // 0 of 5 wraps to 4.
        const int up = (y + height - 1) % height;
        const int down = (y + 1) % height;
        // Turns the map's top-down row into the picture's bottom-up one.
        const int row = height - 1 - y;
        for (int x = 0; x < width; ++x) {
            const int left = (x + width - 1) % width;
            const int right = (x + 1) % width;
            // gy is positive where the ground rises downward, gx where it rises to the left.
            const int gy = H(down, left) + H(down, x) + H(down, right) - H(up, left) - H(up, x) - H(up, right);
            const int gx = H(up, left) + H(y, left) + H(down, left) - H(up, right) - H(y, right) - H(down, right);
            // Level pixels are skipped, so they keep their colour whatever the elevation and
            // depth.
            if (gx != 0 || gy != 0) {
                double s = gy * yFactor + gx * xFactor + flatLight;
                if (std::trunc(s) >= 0)
                    s = std::trunc(std::trunc(s) * 2.0 / std::sqrt(double(gx) * gx + 14400.0 + double(gy) * gy));
                else
                    s = 0;
                // 255 stays 255 while lower values drop: 128 becomes about 64.
                if (squared) s = s * s / 255;
                // A light of 155 at strength 75 gives -75; the clamp below keeps the sum within a
                // byte.
                const int add = int(std::trunc(std::trunc(s - 255) * strength / 100));
                BYTE* p = image + (size_t(row) * width + x) * 3;
                for (int c = 0; c < 3; ++c) p[c] = BYTE(std::clamp(p[c] + add, 0, 255));
            }
            // The ring repeats its inner neighbours, whose slopes are whole.
            if (width > 2 && x == 1) CopyPixel(image, width, row, 0, row, 1);
            // A copy runs only after its source pixel is lit, and overwrites the ring pixel's own
            // result. Sizes of 1 or 2 have no inner pixel to copy.
            if (width > 2 && x == width - 1) CopyPixel(image, width, row, x, row, x - 1);
            if (height > 2 && y == 1) CopyPixel(image, width, height - 1, x, row, x);
            if (height > 2 && y == height - 1) CopyPixel(image, width, 0, x, 1, x);
        }
    }
}
