#pragma once
// The pictures factory effects are shown on and tested with, computed here:
// a small landscape (sky, sun, hills, a red house, a row of colour patches)
// for the bitmap effects, a head and shoulders for the tone and film looks
// (skin, hair and a soft background show a grade best), a brick wall with a
// window, lettering and fabric for sharpening and detail, and a five-pointed
// star as the shape effects get a shape: its alpha as a grey picture, white
// inside, black outside. Pixels are B, G, R, A, rows bottom-up, as the engine
// takes them.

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

// 1 inside, 0 outside, a pixel-wide soft edge between; d is the signed
// distance in pixels (negative inside).
inline double Cover(double d) { return std::clamp(0.5 - d, 0.0, 1.0); }

// Distance from an ellipse's edge, in pixels (close to the true distance
// near the edge, which is all a soft edge needs).
inline double EllipseDistance(double x, double y, double cx, double cy, double rx, double ry)
{
    const double u = (x - cx) / rx, v = (y - cy) / ry;
    const double r = std::hypot(u, v);
    return (r - 1) * std::min(rx, ry);
}

struct Colour {
    double r, g, b;
};

inline Colour Mix(Colour a, Colour b, double k)
{
    return {a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k};
}

inline SamplePixels SamplePortrait(int width, int height)
{
    SamplePixels p{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
    const double s = height / 96.0;  // drawn for 96 rows, scaled to the height
    const double cx = width / 2.0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            // A soft teal-to-amber background with out-of-focus lights.
            const double u = px / width, v = py / height;
            Colour c = Mix({70, 110, 120}, {190, 150, 100}, std::clamp(u * 0.8 + v * 0.3, 0.0, 1.0));
            for (int i = 0; i < 4; ++i) {
                const double bx = width * (0.12 + 0.26 * i), by = height * (0.18 + 0.12 * (i % 2));
                const double d = std::hypot(px - bx, py - by) / (9 * s);
                if (d < 1) c = Mix(c, {250, 225, 170}, 0.35 * (1 - d * d));
            }
            // Shoulders in a deep red sweater.
            const double shoulders = EllipseDistance(px, py, cx, 112 * s, 46 * s, 34 * s);
            c = Mix(c, Mix({150, 30, 40}, {90, 15, 25}, std::clamp((px - cx) / (46 * s) + 0.3, 0.0, 1.0)),
                    Cover(shoulders));
            // Neck, then the face lit from the left.
            const double neck = std::max(std::abs(px - cx) - 8 * s, py - 84 * s);
            const double neckTop = 56 * s - py;
            const Colour skin{236, 186, 150}, shade{178, 120, 92};
            c = Mix(c, Mix(skin, shade, 0.55), Cover(std::max(neck, neckTop)));
            const double face = EllipseDistance(px, py, cx, 44 * s, 17 * s, 22 * s);
            const double light = std::clamp((px - (cx - 14 * s)) / (34 * s), 0.0, 1.0);
            Colour f = Mix(skin, shade, light * light * 0.8);
            // Rosy cheeks.
            for (int side = -1; side <= 1; side += 2) {
                const double d = std::hypot(px - (cx + side * 9 * s), py - 51 * s) / (5 * s);
                if (d < 1) f = Mix(f, {220, 120, 110}, 0.35 * (1 - d));
            }
            // Eyes, brows, nose shadow and lips.
            for (int side = -1; side <= 1; side += 2) {
                const double ex = cx + side * 7 * s, ey = 41 * s;
                f = Mix(f, {245, 240, 235}, Cover(EllipseDistance(px, py, ex, ey, 3.6 * s, 1.8 * s)));
                f = Mix(f, {70, 45, 30}, Cover(EllipseDistance(px, py, ex, ey, 1.6 * s, 1.6 * s)));
                f = Mix(f, {15, 10, 10}, Cover(EllipseDistance(px, py, ex, ey, 0.7 * s, 0.7 * s)));
                f = Mix(f, {70, 45, 30}, Cover(EllipseDistance(px, py, ex, 36.5 * s, 4.5 * s, 0.9 * s)));
            }
            f = Mix(f, shade, 0.6 * Cover(EllipseDistance(px, py, cx + 1.5 * s, 49 * s, 1.6 * s, 4.5 * s)));
            f = Mix(f, {190, 60, 70}, Cover(EllipseDistance(px, py, cx, 57 * s, 5.5 * s, 2.0 * s)));
            c = Mix(c, f, Cover(face));
            // Dark brown hair around the top of the head, a fringe on the forehead.
            const double hair = EllipseDistance(px, py, cx, 40 * s, 21 * s, 27 * s);
            const double fringe = py - (29 * s + 2 * s * std::sin(px / (4 * s)));
            // The face shows below the fringe; the hair covers the rest of the head.
            const double hairCover = Cover(hair) * (1 - Cover(face) * Cover(-fringe));
            const Colour hairColour = Mix({95, 55, 30}, {55, 30, 18}, 0.5 + 0.5 * std::sin(px / (1.3 * s)));
            c = Mix(c, hairColour, hairCover);
            PutPixel(p, x, y, int(c.r), int(c.g), int(c.b));
        }
    return p;
}

inline SamplePixels SampleDetail(int width, int height)
{
    SamplePixels p{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
    const double s = height / 96.0;
    const int brickW = std::max(4, int(16 * s)), brickH = std::max(2, int(6 * s)), mortar = std::max(1, int(s));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            // Bricks in rows offset by half, each a little different.
            const int row = y / brickH, shift = (row % 2) * brickW / 2, col = (x + shift) / brickW;
            const unsigned hash = unsigned(row * 73856093u ^ col * 19349663u) % 40u;
            Colour c{150.0 + hash, 70.0 + hash / 2.0, 50};
            if (y % brickH < mortar || (x + shift) % brickW < mortar) c = {200, 195, 185};
            // Grain within each brick.
            const double grain = std::sin(px * 2.1 + py * 0.7) * std::sin(py * 1.7 - px * 0.4);
            c.r += 12 * grain, c.g += 8 * grain, c.b += 6 * grain;
            // A window with a white frame, four panes and a blue sky in them.
            const double wl = width * 0.52, wr = width * 0.88, wt = height * 0.12, wb = height * 0.62;
            if (px > wl && px < wr && py > wt && py < wb) {
                const double fx = std::min(px - wl, wr - px), fy = std::min(py - wt, wb - py);
                const double midX = std::abs(px - (wl + wr) / 2), midY = std::abs(py - (wt + wb) / 2);
                const bool frame = fx < 3 * s || fy < 3 * s || midX < 1.2 * s || midY < 1.2 * s;
                c = frame ? Colour{245, 245, 240} : Mix({80, 140, 210}, {170, 205, 235}, (py - wt) / (wb - wt));
            }
            // A sign of fine lettering: bars of strokes a pixel or two wide.
            const double sl = width * 0.08, sr = width * 0.44, st = height * 0.16, sb = height * 0.46;
            if (px > sl && px < sr && py > st && py < sb) {
                c = {235, 225, 190};
                const double line = std::fmod(py - st, 7 * s);
                const bool stroke = line > 2 * s && line < 5 * s && std::fmod(px - sl, 3 * s) < 1.1 * s &&
                                    std::sin(px * 0.9 + int((py - st) / (7 * s)) * 1.3) > -0.4;
                if (stroke && px > sl + 2 * s && px < sr - 2 * s) c = {30, 30, 40};
            }
            // A striped awning of fabric along the bottom.
            if (py > height * 0.74) {
                const bool stripe = std::fmod(px, 10 * s) < 5 * s;
                const double weave = 0.85 + 0.15 * ((x + y) % 2);
                c = stripe ? Colour{40 * weave, 110 * weave, 70 * weave}
                           : Colour{235 * weave, 230 * weave, 210 * weave};
            }
            PutPixel(p, x, y, int(c.r), int(c.g), int(c.b));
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
