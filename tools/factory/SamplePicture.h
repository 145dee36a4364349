#pragma once
// The pictures factory effects are shown on and tested with, computed here:
// a small landscape (sky, sun, hills, a red house, a row of colour patches)
// for the bitmap effects, and a five-pointed star as the shape effects get
// a shape: its alpha as a grey picture, white inside, black outside. Pixels are B, G, R, A, rows bottom-up, as the
// engine takes them.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace factory {

struct SamplePixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bgra;
};

inline void PutPixel(SamplePixels& p, int x, int topY, int r, int g, int b, int a = 255)
{
    uint8_t* d = p.bgra.data() + (static_cast<size_t>(p.height - 1 - topY) * p.width + x) * 4;
    d[0] = static_cast<uint8_t>(std::clamp(b, 0, 255));
    d[1] = static_cast<uint8_t>(std::clamp(g, 0, 255));
    d[2] = static_cast<uint8_t>(std::clamp(r, 0, 255));
    d[3] = static_cast<uint8_t>(std::clamp(a, 0, 255));
}

inline SamplePixels SampleScene(int width, int height)
{
    SamplePixels p{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
    const double sunX = 0.72 * width, sunY = 0.28 * height, sunR = 0.11 * height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double u = double(x) / width, v = double(y) / height;
            // Sky from deep blue to a warm horizon.
            double r = 60 + 170 * v, g = 110 + 110 * v, b = 210 - 40 * v;
            const double ds = std::hypot(x - sunX, y - sunY);
            if (ds < sunR) {
                r = 255, g = 226, b = 120;
            } else if (ds < 2.6 * sunR) {
                const double k = 1 - (ds - sunR) / (1.6 * sunR);
                r += (255 - r) * k * 0.6, g += (230 - g) * k * 0.5;
            }
            const double far = 0.58 + 0.08 * std::sin(u * 7.0 + 1.2);
            const double near = 0.70 + 0.06 * std::sin(u * 4.0 + 3.5) + 0.02 * std::sin(u * 23.0);
            if (v > far) r = 70 + 30 * u, g = 120 + 20 * u, b = 110;
            if (v > near) {
                // Striped field with a little texture.
                const double stripe = 0.5 + 0.5 * std::sin((u * 40.0) + v * 12.0);
                r = 60 + 40 * stripe, g = 140 + 50 * stripe - 60 * (v - near), b = 40 + 10 * stripe;
            }
            // A red house with a dark roof and a lit window.
            const double hx = u - 0.22, hy = v - 0.62;
            if (hx > 0 && hx < 0.16 && hy > 0 && hy < 0.14) {
                r = 200, g = 50, b = 40;
                if (hx > 0.05 && hx < 0.09 && hy > 0.03 && hy < 0.08) r = 255, g = 235, b = 150;
            }
            if (hy <= 0 && hy > -0.09 && std::abs(hx - 0.08) < 0.1 + hy * 1.1) r = 50, g = 40, b = 45;
            // Colour patches along the bottom.
            if (v > 0.9) {
                static const int patches[6][3] = {{230, 40, 40},  {240, 200, 40}, {60, 190, 70},
                                                  {40, 170, 220}, {70, 70, 210},  {200, 60, 190}};
                const int* c = patches[std::min(5, int(u * 6))];
                r = c[0], g = c[1], b = c[2];
            }
            PutPixel(p, x, y, int(r), int(g), int(b));
        }
    return p;
}

inline SamplePixels SampleShape(int width, int height)
{
    SamplePixels p{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
    const double cx = width / 2.0, cy = height / 2.0, outer = 0.45 * std::min(width, height), inner = outer * 0.45;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            const double angle = std::atan2(dy, dx) + M_PI / 2;
            const double sector = std::fmod(angle + 4 * M_PI, 2 * M_PI / 5) / (2 * M_PI / 5);
            const double edge = inner + (outer - inner) * std::abs(1 - 2 * sector);
            const bool inside = std::hypot(dx, dy) < edge;
            const int grey = inside ? 255 : 0;
            PutPixel(p, x, y, grey, grey, grey);
        }
    return p;
}

} // namespace factory
