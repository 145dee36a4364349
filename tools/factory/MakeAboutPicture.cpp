// Draws the About box's picture (bitmap 104) into a program folder at build
// time: a lens-aperture mark on a deep blue gradient with the program's name
// in a blocky face. Every pixel is computed here.
//
// Usage: make_about_picture <program folder>

#include "tools/factory/HaldImage.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

using factory::RgbImage;

constexpr int kWidth = 360;
constexpr int kHeight = 180;

// 5 x 7 cells of the letters the name needs, top row first.
struct Glyph {
    char letter;
    const char* rows[7];
};
const Glyph kGlyphs[] = {
    {'V', {"X...X", "X...X", "X...X", "X...X", ".X.X.", ".X.X.", "..X.."}},
    {'I', {"XXXXX", "..X..", "..X..", "..X..", "..X..", "..X..", "XXXXX"}},
    {'S', {".XXXX", "X....", "X....", ".XXX.", "....X", "....X", "XXXX."}},
    {'T', {"XXXXX", "..X..", "..X..", "..X..", "..X..", "..X..", "..X.."}},
    {'R', {"XXXX.", "X...X", "X...X", "XXXX.", "X.X..", "X..X.", "X...X"}},
    {'E', {"XXXXX", "X....", "X....", "XXXX.", "X....", "X....", "XXXXX"}},
    {'L', {"X....", "X....", "X....", "X....", "X....", "X....", "XXXXX"}},
    {'Z', {"XXXXX", "....X", "...X.", "..X..", ".X...", "X....", "XXXXX"}},
    {'N', {"X...X", "XX..X", "X.X.X", "X..XX", "X...X", "X...X", "X...X"}},
};

const Glyph* FindGlyph(char c)
{
    for (const Glyph& g : kGlyphs)
        if (g.letter == c) return &g;
    return nullptr;
}

void Blend(RgbImage& image, int x, int y, const double rgb[3], double alpha)
{
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return;
    uint16_t* p = image.At(x, y);
    double out[3];
    for (int c = 0; c < 3; ++c) out[c] = (p[c] / 255.0) * (1 - alpha) + rgb[c] * alpha;
    image.Set(x, y, out);
}

// Text with a soft shadow, each cell a scale x scale block.
void DrawText(RgbImage& image, const char* text, int left, int top, int scale, const double rgb[3])
{
    const double shadow[3] = {0.02, 0.05, 0.12};
    for (int pass = 0; pass < 2; ++pass) {
        const int offset = pass == 0 ? scale / 2 + 1 : 0;
        int x0 = left;
        for (const char* c = text; *c; ++c) {
            if (const Glyph* g = FindGlyph(*c)) {
                for (int row = 0; row < 7; ++row)
                    for (int col = 0; col < 5; ++col)
                        if (g->rows[row][col] == 'X')
                            for (int dy = 0; dy < scale; ++dy)
                                for (int dx = 0; dx < scale; ++dx)
                                    Blend(image, x0 + col * scale + dx + offset, top + row * scale + dy + offset,
                                          pass == 0 ? shadow : rgb, pass == 0 ? 0.45 : 1.0);
            }
            x0 += 6 * scale;
        }
    }
}

void DrawBackground(RgbImage& image)
{
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const double t = (x + 0.6 * y) / (image.width + 0.6 * image.height);
            const double rgb[3] = {0.05 + 0.05 * t, 0.16 + 0.30 * t, 0.42 + 0.22 * t};
            image.Set(x, y, rgb);
        }
    }
}

// Six blades around an open centre, shaded by angle, antialiased at the rim.
void DrawAperture(RgbImage& image, double cx, double cy, double radius)
{
    const double pi = 3.14159265358979323846;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            const double r = std::sqrt(dx * dx + dy * dy);
            if (r > radius + 1) continue;
            const double rim = std::min(1.0, radius + 0.5 - r);
            double angle = std::atan2(dy, dx) + pi;
            // Each blade's straight edge: the angle shifts with the distance from the centre.
            const double twisted = angle + 0.9 * (1 - r / radius);
            const double blade = std::fmod(twisted / (2 * pi) * 6 + 6, 1.0);
            const bool open = r < radius * 0.34;
            double rgb[3];
            if (open) {
                const double glow = 1 - r / (radius * 0.34);
                rgb[0] = 0.55 + 0.4 * glow;
                rgb[1] = 0.85 + 0.15 * glow;
                rgb[2] = 1.0;
            } else {
                const double shade = 0.55 + 0.45 * blade;
                rgb[0] = 0.93 * shade;
                rgb[1] = 0.62 * shade;
                rgb[2] = 0.20 * shade;
            }
            Blend(image, x, y, rgb, std::max(0.0, rim));
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <program folder>\n", argv[0]);
        return 2;
    }
    std::filesystem::create_directories(argv[1]);
    // Once as the box shows it, once at twice the size for a screen of two
    // pixels per point.
    for (int scale : {1, 2}) {
        RgbImage image(kWidth * scale, kHeight * scale, 8);
        DrawBackground(image);
        DrawAperture(image, 78 * scale, 90 * scale, 52 * scale);
        const double white[3] = {1, 1, 1};
        const double pale[3] = {0.75, 0.88, 1.0};
        DrawText(image, "VISTREL", 160 * scale, 56 * scale, 4 * scale, white);
        DrawText(image, "ZEN", 160 * scale, 100 * scale, 3 * scale, pale);
        const std::string path = std::string(argv[1]) + (scale == 1 ? "/about.png" : "/about@2x.png");
        if (!factory::WritePng(path, image)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
