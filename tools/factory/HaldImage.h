#pragma once
// RGB pictures of 8 or 16 bits a channel written as PNG files through
// libpng, and Hald colour lookup images: the factory data generator and the
// tests make their pictures with these.

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace factory {

struct RgbImage {
    int width = 0;
    int height = 0;
    int bits = 8; // 8 or 16 a channel
    std::vector<uint16_t> samples; // R, G, B a pixel, rows top first

    RgbImage(int w, int h, int b) : width(w), height(h), bits(b), samples(static_cast<size_t>(w) * h * 3) {}
    uint16_t* At(int x, int y) { return &samples[(static_cast<size_t>(y) * width + x) * 3]; }
    // Sets a pixel from 0..1 values, rounded to the depth.
    void Set(int x, int y, const double rgb[3])
    {
        const double top = bits == 16 ? 65535.0 : 255.0;
        uint16_t* p = At(x, y);
        for (int c = 0; c < 3; ++c) {
            const double v = rgb[c] < 0 ? 0 : rgb[c] > 1 ? 1 : rgb[c];
            p[c] = static_cast<uint16_t>(v * top + 0.5);
        }
    }
};

inline bool WritePng(const std::string& path, const RgbImage& image)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    const size_t rowBytes = static_cast<size_t>(image.width) * 3 * (image.bits / 8);
    std::vector<png_byte> row(rowBytes);
    volatile bool ok = false;
    if (info && !setjmp(png_jmpbuf(png))) {
        png_init_io(png, file);
        png_set_IHDR(png, info, image.width, image.height, image.bits, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < image.height; ++y) {
            const uint16_t* p = &image.samples[static_cast<size_t>(y) * image.width * 3];
            for (size_t i = 0, n = static_cast<size_t>(image.width) * 3; i < n; ++i) {
                if (image.bits == 16) {
                    // PNG stores 16-bit samples most significant byte first.
                    row[2 * i] = static_cast<png_byte>(p[i] >> 8);
                    row[2 * i + 1] = static_cast<png_byte>(p[i] & 0xFF);
                } else {
                    row[i] = static_cast<png_byte>(p[i]);
                }
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
        ok = true;
    }
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0 && ok;
}

// The Hald image of level L (L^3 × L^3, N = L^2 entries an axis): entry
// (r, g, b) at pixel r + N g + N^2 b in reading order holds map of the input
// (r, g, b) / (N - 1), all values 0..1.
using ColourMap = std::function<void(const double in[3], double out[3])>;

inline RgbImage MakeHald(int level, int bits, const ColourMap& map)
{
    const int n = level * level;
    const int side = level * level * level;
    RgbImage image(side, side, bits);
    for (int b = 0; b < n; ++b)
        for (int g = 0; g < n; ++g)
            for (int r = 0; r < n; ++r) {
                const double in[3] = {r / (n - 1.0), g / (n - 1.0), b / (n - 1.0)};
                double out[3];
                map(in, out);
                const long index = r + static_cast<long>(n) * g + static_cast<long>(n) * n * b;
                image.Set(static_cast<int>(index % side), static_cast<int>(index / side), out);
            }
    return image;
}

inline void IdentityMap(const double in[3], double out[3])
{
    out[0] = in[0];
    out[1] = in[1];
    out[2] = in[2];
}

} // namespace factory
