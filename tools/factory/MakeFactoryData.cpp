// Writes the engine's factory pictures into a program folder at build time:
// the film presets (Hald colour lookup images, film/) and the graticules of
// the Scope Monitor (Modules/). Every picture is computed here; nothing is
// taken from anywhere else.
//
// Usage: make_factory_data <program folder>

#include "tools/factory/HaldImage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace {

using factory::RgbImage;

constexpr int kPresetLevel = 8;
constexpr int kSide = 200; // the scope display's size

double Luma(const double c[3])
{
    return 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2];
}

double SCurve(double v, double amount)
{
    const double s = v * v * (3 - 2 * v);
    return v + (s - v) * amount;
}

void Saturate(const double in[3], double out[3], double amount)
{
    const double y = Luma(in);
    for (int c = 0; c < 3; ++c)
        out[c] = y + (in[c] - y) * amount;
}

// Golden warmth: reds and yellows up, blues down, soft highlights.
void Warm(const double in[3], double out[3])
{
    Saturate(in, out, 1.08);
    out[0] = std::pow(std::max(0.0, out[0]), 0.92) * 1.02;
    out[1] = std::pow(std::max(0.0, out[1]), 0.97);
    out[2] = out[2] * 0.88 + 0.02;
    for (int c = 0; c < 3; ++c)
        out[c] = SCurve(std::clamp(out[c], 0.0, 1.0), 0.25);
}

// Cold daylight: a blue cast in the shadows, cyan in the mids.
void Cool(const double in[3], double out[3])
{
    Saturate(in, out, 0.95);
    const double shade = 1 - Luma(in);
    out[0] = out[0] * 0.92;
    out[1] = out[1] * 0.98 + 0.02 * shade;
    out[2] = out[2] * 0.95 + 0.07 * shade + 0.03;
}

// Faded print: lifted blacks, lowered whites, muted colour.
void Faded(const double in[3], double out[3])
{
    Saturate(in, out, 0.7);
    for (int c = 0; c < 3; ++c)
        out[c] = 0.08 + out[c] * 0.84;
    out[0] += 0.02;
}

// Black and white with a red-filter response and firm contrast.
void Mono(const double in[3], double out[3])
{
    const double y = std::clamp(0.45 * in[0] + 0.45 * in[1] + 0.10 * in[2], 0.0, 1.0);
    out[0] = out[1] = out[2] = SCurve(y, 0.5);
}

// Saturated slide look with deep contrast.
void Vivid(const double in[3], double out[3])
{
    Saturate(in, out, 1.35);
    for (int c = 0; c < 3; ++c)
        out[c] = SCurve(std::clamp(out[c], 0.0, 1.0), 0.45);
}

struct Preset {
    const char* file;
    int bits;
    factory::ColourMap map;
};

void Set(RgbImage& image, int x, int y, int r, int g, int b)
{
    if (x < 0 || y < 0 || x >= image.width || y >= image.height)
        return;
    uint16_t* p = image.At(x, y);
    p[0] = static_cast<uint16_t>(r);
    p[1] = static_cast<uint16_t>(g);
    p[2] = static_cast<uint16_t>(b);
}

void Circle(RgbImage& image, double cx, double cy, double radius, int grey)
{
    const int steps = static_cast<int>(radius * 8) + 8;
    for (int i = 0; i < steps; ++i) {
        const double a = 2 * M_PI * i / steps;
        Set(image, static_cast<int>(std::lround(cx + radius * std::cos(a))),
            static_cast<int>(std::lround(cy + radius * std::sin(a))), grey, grey, grey);
    }
}

void HLine(RgbImage& image, int y, int x0, int x1, int r, int g, int b)
{
    for (int x = x0; x <= x1; ++x)
        Set(image, x, y, r, g, b);
}

void VLine(RgbImage& image, int x, int y0, int y1, int r, int g, int b)
{
    for (int y = y0; y <= y1; ++y)
        Set(image, x, y, r, g, b);
}

// Rings at full and half chroma, the axes, and the targets of the six 75 %
// colours where the scope plots them.
RgbImage Vectorscope()
{
    RgbImage image(kSide, kSide, 8);
    const int radius = static_cast<int>(kSide * 0.91 * 0.5);
    const double centre = kSide / 2.0 - 0.5;
    Circle(image, centre, centre, radius, 70);
    Circle(image, centre, centre, radius / 2.0, 45);
    HLine(image, kSide / 2 - 1, kSide / 2 - radius, kSide / 2 + radius, 40, 40, 40);
    VLine(image, kSide / 2, kSide / 2 - radius, kSide / 2 + radius, 40, 40, 40);
    const int targets[6][3] = {{191, 0, 0}, {191, 191, 0}, {0, 191, 0}, {0, 191, 191}, {0, 0, 191}, {191, 0, 191}};
    for (const auto& t : targets) {
        const double y = 0.299 * t[0] + 0.587 * t[1] + 0.114 * t[2];
        const int x = kSide / 2 + static_cast<int>((t[2] - y) * 0.492 * 2) * radius / 256;
        const int top = kSide - static_cast<int>((t[0] - y) * 0.877 * 2) * radius / 256 - kSide / 2 - 1;
        for (int d = -4; d <= 4; ++d) {
            const int r = t[0] / 2 + 40, g = t[1] / 2 + 40, b = t[2] / 2 + 40;
            Set(image, x + d, top - 4, r, g, b);
            Set(image, x + d, top + 4, r, g, b);
            Set(image, x - 4, top + d, r, g, b);
            Set(image, x + 4, top + d, r, g, b);
        }
    }
    return image;
}

// The row of a level (0..255) where the waveform plots it, from the top.
int LevelRow(int level)
{
    const int s = static_cast<int>(static_cast<float>(kSide - 1) * (1.0f / 255) * 256.0f);
    return std::clamp(((255 - level) * s) >> 8, 0, kSide - 1);
}

// Studio black, white and the quarters between them.
RgbImage Waveform()
{
    RgbImage image(kSide, kSide, 8);
    for (int q = 0; q <= 4; ++q) {
        const int grey = q == 0 || q == 4 ? 80 : 45;
        HLine(image, LevelRow(16 + 219 * q / 4 + 16), 0, kSide - 1, grey, grey, grey);
    }
    return image;
}

// Three panels with their level lines, each edged in its colour.
RgbImage RgbParade()
{
    RgbImage image(kSide, kSide, 8);
    const int columns = static_cast<int>(kSide * 0.94);
    const int third = static_cast<int>(static_cast<float>(columns) * (1.0f / 3));
    for (int q = 0; q <= 4; ++q)
        HLine(image, LevelRow(255 * q / 4), 0, 3 * third - 1, 40, 40, 40);
    const int tints[3][3] = {{90, 30, 30}, {30, 90, 30}, {30, 30, 90}};
    for (int panel = 0; panel < 3; ++panel) {
        VLine(image, panel * third, 0, kSide - 1, tints[panel][0], tints[panel][1], tints[panel][2]);
        VLine(image, panel * third + third - 1, 0, kSide - 1, tints[panel][0], tints[panel][1], tints[panel][2]);
    }
    return image;
}

bool Write(const std::filesystem::path& folder, const char* name, const RgbImage& image)
{
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // A new file, then renamed over the old one: a build never leaves half a picture.
    const std::filesystem::path target = folder / name;
    const std::filesystem::path partial = folder / (std::string(name) + ".part");
    if (!factory::WritePng(partial.string(), image)) {
        std::fprintf(stderr, "make_factory_data: cannot write %s\n", partial.string().c_str());
        return false;
    }
    std::filesystem::rename(partial, target, ec);
    return !ec;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_factory_data <program folder>\n");
        return 2;
    }
    const std::filesystem::path program(argv[1]);
    const Preset presets[] = {
        {"warm_1.png", 16, Warm}, {"cool_1.png", 8, Cool},   {"faded_1.png", 8, Faded},
        {"mono_1.png", 8, Mono},  {"vivid_1.png", 8, Vivid},
    };
    bool ok = true;
    for (const Preset& preset : presets)
        ok = Write(program / "film", preset.file, factory::MakeHald(kPresetLevel, preset.bits, preset.map)) && ok;
    ok = Write(program / "Modules", "vectorscope.png", Vectorscope()) && ok;
    ok = Write(program / "Modules", "waveform.png", Waveform()) && ok;
    ok = Write(program / "Modules", "rgbparade.png", RgbParade()) && ok;
    return ok ? 0 : 1;
}
