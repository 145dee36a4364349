#pragma once
// Reproducible pictures and a digest of their bytes, for tests that pin an
// operation's exact output while its implementation changes.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

// Smooth shading in a few hues with noise: thousands of distinct colours, as
// a photograph has. Bytes B, G, R (and A = 255 when bytesPerPixel is 4; the
// green value alone for 1), rows packed.
inline std::vector<unsigned char> PhotoLikePicture(int width, int height, int bytesPerPixel, uint32_t seed = 7)
{
    std::vector<unsigned char> pixels(size_t(width) * height * bytesPerPixel);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double sky = double(y) / height;
            const double ground = 0.5 + 0.5 * std::sin(x * 0.05 + y * 0.02);
            const double rgb[3] = {40 + 160 * sky + 40 * ground, 70 + 120 * sky * ground, 180 - 140 * sky + 30 * ground};
            unsigned char* p = &pixels[(size_t(y) * width + x) * bytesPerPixel];
            for (int c = 0; c < 3; ++c) {
                seed = seed * 1103515245u + 12345u;
                const int noise = int((seed >> 16) % 13) - 6;
                const int v = int(rgb[c]) + noise;
                if (bytesPerPixel >= 3)
                    p[2 - c] = static_cast<unsigned char>(v < 0 ? 0 : v > 255 ? 255 : v);
                else if (c == 1)
                    p[0] = static_cast<unsigned char>(v < 0 ? 0 : v > 255 ? 255 : v);
            }
            if (bytesPerPixel == 4)
                p[3] = 255;
        }
    return pixels;
}

// Flat areas, text-like strokes and a gradient bar in few colours, as a
// screen capture has.
inline std::vector<unsigned char> ScreenLikePicture(int width, int height, int bytesPerPixel)
{
    std::vector<unsigned char> pixels(size_t(width) * height * bytesPerPixel);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            unsigned char bgr[3] = {240, 240, 240};
            if (y < height / 8) {
                bgr[0] = static_cast<unsigned char>(120 + x * 100 / width);
                bgr[1] = 80;
                bgr[2] = 30;
            } else if ((x / 3 + y / 5) % 7 == 0 && x % 40 < 30) {
                bgr[0] = bgr[1] = bgr[2] = 20;
            } else if (x > width * 2 / 3) {
                bgr[0] = 200;
                bgr[1] = 220;
                bgr[2] = 250;
            }
            unsigned char* p = &pixels[(size_t(y) * width + x) * bytesPerPixel];
            for (int c = 0; c < 3; ++c)
                p[c] = bgr[c];
            if (bytesPerPixel == 4)
                p[3] = 255;
        }
    return pixels;
}

// FNV-1a over the bytes; a digest passed as hash goes on from it.
inline uint64_t Digest(const unsigned char* bytes, size_t count, uint64_t hash = 1469598103934665603ull)
{
    for (size_t i = 0; i < count; ++i)
        hash = (hash ^ bytes[i]) * 1099511628211ull;
    return hash;
}

inline uint64_t Digest(const std::vector<unsigned char>& bytes)
{
    return Digest(bytes.data(), bytes.size());
}
